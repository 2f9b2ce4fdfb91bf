// sim-vorlen: a Vorlen card clock on a pseudo-terminal, for demonstrations and manual tests; point
// cronvel at it with CRONVEL_PORTA_VORLEN (or type its path as the port).
#include "pseudoterminal_posix.h"
#include "simulador_vorlen.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

using namespace cronvel::sim;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream saida(stdout);
    QTextStream erro(stderr);
    int batidas = 10;
    const QStringList args = app.arguments().mid(1);
    bool ok = true;
    if (args.size() == 2 && args[0] == QLatin1String("--batidas"))
        batidas = args[1].toInt(&ok);
    else if (!args.isEmpty())
        ok = false;
    if (!ok || batidas < 0 || batidas > 8000) {
        erro << "uso: sim-vorlen [--batidas N]   (N marcações de exemplo, crachás 1, 2, ...)\n";
        return 2;
    }
    SinaisDeParada parada;
    RelogioVorlen relogio;
    for (int i = 0; i < batidas; ++i)
        relogio.baterPonto({1 + i % 28, 3, 24, 8 + i % 10, i % 60, 1 + i});
    SimuladorVorlen simulador(relogio);
    QString falha;
    if (!simulador.iniciar(&falha)) {
        erro << "sim-vorlen: " << falha << '\n';
        return 1;
    }
    saida << simulador.caminhoPorta() << Qt::endl;
    parada.aguardar();
    simulador.parar();
    return 0;
}
