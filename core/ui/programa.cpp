/*
 * Starts the windowed program. AplicacaoCronvel sets Portuguese texts and catches exceptions
 * raised during event handling, and JanelasInicioGui gives the start-up sequence its windows.
 * executarPrograma runs the steps in order: connect to the base, take the single-instance guard,
 * show the splash, start the session, build the main window, then run the event loop. The main
 * window gets its commands from registrarJanelasCadastro, registrarJanelasTratamentos and the
 * company switch, then from the optional plugar callback.
 */
#include "programa.h"

#include "dialogogui.h"
#include "tfmlistaempresas.h"
#include "janelascadastro.h"
#include "janelastratamentos.h"
#include "tfmprincipal.h"
#include "tfmsenha.h"
#include "tfmsetup.h"
#include "tfmsobre.h"

#include "core/guardainstancia.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QTranslator>

#include <exception>

namespace cronvel {

bool instalarPortuguesDoQt(QCoreApplication& aplicacao) {
    const QLocale portugues(QLocale::Portuguese, QLocale::Brazil);
    // The default locale is set even when the translations fail to load, so dates are Brazilian
    // either way.
    QLocale::setDefault(portugues);
    auto* traducao = new QTranslator(&aplicacao);
    // "qt" names the catalogue that pulls in those of every Qt module (qtbase_pt_BR and the others).
    if (!traducao->load(portugues, QStringLiteral("qt"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that loaded nothing is deleted rather than left as a child of the
        // application.
        delete traducao;
        return false;
    }
    return QCoreApplication::installTranslator(traducao);
}

AplicacaoCronvel::AplicacaoCronvel(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Cronvel - Gerenciamento de Pontos"));
    setApplicationDisplayName(QStringLiteral("Cronvel - Gerenciamento de Pontos"));
    instalarPortuguesDoQt(*this);
}

bool AplicacaoCronvel::notify(QObject* objeto, QEvent* evento) {
    // Polish reaches each widget before it is first shown. Only widgets still at the default
    // negative duration get one minute, so a duration set by a window is kept.
    if (evento->type() == QEvent::Polish)
        if (auto* w = qobject_cast<QWidget*>(objeto); w && w->toolTipDuration() < 0)
            w->setToolTipDuration(60000);
    // An exception leaving a handler is shown over the active window, the event counts as not
    // handled, and the program keeps running.
    try {
        return QApplication::notify(objeto, evento);
    } catch (const std::exception& e) {
        QMessageBox::critical(activeWindow(), QStringLiteral("Erro"), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        QMessageBox::critical(activeWindow(), QStringLiteral("Erro"), QStringLiteral("Erro inesperado."));
    }
    return false;
}

JanelasInicioGui::JanelasInicioGui(Dialogo& dialogo, TfmSplash* splash) : m_dialogo(dialogo), m_splash(splash) {}

void JanelasInicioGui::mostrarStatus(const QString& texto) {
    if (m_splash)
        m_splash->mostrarStatus(texto);
}

NivelOperador JanelasInicioGui::pedirSenha(const Senhas& senhas) { return TfmSenha::pedir(senhas, m_dialogo); }

std::optional<Empresa> JanelasInicioGui::escolherEmpresa(Sessao& sessao) {
    return cronvel::escolherEmpresa(sessao, m_dialogo, nullptr);
}

// Detached, so the started program does not depend on this process; false when it could not be
// started.
bool JanelasInicioGui::iniciarPrograma(const QString& caminho) { return QProcess::startDetached(caminho, {}); }

std::optional<Empresa> escolherEmpresa(Sessao& sessao, Dialogo& dialogo, QWidget* parent) {
    TfmListaEmpresas lista(sessao.bancoPrograma(), sessao.pastaPrograma(), dialogo, parent);
    // The settings button runs the setup window over the list, then gives back the unit read from
    // the settings as they stand after it closes.
    lista.definirConfiguracoes([&sessao, &dialogo, &lista] {
        TfmSetup(sessao.configuracao(), sessao.pastaPrograma(), dialogo, &lista).exec();
        return ConfiguracoesGerais::unidadeDe(sessao.configuracao(), sessao.pastaPrograma());
    });
    // Any close other than acceptance gives no company.
    if (lista.exec() != QDialog::Accepted)
        return std::nullopt;
    return lista.empresaEscolhida();
}

std::unique_ptr<TfmPrincipal> criarJanelaPrincipal(Sessao& sessao, Dialogo& dialogo) {
    auto janela = std::make_unique<TfmPrincipal>(sessao, dialogo);
    TfmPrincipal* principal = janela.get();
    registrarJanelasCadastro(*principal);
    registrarJanelasTratamentos(*principal);
    // The open company stays when the list closes without a choice or the new one fails to open.
    // Only after sessao.abrirEmpresa succeeds does the window reload.
    janela->registrarComando(QStringLiteral("ajuda.trocarempresa"), [principal, &sessao, &dialogo] {
        const auto empresa = escolherEmpresa(sessao, dialogo, principal);
        if (!empresa)
            return;
        if (Status s = sessao.abrirEmpresa(*empresa); !s) {
            dialogo.erro(s.erro());
            return;
        }
        principal->abrirEmpresa();
    });
    return janela;
}

int executarPrograma(const Caminhos& caminhos, const PlugarJanelas& plugar) {
    DialogoGui dialogo;
    // This runs before any window exists, so the error goes through the dialog alone and the exit
    // status is 1.
    if (Status s = pasta::conectarBase(caminhos, dialogo); !s) {
        dialogo.erro(s.erro());
        return 1;
    }

    // guarda lives until the event loop ends, so whatever it takes is held for the whole run.
    GuardaInstancia guarda(caminhos.pastaPrograma);
    if (!guarda.adquirir()) {
        dialogo.erro(guarda.mensagemRecusa());
        return 1;
    }

    auto splash = std::make_unique<TfmSplash>();
    splash->show();
    JanelasInicioGui janelas(dialogo, splash.get());
    std::unique_ptr<Sessao> sessao;
    // An exception during start-up is shown and then treated as no session.
    try {
        sessao = iniciar(caminhos, janelas, dialogo);
    } catch (const std::exception& e) {
        dialogo.erro(QString::fromLocal8Bit(e.what()));
    }
    // Without a session the program ends with status 0, not as an error.
    if (!sessao)
        return 0;
    auto principal = criarJanelaPrincipal(*sessao, dialogo);
    if (plugar)
        plugar(*principal);
    principal->show();
    // The splash is removed only after the main window is shown, so there is no moment without a
    // window.
    splash.reset();
    return QApplication::exec();
}

} // namespace cronvel
