#pragma once

#include "core/dialogo.h"
#include "core/empresas.h"
#include "core/storage/cursor.h"

#include <QDialog>

#include <memory>

class QLineEdit;

namespace cronvel {

class BarraNavegacao;
class Formulario;

/// The company register: a navigator over EMPRESA with Código (read-only), Razão (upper case),
/// CNPJ, Endereço, Cidade and Atividade. A new row takes the lowest free code and its folder
/// receives the template; a deleted row takes its folder's files with it. The rules are those of
/// Empresas; this window only binds them.
class TfmEmpresas : public QDialog {
    Q_OBJECT
public:
    TfmEmpresas(std::shared_ptr<storage::Banco> bancoPrograma, const QString& pastaPrograma, Dialogo& dialogo,
                QWidget* parent = nullptr);
    ~TfmEmpresas() override;

    BarraNavegacao* navegador() const { return m_navegador; }
    Formulario* formulario() const { return m_formulario; }
    /// The field bound to `nome` of EMPRESA ("Codigo", "Razao", "Cgc", ...).
    QLineEdit* campo(const QString& nome) const;
    storage::Cursor& cursor() { return m_cursor; }

protected:
    void done(int resultado) override;

private:
    Empresas m_empresas;
    storage::Cursor m_cursor;
    Formulario* m_formulario;
    BarraNavegacao* m_navegador;
};

} // namespace cronvel
