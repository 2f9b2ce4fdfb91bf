/*
 * Shows EMPRESA in Razao order in a searchable pick list, from which the operator enters a
 * company, runs the company register or checks the data folder. The cursor is the state the three
 * actions share: entrar reads its current row, while cadastro and dados close it, do their work
 * and reopen it through reabrir. The register and settings steps run through replaceable
 * std::function members, and only the register one gets a default, at the end of the constructor.
 */
#include "tfmlistaempresas.h"

#include "listaescolha.h"
#include "tfmempresas.h"

#include "core/configuracoesgerais.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace cronvel {

// m_banco takes its copy of bancoPrograma before m_cursor moves it away; this holds only because
// m_banco is declared before m_cursor, so reordering those members would leave m_banco empty.
TfmListaEmpresas::TfmListaEmpresas(std::shared_ptr<storage::Banco> bancoPrograma, QString pastaPrograma,
                                   Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_banco(bancoPrograma), m_pastaPrograma(std::move(pastaPrograma)), m_dialogo(dialogo),
      m_cursor(std::move(bancoPrograma), QStringLiteral("EMPRESA"), QStringLiteral("Razao")),
      m_lista(nullptr) {
    setObjectName(QStringLiteral("TfmListaEmpresas"));
    setWindowTitle(QStringLiteral("Empresas"));
    setModal(true);
    // A failed open is only reported and the window is still built; entrar then ends with
    // EncerrarPrograma because the cursor is not open.
    if (Status aberto = m_cursor.abrir(); !aberto)
        m_dialogo.erro(aberto.erro());

    m_lista = new ListaEscolha(m_cursor, {{QStringLiteral("Razao"), QStringLiteral("Razão")}}, this);
    m_lista->configurarPesquisa(QStringLiteral("Digite o nome do Local para pesquisa"), 30, true);
    m_lista->pesquisa()->setPlaceholderText(QStringLiteral("Pesquisa"));
    m_lista->grade()->setToolTip(QStringLiteral("Duplo click para entrar em determinada empresa"));
    resize(460, 380);

    // setAutoDefault(false) keeps QDialog from making any of these buttons the default, so Enter
    // in the search field does not click one of them.
    auto botao = [this](const QString& texto, const char* nome, const QString& dica) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(dica);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* entrar = botao(QStringLiteral("&Entrar"), "btEntrar", {});
    QPushButton* cadastro = botao(QStringLiteral("&Cadastro"), "btCadastro", {});
    QPushButton* dados = botao(QStringLiteral("&Dados"), "btDados",
                               QStringLiteral("Caminho onde se encontram o banco de dados e diretório de imagens"));
    connect(entrar, &QPushButton::clicked, this, &TfmListaEmpresas::entrar);
    connect(cadastro, &QPushButton::clicked, this, &TfmListaEmpresas::cadastro);
    connect(dados, &QPushButton::clicked, this, &TfmListaEmpresas::dados);
    // Choosing a row in the list does the same as "&Entrar".
    connect(m_lista, &ListaEscolha::escolhido, this, &TfmListaEmpresas::entrar);
    connect(m_lista, &ListaEscolha::cancelado, this, &QDialog::reject);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(entrar);
    botoes->addWidget(cadastro);
    botoes->addWidget(dados);
    botoes->addStretch();
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(m_lista, 1);
    coluna->addLayout(botoes);
    m_lista->pesquisa()->setFocus(Qt::OtherFocusReason);

    // The register runs modally over the same database with this window as parent; definirCadastro
    // can replace it.
    m_executarCadastro = [this] {
        TfmEmpresas cadastro(m_banco, m_pastaPrograma, m_dialogo, this);
        cadastro.exec();
    };
}

TfmListaEmpresas::~TfmListaEmpresas() = default;

// With no open cursor or no rows the dialog ends with EncerrarPrograma (2), which the caller can
// tell apart from Rejected (0) and Accepted (1).
void TfmListaEmpresas::entrar() {
    if (!m_cursor.aberto() || m_cursor.vazio()) {
        done(EncerrarPrograma);
        return;
    }
    // m_empresa is filled before accept(), so empresaEscolhida has a value as soon as exec()
    // returns Accepted.
    m_empresa = Empresa::doRegistro(m_cursor.atual());
    accept();
}

void TfmListaEmpresas::cadastro() {
    // The register writes EMPRESA; this list lets go of it meanwhile and reads it again after.
    m_cursor.fechar();
    m_lista->recarregar();
    // An empty function skips the register, but the cursor is still reopened below.
    if (m_executarCadastro)
        m_executarCadastro();
    reabrir();
}

void TfmListaEmpresas::dados() {
    // The folder returned by the settings step is checked, or the program folder when no step is
    // set; when it has no database the error is shown and the cursor is left open as it was.
    const QString unidade = m_executarDados ? m_executarDados() : m_pastaPrograma;
    if (!existeBaseDeDados(unidade)) {
        m_dialogo.erro(mensagemSemBaseDeDados);
        return;
    }
    m_cursor.fechar();
    reabrir();
}

// Reloading loses the position, so a non-empty search text is run again to move back to its match.
void TfmListaEmpresas::reabrir() {
    if (Status aberto = m_cursor.abrir(); !aberto)
        m_dialogo.erro(aberto.erro());
    m_lista->recarregar();
    if (!m_lista->pesquisa()->text().isEmpty())
        m_lista->pesquisar(m_lista->pesquisa()->text());
}

} // namespace cronvel
