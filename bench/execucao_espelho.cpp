// A monthly mirror run: 31 days for 2,000 employees with four punches a day, TBTEMP filled.
// Target: under 3 s, and at most 3 times a bare ordered read of the same punches plus the same TBTEMP
// inserts (both measured here; compare the medians).
#include "empresamedida.h"

#include "calc/execucao.h"
#include "calc/horarios.h"
#include "calc/parametros.h"
#include "core/dialogoroteiro.h"

#include <benchmark/benchmark.h>

#include <QSqlQuery>

#include <memory>

using namespace cronvel;

namespace {

constexpr int funcionarios = 2000;
const QDate inicio(2024, 3, 1);
const QDate fim(2024, 3, 31);

/// The company, built once: one day-shift schedule, default parameters, four punches a day per employee
/// (with the day after the period, which a run reads too).
bench::EmpresaMedida& empresa() {
    // Built in place: the company's temporary folder and server database cannot be moved.
    static const std::unique_ptr<bench::EmpresaMedida> e = [] {
        auto medida = std::make_unique<bench::EmpresaMedida>(funcionarios);
        bench::EmpresaMedida& m = *medida;
        if (!m.pronta())
            return medida;
        storage::Registro horario = calc::horarioPadrao(QStringLiteral("001"));
        for (int dia = calc::Segunda; dia <= calc::Sexta; ++dia) {
            const char* marcas[4] = {"08:00", "12:00", "13:00", "17:00"};
            for (int i = 0; i < 4; ++i)
                horario.define(calc::campoMarcaDia(dia, i), QString::fromLatin1(marcas[i]));
        }
        m.banco().inserir(QStringLiteral("HORATRAB"), horario);
        m.banco().inserir(QStringLiteral("PARAMETR"), calc::parametrosPadrao(QStringLiteral("001")));
        m.banco().executa(QStringLiteral("ARQUIVO"),
                          QStringLiteral("UPDATE ARQUIVO SET FAIXAHORARIO = '001', PARAMETRO = '001'"));
        QList<bench::Linha> linhas;
        const char* horas[4] = {"07:52", "12:03", "12:57", "18:20"};
        for (int f = 1; f <= funcionarios; ++f)
            for (QDate d = inicio; d <= fim.addDays(1); d = d.addDays(1))
                for (const char* h : horas)
                    linhas.append({QString::asprintf("%05d", f), d.toString(Qt::ISODate), QString::fromLatin1(h),
                                   QString()});
        if (!bench::insercaoNua(m.banco().conexao(), linhas))
            m.erro = QStringLiteral("pontos não gravados");
        return medida;
    }();
    return *e;
}

void BM_ExecucaoEspelho(benchmark::State& state) {
    auto& e = empresa();
    if (!e.pronta()) {
        state.SkipWithError(e.erro.toStdString().c_str());
        return;
    }
    calc::OpcoesExecucao opcoes{QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), {}, calc::todosOsDias()};
    for (auto _ : state) {
        DialogoRoteiro dialogo;
        const auto r = calc::executarRelatorio(e.banco(), *e.sessao->bancoTemp(), opcoes, dialogo);
        if (!r.concluido() || r.linhas != funcionarios * 32) {
            state.SkipWithError("execução incompleta");
            return;
        }
    }
}

/// The floor: every punch of the period read in order, and as many TBTEMP rows written as a run writes.
void BM_LeituraEInsercaoNuas(benchmark::State& state) {
    auto& e = empresa();
    if (!e.pronta()) {
        state.SkipWithError(e.erro.toStdString().c_str());
        return;
    }
    calc::DayResult modelo;
    modelo.data = inicio;
    const QVariantList valores = calc::valoresTbtemp(modelo);
    QStringList marcadores;
    for (int i = 0; i < valores.size(); ++i)
        marcadores << QStringLiteral("?");
    storage::Banco& temp = *e.sessao->bancoTemp();
    for (auto _ : state) {
        QSqlQuery leitura(e.banco().conexao());
        leitura.setForwardOnly(true);
        leitura.exec(QStringLiteral("SELECT MATRICULA, DIA, HORABATIDA FROM PONTOS "
                                    "WHERE DIA BETWEEN '2024-03-01' AND '2024-04-01' "
                                    "ORDER BY MATRICULA, DIA, HORABATIDA"));
        int lidas = 0;
        while (leitura.next())
            lidas += leitura.value(2).toString().size() > 0;
        benchmark::DoNotOptimize(lidas);

        QSqlDatabase db = temp.conexao();
        QSqlQuery(db).exec(QStringLiteral("DELETE FROM TBTEMP"));
        db.transaction();
        QSqlQuery insercao(db);
        insercao.prepare(QStringLiteral("INSERT INTO TBTEMP (%1) VALUES (%2)")
                             .arg(calc::camposTbtempEspelho().join(QLatin1Char(',')), marcadores.join(QLatin1Char(','))));
        // The rows are all alike, so the values are bound once: the cheapest way to write them.
        for (int c = 0; c < valores.size(); ++c)
            insercao.bindValue(c, valores[c]);
        for (int i = 0; i < funcionarios * 32; ++i)
            insercao.exec();
        db.commit();
    }
}

BENCHMARK(BM_ExecucaoEspelho)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_LeituraEInsercaoNuas)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

} // namespace

BENCHMARK_MAIN();
