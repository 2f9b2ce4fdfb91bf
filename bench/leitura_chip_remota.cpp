// Reading one full 32 KB chip bit by bit on the two-wire bus, through the remote register port on a
// Unix socket, against the cartridge model served by the simulator's socket server.
// Target: at most 30 s for the whole chip. The cost is the socket round trips: "em trechos" sends the
// lines of a whole stretch of bytes at once (one round trip per stretch plus the stretch's addressing),
// "byte a byte" makes one round trip per byte, for comparison; the counter "segundos_chip" is the time
// of one chip.
#include "blocos_cartucho.h"
#include "iocomp.h"
#include "lpt1_2_lib.h"
#include "servidor_cartucho.h"
#include "tempo_lpt.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace cronvel;

namespace {

constexpr int tamanhoChip = sim::MemoriaI2c::tamanho;

struct Bancada {
    Bancada() : servidor(sim::CartuchoParalelo({0})) {
        QByteArray dados(tamanhoChip, '\0');
        QRandomGenerator gerador(7);
        for (char& c : dados)
            c = char(gerador.bounded(256));
        imagem = dados;
        servidor.alterar([&](sim::CartuchoParalelo& c) { c.memoria(0).dados = dados; });
        pronto = pasta.isValid() && servidor.iniciar(pasta.filePath(QStringLiteral("lpt")));
        if (pronto)
            porta = cartucho::abrirPortaRemota(servidor.caminho());
        pronto = pronto && porta;
        if (pronto) {
            tempo = cartucho::criarTempoDoSistema();
            io = std::make_unique<cartucho::TIOComp>(*porta, *tempo);
        }
    }

    QTemporaryDir pasta;
    sim::ServidorCartucho servidor;
    QByteArray imagem;
    bool pronto = false;
    std::unique_ptr<cartucho::PortaParalela> porta;
    std::unique_ptr<cartucho::TempoLpt> tempo;
    std::unique_ptr<cartucho::TIOComp> io;
};

void BM_ChipInteiroEmTrechos(benchmark::State& estado) {
    Bancada bancada;
    if (!bancada.pronto) {
        estado.SkipWithError("sem soquete");
        return;
    }
    cartucho::BlocosCartucho blocos(*bancada.io);
    for (auto _ : estado) {
        const auto lido = blocos.ler(0, 0, tamanhoChip);
        if (!lido || *lido != bancada.imagem)
            estado.SkipWithError("leitura diferente da imagem");
    }
    estado.counters["segundos_chip"] = benchmark::Counter(
        double(estado.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    estado.SetBytesProcessed(int64_t(estado.iterations()) * tamanhoChip);
}

void BM_ChipInteiroByteAByte(benchmark::State& estado) {
    Bancada bancada;
    if (!bancada.pronto) {
        estado.SkipWithError("sem soquete");
        return;
    }
    for (auto _ : estado) {
        QByteArray lido;
        lido.reserve(tamanhoChip);
        bancada.io->EnderecarLeitura(0, 0);
        for (int i = 0; i < tamanhoChip; ++i)
            lido.append(char(bancada.io->receberByte(i + 1 < tamanhoChip)));
        bancada.io->condicaoParada();
        if (lido != bancada.imagem)
            estado.SkipWithError("leitura diferente da imagem");
    }
    estado.counters["segundos_chip"] = benchmark::Counter(
        double(estado.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    estado.SetBytesProcessed(int64_t(estado.iterations()) * tamanhoChip);
}

} // namespace

BENCHMARK(BM_ChipInteiroEmTrechos)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ChipInteiroByteAByte)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
