#pragma once

#include "core/cadastros.h"
#include "core/dialogo.h"
#include "core/storage/cursor.h"

#include <QDialog>

#include <memory>

class QLineEdit;

namespace cronvel {

class BarraNavegacao;
class Formulario;

/// The register of one simple lookup table (Cargos, Departamentos, Setores, Seções, Centros de
/// Custos, Motivos de tratamento): a navigator, "Código" (read-only, given on insert as the lowest free
/// code from "001"; with every code taken the insert is cancelled without a message), "Descrição"
/// (upper case, except where the register keeps it as typed) and "&Retorna". The window caption is the register's name.
class TfmCadastroSimples : public QDialog {
    Q_OBJECT
public:
    TfmCadastroSimples(std::shared_ptr<storage::Banco> banco, const CadastroSimples& cadastro,
                       Dialogo& dialogo, QWidget* parent = nullptr);
    ~TfmCadastroSimples() override;

    BarraNavegacao* navegador() const { return m_navegador; }
    QLineEdit* campoCodigo() const { return m_codigo; }
    QLineEdit* campoDescricao() const { return m_descricao; }
    storage::Cursor& cursor() { return m_cursor; }

protected:
    void done(int resultado) override;

private:
    storage::Cursor m_cursor;
    Formulario* m_formulario;
    BarraNavegacao* m_navegador;
    QLineEdit* m_codigo;
    QLineEdit* m_descricao;
};

} // namespace cronvel
