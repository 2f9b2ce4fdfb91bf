// ConsistePontos over a PONTOS of 1,000,000 punches (2,000 employees, about 2 % repeated punches and
// a few marked ones). Target: under 10 s. Each repetition fills PONTOS again outside the timing.
#include "empresamedida.h"

#include "intake/manutencao.h"

#include "core/dialogoroteiro.h"

#include <QDate>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

using namespace cronvel;

namespace {

// The same count builds the company below, so the matrículas "00001" to "02000" written by
// gerarPontos all belong to registered employees.
constexpr int funcionarios = 2000;

/// `total` punches, day after day, four per employee and day; every fiftieth punch passed twice and
/// every hundredth marked, so that Consiste has repeats to collapse and marks to clear.
QList<bench::Linha> gerarPontos(int total) {
    QList<bench::Linha> linhas;
    linhas.reserve(total);
    const QString vazio = QStringLiteral(""), marcado = QStringLiteral("X");
    const int marcas[4] = {7 * 60 + 55, 12 * 60, 13 * 60, 17 * 60 + 2};
    // n counts rows already appended, including repeats, so the list ends with exactly `total`
    // rows even when a day's block is cut short.
    for (int d = 0, n = 0; n < total; ++d) {
        const QString dia = QDate(2024, 1, 1).addDays(d).toString(Qt::ISODate);
        for (int f = 1; f <= funcionarios && n < total; ++f)
            for (int m = 0; m < 4 && n < total; ++m) {
                // Each punch moves 0 to 8 minutes from its base time, so the four punches of a day
                // stay distinct; for f = 1, d = 0, m = 0 it is 475 + (7 % 9) = 482, written
                // "08:02".
                const int minutos = marcas[m] + (f * 7 + d * 3 + m) % 9;
                const bench::Linha l{QString::asprintf("%05d", f), dia,
                                     QString::asprintf("%02d:%02d", minutos / 60, minutos % 60),
                                     n % 100 == 0 ? marcado : vazio};
                linhas.append(l);
                // When the count reaches a multiple of 50, the same row is appended again and
                // counted, giving one exact repeat in every 50 rows (2 %); no repeat is added if
                // it would go past `total`.
                if (++n % 50 == 0 && n < total) {
                    linhas.append(l);
                    ++n;
                }
            }
    }
    return linhas;
}

// Counts distinct (MATRICULA, DIA, HORABATIDA) triples, ignoring CONTROLE, which is the row count
// Consiste must leave; -1 if the query yields no row.
int distintos(storage::Banco& banco, const QString& tabela) {
    QSqlQuery q(banco.conexao());
    q.exec(QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT MATRICULA, DIA, HORABATIDA FROM %1)")
               .arg(tabela));
    return q.next() ? q.value(0).toInt() : -1;
}

int marcados(storage::Banco& banco) {
    QSqlQuery q(banco.conexao());
    q.exec(QStringLiteral("SELECT count(*) FROM PONTOS WHERE CONTROLE <> ''"));
    return q.next() ? q.value(0).toInt() : -1;
}

void BM_ConsistePontos(benchmark::State& state) {
    // Static, so the company with its 2,000 employees is built on the first call only and outside
    // the timed loop.
    static bench::EmpresaMedida ambiente(funcionarios);
    if (!ambiente.pronta()) {
        state.SkipWithError(qPrintable(ambiente.erro));
        return;
    }
    const int total = int(state.range(0));
    const QList<bench::Linha> pontos = gerarPontos(total);
    DialogoRoteiro dialogo;
    for (auto _ : state) {
        // Emptying and filling PONTOS and counting the expected rows are kept out of the measured
        // time.
        state.PauseTiming();
        const bool cheia =
            ambiente.esvaziarPontos() && bench::insercaoNua(ambiente.banco().conexao(), pontos);
        const int esperados = distintos(ambiente.banco(), QStringLiteral("PONTOS"));
        state.ResumeTiming();
        if (!cheia) {
            state.SkipWithError("PONTOS não preenchida");
            return;
        }
        const Status feito = intake::ConsistePontos(ambiente.banco(), dialogo, Autor{"Supervisor", "bench", "bench"});
        // Timing stops again so the checks below do not count toward ConsistePontos.
        state.PauseTiming();
        if (!feito) {
            state.SkipWithError(qPrintable(feito.erro()));
            return;
        }
        QSqlQuery q(ambiente.banco().conexao());
        q.exec(QStringLiteral("SELECT count(*) FROM PONTOS"));
        const int depois = q.next() ? q.value(0).toInt() : -1;
        // Consiste passes only if every repeated triple was collapsed to one row and no row keeps
        // a mark.
        if (depois != esperados || marcados(ambiente.banco()) != 0) {
            state.SkipWithError("Consiste deixou repetidos ou marcas");
            return;
        }
        state.counters["repetidos_removidos"] = double(total - depois);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * total);
}
BENCHMARK(BM_ConsistePontos)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
