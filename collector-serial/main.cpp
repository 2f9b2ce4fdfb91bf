// mdalvex: the Dalvex collector, one operation per run chosen by its command line.
#include "comando_dalvex.h"
#include "frm_arquivo.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTextStream>
#include <QTranslator>

using namespace cronvel::coletor;

namespace {

// Serves as both the display name and the title of every message box.
const QString tituloPrograma = QStringLiteral("MDalvex");

/// What a person who starts the collector by hand reads: it has no window of its own to offer.
const QString textoUso = QStringLiteral(
    "Uso: mdalvex OPERAÇÃO ENLACE [0 IDIOMA [RELÓGIO PORTA]]\n"
    "  OPERAÇÃO: 1 coletar, 2 apagar a memória, 3 remover o cartucho USB, 4 enviar data e hora,\n"
    "            5 receber data e hora, 6 enviar horários de operação, 7 receber horários de operação,\n"
    "            8 enviar horários de sirene, 9 receber horários de sirene\n"
    "  ENLACE:   1 porta paralela 888 (/dev/parport0), 2 porta paralela 632 (/dev/parport1), 3 USB, 4 serial\n"
    "  IDIOMA:   1 espanhol, outro valor português\n"
    "  RELÓGIO, PORTA: número do relógio e porta serial (enlace serial)\n"
    "Ou: mdalvex BRX ARQUIVO_DUMP ARQUIVO_LAYOUT para converter um arquivo de registros brutos.\n"
    "O coletor é executado pelo Cronvel; CRONVEL_LPT_SOCKET leva a porta paralela a um simulador.");

// Shows notices as parentless warning boxes, since they may come before the main window exists:
// while preparing the working folder and when the language file is missing.
class AvisoJanela : public AvisoDireto {
public:
    void avisar(const QString& texto) override { QMessageBox::warning(nullptr, tituloPrograma, texto); }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(tituloPrograma);
    // Qt's own dialogs and menus in Brazilian Portuguese, like the rest of the program.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Kept alive for all of main because the application holds only a pointer to the installed
    // translator. If loading fails, Qt's untranslated texts stay in use.
    QTranslator traducaoQt;
    if (traducaoQt.load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traducaoQt);
    // mid(1) drops the program name, so the command line sees only the operation arguments.
    const LinhaDeComando linha(app.arguments().mid(1));
    // Started with no arguments: the usage text goes to stderr and the program exits with 2.
    if (app.arguments().size() == 1) {
        QTextStream(stderr) << textoUso << Qt::endl;
        // Nobody would close the box on a screen that is not there.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QMessageBox::information(nullptr, tituloPrograma, textoUso);
        return 2;
    }

    const PastasDalvex pastas = PastasDalvex::doSistema();
    AvisoJanela aviso;
    prepararPastaTrabalho(pastas, aviso);
    const ConfiguracaoDalvex configuracao = lerConfiguracao(pastas.pastaTrabalho);

    TFrmArquivo janela;
    Idioma idioma;
    MostrarSilencioso mostrar;
    // MostrarSilencioso makes every notice of the shell show nothing and answer Nenhuma.
    ShellDalvex shell(pastas, configuracao, idioma, janela, mostrar);

    // A dump conversion runs before the language check, so it happens even when the language file
    // is missing. Either way the program ends with 0 without showing the window.
    const bool somenteConversao = linha.ehConversaoDump();
    if (somenteConversao)
        shell.converterDump(linha);
    // A missing language file ends the program with 0, not an error status.
    if (!shell.prepararIdioma()) {
        aviso.avisar(QStringLiteral("Faltando Arquivo de Idiomas Padrão! O Aplicativo será finalizado!"));
        return 0;
    }
    if (somenteConversao)
        return 0;

    janela.mostrarIdioma(Idioma::LanguageInfo(idioma.arquivoAtivo(), 0));
    janela.definirTextos([&idioma](const QString& chave) { return idioma.ReturnString(chave); });
    // The command waits until the window is activated, after show() and once the event loop runs.
    // The lambda captures shell and linha by reference; both live until app.exec() returns.
    janela.executarAoAtivar([&] { shell.executarComando(linha); });
    janela.show();
    return app.exec();
}
