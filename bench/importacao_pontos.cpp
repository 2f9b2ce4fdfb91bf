// Import of a collected Dalvex file into PONTOS, against a bare prepared-statement insert of the same rows.
// Target: 1,000,000 lines for 2,000 employees in under 10 s, and at most twice the bare insert.
// Each iteration times both on the same company database, so that the ratio does not depend on the load
// of the machine at the moment: "base_s" is the bare insert, "importacao_s" the import (also the reported
// time) and "razao" their quotient. Run with --benchmark_repetitions=3 and read the medians. The same
// figures in processor time of the process ("*_cpu") say what each costs when the machine is busy.
#include "intake/importacao.h"

#include "empresamedida.h"

#include "core/dialogoroteiro.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>

using namespace cronvel;

namespace {

constexpr int funcionarios = 2000;

using bench::insercaoNua;

/// Processor time of this process so far, in seconds.
double tempoDeProcessador() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
using bench::Linha;

struct Coleta {
    QByteArray arquivo;  ///< the collected file, default Dalvex layout, CR LF lines
    QList<Linha> linhas; ///< the same punches, ready for the bare insert
};

/// `total` punches in clock order: day after day, four punches of every employee with a few minutes
/// of spread, so that the file looks like a clock memory of a few months.
Coleta gerarColeta(int total) {
    Coleta c;
    c.arquivo.reserve(qsizetype(total) * 38);
    c.linhas.reserve(total);
    const QDate inicio(2024, 1, 1);
    const QString vazio = QStringLiteral("");
    const int marcas[4] = {7 * 60 + 55, 12 * 60, 13 * 60, 17 * 60 + 2};
    int n = 0;
    for (int d = 0; n < total; ++d) {
        const QDate dia = inicio.addDays(d);
        const QString iso = dia.toString(Qt::ISODate);
        for (int f = 1; f <= funcionarios && n < total; ++f)
            for (int m = 0; m < 4 && n < total; ++m, ++n) {
                const int minutos = marcas[m] + (f * 7 + d * 3 + m) % 9;
                char texto[64];
                const int tamanho =
                    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d %02d:%02d %014d 01 0\r\n", dia.day(),
                                  dia.month(), dia.year(), minutos / 60, minutos % 60, f);
                c.arquivo.append(texto, tamanho);
                c.linhas.append({QString::asprintf("%05d", f), iso,
                                 QString::asprintf("%02d:%02d", minutos / 60, minutos % 60), vazio});
            }
    }
    return c;
}

void BM_ImportaRegistrosDalvex(benchmark::State& state) {
    static bench::EmpresaMedida ambiente(funcionarios);
    if (!ambiente.pronta()) {
        state.SkipWithError(qPrintable(ambiente.erro));
        return;
    }
    const int total = int(state.range(0));
    const Coleta coleta = gerarColeta(total);
    const QString caminho = intake::arquivoDalvex(ambiente.programa.pasta());
    DialogoRoteiro dialogo;
    for (auto _ : state) {
        if (!ambiente.esvaziarPontos()) {
            state.SkipWithError("PONTOS não esvaziada");
            return;
        }
        QElapsedTimer relogio;
        relogio.start();
        double processador = tempoDeProcessador();
        if (!insercaoNua(ambiente.banco().conexao(), coleta.linhas)) {
            state.SkipWithError(qPrintable(ambiente.banco().conexao().lastError().text()));
            return;
        }
        const double base = double(relogio.nsecsElapsed()) / 1e9;
        const double baseProcessador = tempoDeProcessador() - processador;
        ambiente.esvaziarPontos();

        {
            QFile f(caminho);
            if (!f.open(QIODevice::WriteOnly) || f.write(coleta.arquivo) != coleta.arquivo.size()) {
                state.SkipWithError("arquivo coletado não gravado");
                return;
            }
        }
        intake::ImportadorPontos importador(*ambiente.sessao, dialogo);
        relogio.restart();
        processador = tempoDeProcessador();
        const auto contagem = importador.ImportaRegistros(caminho, intake::OrigemColeta::Dalvex);
        const double importacao = double(relogio.nsecsElapsed()) / 1e9;
        const double importacaoProcessador = tempoDeProcessador() - processador;
        if (!contagem || contagem->importados != total || contagem->ignorados != 0) {
            state.SkipWithError(contagem ? "contagem errada" : qPrintable(contagem.erro()));
            return;
        }
        QFile::remove(contagem->renomeado);
        QFile::remove(contagem->copiaRegant);

        state.SetIterationTime(importacao);
        state.counters["base_s"] = base;
        state.counters["importacao_s"] = importacao;
        state.counters["razao"] = importacao / base;
        state.counters["base_cpu_s"] = baseProcessador;
        state.counters["importacao_cpu_s"] = importacaoProcessador;
        state.counters["razao_cpu"] = importacaoProcessador / baseProcessador;
    }
    ambiente.esvaziarPontos();
    state.SetItemsProcessed(state.iterations() * total);
}
BENCHMARK(BM_ImportaRegistrosDalvex)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
