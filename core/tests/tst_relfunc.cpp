/*
 * Tests the employee report's options, query text and reading. linhasConsultaRelFunc turns an
 * OpcoesRelFunc into the query's lines, rotuloFiltroRelFunc gives the filter's label, and
 * lerRelFunc runs the report against a company database. The table test fixes the exact SQL text
 * for each mix of filter, code, status and order. The fixture fills a temporary company so the
 * read tests can check joined job and schedule names, each row's status text and the sort order.
 */
#include "core/relfunc.h"
#include "testsupport/empresatemporaria.h"

#include <gtest/gtest.h>

using namespace cronvel;
using cronvel::teste::EmpresaTemporaria;
using O = OpcoesRelFunc;

TEST(RelFunc, LinhasDaConsulta) {
    const struct {
        const char* regra;
        O::Filtro filtro;
        const char* codigo;
        O::Tipo tipo;
        O::Ordem ordem;
        QStringList linhas;
    } casos[] = {
        {"setor 002 inativos", O::Filtro::Setor, "002", O::Tipo::Inativos, O::Ordem::Nome,
         {"Select * from arquivo", "where (setor  = \"002\")", "and (ATIVO = \"FALSE\")", "order by nom_user"}},
        {"todos sem filtro", O::Filtro::Depto, "", O::Tipo::Todos, O::Ordem::Nome,
         {"Select * from arquivo", "order by nom_user"}},
        {"ativos sem filtro por matrícula", O::Filtro::Cargo, "", O::Tipo::Ativos, O::Ordem::Matricula,
         {"Select * from arquivo", "where (ATIVO = \"TRUE\")", "order by des_docto"}},
        {"centro de custo todos", O::Filtro::CCusto, "010", O::Tipo::Todos, O::Ordem::Nome,
         {"Select * from arquivo", "where (ccusto = \"010\")", "order by nom_user"}},
        {"depto ativos", O::Filtro::Depto, "001", O::Tipo::Ativos, O::Ordem::Matricula,
         {"Select * from arquivo", "where (depto  = \"001\")", "and (ATIVO = \"TRUE\")", "order by des_docto"}},
        {"cargo inativos sem filtro", O::Filtro::Cargo, "", O::Tipo::Inativos, O::Ordem::Nome,
         {"Select * from arquivo", "where (ATIVO = \"FALSE\")", "order by nom_user"}},
        {"cargo com código", O::Filtro::Cargo, "005", O::Tipo::Todos, O::Ordem::Nome,
         {"Select * from arquivo", "where (cargo  = \"005\")", "order by nom_user"}},
    };
    for (const auto& c : casos) {
        // Tags any failure inside the loop with the case's rule, so a broken row can be told apart
        // from the others.
        SCOPED_TRACE(c.regra);
        // Every field a case controls is set over a fresh default, so no case inherits the
        // previous case's choices.
        O opcoes;
        opcoes.filtro = c.filtro;
        opcoes.codigo = c.codigo;
        opcoes.tipo = c.tipo;
        opcoes.ordem = c.ordem;
        EXPECT_EQ(linhasConsultaRelFunc(opcoes), c.linhas);
    }
}

// Switching the filter type must drop the old code, or a code from one table would be applied as a
// code of another.
TEST(RelFunc, TrocarOTipoDeFiltroLimpaOFiltro) {
    O opcoes;
    opcoes.codigo = "003";
    opcoes.descricao = "VENDAS";
    // Only the code and description were set here, so the default filter type must be Depto. The
    // label shows the description, not the code.
    EXPECT_EQ(rotuloFiltroRelFunc(opcoes), "Depto: VENDAS");
    opcoes.trocarFiltro(O::Filtro::Cargo);
    EXPECT_TRUE(opcoes.codigo.isEmpty());
    // After the switch the label is empty, and the query falls back to the unfiltered form.
    EXPECT_TRUE(rotuloFiltroRelFunc(opcoes).isEmpty());
    EXPECT_EQ(linhasConsultaRelFunc(opcoes), QStringList({"Select * from arquivo", "order by nom_user"}));
    opcoes.codigo = "001";
    opcoes.descricao = "OPERADOR";
    EXPECT_EQ(rotuloFiltroRelFunc(opcoes), "Cargo: OPERADOR");
}

// Builds a temporary company with one job, one schedule and four employees, and gives the tests a
// way to read the report as flat text.
class RelFuncDados : public ::testing::Test {
protected:
    EmpresaTemporaria e;
    void SetUp() override {
        ASSERT_TRUE(e.valido());
        auto& b = *e.banco();
        // Only job 001 and schedule 001 exist. An employee with job 009 or a blank schedule
        // therefore gets an empty name in that column.
        ASSERT_TRUE(b.inserir("CARGOS", {{"CODIGO", "001"}, {"DESCRICAO", "ANALISTA"}}).ok());
        ASSERT_TRUE(b.inserir("HORATRAB", {{"CODIGO", "001"}, {"DESCRICAO", "COMERCIAL"}}).ok());
        const struct {
            const char *nome, *matricula, *cargo, *horario, *setor;
            bool ativo;
        } funcionarios[] = {{"CARLOS PEREIRA", "00007", "001", "001", "002", true},
                            {"ANA COSTA", "00010", "009", "001", "002", false},
                            {"BRUNO ALVES", "00002", "001", "", "001", true},
                            {"DANIELA ROCHA", "00004", "001", "001", "002", false}};
        for (const auto& f : funcionarios)
            ASSERT_TRUE(b.inserir("ARQUIVO", {{"NOM_USER", f.nome}, {"DES_DOCTO", f.matricula}, {"CARGO", f.cargo},
                                              {"FAIXAHORARIO", f.horario}, {"SETOR", f.setor}, {"ATIVO", f.ativo}})
                            .ok());
    }
    // Flattens each report row to "matricula|nome|cargo|horario|situacao" so that whole results
    // can be compared as string lists.
    QStringList ler(const O& opcoes) {
        QStringList r;
        const auto linhas = lerRelFunc(*e.banco(), opcoes);
        EXPECT_TRUE(linhas.ok()) << linhas.erro().toStdString();
        for (const LinhaRelFunc& l : linhas.valor())
            r << QStringList{l.matricula, l.nome, l.cargo, l.horario, l.situacao}.join('|');
        return r;
    }
};

TEST_F(RelFuncDados, TodosSemFiltroListaAtivosEInativosPorNome) {
    // Default options list everyone sorted by name. ANA's job 009 has no entry, so its column is
    // blank. BRUNO's blank schedule also comes out empty. The ATIVO flag becomes the text "Ativo"
    // or "Inativo".
    EXPECT_EQ(ler(O{}), QStringList({"00010|ANA COSTA||COMERCIAL|Inativo", "00002|BRUNO ALVES|ANALISTA||Ativo",
                                     "00007|CARLOS PEREIRA|ANALISTA|COMERCIAL|Ativo",
                                     "00004|DANIELA ROCHA|ANALISTA|COMERCIAL|Inativo"}));
}

TEST_F(RelFuncDados, SetorEInativosPorMatricula) {
    O opcoes;
    opcoes.filtro = O::Filtro::Setor;
    opcoes.codigo = "002";
    opcoes.tipo = O::Tipo::Inativos;
    opcoes.ordem = O::Ordem::Matricula;
    // Department 002 with inactive employees, sorted by employee number: 00004 comes before 00010.
    // BRUNO is in 001 and is left out.
    EXPECT_EQ(ler(opcoes), QStringList({"00004|DANIELA ROCHA|ANALISTA|COMERCIAL|Inativo",
                                        "00010|ANA COSTA||COMERCIAL|Inativo"}));
    // Changing only the status keeps the department filter, which leaves CARLOS as the one active
    // employee in 002.
    opcoes.tipo = O::Tipo::Ativos;
    EXPECT_EQ(ler(opcoes), QStringList({"00007|CARLOS PEREIRA|ANALISTA|COMERCIAL|Ativo"}));
}

// No employee has this cost-centre code. The read must still succeed, and it gives an empty list
// rather than an error.
TEST_F(RelFuncDados, FiltroSemFuncionariosNaoTemLinhas) {
    O opcoes;
    opcoes.filtro = O::Filtro::CCusto;
    opcoes.codigo = "999";
    EXPECT_TRUE(ler(opcoes).isEmpty());
}
