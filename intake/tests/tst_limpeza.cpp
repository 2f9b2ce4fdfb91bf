/*
 * Tests for the cleanup routines. They cover removing punches that follow a kept one within a
 * tolerance, deleting punches in an inclusive date-time range together with the TURNOS rows of the
 * dates covered, and deleting chosen kinds of movements up to a limit date. They also cover
 * deleting anomalies up to a date in the program database. Each test seeds rows through the
 * EmpresaTeste helpers and queues the dialog's answers before the call that asks for them. It then
 * calls one routine and reads the tables back.
 */
#include "empresateste.h"
#include "intake/limpeza.h"

using namespace cronvel;
using namespace cronvel::intake;

namespace {

class Limpeza : public teste::EmpresaTeste {
protected:
    const QDate dia{2024, 3, 1};
    const Autor autor{QStringLiteral("Supervisor"), QStringLiteral("ana"), QStringLiteral("estacao1")};
    void turno(const QString& matricula, const QString& data) {
        // The date goes in as text such as "2024/03/01", which is the form the range cleanup
        // matches when it removes shifts of the dates it covers.
        ASSERT_TRUE(banco().inserir("TURNOS", {{"MATRICULA", matricula}, {"DATA", data}, {"TRAB", true}}).ok());
    }
    QStringList turnos() {
        QStringList r;
        // Ordered by MATRICULA then DATA so comparisons do not depend on insert order; the
        // year-first text sorts like a date.
        const auto lidas = banco().consulta("TURNOS", "SELECT MATRICULA, DATA FROM TURNOS ORDER BY MATRICULA, DATA");
        for (const auto& t : lidas.valor())
            r << t.texto("MATRICULA") + " " + t.texto("DATA");
        return r;
    }
};

// Trace of the first case with tolerance 00:10: 08:00 is kept, 08:05 (5 after it) goes, and 08:12
// (12 after) is kept. Then 08:20 (8 after 08:12) goes and 08:23 (11 after 08:12) is kept, although
// it is only 3 after 08:20. The window is measured from the last kept punch, not from the last one
// seen.
TEST_F(Limpeza, SequenciaAncoradaNaBatidaMantida) {
    const struct {
        const char* regra;
        const char* tolerancia;
        QStringList horas;
        QStringList esperado;
    } casos[] = {
        {"janela presa na batida mantida", "00:10", {"08:00", "08:05", "08:12", "08:20", "08:23"}, {"08:00", "08:12", "08:23"}},
        {"tolerância zero tira só as repetidas", "00:00", {"08:00", "08:00", "08:01", "08:01"}, {"08:00", "08:01"}},
        {"batida sem hora desaparece", "00:10", {"", "12:00"}, {"12:00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        // Emptied on each pass so one case's punches never reach the next; the other employee's
        // and next day's rows are inserted again below.
        banco().executa("PONTOS", "DELETE FROM PONTOS");
        // Plain SQL with bound values stores the time text as given, which is how the third case
        // gets a punch with an empty time.
        for (const QString& h : c.horas)
            ASSERT_TRUE(banco()
                            .executa("PONTOS", "INSERT INTO PONTOS (MATRICULA, DIA, HORABATIDA) VALUES ('00123', :d, :h)",
                                     {{"d", dia}, {"h", h}})
                            .ok());
        // The same times of another employee and another day stay apart.
        ponto("00456", dia, "08:03");
        // The "*" mark shows in linhas() after the time, and the expectation shows the mark
        // survives the cleanup.
        ponto("00123", dia.addDays(1), "08:04", "*");
        ASSERT_TRUE(eliminarSequencia(banco(), dialogo, autor, QString::fromLatin1(c.tolerancia)).ok());
        QStringList esperado;
        for (const QString& h : c.esperado)
            esperado << "00123 2024-03-01 " + h;
        // In every case these two rows must come back unchanged, so the tolerance applies only
        // within one employee's day.
        esperado << "00123 2024-03-02 08:04 *" << "00456 2024-03-01 08:03";
        EXPECT_EQ(linhas(), esperado);
    }
    // Only the last information message is checked, once, after all cases have run.
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Informacao).last(), "Processo concluído!");
}

// A malformed tolerance is reported with the text quoted, and both identical punches stay because
// nothing runs after the check.
TEST_F(Limpeza, ToleranciaInvalidaNaoTocaNosPontos) {
    ponto("00123", dia, "08:00");
    ponto("00123", dia, "08:00");
    EXPECT_FALSE(eliminarSequencia(banco(), dialogo, autor, "0a:10").ok());
    EXPECT_EQ(dialogo.erros(), QStringList{"\"0a:10\" não é uma hora correta!"});
    EXPECT_EQ(contar("PONTOS"), 2);
}

// Ten punches on the day plus one the day before make 11. The first call is answered "Não" and
// changes nothing. After "sim", 08:00, 10:00 and 12:00 go for both employees, so both ends count.
// The shifts of 2024/03/01 go for both employees, while the one of 2024/03/02 stays.
TEST_F(Limpeza, IntervaloIncluiAsPontasETiraTurnosDasDatas) {
    for (const char* h : {"07:59", "08:00", "10:00", "12:00", "12:01"}) {
        ponto("00123", dia, h);
        ponto("00456", dia, h);
    }
    ponto("00123", dia.addDays(-1), "10:00");
    turno("00123", "2024/03/01");
    turno("00456", "2024/03/01");
    turno("00123", "2024/03/02");
    dialogo.digitar(QStringLiteral("Não"));
    ASSERT_TRUE(excluirPontosNoIntervalo(banco(), dialogo, autor, "01/03/2024 08:00", "01/03/2024 12:00").ok());
    EXPECT_EQ(contar("PONTOS"), 11);
    dialogo.digitar(QStringLiteral("sim"));
    ASSERT_TRUE(excluirPontosNoIntervalo(banco(), dialogo, autor, "01/03/2024 08:00", "01/03/2024 12:00").ok());
    EXPECT_EQ(linhas(), (QStringList{"00123 2024-03-01 07:59", "00456 2024-03-01 07:59", "00123 2024-03-01 12:01",
                                     "00456 2024-03-01 12:01", "00123 2024-02-29 10:00"}));
    EXPECT_EQ(turnos(), QStringList{"00123 2024/03/02"});
}

// The first call is declined, so nothing is deleted. With only the last flag set, punches up to
// the limit go and the next day's stays. With the first three flags set, OBSS, FERIADOS and TURNOS
// are emptied. The impossible date 31/02/2024 is refused.
TEST_F(Limpeza, MovimentosSoDasCaixasMarcadasAteALimite) {
    ponto("00123", dia, "08:00");
    ponto("00123", dia.addDays(1), "08:00");
    ASSERT_TRUE(banco().inserir("OBSS", {{"MATRICULA", "00123"}, {"DIA", dia}, {"OBS", "X"}}).ok());
    ASSERT_TRUE(banco().inserir("FERIADOS", {{"DIA", dia}, {"DESCRICAO", "F"}}).ok());
    turno("00123", "2024/03/01");
    dialogo.responder(false);
    ASSERT_TRUE(excluirMovimentos(banco(), dialogo, autor, "01/03/2024", {true, true, true, true}).ok());
    EXPECT_EQ(contar("PONTOS"), 2);
    dialogo.responder(true);
    ASSERT_TRUE(excluirMovimentos(banco(), dialogo, autor, "01/03/2024", {false, false, false, true}).ok());
    EXPECT_EQ(linhas(), QStringList{"00123 2024-03-02 08:00"});
    // Each of the three tables got one row, so a sum of 3 means the punch-only call left every one
    // of them.
    EXPECT_EQ(contar("OBSS") + contar("FERIADOS") + contar("TURNOS"), 3);
    dialogo.responder(true);
    ASSERT_TRUE(excluirMovimentos(banco(), dialogo, autor, "01/03/2024", {true, true, true, false}).ok());
    EXPECT_EQ(contar("OBSS") + contar("FERIADOS") + contar("TURNOS"), 0);
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Informacao).last(), "Processo de exclusão concluído!");
    EXPECT_FALSE(excluirMovimentos(banco(), dialogo, autor, "31/02/2024", {true, true, true, true}).ok());
}

// The limit date reaches up to its midnight. The 23:00 row of the day before and the 00:00 row go,
// while the 00:01 row stays.
TEST_F(Limpeza, AnormalidadesAteADataLimite) {
    auto programaBanco = sessao->bancoPrograma();
    for (const QDateTime& dh : {QDateTime(dia, QTime(0, 0)), QDateTime(dia, QTime(0, 1)), QDateTime(dia.addDays(-1), QTime(23, 0))})
        ASSERT_TRUE(programaBanco->inserir("ANORMAL", {{"DATAHORA", dh}, {"MATRICULA", "00123"}}).ok());
    ASSERT_TRUE(excluirAnormalidades(*programaBanco, dialogo, "01/03/2024").ok());
    const auto restam = programaBanco->consulta("ANORMAL", "SELECT DATAHORA FROM ANORMAL");
    ASSERT_EQ(restam.valor().size(), 1);
    EXPECT_EQ(restam.valor().first().dataHora("DATAHORA"), QDateTime(dia, QTime(0, 1)));
}

} // namespace
