/*
 * Tests tabular documents: the employee list built by documentoFuncionarios from generated rows,
 * and the register listings read from a temporary company database through relatorioCadastro and
 * relatorioFuncionarios. The checks cover the three heading bands, column titles, detail rows in
 * order, page breaks that repeat a numbered heading and column titles, and an empty input that
 * still prints its headings. The database tests insert rows first and then build the report from
 * the session, so the insertions must come before the report call. All tests share one fixed
 * emission moment, so the heading's date text can be compared exactly.
 */
#include "reports/relatorioscadastro.h"
#include "testsupport/empresatemporaria.h"

#include <gtest/gtest.h>

using namespace cronvel;
using namespace cronvel::relatorios;
using cronvel::teste::EmpresaTemporaria;

namespace {
const QDateTime emissao(QDate(2025, 3, 14), QTime(9, 30));

// Builds n rows. The matrícula is i zero-padded to five digits (i = 1 gives "00001"). Only the
// first row has a document number, and odd i is Ativo while even i is Inativo.
QList<LinhaRelFunc> funcionarios(int n) {
    QList<LinhaRelFunc> lista;
    for (int i = 1; i <= n; ++i)
        lista << LinhaRelFunc{QString("%1").arg(i, 5, 10, QChar('0')),
                              QString("FUNCIONARIO %1").arg(i),
                              i == 1 ? "52998224725" : "",
                              "ANALISTA",
                              "COMERCIAL",
                              i % 2 ? "Ativo" : "Inativo"};
    return lista;
}
} // namespace

TEST(DocumentoFuncionarios, CabecalhoColunasELinhas) {
    const Documento d = documentoFuncionarios({"Funcionários", "METALURGICA SOL", emissao, "Setor: USINAGEM"},
                                              funcionarios(2));
    // Two rows fit one page.
    ASSERT_EQ(d.paginas.size(), 1);
    EXPECT_EQ(d.orientacao, Orientacao::Retrato);
    const QList<Faixa> cabecalho = d.faixas(Faixa::Tipo::Cabecalho);
    // The heading bands are: title with page text, company with emission moment, and the filter
    // line.
    ASSERT_EQ(cabecalho.size(), 3);
    EXPECT_EQ(cabecalho[0].textos(), QStringList({"Funcionários", "Página:  1"}));
    EXPECT_EQ(cabecalho[1].textos(), QStringList({"METALURGICA SOL", "14/03/2025 09:30"}));
    EXPECT_EQ(cabecalho[2].textos(), QStringList({"Setor: USINAGEM"}));
    const QList<Faixa> colunas = d.faixas(Faixa::Tipo::TituloColunas);
    ASSERT_EQ(colunas.size(), 1);
    EXPECT_EQ(colunas[0].textos(),
              QStringList({"MATRÍCULA", "NOME", "PIS/CPF", "CARGO", "HORÁRIO", "SITUAÇÃO"}));
    const QList<Faixa> detalhes = d.faixas(Faixa::Tipo::Detalhe);
    ASSERT_EQ(detalhes.size(), 2);
    EXPECT_EQ(detalhes[0].textos(),
              QStringList({"00001", "FUNCIONARIO 1", "52998224725", "ANALISTA", "COMERCIAL", "Ativo"}));
    EXPECT_EQ(detalhes[1].textos().last(), "Inativo");
    // Every column fits inside the margins of a portrait page.
    const Celula& ultima = colunas[0].celulas.last();
    // The right edge of the last title cell must stay within the usable width.
    EXPECT_LE(ultima.x + ultima.largura, d.larguraUtil());
}

TEST(DocumentoFuncionarios, SemLinhasImprimeSoOsCabecalhos) {
    // An empty filter text and no rows.
    const Documento d = documentoFuncionarios({"Funcionários", "EMPRESA", emissao, ""}, {});
    ASSERT_EQ(d.paginas.size(), 1);
    EXPECT_TRUE(d.faixas(Faixa::Tipo::Detalhe).isEmpty());
    EXPECT_EQ(d.faixas(Faixa::Tipo::TituloColunas).size(), 1);
}

TEST(DocumentoFuncionarios, MuitasLinhasQuebramPaginasComCabecalhoNumerado) {
    // 120 rows are enough to need more than one page.
    const Documento d = documentoFuncionarios({"Funcionários", "EMPRESA", emissao, ""}, funcionarios(120));
    ASSERT_GE(d.paginas.size(), 2);
    int detalhes = 0;
    for (const Pagina& p : d.paginas) {
        SCOPED_TRACE(p.numero);
        // The first band of each page ends with textoPagina of that page's number, so the heading
        // repeats with its own number.
        EXPECT_EQ(p.faixas.first().textos().last(), textoPagina(p.numero));
        double altura = 0;
        for (const Faixa& f : p.faixas) {
            altura += f.altura;
            detalhes += f.tipo == Faixa::Tipo::Detalhe;
        }
        // The band heights on each page add up to no more than the usable height, which is the
        // rule that places the breaks.
        EXPECT_LE(altura, d.alturaUtil());
    }
    EXPECT_EQ(detalhes, 120);
    // One column-title band per page.
    EXPECT_EQ(d.faixas(Faixa::Tipo::TituloColunas).size(), d.paginas.size());
}

TEST(RelatoriosCadastro, ListasDosCadastrosEOcorrencias) {
    EmpresaTemporaria e("COMERCIAL BOA VISTA");
    ASSERT_TRUE(e.valido());
    auto& b = *e.banco();
    // Inserted with the higher code first; the first detail line shows 001, so the listing is in
    // code order.
    ASSERT_TRUE(b.inserir("SECOES", {{"CODIGO", "002"}, {"DESCRICAO", "EXPEDICAO"}}).ok());
    ASSERT_TRUE(b.inserir("SECOES", {{"CODIGO", "001"}, {"DESCRICAO", "ALMOXARIFADO"}}).ok());
    ASSERT_TRUE(b.inserir("OCORRE", {{"CODIGO", "ATM"}, {"DESCRICAO", "ATESTADO MEDICO"}, {"ABONA", true},
                                     {"HORAS", "08:00"}, {"FALTAS", "00:00"}}).ok());

    const auto secoes = relatorioCadastro(e.sessao(), "SECOES", emissao);
    ASSERT_TRUE(secoes.ok());
    EXPECT_EQ(secoes->faixas(Faixa::Tipo::Cabecalho)[0].textos().first(), "Seções");
    EXPECT_EQ(secoes->faixas(Faixa::Tipo::Cabecalho)[1].textos().first(), "COMERCIAL BOA VISTA");
    EXPECT_EQ(secoes->faixas(Faixa::Tipo::TituloColunas)[0].textos(), QStringList({"Código", "Descrição"}));
    const QList<Faixa> linhas = secoes->faixas(Faixa::Tipo::Detalhe);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].textos(), QStringList({"001", "ALMOXARIFADO"}));

    const auto ocorre = relatorioCadastro(e.sessao(), "OCORRE", emissao);
    ASSERT_TRUE(ocorre.ok());
    EXPECT_EQ(ocorre->faixas(Faixa::Tipo::TituloColunas)[0].textos(),
              QStringList({"Código", "Descrição", "Qtde. Abono", "Anular Faltas", "Qtde. Faltas"}));
    EXPECT_EQ(ocorre->faixas(Faixa::Tipo::Detalhe)[0].textos(),
              QStringList({"ATM", "ATESTADO MEDICO", "08:00", "Sim", "00:00"}));

    // PONTOS is a table relatorioCadastro does not list, so the result is a failure.
    EXPECT_FALSE(relatorioCadastro(e.sessao(), "PONTOS", emissao).ok());
}

TEST(RelatoriosCadastro, ListasDeFeriadosEHorarios) {
    EmpresaTemporaria e("COMERCIAL BOA VISTA");
    ASSERT_TRUE(e.valido());
    auto& b = *e.banco();
    // The later holiday is inserted first, to check the date ordering noted below.
    ASSERT_TRUE(b.inserir("FERIADOS", {{"DIA", QDate(2026, 12, 25)}, {"DESCRICAO", "NATAL"}}).ok());
    ASSERT_TRUE(b.inserir("FERIADOS", {{"DIA", QDate(2026, 1, 1)}, {"DESCRICAO", "ANO NOVO"}}).ok());
    ASSERT_TRUE(b.inserir("HORATRAB", {{"CODIGO", "001"}, {"DESCRICAO", "COMERCIAL"}, {"INI1", "08:00"},
                                       {"FIM1", "12:00"}, {"INI2", "13:00"}, {"FIM2", "17:00"}}).ok());

    const auto feriados = relatorioCadastro(e.sessao(), "FERIADOS", emissao);
    ASSERT_TRUE(feriados.ok());
    EXPECT_EQ(feriados->faixas(Faixa::Tipo::Cabecalho)[0].textos().first(), "Feriados");
    const QList<Faixa> dias = feriados->faixas(Faixa::Tipo::Detalhe);
    ASSERT_EQ(dias.size(), 2);
    EXPECT_EQ(dias[0].textos(), QStringList({"01/01/2026", "ANO NOVO"})); // in date order

    const auto horarios = relatorioCadastro(e.sessao(), "HORATRAB", emissao);
    ASSERT_TRUE(horarios.ok());
    EXPECT_EQ(horarios->faixas(Faixa::Tipo::Detalhe)[0].textos(),
              QStringList({"001", "COMERCIAL", "08:00", "12:00", "13:00", "17:00"}));
}

TEST(RelatoriosCadastro, RelatorioDeFuncionariosComFiltroNoCabecalho) {
    EmpresaTemporaria e("COMERCIAL BOA VISTA");
    ASSERT_TRUE(e.valido());
    auto& b = *e.banco();
    ASSERT_TRUE(b.inserir("DEPTOS", {{"CODIGO", "001"}, {"DESCRICAO", "VENDAS"}}).ok());
    // RITA is in department 001 and PAULO in 002. Filtering on code 001 keeps only RITA, and the
    // description goes into the third heading band.
    ASSERT_TRUE(b.inserir("ARQUIVO", {{"NOM_USER", "RITA"},
                                      {"DES_DOCTO", "00002"},
                                      {"DEPTO", "001"},
                                      {"ATIVO", true},
                                      {"PISCPF", "12056412545"}})
                    .ok());
    ASSERT_TRUE(b.inserir("ARQUIVO", {{"NOM_USER", "PAULO"}, {"DES_DOCTO", "00001"}, {"DEPTO", "002"}, {"ATIVO", true}}).ok());
    OpcoesRelFunc opcoes;
    opcoes.codigo = "001";
    opcoes.descricao = "VENDAS";
    const auto d = relatorioFuncionarios(e.sessao(), opcoes, emissao);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d->faixas(Faixa::Tipo::Cabecalho)[2].textos(), QStringList({"Depto: VENDAS"}));
    const QList<Faixa> linhas = d->faixas(Faixa::Tipo::Detalhe);
    ASSERT_EQ(linhas.size(), 1);
    // Job and schedule were never set for RITA, so their texts are empty.
    EXPECT_EQ(linhas[0].textos(), QStringList({"00002", "RITA", "12056412545", "", "", "Ativo"}));
}
