// mzumbel: the Zumbel cartridge collector, an operator-driven window.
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

using namespace cronvel::cartucho;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(tituloPrograma());
    // Qt's own dialogs and menus in Brazilian Portuguese, like the rest of the program.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QTranslator traducaoQt;
    if (traducaoQt.load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traducaoQt);
    // The command line of the main program ("1 1", "2 1") chooses nothing: the operator does.

    DialogoJanela dialogo;
    QString motivo;
    std::unique_ptr<PortaParalela> porta = abrirPortasParalelas(dispositivosParalelosPadrao(), &motivo);
    if (!porta) {
        qWarning("%s", qPrintable(motivo));
        dialogo.informar(texto::semDriver());
        return 0;
    }
    std::unique_ptr<TempoLpt> tempo = criarTempoDoSistema();
    TIOComp io(*porta, *tempo);
    std::unique_ptr<QSettings> configuracao = abrirConfiguracaoDoSistema();

    TFrmStatus status;
    AmbienteColeta ambiente;
    ambiente.pastaPrograma = QApplication::applicationDirPath();
    ambiente.pastaDump = QDir::currentPath();
    ContextoZumbel contexto{io, dialogo, status, *configuracao, portasParalelasPresentes(), ambiente};
    TFrmNuvo janela(contexto);
    janela.show();
    return app.exec();
}
