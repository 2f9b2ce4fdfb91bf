// mzumbel: the Zumbel cartridge collector, an operator-driven window.
#include "comando_zumbel.h"
#include "configuracao_zumbel.h"
#include "frm_nuvo.h"
#include "frm_status.h"
#include "iocomp.h"
#include "lpt1_2_lib.h"
#include "msgdlg.h"
#include "tempo_lpt.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QDir>
#include <QTextStream>

using namespace cronvel::cartucho;

namespace {

/// The unattended runs of the main program's nightly collection: no window, messages on stderr.
int semJanela(const QStringList& argumentos) {
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    QString motivo;
    const QStringList dispositivos = dispositivosParalelosPadrao();
    // On failure `motivo` holds the reason, which is joined below with the device that was tried
    // to form the message.
    std::unique_ptr<PortaParalela> porta = abrirPortaParalelaDoSistema(dispositivos, &motivo);
    if (!porta) {
        erros << "mzumbel: " << texto::semDriver() << ' '
              << mensagemPortaIndisponivel(dispositivoTentado(dispositivos), motivo) << Qt::endl;
        return 1;
    }
    std::unique_ptr<TempoLpt> tempo = criarTempoDoSistema();
    TIOComp io(*porta, *tempo);
    QStringList completos = argumentos;
    // An unattended collection without `--layout` uses the layout file saved by the window,
    // appended to the arguments. When that setting is absent, an empty value is appended.
    if (completos.contains(QStringLiteral("--coletar")) && !completos.contains(QStringLiteral("--layout"))) {
        const std::unique_ptr<QSettings> configuracao = abrirConfiguracaoDoSistema();
        completos << QStringLiteral("--layout") << configuracao->value(QStringLiteral("ArqPersonal")).toString();
    }
    // The program folder, used as the output fallback, is `CRONVEL_HOME` when it is set and
    // non-empty, otherwise the executable's folder.
    const QString home = qEnvironmentVariable("CRONVEL_HOME");
    return executarSemJanela(completos, io, home.isEmpty() ? QCoreApplication::applicationDirPath() : home,
                             saida, erros);
}

} // namespace

int main(int argc, char* argv[]) {
    {
        QStringList argumentos;
        for (int i = 1; i < argc; ++i)
            argumentos << QString::fromLocal8Bit(argv[i]);
        // The unattended case is decided before any QApplication exists and runs under a
        // QCoreApplication, so it needs no window system.
        if (ehComandoSemJanela(argumentos)) {
            QCoreApplication app(argc, argv);
            return semJanela(argumentos);
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(tituloPrograma());
    // Qt's own dialogs and menus in Brazilian Portuguese, like the rest of the program.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QTranslator traducaoQt;
    // Loads Qt's translation for the default locale from Qt's translation folder. When the
    // translation is missing, Qt's own texts stay untranslated and the program still runs.
    if (traducaoQt.load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traducaoQt);
    // The command line of the main program ("1 1", "2 1") chooses nothing: the operator does.

    DialogoJanela dialogo;
    QString motivo;
    const QStringList dispositivos = dispositivosParalelosPadrao();
    std::unique_ptr<PortaParalela> porta = abrirPortaParalelaDoSistema(dispositivos, &motivo);
    // Without the port the window is never shown. The reason goes to stderr and to a message box,
    // and the exit status is 0, unlike the 1 of the unattended run.
    if (!porta) {
        // Which device was tried and how to be let in matter more here than the driver's name.
        const QString detalhe = mensagemPortaIndisponivel(dispositivoTentado(dispositivos), motivo);
        QTextStream(stderr) << "mzumbel: " << texto::semDriver() << ' ' << detalhe << Qt::endl;
        dialogo.informar(texto::semDriver() + QStringLiteral("\n\n") + detalhe);
        return 0;
    }
    std::unique_ptr<TempoLpt> tempo = criarTempoDoSistema();
    TIOComp io(*porta, *tempo);
    std::unique_ptr<QSettings> configuracao = abrirConfiguracaoDoSistema();

    TFrmStatus status;
    AmbienteColeta ambiente;
    // Dumps go to the working directory and the output fallback is always the executable's folder;
    // only the unattended run honours `CRONVEL_HOME`.
    ambiente.pastaPrograma = QApplication::applicationDirPath();
    ambiente.pastaDump = QDir::currentPath();
    // The list of present ports is probed once, here at start-up.
    ContextoZumbel contexto{io, dialogo, status, *configuracao, portasParalelasPresentes(), ambiente};
    TFrmNuvo janela(contexto);
    janela.show();
    return app.exec();
}
