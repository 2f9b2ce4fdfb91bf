/*
 * Builds a dialog that pairs an employee list with a list of access bands, each backed by its own
 * cursor over the company database, plus three buttons that write an access choice for the
 * employee under the cursor. Both cursors are opened in the constructor before the lists are built
 * on them. Each button calls associar with a fixed kind. associar reads the current rows of both
 * cursors, saves through associarAcesso and reloads the employee list so its access column
 * reflects the write.
 */
#include "tfmassociacaofaixas.h"

#include "core/ui/barranavegacao.h"
#include "core/ui/listaescolha.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace cronvel {

TfmAssociacaoFaixas::TfmAssociacaoFaixas(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo,
                                         QWidget* parent)
    : QDialog(parent), m_banco(banco), m_dialogo(dialogo),
      m_cursorFuncionarios(banco, QStringLiteral("ARQUIVO"), QStringLiteral("NOM_USER")),
      m_cursorFaixas(banco, QStringLiteral("HORACESS"), QStringLiteral("DESCRICAO")),
      m_funcionarios(nullptr), m_faixas(nullptr) {
    setObjectName(QStringLiteral("TfmAssociacaoFaixas"));
    setWindowTitle(QStringLiteral("Relação dos funcionários do controle de acesso"));
    // Each cursor is opened before its ListaEscolha is created over it; a failed open only shows
    // the error, so the window is still built over whatever the cursor holds.
    for (storage::Cursor* cursor : {&m_cursorFuncionarios, &m_cursorFaixas})
        if (Status aberto = cursor->abrir(); !aberto)
            dialogo.erro(aberto.erro());

    m_funcionarios = new ListaEscolha(m_cursorFuncionarios,
                                      {{QStringLiteral("NOM_USER"), QStringLiteral("Nome")},
                                       {QStringLiteral("DES_DOCTO"), QStringLiteral("Matrícula")},
                                       {QStringLiteral("DESCRICAOACESSO"), QStringLiteral("Acesso")}},
                                      this);
    m_funcionarios->setObjectName(QStringLiteral("lsFuncionarios"));
    m_funcionarios->configurarPesquisa(QStringLiteral("Pesquisar"), 40, true);
    m_faixas = new ListaEscolha(m_cursorFaixas,
                                {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                                 {QStringLiteral("NUMERO"), QStringLiteral("Número")}},
                                this);
    m_faixas->setObjectName(QStringLiteral("lsFaixas"));
    m_faixas->esticarColuna(0);
    m_faixas->configurarPesquisa(QStringLiteral("Pesquisar"), 50, false);
    // A cancel from either list rejects the whole dialog.
    connect(m_funcionarios, &ListaEscolha::cancelado, this, &QDialog::reject);
    connect(m_faixas, &ListaEscolha::cancelado, this, &QDialog::reject);

    // Builds one action button. The kind is captured by value, so each button keeps its own;
    // autoDefault is off so the button never becomes the dialog's default when focused.
    auto botao = [this](const QString& texto, const QString& nome, clocks::TipoAssociacao tipo) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, tipo] { associar(tipo); });
        return b;
    };
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(botao(QStringLiteral("Lista &negra (Bloqueados)"), QStringLiteral("btListaNegra"),
                            clocks::TipoAssociacao::ListaNegra));
    botoes->addWidget(botao(QStringLiteral("Lista &branca (Liberados)"), QStringLiteral("btListaBranca"),
                            clocks::TipoAssociacao::ListaBranca));
    botoes->addWidget(botao(QStringLiteral("&Associar faixa de horário"), QStringLiteral("btAssociar"),
                            clocks::TipoAssociacao::Faixa));
    botoes->addStretch();

    auto* colunaFaixas = new QVBoxLayout;
    colunaFaixas->addWidget(new QLabel(QStringLiteral("Faixas disponíveis"), this));
    colunaFaixas->addWidget(m_faixas);
    auto* listas = new QHBoxLayout;
    // Employees take three parts of the width and the band column two.
    listas->addWidget(m_funcionarios, 3);
    listas->addLayout(colunaFaixas, 2);
    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(listas);
    coluna->addLayout(botoes);
}

TfmAssociacaoFaixas::~TfmAssociacaoFaixas() = default;

bool TfmAssociacaoFaixas::associar(clocks::TipoAssociacao tipo) {
    // With no employee row there is nothing to associate, so the call returns false before
    // touching the bands.
    if (m_cursorFuncionarios.vazio())
        return false;
    // When the band cursor is empty, an empty Registro stands in for the current band, which
    // leaves the decision on whether a band is required inside acessoPara; an empty result ends
    // the call with false before anything is written.
    const auto acesso =
        clocks::acessoPara(tipo, m_cursorFaixas.vazio() ? storage::Registro() : m_cursorFaixas.atual());
    if (!acesso)
        return false;
    // The write is keyed by the rowid of the employee currently under the cursor.
    const storage::Gravacao g = clocks::associarAcesso(*m_banco, m_cursorFuncionarios.rowidAtual(), *acesso);
    if (!g.ok())
        m_dialogo.erro(BarraNavegacao::mensagemGravacao(g));
    // The list is reloaded whether or not the write succeeded, and the return value repeats the
    // write's outcome.
    m_funcionarios->recarregar();
    return g.ok();
}

} // namespace cronvel
