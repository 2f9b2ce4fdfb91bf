/*
 * Tests for punch maintenance: the consistency pass, the day view's state, saving one punch from
 * the grid and choosing the view's first day. They also cover daily observations and
 * justifications over a period. The consistency pass merges repeated punches, clears marks and
 * keeps the previous table in PONTOS_. A grid save checks the time the grid read against the
 * stored row, so a change made elsewhere is not overwritten. The fixture registers two employees
 * and an occurrence "FER". gravar gives each save its own dialog that answers the reason prompt.
 */
#include "empresateste.h"
#include "intake/manutencao.h"

#include "core/storage/cursor.h"

using namespace cronvel;
using namespace cronvel::intake;

namespace {

class Manutencao : public teste::EmpresaTeste {
protected:
    // Two employees are registered because the "all employees" justification below writes one row
    // per employee per day.
    void SetUp() override {
        EmpresaTeste::SetUp();
        funcionario(QStringLiteral("ANA"), QStringLiteral("00123"));
        funcionario(QStringLiteral("BRUNO"), QStringLiteral("00456"));
        // The occurrence read back by buscarOcorrencia; its description, ABONA, HORAS and FALTAS
        // are copied into the Justificativa built from it.
        ASSERT_TRUE(banco()
                        .inserir("OCORRE", {{"CODIGO", "FER"}, {"DESCRICAO", "FÉRIAS"}, {"ABONA", true},
                                            {"HORAS", "08:00"}, {"FALTAS", "01:00"}})
                        .ok());
    }
    // Each row is formatted as "MATRICULA DIA OBS ABONA HORAS FALTAS" with an ISO day, so an empty
    // FALTAS leaves a trailing space, as expected below.
    QStringList observacoes() {
        QStringList r;
        const auto lidas = banco().consulta("OBSS", "SELECT * FROM OBSS ORDER BY MATRICULA, DIA");
        for (const auto& o : lidas.valor())
            r << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(o.texto("MATRICULA"), o.data("DIA").toString(Qt::ISODate), o.texto("OBS"))
                     .arg(o.flag("ABONA"))
                     .arg(o.texto("HORAS"), o.texto("FALTAS"));
        return r;
    }
    /// A punch typed in the day view, its reason given when asked.
    Resultado<qint64> gravar(qint64 rowid, const QString& matricula, const QDate& d, const QString& hora,
                             const QString& lida = {}) {
        // A dialog of its own keeps the reason answer from taking answers queued on the fixture's
        // dialogo.
        DialogoRoteiro motivo;
        motivo.digitar(QStringLiteral("Ajuste"));
        // When lida is given it is the time the grid showed, and a save is refused when the stored
        // time no longer matches it; empty skips that check.
        return gravarBatida(banco(), motivo, autor, rowid, matricula, d, hora, lida);
    }
    const QDate dia{2024, 3, 5};
    const Autor autor{QStringLiteral("Supervisor"), QStringLiteral("ana"), QStringLiteral("estacao1")};
};

// Three 08:00 punches of 00123 on the day, one of them marked, become a single unmarked one. The
// mark on the next day is cleared, and 00456's 12:00 is untouched. PONTOS_ holds the table exactly
// as it was before the pass.
TEST_F(Manutencao, ConsisteJuntaRepetidosELimpaMarcas) {
    ponto("00456", dia, "12:00");
    ponto("00123", dia, "08:00");
    ponto("00123", dia, "12:00");
    ponto("00123", dia, "08:00");
    ponto("00123", dia, "08:00", "*");
    ponto("00123", dia.addDays(1), "08:00", "*");
    const QStringList antes = linhas();
    ASSERT_TRUE(ConsistePontos(banco(), dialogo, autor).ok());
    EXPECT_EQ(linhas(), (QStringList{"00123 2024-03-05 08:00", "00123 2024-03-05 12:00", "00123 2024-03-06 08:00",
                                     "00456 2024-03-05 12:00"}));
    EXPECT_EQ(linhas("PONTOS_"), antes);
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Informacao), QStringList{"Fim de Processamento !"});
    // Again: PONTOS_ is replaced by the table as it was just before.
    ASSERT_TRUE(ConsistePontos(banco(), dialogo, autor).ok());
    // The second pass finds nothing to merge, so the copy it saves equals the table it leaves.
    EXPECT_EQ(linhas("PONTOS_"), linhas());
}

// An open cursor on PONTOS makes the pass fail without deleting either copy, yet the end message
// is still shown.
TEST_F(Manutencao, ConsisteComPontosEmUsoNaoMudaNadaEAindaAvisaOFim) {
    ponto("00123", dia, "08:00");
    ponto("00123", dia, "08:00");
    storage::Cursor emUso(sessao->bancoEmpresa(), "PONTOS");
    ASSERT_TRUE(emUso.abrir().ok());
    EXPECT_FALSE(ConsistePontos(banco(), dialogo, autor).ok());
    EXPECT_EQ(contar("PONTOS"), 2);
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Informacao), QStringList{"Fim de Processamento !"});
}

// The text is read as dd/MM/yyyy, and 05/03/2024 falls on a Tuesday. An impossible day or a partly
// or wholly blank mask gives no date and no observation, and the error quotes the text as typed.
TEST_F(Manutencao, DiaDaVisaoMostraSemanaEObservacaoOuOErroDeData) {
    ASSERT_TRUE(salvarObservacao(banco(), "00123", dia, "CONSULTA MÉDICA").ok());
    const EstadoDia valido = estadoDoDia(banco(), "00123", "05/03/2024");
    EXPECT_EQ(valido.diaSemana, "Terça");
    EXPECT_EQ(valido.observacao, "CONSULTA MÉDICA");
    EXPECT_TRUE(valido.erroData.isEmpty());
    for (const char* texto : {"32/03/2024", "05/03/    ", "  /  /    "}) {
        SCOPED_TRACE(texto);
        const EstadoDia e = estadoDoDia(banco(), "00123", texto);
        EXPECT_FALSE(e.dia);
        EXPECT_EQ(e.erroData, QString::fromUtf8(texto) + " não é uma data válida!");
        EXPECT_TRUE(e.observacao.isEmpty());
    }
}

// An hour of 25 and the single-digit form "7:5" are both refused. Saving with the returned rowid
// replaces that punch instead of adding one, so the day still has one row.
TEST_F(Manutencao, BatidaDaGradeSoComHoraValidaESemMarca) {
    const auto nova = gravar(0, "00123", dia, "07:58");
    ASSERT_TRUE(nova.ok());
    EXPECT_EQ(gravar(0, "00123", dia, "25:00").erro(), "\"25:00\" não é uma hora correta!");
    EXPECT_EQ(gravar(nova.valor(), "00123", dia, "7:5").erro(), "\"7:5\" não é uma hora correta!");
    ASSERT_TRUE(gravar(nova.valor(), "00123", dia, "08:02").ok());
    EXPECT_EQ(linhas(), QStringList{"00123 2024-03-05 08:02"});
    EXPECT_EQ(pontosDoDia(banco(), "00123", dia).valor().size(), 1);
}

// The first correction passes because the stored time still is 07:58. The second also claims 07:58
// against a stored 08:00, so it is refused and the 08:00 stays. Once the row is deleted, a save
// with its rowid fails.
TEST_F(Manutencao, BatidaMudadaEmOutraEstacaoNaoEGravadaPorCima) {
    const auto lida = gravar(0, "00123", dia, "07:58");
    ASSERT_TRUE(lida.ok());
    // The grid shows 07:58; meanwhile another workstation corrects the punch to 08:00.
    ASSERT_TRUE(gravar(lida.valor(), "00123", dia, "08:00", "07:58").ok());
    const auto tardia = gravar(lida.valor(), "00123", dia, "07:59", "07:58");
    EXPECT_EQ(tardia.erro(), storage::Banco::mensagemAlteradoEmOutraEstacao());
    EXPECT_EQ(linhas(), QStringList{"00123 2024-03-05 08:00"});
    // Removed there, it cannot be changed here either.
    ASSERT_TRUE(banco().excluir("PONTOS", lida.valor()).ok());
    EXPECT_FALSE(gravar(lida.valor(), "00123", dia, "07:59", "08:00").ok());
    EXPECT_TRUE(linhas().isEmpty());
}

// Without punches the view opens on today. Otherwise it opens on the latest day with a punch of
// any employee, here 2 December from 00456 even though 30 November was inserted later. A punch
// today brings it back to today.
TEST_F(Manutencao, VisaoAbreHojeOuNoUltimoDiaComBatidas) {
    const QDate hoje(2026, 12, 13);
    EXPECT_EQ(diaInicialDaVisao(banco(), hoje), hoje); // no punch at all
    ponto("00123", QDate(2026, 11, 27), "08:00");
    ponto("00456", QDate(2026, 12, 2), "08:00");
    ponto("00123", QDate(2026, 11, 30), "08:00");
    EXPECT_EQ(diaInicialDaVisao(banco(), hoje), QDate(2026, 12, 2));
    ponto("00456", hoje, "07:55");
    EXPECT_EQ(diaInicialDaVisao(banco(), hoje), hoje);
}

// "1800", "18" and "18:__" are all stored as "18:00", so missing minutes count as zero, but a
// half-typed minute such as "18:3_" is refused.
TEST_F(Manutencao, BatidaDigitadaSemDoisPontosGravadaComoHora) {
    // The operator types the punch the quick way; it is stored "hh:mm" like every other.
    for (const char* digitada : {"1800", "18:00", "18", "18:__"})
        ASSERT_TRUE(gravar(0, "00123", dia, digitada).ok()) << digitada;
    EXPECT_EQ(linhas(), QStringList({"00123 2024-03-05 18:00", "00123 2024-03-05 18:00", "00123 2024-03-05 18:00",
                                     "00123 2024-03-05 18:00"}));
    EXPECT_EQ(gravar(0, "00123", dia, "18:3_").erro(), "\"18:3_\" não é uma hora correta!");
}

// An empty text with no row creates nothing. A new text on a row made by a justification replaces
// only OBS and keeps ABONA, HORAS and FALTAS. An empty text then deletes the whole row.
TEST_F(Manutencao, ObservacaoCriaSubstituiEApagaALinhaInteira) {
    ASSERT_TRUE(salvarObservacao(banco(), "00123", dia, "").ok());
    EXPECT_TRUE(observacoes().isEmpty());
    Justificativa j{"00123", "05/03/2024", "05/03/2024", "FÉRIAS", true, "08:00", "01:00"};
    ASSERT_TRUE(lancarJustificativas(banco(), dialogo, j).ok());
    ASSERT_TRUE(salvarObservacao(banco(), "00123", dia, "OUTRA").ok());
    EXPECT_EQ(observacoes(), QStringList{"00123 2024-03-05 OUTRA 1 08:00 01:00"});
    ASSERT_TRUE(salvarObservacao(banco(), "00123", dia, "").ok());
    EXPECT_TRUE(observacoes().isEmpty());
}

// The occurrence is found only by its exact code. The period 04 to 06 writes one row per day and
// replaces the free text of the 5th. Removing 05 to 06 includes both ends, so only the 4th is
// left.
TEST_F(Manutencao, JustificativaDeUmFuncionarioNoPeriodo) {
    ASSERT_TRUE(salvarObservacao(banco(), "00123", dia, "TEXTO LIVRE").ok());
    const auto o = buscarOcorrencia(banco(), "FER");
    ASSERT_TRUE(o);
    EXPECT_FALSE(buscarOcorrencia(banco(), "FE"));
    Justificativa j{"00123", "04/03/2024", "06/03/2024", o->descricao, o->abona, o->horas, o->faltas};
    ASSERT_TRUE(lancarJustificativas(banco(), dialogo, j).ok());
    EXPECT_EQ(observacoes(), (QStringList{"00123 2024-03-04 FÉRIAS 1 08:00 01:00", "00123 2024-03-05 FÉRIAS 1 08:00 01:00",
                                          "00123 2024-03-06 FÉRIAS 1 08:00 01:00"}));
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Informacao), QStringList{"Lançamento de justificativas concluído!"});
    ASSERT_TRUE(eliminarJustificativas(banco(), dialogo, "00123", "05/03/2024", "06/03/2024").ok());
    EXPECT_EQ(observacoes(), QStringList{"00123 2024-03-04 FÉRIAS 1 08:00 01:00"});
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Informacao).last(), "Processo Concluído");
}

// An empty MATRICULA targets every employee and asks first. The answer "n" stops it without
// counting as a failure, while an empty answer goes on. Two employees over ten days give 20 rows,
// and 00456's existing row is overwritten with ABONA set.
TEST_F(Manutencao, JustificativaParaTodosSoComRespostaDiferenteDeN) {
    ASSERT_TRUE(banco().inserir("OBSS", {{"MATRICULA", "00456"}, {"DIA", dia}, {"OBS", "X"}, {"ABONA", false}}).ok());
    Justificativa j{"", "01/03/2024", "10/03/2024", "FÉRIAS", true, "08:00", ""};
    dialogo.digitar(QStringLiteral("n"));
    EXPECT_TRUE(lancarJustificativas(banco(), dialogo, j).ok());
    EXPECT_EQ(observacoes().size(), 1);
    dialogo.digitar(QString()); // an empty answer goes on
    ASSERT_TRUE(lancarJustificativas(banco(), dialogo, j).ok());
    const QStringList todas = observacoes();
    EXPECT_EQ(todas.size(), 20);
    EXPECT_TRUE(todas.contains("00456 2024-03-05 FÉRIAS 1 08:00 "));
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Informacao), QStringList{"Lançamentos de justificativas concluído!"});
}

// Each refusal shows exactly one message and writes no observation.
TEST_F(Manutencao, JustificativaRecusadaNaoGravaNada) {
    const struct {
        const char* regra;
        Justificativa j;
        const char* mensagem;
    } casos[] = {
        {"sem ocorrência", {"00123", "05/03/2024", "05/03/2024", "", true, "", ""}, "Selecione a ocorrência!"},
        {"data inválida", {"00123", "05/03/2024", "31/04/2024", "FÉRIAS", true, "", ""}, "31/04/2024 não é uma data válida!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        // Cleared so each case counts only its own message.
        dialogo.limpar();
        EXPECT_FALSE(lancarJustificativas(banco(), dialogo, c.j).ok());
        ASSERT_EQ(dialogo.mensagens().size(), 1);
        EXPECT_EQ(dialogo.mensagens().first().texto, QString::fromUtf8(c.mensagem));
    }
    // Removing justifications needs an employee.
    EXPECT_FALSE(eliminarJustificativas(banco(), dialogo, "", "05/03/2024", "05/03/2024").ok());
    EXPECT_EQ(dialogo.mensagens().last().texto, "Selecione o funcionário desejado!");
    EXPECT_TRUE(observacoes().isEmpty());
}

} // namespace
