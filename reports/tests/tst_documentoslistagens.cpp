/*
 * Tests the moving-schedule listing and the legal working-hours board. montarHorarioMovel gives
 * each employee a heading band that also numbers that employee's pages, followed by one line per
 * date. montarQuadroHorarios prints landscape pages, repeats the legal heading on each one, and
 * ends the last page with the place and date line and the employer's signature. quadroDeHorarios
 * builds the board from a session: it reads the company's city and activity and writes the listed
 * employees to the TEMP table. The helpers flatten bands into texts so the tests can compare whole
 * lines or search across them.
 */
#include "reports/listagenshorario.h"
#include "testsupport/empresatemporaria.h"

#include <gtest/gtest.h>

using namespace cronvel;
using namespace cronvel::relatorios;

namespace {

// Converts from UTF-8 so accented literals compare correctly with the document's texts.
QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

/// Every text of the bands of one kind, band by band.
QList<QStringList> textos(const Documento& doc, Faixa::Tipo tipo) {
    QList<QStringList> lista;
    for (const Faixa& f : doc.faixas(tipo))
        lista << f.textos();
    return lista;
}

// Joins the cells of a band with '|' and the bands with newlines, so contains() can find a text
// anywhere in the bands of one kind.
QString tudo(const Documento& doc, Faixa::Tipo tipo) {
    QStringList linhas;
    for (const QStringList& t : textos(doc, tipo))
        linhas << t.join('|');
    return linhas.join('\n');
}

TEST(DocumentoHorarioMovel, funcionarioLinhasEEntradaVaziaComoTraco) {
    calc::ListagemHorarioMovel listagem;
    listagem.periodo = {QDate(2026, 3, 1), QDate(2026, 3, 31)};
    // ANA has a working day and a day off with empty punches. BRUNO has one night shift that
    // crosses midnight.
    listagem.funcionarios = {
        {s("00001"),
         s("ANA"),
         {{s("01/03/2026"), true, {s("08:00"), s("12:00"), s("13:00"), s("17:00")}},
          {s("15/03/2026"), false, {s(""), s(""), s(""), s("")}}}},
        {s("00002"), s("BRUNO"), {{s("10/03/2026"), true, {s("22:00"), s("02:00"), s(""), s("")}}}},
    };
    const CabecalhoEmpresa empresa{s("PADARIA CENTRAL"), s("1"), s("RUA A"), s("RECIFE")};
    const Documento doc = montarHorarioMovel(empresa, listagem, QDateTime(QDate(2026, 4, 2), QTime(9, 30)));

    EXPECT_EQ(doc.titulo, s("Horário Móvel"));
    const QString cabecalho = tudo(doc, Faixa::Tipo::Cabecalho);
    for (const char* esperado : {"Horário Móvel", "PADARIA CENTRAL", "Período: 01/03/2026 a 31/03/2026"})
        EXPECT_TRUE(cabecalho.contains(s(esperado))) << esperado;
    EXPECT_EQ(textos(doc, Faixa::Tipo::TituloColunas).first(),
              QStringList({"Data", "Entrada", s("Saída"), "Entrada", s("Saída"), "Trabalho"}));
    // Each employee's heading also numbers that employee's pages.
    EXPECT_EQ(textos(doc, Faixa::Tipo::Resumo),
              QList<QStringList>({{"Nome: ANA", s("Matrícula: 00001"), s("Página 1 de 1")},
                                  {"Nome: BRUNO", s("Matrícula: 00002"), s("Página 1 de 1")}}));
    // A day off prints "   -" for its empty first entry and "Folga" in the last column. Its other
    // empty times stay empty.
    EXPECT_EQ(textos(doc, Faixa::Tipo::Detalhe),
              QList<QStringList>({{"01/03/2026", "08:00", "12:00", "13:00", "17:00", "Trabalho"},
                                  {"15/03/2026", "   -", "", "", "", "Folga"},
                                  {"10/03/2026", "22:00", "02:00", "", "", "Trabalho"}}));
}

// Line i with fixed job, CTPS, times and weekly rest; only the name varies.
calc::LinhaQuadroHorarios linhaQuadro(int i) {
    return {s("FUNCIONÁRIO %1").arg(i),
            s("ANALISTA"),
            s("123/45"),
            {s("08:00"), s("12:00"), s("13:00"), s("17:00")},
            s("DOMINGO")};
}

TEST(DocumentoQuadroHorarios, cabecalhoLegalColunasLinhasEFechoEmCadaPagina) {
    const Empresa empresa{
        s("001"),       s("PADARIA CENTRAL"), s("12.345.678/0001-90"), s("RUA DAS FLORES, 10"),
        s("São Paulo"), s("PANIFICAÇÃO"),         {},                     {}};
    QList<calc::LinhaQuadroHorarios> linhas;
    for (int i = 1; i <= 40; ++i)
        linhas << linhaQuadro(i);
    // A line with only a name shows how empty times are formatted.
    linhas << calc::LinhaQuadroHorarios{s("SEM HORÁRIO"), {}, {}, {}, {}};
    const Documento doc = montarQuadroHorarios(empresa, linhas, QDate(2026, 3, 5));

    EXPECT_EQ(doc.orientacao, Orientacao::Paisagem);
    ASSERT_GE(doc.paginas.size(), 2); // 41 lines do not fit one landscape page
    for (const Pagina& p : doc.paginas) {
        SCOPED_TRACE(p.numero);
        QStringList cabecalho;
        for (const Faixa& f : p.faixas)
            if (f.tipo == Faixa::Tipo::Cabecalho)
                cabecalho << f.textos();
        for (const char* esperado :
             {"Horário de trabalho (Maiores)", "Modelo Portaria Nº SCm 576  De 06/01/41 - MTB",
              "EMPREGADOR:", "PADARIA CENTRAL", "ENDEREÇO:", "RUA DAS FLORES, 10",
              "CNPJ:", "12.345.678/0001-90", "ATIVIDADE:", "PANIFICAÇÃO"})
            EXPECT_TRUE(cabecalho.contains(s(esperado))) << esperado;
        ASSERT_FALSE(p.faixas.isEmpty());
        // The legal title is the first band of every page, not only the first page.
        EXPECT_EQ(p.faixas.first().textos().first(), s("Horário de trabalho (Maiores)"));
    }
    EXPECT_EQ(textos(doc, Faixa::Tipo::TituloColunas).first(),
              QStringList({"Nome do Empregado", "Cargo", "CTPS", "Entrada", "Intervalo", s("Saída"),
                           "Desc. Semanal", "Visto do Fiscal"}));
    const QList<QStringList> detalhes = textos(doc, Faixa::Tipo::Detalhe);
    ASSERT_EQ(detalhes.size(), 41);
    // The detail line joins the first exit and second entry into "às" and adds " Hs" to each time;
    // the last cell, for the inspector, stays empty.
    EXPECT_EQ(detalhes.first(), QStringList({s("FUNCIONÁRIO 1"), "ANALISTA", "123/45", "08:00 Hs",
                                             s("12:00 às 13:00 Hs"), "17:00 Hs", "DOMINGO", ""}));
    // Empty times still get their " Hs" and " às  Hs" text around them.
    EXPECT_EQ(detalhes.last(), QStringList({s("SEM HORÁRIO"), "", "", " Hs", s(" às  Hs"), " Hs", "", ""}));

    // The closing lines come after the last employee, on the last page.
    const QString fecho = tudo(doc, Faixa::Tipo::Resumo);
    // The place line is the company's city followed by the issue date written out in words.
    const qsizetype data = fecho.indexOf(s("São Paulo, 5 de março de 2026"));
    const qsizetype assinatura = fecho.indexOf(s("Assinatura do empregador ou seu representante legal"));
    EXPECT_GE(data, 0);
    EXPECT_GT(assinatura, data);
    EXPECT_TRUE(fecho.contains(s("____")));
    // The signature caption is the very last band of the whole document.
    EXPECT_EQ(doc.paginas.last().faixas.last().textos(),
              QStringList({s("Assinatura do empregador ou seu representante legal")}));
}

TEST(DocumentoQuadroHorarios, daSessaoLeAAtividadeDaEmpresaEGravaTemp) {
    teste::EmpresaTemporaria empresa(s("PADARIA CENTRAL"));
    ASSERT_TRUE(empresa.valido());
    // The city and activity are changed through Empresas, so the session-based build has to read
    // them back from there.
    Empresas empresas = empresa.programa().empresas();
    Empresa dados = *empresas.buscar(empresa.codigo());
    dados.cidade = s("Olinda");
    dados.atividade = s("PANIFICAÇÃO");
    ASSERT_TRUE(empresas.alterar(dados).ok());
    ASSERT_TRUE(
        empresa.banco()
            ->inserir(s("ARQUIVO"), {{s("NOM_USER"), s("ANA")}, {s("DES_DOCTO"), s("1")}, {s("ATIVO"), true}})
            .ok());

    const auto doc = quadroDeHorarios(empresa.sessao(), QDate(2026, 7, 14));
    // On failure the result's error text is printed with the assertion.
    ASSERT_TRUE(doc.ok()) << doc.erro().toStdString();
    EXPECT_TRUE(tudo(doc.valor(), Faixa::Tipo::Cabecalho).contains(s("PANIFICAÇÃO")));
    EXPECT_TRUE(tudo(doc.valor(), Faixa::Tipo::Resumo).contains(s("Olinda, 14 de julho de 2026")));
    // The one active employee inserted gives one line.
    EXPECT_EQ(textos(doc.valor(), Faixa::Tipo::Detalhe).size(), 1);
    // The build also writes the listed employees to TEMP in the session's temporary database, one
    // row per employee.
    const auto temp = empresa.sessao().bancoTemp()->consulta(s("TEMP"), s("SELECT NOME FROM TEMP"));
    ASSERT_TRUE(temp.ok());
    ASSERT_EQ(temp->size(), 1);
    EXPECT_EQ(temp->first().texto(s("NOME")), s("ANA"));
}

} // namespace
