/*
 * Builds the window that talks to the Vorlen card clock. It has fields for port, date, time,
 * message, password, keyboard entry and summer-time dates, loaded from the stored clock
 * configuration, plus menu entries and buttons for each transfer. Each transfer parses the port
 * text, reports a bad one and otherwise hands the clock, the port and the database to one of the
 * clocks send or collect functions. A busy flag held through Ocupado lets one transfer run at a
 * time. However the window closes, done saves the fields back to the configuration.
 */
#include "tfmcomunicacaovorlen.h"

#include "clocks/protocolovorlen.h"

#include "janelasrelogio.h"

#include "clocks/comunicacaovorlen.h"
#include "core/sessao.h"
#include "core/ui/campomascarado.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace cronvel {

namespace {

QPushButton* botao(const QString& texto, const char* nome, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

/// Guards the single transfer in progress.
class Ocupado {
public:
    // Records whether the flag was clear on entry, then sets it. Only the guard that found it
    // clear clears it again, so a second call while a transfer runs returns early and leaves the
    // flag to the first guard.
    explicit Ocupado(bool& flag) : m_flag(flag), m_livre(!flag) { m_flag = true; }
    ~Ocupado() {
        if (m_livre)
            m_flag = false;
    }
    bool livre() const { return m_livre; }

private:
    bool& m_flag;
    bool m_livre;
};

} // namespace

TfmComunicacaoVorlen::TfmComunicacaoVorlen(std::shared_ptr<storage::Banco> banco, Configuracao& configuracao,
                                           QString pastaPrograma, Dialogo& dialogo,
                                           clocks::RelogioCartao& relogio, std::function<QDateTime()> agora,
                                           QWidget* parent)
    : QDialog(parent), m_banco(std::move(banco)), m_configuracao(configuracao),
      m_pastaPrograma(std::move(pastaPrograma)), m_dialogo(dialogo), m_relogio(relogio),
      m_agora(std::move(agora)), m_porta(new QComboBox(this)),
      m_data(new CampoMascarado(Mascara::Data, this)), m_hora(new CampoMascarado(Mascara::Hora, this)),
      m_mensagem(new QLineEdit(this)), m_senha(new QLineEdit(this)),
      m_veraoDe(new CampoMascarado(Mascara::Data, this)), m_veraoAte(new CampoMascarado(Mascara::Data, this)),
      m_teclado(new QCheckBox(QStringLiteral("Permite entrada de ponto via teclado"), this)),
      m_usaSenha(new QCheckBox(QStringLiteral("Senha"), this)),
      m_verao(new QCheckBox(QStringLiteral("Controlar"), this)), m_lista(new QListWidget(this)) {
    setObjectName(QStringLiteral("TfmComunicacaoVorlen"));
    setWindowTitle(QStringLiteral("Comunicação com Kovra Vorlen"));

    for (int i = 1; i <= 8; ++i)
        m_porta->addItem(QStringLiteral("COM %1").arg(i));
    // Besides "COM 1".."COM 8", the operator may type the device (a USB adapter, a simulator's terminal).
    m_porta->setEditable(true);
    // NoInsert keeps typed devices out of the item list; the typed text stays in the edit field
    // and is read back through currentText.
    m_porta->setInsertPolicy(QComboBox::NoInsert);
    m_porta->setToolTip(
        QStringLiteral("Escolha COM 1 a COM 8 ou digite o dispositivo, por exemplo /dev/ttyUSB0"));
    // The clock message is limited to 16 characters.
    m_mensagem->setMaxLength(16);
    // The summer-time dates are editable only while Controlar is checked. This handler follows
    // later toggles, and the lines below set the loaded state directly, since setChecked(false) on
    // an unchecked box emits nothing.
    connect(m_verao, &QCheckBox::toggled, this, [this](bool ligado) {
        m_veraoDe->setEnabled(ligado);
        m_veraoAte->setEnabled(ligado);
    });

    const ConfigRelogioCartao c = m_configuracao.relogioCartao();
    // The stored index is clamped to 0..7, the eight COM entries, e.g. 12 selects index 7;
    // setEditText then replaces the shown text with what textoPortaRelogio gives for the stored
    // port or device.
    m_porta->setCurrentIndex(qBound(0, c.porta, 7));
    m_porta->setEditText(clocks::textoPortaRelogio(c));
    m_mensagem->setText(c.mensagem);
    m_senha->setText(c.senha);
    m_veraoDe->setText(c.veraoDe);
    m_veraoAte->setText(c.veraoAte);
    m_teclado->setChecked(c.teclado);
    m_usaSenha->setChecked(c.usaSenha);
    m_verao->setChecked(c.controlaVerao);
    m_veraoDe->setEnabled(c.controlaVerao);
    m_veraoAte->setEnabled(c.controlaVerao);
    // Fills date and time from the injected time function when the window opens.
    atualiza();

    auto* menus = new QMenuBar(this);
    QMenu* enviar = menus->addMenu(QStringLiteral("&Enviar"));
    connect(enviar->addAction(QStringLiteral("Configurações gerais")), &QAction::triggered, this,
            &TfmComunicacaoVorlen::configuracoes);
    connect(enviar->addAction(QStringLiteral("Lista de toques da sirene")), &QAction::triggered, this,
            &TfmComunicacaoVorlen::listasSirene);
    connect(enviar->addAction(QStringLiteral("Listas de acessos")), &QAction::triggered, this,
            &TfmComunicacaoVorlen::listaAcessos);
    QMenu* cadastro = menus->addMenu(QStringLiteral("Cadastro"));
    // Register entries open their own dialogs over the same database and dialog object.
    m_cadSirene = cadastro->addAction(QStringLiteral("Sirene"));
    m_cadFaixas = cadastro->addAction(QStringLiteral("Faixas para controle de acesso"));
    m_cadAssociacao = cadastro->addAction(QStringLiteral("Associação de faixas para controle de acesso"));
    connect(m_cadSirene, &QAction::triggered, this, [this] { abrirSirene(m_banco, m_dialogo, this); });
    connect(m_cadFaixas, &QAction::triggered, this, [this] { abrirFaixasAcesso(m_banco, m_dialogo, this); });
    connect(m_cadAssociacao, &QAction::triggered, this,
            [this] { abrirAssociacaoFaixas(m_banco, m_dialogo, this); });

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Porta"), m_porta);
    campos->addRow(QStringLiteral("Data"), m_data);
    campos->addRow(QStringLiteral("Hora"), m_hora);
    campos->addRow(QStringLiteral("Mensagem"), m_mensagem);
    campos->addRow(m_usaSenha, m_senha);
    campos->addRow(m_teclado);
    auto* verao = new QHBoxLayout;
    verao->addWidget(m_verao);
    verao->addWidget(m_veraoDe);
    verao->addWidget(m_veraoAte);
    campos->addRow(verao);

    auto* btConfig = botao(QStringLiteral("Configurações"), "btConfiguracoes", this);
    auto* btSirene = botao(QStringLiteral("Listas de Sirene"), "btSirene", this);
    auto* btAcessos = botao(QStringLiteral("Lista de acessos"), "btAcessos", this);
    auto* btColetar = botao(QStringLiteral("Coletar Dados"), "btColetar", this);
    auto* btAtualiza = botao(QStringLiteral("Atualiza"), "btAtualiza", this);
    auto* btRetorna = botao(QStringLiteral("&Retorna"), "btRetorna", this);
    connect(btConfig, &QPushButton::clicked, this, &TfmComunicacaoVorlen::configuracoes);
    connect(btSirene, &QPushButton::clicked, this, &TfmComunicacaoVorlen::listasSirene);
    connect(btAcessos, &QPushButton::clicked, this, &TfmComunicacaoVorlen::listaAcessos);
    connect(btColetar, &QPushButton::clicked, this, &TfmComunicacaoVorlen::coletarDados);
    connect(btAtualiza, &QPushButton::clicked, this, &TfmComunicacaoVorlen::atualiza);
    connect(btRetorna, &QPushButton::clicked, this, &QDialog::accept);
    auto* botoes = new QVBoxLayout;
    for (QPushButton* b : {btConfig, btSirene, btAcessos, btColetar, btAtualiza, btRetorna})
        botoes->addWidget(b);
    botoes->addStretch();

    m_lista->setObjectName(QStringLiteral("lbColeta"));
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(campos, 2);
    corpo->addWidget(m_lista, 2);
    corpo->addLayout(botoes, 1);
    auto* raiz = new QVBoxLayout(this);
    raiz->setMenuBar(menus);
    raiz->addLayout(corpo);
}

TfmComunicacaoVorlen::~TfmComunicacaoVorlen() = default;

std::optional<clocks::PortaRelogio> TfmComunicacaoVorlen::porta() const {
    // Parses the edited port text; on failure the error is shown and an empty result tells the
    // caller to stop.
    auto porta = clocks::lerPortaRelogio(m_porta->currentText());
    if (!porta) {
        m_dialogo.erro(porta.erro());
        return std::nullopt;
    }
    return porta.valor();
}

ConfigRelogioCartao TfmComunicacaoVorlen::configuracaoDosCampos() const {
    ConfigRelogioCartao c;
    const ConfigRelogioCartao guardada = m_configuracao.relogioCartao();
    // Starts from the stored porta and dispositivo before guardarPortaRelogio applies the current
    // port text, so whatever it leaves untouched keeps its saved value.
    c.porta = guardada.porta;
    c.dispositivo = guardada.dispositivo;
    clocks::guardarPortaRelogio(c, m_porta->currentText());
    c.mensagem = m_mensagem->text();
    c.senha = m_senha->text();
    c.veraoDe = m_veraoDe->text();
    c.veraoAte = m_veraoAte->text();
    c.teclado = m_teclado->isChecked();
    c.usaSenha = m_usaSenha->isChecked();
    c.controlaVerao = m_verao->isChecked();
    return c;
}

void TfmComunicacaoVorlen::configuracoes() {
    // A call made while another transfer holds the flag returns at once.
    const Ocupado ocupado(m_ocupado);
    if (!ocupado.livre())
        return;
    // montarConfiguracoes combines the fields with the typed date and time; on error the message
    // is shown and nothing is sent.
    const auto config = clocks::montarConfiguracoes(configuracaoDosCampos(), m_data->text(), m_hora->text());
    if (!config) {
        m_dialogo.erro(config.erro());
        return;
    }
    // The message field is set from the built configuration, so it shows the message that is sent.
    m_mensagem->setText(config->mensagem);
    if (const auto p = porta())
        clocks::enviarConfiguracoes(m_relogio, *p, config.valor(), m_dialogo);
}

void TfmComunicacaoVorlen::listaAcessos() {
    // Same busy check as configuracoes, then the access lists go out over the parsed port.
    const Ocupado ocupado(m_ocupado);
    if (!ocupado.livre())
        return;
    if (const auto p = porta())
        clocks::enviarControleAcesso(m_relogio, *p, *m_banco, m_dialogo);
}

void TfmComunicacaoVorlen::listasSirene() {
    // Same busy check, then the siren list goes out over the parsed port.
    const Ocupado ocupado(m_ocupado);
    if (!ocupado.livre())
        return;
    if (const auto p = porta())
        clocks::enviarListaSirene(m_relogio, *p, *m_banco, m_dialogo);
}

void TfmComunicacaoVorlen::coletarDados() {
    const Ocupado ocupado(m_ocupado);
    if (!ocupado.livre())
        return;
    const auto p = porta();
    if (!p)
        return;
    // The list is cleared before collecting, and each line reported by coletarDados is appended as
    // it arrives.
    m_lista->clear();
    // m_agora() is read once and passed as the collection time.
    clocks::coletarDados(m_relogio, *p, *m_banco, m_pastaPrograma, m_agora(), m_dialogo,
                         [this](const QString& linha) { m_lista->addItem(linha); });
}

void TfmComunicacaoVorlen::atualiza() {
    // The time is read once so date and time come from the same instant.
    const QDateTime agora = m_agora();
    m_data->definirData(agora.date());
    m_hora->definirHora(agora.time());
}

void TfmComunicacaoVorlen::done(int resultado) {
    // done runs for accept, reject and Retorna alike, so the fields are saved however the window
    // closes, even when nothing was sent.
    m_configuracao.gravarRelogioCartao(configuracaoDosCampos());
    QDialog::done(resultado);
}

void abrirComunicacaoVorlen(Sessao& sessao, Dialogo& dialogo, QWidget* parent) {
    auto banco = sessao.bancoEmpresa();
    // Without a company database the window is not opened.
    if (!banco)
        return;
    // The clock object is owned here and outlives the modal window, which only holds a reference
    // to it.
    const std::unique_ptr<clocks::RelogioCartao> relogio = clocks::criarRelogioCartaoDoSistema();
    TfmComunicacaoVorlen janela(std::move(banco), sessao.configuracao(), sessao.pastaPrograma(), dialogo,
                                *relogio, &QDateTime::currentDateTime, parent);
    janela.exec();
}

} // namespace cronvel
