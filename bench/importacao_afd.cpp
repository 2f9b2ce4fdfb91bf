// Import of a certified clock's AFD (671 layout, 1,000,000 punches of 2,000 employees matched by CPF)
// against the import of a collected Dalvex file of the same punches, timed in the same iteration on the
// same company database. Target: the AFD in under 10 s and at most twice the Dalvex import.
// "dalvex_s" is the Dalvex import, "afd_s" the AFD import (also the reported time), "razao" their
// quotient. Run with --benchmark_repetitions=3 and read the medians.
#include "intake/importaafd.h"
#include "intake/importacao.h"

#include "empresamedida.h"

#include "core/dialogoroteiro.h"
#include "legal/afd.h"
#include "legal/digitos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace cronvel;

namespace {

constexpr int funcionarios = 2000;

// A 9-digit base made unique per employee, with its check digits appended; for f = 1 the base is
// "100000007", and for f = 2000 it is still 9 digits.
QString cpfDe(int f) {
    const QString base = QString::number(100000000 + f * 7).rightJustified(9, u'0');
    return base + digitosCpf(base);
}

struct Arquivos {
    QByteArray dalvex;
    QByteArray afd;
};

/// `total` punches in clock order, four a day for every employee, as a Dalvex file and as an AFD.
Arquivos gerar(int total) {
    Arquivos a;
    // Each Dalvex line is exactly 38 bytes: a 10-byte date, a space, a 5-byte time, a space, the
    // 14-digit employee number, " 01 0" and CR LF.
    a.dalvex.reserve(qsizetype(total) * 38);
    EscritorAfd671 afd(QStringLiteral("11222333000181"), QStringLiteral("EMPRESA DE MEDIDA"),
                       QStringLiteral("00004004330001234"), 1, true);
    QStringList cpfs;
    for (int f = 1; f <= funcionarios; ++f)
        cpfs << cpfDe(f);
    const QDate inicio(2024, 1, 1);
    const int marcas[4] = {7 * 60 + 55, 12 * 60, 13 * 60, 17 * 60 + 2};
    int n = 0;
    QDate dia = inicio;
    // n is only advanced by the inner loop, so both files hold exactly `total` punches and no
    // repeats; `dia` outlives the loop and ends as the last day written.
    for (int d = 0; n < total; ++d) {
        dia = inicio.addDays(d);
        for (int f = 1; f <= funcionarios && n < total; ++f)
            for (int m = 0; m < 4 && n < total; ++m, ++n) {
                // Same time spread as the other generators, so a given employee, day and slot
                // yields the same punch in both files.
                const int minutos = marcas[m] + (f * 7 + d * 3 + m) % 9;
                char texto[64];
                const int tamanho =
                    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d %02d:%02d %014d 01 0\r\n", dia.day(),
                                  dia.month(), dia.year(), minutos / 60, minutos % 60, f);
                a.dalvex.append(texto, tamanho);
                // The AFD names the employee by CPF only, which is why ARQUIVO must hold the
                // matching PISCPF before the import.
                afd.marcacao(dia, minutos, QStringLiteral("-0300"), cpfs[f - 1]);
            }
    }
    // The AFD covers the first to the last punch day and is stamped at 08:00 on the day after.
    a.afd = afd.texto(inicio, dia, QDateTime(dia.addDays(1), QTime(8, 0)));
    return a;
}

// False if the file cannot be opened or fewer bytes than the content were written.
bool gravar(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
}

void BM_ImportaAfd(benchmark::State& state) {
    static bench::EmpresaMedida ambiente(funcionarios);
    // Static, so the CPF update runs once per process and serves both argument sizes on the shared
    // company.
    static bool comCpf = false;
    if (!ambiente.pronta()) {
        state.SkipWithError(qPrintable(ambiente.erro));
        return;
    }
    if (!comCpf) {
        QSqlQuery q(ambiente.banco().conexao());
        // One prepared update in one transaction sets each employee's CPF by matrícula, matching
        // the CPFs cpfDe gives the AFD.
        q.prepare(QStringLiteral("UPDATE ARQUIVO SET PISCPF = :c WHERE DES_DOCTO = :m"));
        ambiente.banco().conexao().transaction();
        for (int f = 1; f <= funcionarios; ++f) {
            q.bindValue(QStringLiteral(":c"), cpfDe(f));
            q.bindValue(QStringLiteral(":m"), QString::asprintf("%05d", f));
            q.exec();
        }
        ambiente.banco().conexao().commit();
        comCpf = true;
    }
    const int total = int(state.range(0));
    const Arquivos arquivos = gerar(total);
    const QString dalvex = intake::arquivoDalvex(ambiente.programa.pasta());
    const QString afd = QDir(ambiente.programa.pasta()).filePath(QStringLiteral("AFD-MEDIDA.txt"));
    DialogoRoteiro dialogo;
    for (auto _ : state) {
        // Both imports start from an empty PONTOS, so each imports all `total` punches.
        ambiente.esvaziarPontos();
        if (!gravar(dalvex, arquivos.dalvex)) {
            state.SkipWithError("arquivo coletado não gravado");
            return;
        }
        intake::ImportadorPontos importador(*ambiente.sessao, dialogo);
        QElapsedTimer relogio;
        relogio.start();
        const auto coletada = importador.ImportaRegistros(dalvex, intake::OrigemColeta::Dalvex);
        const double tempoDalvex = double(relogio.nsecsElapsed()) / 1e9;
        if (!coletada || coletada->importados != total) {
            state.SkipWithError(coletada ? "contagem Dalvex errada" : qPrintable(coletada.erro()));
            return;
        }
        // The import leaves these files behind; removing them keeps the next iteration and the
        // next size from finding them.
        QFile::remove(coletada->renomeado);
        QFile::remove(coletada->copiaRegant);

        ambiente.esvaziarPontos();
        // RELOGIOS is emptied as well, so each AFD import starts with no clock rows.
        QSqlQuery(ambiente.banco().conexao()).exec(QStringLiteral("DELETE FROM RELOGIOS"));
        if (!gravar(afd, arquivos.afd)) {
            state.SkipWithError("AFD não gravado");
            return;
        }
        intake::ImportadorAfd importadorAfd(*ambiente.sessao, dialogo);
        relogio.restart();
        const auto lida = importadorAfd.importar(afd);
        const double tempoAfd = double(relogio.nsecsElapsed()) / 1e9;
        if (!lida || lida->importados != total) {
            state.SkipWithError(lida ? "contagem AFD errada" : qPrintable(lida.erro()));
            return;
        }
        QFile::remove(lida->copiaRegant);
        QFile::remove(lida->guardado);

        // With UseManualTime the reported time is the AFD import alone; the Dalvex time goes only
        // to its counter.
        state.SetIterationTime(tempoAfd);
        state.counters["dalvex_s"] = tempoDalvex;
        state.counters["afd_s"] = tempoAfd;
        // Below 2 meets the target; for example 8 s of AFD against 4 s of Dalvex gives exactly 2.
        state.counters["razao"] = tempoAfd / tempoDalvex;
    }
    // The static company is emptied after the last iteration so the next argument size does not
    // inherit its punches.
    ambiente.esvaziarPontos();
    state.SetItemsProcessed(state.iterations() * total);
}
BENCHMARK(BM_ImportaAfd)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
