#pragma once

#include "core/dialogo.h"
#include "core/storage/cursor.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLineEdit;

namespace cronvel {

class BarraNavegacao;
class Formulario;

/// The clock register ("Relógios") in code order: navigator, "Código", "Descrição", "Tipo"
/// (REP-C, REP-A, REP-P, Outro), "Identificação", "CNPJ/CPF do empregador", "Fuso horário" and, read
/// only, "Último NSR importado" and "Última importação". The AFD import fills a clock's row the first
/// time it reads a file of that clock.
class TfmRelogios : public QDialog {
    Q_OBJECT
public:
    TfmRelogios(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent = nullptr);
    ~TfmRelogios() override;

    BarraNavegacao* navegador() const { return m_navegador; }
    QLineEdit* campo(const QString& nome) const;
    QComboBox* campoTipo() const { return m_tipo; }
    storage::Cursor& cursor() { return m_cursor; }

protected:
    void done(int resultado) override;

private:
    std::shared_ptr<storage::Banco> m_banco;
    storage::Cursor m_cursor;
    Formulario* m_formulario;
    BarraNavegacao* m_navegador;
    QComboBox* m_tipo;
    QLineEdit* m_tipoTexto;
};

} // namespace cronvel
