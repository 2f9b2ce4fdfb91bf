/*
 * Builds the program's main window: two tabs, a menu and tool buttons from menuPrincipal and
 * botoesFerramenta, a status bar with access level, company and clock, and the company tables it
 * keeps open. Menu actions and tool buttons only name a command; executarComando looks it up in
 * m_comandos, filled by registrarComandosProprios and by outside calls to registrarComando, and
 * shows a not-available message for unknown names. abrirEmpresa marks the company folder in use
 * and opens the tables; closeEvent asks first, may run the automatic backup with the tables
 * closed, then releases tables and mark.
 */
#include "tfmprincipal.h"

#include "tfmsenha.h"
#include "tfmajuda.h"
#include "tfmsobre.h"

#include "core/menuprincipal.h"
#include "core/utilitarios.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace cronvel {

// The command confirmarSaida runs at exit when backup is on; only code outside this window
// registers it.
const QString TfmPrincipal::comandoBackupAutomatico = QStringLiteral("backup.automatico");

namespace {

const QString mensagemIndisponivel = QStringLiteral("Esta função ainda não está disponível nesta versão do Cronvel.");

/// The tables the main window keeps open for the whole run, under the names other windows use.
const struct {
    // nome is the key m_tabelas keeps the cursor under, tabela the table opened and ordem the
    // order handed to the cursor, empty for every entry but ARQUIVO_DIA.
    const char* nome;
    const char* tabela;
    const char* ordem;
} tabelasDaEmpresa[] = {
    {"PARAMETR", "PARAMETR", ""}, {"HORATRAB", "HORATRAB", ""}, {"CARGOS", "CARGOS", ""},
    {"OBSS", "OBSS", ""},         {"DEPTOS", "DEPTOS", ""},     {"CCUSTOS", "CCUSTOS", ""},
    {"SETORES", "SETORES", ""},   {"SECOES", "SECOES", ""},
    // The employee register by name and the day view's copy by matrícula.
    {"ARQUIVO", "ARQUIVO", ""},   {"ARQUIVO_DIA", "ARQUIVO", "DES_DOCTO"},
};

// Builds a placeholder tab with a centred, wrapping label; definirAbaGerenciamento replaces the
// one made from it.
QWidget* abaProvisoria(const QString& texto, QWidget* pai) {
    auto* aba = new QWidget(pai);
    auto* layout = new QVBoxLayout(aba);
    auto* rotulo = new QLabel(texto, aba);
    rotulo->setAlignment(Qt::AlignCenter);
    rotulo->setWordWrap(true);
    layout->addWidget(rotulo, 1);
    return aba;
}

} // namespace

// The status bar labels must exist before the clock text is set and abrirEmpresa fills them, so
// montarBarraDeStatus runs before both.
TfmPrincipal::TfmPrincipal(Sessao& sessao, Dialogo& dialogo, QWidget* parent)
    : QMainWindow(parent), m_sessao(sessao), m_dialogo(dialogo), m_abas(new QTabWidget(this)),
      m_relogio(new QTimer(this)) {
    setObjectName(QStringLiteral("TfmPrincipal"));
    setWindowTitle(QStringLiteral("Cronvel - Gerenciamento de Pontos"));
    resize(1000, 680);
    move(0, 0);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    m_abas->addTab(abaProvisoria(QStringLiteral("Gerenciamento dos pontos do dia."), m_abas),
                   QStringLiteral("&Gerenciamento"));
    auto* funcionarios = new QWidget(m_abas);
    auto* layoutFuncionarios = new QVBoxLayout(funcionarios);
    // The count label sits below a stretch, at the foot of the tab; definirAbaFuncionarios carries
    // it to a new tab.
    m_rotuloFuncionarios = new QLabel(funcionarios);
    layoutFuncionarios->addStretch(1);
    layoutFuncionarios->addWidget(m_rotuloFuncionarios);
    m_abas->addTab(funcionarios, QStringLiteral("&Funcionários"));
    layout->addWidget(m_abas, 1);
    layout->addWidget(montarPainelInferior());
    setCentralWidget(central);

    montarMenu();
    montarBarraDeStatus();
    registrarComandosProprios();

    // The timer first fires after 15000 ms, so the clock text is set once by hand below.
    m_relogio->setInterval(15000);
    connect(m_relogio, &QTimer::timeout, this, &TfmPrincipal::atualizarRelogio);
    m_relogio->start();
    m_rotuloRelogio->setText(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy   hh:mm")));
    abrirEmpresa();
}

TfmPrincipal::~TfmPrincipal() = default;

// Menus and submenus are made the first time their title, or "menu/submenu" key, shows up, so
// their order follows menuPrincipal; the "&Sair" entry becomes a bare menu bar action that runs
// "sair" whatever its own command is.
void TfmPrincipal::montarMenu() {
    QHash<QString, QMenu*> menus;
    QHash<QString, QMenu*> submenus;
    for (const EntradaMenu& e : menuPrincipal()) {
        if (e.menu == QLatin1String("&Sair")) {
            auto* sair = menuBar()->addAction(e.texto);
            m_acoes.insert(e.comando, sair);
            connect(sair, &QAction::triggered, this, [this] { executarComando(QStringLiteral("sair")); });
            continue;
        }
        // operator[] inserts a null pointer on a first lookup, and assigning through the reference
        // stores the new menu in the hash.
        QMenu*& menu = menus[e.menu];
        if (!menu)
            menu = menuBar()->addMenu(e.menu);
        QMenu* destino = menu;
        if (!e.submenu.isEmpty()) {
            QMenu*& sub = submenus[e.menu + QLatin1Char('/') + e.submenu];
            if (!sub)
                sub = menu->addMenu(e.submenu);
            destino = sub;
        }
        QAction* acao = destino->addAction(e.texto);
        acao->setObjectName(e.comando);
        if (!e.atalho.isEmpty())
            acao->setShortcut(QKeySequence(e.atalho));
        acao->setVisible(e.visivel);
        acao->setEnabled(e.habilitado);
        // The command is copied into the lambda so each action keeps its own name.
        const QString comando = e.comando;
        connect(acao, &QAction::triggered, this, [this, comando] { executarComando(comando); });
        m_acoes.insert(e.comando, acao);
    }
}

QWidget* TfmPrincipal::montarPainelInferior() {
    auto* painel = new QWidget(this);
    auto* layout = new QHBoxLayout(painel);
    auto* revenda = new QVBoxLayout;
    const Revendedor r = m_sessao.revendedor();
    auto* nome = new QLabel(r.nome, painel);
    nome->setObjectName(QStringLiteral("rotuloRevendedor"));
    auto* endereco = new QLabel(r.endereco, painel);
    endereco->setObjectName(QStringLiteral("rotuloEnderecoRevendedor"));
    revenda->addWidget(nome);
    revenda->addWidget(endereco);
    layout->addLayout(revenda, 1);
    for (const BotaoFerramenta& b : botoesFerramenta()) {
        auto* botao = new QToolButton(painel);
        botao->setText(b.texto);
        botao->setToolTip(b.texto);
        // The "botao:" prefix keeps tool button names apart from the menu actions, which are named
        // with the bare command.
        botao->setObjectName(QStringLiteral("botao:") + b.comando);
        const QString comando = b.comando;
        connect(botao, &QToolButton::clicked, this, [this, comando] { executarComando(comando); });
        layout->addWidget(botao);
    }
    return painel;
}

void TfmPrincipal::montarBarraDeStatus() {
    m_rotuloNivel = new QLabel(textoNivel(m_sessao.nivel()), this);
    m_rotuloEmpresa = new QLabel(this);
    m_rotuloRelogio = new QLabel(this);
    statusBar()->addWidget(m_rotuloNivel);
    statusBar()->addWidget(m_rotuloEmpresa, 1);
    statusBar()->addPermanentWidget(m_rotuloRelogio);
}

// Qt's insert replaces an existing key, so later registrations win: the named commands below
// override any no-op or message entry with the same name.
void TfmPrincipal::registrarComandosProprios() {
    for (const QString& comando : entradasSemOperacao())
        registrarComando(comando, [] {});
    for (const EntradaSemFuncao& e : entradasSemFuncao())
        registrarComando(e.comando, [this, mensagem = e.mensagem] { m_dialogo.informa(mensagem); });
    registrarComando(QStringLiteral("ajuda.topicos"), [this] { TfmAjuda(this).exec(); });
    registrarComando(QStringLiteral("ajuda.sobre"), [this] { TfmSobre(this).exec(); });
    registrarComando(QStringLiteral("ajuda.trocarempresa"), [this] { trocarEmpresa(); });
    registrarComando(QStringLiteral("sair"), [this] { close(); });
    // The password change window opens only after autorizarSupervisor accepts, with the password
    // prompt handed in as a callable.
    registrarComando(QStringLiteral("config.senhas"), [this] {
        Senhas senhas(m_sessao.bancoPrograma());
        if (autorizarSupervisor(m_dialogo, [&] { return TfmSenha::pedir(senhas, m_dialogo, this); }))
            TfmTrocasenha(senhas, m_dialogo, this).exec();
    });
    registrarComando(QStringLiteral("util.impressoras"), [this] {
        QPrinter impressora;
        QPrintDialog(&impressora, this).exec();
    });
    registrarComando(QStringLiteral("util.editor"), [this] { iniciarUtilitario(Utilitario::EditorDeTexto, m_dialogo); });
    registrarComando(QStringLiteral("util.calculadora"),
                     [this] { iniciarUtilitario(Utilitario::Calculadora, m_dialogo); });
}

void TfmPrincipal::registrarComando(const QString& comando, std::function<void()> acao) {
    m_comandos.insert(comando, std::move(acao));
}

// Every menu, button and close request goes through here; an unregistered name shows
// mensagemIndisponivel instead of failing.
void TfmPrincipal::executarComando(const QString& comando) {
    const auto it = m_comandos.constFind(comando);
    if (it == m_comandos.constEnd()) {
        m_dialogo.informa(mensagemIndisponivel);
        return;
    }
    it.value()();
}

// Deleting the old page makes QTabWidget drop its tab, so the new page is inserted at index 0 and
// shown.
void TfmPrincipal::definirAbaGerenciamento(QWidget* aba) {
    delete m_abas->widget(0);
    m_abas->insertTab(0, aba, QStringLiteral("&Gerenciamento"));
    m_abas->setCurrentIndex(0);
}

// The new tab is inserted first, pushing the old one to index 2; the label is moved to the new
// page before the old one is deleted, since deleting a widget deletes its children.
void TfmPrincipal::definirAbaFuncionarios(QWidget* aba) {
    QWidget* antiga = m_abas->widget(1);
    m_abas->insertTab(1, aba, QStringLiteral("&Funcionários"));
    // The employee count label moves with the register tab.
    m_rotuloFuncionarios->setParent(aba);
    if (aba->layout())
        aba->layout()->addWidget(m_rotuloFuncionarios);
    delete antiga;
}

// Cursors from a previous company are dropped first; each failed open is reported and the rest
// still open.
void TfmPrincipal::abrirTabelasDaEmpresa() {
    m_tabelas.limpar();
    for (const auto& t : tabelasDaEmpresa) {
        auto* cursor = m_tabelas.adicionar(QString::fromLatin1(t.nome),
                                           std::make_unique<storage::Cursor>(m_sessao.bancoEmpresa(),
                                                                             QString::fromLatin1(t.tabela),
                                                                             QString::fromLatin1(t.ordem)));
        if (Status s = cursor->abrir(); !s)
            m_dialogo.erro(s.erro());
    }
}

// The folder is marked before the tables open, and the count and company name follow once ARQUIVO
// is available.
void TfmPrincipal::abrirEmpresa() {
    marcarEmpresaEmUso();
    abrirTabelasDaEmpresa();
    m_rotuloEmpresa->setText(m_sessao.cabecalho().razao);
    atualizarContagem();
    m_abas->setCurrentIndex(0);
}

void TfmPrincipal::marcarEmpresaEmUso() {
    // cleanPath makes two spellings of the same folder compare equal, so reopening the same
    // company keeps the mark it holds.
    const QString pasta = QDir::cleanPath(m_sessao.pastaEmpresa());
    if (m_travaEmpresa && m_travaEmpresa->pasta() == pasta && m_travaEmpresa->travada())
        return;
    // The old mark is released before a new one is made; a mark that failed to acquire is still
    // kept, so the next call, seeing it not held, tries again.
    m_travaEmpresa.reset();
    auto trava = std::make_unique<TravaEmpresa>(pasta);
    // From outside, only a restore (while it swaps the files in) or a reindexing from the command line
    // holds a company's mark: the operator is told, and the window works on.
    if (Status s = trava->adquirir(); !s)
        m_dialogo.avisa(s.erro());
    m_travaEmpresa = std::move(trava);
}

void TfmPrincipal::atualizarContagem() {
    m_rotuloFuncionarios->setText(QStringLiteral("Funcionários cadastrados: %1").arg(m_sessao.contarFuncionarios()));
}

void TfmPrincipal::atualizarRelogio() {
    m_rotuloRelogio->setText(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy  hh:mm")));
    // The count is refreshed only while the ARQUIVO cursor is open, so it is not counted while
    // maintenance has the tables closed.
    const storage::Cursor* funcionarios = m_tabelas.cursor(QStringLiteral("ARQUIVO"));
    if (funcionarios && funcionarios->aberto())
        atualizarContagem();
}

void TfmPrincipal::executarManutencao(const std::function<void()>& trabalho) {
    // fechar reports which cursors were open, and restaurar reopens just those after the work.
    const QList<bool> abertos = m_tabelas.fechar();
    trabalho();
    if (Status s = m_tabelas.restaurar(abertos); !s)
        m_dialogo.erro(s.erro());
}

// Switching company only works when code outside this window has registered "lista.empresas";
// otherwise it does nothing.
void TfmPrincipal::trocarEmpresa() {
    if (!m_comandos.contains(QStringLiteral("lista.empresas")))
        return;
    m_comandos.value(QStringLiteral("lista.empresas"))();
}

bool TfmPrincipal::confirmarSaida() {
    if (!m_dialogo.pergunta(QStringLiteral("Sair do sistema?")))
        return false;
    // The backup runs only when configured and registered, and inside executarManutencao so it
    // works with the tables closed.
    if (m_sessao.configuracao().backupAtivo() && m_comandos.contains(comandoBackupAutomatico))
        executarManutencao(m_comandos.value(comandoBackupAutomatico));
    return true;
}

void TfmPrincipal::closeEvent(QCloseEvent* evento) {
    // Once an exit has been confirmed, further close events are accepted without asking again.
    if (m_saindo) {
        evento->accept();
        return;
    }
    if (!confirmarSaida()) {
        evento->ignore();
        return;
    }
    m_saindo = true;
    m_relogio->stop();
    m_tabelas.fechar();
    m_travaEmpresa.reset();
    evento->accept();
}

} // namespace cronvel
