#pragma once

#include "core/dialogo.h"
#include "core/storage/cursor.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QRadioButton;

namespace cronvel {

class BarraNavegacao;
class Formulario;

/// The calculation parameters window: a navigator over PARAMETR with every group of rules. A new set
/// takes the first free code and the defaults at once; weekly and monthly accumulation grey out the
/// type 2 and type 3 bands.
class TfmParametros : public QDialog {
    Q_OBJECT
public:
    TfmParametros(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent = nullptr);
    ~TfmParametros() override;

    BarraNavegacao* navegador() const { return m_navegador; }
    /// The edit bound to a PARAMETR field.
    QLineEdit* campo(const QString& nome) const;
    /// The accumulation choice: 0 "Diário", 1 "Semanal ", 2 "Mensal".
    QRadioButton* opcaoAcumulo(int tipo) const;
    storage::Cursor& cursor() { return m_cursor; }

protected:
    void done(int resultado) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
    storage::Cursor m_cursor;
    Dialogo& m_dialogo;
    Formulario* m_formulario;
    BarraNavegacao* m_navegador;
};

} // namespace cronvel
