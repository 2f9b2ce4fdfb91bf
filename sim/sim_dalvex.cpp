// sim-dalvex: a Dalvex clock on a pseudo-terminal, for demonstrations and manual tests.
#include "pseudoterminal_posix.h"
#include "simulador_dalvex.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

using cronvel::sim::SimuladorDalvex;

namespace {

void uso(QTextStream& erro) {
    erro << "uso: sim-dalvex [--relogio N] [--registros QUANTIDADE] [--ritmo-real]\n";
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream saida(stdout);
    QTextStream erro(stderr);
    int relogio = 1;
    int registros = 10;
    bool ritmoReal = false;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        bool ok = true;
        // Options with a value consume it with ++i; an option with no value after it falls to the
        // else branch and so to the usage text.
        if (args[i] == QLatin1String("--relogio") && i + 1 < args.size())
            relogio = args[++i].toInt(&ok);
        else if (args[i] == QLatin1String("--registros") && i + 1 < args.size())
            registros = args[++i].toInt(&ok);
        else if (args[i] == QLatin1String("--ritmo-real"))
            ritmoReal = true;
        else
            ok = false;
        // Ranges are checked after every argument, so the first bad value stops the program; clock
        // number 0 is accepted here.
        if (!ok || relogio < 0 || relogio > 255 || registros < 0 || registros > 65535) {
            uso(erro);
            return 2;
        }
    }

    // Stop cleanly on Ctrl+C or a termination request: held back here, waited for below.
    cronvel::sim::SinaisDeParada parada;

    SimuladorDalvex simulador;
    // Applied before iniciar, so the serving thread starts with these records and this number.
    simulador.alterar([&](cronvel::sim::RelogioDalvex& r) {
        r.numero = relogio;
        r.registros = cronvel::sim::registrosDeExemplo(registros);
    });
    simulador.definirRitmoReal(ritmoReal);
    QString falha;
    if (!simulador.iniciar(&falha)) {
        erro << "sim-dalvex: " << falha << '\n';
        return 1;
    }
    // The terminal's path goes to standard output for the collector to open; the clock answers
    // until a stop signal arrives.
    saida << simulador.caminhoPorta() << Qt::endl;
    parada.aguardar();
    simulador.parar();
    return 0;
}
