/*
 * Tests for the simple registers, new occurrences and holidays, each database case running on its
 * own temporary company. The code tests check that each table gets its lowest free three-digit
 * code, and that no code is given once all 999 are taken. The holiday tests generate a year
 * through a scripted dialog, show that a rerun adds nothing and keeps hand-edited descriptions,
 * and check Easter and the movable dates derived from it.
 */
#include "core/cadastros.h"
#include "core/dialogoroteiro.h"
#include "core/feriados.h"
#include "testsupport/empresatemporaria.h"

#include <gtest/gtest.h>

using namespace cronvel;
using cronvel::teste::EmpresaTemporaria;

namespace {

// Reads FERIADOS ordered by day and turns each row into "dd/MM/yyyy description", so a whole year
// can be compared as one string list.
QStringList feriadosGravados(storage::Banco& banco) {
    QStringList lista;
    const auto linhas = banco.consulta("FERIADOS", "SELECT * FROM FERIADOS ORDER BY DIA");
    for (const storage::Registro& r : linhas.valor())
        lista << r.data("DIA").toString("dd/MM/yyyy") + " " + r.texto("DESCRICAO");
    return lista;
}

} // namespace

TEST(Cadastros, CodigoLivreMaisBaixoDeCadaTabela) {
    const struct {
        const char* regra;
        QStringList ocupados;
        const char* esperado;
    } casos[] = {{"tabela vazia começa em 001", {}, "001"},
                 {"002 entre 001 e 003", {"001", "003"}, "002"},
                 {"código liberado é reaproveitado", {"002", "003"}, "001"},
                 {"depois do último", {"001", "002"}, "003"}};
    // Each case builds its own EmpresaTemporaria, so codes inserted for one case never show up in
    // the next.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        EmpresaTemporaria e;
        ASSERT_TRUE(e.valido());
        for (const QString& c : caso.ocupados)
            ASSERT_TRUE(e.banco()->inserir("CARGOS", {{"CODIGO", c}, {"DESCRICAO", "CARGO " + c}}).ok());
        // value_or("nenhum") turns an empty result into text, so a missing code fails as a plain
        // mismatch instead of dereferencing nothing.
        EXPECT_EQ(proximoCodigoCadastro(*e.banco(), "CARGOS").value_or("nenhum"), caso.esperado);
        // Each register counts its own table only.
        EXPECT_EQ(proximoCodigoCadastro(*e.banco(), "SETORES").value_or("nenhum"), "001");
    }
}

TEST(Cadastros, TodosOsCodigosOcupadosCancelamAInclusao) {
    EmpresaTemporaria e;
    ASSERT_TRUE(e.valido());
    storage::Transacao t(*e.banco());
    // Pads each number to three digits with '0' (7 becomes "007"), filling every code from 001 to
    // 999 inside one confirmed transaction.
    for (int n = 1; n <= 999; ++n)
        ASSERT_TRUE(e.banco()->inserir("DEPTOS", {{"CODIGO", QString("%1").arg(n, 3, 10, QChar('0'))}}).ok());
    ASSERT_TRUE(t.confirmar());
    // With 001 to 999 all taken, there is no next code, so the optional comes back empty.
    EXPECT_FALSE(proximoCodigoCadastro(*e.banco(), "DEPTOS").has_value());
}

TEST(Cadastros, CincoCadastrosSimplesComSeusTitulos) {
    QStringList titulos;
    for (const CadastroSimples& c : cadastrosSimples())
        titulos << c.tabela + "=" + c.titulo;
    EXPECT_EQ(titulos, QStringList({"CARGOS=Cargos", "DEPTOS=Departamentos", "SETORES=Setores", "SECOES=Seções",
                                    "CCUSTOS=Centros de Custos"}));
    // Lookup ignores case: "ccustos" finds CCUSTOS, while OCORRE is not one of the five simple
    // registers.
    EXPECT_EQ(cadastroSimples("ccustos")->titulo, "Centros de Custos");
    EXPECT_FALSE(cadastroSimples("OCORRE").has_value());
}

TEST(Ocorrencias, NovaOcorrenciaAbonaSemHoras) {
    storage::Registro nova;
    prepararNovaOcorrencia(nova);
    EXPECT_TRUE(nova.flag("ABONA"));
    EXPECT_EQ(nova.texto("HORAS"), "00:00");
}

TEST(Feriados, GerarUmAnoVazioIncluiOsNove) {
    EmpresaTemporaria e;
    ASSERT_TRUE(e.valido());
    // The scripted dialog answers yes to the confirmation and records each question's text, so the
    // prompt can be checked afterwards.
    DialogoRoteiro dialogo;
    dialogo.responder(true);
    EXPECT_EQ(processarFeriados(*e.banco(), dialogo, "2025").value_or(-1), 9);
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Pergunta),
              QStringList{"Deseja gerar os feriados do ano de \"2025\"?"});
    EXPECT_EQ(feriadosGravados(*e.banco()),
              QStringList({"01/01/2025 Dia Mundial da Paz", "21/04/2025 Tiradentes", "01/05/2025 Dia do Trabalho",
                           "07/09/2025 Independência", "12/10/2025 C. N. S. Aparecida", "02/11/2025 Finados",
                           "15/11/2025 Proc. República", "20/11/2025 Consciência Negra", "25/12/2025 Natal"}));
}

TEST(Feriados, GerarDuasVezesNaoDuplicaEMantemODescritoAMao) {
    EmpresaTemporaria e;
    ASSERT_TRUE(e.valido());
    // The count returned is of rows added. It is 9 on the first run and 0 on the second, and the
    // row edited between the two runs keeps its hand-written description.
    ASSERT_EQ(gerarFeriados(*e.banco(), 2024).valor(), 9);
    ASSERT_EQ(e.banco()->executa("FERIADOS", "UPDATE FERIADOS SET DESCRICAO = 'TIRADENTES MUNICIPAL' WHERE DIA = :d",
                                 {{"d", QDate(2024, 4, 21)}}).linhas, 1);
    EXPECT_EQ(gerarFeriados(*e.banco(), 2024).valor(), 0);
    const QStringList gravados = feriadosGravados(*e.banco());
    EXPECT_EQ(gravados.size(), 9);
    EXPECT_TRUE(gravados.contains("21/04/2024 TIRADENTES MUNICIPAL"));
    // Another year is generated beside it.
    EXPECT_EQ(gerarFeriados(*e.banco(), 2025).valor(), 9);
}

TEST(Feriados, ConscienciaNegraDesde2024EDatasDaPascoa) {
    // Renders feriadosDoAno as "dd/MM/yyyy description" lines, so membership checks read like the
    // stored table.
    const auto datas = [](int ano, const EscolhaMoveis& moveis) {
        QStringList texto;
        for (const auto& [dia, descricao] : feriadosDoAno(ano, moveis))
            texto << dia.toString("dd/MM/yyyy") + " " + descricao;
        return texto;
    };
    // Lei 14.759/2023: 20 November is a national holiday from 2024 on.
    EXPECT_FALSE(datas(2023, {}).contains("20/11/2023 Consciência Negra"));
    // Without 20 November, 2023 has only the 8 other fixed dates.
    EXPECT_EQ(datas(2023, {}).size(), 8);
    EXPECT_TRUE(datas(2024, {}).contains("20/11/2024 Consciência Negra"));

    const struct {
        int ano;
        QDate pascoa;
        QStringList moveis; ///< all four ticked, in date order
    } casos[] = {
        {2025, QDate(2025, 4, 20),
         {"03/03/2025 Carnaval (segunda)", "04/03/2025 Carnaval (terça)", "18/04/2025 Paixão de Cristo",
          "19/06/2025 Corpus Christi"}},
        {2026, QDate(2026, 4, 5),
         {"16/02/2026 Carnaval (segunda)", "17/02/2026 Carnaval (terça)", "03/04/2026 Paixão de Cristo",
          "04/06/2026 Corpus Christi"}},
        {2000, QDate(2000, 4, 23), {}}, // a century year of the Gregorian rule
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ano);
        EXPECT_EQ(pascoa(c.ano), c.pascoa);
        if (c.moveis.isEmpty())
            continue;
        // With all four movable dates ticked, a year from 2024 on has 9 + 4 = 13 dates. For 2025,
        // Easter on 20 April gives the following dates. Carnival Monday 48 days earlier is 3 March
        // and the Tuesday is 4 March. Good Friday 2 days earlier is 18 April, and Corpus Christi
        // 60 days later is 19 June.
        const QStringList todos = datas(c.ano, {true, true, true, true});
        for (const QString& movel : c.moveis)
            EXPECT_TRUE(todos.contains(movel)) << movel.toStdString();
        EXPECT_EQ(todos.size(), 9 + 4);
        // Only the third flag is ticked here (Good Friday, as the Tiradentes test below shows), so
        // exactly one date is added.
        EXPECT_EQ(datas(c.ano, {false, false, true, false}).size(), 9 + 1) << "each date has its own tick box";
    }
}

TEST(Feriados, PaixaoNoMesmoDiaDeTiradentesGravaUmaLinhaSo) {
    EmpresaTemporaria e;
    ASSERT_TRUE(e.valido());
    // Good Friday of 2000 fell on 21 April; the fixed holiday keeps the date.
    EXPECT_EQ(gerarFeriados(*e.banco(), 2000, {false, false, true, false}).valor(), 8);
    EXPECT_TRUE(feriadosGravados(*e.banco()).contains("21/04/2000 Tiradentes"));
}

TEST(Feriados, RespostaNaoOuAnoInvalidoNaoGeram) {
    EmpresaTemporaria e;
    ASSERT_TRUE(e.valido());
    DialogoRoteiro dialogo;
    dialogo.responder(false);
    // A "no" answer generates nothing. The malformed years "20a5" and "" fail as well, the test
    // expects two error messages in all, and the table stays empty.
    EXPECT_FALSE(processarFeriados(*e.banco(), dialogo, "2025").has_value());
    EXPECT_FALSE(processarFeriados(*e.banco(), dialogo, "20a5").has_value());
    EXPECT_FALSE(processarFeriados(*e.banco(), dialogo, "").has_value());
    EXPECT_EQ(dialogo.erros().size(), 2);
    EXPECT_TRUE(feriadosGravados(*e.banco()).isEmpty());
}
