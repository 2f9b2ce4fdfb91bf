// sim-usb-dalvex: a USB cartridge adapter on a pseudo-terminal, for demonstrations and manual tests;
// point the collector at it with CRONVEL_PORTA_USB.
#include "pseudoterminal_posix.h"
#include "simulador_usb_dalvex.h"

#include "relogio_dalvex.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

using cronvel::sim::AdaptadorUsbDalvex;
using cronvel::sim::SimuladorUsbDalvex;

namespace {

void uso(QTextStream& erro) {
    erro << "uso: sim-usb-dalvex [--relogio N] [--blocos N] [--registros QUANTIDADE]\n";
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream saida(stdout);
    QTextStream erro(stderr);
    int relogio = 1;
    int blocos = 1;
    int registros = 10;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        bool ok = true;
        if (args[i] == QLatin1String("--relogio") && i + 1 < args.size())
            relogio = args[++i].toInt(&ok);
        else if (args[i] == QLatin1String("--blocos") && i + 1 < args.size())
            blocos = args[++i].toInt(&ok);
        else if (args[i] == QLatin1String("--registros") && i + 1 < args.size())
            registros = args[++i].toInt(&ok);
        else
            ok = false;
        const int capacidade = blocos * AdaptadorUsbDalvex::registrosPorBloco;
        if (!ok || relogio < 0 || relogio > 255 || blocos < 0 || blocos > 8 || registros < 0 ||
            registros > capacidade) {
            uso(erro);
            return 2;
        }
    }

    // Stop cleanly on Ctrl+C or a termination request: held back here, waited for below.
    cronvel::sim::SinaisDeParada parada;

    // The punches fill the blocks in order, as the clock writes them.
    AdaptadorUsbDalvex adaptador(blocos, static_cast<quint8>(relogio));
    const QByteArray todos = cronvel::sim::registrosDeExemplo(registros);
    const qsizetype porBloco = qsizetype(AdaptadorUsbDalvex::registrosPorBloco) * 11;
    for (int b = 0; b * porBloco < todos.size(); ++b)
        adaptador.gravarRegistros(b, todos.mid(b * porBloco, porBloco));
    SimuladorUsbDalvex simulador(adaptador);
    QString falha;
    if (!simulador.iniciar(&falha)) {
        erro << "sim-usb-dalvex: " << falha << '\n';
        return 1;
    }
    saida << simulador.caminhoPorta() << Qt::endl;
    parada.aguardar();
    simulador.parar();
    return 0;
}
