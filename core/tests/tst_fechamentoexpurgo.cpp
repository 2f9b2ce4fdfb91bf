/*
 * Tests for period closing and the purge. They check the suggested closing date and the history
 * that pairs each closing with who made it and who undid it. They also cover the wait on the
 * company's write lock, the status texts, the legal retention limit, and the purge's count
 * wording. Database cases use a temporary company, and the lock test sets CRONVEL_ESPERA_ESCRITA
 * to 0 for its duration.
 */
#include "core/fechamento.h"
#include "core/historicofechamento.h"
#include "core/retencao.h"
#include "core/travaescrita.h"

#include "testsupport/empresatemporaria.h"

#include <gtest/gtest.h>

using namespace cronvel;
using cronvel::teste::EmpresaTemporaria;

// The suggestion is the last day of the month before hoje, whatever that month's length.
TEST(Fechamento, SugereOUltimoDiaDoMesAnterior) {
    const struct {
        QDate hoje, esperado;
    } casos[] = {
        {{2026, 3, 15}, {2026, 2, 28}}, // a month of 28 days
        {{2024, 3, 31}, {2024, 2, 29}}, // a leap February
        {{2026, 1, 1}, {2025, 12, 31}}, // across the turn of the year
        {{2026, 12, 31}, {2026, 11, 30}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.hoje.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(sugestaoFechamento(c.hoje), c.esperado);
    }
}

TEST(Fechamento, HistoricoJuntaCadaFechamentoAQuemFechouEAQuemReabriu) {
    EmpresaTemporaria e;
    ASSERT_TRUE(e.valido());
    storage::Banco& banco = *e.banco();
    const QDate hoje(2026, 6, 10), janeiro(2026, 1, 31), fevereiro(2026, 2, 28);
    // Each author has a role, a user and a workstation, which the history shows as "role:
    // user@workstation".
    const Autor ana{"Supervisor", "ana", "pc1"}, bia{"Supervisor", "bia", "pc2"},
        caio{"Operador", "caio", "pc3"};

    auto vazio = historicoFechamentos(banco);
    ASSERT_TRUE(vazio.ok()) << vazio.erro().toStdString();
    EXPECT_TRUE(vazio.valor().isEmpty());

    // January closed, then February; both reopened, latest first; January closed again by someone else.
    ASSERT_TRUE(fecharPeriodo(banco, janeiro, ana, hoje).ok());
    ASSERT_TRUE(fecharPeriodo(banco, fevereiro, bia, hoje).ok());
    ASSERT_TRUE(reabrirPeriodo(banco, "Erro na folha de fevereiro", caio).ok());
    ASSERT_TRUE(reabrirPeriodo(banco, "Atestado entregue depois", bia).ok());
    ASSERT_TRUE(fecharPeriodo(banco, janeiro, caio, hoje).ok());

    // simplified() collapses the gaps left by an empty reopener and reason, so a current closing
    // reads "date author vigente com data".
    const auto descrever = [](const QList<RegistroFechamento>& historico) {
        QStringList linhas;
        for (const RegistroFechamento& h : historico)
            linhas << QStringLiteral("%1 %2 %3 %4 %5 %6")
                          .arg(h.ate.toString(Qt::ISODate), h.fechadoPor, h.reaberto ? "reaberto" : "vigente",
                               h.reabertoPor, h.motivo, h.fechadoEm.isValid() ? "com data" : "sem data")
                          .simplified();
        return linhas;
    };
    const auto historico = historicoFechamentos(banco);
    ASSERT_TRUE(historico.ok());
    EXPECT_EQ(
        descrever(historico.valor()),
        QStringList({"2026-01-31 Operador: caio@pc3 vigente com data",
                     "2026-02-28 Supervisor: bia@pc2 reaberto Operador: caio@pc3 Erro na folha de fevereiro "
                     "com data",
                     "2026-01-31 Supervisor: ana@pc1 reaberto Supervisor: bia@pc2 Atestado entregue depois "
                     "com data"}));
    // Only a reopened closing carries a reopen timestamp.
    EXPECT_TRUE(historico.valor().at(1).reabertoEm.isValid());
    EXPECT_FALSE(historico.valor().at(0).reabertoEm.isValid());

    // The purge takes the trail rows of these dates; the closings stay listed, without who made them.
    const auto removidos = expurgar(banco, QDate(2026, 3, 1));
    ASSERT_TRUE(removidos.ok());
    EXPECT_EQ(removidos.valor().tratamentos, 5);
    const auto depois = historicoFechamentos(banco);
    ASSERT_TRUE(depois.ok());
    // The closings stay listed with their dates and reopened state, but who acted and why are
    // gone.
    EXPECT_EQ(descrever(depois.valor()),
              QStringList({"2026-01-31 vigente com data", "2026-02-28 reaberto com data",
                           "2026-01-31 reaberto com data"}));
}

TEST(Fechamento, EsperaATravaDeEscritaDaEmpresa) {
    EmpresaTemporaria e;
    ASSERT_TRUE(e.valido());
    storage::Banco& banco = *e.banco();
    const QDate hoje(2026, 6, 10), janeiro(2026, 1, 31);
    const Autor ana{"Supervisor", "ana", "pc1"};
    // A zero wait makes a closing fail at once while the lock is held instead of blocking. The
    // variable is unset at the end of the test.
    qputenv("CRONVEL_ESPERA_ESCRITA", "0");

    // While a batch write holds the company, a closing is refused and leaves nothing; once it is done, it
    // goes.
    {
        // The lock lives as long as lote, so leaving the block releases it and the next
        // fecharPeriodo succeeds.
        const auto lote = TravaEscrita::daEmpresa(banco, 0);
        ASSERT_TRUE(lote.ok()) << lote.erro().toStdString();
        const Status s = fecharPeriodo(banco, janeiro, ana, hoje);
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(s.erro().startsWith("A empresa ")) << s.erro().toStdString();
        // A refused closing writes neither the closing date nor a history row.
        EXPECT_FALSE(dataFechamento(banco).valor().isValid());
        EXPECT_TRUE(historicoFechamentos(banco).valor().isEmpty());
    }
    ASSERT_TRUE(fecharPeriodo(banco, janeiro, ana, hoje).ok());
    // The same for a reopening.
    {
        const auto lote = TravaEscrita::daEmpresa(banco, 0);
        ASSERT_TRUE(lote.ok()) << lote.erro().toStdString();
        const Status s = reabrirPeriodo(banco, "Erro", ana);
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(s.erro().startsWith("A empresa ")) << s.erro().toStdString();
        // A refused reopening leaves January closed and its history row still current.
        EXPECT_EQ(dataFechamento(banco).valor(), janeiro);
        EXPECT_FALSE(historicoFechamentos(banco).valor().first().reaberto);
    }
    EXPECT_TRUE(reabrirPeriodo(banco, "Erro", ana).ok());
    qunsetenv("CRONVEL_ESPERA_ESCRITA");
}

TEST(Fechamento, TextosDaSituacaoEDaReabertura) {
    // An empty QDate means that no period is closed.
    EXPECT_EQ(textoSituacaoFechamento({}), "Nenhum período fechado.");
    EXPECT_EQ(textoSituacaoFechamento(QDate(2026, 1, 31)), "Período fechado até 31/01/2026.");
    EXPECT_EQ(mensagemReabertura(QDate(2026, 2, 28), QDate(2026, 1, 31)),
              "Fechamento até 28/02/2026 desfeito. Período fechado até 31/01/2026.");
    EXPECT_EQ(mensagemReabertura(QDate(2026, 1, 31), {}),
              "Fechamento até 31/01/2026 desfeito. Nenhum período fechado.");
}

// The limit is hoje minus the given years: 5 years from 13/12/2026 gives 13/12/2021. Any count
// below retencaoMinimaAnos, zero and negatives included, is refused with the retention message.
TEST(Expurgo, RetencaoAbaixoDoMinimoLegalRecusada) {
    const QDate hoje(2026, 12, 13);
    const struct {
        const char* regra;
        int anos;
        QDate limite; // invalid: refused
    } casos[] = {
        {"zero anos", 0, {}},
        {"negativo", -5, {}},
        {"um ano a menos que o mínimo", retencaoMinimaAnos - 1, {}},
        {"o mínimo legal", retencaoMinimaAnos, {2021, 12, 13}},
        {"mais que o mínimo", 10, {2016, 12, 13}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        const auto limite = limiteDoExpurgo(c.anos, hoje);
        ASSERT_EQ(limite.ok(), c.limite.isValid());
        if (limite)
            EXPECT_EQ(limite.valor(), c.limite);
        else
            EXPECT_EQ(limite.erro(), mensagemRetencaoMinima());
    }
    EXPECT_EQ(mensagemRetencaoMinima(),
              "As marcações originais e os tratamentos devem ser guardados por pelo menos 5 "
              "anos (mínimo legal). Informe 5 anos ou mais.");
    // A leap day counts back to the last day of February.
    EXPECT_EQ(limiteDoExpurgo(5, QDate(2024, 2, 29)).valor(), QDate(2019, 2, 28));
}

// A count of 1 takes the singular, and any other count, 0 included, takes the plural. When both
// counts are zero, a different "nothing to remove" sentence is used.
TEST(Expurgo, DescricaoContaOQueSeraRemovido) {
    const QDate limite(2021, 12, 13);
    const struct {
        ContagemExpurgo contagem;
        const char* esperado;
    } casos[] = {
        {{0, 0}, "Nada a remover: nenhuma marcação original nem tratamento é anterior a 13/12/2021."},
        {{1, 1},
         "Remoção prevista: 1 marcação original e 1 registro de tratamento, de dias anteriores a "
         "13/12/2021."},
        {{120, 0},
         "Remoção prevista: 120 marcações originais e 0 registros de tratamento, de dias anteriores a "
         "13/12/2021."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado);
        EXPECT_EQ(descricaoExpurgo(c.contagem, limite), QString::fromUtf8(c.esperado));
    }
    // The question is the description followed by the irreversibility warning, the backup advice
    // and the confirmation prompt.
    EXPECT_EQ(perguntaExpurgo({2, 3}, limite),
              "Remoção prevista: 2 marcações originais e 3 registros de tratamento, de dias anteriores a "
              "13/12/2021. "
              "A remoção não pode ser desfeita: faça um backup antes. Deseja continuar?");
    EXPECT_EQ(mensagemExpurgoConcluido({2, 1}),
              "Expurgo concluído. Removidos: 2 marcações originais e 1 registro de "
              "tratamento.");
}
