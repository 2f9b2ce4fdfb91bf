/*
 * Table-driven GoogleTest checks of MotorHoras, the period calculator that turns punches, a work
 * schedule and parameters into one result row per reported day plus a totals row. Each case fills
 * a Cenario (parameters, schedule, shifts, holidays, observations, reported days, punches), and
 * Cenario::calcular packs it into an EntradaCalculo with its own ResolvedorHorario and runs the
 * engine. Every expected row is then compared field by field through conferir. Five case lists
 * feed one parameterized test. Plain tests cover the weekly rest, break, interjornada, totals,
 * error and duration-text rules. All durations are whole minutes, written with h().
 */
#include "calc/horarios.h"
#include "calc/motorhoras.h"
#include "calc/parametros.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

using namespace cronvel::calc;
using cronvel::Resultado;

namespace {

// One calendar week from Sunday 2007-03-04 to Saturday 2007-03-10, plus the following Monday; each
// name matches its date's weekday, which the weekly cases rely on.
const QDate domingo(2007, 3, 4);
const QDate segunda(2007, 3, 5);
const QDate terca(2007, 3, 6);
const QDate quarta(2007, 3, 7);
const QDate sexta(2007, 3, 9);
const QDate sabado(2007, 3, 10);
const QDate segundaSeguinte(2007, 3, 12);

// Minutes from hours and minutes, e.g. h(7, 40) = 7 × 60 + 40 = 460 and h(2) = 120.
constexpr int h(int horas, int minutos = 0) { return horas * 60 + minutos; }

// Builds the four marks of a day as text. The second period defaults to empty text, so two
// arguments give a one-period day such as the 22:00-06:00 night shifts.
Marcas marcas(const char* p1s, const char* p1e, const char* p2s = "", const char* p2e = "") {
    return {QString::fromLatin1(p1s), QString::fromLatin1(p1e), QString::fromLatin1(p2s), QString::fromLatin1(p2e)};
}

/// A schedule with the same marks on every day family and the given work days.
HorarioTrabalho horario(const Marcas& m, std::initializer_list<int> diasDeTrabalho) {
    // Fills all eight entries of marcas, which the day constants index (Feriado among them, see
    // trabalha[Feriado] below), so a case may override one day afterwards. Only the listed days
    // have trabalha set true here.
    HorarioTrabalho hor;
    hor.codigo = QStringLiteral("001");
    for (int dia = 0; dia < 8; ++dia)
        hor.marcas[dia] = m;
    for (int dia : diasDeTrabalho)
        hor.trabalha[dia] = true;
    return hor;
}

// 08:00-12:00 and 13:00-17:00 on weekdays: 8 hours a day, which is the h(8) absence expected when
// a weekday has no punches.
HorarioTrabalho diurno() {
    return horario(marcas("08:00", "12:00", "13:00", "17:00"), {Segunda, Terca, Quarta, Quinta, Sexta});
}

// Reads the default parameter set for code "001" and unwraps the Resultado; every Cenario starts
// from these values and cases change only what their rule needs.
Parametros padrao() {
    auto p = lerParametros(parametrosPadrao(QStringLiteral("001")));
    return p.valor();
}

// Sets the three band widths of one overtime type; the cases expect type 1 bands at indices 0-2 of
// the band arrays and type 2 at 3-4, e.g. the Saturday case expects {{3, 60}, {4, 60}}.
void larguras(Parametros& p, int tipo, int f1, int f2, int f3) {
    p.larguras[indiceFaixa(tipo, 1)] = f1;
    p.larguras[indiceFaixa(tipo, 2)] = f2;
    p.larguras[indiceFaixa(tipo, 3)] = f3;
}

/// The inputs of one employee's period, built by each case.
struct Cenario {
    // Default parameters, so rules such as the 10-minute daily tolerance and HEXTRA_DEPOIS are on
    // unless a case turns them off.
    Parametros parametros = padrao();
    HorarioTrabalho horario = diurno();
    // Per-date shift overrides; a Turno inserted for a date replaces that day's marks and gives
    // marker "M".
    QHash<QDate, Turno> turnos;
    QSet<QDate> feriados;
    QHash<QDate, Observacao> observacoes;
    // Which days of the week appear in the report; a day switched off still consumes its own
    // punches but produces no row.
    DiasRelatorio dias = todosOsDias();
    // When true, night minutes inside the schedule move out of trabalhado into noturno; compare
    // the two 22:00-06:00 cases that differ only in this flag.
    bool noturnoNoHorario = false;
    QList<Batida> batidas;

    // One Batida per text, keeping both the parsed minute and the original text that the row's
    // ponto reproduces. lerMinutos is dereferenced directly, so every text must be a readable
    // hh:mm. Call order does not matter because calcular sorts.
    void bater(const QDate& dia, std::initializer_list<const char*> horas) {
        for (const char* hora : horas) {
            const QString texto = QString::fromLatin1(hora);
            batidas.append({dia, *lerMinutos(texto), texto});
        }
    }

    // const, so the same scenario can be run twice against one engine, as the general-totals test
    // does. The resolver gets the turns and holidays before the engine sees it.
    Resultado<ResultadoPeriodo> calcular(const QDate& inicio, const QDate& fim, MotorHoras& motor) const {
        auto resolvedor = std::make_shared<ResolvedorHorario>(horario, parametros, dias);
        resolvedor->definirTurnos(turnos);
        resolvedor->definirFeriados(feriados);
        EntradaCalculo e;
        // Matricula "00123" is what the tests later expect on every row and on the totals.
        e.funcionario = {QStringLiteral("00123"), QStringLiteral("FULANO"), QStringLiteral("001"),
                         QStringLiteral("001")};
        e.parametros = parametros;
        e.horarios = resolvedor;
        e.batidas = batidas;
        // Orders punches by day, then minute. Cases punch out of order, e.g. the DSR helper
        // punches every weekday first and then lets a case add Tuesday's own punches.
        std::sort(e.batidas.begin(), e.batidas.end(), [](const Batida& a, const Batida& b) {
            return a.dia != b.dia ? a.dia < b.dia : a.minuto < b.minuto;
        });
        e.observacoes = observacoes;
        e.noturnoNoHorario = noturnoNoHorario;
        e.inicio = inicio;
        e.fim = fim;
        return motor.calcular(e);
    }
};

using Faixas = std::vector<std::pair<int, int>>; ///< (index, minutes); bands not listed must be zero

// One expected result row, written in field order as {date, ponto text, trabalhado, extra, falta,
// noturno, extraNoturno, bands, night bands, marker, dsr}.
struct Linha {
    QDate dia; ///< invalid for the totals row
    // Expected text of the row: the kept punches as " - hh:mm" pieces, or a word such as "Falta",
    // "Feriado", "Domingo" or "TOTAIS".
    const char* ponto;
    int trabalhado, extra, falta, noturno, extraNoturno;
    // Only the bands listed here may be non-zero; conferir starts from a zeroed array and fills
    // just these indices.
    Faixas faixas = {};
    Faixas noturnas = {};
    // Expected day marker, e.g. "F" on a holiday and "M" on a shift override; it is not checked on
    // the totals row.
    const char* marcador = "";
    int dsr = 0;
};

// One parameterized case: a rule text, the setup applied to a fresh Cenario, an inclusive date
// range, and the expected rows.
struct Caso {
    // Printed as the case name through PrintTo and used as the scoped trace of each failure.
    const char* regra;
    std::function<void(Cenario&)> preparar;
    QDate inicio, fim;
    std::vector<Linha> linhas; ///< every reported row, in order
    std::optional<Linha> totais = std::nullopt;
};

// Compares a result row with an expected one. The date and the marker are skipped when the
// expected date is invalid, which is how the totals row is checked. atraso is expected to be zero
// in every case.
void conferir(const DayResult& r, const Linha& l) {
    if (l.dia.isValid()) {
        EXPECT_EQ(r.data, l.dia);
    }
    EXPECT_EQ(r.ponto, QString::fromUtf8(l.ponto));
    EXPECT_EQ(r.trabalhado, l.trabalhado) << "H_trab";
    EXPECT_EQ(r.extra, l.extra) << "H_extra";
    EXPECT_EQ(r.falta, l.falta) << "H_falta";
    EXPECT_EQ(r.noturno, l.noturno) << "H_trab_an";
    EXPECT_EQ(r.extraNoturno, l.extraNoturno) << "H_extra_an";
    EXPECT_EQ(r.atraso, 0);
    // Zero-initialised, so an engine value in a band the case did not list makes the comparison
    // fail.
    PorTipoEFaixa<int> faixas{};
    PorTipoEFaixa<int> noturnas{};
    for (auto [i, v] : l.faixas)
        faixas[i] = v;
    for (auto [i, v] : l.noturnas)
        noturnas[i] = v;
    EXPECT_EQ(r.faixas, faixas) << "extra bands";
    EXPECT_EQ(r.faixasNoturnas, noturnas) << "night bands";
    EXPECT_EQ(r.dsr, l.dsr) << "H_dsr";
    if (l.dia.isValid()) {
        // A null marker is compared as empty text, so rows without a marker expect "".
        EXPECT_EQ(r.marcador.isNull() ? QString() : QString(r.marcador), QString::fromLatin1(l.marcador));
    }
}

// Built once on first call; ValuesIn reads the list when the suite is instantiated.
const std::vector<Caso>& casos() {
    static const std::vector<Caso> lista = {
        {"exemplo 1: batidas próximas das marcas são ajustadas; extras antes e depois",
         [](Cenario& c) {
             // Marks 08-12 and 13-17. 12:02 and 12:58 are close enough to the lunch marks to be
             // adjusted, so lunch adds nothing. Extra is 20 before 08:00 plus 30 after 17:00 = 50,
             // all within the 2-hour first band.
             larguras(c.parametros, 1, h(2), h(2), h(99));
             c.bater(segunda, {"07:40", "12:02", "12:58", "17:30"});
         },
         segunda, segunda, {{segunda, " - 07:40 - 12:02 - 12:58 - 17:30", h(8), 50, 0, 0, 0, {{0, 50}}}}},
        {"exemplo 2: sem batidas no almoço, a hora entre períodos é extra; falta acima da tolerância",
         [](Cenario& c) {
             // 08:20 to 17:00 is 8:40 with no lunch punches. The unpunched 12:00-13:00 hour
             // becomes 60 extra, trabalhado is 8:40 - 1:00 = 7:40, and the 20 late minutes stay as
             // falta because they exceed the 10-minute tolerance.
             larguras(c.parametros, 1, h(2), h(2), h(99));
             c.bater(segunda, {"08:20", "17:00"});
         },
         segunda, segunda, {{segunda, " - 08:20 - 17:00", h(7, 40), 60, 20, 0, 0, {{0, 60}}}}},
        {"uma batida só: aparece no texto, falta é o previsto",
         [](Cenario& c) { c.bater(segunda, {"08:00"}); },
         segunda, segunda, {{segunda, " - 08:00", 0, 0, h(8), 0, 0}}},
        {"INTERVALO2BATIDAS: 08:05 ignorada e não mostrada",
         [](Cenario& c) { c.bater(segunda, {"08:00", "08:05", "12:00"}); },
         segunda, segunda, {{segunda, " - 08:00 - 12:00", h(4), 0, h(4), 0, 0}}},
        {"turno noturno 22:00-06:00 sem separação noturna",
         [](Cenario& c) {
             // A one-period shift crossing midnight. Tuesday's 06:03 closes Monday's row, and the
             // 2- and 3-minute deviations are absorbed, leaving 8:00.
             c.horario = horario(marcas("22:00", "06:00"), {Segunda, Terca, Quarta, Quinta, Sexta});
             c.bater(segunda, {"21:58"});
             c.bater(terca, {"06:03"});
         },
         segunda, segunda, {{segunda, " - 21:58 - 06:03", h(8), 0, 0, 0, 0}}},
        {"turno noturno com adicional noturno e Espelho_trabAdN",
         [](Cenario& c) {
             // With separation and noturnoNoHorario, the 22:00-05:00 part (7 hours) goes to
             // noturno and only 05:00-06:00 stays in trabalhado.
             c.horario = horario(marcas("22:00", "06:00"), {Segunda, Terca, Quarta, Quinta, Sexta});
             c.parametros.separarNoturna = true;
             c.noturnoNoHorario = true;
             c.bater(segunda, {"21:58"});
             c.bater(terca, {"06:03"});
         },
         segunda, segunda, {{segunda, " - 21:58 - 06:03", h(1), 0, 0, h(7), 0}}},
        {"turno noturno com adicional noturno sem Espelho_trabAdN: noturno dentro do horário fica em H_trab",
         [](Cenario& c) {
             c.horario = horario(marcas("22:00", "06:00"), {Segunda, Terca, Quarta, Quinta, Sexta});
             c.parametros.separarNoturna = true;
             c.bater(segunda, {"21:58"});
             c.bater(terca, {"06:03"});
         },
         segunda, segunda, {{segunda, " - 21:58 - 06:03", h(8), 0, 0, 0, 0}}},
        {"extra noturna depois das 22:00 sai de H_extra para H_extra_an",
         [](Cenario& c) {
             // Extra 17:00-23:00 is 6 hours. The 22:00-23:00 hour leaves extra for extraNoturno
             // and is also counted in noturno, so extra is 5:00, split 120/120/60 over the day
             // bands. The 30-minute first night band takes 30 of the 60 night minutes and the rest
             // appears in no night band.
             c.parametros.separarNoturna = true;
             larguras(c.parametros, 1, h(2), h(2), h(99));
             c.parametros.largurasNoturnas[0] = 30;
             c.bater(segunda, {"08:00", "12:00", "13:00", "23:00"});
         },
         segunda, segunda,
         {{segunda, " - 08:00 - 12:00 - 13:00 - 23:00", h(8), h(5), 0, h(1), h(1), {{0, 120}, {1, 120}, {2, 60}},
           {{0, 30}}}}},
        {"domingo de folga com HEXTRA_DEPOIS: tudo é extra",
         [](Cenario& c) { c.bater(domingo, {"08:00", "12:00"}); },
         domingo, domingo, {{domingo, " - 08:00 - 12:00", 0, h(4), 0, 0, 0}}},
        {"domingo de folga sem HEXTRA_DEPOIS: nada conta",
         [](Cenario& c) {
             // With extraDepois off, punches on a day off count for nothing at all.
             c.parametros.extraDepois = false;
             c.bater(domingo, {"08:00", "12:00"});
         },
         domingo, domingo, {{domingo, " - 08:00 - 12:00", 0, 0, 0, 0, 0}}},
        {"extra igual à tolerância (10) vira zero",
         [](Cenario& c) { c.bater(segunda, {"08:00", "12:00", "13:00", "17:10"}); },
         segunda, segunda, {{segunda, " - 08:00 - 12:00 - 13:00 - 17:10", h(8), 0, 0, 0, 0}}},
        {"extra de 11 minutos fica inteira",
         [](Cenario& c) { c.bater(segunda, {"08:00", "12:00", "13:00", "17:11"}); },
         segunda, segunda, {{segunda, " - 08:00 - 12:00 - 13:00 - 17:11", h(8), 11, 0, 0, 0}}},
        {"faixas diárias 01:00 cada com 3:30 de extra: a sobra fica só em H_extra",
         [](Cenario& c) {
             // 3:30 of extra with three 1-hour bands: 60/60/60 goes into bands and the remaining
             // 30 appears only in extra.
             larguras(c.parametros, 1, h(1), h(1), h(1));
             c.bater(segunda, {"08:00", "12:00", "13:00", "20:30"});
         },
         segunda, segunda,
         {{segunda, " - 08:00 - 12:00 - 13:00 - 20:30", h(8), h(3, 30), 0, 0, 0, {{0, 60}, {1, 60}, {2, 60}}}}},
        {"tipo de extra do sábado (2) usa as faixas do tipo 2",
         [](Cenario& c) {
             // Saturday's overtime type is switched to 2, whose third band has width 0, so 2:30
             // gives 60 and 60 at indices 3 and 4 and the last 30 stays only in extra.
             c.parametros.tipoExtra[Sabado] = 2;
             larguras(c.parametros, 2, h(1), h(1), 0);
             c.bater(sabado, {"08:00", "10:30"});
         },
         sabado, sabado, {{sabado, " - 08:00 - 10:30", 0, h(2, 30), 0, 0, 0, {{3, 60}, {4, 60}}}}},
        {"acúmulo semanal terminando numa quarta: a quarta leva as faixas da semana parcial",
         [](Cenario& c) {
             // In weekly accumulation, day rows carry no bands. The week's 3 hours are banded once
             // on the last reported day of the week, here Wednesday because the period ends there:
             // 60/60/60, with the 99-hour third band holding the last 60.
             c.parametros.acumulo = Acumulo::Semanal;
             larguras(c.parametros, 1, h(1), h(1), h(99));
             for (const QDate& d : {segunda, terca, quarta})
                 c.bater(d, {"08:00", "12:00", "13:00", "18:00"});
         },
         domingo, quarta,
         {{domingo, "Domingo", 0, 0, 0, 0, 0},
          {segunda, " - 08:00 - 12:00 - 13:00 - 18:00", h(8), h(1), 0, 0, 0},
          {terca, " - 08:00 - 12:00 - 13:00 - 18:00", h(8), h(1), 0, 0, 0},
          {quarta, " - 08:00 - 12:00 - 13:00 - 18:00", h(8), h(1), 0, 0, 0, {{0, 60}, {1, 60}, {2, 60}}}},
         Linha{{}, "TOTAIS", h(24), h(3), 0, 0, 0, {{0, 60}, {1, 60}, {2, 60}}}},
        {"acúmulo semanal com sábado fora do relatório: a semana fecha no último dia relatado",
         [](Cenario& c) {
             c.parametros.acumulo = Acumulo::Semanal;
             // With Saturday and Sunday unreported, Friday closes the week: five days × 60 = 300
             // minutes banded as 60/60/180. The next Monday opens a new week with 60 in band 0.
             c.dias[Sabado] = false;
             c.dias[Domingo] = false;
             larguras(c.parametros, 1, h(1), h(1), h(99));
             for (QDate d = segunda; d <= sexta; d = d.addDays(1))
                 c.bater(d, {"08:00", "12:00", "13:00", "18:00"});
             c.bater(segundaSeguinte, {"08:00", "12:00", "13:00", "18:00"});
         },
         segunda, segundaSeguinte,
         {{segunda, " - 08:00 - 12:00 - 13:00 - 18:00", h(8), h(1), 0, 0, 0},
          {terca, " - 08:00 - 12:00 - 13:00 - 18:00", h(8), h(1), 0, 0, 0},
          {quarta, " - 08:00 - 12:00 - 13:00 - 18:00", h(8), h(1), 0, 0, 0},
          {quarta.addDays(1), " - 08:00 - 12:00 - 13:00 - 18:00", h(8), h(1), 0, 0, 0},
          {sexta, " - 08:00 - 12:00 - 13:00 - 18:00", h(8), h(1), 0, 0, 0, {{0, 60}, {1, 60}, {2, 180}}},
          {segundaSeguinte, " - 08:00 - 12:00 - 13:00 - 18:00", h(8), h(1), 0, 0, 0, {{0, 60}}}}},
        {"acúmulo mensal: dias sem faixas, totais divididos pelas faixas do tipo 1",
         [](Cenario& c) {
             // In monthly accumulation no day row has bands. The totals band all 3 hours with the
             // type 1 widths, even though Tuesday's overtime type is 2.
             c.parametros.acumulo = Acumulo::Mensal;
             larguras(c.parametros, 1, h(1), h(1), h(1));
             larguras(c.parametros, 2, h(1), h(1), h(1));
             c.parametros.tipoExtra[Terca] = 2;
             c.bater(segunda, {"08:00", "12:00", "13:00", "18:30"});
             c.bater(terca, {"08:00", "12:00", "13:00", "18:30"});
         },
         segunda, terca,
         {{segunda, " - 08:00 - 12:00 - 13:00 - 18:30", h(8), h(1, 30), 0, 0, 0},
          {terca, " - 08:00 - 12:00 - 13:00 - 18:30", h(8), h(1, 30), 0, 0, 0}},
         Linha{{}, "TOTAIS", h(16), h(3), 0, 0, 0, {{0, 60}, {1, 60}, {2, 60}}}},
        {"feriado de folga sem batidas: Feriado, sem falta",
         [](Cenario& c) { c.feriados.insert(segunda); },
         segunda, segunda, {{segunda, "Feriado", 0, 0, 0, 0, 0, {}, {}, "F"}}},
        {"feriado com FER marcado sem batidas: Falta com o previsto",
         [](Cenario& c) {
             // Marking the holiday family as a work day turns an unpunched holiday into an absence
             // of the full 8 hours.
             c.feriados.insert(segunda);
             c.horario.trabalha[Feriado] = true;
         },
         segunda, segunda, {{segunda, "Falta", 0, 0, h(8), 0, 0, {}, {}, "F"}}},
        {"dia útil sem batidas: Falta",
         [](Cenario&) {},
         segunda, segunda, {{segunda, "Falta", 0, 0, h(8), 0, 0}}},
        {"ABONA zera a falta do dia e a observação vai para a nota",
         [](Cenario& c) { c.observacoes.insert(segunda, {QStringLiteral("ATESTADO"), true, 0}); },
         segunda, segunda, {{segunda, "Falta", 0, 0, 0, 0, 0}}},
        {"FALTAS 02:00 sobre falta de 1:30 deixa zero",
         [](Cenario& c) {
             // Leaving at 15:30 is 1:30 short. An observation allowance of 2:00 covers all of it;
             // the next case's 1:00 leaves 90 - 60 = 30.
             c.observacoes.insert(segunda, {QStringLiteral("CONSULTA"), false, h(2)});
             c.bater(segunda, {"08:00", "12:00", "13:00", "15:30"});
         },
         segunda, segunda, {{segunda, " - 08:00 - 12:00 - 13:00 - 15:30", h(6, 30), 0, 0, 0, 0}}},
        {"FALTAS 01:00 sobre falta de 1:30 deixa 0:30",
         [](Cenario& c) {
             c.observacoes.insert(segunda, {QStringLiteral("CONSULTA"), false, h(1)});
             c.bater(segunda, {"08:00", "12:00", "13:00", "15:30"});
         },
         segunda, segunda, {{segunda, " - 08:00 - 12:00 - 13:00 - 15:30", h(6, 30), 0, 30, 0, 0}}},
        {"compensação: a extra do dia cobre a falta e vira trabalho",
         [](Cenario& c) {
             // 30 minutes late and 45 minutes extra. With compensation the extra pays the
             // 30-minute absence, trabalhado returns to 8:00 and 45 - 30 = 15 extra remains.
             c.parametros.compensarFaltaComExtra = true;
             c.bater(segunda, {"08:30", "12:00", "13:00", "17:45"});
         },
         segunda, segunda, {{segunda, " - 08:30 - 12:00 - 13:00 - 17:45", h(8), 15, 0, 0, 0}}},
        {"dia fora do relatório consome suas batidas; o dia seguinte não as toma",
         [](Cenario& c) {
             // Monday is not reported but still takes its own punches, so Tuesday is a full
             // absence and the totals hold only Tuesday's 8 hours.
             c.dias[Segunda] = false;
             c.bater(segunda, {"08:00", "12:00", "13:00", "17:00"});
         },
         segunda, terca, {{terca, "Falta", 0, 0, h(8), 0, 0}},
         Linha{{}, "TOTAIS", 0, 0, h(8), 0, 0}},
        {"TURNOS sobre feriado: vale o horário móvel, marcador M",
         [](Cenario& c) {
             c.feriados.insert(segunda);
             // A shift override on a holiday: the 10:00-14:00 marks apply, the day counts 4 hours
             // worked and the marker becomes "M".
             c.turnos.insert(segunda, Turno{true, marcas("10:00", "14:00")});
             c.bater(segunda, {"10:00", "14:00"});
         },
         segunda, segunda, {{segunda, " - 10:00 - 14:00", h(4), 0, 0, 0, 0, {}, {}, "M"}}},
        {"primeiro dia: batidas que fecham o turno da noite anterior são puladas",
         [](Cenario& c) {
             c.horario = horario(marcas("22:00", "06:00"), {Segunda, Terca, Quarta, Quinta, Sexta});
             // Tuesday's 06:01 closes Monday's night shift, which lies outside the period, so it
             // is skipped. Tuesday's row is 21:59 plus Wednesday's 06:00.
             c.bater(terca, {"06:01", "21:59"});
             c.bater(quarta, {"06:00"});
         },
         terca, terca, {{terca, " - 21:59 - 06:00", h(8), 0, 0, 0, 0}}},
        {"limite do dia: turno até 20:00 toma a batida das 01:30 do dia seguinte, não a das 02:30",
         [](Cenario& c) {
             // Monday's schedule (4 + 3 = 7 hours) ends at 20:00. Tuesday's 01:30 closes Monday,
             // giving 20:00-01:30 = 5:30 extra. 02:30 stays on Tuesday as a lone punch, so
             // Tuesday's 7 hours are absent.
             c.horario = horario(marcas("12:00", "16:00", "17:00", "20:00"), {Segunda, Terca});
             c.bater(segunda, {"12:00", "16:00", "17:00"});
             c.bater(terca, {"01:30", "02:30"});
         },
         segunda, terca,
         {{segunda, " - 12:00 - 16:00 - 17:00 - 01:30", h(7), h(5, 30), 0, 0, 0},
          {terca, " - 02:30", 0, 0, h(7), 0, 0}}},
        {"limite do dia: turno até 17:00 não toma nada do dia seguinte",
         [](Cenario& c) {
             // Here Tuesday's 00:30 stays on Tuesday, so Monday has three punches: 08-12 worked
             // and the 4-hour second period absent.
             c.bater(segunda, {"08:00", "12:00", "13:00"});
             c.bater(terca, {"00:30"});
         },
         segunda, terca,
         {{segunda, " - 08:00 - 12:00 - 13:00", h(4), 0, h(4), 0, 0},
          {terca, " - 00:30", 0, 0, h(8), 0, 0}}},
        {"segunda sem marcas usa o horário exibido",
         [](Cenario& c) {
             // Empty Monday marks make the engine use the exibicao marks, so punches matching them
             // give a plain 8:00.
             c.horario.marcas[Segunda] = marcas("", "");
             c.horario.exibicao = marcas("07:00", "11:00", "12:00", "16:00");
             c.bater(segunda, {"07:00", "11:00", "12:00", "16:00"});
         },
         segunda, segunda, {{segunda, " - 07:00 - 11:00 - 12:00 - 16:00", h(8), 0, 0, 0, 0}}},
        {"segunda só com o 1º período é de um período mesmo com exibição de dois",
         [](Cenario& c) {
             // Monday has only a first period, so 08:00-13:00 is 4 hours worked plus 1 hour extra,
             // ignoring the two-period display marks.
             c.horario.marcas[Segunda] = marcas("08:00", "12:00");
             c.horario.exibicao = marcas("07:00", "11:00", "12:00", "16:00");
             c.bater(segunda, {"08:00", "13:00"});
         },
         segunda, segunda, {{segunda, " - 08:00 - 13:00", h(4), h(1), 0, 0, 0}}},
    };
    return lista;
}

// Weekday night schedule of one period between the two given marks.
HorarioTrabalho noturno(const char* inicio, const char* fim) {
    return horario(marcas(inicio, fim), {Segunda, Terca, Quarta, Quinta, Sexta});
}

/// CLT art. 73 §1: a night minute of the urban window counts 60/52.5 minute, in whichever column it falls.
const std::vector<Caso>& casosHoraNoturnaReduzida() {
    // In these cases the reduced night hour multiplies clock night minutes by 8/7, e.g.
    // 22:00-05:00 is 420 × 8/7 = 480 = 8:00.
    static const std::vector<Caso> lista = {
        {"jornada 22:00-05:00 cumprida dá 08:00 trabalhadas e nenhuma falta",
         [](Cenario& c) {
             c.horario = noturno("22:00", "05:00");
             c.parametros.horaNoturnaReduzida = true;
             c.bater(segunda, {"22:00"});
             c.bater(terca, {"05:00"});
         },
         segunda, segunda, {{segunda, " - 22:00 - 05:00", h(8), 0, 0, 0, 0}}},
        {"sem a opção, a mesma jornada dá 07:00 de relógio",
         [](Cenario& c) {
             c.horario = noturno("22:00", "05:00");
             c.bater(segunda, {"22:00"});
             c.bater(terca, {"05:00"});
         },
         segunda, segunda, {{segunda, " - 22:00 - 05:00", h(7), 0, 0, 0, 0}}},
        {"com separação noturna e Espelho_trabAdN as 08:00 vão para o adicional noturno",
         [](Cenario& c) {
             c.horario = noturno("22:00", "05:00");
             c.parametros.horaNoturnaReduzida = true;
             c.parametros.separarNoturna = true;
             c.noturnoNoHorario = true;
             c.bater(segunda, {"22:00"});
             c.bater(terca, {"05:00"});
         },
         segunda, segunda, {{segunda, " - 22:00 - 05:00", 0, 0, 0, h(8), 0}}},
        {"uma hora noturna de atraso falta 60 x 8/7 = 68,57, arredondado uma vez: 69 minutos",
         [](Cenario& c) {
             c.horario = noturno("22:00", "05:00");
             c.parametros.horaNoturnaReduzida = true;
             // Starting at 23:00 leaves 6 clock hours: 360 × 8/7 = 411.4, giving 411 worked. The
             // missing hour is 60 × 8/7 = 68.57, giving 69 absent; 411 + 69 = 480 keeps the
             // reduced day whole.
             c.bater(segunda, {"23:00"});
             c.bater(terca, {"05:00"});
         },
         segunda, segunda, {{segunda, " - 23:00 - 05:00", 411, 0, 69, 0, 0}}},
        {"falta de um turno noturno inteiro é o previsto reduzido",
         [](Cenario& c) {
             c.horario = noturno("22:00", "05:00");
             c.parametros.horaNoturnaReduzida = true;
         },
         segunda, segunda, {{segunda, "Falta", 0, 0, h(8), 0, 0}}},
        {"extra noturna das 22:00 às 23:00 vale 69 minutos em H_extra_an e nas faixas noturnas",
         [](Cenario& c) {
             // The 22:00-23:00 extra hour becomes 69 minutes in both noturno and extraNoturno and
             // fills the 60-minute first night band. The daytime extra 17:00-22:00 stays 5:00 over
             // bands 120/120/60.
             c.parametros.horaNoturnaReduzida = true;
             c.parametros.separarNoturna = true;
             larguras(c.parametros, 1, h(2), h(2), h(99));
             c.parametros.largurasNoturnas[0] = 60;
             c.bater(segunda, {"08:00", "12:00", "13:00", "23:00"});
         },
         segunda, segunda,
         {{segunda, " - 08:00 - 12:00 - 13:00 - 23:00", h(8), h(5), 0, 69, 69, {{0, 120}, {1, 120}, {2, 60}},
           {{0, 60}}}}},
        {"sem separação noturna a hora reduzida fica em H_extra: 5:00 + 1:09",
         [](Cenario& c) {
             // Without separation the 69 reduced minutes join the 5:00 of daytime extra, giving
             // 6:09.
             c.parametros.horaNoturnaReduzida = true;
             c.bater(segunda, {"08:00", "12:00", "13:00", "23:00"});
         },
         segunda, segunda, {{segunda, " - 08:00 - 12:00 - 13:00 - 23:00", h(8), h(6, 9), 0, 0, 0}}},
        {"janela rural (lavoura) não reduz a hora noturna",
         [](Cenario& c) {
             // The Lavoura window 21:00-05:00 is 8 clock hours and stays 8:00 even with the
             // reduction option on.
             c.horario = noturno("21:00", "05:00");
             c.parametros.horaNoturnaReduzida = true;
             c.parametros.janelaNoturna = JanelaNoturna::Lavoura;
             c.bater(segunda, {"21:00"});
             c.bater(terca, {"05:00"});
         },
         segunda, segunda, {{segunda, " - 21:00 - 05:00", h(8), 0, 0, 0, 0}}},
    };
    return lista;
}

/// CLT art. 73 §2 and Lei 5.889/73: urban 22:00-05:00, rural agriculture 21:00-05:00, livestock 20:00-04:00.
const std::vector<Caso>& casosJanelaNoturna() {
    // Builds one 18:00-04:30 shift (10:30 in all) under a chosen window and reduction flag. Each
    // case checks how the 10:30 splits between trabalhado and noturno: urban 4:00 + 6:30, Lavoura
    // 3:00 + 7:30, Pecuaria 2:30 + 8:00 (20:00-04:00 at night, 04:00-04:30 by day).
    auto jornada = [](JanelaNoturna janela, bool reduzida) {
        return [janela, reduzida](Cenario& c) {
            c.horario = noturno("18:00", "04:30");
            c.parametros.separarNoturna = true;
            c.parametros.janelaNoturna = janela;
            c.parametros.horaNoturnaReduzida = reduzida;
            c.noturnoNoHorario = true;
            c.bater(segunda, {"18:00"});
            c.bater(terca, {"04:30"});
        };
    };
    static const std::vector<Caso> lista = {
        {"urbana: noturno das 22:00 às 04:30", jornada(JanelaNoturna::Urbana, false), segunda, segunda,
         {{segunda, " - 18:00 - 04:30", h(4), 0, 0, h(6, 30), 0}}},
        {"urbana com hora reduzida: 6:30 x 8/7 = 7:25,7 -> 7:26", jornada(JanelaNoturna::Urbana, true), segunda,
         segunda, {{segunda, " - 18:00 - 04:30", h(4), 0, 0, h(7, 26), 0}}},
        {"rural lavoura: noturno das 21:00 às 04:30", jornada(JanelaNoturna::Lavoura, false), segunda, segunda,
         {{segunda, " - 18:00 - 04:30", h(3), 0, 0, h(7, 30), 0}}},
        {"rural lavoura ignora a hora reduzida", jornada(JanelaNoturna::Lavoura, true), segunda, segunda,
         {{segunda, " - 18:00 - 04:30", h(3), 0, 0, h(7, 30), 0}}},
        {"rural pecuária: noturno das 20:00 às 04:00", jornada(JanelaNoturna::Pecuaria, false), segunda, segunda,
         {{segunda, " - 18:00 - 04:30", h(2, 30), 0, 0, h(8), 0}}},
        {"rural pecuária ignora a hora reduzida", jornada(JanelaNoturna::Pecuaria, true), segunda, segunda,
         {{segunda, " - 18:00 - 04:30", h(2, 30), 0, 0, h(8), 0}}},
        {"pecuária: a janela da noite anterior termina às 04:00",
         [](Cenario& c) {
             // A 03:00-09:00 day shift: with Pecuaria only 03:00-04:00 falls in the previous
             // night's window, leaving 1 hour noturno and 5 hours trabalhado.
             c.horario = noturno("03:00", "09:00");
             c.parametros.separarNoturna = true;
             c.parametros.janelaNoturna = JanelaNoturna::Pecuaria;
             c.noturnoNoHorario = true;
             c.bater(segunda, {"03:00", "09:00"});
         },
         segunda, segunda, {{segunda, " - 03:00 - 09:00", h(5), 0, 0, h(1), 0}}},
    };
    return lista;
}

/// Súmula 60 TST: work that goes on past a fully worked night window, without a break, is night work.
const std::vector<Caso>& casosProrrogacaoNoturna() {
    // Builds a weekday night shift with Monday and Tuesday punches and the extension flag, so each
    // pair of cases differs only in that flag.
    auto jornada = [](const char* inicio, const char* fim, std::initializer_list<const char*> noDia,
                      std::initializer_list<const char*> noSeguinte, bool prorrogar) {
        // The initializer_lists are copied into vectors because their backing arrays end with this
        // call, while the returned lambda runs later.
        const std::vector<const char*> dia(noDia), seguinte(noSeguinte);
        // inicio and fim are captured as pointers to string literals, which live for the whole
        // program.
        return [=](Cenario& c) {
            c.horario = noturno(inicio, fim);
            c.parametros.separarNoturna = true;
            c.parametros.prorrogarNoturno = prorrogar;
            c.noturnoNoHorario = true;
            for (const char* hora : dia)
                c.bater(segunda, {hora});
            for (const char* hora : seguinte)
                c.bater(terca, {hora});
        };
    };
    // Extension applies only when the whole 22:00-05:00 window was worked without a break. 23:00
    // starts miss it, and a 05:00-05:30 gap stops it, leaving 05:30-07:00 as 1:30 day work and the
    // gap as 30 absent.
    static const std::vector<Caso> lista = {
        {"22:00-06:00 com prorrogação: a hora depois das 05:00 também é noturna",
         jornada("22:00", "06:00", {"22:00"}, {"06:00"}, true), segunda, segunda,
         {{segunda, " - 22:00 - 06:00", 0, 0, 0, h(8), 0}}},
        {"22:00-06:00 sem prorrogação: 05:00 às 06:00 é diurna",
         jornada("22:00", "06:00", {"22:00"}, {"06:00"}, false), segunda, segunda,
         {{segunda, " - 22:00 - 06:00", h(1), 0, 0, h(7), 0}}},
        {"23:00-06:00 com prorrogação: a janela não foi cumprida inteira, não prorroga",
         jornada("23:00", "06:00", {"23:00"}, {"06:00"}, true), segunda, segunda,
         {{segunda, " - 23:00 - 06:00", h(1), 0, 0, h(6), 0}}},
        {"23:00-06:00 sem prorrogação", jornada("23:00", "06:00", {"23:00"}, {"06:00"}, false), segunda, segunda,
         {{segunda, " - 23:00 - 06:00", h(1), 0, 0, h(6), 0}}},
        {"intervalo depois das 05:00 interrompe a prorrogação",
         jornada("22:00", "07:00", {"22:00"}, {"05:00", "05:30", "07:00"}, true), segunda, segunda,
         {{segunda, " - 22:00 - 05:00 - 05:30 - 07:00", h(1, 30), 0, 30, h(7), 0}}},
        {"extra depois das 05:00 numa noite inteira é extra noturna",
         jornada("22:00", "05:00", {"22:00"}, {"06:00"}, true), segunda, segunda,
         {{segunda, " - 22:00 - 06:00", 0, 0, 0, h(8), h(1)}}},
        {"a mesma extra sem prorrogação é extra diurna",
         jornada("22:00", "05:00", {"22:00"}, {"06:00"}, false), segunda, segunda,
         {{segunda, " - 22:00 - 06:00", 0, h(1), 0, h(7), 0}}},
    };
    return lista;
}

/// CLT art. 58 §1 and Súmula 366 TST: up to 5 minutes a mark and 10 a day are forgiven; beyond, all counts.
const std::vector<Caso>& casosToleranciaPorMarcacao() {
    // Every case gets a 10-minute daily tolerance and, unless given, a 5-minute per-mark
    // tolerance; passing 0 turns the per-mark rule off.
    auto batendo = [](std::initializer_list<const char*> horas, int marcacao = 5) {
        const std::vector<const char*> lista(horas);
        return [lista, marcacao](Cenario& c) {
            c.parametros.toleranciaMarcacao = marcacao;
            c.parametros.toleranciaDiaria = 10;
            for (const char* hora : lista)
                c.bater(segunda, {hora});
        };
    };
    // Deviations are summed over the marks: 4 + 4 + 2 = 10 is forgiven, but 4 + 4 + 3 = 11 counts
    // in full, so worked is 8:00 - 11 = 7:49 with 11 absent. Any single mark beyond 5 also counts
    // in full.
    static const std::vector<Caso> lista = {
        {"4 + 4 + 2 = 10 minutos: o dia conta como batido nas marcas",
         batendo({"08:04", "11:56", "13:02", "17:00"}), segunda, segunda,
         {{segunda, " - 08:04 - 11:56 - 13:02 - 17:00", h(8), 0, 0, 0, 0}}},
        {"4 + 4 + 3 = 11 minutos: toda diferença conta, sem a tolerância do dia",
         batendo({"08:04", "11:56", "13:03", "17:00"}), segunda, segunda,
         {{segunda, " - 08:04 - 11:56 - 13:03 - 17:00", h(7, 49), 0, 11, 0, 0}}},
        {"uma marcação com 6 minutos: conta inteira mesmo abaixo do limite diário",
         batendo({"08:06", "12:00", "13:00", "17:00"}), segunda, segunda,
         {{segunda, " - 08:06 - 12:00 - 13:00 - 17:00", h(7, 54), 0, 6, 0, 0}}},
        {"entrada 4 antes e saída 4 depois: nenhuma extra",
         batendo({"07:56", "12:00", "13:00", "17:04"}), segunda, segunda,
         {{segunda, " - 07:56 - 12:00 - 13:00 - 17:04", h(8), 0, 0, 0, 0}}},
        {"saída 7 depois: as extras de antes e de depois contam inteiras (11), sem TOLERA_ES",
         batendo({"07:56", "12:00", "13:00", "17:07"}), segunda, segunda,
         {{segunda, " - 07:56 - 12:00 - 13:00 - 17:07", h(8), 11, 0, 0, 0}}},
        {"sem a opção, as mesmas batidas caem na tolerância de 10 minutos do dia",
         batendo({"07:56", "12:00", "13:00", "17:07"}, 0), segunda, segunda,
         {{segunda, " - 07:56 - 12:00 - 13:00 - 17:07", h(8), 0, 0, 0, 0}}},
        {"batidas que não correspondem às marcas contam inteiras", batendo({"08:02", "17:00"}), segunda, segunda,
         {{segunda, " - 08:02 - 17:00", h(7, 58), h(1), 2, 0, 0}}},
        {"a batida repetida não entra na comparação", batendo({"08:03", "08:05", "12:00", "13:00", "17:02"}),
         segunda, segunda, {{segunda, " - 08:03 - 12:00 - 13:00 - 17:02", h(8), 0, 0, 0, 0}}},
        {"turno noturno de um período: 22:03 e 05:04 toleradas",
         [](Cenario& c) {
             c.horario = noturno("22:00", "05:00");
             c.parametros.toleranciaMarcacao = 5;
             c.bater(segunda, {"22:03"});
             c.bater(terca, {"05:04"});
         },
         segunda, segunda, {{segunda, " - 22:03 - 05:04", h(7), 0, 0, 0, 0}}},
    };
    return lista;
}

// Lets GoogleTest print a failing parameter as its rule text.
void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.regra; }

class MotorHorasCasos : public ::testing::TestWithParam<Caso> {};

// The row count must match exactly, so an unreported day that yields a row fails here. Rows are
// compared in order, and every row must carry the employee's matricula.
TEST_P(MotorHorasCasos, calculaComoARegraDiz) {
    const Caso& caso = GetParam();
    SCOPED_TRACE(caso.regra);
    Cenario cenario;
    caso.preparar(cenario);
    MotorHoras motor;
    const auto r = cenario.calcular(caso.inicio, caso.fim, motor);
    ASSERT_TRUE(r.ok()) << r.erro().toStdString();
    ASSERT_EQ(r->dias.size(), qsizetype(caso.linhas.size()));
    for (size_t i = 0; i < caso.linhas.size(); ++i) {
        SCOPED_TRACE(caso.linhas[i].dia.toString(Qt::ISODate).toStdString());
        conferir(r->dias[i], caso.linhas[i]);
        EXPECT_EQ(r->dias[i].matricula, QStringLiteral("00123"));
    }
    if (caso.totais) {
        SCOPED_TRACE("TOTAIS");
        conferir(r->totais, *caso.totais);
    }
}

INSTANTIATE_TEST_SUITE_P(Regras, MotorHorasCasos, ::testing::ValuesIn(casos()));
INSTANTIATE_TEST_SUITE_P(HoraNoturnaReduzida, MotorHorasCasos, ::testing::ValuesIn(casosHoraNoturnaReduzida()));
INSTANTIATE_TEST_SUITE_P(JanelaNoturna, MotorHorasCasos, ::testing::ValuesIn(casosJanelaNoturna()));
INSTANTIATE_TEST_SUITE_P(ProrrogacaoNoturna, MotorHorasCasos, ::testing::ValuesIn(casosProrrogacaoNoturna()));
INSTANTIATE_TEST_SUITE_P(ToleranciaPorMarcacao, MotorHorasCasos, ::testing::ValuesIn(casosToleranciaPorMarcacao()));

/// Lei 605/49 art. 6: a week (Sunday to Saturday) with an unexcused absence loses its paid weekly rest.
TEST(MotorHoras, descansoSemanalPerdidoPelaSemanaComFalta) {
    // Only quinta and the second Saturday are derived here; the week constants come from the top
    // of the file.
    const QDate quinta = quarta.addDays(1);
    const QDate sabadoSeguinte = sabado.addDays(7);
    struct CasoDsr {
        const char* regra;
        std::function<void(Cenario&)> preparar;
        QDate fim;
        std::vector<std::pair<QDate, int>> perdas; ///< rows with H_dsr; every other row has none
    };
    // Every work day of the weeks fully punched, except those the case leaves out or punches itself.
    auto semana = [](std::initializer_list<QDate> fora, std::function<void(Cenario&)> resto = {}) {
        // Copied into a vector because the initializer_list's array ends with this call, while the
        // returned setup runs later.
        const std::vector<QDate> ausentes(fora);
        return [ausentes, resto](Cenario& c) {
            // Punches 08-12 and 13-17 on every weekday from Monday 5 to Friday 16, skipping the
            // listed dates, then lets the case add its own settings or punches.
            c.parametros.dsr = true;
            for (QDate d = segunda; d <= sabado.addDays(7); d = d.addDays(1))
                if (diaSemana(d) >= Segunda && diaSemana(d) <= Sexta &&
                    std::find(ausentes.begin(), ausentes.end(), d) == ausentes.end())
                    c.bater(d, {"08:00", "12:00", "13:00", "17:00"});
            if (resto)
                resto(c);
        };
    };
    // Each entry lists only the rows that lose rest minutes. Every period starts on Sunday 4, so a
    // full week closes on Saturday 10.
    const CasoDsr casos[] = {
        {"falta não abonada na quarta: o sábado perde o DSR de 08:00", semana({quarta}), sabado, {{sabado, h(8)}}},
        {"a mesma falta abonada mantém o DSR",
         semana({quarta}, [](Cenario& c) { c.observacoes.insert(quarta, {QStringLiteral("ATESTADO"), true, 0}); }),
         sabado, {}},
        {"sem a opção nada é descontado", semana({quarta}, [](Cenario& c) { c.parametros.dsr = false; }), sabado, {}},
        {"atraso de 30 minutos sem DSRATRASO mantém o DSR",
         semana({terca}, [](Cenario& c) { c.bater(terca, {"08:30", "12:00", "13:00", "17:00"}); }), sabado, {}},
        {"o mesmo atraso com DSRATRASO perde o DSR",
         semana({terca},
                [](Cenario& c) {
                    c.parametros.dsrAtraso = true;
                    c.bater(terca, {"08:30", "12:00", "13:00", "17:00"});
                }),
         sabado, {{sabado, h(8)}}},
        {"atraso dentro da tolerância do dia não conta, mesmo com DSRATRASO",
         semana({terca},
                [](Cenario& c) {
                    c.parametros.dsrAtraso = true;
                    c.bater(terca, {"08:10", "12:00", "13:00", "17:00"});
                }),
         sabado, {}},
        {"feriado na sexta com DSRFERIADO: perde também o feriado",
         semana({quarta, sexta},
                [](Cenario& c) {
                    // With DSRFERIADO the Friday holiday in the penalised week is lost too: 8 + 8
                    // = 16 hours on Saturday.
                    c.parametros.dsrFeriado = true;
                    c.feriados.insert(sexta);
                }),
         sabado, {{sabado, h(16)}}},
        {"feriado na sexta sem DSRFERIADO: só o DSR",
         semana({quarta, sexta}, [](Cenario& c) { c.feriados.insert(sexta); }), sabado, {{sabado, h(8)}}},
        {"período terminando na quinta: o DSR vai no último dia", semana({terca}), quinta, {{quinta, h(8)}}},
        {"duas semanas: só a semana da falta perde", semana({quarta.addDays(7)}), sabadoSeguinte,
         {{sabadoSeguinte, h(8)}}},
        {"44 horas em seis dias: DSR de 44:00 / 6 = 07:20",
         semana({quarta},
                [](Cenario& c) {
                    // Five 8-hour days plus a 4-hour Saturday make 44 hours over six days: 2640 /
                    // 6 = 440 = 7:20.
                    c.horario.trabalha[Sabado] = true;
                    c.horario.marcas[Sabado] = marcas("08:00", "12:00");
                    c.bater(sabado, {"08:00", "12:00"});
                }),
         sabado, {{sabado, h(7, 20)}}},
    };
    for (const CasoDsr& caso : casos) {
        SCOPED_TRACE(caso.regra);
        Cenario c;
        caso.preparar(c);
        MotorHoras motor;
        const auto r = c.calcular(domingo, caso.fim, motor);
        ASSERT_TRUE(r.ok()) << r.erro().toStdString();
        // Every day of the range must have a row, since all days are reported by default.
        ASSERT_EQ(r->dias.size(), domingo.daysTo(caso.fim) + 1);
        int total = 0;
        for (const DayResult& dia : r->dias) {
            int esperado = 0;
            for (const auto& [data, minutos] : caso.perdas)
                if (data == dia.data)
                    esperado = minutos;
            EXPECT_EQ(dia.dsr, esperado) << dia.data.toString(Qt::ISODate).toStdString();
            total += esperado;
        }
        // The totals row must equal the sum of the per-row losses.
        EXPECT_EQ(r->totais.dsr, total);
    }
}

/// CLT art. 71 §4 (Lei 13.467/2017): the minutes missing from the day's break are owed.
TEST(MotorHoras, intervaloSuprimidoDoDia) {
    // Expected owed break minutes, worked out from the punches: 08:00-12:00 plus 12:40-17:40 is 9
    // hours with a 40-minute break, so 60 - 40 = 20 are owed. Four hours give nothing, up to six
    // hours need 15, and beyond six need 60; with split breaks only the longest piece counts.
    const struct {
        const char* regra;
        std::vector<const char*> batidas;
        int esperado;
        bool ligado = true;
    } casos[] = {
        {"9 horas com 40 minutos de intervalo: faltam 20", {"08:00", "12:00", "12:40", "17:40"}, 20},
        {"9 horas com 1 hora de intervalo: nada", {"08:00", "12:00", "13:00", "18:00"}, 0},
        {"7 horas seguidas: falta a hora inteira", {"08:00", "15:00"}, 60},
        {"6 horas seguidas (não passa de 6): faltam 15", {"08:00", "14:00"}, 15},
        {"5 horas com 10 minutos de pausa: faltam 5", {"08:00", "10:30", "10:40", "13:10"}, 5},
        {"4 horas seguidas (não passa de 4): nada", {"08:00", "12:00"}, 0},
        {"intervalo em dois pedaços de 30: vale o maior, faltam 30",
         {"08:00", "11:00", "11:30", "14:00", "14:30", "17:30"}, 30},
        {"sem a opção nada é lançado", {"08:00", "15:00"}, 0, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        Cenario c;
        c.parametros.intervaloMinimo = caso.ligado;
        for (const char* hora : caso.batidas)
            c.bater(segunda, {hora});
        // Tuesday always works 08:00-15:00 with no break, owing 60 when the rule is on, to show
        // each day is judged apart from Monday.
        c.bater(terca, {"08:00", "15:00"});
        MotorHoras motor;
        const auto r = c.calcular(segunda, terca, motor);
        ASSERT_TRUE(r.ok()) << r.erro().toStdString();
        ASSERT_EQ(r->dias.size(), 2);
        EXPECT_EQ(r->dias[0].intervalo, caso.esperado);
        EXPECT_EQ(r->dias[1].intervalo, caso.ligado ? 60 : 0) << "each day stands alone";
        EXPECT_EQ(r->totais.intervalo, caso.esperado + r->dias[1].intervalo);
    }
}

/// CLT art. 66 and OJ 355 TST: 11 hours between a day's last exit and the next day's first entry.
TEST(MotorHoras, interjornadaNoDiaSeguinte) {
    using Batidas = std::vector<std::pair<QDate, const char*>>;
    // Expected shortfall below 11 hours of rest, charged to the day of the next entry. Exit at
    // 23:00 and entry at 08:00 is 9 hours, so 120 lands on Tuesday; 21:01 gives 10:59, so 1. A
    // Tuesday with no punches means 33 hours of rest.
    const struct {
        const char* regra;
        Batidas batidas;
        std::array<int, 3> esperado; ///< Monday, Tuesday, Wednesday
        bool ligado = true;
        bool noturno = false;
    } casos[] = {
        {"9 horas entre a saída das 23:00 e a entrada das 08:00: faltam 120",
         {{segunda, "08:00"}, {segunda, "12:00"}, {segunda, "13:00"}, {segunda, "23:00"}, {terca, "08:00"},
          {terca, "17:00"}},
         {0, 120, 0}},
        {"exatamente 11 horas: nada", {{segunda, "08:00"}, {segunda, "21:00"}, {terca, "08:00"}, {terca, "17:00"}},
         {0, 0, 0}},
        {"10:59: falta 1 minuto", {{segunda, "08:00"}, {segunda, "21:01"}, {terca, "08:00"}, {terca, "17:00"}},
         {0, 1, 0}},
        {"um dia sem trabalho no meio: conta desde a última saída",
         {{segunda, "08:00"}, {segunda, "23:00"}, {quarta, "08:00"}, {quarta, "17:00"}},
         {0, 0, 0}},
        {"sem a opção nada é lançado",
         {{segunda, "08:00"}, {segunda, "23:00"}, {terca, "08:00"}, {terca, "17:00"}},
         {0, 0, 0},
         false},
        {"turno noturno: saída às 06:00 da terça e volta às 15:00 da terça, faltam 120",
         {{segunda, "22:00"}, {terca, "06:00"}, {terca, "15:00"}, {quarta, "06:00"}},
         {0, 120, 0},
         true,
         true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        Cenario c;
        c.parametros.interjornada = caso.ligado;
        if (caso.noturno)
            c.horario = noturno("22:00", "06:00");
        for (const auto& [dia, hora] : caso.batidas)
            c.bater(dia, {hora});
        MotorHoras motor;
        const auto r = c.calcular(segunda, quarta, motor);
        ASSERT_TRUE(r.ok()) << r.erro().toStdString();
        ASSERT_EQ(r->dias.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(r->dias[i].interjornada, caso.esperado[i]) << r->dias[i].ponto.toStdString();
        EXPECT_EQ(r->totais.interjornada, caso.esperado[0] + caso.esperado[1] + caso.esperado[2]);
    }
}

TEST(MotorHoras, totaisSomamOsDiasRelatadosERotulosVaoEmCadaLinha) {
    Cenario c;
    // Labels set in the parameters must appear on each day row and on the totals row.
    c.parametros.rotulos.extra[0] = QStringLiteral("50");
    c.parametros.rotulos.extraNoturna[8] = QStringLiteral("100");
    larguras(c.parametros, 1, h(2), h(2), h(99));
    // Monday is the first example (8:00, 50 extra) and Tuesday the second (7:40, 60 extra, 20
    // absent), so the totals are 15:40, 110 extra, 20 absent and 110 in band 0.
    c.bater(segunda, {"07:40", "12:02", "12:58", "17:30"});
    c.bater(terca, {"08:20", "17:00"});
    // An observation that neither clears the day nor grants minutes only adds its text to that
    // day's note.
    c.observacoes.insert(terca, {QStringLiteral("ATRASO JUSTIFICADO"), false, 0});
    MotorHoras motor;
    const auto r = c.calcular(segunda, terca, motor);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r->dias.size(), 2);
    EXPECT_EQ(r->dias[1].nota, QStringLiteral("ATRASO JUSTIFICADO"));
    EXPECT_TRUE(r->dias[0].nota.isEmpty());
    conferir(r->totais, {{}, "TOTAIS", h(15, 40), 110, 20, 0, 0, {{0, 110}}});
    EXPECT_TRUE(r->totais.ehTotais());
    EXPECT_EQ(r->totais.matricula, QStringLiteral("00123"));
    ASSERT_TRUE(r->dias[0].rotulos);
    EXPECT_EQ(r->dias[0].rotulos->extra[0], QStringLiteral("50"));
    EXPECT_EQ(r->totais.rotulos->extraNoturna[8], QStringLiteral("100"));
}

// General totals add up across calcular calls on the same engine: two runs of the 7:40 day give
// twice each column, until zerarTotaisGerais clears them.
TEST(MotorHoras, totaisGeraisSomamFuncionariosAteSeremZerados) {
    Cenario c;
    c.bater(segunda, {"08:20", "17:00"});
    MotorHoras motor;
    ASSERT_TRUE(c.calcular(segunda, segunda, motor).ok());
    ASSERT_TRUE(c.calcular(segunda, segunda, motor).ok());
    EXPECT_EQ(motor.totaisGerais().trabalhado, 2 * h(7, 40));
    EXPECT_EQ(motor.totaisGerais().extra, 2 * 60);
    EXPECT_EQ(motor.totaisGerais().falta, 2 * 20);
    motor.zerarTotaisGerais();
    EXPECT_EQ(motor.totaisGerais().trabalhado, 0);
}

// Tuesday's marks hold 25:00, which cannot be read. The run fails with that text in the error, and
// Monday's punches, which came first, add nothing to the general totals.
TEST(MotorHoras, horarioIlegivelNumDiaDeTrabalhoInterrompeSemSomarNada) {
    Cenario c;
    c.horario.marcas[Terca] = marcas("08:00", "25:00");
    c.bater(segunda, {"08:00", "12:00"});
    MotorHoras motor;
    const auto r = c.calcular(segunda, terca, motor);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.erro().contains(QStringLiteral("25:00")));
    EXPECT_EQ(motor.totaisGerais().trabalhado, 0);
}

// Hours are padded to at least two digits, or to the given width, and are never cut: 125:05 keeps
// three digits, and width 3 turns 38:07 into "038:07".
TEST(TextoDuracao, tresDigitosQuandoPrecisa) {
    EXPECT_EQ(textoDuracao(0), QStringLiteral("00:00"));
    EXPECT_EQ(textoDuracao(h(7, 40)), QStringLiteral("07:40"));
    EXPECT_EQ(textoDuracao(h(125, 5)), QStringLiteral("125:05"));
    EXPECT_EQ(textoDuracao(h(38, 7), 3), QStringLiteral("038:07"));
}

} // namespace
