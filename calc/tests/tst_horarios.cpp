/*
 * Tests the schedule rules used by the calculation. It covers placing two periods of marks in
 * minutes on a line that runs past midnight, resolving which marks apply on a date (flexible
 * shift, holiday, weekday), validating a schedule row before it is saved, copying display hours
 * into the per-day marks, and the defaults of a new row. diurno and linhaDiurna build the same
 * Monday-to-Friday 08:00–12:00, 13:00–17:00 schedule, one as a HorarioTrabalho and one as a stored
 * Registro.
 */
#include "calc/horarios.h"

#include <gtest/gtest.h>

using namespace cronvel::calc;
using cronvel::storage::Registro;

namespace {

// Dereferences the optional without a check, so it is only given valid hh:mm texts.
int m(const char* hhmm) { return *lerMinutos(QString::fromLatin1(hhmm)); }

TEST(Horarios, quatroDisposicoesDeDoisPeriodosEPrevisto) {
    // Each case gives the four marks, the expected second period in minutes and the expected
    // total. A mark earlier than the one before it moves past 1440. For example, 22:00–02:00 then
    // 03:00–06:00 places the second period at 1620–1800 and totals 240 + 180 = 420.
    const struct {
        const char* regra;
        const char *p1s, *p1e, *p2s, *p2e;
        int s2, e2, previsto;
        bool atravessa;
    } casos[] = {
        {"diurno", "08:00", "12:00", "13:00", "17:00", m("13:00"), m("17:00"), 8 * 60, false},
        {"1º período atravessa a meia-noite", "22:00", "02:00", "03:00", "06:00", 1440 + m("03:00"),
         1440 + m("06:00"), 7 * 60, true},
        {"2º período atravessa a meia-noite", "14:00", "18:00", "19:00", "00:30", m("19:00"), 1440 + 30,
         9 * 60 + 30, true},
        {"2º período depois da meia-noite", "18:00", "23:00", "00:30", "03:00", 1440 + 30, 1440 + m("03:00"),
         5 * 60 + 150, true},
    };
    // In the last case the second period starts on the clock before the first ends, so it goes to
    // the next day at 1470–1620, for 300 + 150 minutes.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        const auto p = posicionarPeriodos(m(c.p1s), m(c.p1e), m(c.p2s), m(c.p2e));
        ASSERT_TRUE(p.has_value());
        EXPECT_TRUE(p->doisPeriodos);
        EXPECT_EQ(p->s1, m(c.p1s));
        EXPECT_EQ(p->s2, c.s2);
        EXPECT_EQ(p->e2, c.e2);
        EXPECT_EQ(p->previsto(), c.previsto);
        EXPECT_EQ(p->atravessaMeiaNoite, c.atravessa);
    }
    // -1 for both second-period marks means a single period; 22:00–06:00 ends at 1440 + 360 =
    // 1800, which is 480 minutes.
    const auto noturno = posicionarPeriodos(m("22:00"), m("06:00"), -1, -1);
    ASSERT_TRUE(noturno.has_value());
    EXPECT_FALSE(noturno->doisPeriodos);
    EXPECT_EQ(noturno->e1, 1440 + m("06:00"));
    EXPECT_EQ(noturno->previsto(), 8 * 60);
    // A second period whose start equals its end cannot be placed, so no value is returned.
    EXPECT_FALSE(posicionarPeriodos(m("08:00"), m("12:00"), m("13:00"), m("13:00")).has_value());
}

HorarioTrabalho diurno() {
    HorarioTrabalho h;
    h.codigo = QStringLiteral("001");
    for (int dia = Segunda; dia <= Sexta; ++dia) {
        h.trabalha[dia] = true;
        h.marcas[dia] = {QStringLiteral("08:00"), QStringLiteral("12:00"), QStringLiteral("13:00"),
                         QStringLiteral("17:00")};
    }
    // Holiday marks are set but the holiday is never flagged as working, which the holiday check
    // below relies on.
    h.marcas[Feriado] = {QStringLiteral("09:00"), QStringLiteral("11:00"), {}, {}};
    return h;
}

TEST(Horarios, resolucaoPorMovelFeriadoEDiaDaSemana) {
    Parametros p;
    p.tipoExtra[Feriado] = 3;
    p.tipoExtra[Segunda] = 2;
    DiasRelatorio dias = todosOsDias();
    // Holidays are left out of the report days, so a resolved holiday is expected not to be
    // included.
    dias[Feriado] = false;
    ResolvedorHorario r(diurno(), p, dias);
    const QDate segunda(2007, 3, 5), terca(2007, 3, 6), domingo(2007, 3, 4);
    r.definirFeriados({segunda, terca});
    r.definirTurnos({{segunda, Turno{true, {QStringLiteral("10:00"), QStringLiteral("14:00"), {}, {}}}}});

    // Monday is both a holiday and a shift day, and the shift wins. It gets marker M, Monday's
    // origin and extra type (2, not 3), and 10:00–14:00 gives 240 minutes.
    const auto movel = r.resolver(segunda);
    ASSERT_TRUE(movel.ok());
    EXPECT_EQ(movel->marcador, QLatin1Char('M'));
    EXPECT_EQ(origemDia(movel->origem), QStringLiteral("Seg"));
    EXPECT_EQ(movel->tipoExtra, 2);
    EXPECT_TRUE(movel->incluido);
    EXPECT_EQ(movel->previsto, 4 * 60);

    // A holiday without a shift takes type 3 but no work, 0 minutes and 00:00 marks, even though
    // holiday marks 09:00–11:00 exist.
    const auto feriado = r.resolver(terca);
    ASSERT_TRUE(feriado.ok());
    EXPECT_EQ(feriado->marcador, QLatin1Char('F'));
    EXPECT_EQ(origemDia(feriado->origem), QStringLiteral("Fer"));
    EXPECT_EQ(feriado->tipoExtra, 3);
    EXPECT_FALSE(feriado->incluido);
    EXPECT_FALSE(feriado->trabalho);
    EXPECT_EQ(feriado->marcas[0], QStringLiteral("00:00"));
    EXPECT_EQ(feriado->previsto, 0);

    const auto folga = r.resolver(domingo);
    ASSERT_TRUE(folga.ok());
    EXPECT_TRUE(folga->marcador.isNull());
    EXPECT_EQ(origemDia(folga->origem), QStringLiteral("Dom"));
    // A Sunday off has no marker and only its first period set to zero.
    EXPECT_EQ(folga->marcas, (Marcas{QStringLiteral("00:00"), QStringLiteral("00:00"), {}, {}}));
}

Registro linhaDiurna() {
    Registro r = horarioPadrao(QStringLiteral("001"));
    for (int dia = Segunda; dia <= Sexta; ++dia) {
        r.define(campoMarcaDia(dia, 0), QStringLiteral("08:00"));
        r.define(campoMarcaDia(dia, 1), QStringLiteral("12:00"));
        r.define(campoMarcaDia(dia, 2), QStringLiteral("13:00"));
        r.define(campoMarcaDia(dia, 3), QStringLiteral("17:00"));
    }
    return r;
}

TEST(Horarios, validacaoAoGravarRecusaDiasQueOCalculoNaoPosiciona) {
    EXPECT_TRUE(validarHorario(linhaDiurna()).ok());
    const struct {
        const char* regra;
        const char *p1s, *p1e, *p2s, *p2e;
    } recusados[] = {
        {"1º período vazio com o 2º preenchido", "", "", "13:00", "17:00"},
        {"início igual ao fim", "08:00", "08:00", "", ""},
        {"2º período de início igual ao fim", "08:00", "12:00", "13:00", "13:00"},
        {"hora inválida", "08:00", "24:30", "", ""},
    };
    for (const auto& c : recusados) {
        SCOPED_TRACE(c.regra);
        Registro r = linhaDiurna();
        // Every rejected case is written over Wednesday's marks, so the error is expected to start
        // with that day's name.
        const char* marcas[4] = {c.p1s, c.p1e, c.p2s, c.p2e};
        for (int i = 0; i < 4; ++i)
            r.define(campoMarcaDia(Quarta, i), QString::fromLatin1(marcas[i]));
        const auto s = validarHorario(r);
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(s.erro().startsWith(QStringLiteral("Quarta: "))) << s.erro().toStdString();
    }
    Registro folgaInvalida = linhaDiurna();
    folgaInvalida.define(campoMarcaDia(Sabado, 0), QStringLiteral("99:99"));
    EXPECT_TRUE(validarHorario(folgaInvalida).ok()) << "the marks of a day off are never read";
    Registro semNada = horarioPadrao(QStringLiteral("002"));
    EXPECT_FALSE(validarHorario(semNada).ok()) << "work days without any mark nor display schedule";
}

TEST(Horarios, aplicarHorasSoComOPrimeiroPeriodo) {
    Registro r = horarioPadrao(QStringLiteral("001"));
    // Saturday is flagged as working on top of the default Monday-to-Friday flags.
    r.define(QStringLiteral("SAB"), true);
    r.define(QStringLiteral("INI1"), QStringLiteral("07:00"));
    r.define(QStringLiteral("FIM1"), QStringLiteral("11:00"));
    // The masked blank for the second start leaves mark 2 of every day as it was.
    r.define(QStringLiteral("INI2"), QStringLiteral("  :  "));
    r.define(campoMarcaDia(Segunda, 2), QStringLiteral("13:00"));
    r.define(campoMarcaDia(Domingo, 0), QStringLiteral("05:00"));
    // Copies the display hours only into days whose flag is set. Sunday, unflagged, keeps its
    // 05:00 and the holiday stays blank.
    aplicarHoras(r);
    EXPECT_EQ(r.texto(campoMarcaDia(Segunda, 0)), QStringLiteral("07:00"));
    EXPECT_EQ(r.texto(campoMarcaDia(Segunda, 1)), QStringLiteral("11:00"));
    EXPECT_EQ(r.texto(campoMarcaDia(Segunda, 2)), QStringLiteral("13:00")) << "blank display leaves the mark";
    EXPECT_EQ(r.texto(campoMarcaDia(Sabado, 0)), QStringLiteral("07:00"));
    // Read by its raw field name, this mark is also expected to get 07:00.
    EXPECT_EQ(r.texto(QStringLiteral("TER_P1INI")), QStringLiteral("07:00"));
    EXPECT_EQ(r.texto(campoMarcaDia(Domingo, 0)), QStringLiteral("05:00")) << "unmarked day untouched";
    EXPECT_TRUE(r.texto(campoMarcaDia(Feriado, 0)).isEmpty());
}

TEST(Horarios, criacaoMarcaSegundaASexta) {
    const Registro r = horarioPadrao(QStringLiteral("003"));
    EXPECT_EQ(r.texto(QStringLiteral("CODIGO")), QStringLiteral("003"));
    // Flags by day index 0 to 7: only indexes 1 to 5 are set, which is the range the
    // Segunda..Sexta loops cover.
    const bool esperado[8] = {false, true, true, true, true, true, false, false};
    for (int dia = 0; dia < 8; ++dia)
        EXPECT_EQ(r.flag(campoFlagDia(dia)), esperado[dia]) << campoFlagDia(dia).toStdString();
}

} // namespace
