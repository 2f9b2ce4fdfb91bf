// Throughput of the daily hours engine in memory.
// Target: at least 1,000,000 employee-days per second (typical day: two periods, four punches, bands on),
// with the labour-law options off (second argument 0) and all on (1).
#include "calc/motorhoras.h"

#include <benchmark/benchmark.h>

using namespace cronvel::calc;

namespace {

// Builds one employee's input for dias days starting 1 Jan 2024. All nine bands are 120 wide with
// night bands of 60, and the schedule is 08:00–12:00 and 13:00–17:00 Monday to Friday. Four
// punches (07:52, 12:03, 12:57, 18:20) go on every calendar day, weekends included, through the
// day after the period.
EntradaCalculo mesTipico(int dias, bool legislacao) {
    auto p = lerParametros(parametrosPadrao(QStringLiteral("001"))).valor();
    for (int i = 0; i < 9; ++i) {
        p.larguras[i] = 120;
        p.largurasNoturnas[i] = 60;
        p.rotulos.extra[i] = QStringLiteral("50");
    }
    p.separarNoturna = true;
    // The labour-law options are turned on only when legislacao is true; otherwise the defaults of
    // parametrosPadrao stay.
    if (legislacao) {
        p.horaNoturnaReduzida = true;
        p.prorrogarNoturno = true;
        p.toleranciaMarcacao = 5;
        p.dsr = p.dsrAtraso = p.dsrFeriado = true;
        p.intervaloMinimo = true;
        p.interjornada = true;
    }

    HorarioTrabalho h;
    h.codigo = QStringLiteral("001");
    for (int dia = Segunda; dia <= Sexta; ++dia) {
        h.trabalha[dia] = true;
        h.marcas[dia] = {QStringLiteral("08:00"), QStringLiteral("12:00"), QStringLiteral("13:00"),
                         QStringLiteral("17:00")};
    }
    EntradaCalculo e;
    e.funcionario = {QStringLiteral("00123"), QStringLiteral("FULANO"), QStringLiteral("001"), QStringLiteral("001")};
    e.parametros = p;
    e.horarios = std::make_shared<ResolvedorHorario>(h, p, todosOsDias());
    e.inicio = QDate(2024, 1, 1);
    // The period is inclusive: dias=31 gives 1 to 31 January.
    e.fim = e.inicio.addDays(dias - 1);
    const char* horas[4] = {"07:52", "12:03", "12:57", "18:20"};
    for (QDate d = e.inicio; d <= e.fim.addDays(1); d = d.addDays(1))
        for (const char* hora : horas) {
            const QString texto = QString::fromLatin1(hora);
            e.batidas.append({d, *lerMinutos(texto), texto});
        }
    return e;
}

// The input is built once, outside the timed loop, and range(1) chooses the law options. Items are
// iterations × days, so the reported rate is employee-days per second.
void BM_DiasPorSegundo(benchmark::State& state) {
    const EntradaCalculo entrada = mesTipico(int(state.range(0)), state.range(1) != 0);
    MotorHoras motor;
    for (auto _ : state) {
        auto r = motor.calcular(entrada);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Four cases: 31 and 365 days, each with the options off and on.
BENCHMARK(BM_DiasPorSegundo)->ArgsProduct({{31, 365}, {0, 1}});

} // namespace

BENCHMARK_MAIN();
