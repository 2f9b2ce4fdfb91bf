/*
 * Tests the schedule listings. listarHorarioMovel selects employees and their flexible-shift rows
 * for a typed period, and textoCsvHorarioMovel turns a listing into semicolon text. dataDoTurno
 * reformats stored dates, gerarQuadroHorarios builds one summary row per active employee and
 * writes them to TEMP, and linhaLocalEData writes the place-and-date line. Dialogs go through a
 * DialogoRoteiro, which is given answers in advance and records every warning and question, so
 * each case checks both the result and the texts shown.
 */
#include "calc/listagenshorario.h"
#include "core/dialogoroteiro.h"
#include "core/storage/catalogue.h"
#include "testsupport/empresatemporaria.h"

#include <gtest/gtest.h>

using namespace cronvel;
using namespace cronvel::calc;
using storage::Registro;

namespace {

// Decodes as UTF-8 so that accented literals, such as the expected messages, compare correctly.
QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

/// ANA (00001, Depto 001) and BRUNO (00002, Depto 002) active, CARLOS (00003, Depto 001) inactive, each
/// with flexible-schedule rows around March 2026.
class HorarioMovelListado : public ::testing::Test {
protected:
    // Employees are inserted out of name order so the listing's name order is actually tested;
    // 00003 is inactive.
    void SetUp() override {
        ASSERT_TRUE(empresa.valido());
        auto& b = *empresa.banco();
        for (const auto& [nome, matricula, depto, ativo] :
             {std::tuple{"BRUNO", "00002", "002", true}, std::tuple{"ANA", "00001", "001", true},
              std::tuple{"CARLOS", "00003", "001", false}})
            ASSERT_TRUE(b.inserir(s("ARQUIVO"), {{s("NOM_USER"), s(nome)},
                                                 {s("DES_DOCTO"), s(matricula)},
                                                 {s("DEPTO"), s(depto)},
                                                 {s("ATIVO"), ativo}})
                            .ok());
        // Dates are stored as yyyy/mm/dd text. The rows for 00001 are out of date order, include
        // one day before and one after March, and the day-off row has an S1 with an empty E1.
        const struct {
            const char* matricula;
            const char* data;
            bool trab;
            const char* e1;
            const char* s1;
        } turnos[] = {
            {"00001", "2026/02/28", true, "08:00", "12:00"}, {"00001", "2026/03/01", true, "08:00", "12:00"},
            {"00001", "2026/03/31", true, "07:00", "11:00"}, {"00001", "2026/03/15", false, "", "12:00"},
            {"00001", "2026/04/01", true, "08:00", "12:00"}, {"00002", "2026/03/10", true, "22:00", "02:00"},
            {"00003", "2026/03/05", true, "06:00", "10:00"},
        };
        // Working rows get a 13:00–17:00 second period and days off an empty one.
        for (const auto& t : turnos)
            ASSERT_TRUE(b.inserir(s("TURNOS"), {{s("MATRICULA"), s(t.matricula)},
                                                {s("DATA"), s(t.data)},
                                                {s("TRAB"), t.trab},
                                                {s("E1"), s(t.e1)},
                                                {s("S1"), s(t.s1)},
                                                {s("E2"), s(t.trab ? "13:00" : "")},
                                                {s("S2"), s(t.trab ? "17:00" : "")}})
                            .ok());
    }

    /// "matrícula: date date ..." per listed employee.
    static QStringList resumo(const ListagemHorarioMovel& l) {
        QStringList r;
        for (const HorarioMovelFuncionario& f : l.funcionarios) {
            QStringList datas;
            for (const LinhaHorarioMovel& linha : f.linhas)
                datas << linha.data;
            r << f.matricula + s(": ") + datas.join(' ');
        }
        return r;
    }

    teste::EmpresaTemporaria empresa;
};

TEST_F(HorarioMovelListado, linhasDoPeriodoPorSelecao) {
    // Short aliases keep each case of the table on a few lines.
    const auto F = FiltroRelatorio::Nenhum;
    const auto D = FiltroRelatorio::Depto;
    const auto C = FiltroRelatorio::Cargo;
    const struct {
        const char* regra;
        const char* matricula;
        FiltroRelatorio filtro;
        const char* codigo;
        const char* inicio;
        const char* fim;
        int resposta;         ///< answer to the question about an inactive employee: 1 Yes, 0 No, -1 none
        const char* esperado; ///< "matrícula: dates" per employee joined by " | "; null: nothing listed
        const char* aviso;
        int perguntas;
    } casos[] = {
        {"todos os ativos em ordem de nome, com as duas pontas do período", "", F, "", "01/03/2026",
         "31/03/2026", -1, "00001: 01/03/2026 15/03/2026 31/03/2026 | 00002: 10/03/2026", nullptr, 0},
        {"período de um só dia", "", F, "", "15/03/2026", "15/03/2026", -1, "00001: 15/03/2026", nullptr, 0},
        {"filtro por departamento deixa o inativo de fora", "", D, "001", "01/03/2026", "31/03/2026", -1,
         "00001: 01/03/2026 15/03/2026 31/03/2026", nullptr, 0},
        {"um funcionário ativo", "00002", F, "", "01/01/2026", "31/12/2026", -1, "00002: 10/03/2026", nullptr,
         0},
        {"inativo escolhido, Sim", "00003", F, "", "01/03/2026", "31/03/2026", 1, "00003: 05/03/2026",
         nullptr, 1},
        {"inativo escolhido, Não", "00003", F, "", "01/03/2026", "31/03/2026", 0, nullptr, nullptr, 1},
        {"data em branco", "", F, "", "  /  /    ", "31/03/2026", -1, nullptr, "Período incompleto !", 0},
        {"data que não existe", "", F, "", "01/03/2026", "31/02/2026", -1, nullptr, "Período incompleto !",
         0},
        {"período invertido", "", F, "", "31/03/2026", "01/03/2026", -1, nullptr,
         "Período final menor que período inicial!", 0},
        {"filtro sem funcionário", "", C, "999", "01/03/2026", "31/03/2026", -1, nullptr,
         "Nenhum funcionário a processar!", 0},
    };
    // In the first case both ends of the period count: the first and last of March are listed but
    // not the days outside March. 00001 comes before 00002 by name even though it was inserted
    // second.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        DialogoRoteiro dialogo;
        // Only cases that choose the inactive employee queue an answer; the others expect no
        // question at all.
        if (c.resposta >= 0)
            dialogo.responder(c.resposta == 1);
        SelecaoFuncionarios selecao;
        selecao.matricula = s(c.matricula);
        selecao.filtro = c.filtro;
        selecao.codigoFiltro = s(c.codigo);
        const auto listagem = listarHorarioMovel(*empresa.banco(), selecao, s(c.inicio), s(c.fim), dialogo);
        // A listing is expected only when the case has a summary. A refused period, a filter
        // matching nobody or a No answer all give none.
        ASSERT_EQ(listagem.has_value(), c.esperado != nullptr);
        if (listagem) {
            EXPECT_EQ(resumo(*listagem).join(s(" | ")), s(c.esperado));
        }
        // There is at most one warning per run. A blank or impossible date such as 31/02 gives
        // Período incompleto, a start after the end gives its own message, and an empty selection
        // gives the last one.
        EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Aviso),
                  c.aviso ? QStringList{s(c.aviso)} : QStringList());
        const QStringList perguntas = dialogo.textos(DialogoRoteiro::Tipo::Pergunta);
        // The inactive question is asked once when that employee is chosen, whatever the answer.
        EXPECT_EQ(perguntas.size(), c.perguntas);
        for (const QString& p : perguntas)
            EXPECT_EQ(p, s("Funcionário INATIVO, exibir relatório?"));
    }
}

TEST_F(HorarioMovelListado, linhaTrazOsCamposEOCsvAsLista) {
    DialogoRoteiro dialogo;
    SelecaoFuncionarios selecao;
    selecao.matricula = s("00001");
    const auto listagem =
        listarHorarioMovel(*empresa.banco(), selecao, s("01/03/2026"), s("15/03/2026"), dialogo);
    ASSERT_TRUE(listagem.has_value());
    EXPECT_EQ(listagem->periodo.inicio, QDate(2026, 3, 1));
    EXPECT_EQ(listagem->periodo.fim, QDate(2026, 3, 15));
    ASSERT_EQ(listagem->funcionarios.size(), 1);
    EXPECT_EQ(listagem->funcionarios[0].nome, s("ANA"));
    // The 15th is a day off: its stored S1 comes through and the empty E1 stays empty. The 31st is
    // outside the period.
    const QList<LinhaHorarioMovel> esperadas{
        {s("01/03/2026"), true, {s("08:00"), s("12:00"), s("13:00"), s("17:00")}},
        {s("15/03/2026"), false, {s(""), s("12:00"), s(""), s("")}},
    };
    EXPECT_EQ(listagem->funcionarios[0].linhas, esperadas);
    // linhas() counts rows over all listed employees.
    EXPECT_EQ(listagem->linhas(), 2);
    // The CSV has a header, then one line per shift row with fields split by ';', the work flag as
    // 1 or 0, empty marks as empty fields and LF line ends.
    EXPECT_EQ(textoCsvHorarioMovel(*listagem), s("MATRICULA;NOME;DATA;TRAB;E1;S1;E2;S2\n"
                                                 "00001;ANA;01/03/2026;1;08:00;12:00;13:00;17:00\n"
                                                 "00001;ANA;15/03/2026;0;;12:00;;\n"));
}

TEST(DataDoTurno, refazDDMMAAAAOuMantemOTextoGuardado) {
    const struct {
        const char* guardada;
        const char* impressa;
    } casos[] = {{"2026/03/05", "05/03/2026"},
                 {"2024/02/29", "29/02/2024"},
                 {"05/03/2026", "05/03/2026"},
                 {"2026/13/01", "2026/13/01"},
                 {"", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardada);
        // A valid yyyy/mm/dd date, leap day included, comes back as dd/mm/yyyy. Text already in
        // that form, an impossible month or an empty string is returned as stored.
        EXPECT_EQ(dataDoTurno(s(c.guardada)), s(c.impressa));
    }
}

/// ANA with position, schedule and parameter set; BRUNO without schedule; DANIEL with codes whose rows
/// do not exist and no parameter set; CARLOS inactive.
TEST(QuadroHorarios, umaLinhaPorAtivoComCamposVaziosQuandoFaltaHorarioOuParametro) {
    teste::EmpresaTemporaria empresa;
    ASSERT_TRUE(empresa.valido());
    auto& b = *empresa.banco();
    // Only code 001 exists for position, schedule and parameter set, so 00004's codes 002 and 009
    // find no row.
    ASSERT_TRUE(b.inserir(s("CARGOS"), {{s("CODIGO"), s("001")}, {s("DESCRICAO"), s("ANALISTA")}}).ok());
    ASSERT_TRUE(b.inserir(s("HORATRAB"), {{s("CODIGO"), s("001")},
                                          {s("INI1"), s("08:00")},
                                          {s("FIM1"), s("12:00")},
                                          {s("INI2"), s("13:00")},
                                          {s("FIM2"), s("17:00")}})
                    .ok());
    ASSERT_TRUE(b.inserir(s("PARAMETR"), {{s("CODIGO"), s("001")}, {s("Dia_DSR"), s("DOMINGO")}}).ok());
    const struct {
        const char* nome;
        const char* matricula;
        const char* cargo;
        const char* ctps;
        const char* horario;
        const char* parametro;
        bool ativo;
    } funcionarios[] = {
        {"DANIEL", "00004", "002", "777", "009", "", true},
        {"BRUNO", "00002", "", "", "", "001", true},
        {"CARLOS", "00003", "001", "555", "001", "001", false},
        {"ANA", "00001", "001", "12345678901234567890", "001", "001", true},
    };
    for (const auto& f : funcionarios)
        ASSERT_TRUE(b.inserir(s("ARQUIVO"), {{s("NOM_USER"), s(f.nome)},
                                             {s("DES_DOCTO"), s(f.matricula)},
                                             {s("CARGO"), s(f.cargo)},
                                             {s("CTPS"), s(f.ctps)},
                                             {s("FAIXAHORARIO"), s(f.horario)},
                                             {s("PARAMETRO"), s(f.parametro)},
                                             {s("ATIVO"), f.ativo}})
                        .ok());
    // A TEMP left by another run, with other fields, is replaced.
    auto temp = empresa.sessao().bancoTemp();
    // Creates TEMP from its catalogue definition and leaves a stray row in it before generating.
    ASSERT_TRUE(temp->criarTabela(*storage::tabela(s("TEMP"), storage::Lugar::Temp)));
    ASSERT_TRUE(temp->inserir(s("TEMP"), {{s("Matricula"), s("X")}}).ok());

    const auto linhas = gerarQuadroHorarios(b, *temp);
    ASSERT_TRUE(linhas.ok()) << linhas.erro().toStdString();
    // Only active employees appear, in name order. A 20-digit CTPS is cut to its first 15, and a
    // missing row or code leaves that field empty, so 00002 still shows the parameter set's rest
    // day.
    const QList<LinhaQuadroHorarios> esperadas{
        {s("ANA"),
         s("ANALISTA"),
         s("123456789012345"),
         {s("08:00"), s("12:00"), s("13:00"), s("17:00")},
         s("DOMINGO")},
        {s("BRUNO"), s(""), s(""), {}, s("DOMINGO")},
        {s("DANIEL"), s(""), s("777"), {}, s("")},
    };
    EXPECT_EQ(linhas.valor(), esperadas);
    const auto gravadas = temp->consulta(s("TEMP"), s("SELECT * FROM TEMP"));
    ASSERT_TRUE(gravadas.ok());
    // TEMP holds just the three new rows, so the stray row is gone, and its fields are those of
    // camposQuadroHorarios.
    ASSERT_EQ(gravadas->size(), 3);
    EXPECT_EQ(gravadas->first().campos(), camposQuadroHorarios());
}

TEST(LinhaLocalEData, mesPorExtensoEmMinusculas) {
    const char* const meses[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                 "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    for (int mes = 1; mes <= 12; ++mes) {
        SCOPED_TRACE(mes);
        // The day has no leading zero and the month name is lowercase.
        EXPECT_EQ(linhaLocalEData(s("São Paulo"), QDate(2026, mes, 5)),
                  s("São Paulo, 5 de ") + s(meses[mes - 1]) + s(" de 2026"));
    }
    EXPECT_EQ(linhaLocalEData(s("Recife"), QDate(1999, 12, 31)), s("Recife, 31 de dezembro de 1999"));
    // Month numbers outside 1 to 12 give an empty name.
    EXPECT_TRUE(nomeDoMes(0).isEmpty());
    EXPECT_TRUE(nomeDoMes(13).isEmpty());
}

} // namespace
