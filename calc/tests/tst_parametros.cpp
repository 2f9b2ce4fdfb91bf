/*
 * Checks how a parameter set is built and read back. parametrosPadrao gives the default record for
 * a code. The tests change single fields with define, and lerParametros turns the record into a
 * result whose ok, erro and valor are inspected. It also checks how lerLarguraFaixa reads "HH:MM"
 * widths into minutes and how primeiroCodigoLivre picks the lowest unused three-digit code. No
 * test shares state; each one starts from its own default record.
 */
#include "calc/parametros.h"

#include <gtest/gtest.h>

#include <functional>

using namespace cronvel::calc;

namespace {

// Hours above 23 are accepted (30:00 gives 1800, 99:00 gives 5940), and so is a leading blank
// before a one-digit hour. Every malformed text reads as 0: empty, blanks around the colon, 75
// minutes, letters, or no colon.
TEST(Parametros, largurasDeFaixaAcimaDe23Horas) {
    const struct {
        const char* texto;
        int minutos;
    } casos[] = {{"30:00", 30 * 60}, {"24:00", 24 * 60}, {"07:30", 7 * 60 + 30}, {" 7:30", 7 * 60 + 30},
                 {"99:00", 99 * 60}, {"", 0},          {"  :  ", 0},         {"07:75", 0},
                 {"ab:cd", 0},       {"0730", 0}};
    for (const auto& c : casos) {
        // The trace labels a failure with the input text, so the failing row of the table can be
        // told apart.
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(lerLarguraFaixa(QString::fromLatin1(c.texto)), c.minutos);
    }
}

TEST(Parametros, padroesDaCriacaoLidosPeloCalculo) {
    // What parametrosPadrao writes for code "004" must be what lerParametros reads back, so a
    // default changed on one side only fails here.
    const auto p = lerParametros(parametrosPadrao(QStringLiteral("004")));
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p->codigo, QStringLiteral("004"));
    EXPECT_EQ(p->toleraFalta, 10);
    EXPECT_EQ(p->toleraExtra, 10);
    EXPECT_EQ(p->intervaloDuasBatidas, 10);
    // 6 * 60 = 360 minutes.
    EXPECT_EQ(p->horasFim, 6 * 60);
    EXPECT_TRUE(p->extraAntes && p->extraEntre && p->extraDepois);
    EXPECT_FALSE(p->compensarFaltaComExtra);
    EXPECT_FALSE(p->separarNoturna);
    EXPECT_EQ(p->tolerancias, (std::array<int, 4>{5, 5, 5, 5}));
    EXPECT_EQ(p->tipoExtra, (std::array<int, 8>{1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(p->acumulo, Acumulo::Diario);
    // Both width tables compare equal to a default-constructed PorTipoEFaixa, so a fresh set has
    // no band widths.
    EXPECT_EQ(p->larguras, PorTipoEFaixa<int>{});
    EXPECT_EQ(p->largurasNoturnas, PorTipoEFaixa<int>{});
    // The night window and COMP_ATRASO_EXTRA are checked on the raw record rather than on the
    // parsed Parametros.
    const auto r = parametrosPadrao(QStringLiteral("004"));
    EXPECT_EQ(r.texto(QStringLiteral("INI_HORA_NOTURNA")), QStringLiteral("22:00"));
    EXPECT_EQ(r.texto(QStringLiteral("FIM_HORA_NOTURNA")), QStringLiteral("05:00"));
    EXPECT_FALSE(r.flag(QStringLiteral("COMP_ATRASO_EXTRA")));
}

TEST(Parametros, leituraDeCamposDaLinha) {
    // Each define below overwrites one field of the default record, and the same record is then
    // parsed once.
    auto linha = parametrosPadrao(QStringLiteral("001"));
    linha.define(QStringLiteral("TIPOEXTRASABADO"), QStringLiteral("2"));
    linha.define(QStringLiteral("TIPOEXTRADOMINGO"), QStringLiteral("3"));
    // Types 2 and 3 are kept, but 7 falls back to type 1, as the Feriado expectation shows.
    linha.define(QStringLiteral("TIPOEXTRAFERIADO"), QStringLiteral("7"));
    // TIPOACUMULOEXTRAS "1" turns the default Diario accumulation into Semanal.
    linha.define(QStringLiteral("TIPOACUMULOEXTRAS"), QStringLiteral("1"));
    // The field name carries type 2 and band 3, and the value lands at larguras[indiceFaixa(2, 3)]
    // as 1800 minutes.
    linha.define(QStringLiteral("EXTRATIPO2F3"), QStringLiteral("30:00"));
    // "01:15" reads as 75 minutes into the night width table at type 1, band 2.
    linha.define(QStringLiteral("EXTRANOTURNATIPO1F2"), QStringLiteral("01:15"));
    // The value columns stay as text in rotulos.extra and are not parsed as numbers.
    linha.define(QStringLiteral("VALOREXTRATIPO3F1"), QStringLiteral("100"));
    // TEMPOAPROX3 feeds tolerancias[2]; the default there is 5, so the 0 shows the unreadable text
    // was read as no snapping.
    linha.define(QStringLiteral("TEMPOAPROX3"), QStringLiteral("xx:yy"));
    const auto p = lerParametros(linha);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p->tipoExtra[Sabado], 2);
    EXPECT_EQ(p->tipoExtra[Domingo], 3);
    EXPECT_EQ(p->tipoExtra[Feriado], 1) << "any other value is type 1";
    EXPECT_EQ(p->acumulo, Acumulo::Semanal);
    EXPECT_EQ(p->larguras[indiceFaixa(2, 3)], 30 * 60);
    EXPECT_EQ(p->largurasNoturnas[indiceFaixa(1, 2)], 75);
    EXPECT_EQ(p->rotulos.extra[indiceFaixa(3, 1)], QStringLiteral("100"));
    EXPECT_EQ(p->tolerancias[2], 0) << "an unreadable snapping tolerance means no snapping";
}

// Each row pairs a label, a change made to a fresh default record for "001", and a check on the
// parsed Parametros. std::function gives every row the same member types.
TEST(Parametros, opcoesDaLegislacao) {
    using cronvel::storage::Registro;
    const struct {
        const char* regra;
        std::function<void(Registro&)> alterar;
        std::function<void(const Parametros&)> conferir;
    } casos[] = {
        {"the defaults of a new set change nothing", [](Registro&) {},
         [](const Parametros& p) {
             EXPECT_FALSE(p.horaNoturnaReduzida);
             // reduzHoraNoturna() is not the flag alone: a later row sets the flag with window 1
             // and still gets false.
             EXPECT_FALSE(p.reduzHoraNoturna());
             EXPECT_EQ(p.janelaNoturna, JanelaNoturna::Urbana);
             // Times are minutes from midnight: 22 * 60 = 1320 and 5 * 60 = 300, so the end is
             // smaller than the start.
             EXPECT_EQ(p.inicioNoite(), 22 * 60);
             EXPECT_EQ(p.fimNoite(), 5 * 60);
             // Per-mark tolerance is off by default, while the daily tolerance still reads 10.
             EXPECT_FALSE(p.toleranciaPorMarcacao());
             EXPECT_EQ(p.toleranciaDiaria, 10);
             EXPECT_FALSE(p.prorrogarNoturno);
             EXPECT_FALSE(p.dsr || p.dsrAtraso || p.dsrFeriado);
             EXPECT_FALSE(p.intervaloMinimo);
             EXPECT_FALSE(p.interjornada);
         }},
        {"rest break", [](Registro& r) { r.define(QStringLiteral("INTERVALOMINIMO"), true); },
         [](const Parametros& p) { EXPECT_TRUE(p.intervaloMinimo); }},
        {"rest between days", [](Registro& r) { r.define(QStringLiteral("INTERJORNADA"), true); },
         [](const Parametros& p) { EXPECT_TRUE(p.interjornada); }},
        {"weekly rest options",
         [](Registro& r) {
             for (const char* campo : {"DSR", "DSRATRASO", "DSRFERIADO"})
                 r.define(QString::fromLatin1(campo), true);
         },
         [](const Parametros& p) { EXPECT_TRUE(p.dsr && p.dsrAtraso && p.dsrFeriado); }},
        {"night extension", [](Registro& r) { r.define(QStringLiteral("PRORROGANOTURNO"), true); },
         [](const Parametros& p) { EXPECT_TRUE(p.prorrogarNoturno); }},
        {"a set stored before the options existed reads as the defaults",
         [](Registro& r) {
             // The record is rebuilt without the fields that start with TOLERANCIA and without
             // JANELANOTURNA and HORANOTURNAREDUZIDA, so lerParametros must fill defaults for
             // these absent fields instead of failing.
             Registro antigo;
             for (const QString& campo : r.campos())
                 if (!campo.startsWith(QLatin1String("TOLERANCIA")) &&
                     campo != QLatin1String("JANELANOTURNA") && campo != QLatin1String("HORANOTURNAREDUZIDA"))
                     antigo.define(campo, r.valor(campo));
             // r is replaced in place because the loop parses the same linha object after alterar
             // returns.
             r = antigo;
         },
         [](const Parametros& p) {
             EXPECT_FALSE(p.horaNoturnaReduzida);
             EXPECT_EQ(p.janelaNoturna, JanelaNoturna::Urbana);
             // With TOLERANCIAMARCACAO absent, the per-mark value reads 0 and the daily limit
             // still reads 10.
             EXPECT_EQ(p.toleranciaMarcacao, 0);
             EXPECT_EQ(p.toleranciaDiaria, 10);
         }},
        {"reduced night hour on the urban window",
         [](Registro& r) { r.define(QStringLiteral("HORANOTURNAREDUZIDA"), true); },
         [](const Parametros& p) { EXPECT_TRUE(p.reduzHoraNoturna()); }},
        {"rural agriculture window 21:00-05:00 does not reduce",
         [](Registro& r) {
             r.define(QStringLiteral("HORANOTURNAREDUZIDA"), true);
             // Window 1 runs from 1260 to 300 minutes, and with it the reduced night hour stays
             // off even though its flag is set.
             r.define(QStringLiteral("JANELANOTURNA"), 1);
         },
         [](const Parametros& p) {
             EXPECT_EQ(p.inicioNoite(), 21 * 60);
             EXPECT_EQ(p.fimNoite(), 5 * 60);
             EXPECT_FALSE(p.reduzHoraNoturna());
         }},
        {"rural livestock window 20:00-04:00",
         [](Registro& r) { r.define(QStringLiteral("JANELANOTURNA"), 2); },
         [](const Parametros& p) {
             // Window 2 gives 20 * 60 = 1200 to 4 * 60 = 240.
             EXPECT_EQ(p.inicioNoite(), 20 * 60);
             EXPECT_EQ(p.fimNoite(), 4 * 60);
         }},
        {"an unknown window is the urban one",
         [](Registro& r) { r.define(QStringLiteral("JANELANOTURNA"), 7); },
         [](const Parametros& p) { EXPECT_EQ(p.janelaNoturna, JanelaNoturna::Urbana); }},
        {"per-mark tolerance on with its daily limit",
         [](Registro& r) {
             // A per-mark value of 5 turns toleranciaPorMarcacao() on, and the daily limit of 8
             // replaces the default 10.
             r.define(QStringLiteral("TOLERANCIAMARCACAO"), 5);
             r.define(QStringLiteral("TOLERANCIADIARIA"), 8);
         },
         [](const Parametros& p) {
             EXPECT_TRUE(p.toleranciaPorMarcacao());
             EXPECT_EQ(p.toleranciaMarcacao, 5);
             EXPECT_EQ(p.toleranciaDiaria, 8);
         }},
        {"a negative per-mark tolerance is off",
         [](Registro& r) { r.define(QStringLiteral("TOLERANCIAMARCACAO"), -3); },
         [](const Parametros& p) { EXPECT_FALSE(p.toleranciaPorMarcacao()); }},
    };
    // Every row starts again from parametrosPadrao, so a change made by one row never reaches the
    // next.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        auto linha = parametrosPadrao(QStringLiteral("001"));
        c.alterar(linha);
        const auto p = lerParametros(linha);
        // ASSERT_TRUE returns from the whole test body, so a parse failure here skips the rows
        // after it.
        ASSERT_TRUE(p.ok());
        c.conferir(p.valor());
    }
}

// QTD_HORAS_FIM is handled unlike TEMPOAPROX: unreadable text fails the whole read, and the error
// names the offending value.
TEST(Parametros, horasFimIlegivelInterrompe) {
    auto linha = parametrosPadrao(QStringLiteral("001"));
    linha.define(QStringLiteral("QTD_HORAS_FIM"), QStringLiteral("6h"));
    const auto p = lerParametros(linha);
    ASSERT_FALSE(p.ok());
    EXPECT_TRUE(p.erro().contains(QStringLiteral("6h")));
}

// An empty list gives "001". The gap at 003 is found before the code after 004, and with all 999
// codes taken the result is an empty string.
TEST(Parametros, primeiroCodigoLivrePreencheLacunas) {
    EXPECT_EQ(primeiroCodigoLivre({}), QStringLiteral("001"));
    EXPECT_EQ(primeiroCodigoLivre({QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("004")}),
              QStringLiteral("003"));
    QStringList todos;
    // arg(i, 3, 10, '0') pads to three decimal digits, so the list runs from "001" to "999".
    for (int i = 1; i <= 999; ++i)
        todos << QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    EXPECT_TRUE(primeiroCodigoLivre(todos).isEmpty());
}

} // namespace
