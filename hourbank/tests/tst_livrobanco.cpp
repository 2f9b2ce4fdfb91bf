/*
 * Exercises the hour bank end to end on a temporary company. Punches go into PONTOS, and executar
 * runs the report with an ApuracaoBanco listener that writes each date's movements. LivroBanco
 * then reads those movements back, posts adjustments and days off, and closes months. Tests check
 * either the movements or the raw tables the bank writes: DIABANCO, BHORAS, ARQUIVO, EXTRAUTO,
 * TRATAMENTOS and TBTEMP. Parameters are changed with SQL before or between runs, and each open
 * date is recomputed from the current parameters. Order matters: a closing or reopening sees only
 * what an earlier run wrote, and closed months or company periods keep what they held when closed.
 */
#include "hourbank/apuracao.h"
#include "hourbank/fechamento.h"
#include "hourbank/livro.h"
#include "hourbank/relatorios.h"

#include "calc/execucao.h"
#include "calc/horarios.h"
#include "calc/parametros.h"
#include "core/dialogoroteiro.h"
#include "core/fechamento.h"
#include "testsupport/empresatemporaria.h"

#include <gtest/gtest.h>

using namespace cronvel;
using namespace cronvel::hourbank;
using storage::Registro;

namespace {

// Builds text from UTF-8, so literals with accents, such as the reason "Inventário", reach the
// database as written.
QString s(const char* texto) {
    return QString::fromUtf8(texto);
}
// Dates fall in 2026, in March unless another month is given; 01/03 is a Sunday, so dia(1) to
// dia(7) is one Sunday-to-Saturday week.
QDate dia(int d, int mes = 3) {
    return QDate(2026, mes, d);
}

/// A company with the day shift 08:00-12:00/13:00-17:00 (Monday to Friday) and two parameter sets with
/// type 1 widths 01:00, 01:00, 99:00: "001" with the bank on (band 1 at 100%, band 2 at 150%, band 3 paid,
/// absences debit) and "002" without it. ANA 00001 uses "001", BRUNO 00002 "002".
class LivroBancoTeste : public ::testing::Test {
protected:
    // Builds what every test shares: schedule "001" with four marks on Monday to Friday, the
    // parameter sets "001" and "002", and the two employees pointing at them.
    void SetUp() override {
        ASSERT_TRUE(empresa.valido());
        banco = empresa.banco();
        Registro horario = calc::horarioPadrao(s("001"));
        // Only Segunda to Sexta get marks, four per day: 8:00 of expected work, which is the 480
        // an absence debits.
        for (int d = calc::Segunda; d <= calc::Sexta; ++d) {
            const char* marcas[4] = {"08:00", "12:00", "13:00", "17:00"};
            for (int i = 0; i < 4; ++i)
                horario.define(calc::campoMarcaDia(d, i), s(marcas[i]));
        }
        ASSERT_TRUE(banco->inserir(s("HORATRAB"), horario).ok());
        for (const char* codigo : {"001", "002"}) {
            Registro p = calc::parametrosPadrao(s(codigo));
            // Widths of 1:00, 1:00 and 99:00 split Monday's 2:30 of overtime into 60, 60 and 30
            // minutes.
            p.define(s("EXTRATIPO1F1"), s("01:00"));
            p.define(s("EXTRATIPO1F2"), s("01:00"));
            p.define(s("EXTRATIPO1F3"), s("99:00"));
            // Only "001" turns the bank on; "002" keeps the same bands and factors, so BRUNO's
            // identical Monday shows that the rule alone decides whether anything is written.
            const bool comBanco = QLatin1String(codigo) == QLatin1String("001");
            p.define(s("BANCOHORAS"), comBanco);
            // Band 1's factor stays as calc::parametrosPadrao sets it, which the tests expect to
            // credit minute for minute; band 2 at 150% credits 90 for 60.
            p.define(s("BANCOFATOR1F2"), 150);
            // A factor of 0 keeps a band out of the bank: band 3's 0:30 stays paid and is never
            // credited.
            p.define(s("BANCOFATOR1F3"), 0);
            // Absences debit the bank; tests that need otherwise set BANCOFALTA = 0 by SQL.
            p.define(s("BANCOFALTA"), true);
            ASSERT_TRUE(banco->inserir(s("PARAMETR"), p).ok());
        }
        // ANA is the only employee under a bank rule, so BHORAS and the period report hold her
        // rows only.
        funcionario("ANA", "00001", "001");
        funcionario("BRUNO", "00002", "002");
    }

    // Each employee is active and on schedule "001"; DES_DOCTO carries the registration the bank
    // and the tests look up.
    void funcionario(const char* nome, const char* matricula, const char* parametro) {
        ASSERT_TRUE(banco
                        ->inserir(s("ARQUIVO"), Registro{{s("NOM_USER"), s(nome)},
                                                         {s("DES_DOCTO"), s(matricula)},
                                                         {s("FAIXAHORARIO"), s("001")},
                                                         {s("PARAMETRO"), s(parametro)},
                                                         {s("ATIVO"), true}})
                        .ok());
    }

    // Writes one PONTOS row per time, in the given order; a weekday with no rows is an absence.
    void bater(const char* matricula, const QDate& d, const QStringList& horas) {
        for (const QString& hora : horas)
            ASSERT_TRUE(banco
                            ->inserir(s("PONTOS"), Registro{{s("MATRICULA"), s(matricula)},
                                                            {s("DIA"), d},
                                                            {s("HORABATIDA"), hora}})
                            .ok());
    }

    // Runs the report over de..ate with a fresh ApuracaoBanco as listener; only a run with every
    // day selected feeds the bank, as execucaoSemTodosOsDiasNaoMexeNoBanco shows.
    calc::ExecucaoRelatorio executar(const QDate& de, const QDate& ate,
                                     calc::DiasRelatorio dias = calc::todosOsDias()) {
        // The listener lives only for this call; opcoes.ouvinte points at it, so the options must
        // not be kept after the call returns.
        ApuracaoBanco ouvinte(*banco, dialogo);
        calc::OpcoesExecucao opcoes;
        opcoes.inicio = de.toString(s("dd/MM/yyyy"));
        opcoes.fim = ate.toString(s("dd/MM/yyyy"));
        opcoes.dias = dias;
        opcoes.ouvinte = &ouvinte;
        return calc::executarRelatorio(*banco, *empresa.sessao().bancoTemp(), opcoes, dialogo);
    }

    QList<MovimentoDia> movimentos(const char* matricula) {
        const auto m = LivroBanco(*banco).movimentos(s(matricula));
        EXPECT_TRUE(m.ok()) << m.erro().toStdString();
        // On failure an empty list is returned, so the test fails on its EXPECT and size checks
        // instead of reading a missing value.
        return m ? m.valor() : QList<MovimentoDia>{};
    }

    /// Monday 02/03: 2:30 of overtime (bands 1:00, 1:00, 0:30) credits 1:00 + 1:30; Tuesday 03/03 is an
    /// absence of 8:00.
    void semanaDeAna() {
        // Only Monday is punched, so with BANCOFALTA set Tuesday 03/03 becomes the 8:00 absence;
        // BRUNO gets the same Monday under "002".
        bater("00001", dia(2), {s("08:00"), s("12:00"), s("13:00"), s("19:30")});
        bater("00002", dia(2), {s("08:00"), s("12:00"), s("13:00"), s("19:30")});
    }

    teste::EmpresaTemporaria empresa;
    std::shared_ptr<storage::Banco> banco;
    DialogoRoteiro dialogo;
};

TEST_F(LivroBancoTeste, execucaoGravaCreditosComFatoresEDebitoDeFalta) {
    semanaDeAna();
    ASSERT_TRUE(executar(dia(2), dia(3)).concluido());
    const auto ana = movimentos("00001");
    ASSERT_EQ(ana.size(), 2);
    EXPECT_EQ(ana[0].data, dia(2));
    EXPECT_EQ(ana[0].credito, 60 + 90) << "band 1 at 100%, band 2 at 150%, band 3 stays paid";
    EXPECT_EQ(ana[0].debito, 0);
    // BANCOVALIDADE is not set in the fixture, so validity comes from the default set: 02/03 plus
    // six months is 02/09.
    EXPECT_EQ(ana[0].vencimento, dia(2, 9)) << "six months";
    EXPECT_EQ(ana[1].data, dia(3));
    EXPECT_EQ(ana[1].debito, 480);
    EXPECT_TRUE(movimentos("00002").isEmpty()) << "a parameter set without the bank writes nothing";
    // DIABANCO keeps durations as text: the 150 credited minutes read "002:30", and the absence
    // row carries SITUACAO "D".
    const auto linhas =
        banco->consulta(s("DIABANCO"), s("SELECT HORAS, SITUACAO FROM DIABANCO ORDER BY DATA"));
    ASSERT_TRUE(linhas.ok());
    EXPECT_EQ(linhas->at(0).texto(s("HORAS")), s("002:30"));
    EXPECT_EQ(linhas->at(1).texto(s("SITUACAO")), s("D"));
}

TEST_F(LivroBancoTeste, ajusteManualFicaAoRecalcular) {
    semanaDeAna();
    ASSERT_TRUE(executar(dia(2), dia(3)).concluido());
    LivroBanco livro(*banco);
    ASSERT_TRUE(livro.lancarAjuste(s("00001"), dia(2), 30, s("Acerto do gestor")).ok());
    // A reason made only of blanks counts as none.
    EXPECT_EQ(livro.lancarAjuste(s("00001"), dia(4), 30, s("  ")).erro(), mensagemSemMotivo());
    EXPECT_EQ(livro.lancarAjuste(s("00009"), dia(4), 30, s("x")).erro(),
              mensagemFuncionarioNaoEncontrado(s("00009")));

    // Recomputed without Monday's punches: the credit goes, the adjustment and its reason stay.
    ASSERT_TRUE(banco->executa(s("PONTOS"), s("DELETE FROM PONTOS WHERE MATRICULA = '00001'")).ok());
    // With no punches at all, Monday is an absence too: the recomputed credit becomes a debit of
    // 480, while the manual 30 and its reason survive.
    ASSERT_TRUE(executar(dia(2), dia(3)).concluido());
    const auto ana = movimentos("00001");
    ASSERT_EQ(ana.size(), 2);
    EXPECT_EQ(ana[0].credito, 0);
    EXPECT_EQ(ana[0].debito, 480);
    EXPECT_EQ(ana[0].ajuste, 30);
    EXPECT_EQ(ana[0].motivo, s("Acerto do gestor"));
    EXPECT_EQ(ana[1].debito, 480);

    // A date whose only movement was computed goes when the computation no longer gives it.
    ASSERT_TRUE(banco->executa(s("PARAMETR"), s("UPDATE PARAMETR SET BANCOFALTA = 0")).ok());
    // Without absence debits 03/03 has no movement left and its row goes; 02/03 stays only because
    // of the adjustment.
    ASSERT_TRUE(executar(dia(2), dia(3)).concluido());
    const auto semFaltas = movimentos("00001");
    ASSERT_EQ(semFaltas.size(), 1);
    EXPECT_EQ(semFaltas[0].ajuste, 30);
}

TEST_F(LivroBancoTeste, fechamentoGravaSaldoEMesFechadoNaoERecalculado) {
    semanaDeAna();
    ASSERT_TRUE(executar(dia(2), dia(3)).concluido());
    LivroBanco livro(*banco);
    // The 1:00 day off on 20/03 is a movement of its own and is totalled apart from debits, as
    // FOLGAS.
    ASSERT_TRUE(livro.lancarFolga(s("00001"), dia(20), 60).ok());
    const auto regra = livro.regraDoFuncionario(s("00001"));
    ASSERT_TRUE(regra.ok());
    const QDateTime agora(dia(31), QTime(18, 0));
    // Closing March returns one summary per month closed: 150 - 480 - 60 = -390.
    const auto fechados = livro.fechar(s("00001"), regra.valor(), MesBanco{2026, 3}, agora);
    ASSERT_TRUE(fechados.ok()) << fechados.erro().toStdString();
    ASSERT_EQ(fechados->size(), 1);
    // 2:30 credited, 8:00 debited, a day off of 1:00: owing 6:30.
    EXPECT_EQ(fechados->first().saldoFinal, 150 - 480 - 60);

    const auto bhoras = banco->consulta(s("BHORAS"), s("SELECT * FROM BHORAS"));
    ASSERT_TRUE(bhoras.ok());
    ASSERT_EQ(bhoras->size(), 1);
    const Registro& b = bhoras->first();
    // BHORAS stores the period as "yyyy/MM", the balance as its magnitude "006:30" with SITUACAO
    // "D" for a debt, and the signed minutes in SALDOFINAL.
    EXPECT_EQ(b.texto(s("PERIODO")), s("2026/03"));
    EXPECT_EQ(b.texto(s("SALDO")), s("006:30"));
    EXPECT_EQ(b.texto(s("SITUACAO")), s("D"));
    EXPECT_EQ(b.inteiro(s("CREDITOS")), 150);
    EXPECT_EQ(b.inteiro(s("DEBITOS")), 480);
    EXPECT_EQ(b.inteiro(s("FOLGAS")), 60);
    EXPECT_EQ(b.inteiro(s("SALDOFINAL")), -390);
    EXPECT_EQ(b.data(s("FIM")), dia(31));
    const auto arquivo = banco->consulta(
        s("ARQUIVO"),
        s("SELECT DES_DOCTO, SALDOATUAL, SITUACAO, DATAULTIMOSALDO FROM ARQUIVO ORDER BY DES_DOCTO"));
    ASSERT_TRUE(arquivo.ok());
    // The employee's ARQUIVO row takes the same balance text and the closed month's last day,
    // 31/03.
    EXPECT_EQ(arquivo->at(0).texto(s("SALDOATUAL")), s("006:30"));
    EXPECT_EQ(arquivo->at(0).texto(s("SITUACAO")), s("D"));
    EXPECT_EQ(arquivo->at(0).data(s("DATAULTIMOSALDO")), dia(31));
    EXPECT_TRUE(arquivo->at(1).texto(s("SALDOATUAL")).isEmpty()) << "only the closed employee";

    // The closed month stays as it was: more overtime on Tuesday changes nothing, and nothing is posted.
    bater("00001", dia(3), {s("08:00"), s("12:00"), s("13:00"), s("18:00")});
    // Tuesday's new 1:00 of overtime is not credited: 03/03 is in a closed month and keeps its
    // debit of 480.
    ASSERT_TRUE(executar(dia(2), dia(3)).concluido());
    const auto ana = movimentos("00001");
    // Three dates: 02/03, 03/03 and the day off of 20/03.
    ASSERT_EQ(ana.size(), 3);
    EXPECT_EQ(ana[1].debito, 480);
    EXPECT_EQ(ana[1].credito, 0);
    // Posting into a closed month and closing it again are both refused with the same message.
    EXPECT_EQ(livro.lancarAjuste(s("00001"), dia(10), 30, s("x")).erro(),
              mensagemMesFechado(MesBanco{2026, 3}));
    EXPECT_EQ(livro.fechar(s("00001"), regra.valor(), MesBanco{2026, 3}, agora).erro(),
              mensagemMesFechado(MesBanco{2026, 3}));

    // April is open: the run writes it, and its closing starts from March's balance.
    bater("00001", dia(1, 4), {s("08:00"), s("12:00"), s("13:00"), s("18:00")});
    // The run spans the closed 31/03 and the open 01/04; April's closing opens at March's -390 and
    // holds the 60 credited for 01/04's 1:00 in band 1.
    ASSERT_TRUE(executar(dia(31), dia(1, 4)).concluido());
    const auto abril = livro.fechar(s("00001"), regra.valor(), MesBanco{2026, 4}, agora);
    ASSERT_TRUE(abril.ok()) << abril.erro().toStdString();
    EXPECT_EQ(abril->first().saldoInicial, -390);
    EXPECT_EQ(abril->first().creditos, 60);
}

TEST_F(LivroBancoTeste, fechamentoQueZeraPagaOCreditoEFechaMesesAbertosAnteriores) {
    // BANCOZERAR makes the closing pay out the credit.
    ASSERT_TRUE(banco->executa(s("PARAMETR"), s("UPDATE PARAMETR SET BANCOZERAR = 1")).ok());
    semanaDeAna();
    // Only Monday is run, so there is no absence debit and March holds 150 of credit.
    ASSERT_TRUE(executar(dia(2), dia(2)).concluido());
    LivroBanco livro(*banco);
    const auto regra = livro.regraDoFuncionario(s("00001"));
    const auto fechados =
        livro.fechar(s("00001"), regra.valor(), MesBanco{2026, 4}, QDateTime(dia(30, 4), QTime(8, 0)));
    ASSERT_TRUE(fechados.ok()) << fechados.erro().toStdString();
    ASSERT_EQ(fechados->size(), 2) << "March, still open, is closed first";
    EXPECT_EQ(fechados->at(0).pagos, 150);
    EXPECT_EQ(fechados->at(0).saldoFinal, 0);
    EXPECT_EQ(fechados->at(1).saldoInicial, 0);
    const auto ana = movimentos("00001");
    ASSERT_EQ(ana.size(), 2);
    // The payout is written as a movement on March's last day, 31/03.
    EXPECT_EQ(ana[1].data, dia(31));
    EXPECT_EQ(ana[1].pago, 150);
}

TEST_F(LivroBancoTeste, extraNaoAutorizadaVaiAoBanco) {
    // Every band paid (factor 0) but overtime not authorised goes to the bank: of Monday's 2:30, 1:00 was
    // authorised and stays paid; 1:30 is credited minute for minute.
    ASSERT_TRUE(
        banco
            ->executa(s("PARAMETR"), s("UPDATE PARAMETR SET BANCONAOAUTORIZADA = 1, BANCOFATOR1F1 = 0, "
                                       "BANCOFATOR1F2 = 0, BANCOFATOR1F3 = 0, BANCOFALTA = 0"))
            .ok());
    semanaDeAna();
    // Authorises 60 of Monday's 150 minutes of overtime; an unknown registration is refused.
    ASSERT_TRUE(autorizarExtras(*banco, s("00001"), dia(2), 60, s("Inventário")).ok());
    EXPECT_FALSE(autorizarExtras(*banco, s("00009"), dia(2), 60, {}).ok());
    ASSERT_TRUE(executar(dia(2), dia(3)).concluido());
    auto ana = movimentos("00001");
    ASSERT_EQ(ana.size(), 1);
    // With every factor at 0, only the 90 unauthorised minutes reach the bank, one for one.
    EXPECT_EQ(ana[0].credito, 90);
    // Authorising the whole of it leaves nothing for the bank.
    ASSERT_TRUE(autorizarExtras(*banco, s("00001"), dia(2), 150, {}).ok());
    // Once all 150 minutes are authorised, the recomputed Monday has no movement left.
    ASSERT_TRUE(executar(dia(2), dia(3)).concluido());
    EXPECT_TRUE(movimentos("00001").isEmpty());
    const auto extrauto = banco->consulta(s("EXTRAUTO"), s("SELECT * FROM EXTRAUTO"));
    ASSERT_EQ(extrauto->size(), 1) << "a new authorisation of the same date replaces the old one";
    // EXTRAUTO keeps hours with a two-digit hour, "02:30", unlike DIABANCO's "002:30".
    EXPECT_EQ(extrauto->first().texto(s("HORAS")), s("02:30"));
    const auto lista = listarExtrasAutorizadas(*banco, s("00001"));
    ASSERT_TRUE(lista.ok()) << lista.erro().toStdString();
    ASSERT_EQ(lista->size(), 1);
    EXPECT_EQ(lista->first().data, dia(2));
    EXPECT_EQ(lista->first().minutos, 150);
}

TEST_F(LivroBancoTeste, relatorioDoPeriodoComSaldosECreditoAVencer) {
    semanaDeAna();
    ASSERT_TRUE(executar(dia(2), dia(3)).concluido());
    // Posts a 600-minute adjustment on 04/03.
    ASSERT_TRUE(LivroBanco(*banco).lancarAjuste(s("00001"), dia(4), 600, s("Horas de fevereiro")).ok());
    // The 8:00 absence of 03/03 used the 2:30 of 02/03 and left 5:30 owing, which the 10:00 adjusted on 04/03
    // paid first: 4:30 of 04/03 is open in August and expires on 04/09, within 30 days of 15/08.
    const auto agosto = lerBancoDoPeriodo(*banco, dia(1, 8), dia(15, 8));
    ASSERT_TRUE(agosto.ok()) << agosto.erro().toStdString();
    ASSERT_EQ(agosto->size(), 1) << "only employees under a bank rule";
    // August opens at 150 - 480 + 600 = 270 and has no movement; aVencer holds the 270 that expire
    // within diasAVencer (30) days after 15/08.
    EXPECT_EQ(agosto->first().saldoInicial, 150 - 480 + 600);
    EXPECT_TRUE(agosto->first().dias.isEmpty());
    EXPECT_EQ(agosto->first().aVencer, 270);
    // September: the 4:30 expires on 04/09 and leaves the bank as paid overtime.
    const auto setembro = lerBancoDoPeriodo(*banco, dia(1, 9), dia(30, 9));
    ASSERT_TRUE(setembro.ok());
    // September's only date is the expiry; it counts among the debits and brings the balance to 0.
    ASSERT_EQ(setembro->first().dias.size(), 1);
    EXPECT_EQ(setembro->first().dias.first().data, dia(4, 9));
    EXPECT_EQ(setembro->first().dias.first().vencido, 270);
    EXPECT_EQ(setembro->first().saldoFinal, 0);
    EXPECT_EQ(setembro->first().debitos, 270);
}

TEST_F(LivroBancoTeste, folgaCompensatoriaAbonaODiaEMantemODsr) {
    // With the weekly rest lost for unexcused absences, a day off taken from the bank on Tuesday 03/03 is
    // no absence: nothing is debited, the week keeps its rest, and the day off uses the credit.
    ASSERT_TRUE(banco->executa(s("PARAMETR"), s("UPDATE PARAMETR SET DSR = 1")).ok());
    semanaDeAna();
    for (int d = 4; d <= 6; ++d)
        bater("00001", dia(d), {s("08:00"), s("12:00"), s("13:00"), s("17:00")});
    // The day off is posted before the run, so the run marks 03/03 with notaFolga and no absence
    // hours.
    ASSERT_TRUE(LivroBanco(*banco).lancarFolga(s("00001"), dia(3), 480).ok());
    // Runs the whole week, Sunday 01/03 to Saturday 07/03, so the week's rest is computed.
    ASSERT_TRUE(executar(dia(1), dia(7)).concluido());
    const auto linhas = empresa.sessao().bancoTemp()->consulta(
        s("TBTEMP"),
        s("SELECT Data, Tipo, H_falta, H_dsr FROM TBTEMP WHERE Matricula = '00001' ORDER BY rowid"));
    ASSERT_TRUE(linhas.ok());
    double dsr = 0;
    // Sums H_dsr over every row; a lost weekly rest would show as a positive total.
    for (const Registro& r : linhas.valor()) {
        dsr += r.numero(s("H_dsr"));
        if (r.data(s("Data")) == dia(3)) {
            EXPECT_EQ(r.texto(s("Tipo")), notaFolga());
            EXPECT_EQ(r.numero(s("H_falta")), 0);
        }
    }
    EXPECT_EQ(dsr, 0) << "the week keeps its weekly rest";
    const auto ana = movimentos("00001");
    ASSERT_EQ(ana.size(), 2);
    EXPECT_EQ(ana[1].data, dia(3));
    EXPECT_EQ(ana[1].debito, 0);
    EXPECT_EQ(ana[1].folga, 480);
    // Replayed with a default RegraBanco, the day off uses the 150 of credit and leaves -330.
    EXPECT_EQ(reproduzir(RegraBanco{}, ana, dia(31)).last().saldo, 150 - 480);

    // Without the day off the same Tuesday is an absence that costs the week its rest.
    ASSERT_TRUE(LivroBanco(*banco).lancarFolga(s("00001"), dia(3), 0).ok());
    // After a day off of 0 minutes, the rerun treats 03/03 as an absence again.
    ASSERT_TRUE(executar(dia(1), dia(7)).concluido());
    // Rows whose Ponto is 'TOTAIS' are left out of the sum.
    const auto semFolga = empresa.sessao().bancoTemp()->consulta(
        s("TBTEMP"), s("SELECT SUM(H_dsr) AS D FROM TBTEMP WHERE Matricula = '00001' AND Ponto <> 'TOTAIS'"));
    EXPECT_GT(semFolga->first().numero(s("D")), 0);
}

TEST_F(LivroBancoTeste, execucaoSemTodosOsDiasNaoMexeNoBanco) {
    semanaDeAna();
    // Unselecting Sunday alone is enough for the run to leave the bank untouched.
    calc::DiasRelatorio semDomingo = calc::todosOsDias();
    semDomingo[calc::Domingo] = false;
    ASSERT_TRUE(executar(dia(2), dia(3), semDomingo).concluido());
    EXPECT_TRUE(movimentos("00001").isEmpty());
}

TEST_F(LivroBancoTeste, periodoFechadoDaEmpresaNaoERecalculadoNoBanco) {
    // Monday 02/03 was paid with its 2:30 of overtime (1:00 + 1:30 credited) and the company closed its
    // period up to it; then band 2 goes to 100%. Monday keeps its credit; Wednesday, open, takes the new
    // factor.
    semanaDeAna();
    ASSERT_TRUE(executar(dia(2), dia(3)).concluido());
    const Autor autor{s("Supervisor"), s("ana"), s("pc1")};
    // Closes the company's period up to 02/03; later runs leave that date's bank movement as it
    // was.
    ASSERT_TRUE(fecharPeriodo(*banco, dia(2), autor, dia(10)).ok());
    ASSERT_TRUE(banco->executa(s("PARAMETR"), s("UPDATE PARAMETR SET BANCOFATOR1F2 = 100")).ok());
    bater("00001", dia(4), {s("08:00"), s("12:00"), s("13:00"), s("19:00")});
    // Wednesday 04/03 until 19:00 is 2:00 of overtime: 60 in band 1 and 60 in band 2, now at 100%.
    ASSERT_TRUE(executar(dia(2), dia(4)).concluido());
    const auto ana = movimentos("00001");
    ASSERT_EQ(ana.size(), 3);
    EXPECT_EQ(ana[0].credito, 150) << "closed day as it was paid";
    EXPECT_EQ(ana[2].data, dia(4));
    EXPECT_EQ(ana[2].credito, 60 + 60) << "open day at the new factor";
}

TEST_F(LivroBancoTeste, reaberturaDoMesDesfazOFechamentoEFicaNoRegistro) {
    ASSERT_TRUE(banco->executa(s("PARAMETR"), s("UPDATE PARAMETR SET BANCOZERAR = 1")).ok());
    semanaDeAna();
    ASSERT_TRUE(executar(dia(2), dia(2)).concluido());
    LivroBanco livro(*banco);
    const auto regra = livro.regraDoFuncionario(s("00001"));
    ASSERT_TRUE(
        livro.fechar(s("00001"), regra.valor(), MesBanco{2026, 3}, QDateTime(dia(31), QTime(8, 0))).ok());
    ASSERT_TRUE(
        livro.fechar(s("00001"), regra.valor(), MesBanco{2026, 4}, QDateTime(dia(30, 4), QTime(8, 0))).ok());
    const Autor autor{s("Supervisor"), s("ana"), s("pc1")};

    // Each refusal pairs a label, the month, the reason and the expected message; none may touch
    // BHORAS, which keeps its two rows for March and April.
    const struct {
        const char* regra;
        MesBanco mes;
        const char* motivo;
        QString erro;
    } recusas[] = {
        {"without a reason", MesBanco{2026, 4}, "  ", mensagemSemMotivoReabertura()},
        {"a month before the last closed one", MesBanco{2026, 3}, "Erro",
         mensagemReabrirPosterior(MesBanco{2026, 3}, MesBanco{2026, 4})},
        {"a month never closed", MesBanco{2026, 5}, "Erro", mensagemMesNaoFechado(MesBanco{2026, 5})},
    };
    for (const auto& r : recusas) {
        // Names the failing case in the test output.
        SCOPED_TRACE(r.regra);
        EXPECT_EQ(reabrirMes(*banco, r.mes, s(r.motivo), autor).erro(), r.erro);
        EXPECT_EQ(banco->consulta(s("BHORAS"), s("SELECT * FROM BHORAS"))->size(), 2);
    }

    // Inside the company's closed period the bank month stays closed, until the period is reopened.
    ASSERT_TRUE(fecharPeriodo(*banco, dia(30, 4), autor, dia(10, 5)).ok());
    // A bank month inside the company's closed period cannot be reopened; reabrirPeriodo lifts
    // that block.
    EXPECT_EQ(reabrirMes(*banco, MesBanco{2026, 4}, s("Erro"), autor).erro(), mensagemPeriodoFechado(dia(30, 4)));
    EXPECT_EQ(banco->consulta(s("BHORAS"), s("SELECT * FROM BHORAS"))->size(), 2);
    ASSERT_TRUE(reabrirPeriodo(*banco, s("Fechado por engano"), autor).ok());

    // April, then March: March's payout of 2:30 on 31/03 goes, and the balance is March's own again.
    ASSERT_TRUE(reabrirMes(*banco, MesBanco{2026, 4}, s("Erro no fechamento"), autor).ok());
    // Reopening April returns the employee's balance to March's closing: 0 after the payout, dated
    // 31/03.
    auto arquivo = banco->consulta(s("ARQUIVO"), s("SELECT SALDOATUAL, DATAULTIMOSALDO FROM ARQUIVO WHERE "
                                                   "DES_DOCTO = '00001'"));
    EXPECT_EQ(arquivo->first().texto(s("SALDOATUAL")), s("000:00"));
    EXPECT_EQ(arquivo->first().data(s("DATAULTIMOSALDO")), dia(31));
    const auto reabertos = reabrirMes(*banco, MesBanco{2026, 3}, s("Erro no fechamento"), autor);
    ASSERT_TRUE(reabertos.ok()) << reabertos.erro().toStdString();
    // reabrirMes returns the registrations whose closing it undid.
    EXPECT_EQ(reabertos.valor(), QStringList{s("00001")});
    EXPECT_TRUE(banco->consulta(s("BHORAS"), s("SELECT * FROM BHORAS"))->isEmpty());
    const auto ana = movimentos("00001");
    ASSERT_EQ(ana.size(), 1) << "the closing's row of 31/03 held only the payout";
    EXPECT_EQ(ana[0].credito, 150);
    arquivo = banco->consulta(s("ARQUIVO"), s("SELECT SALDOATUAL, DATAULTIMOSALDO FROM ARQUIVO WHERE "
                                              "DES_DOCTO = '00001'"));
    // With no closed month left, the balance text is empty and the date invalid.
    EXPECT_TRUE(arquivo->first().texto(s("SALDOATUAL")).isEmpty());
    EXPECT_FALSE(arquivo->first().data(s("DATAULTIMOSALDO")).isValid());
    const auto trilha = banco->consulta(
        s("TRATAMENTOS"), s("SELECT MATRICULA, DIA, TIPO, MOTIVO, USUARIO FROM TRATAMENTOS "
                            "WHERE MOTIVO LIKE 'Banco de horas%' ORDER BY DIA"));
    // Each reopening leaves a TRATAMENTOS row of type "R" whose reason is prefixed by "Banco de
    // horas MM/yyyy: ", March's dated 31/03.
    ASSERT_EQ(trilha->size(), 2);
    EXPECT_EQ(trilha->at(0).texto(s("MATRICULA")), s("00001"));
    EXPECT_EQ(trilha->at(0).data(s("DIA")), dia(31));
    EXPECT_EQ(trilha->at(0).texto(s("TIPO")), s("R"));
    EXPECT_EQ(trilha->at(0).texto(s("MOTIVO")), s("Banco de horas 03/2026: Erro no fechamento"));
    EXPECT_EQ(trilha->at(1).texto(s("MOTIVO")), s("Banco de horas 04/2026: Erro no fechamento"));

    // Closed again, it pays the same.
    const auto deNovo =
        livro.fechar(s("00001"), regra.valor(), MesBanco{2026, 3}, QDateTime(dia(31), QTime(9, 0)));
    ASSERT_TRUE(deNovo.ok()) << deNovo.erro().toStdString();
    // Closing March again pays the same 150, since reopening removed the payout and left the
    // credit in place.
    EXPECT_EQ(deNovo->first().pagos, 150);
}

} // namespace
