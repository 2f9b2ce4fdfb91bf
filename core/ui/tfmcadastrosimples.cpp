/*
 * The dialog for one simple register, built from a database cursor over the register's table, a
 * form bound to its CODIGO and DESCRICAO columns, and a navigation bar that drives both. The bar's
 * insert hook fills in the next free code, and entering insert mode moves the focus to the
 * description. Closing the dialog in any way first cancels an edit in progress.
 */
#include "tfmcadastrosimples.h"

#include "barranavegacao.h"
#include "botaoretorna.h"
#include "formulario.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cronvel {

// m_cursor is declared first, so it exists before the navigator that is given a reference to it.
// The form is built from the table's schema in the company database.
TfmCadastroSimples::TfmCadastroSimples(std::shared_ptr<storage::Banco> banco, const CadastroSimples& cadastro,
                                       Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_cursor(std::move(banco), cadastro.tabela),
      m_formulario(new Formulario(*storage::tabela(cadastro.tabela, storage::Lugar::Empresa), this)),
      m_navegador(new BarraNavegacao(m_cursor, dialogo, this)), m_codigo(new QLineEdit(this)),
      m_descricao(new QLineEdit(this)) {
    setObjectName(QStringLiteral("TfmCadastro") + cadastro.tabela);
    setWindowTitle(cadastro.titulo);
    setMinimumWidth(440);
    // A cursor that fails to open is reported, but the window is still built.
    if (Status aberto = m_cursor.abrir(); !aberto)
        dialogo.erro(aberto.erro());

    m_codigo->setObjectName(QStringLiteral("edCodigo"));
    m_descricao->setObjectName(QStringLiteral("edDescricao"));
    m_formulario->ligar(m_codigo, QStringLiteral("CODIGO"), OpcaoCampo::SomenteLeitura);
    m_formulario->ligar(m_descricao, QStringLiteral("DESCRICAO"),
                        cadastro.maiusculas ? OpcaoCampo::Maiusculas : OpcaoCampo::Nenhuma);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Código"), m_codigo);
    campos->addRow(QStringLiteral("Descrição"), m_descricao);

    QPushButton* retorna = botaoRetorna(this);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(retorna);

    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(m_navegador);
    coluna->addLayout(campos);
    coluna->addLayout(rodape);

    const QString tabela = cadastro.tabela;
    // tabela is captured by value. When proximoCodigoCadastro yields no code, the hook returns
    // false and the insert does not go on.
    m_navegador->ganchos.aposIncluir = [this, tabela](storage::Registro& novo) {
        const auto codigo = proximoCodigoCadastro(m_cursor.banco(), tabela);
        if (!codigo)
            return false;
        novo.define(QStringLiteral("CODIGO"), *codigo);
        return true;
    };
    connect(m_navegador, &BarraNavegacao::estadoMudou, this, [this](EstadoEdicao estado) {
        if (estado == EstadoEdicao::Incluindo)
            m_descricao->setFocus(Qt::OtherFocusReason);
    });
    // Bound last, after both fields are linked to their columns.
    m_navegador->ligarFormulario(m_formulario);
}

TfmCadastroSimples::~TfmCadastroSimples() = default;

void TfmCadastroSimples::done(int resultado) {
    // Leaving with a row in edition abandons it, as closing the table does.
    m_navegador->cancelar();
    QDialog::done(resultado);
}

} // namespace cronvel
