/*
 * Tests executarCartao, the time-card run, against a temporary company. The Cartao fixture writes
 * one weekday schedule, two parameter sets and two holidays. Each test inserts employees and the
 * PONTOS, TURNOS, OBSS or ORIGINAIS rows it needs, then runs the card over a range of days of one
 * month. Results are checked in three places: the TEMP rows in the session's temp database, read
 * back in write order; the calculated and printed lists and cards of ExecucaoCartao; and the
 * messages the scripted DialogoRoteiro recorded. Each table-driven case carries its rule as a
 * SCOPED_TRACE so a failure names it.
 */
#include "calc/cartao.h"
#include "calc/horarios.h"
#include "calc/parametros.h"
#include "core/dialogoroteiro.h"
#include "testsupport/empresatemporaria.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace cronvel;
using namespace cronvel::calc;
using storage::Registro;

namespace {

// fromUtf8 keeps accented literals such as "Período" equal to what the code under test produces.
QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

// Gives the period bounds as dd/MM/yyyy text, the form executarCartao receives them in.
QString data(int dia) {
    return QDate(2024, 3, dia).toString(QStringLiteral("dd/MM/yyyy"));
}

/// A company with the day shift 08:00-12:00/13:00-17:00 from Monday to Friday (schedule "001",
/// Saturday, Sunday and holidays off), the default parameter set "001" (TOLERA_ES 10, overtime after
/// the schedule counted), the set "002" without overtime after the schedule, and 8 March 2024 (a
/// Friday) and 15 March 2024 as holidays.
class Cartao : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(empresa.valido());
        banco = empresa.banco();
        Registro horario = horarioPadrao(s("001"));
        for (int dia = Segunda; dia <= Sexta; ++dia) {
            const char* marcas[4] = {"08:00", "12:00", "13:00", "17:00"};
            for (int i = 0; i < 4; ++i)
                horario.define(campoMarcaDia(dia, i), s(marcas[i]));
        }
        ASSERT_TRUE(banco->inserir(s("HORATRAB"), horario).ok());
        ASSERT_TRUE(banco->inserir(s("PARAMETR"), parametrosPadrao(s("001"))).ok());
        // Set 002 differs from 001 only by HEXTRA_DEPOIS false, so time worked after the
        // schedule's end is not counted as overtime.
        Registro semExtraDepois = parametrosPadrao(s("002"));
        semExtraDepois.define(s("HEXTRA_DEPOIS"), false);
        ASSERT_TRUE(banco->inserir(s("PARAMETR"), semExtraDepois).ok());
        for (int dia : {8, 15})
            ASSERT_TRUE(banco->inserir(s("FERIADOS"), Registro{{s("DIA"), QDate(2024, 3, dia)}}).ok());
    }

    // The fields are positional: to change a later field, every earlier one must be written out.
    // For example, BRUNO repeats true, false, "001" just to set parameter "002".
    struct Novo {
        const char* nome;
        const char* matricula;
        bool ativo = true;
        bool selecionado = false;
        const char* horario = "001";
        const char* parametro = "001";
        const char* depto = "";
    };

    void funcionario(const Novo& n) {
        const Registro f{{s("NOM_USER"), s(n.nome)},
                         {s("DES_DOCTO"), s(n.matricula)},
                         {s("FAIXAHORARIO"), s(n.horario)},
                         {s("PARAMETRO"), s(n.parametro)},
                         {s("ATIVO"), n.ativo},
                         {s("SELECIONADO"), n.selecionado},
                         {s("DEPTO"), s(n.depto)}};
        ASSERT_TRUE(banco->inserir(s("ARQUIVO"), f).ok());
    }

    // Repeated hours are inserted as separate rows, which is how the duplicate-punch case is
    // built.
    void bater(const char* matricula, int dia, const QStringList& horas) {
        for (const QString& hora : horas)
            ASSERT_TRUE(banco
                            ->inserir(s("PONTOS"), Registro{{s("MATRICULA"), s(matricula)},
                                                            {s("DIA"), QDate(2024, 3, dia)},
                                                            {s("HORABATIDA"), hora}})
                            .ok());
    }

    // TURNOS stores DATA as yyyy/MM/dd text, unlike the QDate used in PONTOS. TRAB false makes the
    // date a day off whatever the schedule says. The empty Marcas entries stand for marks the
    // shift leaves out.
    void turno(const char* matricula, int dia, bool trabalho, const Marcas& marcas) {
        ASSERT_TRUE(banco
                        ->inserir(s("TURNOS"), Registro{{s("MATRICULA"), s(matricula)},
                                                        {s("DATA"), dataTurnoTeste(dia)},
                                                        {s("TRAB"), trabalho},
                                                        {s("E1"), marcas[0]},
                                                        {s("S1"), marcas[1]},
                                                        {s("E2"), marcas[2]},
                                                        {s("S2"), marcas[3]}})
                        .ok());
    }

    static QString dataTurnoTeste(int dia) {
        return QDate(2024, 3, dia).toString(QStringLiteral("yyyy/MM/dd"));
    }

    // The default period is days 4 to 16. The run writes into the session's temp database, the
    // same one temp() reads back.
    ExecucaoCartao executar(const SelecaoFuncionarios& selecao, int de = 4, int ate = 16) {
        storage::Banco& temp = *empresa.sessao().bancoTemp();
        return executarCartao(*banco, temp, {data(de), data(ate), selecao}, dialogo);
    }

    /// Temp's rows in the order they were written.
    QList<LinhaCartao> temp() {
        // ORDER BY rowid returns the rows in the order the run wrote them, which the order checks
        // below rely on.
        const auto linhas =
            empresa.sessao().bancoTemp()->consulta(s("TEMP"), s("SELECT * FROM TEMP ORDER BY rowid"));
        EXPECT_TRUE(linhas.ok()) << linhas.erro().toStdString();
        QList<LinhaCartao> r;
        for (const Registro& l : linhas.valor()) {
            LinhaCartao c{l.texto(s("Matricula")), l.data(s("Data")), {}};
            // The six card columns are the names at indices 2 to 7 of camposCartao.
            for (int i = 0; i < 6; ++i)
                c.colunas[i] = l.texto(camposCartao()[i + 2]);
            r << c;
        }
        return r;
    }

    static SelecaoFuncionarios um(const char* matricula) {
        SelecaoFuncionarios selecao;
        selecao.matricula = s(matricula);
        return selecao;
    }

    static QStringList impressos(const ExecucaoCartao& e) {
        QStringList m;
        for (const CartaoFuncionario& c : e.cartoes)
            m << c.matricula;
        return m;
    }

    teste::EmpresaTemporaria empresa;
    std::shared_ptr<storage::Banco> banco;
    DialogoRoteiro dialogo;
};

TEST_F(Cartao, diasDoCartao) {
    funcionario({"ANA", "00001"});
    funcionario({"BRUNO", "00002", true, false, "001", "002"});
    // ANA punches 08:00 twice on day 4; the card shows it once.
    bater("00001", 4, {"08:00", "08:00", "12:00", "13:00", "17:40"});
    bater("00002", 4, {"08:00", "12:00", "13:00", "17:40"});
    bater("00001", 5, {"08:00", "12:00", "13:00", "17:08"});
    bater("00001", 6, {"08:00", "12:00"});
    ASSERT_TRUE(banco
                    ->inserir(s("OBSS"), Registro{{s("MATRICULA"), s("00001")},
                                                  {s("DIA"), QDate(2024, 3, 11)},
                                                  {s("OBS"), s("FERIAS COLETIVAS")}})
                    .ok());
    bater("00001", 12, {"08:00", "12:00", "13:00", "17:00", "18:30"});
    turno("00001", 14, false, {});
    bater("00001", 14, {"10:00", "11:00"});
    turno("00001", 15, true, {s("09:00"), s("13:00"), {}, {}});
    bater("00001", 15, {"09:00", "13:00"});
    turno("00001", 16, true, {s("08:00"), s("12:00"), {}, {}});
    bater("00001", 16, {"08:00"});
    bater("00001", 17, {"08:00", "12:00", "13:00", "17:00"});

    SelecaoFuncionarios todos;
    // A default SelecaoFuncionarios means all active employees in name order.
    const ExecucaoCartao e = executar(todos);
    ASSERT_TRUE(e.concluido);
    EXPECT_TRUE(dialogo.mensagens().isEmpty());
    EXPECT_EQ(e.calculados, QStringList({s("00001"), s("00002")}));
    // 26 = 2 employees × 13 days (4 to 16).
    EXPECT_EQ(e.linhas, 26);

    const QString F = s("FALTA");
    struct Caso {
        const char* regra;
        const char* matricula;
        int dia;
        ColunasCartao colunas;
    };
    // With TOLERA_ES 10, a last punch of 17:40 passes 17:00 + 10, so columns 5 and 6 hold the
    // extra span 17:00–17:40. A last punch of 17:08 stays within the tolerance and adds nothing.
    // Parameter set 002 keeps 17:40 in column 4. Cases 12 and 13 show that a fifth punch is
    // neither printed nor moved to the next date. Cases 14 to 16 show that a TURNOS row overrides
    // the schedule, holidays and weekends.
    const Caso casos[] = {
        {"a última batida passa do fim mais a tolerância: extra de 17:00 a 17:40, batida repetida conta uma "
         "vez",
         "00001",
         4,
         {s("08:00"), s("12:00"), s("13:00"), s("17:00"), s("17:00"), s("17:40")}},
        {"sem extra depois do 2º período a última batida fica",
         "00002",
         4,
         {s("08:00"), s("12:00"), s("13:00"), s("17:40"), {}, {}}},
        {"dentro da tolerância: sem extra",
         "00001",
         5,
         {s("08:00"), s("12:00"), s("13:00"), s("17:08"), {}, {}}},
        {"duas batidas: FALTA no 2º período", "00001", 6, {s("08:00"), s("12:00"), F, F, {}, {}}},
        {"dia de trabalho sem batidas", "00001", 7, {F, F, F, F, {}, {}}},
        {"feriado de folga", "00001", 8, {s("FERIADO"), s("FERIADO"), s("FERIADO"), s("FERIADO"), {}, {}}},
        {"sábado de folga", "00001", 9, {s("SABADO"), s("SABADO"), s("SABADO"), s("SABADO"), {}, {}}},
        {"domingo de folga", "00001", 10, {s("DOMINGO"), s("DOMINGO"), s("DOMINGO"), s("DOMINGO"), {}, {}}},
        {"observação sem batidas: seus 9 primeiros caracteres",
         "00001",
         11,
         {s("FERIAS CO"), s("FERIAS CO"), s("FERIAS CO"), s("FERIAS CO"), {}, {}}},
        {"cinco batidas: a quinta não sai",
         "00001",
         12,
         {s("08:00"), s("12:00"), s("13:00"), s("17:00"), {}, {}}},
        {"a quinta batida não passa para a data seguinte", "00001", 13, {F, F, F, F, {}, {}}},
        {"folga do horário móvel vence o dia de trabalho: colunas sem batida ficam vazias",
         "00001",
         14,
         {s("10:00"), s("11:00"), {}, {}, {}, {}}},
        {"horário móvel vence o feriado: marcas vazias do 2º período ficam vazias",
         "00001",
         15,
         {s("09:00"), s("13:00"), {}, {}, {}, {}}},
        {"horário móvel num sábado: FALTA onde há marca", "00001", 16, {s("08:00"), F, {}, {}, {}, {}}},
    };
    const QList<LinhaCartao> linhas = temp();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        // Rows are found by matrícula and date, so the cases do not depend on position; the order
        // is checked separately below.
        const auto linha = std::find_if(linhas.begin(), linhas.end(), [&](const LinhaCartao& l) {
            return l.matricula == s(c.matricula) && l.data == QDate(2024, 3, c.dia);
        });
        ASSERT_NE(linha, linhas.end());
        EXPECT_EQ(linha->colunas, c.colunas);
    }
    // Temp: each employee in the run's order, one row per date in date order, nothing past the end
    ASSERT_EQ(linhas.size(), 26);
    // Rows 0 to 12 are 00001's days 4 to 16, and rows 13 to 25 belong to 00002. The punches on day
    // 17 fall outside the period and add no row.
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(linhas[i].matricula, s("00001"));
        EXPECT_EQ(linhas[i].data, QDate(2024, 3, 4 + i));
        EXPECT_EQ(linhas[13 + i].matricula, s("00002"));
    }
    ASSERT_EQ(impressos(e), QStringList({s("00001"), s("00002")}));
    // The first printed card carries exactly the first employee's 13 TEMP rows.
    EXPECT_EQ(e.cartoes[0].linhas, linhas.mid(0, 13));
}

TEST_F(Cartao, quemECalculadoEQuemEImpresso) {
    // ANA is active, selected, department 010. BRUNO is active, not selected, department 020.
    // CARLOS is inactive and selected. DAVI is active and selected with no schedule, department
    // 010.
    funcionario({"ANA", "00001", true, true, "001", "001", "010"});
    funcionario({"BRUNO", "00002", true, false, "001", "001", "020"});
    funcionario({"CARLOS", "00003", false, true});
    funcionario({"DAVI", "00004", true, true, "", "001", "010"});
    struct Caso {
        const char* regra;
        SelecaoFuncionarios selecao;
        QStringList calculados;
        QStringList impressos;
    };
    SelecaoFuncionarios multi;
    multi.multiSelecao = true;
    SelecaoFuncionarios filtro;
    filtro.filtro = FiltroRelatorio::Depto;
    filtro.codigoFiltro = s("010");
    // Calculation follows the selection. Printing also drops an employee without a schedule in the
    // all-active and filtered runs, and drops an inactive chosen employee. A chosen employee
    // without a schedule is printed, and so are marked employees in multi-selection.
    const Caso casos[] = {
        {"todos os ativos; sem horário é calculado e não impresso",
         {},
         {s("00001"), s("00002"), s("00004")},
         {s("00001"), s("00002")}},
        {"multi-seleção: marcados e ativos, mesmo sem horário",
         multi,
         {s("00001"), s("00004")},
         {s("00001"), s("00004")}},
        {"filtro por departamento", filtro, {s("00001"), s("00004")}, {s("00001")}},
        {"escolhido inativo: calculado, não impresso, sem pergunta", um("00003"), {s("00003")}, {}},
        {"escolhido ativo sem horário: impresso", um("00004"), {s("00004")}, {s("00004")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        dialogo.limpar();
        // Days 4 to 5 give two TEMP rows and two card lines per calculated employee.
        const ExecucaoCartao e = executar(c.selecao, 4, 5);
        ASSERT_TRUE(e.concluido);
        EXPECT_TRUE(dialogo.mensagens().isEmpty());
        EXPECT_EQ(e.calculados, c.calculados);
        EXPECT_EQ(impressos(e), c.impressos);
        // temp() shows only this run's rows, so each run replaces the previous run's TEMP
        // contents.
        EXPECT_EQ(temp().size(), 2 * c.calculados.size());
        EXPECT_EQ(dialogo.avancos(), c.calculados.size()); // the progress moves once per employee
        for (const CartaoFuncionario& cartao : e.cartoes)
            EXPECT_EQ(cartao.linhas.size(), 2);
    }
    // an employee without schedule has no work day: his Monday is a day off
    const ExecucaoCartao e = executar(um("00004"), 4, 4);
    ASSERT_EQ(e.cartoes.size(), 1);
    EXPECT_EQ(e.cartoes[0].linhas[0].colunas[0], s("SEGUNDA"));
}

TEST_F(Cartao, recusas) {
    funcionario({"ANA", "00001"});
    // BRUNO has an empty parameter. CARLOS points to parameter set 777, which PARAMETR does not
    // hold.
    funcionario({"BRUNO", "00002", true, false, "001", ""});
    funcionario({"CARLOS", "00003", true, false, "001", "777"});
    bater("00001", 4, {"08:00"});
    struct Caso {
        const char* regra;
        QString inicio;
        QString fim;
        SelecaoFuncionarios selecao;
        const char* mensagem;
    };
    SelecaoFuncionarios filtroVazio;
    filtroVazio.filtro = FiltroRelatorio::Cargo;
    // No employee has CARGO 999, so the filtered selection is empty.
    filtroVazio.codigoFiltro = s("999");
    // In the first case ANA is valid, but the all-active run reaches BRUNO and CARLOS, and the
    // whole run is refused.
    const Caso casos[] = {
        {"um funcionário sem parâmetro encerra a execução",
         data(4),
         data(5),
         {},
         "Existe funcionário sem parâmetro associado!"},
        {"parâmetro que não existe conta como sem parâmetro", data(4), data(5), um("00003"),
         "Existe funcionário sem parâmetro associado!"},
        {"escolhido sem parâmetro", data(4), data(5), um("00002"),
         "Existe funcionário sem parâmetro associado!"},
        {"nenhum funcionário", data(4), data(5), filtroVazio, "Nenhum funcionário a processar!"},
        {"escolhido inexistente", data(4), data(5), um("99999"), "Nenhum funcionário a processar!"},
        {"período incompleto", s("31/02/2024"), data(5), {}, "Período incompleto !"},
        {"período invertido", data(5), data(4), {}, "Período final menor que período inicial!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        // a previous run's rows must not survive a refused run
        ASSERT_TRUE(executar(um("00001"), 4, 4).concluido);
        dialogo.limpar();
        const ExecucaoCartao e =
            executarCartao(*banco, *empresa.sessao().bancoTemp(), {c.inicio, c.fim, c.selecao}, dialogo);
        EXPECT_FALSE(e.concluido);
        EXPECT_TRUE(e.cartoes.isEmpty());
        // Exactly one warning is expected, with exactly the case's text.
        EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Aviso), QStringList({s(c.mensagem)}));
        // Only the missing-parameter refusals are checked for an emptied TEMP; the other cases
        // leave it unchecked.
        if (QString::fromUtf8(c.mensagem).startsWith(s("Existe"))) {
            EXPECT_TRUE(temp().isEmpty());
        }
    }
}

} // namespace

/// Marks a person treated: an inserted punch carries "i" in whatever column it is printed, a disregarded
/// original leaves the card and stays in the run's treated days with its reason.
TEST_F(Cartao, marcacoesTratadas) {
    funcionario({"ANA", "00001"});
    // ORIGINAIS holds the punches as first recorded. PONTOS holds the punches after treatment, and
    // registrarTratamentos records how each difference came about.
    const auto original = [&](int dia, const QStringList& horas) {
        for (const QString& hora : horas)
            ASSERT_TRUE(banco
                            ->inserir(s("ORIGINAIS"), Registro{{s("MATRICULA"), s("00001")},
                                                               {s("DIA"), QDate(2024, 3, dia)},
                                                               {s("HORABATIDA"), hora}})
                            .ok());
    };
    // Day 4: 17:40 exists only in PONTOS and is recorded as inserted. On the card it lands in the
    // extra column with the "i" suffix.
    original(4, {s("08:00"), s("12:00"), s("13:00")});
    bater("00001", 4, {s("08:00"), s("12:00"), s("13:00"), s("17:40")});
    original(5, {s("12:00"), s("13:00"), s("17:00")});
    bater("00001", 5, {s("08:00"), s("12:00"), s("13:00"), s("17:00")});
    // Day 6: the original 08:02 is disregarded, so PONTOS keeps only 08:00. Day 7 has no PONTOS
    // row at all.
    original(6, {s("08:00"), s("08:02")});
    bater("00001", 6, {s("08:00")});
    original(7, {s("07:10")});
    const Autor autor{s("Supervisor"), s("ana"), s("estacao1")};
    ASSERT_TRUE(registrarTratamentos(
        *banco, autor,
        {{s("00001"), QDate(2024, 3, 4), {}, s("17:40"), TipoTratamento::Inserida, s("Esquecimento")},
         {s("00001"), QDate(2024, 3, 5), {}, s("08:00"), TipoTratamento::Inserida, s("Esquecimento")},
         {s("00001"),
          QDate(2024, 3, 6),
          s("08:02"),
          {},
          TipoTratamento::Desconsiderada,
          s("Marcação repetida")},
         {s("00001"),
          QDate(2024, 3, 7),
          s("07:10"),
          {},
          TipoTratamento::Desconsiderada,
          s("Marcação indevida")}}));

    // Days 4 to 7 give the four TEMP rows that are indexed below by day − 4.
    const ExecucaoCartao e = executar(um("00001"), 4, 7);
    ASSERT_TRUE(e.concluido);
    const QString F = s("FALTA");
    const struct {
        const char* regra;
        int dia;
        ColunasCartao colunas;
    } casos[] = {
        {"incluída e levada ao fim das extras; o fim do horário não é marcado",
         4,
         {s("08:00"), s("12:00"), s("13:00"), s("17:00"), s("17:00"), s("17:40i")}},
        {"incluída na primeira coluna", 5, {s("08:00i"), s("12:00"), s("13:00"), s("17:00"), {}, {}}},
        {"desconsiderada sai do cartão", 6, {s("08:00"), F, F, F, {}, {}}},
        {"a única desconsiderada deixa o dia em falta", 7, {F, F, F, F, {}, {}}},
    };
    const QList<LinhaCartao> linhas = temp();
    ASSERT_EQ(linhas.size(), 4);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        EXPECT_EQ(linhas[c.dia - 4].colunas, c.colunas);
    }
    // chaveDia(matrícula, date) is the key of the run's treated days. The value() lookup gives an
    // empty DiaTratado for a missing key, so the size check fails instead of reading out of range.
    const DiaTratado seis = e.tratados.value(chaveDia(s("00001"), QDate(2024, 3, 6)));
    ASSERT_EQ(seis.desconsideradas.size(), 1);
    EXPECT_EQ(seis.desconsideradas[0].hora, s("08:02"));
    EXPECT_EQ(seis.desconsideradas[0].motivo, s("Marcação repetida"));
    EXPECT_EQ(e.tratados.value(chaveDia(s("00001"), QDate(2024, 3, 7))).desconsideradas.size(), 1);
}
