/*
 * Entry point that picks one of three paths from the parsed words. --help prints the usage text. A
 * headless command, or any parse error, runs under a QGuiApplication that writes to stdout.
 * Anything else starts the window program, after checking that --home and --ini are the only
 * options given. The exit status is whatever the chosen path returns.
 */
#include "clocks/coleta.h"
#include "argumentos.h"
#include "comandos.h"
#include "janelas.h"

#include "core/ui/programa.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <memory>

using namespace cronvel;

int main(int argc, char* argv[]) {
    QStringList palavras;
    for (int i = 1; i < argc; ++i)
        palavras << QString::fromLocal8Bit(argv[i]);
    const app::Argumentos args = app::Argumentos::ler(
        palavras,
        {QStringLiteral("help"), QStringLiteral("sim"), QStringLiteral("multi"), QStringLiteral("incluir-inativo"),
         QStringLiteral("apagar"), QStringLiteral("reabrir")});

    if (args.tem(QStringLiteral("help"))) {
        QTextStream(stdout) << app::textoUso();
        return app::Sucesso;
    }
    // A parse error is handed to executarComando as well, together with the arguments that carry
    // it.
    if (app::ehComando(args) || !args.erro.isEmpty()) {
        // Printed reports lay their text out with fonts, which need the graphics layer even without a screen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication aplicacao(argc, argv);
        QTextStream saida(stdout);
        return app::executarComando(args, saida);
    }
    // The window program accepts only --home and --ini; any other option prints the usage text and
    // exits with UsoIncorreto before a window is created.
    const QString desconhecida = args.opcaoDesconhecida({QStringLiteral("home"), QStringLiteral("ini")});
    if (!desconhecida.isEmpty()) {
        QTextStream(stderr) << QStringLiteral("Opção desconhecida: --%1\n").arg(desconhecida) << app::textoUso();
        return app::UsoIncorreto;
    }

    AplicacaoCronvel aplicacao(argc, argv);
    // The collectors are built and installed beside this program.
    clocks::definirPastaExecutavel(QCoreApplication::applicationDirPath());
    // Paths come from the two options and from the executable's folder.
    const Caminhos caminhos = Caminhos::resolver(args.opcao(QStringLiteral("home")), args.opcao(QStringLiteral("ini")),
                                                 QCoreApplication::applicationDirPath());
    return executarPrograma(caminhos, app::plugarJanelas);
}
