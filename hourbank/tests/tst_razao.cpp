/*
 * Unit tests for the hour bank, all of them table-driven or example-based. apurarDia turns one
 * computed day's overtime bands, time owed and authorised minutes into bank credit and debit under
 * a RegraBanco. reproduzir replays daily movements in date order up to an end date, giving ledger
 * lines with a running balance, an expiry date on each credit and an extra line on the day unused
 * credit expires. resumirMes sums those lines over one bank month whose bounds come from the
 * closing day. The remaining tests cover bank-month arithmetic, reading the rule from a stored
 * record, parsing and formatting of time text, and the filter that drops authorised overtime from
 * a report.
 */
#include "hourbank/apuracao.h"
#include "hourbank/razao.h"

#include "core/storage/registro.h"

#include <gtest/gtest.h>

using namespace cronvel;
using namespace cronvel::hourbank;

namespace {

// Shorthand so expected dates read as year, month, day.
QDate dia(int ano, int mes, int d) {
    return QDate(ano, mes, d);
}

/// Bank on; type 1 band 1 at 100%, band 2 at 150% (1 hour credits 1:30), band 3 stays paid;
/// night band 1 at 200%.
RegraBanco regraBase() {
    RegraBanco r;
    r.ativo = true;
    // Factors are percentages, so 150 turns 60 minutes into 90 of credit; band 3 gets no factor,
    // and the first case shows its minutes then send nothing to the bank.
    r.fator[calc::indiceFaixa(1, 1)] = 100;
    r.fator[calc::indiceFaixa(1, 2)] = 150;
    r.fatorNoturno[calc::indiceFaixa(1, 1)] = 200;
    return r;
}

// Builds one day's result with type 1 overtime minutes per band and night minutes in band 1; extra
// is the sum of the three bands, and the punch string is fixed whatever the numbers.
calc::DayResult diaComFaixas(int b1, int b2, int b3, int noturna1 = 0) {
    calc::DayResult d;
    d.data = dia(2026, 3, 4);
    d.ponto = QStringLiteral(" - 08:00 - 12:00 - 13:00 - 20:00");
    d.faixas[calc::indiceFaixa(1, 1)] = b1;
    d.faixas[calc::indiceFaixa(1, 2)] = b2;
    d.faixas[calc::indiceFaixa(1, 3)] = b3;
    d.faixasNoturnas[calc::indiceFaixa(1, 1)] = noturna1;
    d.extra = b1 + b2 + b3;
    return d;
}

TEST(ApurarDia, creditosPorFaixaComFatoresELimites) {
    // Credit is in bank minutes after factors, aoBanco in raw minutes taken from each band: 120 at
    // 100% plus 60 at 150% gives 120 + 90 = 210. With a daily limit of 180, band 1 fills 120 and
    // the 60 left take 40 raw minutes of band 2, since 40 × 1.5 = 60. With 30 left in the month
    // only 30 of band 1's 120 go. One minute at 150% is 1.5 and rounds to 2.
    const struct {
        const char* regra;
        int b1, b2, b3, noturna1;
        int limiteDia, restanteMes;
        int credito, aoBanco1, aoBanco2, aoBanco3, aoBancoNoturno1;
    } casos[] = {
        {"band 1 at 100%, band 2 at 150%, band 3 stays paid", 120, 60, 30, 0, 0, -1, 120 + 90, 120, 60, 0, 0},
        {"night band 1 at 200%", 0, 0, 0, 45, 0, -1, 90, 0, 0, 0, 45},
        {"daily limit reached by band 1: band 2 stays paid", 120, 60, 0, 0, 120, -1, 120, 120, 0, 0, 0},
        {"daily limit inside band 2: 40 minutes at 150% fill the last hour", 120, 60, 0, 0, 180, -1, 180, 120,
         40, 0, 0},
        {"what is left of the month's limit", 120, 0, 0, 0, 0, 30, 30, 30, 0, 0, 0},
        {"month's limit already used", 120, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"the smaller of the two limits", 120, 0, 0, 0, 60, 90, 60, 60, 0, 0, 0},
        {"1 minute at 150% rounds half up", 0, 1, 0, 0, 0, -1, 2, 0, 1, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        RegraBanco r = regraBase();
        r.limiteDia = c.limiteDia;
        // limiteDia 0 and restanteMes -1 are what the cases use when that limit should not apply;
        // restanteMes 0 means the month's limit is used up.
        const ApuracaoDia a = apurarDia(r, diaComFaixas(c.b1, c.b2, c.b3, c.noturna1), c.restanteMes);
        EXPECT_EQ(a.credito, c.credito);
        EXPECT_EQ(a.aoBanco[calc::indiceFaixa(1, 1)], c.aoBanco1);
        EXPECT_EQ(a.aoBanco[calc::indiceFaixa(1, 2)], c.aoBanco2);
        EXPECT_EQ(a.aoBanco[calc::indiceFaixa(1, 3)], c.aoBanco3);
        EXPECT_EQ(a.aoBancoNoturno[calc::indiceFaixa(1, 1)], c.aoBancoNoturno1);
        // None of these days has time owed, so debit stays zero in every case.
        EXPECT_EQ(a.debito, 0);
    }
}

// The same date twice: a full absence with no punches owing 480, and a day with punches but 20
// minutes late; the two rule flags choose which kind debits the bank.
TEST(ApurarDia, debitosDeFaltaEAtraso) {
    calc::DayResult falta;
    falta.data = dia(2026, 3, 5);
    falta.ponto = QStringLiteral("Falta");
    falta.falta = 480;
    calc::DayResult atraso = falta;
    atraso.ponto = QStringLiteral(" - 08:20 - 12:00 - 13:00 - 17:00");
    atraso.falta = 20;
    const struct {
        const char* regra;
        bool debitaFalta, debitaAtraso;
        int debitoFalta, debitoAtraso;
    } casos[] = {
        {"neither debits", false, false, 0, 0},
        {"a day's absence debits its planned time", true, false, 480, 0},
        {"time owed on a day with punches debits it", false, true, 0, 20},
        {"both", true, true, 480, 20},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        RegraBanco r = regraBase();
        r.debitaFalta = c.debitaFalta;
        r.debitaAtraso = c.debitaAtraso;
        EXPECT_EQ(apurarDia(r, falta, -1).debito, c.debitoFalta);
        EXPECT_EQ(apurarDia(r, atraso, -1).debito, c.debitoAtraso);
        // Time owed never produces credit, whatever the flags.
        EXPECT_EQ(apurarDia(r, falta, -1).credito, 0);
    }
}

// With the bank off nothing is computed even though the day has overtime, time owed and
// debitaFalta on; aoBanco stays all zeros.
TEST(ApurarDia, bancoDesligadoNaoApuraNada) {
    RegraBanco r = regraBase();
    r.ativo = false;
    r.debitaFalta = true;
    calc::DayResult d = diaComFaixas(120, 60, 0);
    d.falta = 30;
    const ApuracaoDia a = apurarDia(r, d, -1);
    EXPECT_EQ(a.credito, 0);
    EXPECT_EQ(a.debito, 0);
    EXPECT_EQ(a.aoBanco, PorTipoEFaixa<int>{});
}

TEST(ApurarDia, extrasNaoAutorizadasVaoAoBanco) {
    RegraBanco r;
    r.ativo = true;
    // The fourth argument of apurarDia is the authorised minutes, taken from band 1 first: 60
    // authorised use all of band 1's 60, leaving band 2's 30 for the bank at 100%.
    r.naoAutorizadaAoBanco = true; // every factor 0: without the rule nothing would go to the bank
    const struct {
        const char* regra;
        int autorizado, credito, aoBanco1, aoBanco2;
    } casos[] = {
        {"nothing authorised: all 90 minutes to the bank at 100%", 0, 90, 60, 30},
        {"the first hour authorised stays paid", 60, 30, 0, 30},
        {"all authorised: nothing to the bank", 120, 0, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        const ApuracaoDia a = apurarDia(r, diaComFaixas(60, 30, 0), -1, c.autorizado);
        EXPECT_EQ(a.credito, c.credito);
        EXPECT_EQ(a.aoBanco[calc::indiceFaixa(1, 1)], c.aoBanco1);
        EXPECT_EQ(a.aoBanco[calc::indiceFaixa(1, 2)], c.aoBanco2);
    }
    r.naoAutorizadaAoBanco = false;
    EXPECT_EQ(apurarDia(r, diaComFaixas(60, 30, 0), -1, 0).credito, 0)
        << "without the rule the factors decide";
}

// Builds one day's movement; folga is minutes of a compensatory day off drawn from the bank,
// ajuste a signed manual adjustment.
MovimentoDia mov(QDate data, int credito, int debito = 0, int folga = 0, int ajuste = 0) {
    MovimentoDia m;
    m.data = data;
    m.credito = credito;
    m.debito = debito;
    m.folga = folga;
    m.ajuste = ajuste;
    return m;
}

// Expected ledger line: vencido is the minutes expiring on that date, saldo the balance after the
// line, vencimento the expiry a credit line carries and null on the others.
struct Linha {
    QDate data;
    int vencido;
    int saldo;
    QDate vencimento;
};

// The size check is an ASSERT so a length mismatch stops the test before indexing past the shorter
// list.
void conferir(const QList<MovimentoDia>& obtidas, const QList<Linha>& esperadas) {
    ASSERT_EQ(obtidas.size(), esperadas.size());
    for (qsizetype i = 0; i < obtidas.size(); ++i) {
        SCOPED_TRACE(esperadas[i].data.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(obtidas[i].data, esperadas[i].data);
        EXPECT_EQ(obtidas[i].vencido, esperadas[i].vencido);
        EXPECT_EQ(obtidas[i].saldo, esperadas[i].saldo);
        EXPECT_EQ(obtidas[i].vencimento, esperadas[i].vencimento);
    }
}

TEST(Razao, creditoNaoUsadoVenceEmSeisMesesParaPagamento) {
    RegraBanco r = regraBase(); // 6 months
    // Credit is used oldest first; expiry falls on the same day number six months later, and the
    // expiry line takes what is left, bringing saldo to 0.
    const auto linhas =
        reproduzir(r, {mov(dia(2026, 1, 15), 120), mov(dia(2026, 3, 10), 0, 30)}, dia(2026, 7, 31));
    // 2:00 credited on 15/01, 0:30 used on 10/03; the 1:30 left expires on 15/07 and is paid.
    conferir(linhas, {{dia(2026, 1, 15), 0, 120, dia(2026, 7, 15)},
                      {dia(2026, 3, 10), 0, 90, {}},
                      {dia(2026, 7, 15), 90, 0, {}}});
    EXPECT_EQ(reproduzir(r, {mov(dia(2026, 1, 15), 120)}, dia(2026, 7, 14)).size(), 1)
        << "the day before it expires the credit is still there";
}

TEST(Razao, validadesDeUmEDozeMeses) {
    // Starting on 31/01, one month later clamps to 28/02 in 2026, while twelve months keep
    // 31/01/2027.
    for (const auto& [meses, vence] : {std::pair{1, dia(2026, 2, 28)}, std::pair{12, dia(2027, 1, 31)}}) {
        SCOPED_TRACE(meses);
        RegraBanco r = regraBase();
        r.validadeMeses = meses;
        const auto linhas = reproduzir(r, {mov(dia(2026, 1, 31), 60)}, dia(2027, 12, 31));
        conferir(linhas, {{dia(2026, 1, 31), 0, 60, vence}, {vence, 60, 0, {}}});
    }
}

TEST(Razao, folgaCompensatoriaConsomeCredito) {
    // Each credit line keeps its own expiry while saldo is cumulative: 300 + 240 = 540, then 540 −
    // 480 = 60 after the day off.
    const auto linhas = reproduzir(
        regraBase(), {mov(dia(2026, 2, 2), 300), mov(dia(2026, 2, 3), 240), mov(dia(2026, 2, 20), 0, 0, 480)},
        dia(2026, 12, 31));
    // 5:00 + 4:00 credited, a day off of 8:00 takes all of the first and 3:00 of the second; the 1:00 left
    // expires on 03/08.
    conferir(linhas, {{dia(2026, 2, 2), 0, 300, dia(2026, 8, 2)},
                      {dia(2026, 2, 3), 0, 540, dia(2026, 8, 3)},
                      {dia(2026, 2, 20), 0, 60, {}},
                      {dia(2026, 8, 3), 60, 0, {}}});
}

TEST(Razao, folgaNumDiaDeFaltaNaoDebitaDuasVezes) {
    // A day off of 8:00 on a working day the computation debits as an absence of 8:00: the credit pays it
    // once.
    const auto linhas = reproduzir(
        regraBase(), {mov(dia(2026, 2, 2), 600), mov(dia(2026, 2, 9), 0, 480, 480)}, dia(2026, 2, 28));
    conferir(linhas, {{dia(2026, 2, 2), 0, 600, dia(2026, 8, 2)}, {dia(2026, 2, 9), 0, 120, {}}});
    // The month summary counts that day's minutes under folgas only, so debitos stays 0 and 600 −
    // 480 = 120 ends the month.
    const SaldoMes s = resumirMes(regraBase(), linhas, MesBanco{2026, 2});
    EXPECT_EQ(s.debitos, 0);
    EXPECT_EQ(s.folgas, 480);
    EXPECT_EQ(s.saldoFinal, 120);
}

// Negative balances carry no expiry; a credit first pays what is owed and only the surplus, 400 −
// 360 = 40, gets an expiry date.
TEST(Razao, debitoDeixaSaldoDevedorQueOCreditoSeguintePaga) {
    const auto linhas = reproduzir(
        regraBase(), {mov(dia(2026, 3, 2), 0, 480), mov(dia(2026, 3, 3), 120), mov(dia(2026, 3, 4), 400)},
        dia(2026, 12, 31));
    // Owing 8:00; 2:00 pays part; 6:40 pays the 6:00 left and opens a credit of 0:40, which expires.
    conferir(linhas, {{dia(2026, 3, 2), 0, -480, {}},
                      {dia(2026, 3, 3), 0, -360, {}},
                      {dia(2026, 3, 4), 0, 40, dia(2026, 9, 4)},
                      {dia(2026, 9, 4), 40, 0, {}}});
}

// A positive adjustment opens credit with the usual six-month expiry; a negative one draws on it
// like a debit, 90 − 120 = −30.
TEST(Razao, ajusteManualComSinal) {
    const auto linhas =
        reproduzir(regraBase(), {mov(dia(2026, 4, 1), 0, 0, 0, 90), mov(dia(2026, 4, 2), 0, 0, 0, -120)},
                   dia(2026, 4, 30));
    conferir(linhas, {{dia(2026, 4, 1), 0, 90, dia(2026, 10, 1)}, {dia(2026, 4, 2), 0, -30, {}}});
}

// With closing day 20, bank month 03/2026 runs 21/02 to 20/03: the 20/02 credit of 60 is the
// opening balance, 21/02's 120 counts in the month, 21/03's 30 falls in the next, so 60 + 120 − 45
// = 135.
TEST(Razao, resumoDoMesComFechamentoNoDia20) {
    RegraBanco r = regraBase();
    r.diaFechamento = 20;
    const auto linhas = reproduzir(r,
                                   {mov(dia(2026, 2, 20), 60), mov(dia(2026, 2, 21), 120),
                                    mov(dia(2026, 3, 5), 0, 45), mov(dia(2026, 3, 21), 30)},
                                   dia(2026, 3, 31));
    const SaldoMes s = resumirMes(r, linhas, MesBanco{2026, 3});
    EXPECT_EQ(s.inicio, dia(2026, 2, 21));
    EXPECT_EQ(s.fim, dia(2026, 3, 20));
    EXPECT_EQ(s.saldoInicial, 60);
    EXPECT_EQ(s.creditos, 120);
    EXPECT_EQ(s.debitos, 45);
    EXPECT_EQ(s.saldoFinal, 135);
}

// A date after the closing day belongs to the next bank month, rolling the year in December;
// closing day 0 means calendar months, and a closing day past a month's end clamps to its last
// day, so with day 30 February ends on 28/02 and March starts on 01/03. Month text needs a
// two-digit month, is read as MM/YYYY or YYYY/MM and written back as MM/YYYY.
TEST(MesBanco, mesesComDiaDeFechamento) {
    EXPECT_EQ(mesDaData(dia(2026, 3, 20), 20), (MesBanco{2026, 3}));
    EXPECT_EQ(mesDaData(dia(2026, 3, 21), 20), (MesBanco{2026, 4}));
    EXPECT_EQ(mesDaData(dia(2026, 12, 21), 20), (MesBanco{2027, 1}));
    EXPECT_EQ(mesDaData(dia(2026, 3, 31), 0), (MesBanco{2026, 3}));
    EXPECT_EQ(fimDoMes(MesBanco{2026, 2}, 30), dia(2026, 2, 28)) << "a closing day past the month's end";
    EXPECT_EQ(inicioDoMes(MesBanco{2026, 3}, 30), dia(2026, 3, 1));
    EXPECT_EQ(inicioDoMes(MesBanco{2026, 1}, 0), dia(2026, 1, 1));
    EXPECT_EQ(lerMesBanco(QStringLiteral("03/2026")), (MesBanco{2026, 3}));
    EXPECT_EQ(lerMesBanco(QStringLiteral("2026/03")).texto(), QStringLiteral("03/2026"));
    EXPECT_FALSE(lerMesBanco(QStringLiteral("13/2026")).valido());
    EXPECT_FALSE(lerMesBanco(QStringLiteral("3/2026")).valido());
}

TEST(RegraBanco, leituraDosCampos) {
    storage::Registro vazio;
    // An empty record gives the defaults: bank off, six-month validity and closing day 0.
    const RegraBanco padrao = lerRegraBanco(vazio);
    EXPECT_FALSE(padrao.ativo) << "a set stored before the bank existed has it off";
    EXPECT_EQ(padrao.validadeMeses, 6);
    EXPECT_EQ(padrao.diaFechamento, 0);

    storage::Registro p;
    p.define(QStringLiteral("BANCOHORAS"), true);
    // Factor keys name type then band: BANCOFATOR1F2 is type 1 band 2, BANCOFATNOT3F3 the night
    // factor of type 3 band 3.
    p.define(QStringLiteral("BANCOFATOR1F2"), 150);
    p.define(QStringLiteral("BANCOFATNOT3F3"), 200);
    p.define(QStringLiteral("BANCOLIMITEDIA"), QStringLiteral("02:00"));
    // Limits are read as hours:minutes, so 120:30 is 120 × 60 + 30 = 7230 minutes.
    p.define(QStringLiteral("BANCOLIMITEMES"), QStringLiteral("120:30"));
    p.define(QStringLiteral("BANCOVALIDADE"), 12);
    p.define(QStringLiteral("BANCOFECHAMENTO"), 20);
    const RegraBanco r = lerRegraBanco(p);
    EXPECT_TRUE(r.ativo);
    EXPECT_EQ(r.fator[calc::indiceFaixa(1, 2)], 150);
    EXPECT_EQ(r.fatorNoturno[calc::indiceFaixa(3, 3)], 200);
    EXPECT_EQ(r.limiteDia, 120);
    EXPECT_EQ(r.limiteMes, 120 * 60 + 30);
    EXPECT_EQ(r.validadeMeses, 12);
    EXPECT_EQ(r.diaFechamento, 20);
    // lerLimite gives 0 for empty or unreadable text and for minutes above 59; one-digit hours are
    // accepted.
    for (const auto& [texto, minutos] :
         {std::pair{"", 0}, std::pair{"ab:cd", 0}, std::pair{"10:75", 0}, std::pair{"1:05", 65}}) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(lerLimite(QString::fromLatin1(texto)), minutos);
    }
    // lerMinutosComSinal takes an optional sign and either plain minutes or hours:minutes, so
    // -010:05 is −(10 × 60 + 5) = −605.
    for (const auto& [texto, minutos] :
         {std::pair{"-30", -30}, std::pair{"+1:30", 90}, std::pair{"120", 120}, std::pair{"-010:05", -605}}) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(lerMinutosComSinal(QString::fromLatin1(texto)), std::optional<int>(minutos));
    }
    // No value comes back for empty text, words, minutes above 59, a doubled sign or a five-digit
    // number.
    for (const char* invalido : {"", "meia", "1:75", "--3", "12345"})
        EXPECT_FALSE(lerMinutosComSinal(QString::fromLatin1(invalido))) << invalido;
    p.define(QStringLiteral("BANCOVALIDADE"), 3);
    EXPECT_EQ(lerRegraBanco(p).validadeMeses, 6) << "only 1, 6 or 12 months";
}

// textoSaldo writes the magnitude as three-digit hours and minutes with no sign; situacaoSaldo
// carries the sign, D for −1 and C for 0.
TEST(Saldo, textoESituacao) {
    EXPECT_EQ(textoSaldo(90), QStringLiteral("001:30"));
    EXPECT_EQ(textoSaldo(-605), QStringLiteral("010:05"));
    EXPECT_EQ(situacaoSaldo(-1), QStringLiteral("D"));
    EXPECT_EQ(situacaoSaldo(0), QStringLiteral("C"));
}

TEST(ExtrasAutorizadas, relatorioListaSoONaoAutorizado) {
    auto diaExtra = [](const char* matricula, int d, int extra, int noturna) {
        calc::DiaOcorrencia o;
        o.matricula = QString::fromLatin1(matricula);
        o.data = dia(2026, 3, d);
        // DiaOcorrencia holds overtime as a fraction of a day, hence minutes / 1440 here and ×
        // 1440 in the checks.
        o.extra = extra / 1440.0;
        o.extraNoturno = noturna / 1440.0;
        return o;
    };
    const QHash<QString, QHash<QDate, int>> autorizadas{
        {QStringLiteral("00001"), {{dia(2026, 3, 2), 60}, {dia(2026, 3, 3), 90}, {dia(2026, 3, 4), 30}}}};
    // Authorised minutes come off day overtime first, then night: on 03/03 the 90 authorised take
    // all 60 day minutes and 30 of the 60 night ones. Days left with nothing are dropped, the rest
    // keep input order.
    const auto r = semExtrasAutorizadas({diaExtra("00001", 2, 60, 0), diaExtra("00001", 3, 60, 60),
                                         diaExtra("00001", 4, 90, 0), diaExtra("00001", 5, 45, 0),
                                         diaExtra("00002", 2, 60, 0)},
                                        autorizadas);
    // 02/03 fully authorised leaves the report; 03/03 keeps 0:30 of night overtime; 04/03 keeps 1:00;
    // 05/03 and the other employee had nothing authorised.
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0].data, dia(2026, 3, 3));
    EXPECT_EQ(qRound(r[0].extra * 1440), 0);
    EXPECT_EQ(qRound(r[0].extraNoturno * 1440), 30);
    EXPECT_EQ(qRound(r[1].extra * 1440), 60);
    EXPECT_EQ(r[2].data, dia(2026, 3, 5));
    EXPECT_EQ(qRound(r[2].extra * 1440), 45);
    EXPECT_EQ(r[3].matricula, QStringLiteral("00002"));
}

} // namespace
