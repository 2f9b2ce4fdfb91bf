// Collection of a full clock memory (5,957 records) over the serial link at the real line rate.
// Target: the whole collection (exchange, dump and conversion) takes no more than 105% of the time
// its bytes need on the line at 9600 baud; the counter "razao" is that ratio.
#include "conversor_registros.h"
#include "enlace_serial.h"
#include "layout.h"
#include "simulador_dalvex.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace cronvel;

namespace {

constexpr int registrosMemoriaCheia = 5957;

void BM_ColetaSerialNoRitmoReal(benchmark::State& estado) {
    sim::SimuladorDalvex simulador;
    simulador.alterar([](sim::RelogioDalvex& r) { r.registros = sim::registrosDeExemplo(registrosMemoriaCheia); });
    simulador.definirRitmoReal(true);
    if (!simulador.iniciar()) {
        estado.SkipWithError("simulador sem terminal");
        return;
    }
    const double bytesNaLinha = 6.0 + 6 + registrosMemoriaCheia * 11.0 + 2; // request and reply
    const double segundosNaLinha = bytesNaLinha * 10 / sim::SimuladorDalvex::baud;
    for (auto _ : estado) {
        QTemporaryDir pasta;
        coletor::ConfiguracaoConversao configuracao;
        configuracao.arquivoSaida = pasta.filePath("RegistrosDX.txt");
        configuracao.arquivoLayout = pasta.filePath("LayOut Dalvex.ldx");
        configuracao.pastaDump = pasta.path();
        layout::SalvarLayout(configuracao.arquivoLayout, layout::layoutInicializado(layout::FormaLayout::NoveItens));
        coletor::MostrarSilencioso mostrar;
        coletor::ConversorRegistros conversor(configuracao, mostrar);
        const auto porta = coletor::criarPortaSerialDoSistema();
        coletor::EnlaceSerial enlace(*porta, simulador.caminhoPorta(), 1, [](const QString& c) { return c; });
        QElapsedTimer relogio;
        relogio.start();
        const int coletados = enlace.coletar(conversor);
        const double segundos = relogio.nsecsElapsed() / 1e9;
        estado.SetIterationTime(segundos);
        if (coletados != registrosMemoriaCheia || conversor.linhasGravadas() != registrosMemoriaCheia)
            estado.SkipWithError("coleta incompleta");
        estado.counters["razao"] = segundos / segundosNaLinha;
        estado.counters["segundos_na_linha"] = segundosNaLinha;
    }
}
BENCHMARK(BM_ColetaSerialNoRitmoReal)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
