/*
 * Binds the company table to an editing form and a navigator bar. Empresas, the cursor and the
 * form are built over the same program database. The navigator moves the cursor and fills the
 * form, and its hooks hand new codes, saves and deletions to Empresas. Members initialise in
 * declaration order, so the cursor exists before the navigator takes it by reference.
 */
#include "tfmempresas.h"

#include "barranavegacao.h"
#include "botaoretorna.h"
#include "formulario.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cronvel {

using storage::Gravacao;
using storage::Registro;

namespace {
const QString EMPRESA = QStringLiteral("EMPRESA");
}

TfmEmpresas::TfmEmpresas(std::shared_ptr<storage::Banco> bancoPrograma, const QString& pastaPrograma,
                         Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_empresas(bancoPrograma, pastaPrograma), m_cursor(bancoPrograma, EMPRESA),
      m_formulario(new Formulario(*storage::tabela(EMPRESA, storage::Lugar::Programa), this)),
      m_navegador(new BarraNavegacao(m_cursor, dialogo, this)) {
    setObjectName(QStringLiteral("TfmEmpresas"));
    setWindowTitle(QStringLiteral("Cadastro de empresas"));
    setMinimumWidth(520);
    // A failure to open is reported, yet the window is still built, over a cursor that did not
    // open.
    if (Status aberto = m_cursor.abrir(); !aberto)
        dialogo.erro(aberto.erro());

    auto* campos = new QFormLayout;
    // Each field is named "ed" plus its column, so "Razao" gives edRazao, and is bound to that
    // column with its options.
    auto novoCampo = [this, campos](const QString& nome, const QString& rotulo, OpcoesCampo opcoes) {
        auto* campo = new QLineEdit(this);
        campo->setObjectName(QStringLiteral("ed") + nome);
        m_formulario->ligar(campo, nome, opcoes);
        campos->addRow(rotulo, campo);
    };
    novoCampo(QStringLiteral("Codigo"), QStringLiteral("Código"), OpcaoCampo::SomenteLeitura);
    novoCampo(QStringLiteral("Razao"), QStringLiteral("Razão"), OpcaoCampo::Maiusculas);
    novoCampo(QStringLiteral("Cgc"), QStringLiteral("CNPJ"), OpcaoCampo::Nenhuma);
    novoCampo(QStringLiteral("Endereco"), QStringLiteral("Endereço"), OpcaoCampo::Nenhuma);
    novoCampo(QStringLiteral("Cidade"), QStringLiteral("Cidade"), OpcaoCampo::Nenhuma);
    novoCampo(QStringLiteral("Atividade"), QStringLiteral("Atividade"), OpcaoCampo::Nenhuma);
    novoCampo(QStringLiteral("CAEPF"), QStringLiteral("CAEPF"), OpcaoCampo::Nenhuma);
    novoCampo(QStringLiteral("CNO"), QStringLiteral("CNO"), OpcaoCampo::Nenhuma);

    QPushButton* retorna = botaoRetorna(this);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(retorna);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(m_navegador);
    coluna->addLayout(campos);
    coluna->addLayout(rodape);

    GanchosNavegacao& g = m_navegador->ganchos;
    g.aposIncluir = [this](Registro& novo) {
        // The code is written into the new row before the user types. Focus goes to Razão because
        // Código is read-only.
        const auto codigo = m_empresas.proximoCodigoLivre();
        if (!codigo)
            return false; // every code from 001 to 999 is taken: no row, no message
        novo.define(QStringLiteral("Codigo"), *codigo);
        campo(QStringLiteral("Razao"))->setFocus(Qt::OtherFocusReason);
        return true;
    };
    g.gravarInclusao = [this](const Registro& novo) { return m_empresas.incluir(Empresa::doRegistro(novo)); };
    g.gravarAlteracao = [this](const Registro& alterado) {
        // The edited company is passed along with the row the cursor last read.
        return m_empresas.alterar(Empresa::doRegistro(alterado), m_cursor.lido());
    };
    g.excluirRegistro = [this](const Registro& atual) {
        // Deletion goes by the code of the current row alone.
        return m_empresas.excluir(atual.texto(QStringLiteral("Codigo")));
    };
    // Binding comes after the hooks are set, so the navigator has them from its first use.
    m_navegador->ligarFormulario(m_formulario);
}

TfmEmpresas::~TfmEmpresas() = default;

QLineEdit* TfmEmpresas::campo(const QString& nome) const {
    // Null when the name is bound to no widget, or to one that is not a QLineEdit.
    return qobject_cast<QLineEdit*>(m_formulario->widget(nome));
}

void TfmEmpresas::done(int resultado) {
    // Leaving with a row in edition abandons it, as closing a table does.
    m_navegador->cancelar();
    QDialog::done(resultado);
}

} // namespace cronvel
