/*
 * Tests the trail of changes people make to punches. Each insert, change or removal writes a
 * TRATAMENTOS row with type, before, after, reason and user, and the imported originals in
 * ORIGINAIS stay as imported. Closing a period makes every writer refuse that period with
 * mensagemPeriodoFechado, while cleanups skip it with a warning. Reopening makes writes possible
 * again. The paths checked are the day view, the command line, the consistency pass, the period
 * editor, the cleanups and other writers of the employee's data. importado writes both PONTOS and
 * ORIGINAIS, and gravar queues one optional reason where std::nullopt calls the prompt off.
 */
#include "empresateste.h"
#include "intake/editorperiodo.h"
#include "intake/limpeza.h"
#include "intake/manutencao.h"

#include "calc/horariomovel.h"
#include "core/fechamento.h"
#include "core/funcionarios.h"

using namespace cronvel;
using namespace cronvel::intake;

namespace {

/// Treatments of punches by people: every change leaves its trail row, the originals never change, and
/// nothing of the closed period can be written.
class Trilha : public teste::EmpresaTeste {
protected:
    // Only 00123 is registered, so any other registration is unknown to the command-line routines.
    void SetUp() override {
        EmpresaTeste::SetUp();
        funcionario(QStringLiteral("ANA"), QStringLiteral("00123"));
    }

    /// An imported punch: in PONTOS and among the originals.
    void importado(const QDate& d, const QString& hora) {
        ponto(QStringLiteral("00123"), d, hora);
        ASSERT_TRUE(banco()
                        .inserir("ORIGINAIS", {{"MATRICULA", "00123"}, {"DIA", d}, {"HORABATIDA", hora},
                                               {"ORIGEM", "dalvex"}})
                        .ok());
    }

    /// The trail as "TIPO ANTES>DEPOIS MOTIVO (USUARIO)", in order.
    QStringList trilha() {
        QStringList r;
        const auto lidas = banco().consulta("TRATAMENTOS", "SELECT * FROM TRATAMENTOS ORDER BY rowid");
        for (const auto& t : lidas.valor())
            r << QStringLiteral("%1 %2>%3 %4 (%5)")
                     .arg(t.texto("TIPO"), t.texto("ANTES"), t.texto("DEPOIS"), t.texto("MOTIVO"), t.texto("USUARIO"));
        return r;
    }

    /// The originals as "MATRICULA DIA HORA ORIGEM", in order.
    QStringList originais() {
        QStringList r;
        const auto lidas = banco().consulta("ORIGINAIS", "SELECT * FROM ORIGINAIS ORDER BY rowid");
        for (const auto& o : lidas.valor())
            r << QStringLiteral("%1 %2 %3 %4")
                     .arg(o.texto("MATRICULA"), o.data("DIA").toString(Qt::ISODate), o.texto("HORABATIDA"),
                          o.texto("ORIGEM"));
        return r;
    }

    // Returns 0 when no punch of 00123 that day has that time, and 0 is the rowid the saves below
    // use for a new punch.
    qint64 rowidDe(const QDate& d, const QString& hora) {
        const auto pontos = pontosDoDia(banco(), "00123", d);
        for (const auto& p : pontos.valor())
            if (p.texto("HORABATIDA") == hora)
                return p.rowid();
        return 0;
    }

    /// The day view's save with the reason `motivo` typed when asked (nothing: called off).
    Resultado<qint64> gravar(qint64 rowid, const QDate& d, const QString& hora, std::optional<QString> motivo) {
        DialogoRoteiro pergunta;
        // A std::nullopt answer calls the reason prompt off; the save then fails with an empty
        // error.
        pergunta.digitar(std::move(motivo));
        return gravarBatida(banco(), pergunta, autor, rowid, "00123", d, hora);
    }

    // Every closing writes its own trail row, shown as "F >  (ana)" at the head of later
    // expectations.
    void fechar(const QDate& ate) { ASSERT_TRUE(fecharPeriodo(banco(), ate, autor, QDate(2024, 12, 31))); }

    const QDate dia{2024, 3, 5};
    const Autor autor{QStringLiteral("Supervisor"), QStringLiteral("ana"), QStringLiteral("estacao1")};
};

TEST_F(Trilha, VisaoDoDiaRegistraCadaTratamentoComMotivoSemTocarOsOriginais) {
    importado(dia, "08:05");
    importado(dia, "17:00");
    const QStringList antes = originais();

    ASSERT_TRUE(gravar(rowidDe(dia, "08:05"), dia, "0800", QStringLiteral("Relógio adiantado")).ok());
    ASSERT_TRUE(gravar(0, dia, "12:00", QStringLiteral("Esquecimento")).ok());
    DialogoRoteiro pergunta;
    pergunta.digitar(QStringLiteral("Marcação indevida"));
    ASSERT_TRUE(excluirBatida(banco(), pergunta, autor, rowidDe(dia, "17:00")));
    // Called off: nothing is written.
    const auto desistiu = gravar(0, dia, "13:00", std::nullopt);
    EXPECT_FALSE(desistiu.ok());
    EXPECT_TRUE(desistiu.erro().isEmpty());
    // The same time typed again changes nothing and asks nothing.
    ASSERT_TRUE(gravar(rowidDe(dia, "12:00"), dia, "12:00", std::nullopt).ok());

    EXPECT_EQ(linhas(), (QStringList{"00123 2024-03-05 08:00", "00123 2024-03-05 12:00"}));
    EXPECT_EQ(trilha(), (QStringList{"A 08:05>08:00 Relógio adiantado (ana)", "I >12:00 Esquecimento (ana)",
                                     "D 17:00> Marcação indevida (ana)"}));
    EXPECT_EQ(originais(), antes);

    // The disregarded originals are still listed, with their reasons.
    const auto tratados = diasTratados(banco(), dia, dia);
    ASSERT_TRUE(tratados);
    // value() returns a default DiaTratado when the key is missing, so a missing day fails the
    // checks below instead of crashing.
    const DiaTratado d = tratados.valor().value(chaveDia("00123", dia));
    // The changed 08:00 counts as inserted, next to the new 12:00, while the originals it replaced
    // or removed are listed as disregarded with their reasons in trail order.
    EXPECT_EQ(d.inseridas, (QStringList{"08:00", "12:00"}));
    ASSERT_EQ(d.desconsideradas.size(), 2);
    EXPECT_EQ(d.desconsideradas[0].hora, "08:05");
    EXPECT_EQ(d.desconsideradas[0].motivo, "Relógio adiantado");
    EXPECT_EQ(d.desconsideradas[1].hora, "17:00");
    EXPECT_EQ(d.desconsideradas[1].motivo, "Marcação indevida");
}

// Each command-line call gets its reason as an argument instead of a prompt, and the trail shows
// it the same way.
TEST_F(Trilha, MarcacaoPelaLinhaDeComandoPedeMotivoEFuncionarioEHoraExistentes) {
    importado(dia, "08:00");
    ASSERT_TRUE(incluirMarcacao(banco(), autor, "00123", dia, "12:00", "Serviço externo"));
    ASSERT_TRUE(desconsiderarMarcacao(banco(), autor, "00123", dia, "08:00", "Marcação em duplicidade"));
    EXPECT_EQ(linhas(), QStringList{"00123 2024-03-05 12:00"});
    EXPECT_EQ(trilha(), (QStringList{"I >12:00 Serviço externo (ana)", "D 08:00> Marcação em duplicidade (ana)"}));

    // The calls run while the array is built, in order; a blank reason, an unknown registration, a
    // bad hour and a time the day lacks are each refused.
    const struct {
        const char* caso;
        Status feito;
        const char* erro;
    } recusas[] = {
        {"sem motivo", incluirMarcacao(banco(), autor, "00123", dia, "13:00", "  "), "motivo"},
        {"funcionário desconhecido", incluirMarcacao(banco(), autor, "99999", dia, "13:00", "m"), "não cadastrado"},
        {"hora errada", incluirMarcacao(banco(), autor, "00123", dia, "25:00", "m"), "não é uma hora correta"},
        {"hora que o dia não tem", desconsiderarMarcacao(banco(), autor, "00123", dia, "09:00", "m"), "Não há marcação"},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.caso);
        EXPECT_FALSE(r.feito);
        EXPECT_TRUE(r.feito.erro().contains(QString::fromUtf8(r.erro))) << r.feito.erro().toStdString();
    }
    // None of the refused calls added to the trail.
    EXPECT_EQ(trilha().size(), 2);
}

// The closed day keeps both 08:00 punches. On the 10th, the marked copy is removed and logged, and
// the remaining copy loses its mark. The original row is untouched.
TEST_F(Trilha, ConsisteRegistraAsRepetidasEliminadasEPreservaOPeriodoFechado) {
    importado(dia, "08:00");
    ponto("00123", dia, "08:00");
    ponto("00123", dia.addDays(5), "09:00", "*");
    ponto("00123", dia.addDays(5), "09:00");
    fechar(dia);
    ASSERT_TRUE(ConsistePontos(banco(), dialogo, autor));
    // The closed day keeps its repeated punch; after it, one copy remains and the other is in the trail.
    EXPECT_EQ(linhas(), (QStringList{"00123 2024-03-05 08:00", "00123 2024-03-05 08:00", "00123 2024-03-10 09:00"}));
    EXPECT_EQ(trilha(), (QStringList{"F >  (ana)", "D 09:00> Consistência: marcação repetida (ana)"}));
    EXPECT_EQ(originais(), QStringList{"00123 2024-03-05 08:00 dalvex"});
}

TEST_F(Trilha, EditorDoPeriodoPedeUmMotivoPorGravacaoERecusaDiasFechados) {
    importado(dia, "08:00");
    importado(dia.addDays(1), "08:10");
    fechar(dia);
    EditorPeriodo editor(sessao->bancoEmpresa(), sessao->bancoTemp(), dialogo, autor);
    ASSERT_TRUE(editor.carregar("00123", "05/03/2024", "06/03/2024"));
    // Clears the messages from loading so only the two warnings below are counted.
    dialogo.limpar();
    EXPECT_FALSE(editor.definirPonto(0, 1, "12:00"));
    EXPECT_FALSE(editor.escolherOcorrencia(0, "qualquer"));
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Aviso),
              QStringList(2, mensagemPeriodoFechado(dia)));
    ASSERT_TRUE(editor.definirPonto(1, 0, "08:00"));
    ASSERT_TRUE(editor.definirPonto(1, 1, "12:00"));
    dialogo.digitar(QStringLiteral("Ajuste combinado"));
    ASSERT_TRUE(editor.gravar());
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Entrada).size(), 1);
    EXPECT_EQ(linhas(), (QStringList{"00123 2024-03-05 08:00", "00123 2024-03-06 08:00 *", "00123 2024-03-06 12:00 *"}));
    EXPECT_EQ(trilha(), (QStringList{"F >  (ana)", "A 08:10>08:00 Ajuste combinado (ana)",
                                     "I >12:00 Ajuste combinado (ana)"}));
}

// Each cleanup skips the closed 5 March. The sequence cleanup removes only the 6th's 08:03 and
// notes the tolerance in the reason. A range lying wholly in the closed period is refused, while
// one reaching past it is cut to start on the 6th, as its trail reason shows. Movements up to
// 31/12 remove only the 6th's later 09:00.
TEST_F(Trilha, LimpezasParamAntesDoFechamentoERegistramOQueExcluem) {
    const QDate depois = dia.addDays(1);
    for (const QDate& d : {dia, depois}) {
        ponto("00123", d, "08:00");
        ponto("00123", d, "08:03");
    }
    fechar(dia);
    ASSERT_TRUE(eliminarSequencia(banco(), dialogo, autor, "00:05"));
    EXPECT_EQ(linhas(), (QStringList{"00123 2024-03-05 08:00", "00123 2024-03-05 08:03", "00123 2024-03-06 08:00"}));
    EXPECT_TRUE(trilha().contains("D 08:03> Eliminação de marcações em sequência (tolerância 00:05) (ana)"));
    EXPECT_TRUE(dialogo.textos(DialogoRoteiro::Tipo::Aviso).contains(avisoLimpezaAposFechamento(dia)));

    // A range wholly in the closed period is refused; one reaching past it starts after the closing.
    dialogo.digitar(QStringLiteral("S"));
    EXPECT_FALSE(excluirPontosNoIntervalo(banco(), dialogo, autor, "01/03/2024 00:00", "05/03/2024 23:59"));
    dialogo.digitar(QStringLiteral("S"));
    ASSERT_TRUE(excluirPontosNoIntervalo(banco(), dialogo, autor, "01/03/2024 00:00", "06/03/2024 23:59"));
    EXPECT_EQ(linhas(), (QStringList{"00123 2024-03-05 08:00", "00123 2024-03-05 08:03"}));
    EXPECT_TRUE(trilha().last().startsWith("D 08:00> Exclusão de pontos de 06/03/2024 00:00 a 06/03/2024 23:59"));

    ponto("00123", depois, "09:00");
    dialogo.responder(true);
    ASSERT_TRUE(excluirMovimentos(banco(), dialogo, autor, "31/12/2024", {false, false, false, true}));
    EXPECT_EQ(linhas(), (QStringList{"00123 2024-03-05 08:00", "00123 2024-03-05 08:03"}));
    EXPECT_TRUE(trilha().last().startsWith("D 09:00> Exclusão de movimentos até 31/12/2024"));
}

// Every writer reached here must return the same closed-period message and change nothing. The
// counts stay as seeded, and only the closing is in the trail. Reopening with a reason then lets
// the same change and observation through.
TEST_F(Trilha, PeriodoFechadoRecusaEscritasEReabertoAsAceita) {
    importado(dia, "08:00");
    ASSERT_TRUE(banco().inserir("TURNOS", {{"MATRICULA", "00123"}, {"DATA", "2024/03/05"}, {"TRAB", true}}).ok());
    fechar(dia);
    const QString fechado = mensagemPeriodoFechado(dia);
    const qint64 rowid = rowidDe(dia, "08:00");
    DialogoRoteiro pergunta;
    pergunta.digitar(QStringLiteral("m"));
    Justificativa ferias{"00123", "04/03/2024", "06/03/2024", "FÉRIAS", true, "08:00", "00:00"};
    calc::ProgramacaoTurnos grade;
    ASSERT_TRUE(grade.adicionar(dia, dia, false, {}));
    // 00123's ARQUIVO rowid, found through DES_DOCTO, which excluirFuncionario takes instead of
    // the registration.
    const auto ana = banco().consulta("ARQUIVO", "SELECT rowid FROM ARQUIVO WHERE DES_DOCTO = '00123'").valor();
    ASSERT_EQ(ana.size(), 1);

    const struct {
        const char* caminho;
        QString erro;
    } recusas[] = {
        {"visão do dia: alteração", gravar(rowid, dia, "08:01", QStringLiteral("m")).erro()},
        {"visão do dia: inclusão", gravar(0, dia, "12:00", QStringLiteral("m")).erro()},
        {"visão do dia: exclusão", excluirBatida(banco(), pergunta, autor, rowid).erro()},
        {"linha de comando: inclusão", incluirMarcacao(banco(), autor, "00123", dia, "12:00", "m").erro()},
        {"linha de comando: desconsideração", desconsiderarMarcacao(banco(), autor, "00123", dia, "08:00", "m").erro()},
        {"observação do dia", salvarObservacao(banco(), "00123", dia, "texto").erro()},
        {"lançamento de justificativas", lancarJustificativas(banco(), dialogo, ferias).erro()},
        {"eliminação de justificativas",
         eliminarJustificativas(banco(), dialogo, "00123", "05/03/2024", "05/03/2024").erro()},
        {"horário móvel: registro", calc::registrarTurnos(banco(), {"00123"}, grade).erro()},
        {"horário móvel: exclusão", calc::excluirTurnos(banco(), {"00123"}, dia, dia).erro()},
        {"exclusão do funcionário com lançamentos", excluirFuncionario(banco(), ana.first().rowid(), true).mensagem},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.caminho);
        EXPECT_EQ(r.erro, fechado);
    }
    EXPECT_EQ(linhas(), QStringList{"00123 2024-03-05 08:00"});
    EXPECT_EQ(contar("OBSS"), 0);
    EXPECT_EQ(contar("TURNOS"), 1);
    EXPECT_EQ(contar("ARQUIVO"), 1);
    // Only the closing's own row is expected in the trail.
    EXPECT_EQ(trilha().size(), 1) << "só o fechamento";

    ASSERT_TRUE(reabrirPeriodo(banco(), "Correção da folha", autor));
    ASSERT_TRUE(gravar(rowid, dia, "08:01", QStringLiteral("Ajuste")).ok());
    ASSERT_TRUE(salvarObservacao(banco(), "00123", dia, "texto"));
    EXPECT_EQ(linhas(), QStringList{"00123 2024-03-05 08:01"});
    EXPECT_EQ(trilha().last(), "A 08:00>08:01 Ajuste (ana)");
}

} // namespace
