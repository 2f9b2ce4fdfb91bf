/*
 * Tests the attendance and rotation grids. periodoDaGrade checks the typed dates and counts the
 * columns; celulaPresenca and celulaRevezamento decide one cell; gerarGrade builds one row per
 * selected employee and writes the same cells to TBTEMP, under the names camposGrade gives.
 * Progress, questions and warnings go through a scripted dialog that each test reads back. The
 * Grades fixture builds one company for the whole suite in SetUpTestSuite and frees it in
 * TearDownTestSuite. Each test compares the returned grid with the TBTEMP rows read back by
 * column.
 */
#include "calc/grade.h"
#include "core/dialogoroteiro.h"
#include "testsupport/empresatemporaria.h"

#include <gtest/gtest.h>

using namespace cronvel;
using namespace cronvel::calc;
using storage::Registro;

namespace {

QString s(const char* texto) {
    return QString::fromUtf8(texto);
}
/// A date of March 2026, whose first day is a Sunday.
QDate marco(int dia) {
    return QDate(2026, 3, dia);
}

// The checks run in order: incomplete dates, then end before start, then more than 30 days.
// Columns run from the start up to the day before the end, so 01/03 to 31/03 gives 30 and 01/03 to
// 01/04 is refused.
TEST(PeriodoDaGrade, conferenciasNaOrdemEDiasDoInicioAteAVesperaDoFim) {
    struct Caso {
        const char* regra;
        const char* inicio;
        const char* fim;
        const char* mensagem; // nullptr: accepted
        int dias;
    };
    const Caso casos[] = {
        {"a month of 31 days covers 01/03 to 30/03", "01/03/2026", "31/03/2026", nullptr, 30},
        {"31 days are refused", "01/03/2026", "01/04/2026", "Período superior a 30 dias!", 0},
        {"the end date itself is left out", "01/03/2026", "08/03/2026", nullptr, 7},
        {"start and end on the same date give no date", "05/03/2026", "05/03/2026", nullptr, 0},
        {"an end before the start", "02/03/2026", "01/03/2026", "Período final menor que período inicial!",
         0},
        {"an end far before the start is told as inverted, not as too long", "02/03/2026", "01/01/2026",
         "Período final menor que período inicial!", 0},
        {"blank start", "", "01/03/2026", "Período incompleto !", 0},
        {"blank end", "01/03/2026", "  ", "Período incompleto !", 0},
        {"a start that is not a date", "31/02/2026", "01/03/2026", "Período incompleto !", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        const auto periodo = periodoDaGrade(s(c.inicio), s(c.fim));
        if (c.mensagem) {
            ASSERT_FALSE(periodo);
            EXPECT_EQ(periodo.erro(), s(c.mensagem));
        } else {
            ASSERT_TRUE(periodo) << periodo.erro().toStdString();
            EXPECT_EQ(periodo->inicio, QDate::fromString(s(c.inicio), "dd/MM/yyyy"));
            EXPECT_EQ(periodo->quantidade, c.dias);
        }
    }
}

// Presence cells are "F" only for a ticked day without a punch, and "." otherwise. Rotation cells
// are "X" only when the box is ticked and the known day matches the kind being marked; otherwise
// they are blank, including when the day is unknown.
TEST(CelulasDaGrade, regrasDePresencaEDeRevezamento) {
    struct Caso {
        const char* regra;
        bool presenca;
        bool caixa;
        bool batida;                  // presence grid
        std::optional<bool> trabalho; // rotation grid
        MarcarDias marcar;
        const char* celula;
    };
    const Caso casos[] = {
        {"ticked day without punch is an absence", true, true, false, {}, MarcarDias::Folga, "F"},
        {"ticked day with a punch", true, true, true, {}, MarcarDias::Folga, "."},
        {"unticked day without punch", true, false, false, {}, MarcarDias::Folga, "."},
        {"working day marked when marking Trabalho", false, true, false, true, MarcarDias::Trabalho, "X"},
        {"day off blank when marking Trabalho", false, true, false, false, MarcarDias::Trabalho, ""},
        {"day off marked when marking Folga", false, true, false, false, MarcarDias::Folga, "X"},
        {"working day blank when marking Folga", false, true, false, true, MarcarDias::Folga, ""},
        {"unticked box is blank", false, false, false, false, MarcarDias::Folga, ""},
        {"unknown day is blank", false, true, false, std::nullopt, MarcarDias::Folga, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        const QString celula = c.presenca ? celulaPresenca(c.caixa, c.batida)
                                          : celulaRevezamento(c.caixa, c.trabalho, c.marcar);
        EXPECT_EQ(celula, s(c.celula));
    }
}

/// A company with a Monday-to-Friday schedule "001" (not working on holidays), a holiday on Tuesday
/// 03/03/2026 and three active employees: ANA (punches on 02/03, 04/03 and 30/03; flexible-schedule
/// rows), BRUNO (no punch), CARLOS (no schedule; one flexible-schedule row); DIEGO is inactive.
class Grades : public ::testing::Test {
protected:
    // One company for the whole suite: every run only reads it and re-creates TBTEMP.
    static void SetUpTestSuite() {
        // Allocated here and owned by the suite. A failed ASSERT returns from this setup early,
        // leaving later rows uninserted.
        empresa = new teste::EmpresaTemporaria;
        ASSERT_TRUE(empresa->valido());
        auto& b = *empresa->banco();
        // The schedule is inserted as horarioPadrao returns it; the grid tests below read it as
        // Monday to Friday.
        ASSERT_TRUE(b.inserir(s("HORATRAB"), horarioPadrao(s("001"))).ok());
        ASSERT_TRUE(
            b.inserir(s("FERIADOS"), Registro{{s("DIA"), marco(3)}, {s("DESCRICAO"), s("FERIADO")}}).ok());
        funcionario("ANA COSTA", "00001", "001", true);
        funcionario("BRUNO LIMA", "00002", "001", true);
        funcionario("CARLOS DIAS", "00003", "", true);
        funcionario("DIEGO ALVES", "00004", "001", false);
        for (int dia : {2, 4, 30})
            ASSERT_TRUE(b.inserir(s("PONTOS"), Registro{{s("MATRICULA"), s("00001")},
                                                        {s("DIA"), marco(dia)},
                                                        {s("HORABATIDA"), s("08:00")}})
                            .ok());
        turno("00001", 3, true);  // works on the holiday
        turno("00001", 4, false); // off on a Wednesday
        turno("00001", 7, true);  // works on a Saturday
        turno("00003", 2, true);
    }
    static void TearDownTestSuite() {
        delete empresa;
        empresa = nullptr;
    }

    static void funcionario(const char* nome, const char* matricula, const char* horario, bool ativo) {
        ASSERT_TRUE(empresa->banco()
                        ->inserir(s("ARQUIVO"), Registro{{s("NOM_USER"), s(nome)},
                                                         {s("DES_DOCTO"), s(matricula)},
                                                         {s("FAIXAHORARIO"), s(horario)},
                                                         {s("ATIVO"), ativo}})
                        .ok());
    }

    // DATA is stored as "yyyy/MM/dd" text, and TRAB says whether that date is a working day for
    // the employee.
    static void turno(const char* matricula, int dia, bool trabalho) {
        ASSERT_TRUE(empresa->banco()
                        ->inserir(s("TURNOS"), Registro{{s("MATRICULA"), s(matricula)},
                                                        {s("DATA"), marco(dia).toString("yyyy/MM/dd")},
                                                        {s("TRAB"), trabalho}})
                        .ok());
    }

    OpcoesGrade opcoes(TipoGrade tipo, const char* inicio, const char* fim) const {
        OpcoesGrade o;
        o.tipo = tipo;
        o.inicio = s(inicio);
        o.fim = s(fim);
        // Each grid type starts from its own default day boxes; tests then override the Feriado
        // box where it matters.
        o.dias = diasPadraoGrade(tipo);
        return o;
    }

    /// TBTEMP as "matrícula:cells" per row, cells joined by "|", with the field names checked.
    static QStringList tbtemp(int dias) {
        // First checks that the created TBTEMP columns equal camposGrade, then selects exactly
        // those columns in insertion order. Cells come from DIA1 to DIAn.
        const QStringList campos = camposGrade(dias);
        const storage::Tabela* def = empresa->sessao().bancoTemp()->definicao(s("TBTEMP"));
        QStringList criados;
        for (const storage::Campo& c : def->campos)
            criados << c.nome;
        EXPECT_EQ(criados, campos);
        const auto linhas = empresa->sessao().bancoTemp()->consulta(
            s("TBTEMP"), s("SELECT %1 FROM TBTEMP ORDER BY rowid").arg(campos.join(',')));
        EXPECT_TRUE(linhas.ok());
        QStringList texto;
        for (const Registro& r : linhas.valor()) {
            QStringList celulas;
            for (int k = 1; k <= dias; ++k)
                celulas << r.texto(s("DIA%1").arg(k));
            texto << r.texto(s("Matricula")) + ':' + celulas.join('|');
        }
        return texto;
    }

    static QStringList linhas(const Grade& grade) {
        QStringList texto;
        for (const LinhaGrade& l : grade.linhas)
            texto << l.matricula + ':' + l.celulas.join('|');
        return texto;
    }

    static teste::EmpresaTemporaria* empresa;
};

// Shared by every Grades test; it is valid only between SetUpTestSuite and TearDownTestSuite.
teste::EmpresaTemporaria* Grades::empresa = nullptr;

// ANA's first row: Sunday ".", Monday 02 punched ".", Tuesday 03 holiday ".", Wednesday 04 punched
// ".", Thursday and Friday "F", Saturday ".". CARLOS has no schedule but gets the same weekday
// absences as BRUNO. DIEGO, being inactive, gets no row.
TEST_F(Grades, presencasMarcamFaltaNosDiasMarcadosSemBatida) {
    struct Caso {
        const char* regra;
        bool feriado; // the box "Feriado"
        QStringList esperado;
    };
    // Sun 01 .. Sat 07; Monday to Friday ticked; 03 is a holiday.
    const Caso casos[] = {
        {"holiday unticked prints a dot",
         false,
         {s("00001:.|.|.|.|F|F|."), s("00002:.|F|.|F|F|F|."), s("00003:.|F|.|F|F|F|.")}},
        {"holiday ticked is an absence without punch",
         true,
         {s("00001:.|.|F|.|F|F|."), s("00002:.|F|F|F|F|F|."), s("00003:.|F|F|F|F|F|.")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        DialogoRoteiro dialogo;
        OpcoesGrade o = opcoes(TipoGrade::Presencas, "01/03/2026", "08/03/2026");
        o.dias[Feriado] = c.feriado;
        const auto grade = gerarGrade(*empresa->banco(), *empresa->sessao().bancoTemp(), o, dialogo);
        ASSERT_TRUE(grade);
        EXPECT_EQ(grade->periodo.quantidade, 7);
        EXPECT_EQ(linhas(*grade), c.esperado);
        EXPECT_EQ(tbtemp(7), c.esperado);
        EXPECT_EQ(grade->linhas.first().nome, s("ANA COSTA"));
        EXPECT_TRUE(dialogo.mensagens().isEmpty());
        // Three active employees times seven days gives 21 progress steps.
        EXPECT_EQ(dialogo.avancos(), 3 * 7); // once per cell
        EXPECT_EQ(dialogo.ultimoProgresso(), 3 * 7);
    }
}

TEST_F(Grades, gradeDoMesTemTrintaColunasAteAVesperaDoFim) {
    DialogoRoteiro dialogo;
    OpcoesGrade o = opcoes(TipoGrade::Presencas, "01/03/2026", "31/03/2026");
    o.selecao.matricula = s("00001");
    const auto grade = gerarGrade(*empresa->banco(), *empresa->sessao().bancoTemp(), o, dialogo);
    ASSERT_TRUE(grade);
    ASSERT_EQ(grade->linhas.size(), 1);
    const QStringList celulas = grade->linhas.first().celulas;
    // Weeks from Sunday 01/03; punches on 02, 04 and 30/03; 03/03 a holiday with "Feriado" unticked. A
    // shift of one day anywhere would move the absences off the weekdays.
    const QString semana = s(".|F|F|F|F|F|.");
    // 01/03 to 31/03 gives 30 columns: the first week, three full weeks, then Sunday 29 and Monday
    // 30, which has a punch.
    EXPECT_EQ(celulas.join('|'), s(".|.|.|.|F|F|.|") + semana + '|' + semana + '|' + semana + s("|.|."));
    ASSERT_EQ(celulas.size(), 30);
    EXPECT_EQ(tbtemp(30), QStringList{s("00001:") + celulas.join('|')});
}

// A zero-day period still gives one row per employee, with no cells and no progress steps.
TEST_F(Grades, mesmaDataNoInicioENoFimDaLinhasSemDias) {
    DialogoRoteiro dialogo;
    const auto grade = gerarGrade(*empresa->banco(), *empresa->sessao().bancoTemp(),
                                  opcoes(TipoGrade::Presencas, "05/03/2026", "05/03/2026"), dialogo);
    ASSERT_TRUE(grade);
    EXPECT_EQ(linhas(*grade), (QStringList{s("00001:"), s("00002:"), s("00003:")}));
    EXPECT_EQ(tbtemp(0), (QStringList{s("00001:"), s("00002:"), s("00003:")}));
    EXPECT_EQ(dialogo.avancos(), 0);
}

// BRUNO marking days off with the holiday ticked: Sunday X, holiday 03 X, Saturday X. ANA's TURNOS
// rows override the week: 03 and 07 count as work, 04 as off. In the Trabalho case with the
// holiday unticked, ANA's 03 is blank even though TURNOS says work, so the box rules the cell.
TEST_F(Grades, revezamentoTurnoVenceFeriadoEDiaDaSemana) {
    struct Caso {
        const char* regra;
        MarcarDias marcar;
        bool feriado;
        QStringList esperado;
    };
    // Sun 01 .. Sat 07; ANA: TURNOS work on the holiday 03 and on Saturday 07, off on Wednesday 04.
    // CARLOS has no schedule: only his TURNOS row of 02 tells anything.
    const Caso casos[] = {
        {"days off marked",
         MarcarDias::Folga,
         true,
         {s("00001:X|||X|||"), s("00002:X||X||||X"), s("00003:||||||")}},
        {"working days marked",
         MarcarDias::Trabalho,
         true,
         {s("00001:|X|X||X|X|X"), s("00002:|X||X|X|X|"), s("00003:|X|||||")}},
        {"holiday unticked is blank",
         MarcarDias::Trabalho,
         false,
         {s("00001:|X|||X|X|X"), s("00002:|X||X|X|X|"), s("00003:|X|||||")}},
        {"holiday unticked is blank marking days off too",
         MarcarDias::Folga,
         false,
         {s("00001:X|||X|||"), s("00002:X||||||X"), s("00003:||||||")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        DialogoRoteiro dialogo;
        OpcoesGrade o = opcoes(TipoGrade::Revezamento, "01/03/2026", "08/03/2026");
        o.marcar = c.marcar;
        o.dias[Feriado] = c.feriado;
        const auto grade = gerarGrade(*empresa->banco(), *empresa->sessao().bancoTemp(), o, dialogo);
        ASSERT_TRUE(grade);
        EXPECT_EQ(linhas(*grade), c.esperado);
        EXPECT_EQ(tbtemp(7), c.esperado);
        EXPECT_TRUE(dialogo.mensagens().isEmpty());
    }
}

TEST_F(Grades, conferenciasDoPeriodoNadaGeram) {
    struct Caso {
        const char* inicio;
        const char* fim;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"02/03/2026", "01/03/2026", "Período final menor que período inicial!"},
        {"", "01/03/2026", "Período incompleto !"},
        {"01/03/2026", "01/04/2026", "Período superior a 30 dias!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        DialogoRoteiro dialogo;
        const auto grade = gerarGrade(*empresa->banco(), *empresa->sessao().bancoTemp(),
                                      opcoes(TipoGrade::Revezamento, c.inicio, c.fim), dialogo);
        EXPECT_FALSE(grade);
        // Each refused period yields exactly one warning and no grid.
        EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Aviso), QStringList{s(c.mensagem)});
        EXPECT_EQ(dialogo.mensagens().size(), 1);
    }
}

TEST_F(Grades, inativoEscolhidoSoComSim) {
    for (const bool sim : {true, false}) {
        SCOPED_TRACE(sim ? "Yes" : "No");
        DialogoRoteiro dialogo;
        dialogo.responder(sim);
        OpcoesGrade o = opcoes(TipoGrade::Presencas, "02/03/2026", "04/03/2026");
        o.selecao.matricula = s("00004");
        // multiSelecao is set, yet the chosen inactive employee is still asked about.
        o.selecao.multiSelecao = true; // not offered by the grids: the chosen employee still counts
        const auto grade = gerarGrade(*empresa->banco(), *empresa->sessao().bancoTemp(), o, dialogo);
        EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Pergunta),
                  QStringList{s("Funcionário INATIVO, exibir relatório?")});
        if (sim) {
            ASSERT_TRUE(grade);
            // Two columns, 02 and 03: Monday without a punch is F, and the holiday prints a dot
            // with the default day boxes.
            EXPECT_EQ(linhas(*grade), QStringList{s("00004:F|.")});
        } else {
            EXPECT_FALSE(grade);
        }
    }
}

TEST_F(Grades, cancelarDeixaTbtempVazia) {
    DialogoRoteiro dialogo;
    // Cancelling after three progress steps leaves no grid, no message and an empty TBTEMP.
    dialogo.cancelarApos(3);
    const auto grade = gerarGrade(*empresa->banco(), *empresa->sessao().bancoTemp(),
                                  opcoes(TipoGrade::Presencas, "01/03/2026", "08/03/2026"), dialogo);
    EXPECT_FALSE(grade);
    EXPECT_EQ(dialogo.avancos(), 3);
    EXPECT_TRUE(dialogo.mensagens().isEmpty());
    EXPECT_TRUE(tbtemp(7).isEmpty());
}

} // namespace
