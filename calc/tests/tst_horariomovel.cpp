/*
 * Tests the day-by-day shift programme held by ProgramacaoTurnos: how it merges added ranges, how
 * it projects its cycle over later or overlapping periods, how it round-trips through the
 * %-separated AHM text and file, and how it is written to and read back from a company database.
 * The free functions funcionariosAlvo, registrarTurnos, excluirTurnos and turnosDoFuncionario run
 * against a fixture that creates a company in a temporary program folder with three employees, two
 * of them active. Most tests start from the four-day cycle built by cicloDeQuatroDias, so their
 * expected marks trace back to its two working days.
 */
#include "calc/carregador.h"
#include "calc/horariomovel.h"
#include "core/pastaprograma.h"
#include "testsupport/programatemporario.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cronvel;
using namespace cronvel::calc;
using storage::Registro;

namespace {

// Builds the marks in the order entry 1, exit 1, entry 2, exit 2. The second period defaults to
// empty strings, so a one-period day compares equal to a Marcas holding two blanks.
Marcas horas(const char* e1, const char* s1, const char* e2 = "", const char* s2 = "") {
    return {QString::fromLatin1(e1), QString::fromLatin1(s1), QString::fromLatin1(e2), QString::fromLatin1(s2)};
}

/// A 4-day cycle from 01/03/2007: two working days (different times), two days off.
ProgramacaoTurnos cicloDeQuatroDias() {
    ProgramacaoTurnos g;
    const QDate primeiro(2007, 3, 1);
    // Days 1 and 2 both get the full 07:00–16:00 marks first; the next call then overwrites only
    // day 2.
    EXPECT_TRUE(g.adicionar(primeiro, primeiro.addDays(1), true, horas("07:00", "11:00", "12:00", "16:00")).ok());
    // The masked blank "  :  " keeps the first period of day 2 as set above, so day 2 ends up
    // 07:00, 11:00, 13:00, 19:00, as the first test asserts.
    EXPECT_TRUE(g.adicionar(primeiro.addDays(1), primeiro.addDays(1), true, horas("  :  ", "  :  ", "13:00", "19:00")).ok());
    // Days 3 and 4 are days off with no marks, which is accepted because a day off needs no hours.
    EXPECT_TRUE(g.adicionar(primeiro.addDays(2), primeiro.addDays(3), false, horas("", "")).ok());
    return g;
}

TEST(HorarioMovel, adicionaSobrescreveSoAsHorasPreenchidasERecusaTrabalhoSemHoras) {
    const ProgramacaoTurnos g = cicloDeQuatroDias();
    ASSERT_EQ(g.dias().size(), 4);
    EXPECT_EQ(g.dias().value(QDate(2007, 3, 2)).marcas, horas("07:00", "11:00", "13:00", "19:00"));
    EXPECT_FALSE(g.dias().value(QDate(2007, 3, 3)).trabalho);
    ProgramacaoTurnos vazia;
    // A working range whose only filled mark is the blank mask counts as having no hours, so the
    // call fails and adds nothing.
    const auto s = vazia.adicionar(QDate(2007, 3, 1), QDate(2007, 3, 2), true, horas("  :  ", "", "", ""));
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.erro(), QStringLiteral("Horário não definido!"));
    EXPECT_TRUE(vazia.vazia());
}

TEST(HorarioMovel, projecaoDeCicloDeQuatroDiasDo5Ao20) {
    ProgramacaoTurnos g = cicloDeQuatroDias();
    const ProgramacaoTurnos original = g;
    ASSERT_TRUE(g.projetar(QDate(2007, 3, 5), QDate(2007, 3, 20)).ok());
    // The four programmed days stay and days 5 to 20 are added, so 4 + 16 = 20 entries.
    ASSERT_EQ(g.dias().size(), 20);
    EXPECT_EQ(g.dias().lastKey(), QDate(2007, 3, 20));
    for (int dia = 5; dia <= 20; ++dia) {
        SCOPED_TRACE(dia);
        const DiaProgramado& d = g.dias().value(QDate(2007, 3, dia));
        // The model for day d is 1 + (d - 1) % 4. For example, day 5 copies day 1, day 7 copies
        // day 3 (off) and day 20 copies day 4.
        const DiaProgramado& modelo = original.dias().value(QDate(2007, 3, 1 + (dia - 1) % 4));
        EXPECT_EQ(d.data, QDate(2007, 3, dia));
        EXPECT_EQ(d.trabalho, modelo.trabalho);
        EXPECT_EQ(d.marcas, modelo.marcas);
    }
    ProgramacaoTurnos vazia;
    // An empty programme has no cycle to copy, so projection fails with its own message.
    EXPECT_EQ(vazia.projetar(QDate(2007, 3, 5), QDate(2007, 3, 20)).erro(), QStringLiteral("Período sem informações!"));
}

TEST(HorarioMovel, projecaoDentroDoPeriodoProgramadoSobrescreve) {
    ProgramacaoTurnos g = cicloDeQuatroDias();
    // When projection starts inside the programmed days, the assertions expect day 3 to take day
    // 1, day 4 to take day 2 and day 5 to be working. The days before the start form the repeated
    // pattern, and the original off days 3 and 4 are overwritten.
    ASSERT_TRUE(g.projetar(QDate(2007, 3, 3), QDate(2007, 3, 6)).ok());
    ASSERT_EQ(g.dias().size(), 6);
    EXPECT_TRUE(g.dias().value(QDate(2007, 3, 3)).trabalho) << "the 1st copied onto the 3rd";
    EXPECT_EQ(g.dias().value(QDate(2007, 3, 4)).marcas, horas("07:00", "11:00", "13:00", "19:00"));
    EXPECT_TRUE(g.dias().value(QDate(2007, 3, 5)).trabalho);
}

TEST(HorarioMovel, ahmSalvoECarregadoDaAsMesmasLinhas) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("HMOVEL.AHM"));
    const ProgramacaoTurnos g = cicloDeQuatroDias();
    // Saves to a file in a temporary directory and loads it back; the loaded map must equal the
    // original day by day.
    ASSERT_TRUE(g.salvar(arquivo).ok());
    ProgramacaoTurnos lida;
    ASSERT_TRUE(lida.carregar(arquivo).ok());
    EXPECT_EQ(lida.dias(), g.dias());
    // Each AHM line holds the date, the three-letter weekday, 1 or 0 for work and the four marks,
    // separated by % and ended by CR LF.
    EXPECT_TRUE(g.textoAhm().startsWith(QStringLiteral("01/03/2007%Qui%1%07:00%11:00%12:00%16:00\r\n")));
    // A day off is written with four empty mark fields, which gives the run of % signs.
    EXPECT_TRUE(g.textoAhm().contains(QStringLiteral("03/03/2007%Sab%0%%%%\r\n")));

    ProgramacaoTurnos umPeriodo;
    // Reading also accepts a bare LF ending and empty second-period fields, which load as the two
    // blanks that horas adds by default.
    ASSERT_TRUE(umPeriodo.lerAhm(QStringLiteral("05/03/2007%Seg%1%08:00%12:00%%\n")).ok());
    const DiaProgramado d = umPeriodo.dias().value(QDate(2007, 3, 5));
    EXPECT_EQ(d.marcas, horas("08:00", "12:00"));
    EXPECT_TRUE(d.trabalho);
}

TEST(HorarioMovel, linhaMalformadaParaALeituraMantendoAsAnteriores) {
    ProgramacaoTurnos g;
    const auto s = g.lerAhm(QStringLiteral("05/03/2007%Seg%1%08:00%12:00%13:00%17:00\r\n"
                                           "06/03/2007%Ter%1%08:00\r\n"
                                           "07/03/2007%Qua%1%08:00%12:00%13:00%17:00\r\n"));
    ASSERT_FALSE(s.ok());
    // The error names the 1-based number of the line that has too few fields.
    EXPECT_TRUE(s.erro().contains(QStringLiteral("Linha 2")));
    // Reading stops at the bad line: the first day stays loaded and the third is never read.
    ASSERT_EQ(g.dias().size(), 1);
    EXPECT_EQ(g.dias().firstKey(), QDate(2007, 3, 5));
}

class TurnosDaEmpresa : public ::testing::Test {
protected:
    // Opens the new company's database and inserts two active employees in departments 001 and 002
    // and an inactive one in 001. The filter test below depends on this mix.
    void SetUp() override {
        ASSERT_TRUE(programa.valido());
        const QString codigo = programa.criarEmpresa(QStringLiteral("TURNOS LTDA"));
        banco = storage::Banco::abrir(pasta::empresa(programa.pasta(), codigo), storage::Lugar::Empresa).valor();
        const struct {
            const char *nome, *matricula, *depto;
            bool ativo;
        } funcionarios[] = {{"ANA", "00001", "001", true}, {"BRUNO", "00002", "002", true},
                            {"CARLA", "00003", "001", false}};
        for (const auto& f : funcionarios) {
            const Registro r{{QStringLiteral("NOM_USER"), QString::fromLatin1(f.nome)},
                             {QStringLiteral("DES_DOCTO"), QString::fromLatin1(f.matricula)},
                             {QStringLiteral("DEPTO"), QString::fromLatin1(f.depto)},
                             {QStringLiteral("ATIVO"), f.ativo}};
            ASSERT_TRUE(banco->inserir(QStringLiteral("ARQUIVO"), r).ok());
        }
    }
    int contarTurnos() {
        // Counts every TURNOS row, across all employees, by loading the whole query result.
        return banco->consulta(QStringLiteral("TURNOS"), QStringLiteral("SELECT * FROM TURNOS"))->size();
    }

    teste::ProgramaTemporario programa;
    std::shared_ptr<storage::Banco> banco;
};

TEST_F(TurnosDaEmpresa, alvoEscolhidoFiltroOuTodosOsAtivos) {
    // With no matrícula and no filter, every active employee is a target and the inactive 00003 is
    // left out.
    EXPECT_EQ(funcionariosAlvo(*banco, {}, FiltroFuncionarios::Nenhum, {}).valor(),
              (QStringList{QStringLiteral("00001"), QStringLiteral("00002")}));
    EXPECT_EQ(funcionariosAlvo(*banco, {}, FiltroFuncionarios::Depto, QStringLiteral("001")).valor(),
              QStringList{QStringLiteral("00001")});
    // An explicit matrícula takes precedence over the department filter, even when the employee is
    // in another department.
    EXPECT_EQ(funcionariosAlvo(*banco, QStringLiteral("00002"), FiltroFuncionarios::Depto, QStringLiteral("001")).valor(),
              QStringList{QStringLiteral("00002")});
    // An explicit inactive employee gives an empty list, not an error.
    EXPECT_TRUE(funcionariosAlvo(*banco, QStringLiteral("00003"), FiltroFuncionarios::Nenhum, {}).valor().isEmpty());
}

TEST_F(TurnosDaEmpresa, registraDuasVezesSobrescreveEOCalculoLeOTurno) {
    ProgramacaoTurnos g = cicloDeQuatroDias();
    const QStringList alvo{QStringLiteral("00001"), QStringLiteral("00002")};
    ASSERT_TRUE(registrarTurnos(*banco, alvo, g).ok());
    // Re-adds day 1 with only the first entry filled. The empty strings keep its other three
    // marks, as the loader check below shows.
    ASSERT_TRUE(g.adicionar(QDate(2007, 3, 1), QDate(2007, 3, 1), true, horas("09:00", "", "", "")).ok());
    ASSERT_TRUE(registrarTurnos(*banco, alvo, g).ok());
    // The count is 2 employees × 4 days = 8, not 16: registering again replaces the rows for the
    // same employee and day instead of appending.
    EXPECT_EQ(contarTurnos(), 8);

    const CarregadorCalculo carregador(*banco);
    const auto turnos = carregador.turnos(QStringLiteral("00001"), QDate(2007, 3, 1), QDate(2007, 3, 4));
    ASSERT_TRUE(turnos.ok());
    ASSERT_EQ(turnos->size(), 4);
    EXPECT_EQ(turnos->value(QDate(2007, 3, 1)).marcas, horas("09:00", "11:00", "12:00", "16:00"));
    EXPECT_FALSE(turnos->value(QDate(2007, 3, 3)).trabalho);

    // Deleting days 2 and 3 for one employee removes just those rows: 8 - 2 = 6.
    ASSERT_TRUE(excluirTurnos(*banco, {QStringLiteral("00001")}, QDate(2007, 3, 2), QDate(2007, 3, 3)).ok());
    EXPECT_EQ(contarTurnos(), 6);
    // An empty programme is refused with the same message as adding work without hours.
    EXPECT_EQ(registrarTurnos(*banco, alvo, ProgramacaoTurnos()).erro(), QStringLiteral("Horário não definido!"));
}

TEST_F(TurnosDaEmpresa, gradeGravadaNaTabelaDeTrabalho) {
    auto temp = storage::Banco::abrir(pasta::temp(programa.pasta()), storage::Lugar::Temp).valor();
    ASSERT_TRUE(cicloDeQuatroDias().gravarGrade(*temp).ok());
    const auto linhas = temp->consulta(QStringLiteral("ProgTurn"), QStringLiteral("SELECT * FROM ProgTurn ORDER BY Data"));
    ASSERT_TRUE(linhas.ok());
    ASSERT_EQ(linhas->size(), 4);
    EXPECT_EQ(linhas->first().data(QStringLiteral("Data")), QDate(2007, 3, 1));
    EXPECT_EQ(linhas->first().texto(QStringLiteral("DiaS")), QStringLiteral("Qui"));
    // The second ProgTurn row is day 2, whose E2 comes from the overwrite in cicloDeQuatroDias.
    EXPECT_EQ(linhas->at(1).texto(QStringLiteral("E2")), QStringLiteral("13:00"));
}

TEST_F(TurnosDaEmpresa, visualizacaoListaOsTurnosDoFuncionarioEmOrdemDeData) {
    // Rows written out of date order, across a year, for two employees, and one with a date that is not one.
    const struct {
        const char *matricula, *data;
        bool trabalho;
        const char *e1, *s1, *e2, *s2;
    } linhas[] = {{"00001", "2007/01/02", true, "22:00", "02:00", "03:00", "06:00"},
                  {"00002", "2007/01/01", true, "08:00", "12:00", "", ""},
                  {"00001", "2006/12/31", false, "", "", "", ""},
                  {"00001", "31/12/2006", true, "07:00", "11:00", "", ""},
                  {"00001", "2007/01/01", true, "08:00", "12:00", "13:00", "17:00"}};
    // Rows go straight into TURNOS rather than through registrarTurnos, so the stored date text
    // can be any string.
    for (const auto& l : linhas) {
        const Registro r{{QStringLiteral("MATRICULA"), QString::fromLatin1(l.matricula)},
                         {QStringLiteral("DATA"), QString::fromLatin1(l.data)},
                         {QStringLiteral("TRAB"), l.trabalho},
                         {QStringLiteral("E1"), QString::fromLatin1(l.e1)},
                         {QStringLiteral("S1"), QString::fromLatin1(l.s1)},
                         {QStringLiteral("E2"), QString::fromLatin1(l.e2)},
                         {QStringLiteral("S2"), QString::fromLatin1(l.s2)}};
        ASSERT_TRUE(banco->inserir(QStringLiteral("TURNOS"), r).ok());
    }
    const auto t = [](const char* data, const char* dia, bool trabalho, Marcas m) {
        return TurnoGravado{QString::fromLatin1(data), QString::fromLatin1(dia), trabalho, m};
    };
    // Stored yyyy/mm/dd text sorts like dates, so the order holds across the year change. The
    // dd/mm/yyyy text starts with '3', sorts after the years and comes back unchanged with an
    // empty weekday.
    const struct {
        const char* regra;
        const char* matricula;
        QList<TurnoGravado> esperado;
    } casos[] = {
        {"text order of yyyy/mm/dd is date order; an unreadable date shows as stored, after the dates",
         "00001",
         {t("31/12/2006", "Dom", false, horas("", "")),
          t("01/01/2007", "Seg", true, horas("08:00", "12:00", "13:00", "17:00")),
          t("02/01/2007", "Ter", true, horas("22:00", "02:00", "03:00", "06:00")),
          t("31/12/2006", "", true, horas("07:00", "11:00"))}},
        {"only the chosen employee's rows", "00002", {t("01/01/2007", "Seg", true, horas("08:00", "12:00"))}},
        {"an employee without rows has none", "00003", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        const auto turnos = turnosDoFuncionario(*banco, QString::fromLatin1(c.matricula));
        ASSERT_TRUE(turnos.ok()) << turnos.erro().toStdString();
        EXPECT_EQ(turnos.valor(), c.esperado);
    }
}

} // namespace
