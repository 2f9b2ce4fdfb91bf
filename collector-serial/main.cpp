// mdalvex: the Dalvex collector, one operation per run chosen by its command line.
#include "comando_dalvex.h"
#include "frm_arquivo.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

using namespace cronvel::coletor;

namespace {

const QString tituloPrograma = QStringLiteral("MDalvex");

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
    QTranslator traducaoQt;
    if (traducaoQt.load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traducaoQt);
    const LinhaDeComando linha(app.arguments().mid(1));

    const PastasDalvex pastas = PastasDalvex::doSistema();
    AvisoJanela aviso;
    prepararPastaTrabalho(pastas, aviso);
    const ConfiguracaoDalvex configuracao = lerConfiguracao(pastas.pastaTrabalho);

    TFrmArquivo janela;
    Idioma idioma;
    MostrarSilencioso mostrar;
    ShellDalvex shell(pastas, configuracao, idioma, janela, mostrar);

    const bool somenteConversao = linha.ehConversaoDump();
    if (somenteConversao)
        shell.converterDump(linha);
    if (!shell.prepararIdioma()) {
        aviso.avisar(QStringLiteral("Faltando Arquivo de Idiomas Padrão! O Aplicativo será finalizado!"));
        return 0;
    }
    if (somenteConversao)
        return 0;

    janela.mostrarIdioma(Idioma::LanguageInfo(idioma.arquivoAtivo(), 0));
    janela.definirTextos([&idioma](const QString& chave) { return idioma.ReturnString(chave); });
    janela.executarAoAtivar([&] { shell.executarComando(linha); });
    janela.show();
    return app.exec();
}
