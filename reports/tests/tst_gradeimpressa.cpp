/*
 * Tests montarGrade, which lays out a calc::Grade of employees by dates as a printed document.
 * gradeDeSeteDias builds a grid of one employee over seven dates, and cabecalho gathers the header
 * band texts for substring checks. The checks cover the title for each grid type and the Portaria
 * line, which only the rotation roster prints. They also check that all 30 day columns are always
 * drawn and fit the usable page width in both orientations.
 */
#include "reports/grade.h"

#include <gtest/gtest.h>

using namespace cronvel;
using namespace cronvel::relatorios;

namespace {

QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

/// A grid of seven dates from 26/02/2026 with one employee.
calc::Grade gradeDeSeteDias(calc::TipoGrade tipo) {
    calc::Grade grade;
    grade.tipo = tipo;
    // Seven dates from the start: 26, 27 and 28 February, then 1 to 4 March.
    grade.periodo = {QDate(2026, 2, 26), 7};
    grade.linhas << calc::LinhaGrade{s("00001"), s("ANA COSTA"), {"F", ".", ".", "F", ".", ".", "F"}};
    return grade;
}

// Joins every header text with '|' into one string so a single contains check covers all header
// bands.
QString cabecalho(const Documento& doc) {
    QStringList textos;
    for (const Faixa& f : doc.faixas(Faixa::Tipo::Cabecalho))
        textos << f.textos();
    return textos.join('|');
}

TEST(GradeImpressa, titulosColunasEPortariaSoNoRevezamento) {
    struct Caso {
        calc::TipoGrade tipo;
        const char* titulo;
        bool portaria;
    };
    const Caso casos[] = {
        {calc::TipoGrade::Presencas, "Presenças e faltas analítico", false},
        {calc::TipoGrade::Revezamento, "Escala de Revezamento", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        // Only the company name is set; with no orientation given the grid is expected in
        // landscape.
        const Documento doc = montarGrade({s("PADARIA CENTRAL"), {}, {}, {}}, gradeDeSeteDias(c.tipo),
                                          QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        EXPECT_EQ(doc.orientacao, Orientacao::Paisagem);
        EXPECT_EQ(doc.titulo, s(c.titulo));
        const QString topo = cabecalho(doc);
        EXPECT_TRUE(topo.contains(s(c.titulo)));
        EXPECT_TRUE(topo.contains(s("PADARIA CENTRAL")));
        EXPECT_EQ(topo.contains(s("Portaria Ministerial   nº  103  de 31 de Agosto de 1951")), c.portaria);

        // Columns 8 to 30 keep their headings: the days after the grid's last date, across the month.
        QStringList esperados{s("Nome"), s("Matrícula"), "26", "27", "28"};
        for (int dia = 1; dia <= 27; ++dia)
            esperados << QString::number(dia);
        const QList<Faixa> titulos = doc.faixas(Faixa::Tipo::TituloColunas);
        ASSERT_EQ(titulos.size(), 1);
        EXPECT_EQ(titulos.first().textos(), esperados);
        const Celula& ultima = titulos.first().celulas.last();
        EXPECT_LE(ultima.x + ultima.largura, doc.larguraUtil()); // the 30 days fit the landscape page

        const QList<Faixa> linhas = doc.faixas(Faixa::Tipo::Detalhe);
        ASSERT_EQ(linhas.size(), 1);
        // Seven day codes, then 23 empty cells for columns 8 to 30 (k from 7 to 29).
        QStringList celulas{s("ANA COSTA"), s("00001"), "F", ".", ".", "F", ".", ".", "F"};
        for (int k = 7; k < 30; ++k)
            celulas << QString();
        EXPECT_EQ(linhas.first().textos(), celulas);
    }
}

TEST(GradeImpressa, impressaoEscolheAOrientacaoEOsTrintaDiasCabemNaFolha) {
    const struct {
        const char* regra;
        Orientacao orientacao;
    } casos[] = {{"paisagem", Orientacao::Paisagem}, {"retrato", Orientacao::Retrato}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        const Documento doc = montarGrade({s("PADARIA CENTRAL"), {}, {}, {}},
                                          gradeDeSeteDias(calc::TipoGrade::Presencas),
                                          QDateTime(QDate(2026, 3, 5), QTime(10, 0)), c.orientacao);
        EXPECT_EQ(doc.orientacao, c.orientacao);
        for (const Faixa::Tipo tipo : {Faixa::Tipo::TituloColunas, Faixa::Tipo::Detalhe}) {
            const QList<Faixa> faixas = doc.faixas(tipo);
            ASSERT_EQ(faixas.size(), 1);
            // 32 cells: name, registration and 30 days.
            EXPECT_EQ(faixas.first().celulas.size(), 32);
            // anterior holds the right edge of the previous cell. Each cell must start at or after
            // it, and the final edge must fit the usable width.
            double anterior = 0;
            for (const Celula& celula : faixas.first().celulas) {
                EXPECT_GE(celula.x, anterior); // side by side, none over another
                anterior = celula.x + celula.largura;
            }
            EXPECT_LE(anterior, doc.larguraUtil());
        }
    }
}

} // namespace
