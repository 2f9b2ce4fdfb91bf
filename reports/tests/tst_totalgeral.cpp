/*
 * Tests the general-total and non-authorised-overtime summaries, built from per-employee totals
 * and per-day occurrences. Each check reads back the texts of one band type of the Documento.
 * Durations are given as fractions of a day through minutos, and the expected strings fix the
 * hh:mm format, the dash printed for zero and the five-digit hours of the closing line. A table of
 * cases runs the same build under different column options.
 */
#include "reports/resumos.h"

#include <gtest/gtest.h>

using namespace cronvel;
using namespace cronvel::relatorios;

namespace {

QString s(const char* texto) {
    return QString::fromUtf8(texto);
}
double minutos(int m) {
    // Durations are fractions of a day: 90 minutes is 90 / 1440 = 0.0625.
    return m / (24.0 * 60.0);
}

const CabecalhoEmpresa empresa{s("EMPRESA MODELO LTDA"), s("12.345.678/0001-90"), s("RUA A, 1"), s("CAMPINAS")};
const QHash<QString, QString> nomes{{s("00001"), s("ANA")}, {s("00002"), s("BRUNO")}};

// The fields follow the column order of the expected rows. The closing line adds the employees:
// work 38:07 + 600:00 = 638:07, printed 00638:07, and night work comes only from the second
// employee, 90 min printed 00001:30.
QList<calc::TotalFuncionario> totais() {
    return {{s("00001"), minutos(38 * 60 + 7), 0, minutos(120), 0, 0, minutos(210)},
            {s("00002"), minutos(600 * 60), minutos(90), 0, 0, 0, 0}};
}

TEST(TotalGeral, colunasPelasOpcoesTracoNoZeroEFechamentoComCincoDigitos) {
    // Each case pairs column options with the expected titles, first-employee row and closing
    // line. In the second case the flags leave only the work, overtime and absence columns, and
    // the closing line shrinks the same way.
    const struct {
        const char* regra;
        OpcoesEspelho opcoes;
        QStringList titulos;
        QStringList ana;
        QString fechamento;
    } casos[] = {
        {"todas as colunas",
         {},
         {s("Funcionário"), s("Matrícula"), s("Trabalho"), s("Trab Not"), s("Extra"), s("Extra Not"), s("Atraso"),
          s("Falta")},
         {s("ANA"), s("00001"), s("038:07"), s("   -"), s("002:00"), s("   -"), s("   -"), s("003:30")},
         s("   Trabalho: 00638:07   Trab Noturno: 00001:30   Extra: 00002:00   Extra Not: 00000:00"
           "   Atraso: 00000:00   Falta: 00003:30")},
        {"sem noturnas nem atraso",
         {true, false, true, false, true, false},
         {s("Funcionário"), s("Matrícula"), s("Trabalho"), s("Extra"), s("Falta")},
         {s("ANA"), s("00001"), s("038:07"), s("002:00"), s("003:30")},
         s("   Trabalho: 00638:07   Extra: 00002:00   Falta: 00003:30")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        // Each case builds from a fresh totais() list and the same period text, so only the
        // options differ between cases.
        const Documento doc = montarTotalGeral(empresa, s("Período: 01/03/2007 a 31/03/2007   Total Geral"),
                                               totais(), nomes, caso.opcoes, QDateTime(QDate(2007, 4, 2), QTime(9, 0)));
        EXPECT_EQ(doc.faixas(Faixa::Tipo::TituloColunas).first().textos(), caso.titulos);
        const QList<Faixa> linhas = doc.faixas(Faixa::Tipo::Detalhe);
        ASSERT_EQ(linhas.size(), 2);
        EXPECT_EQ(linhas.first().textos(), caso.ana);
        EXPECT_EQ(linhas.last().textos().at(2), s("600:00")); // hours above 99 keep their digits
        EXPECT_EQ(doc.faixas(Faixa::Tipo::Resumo).last().textos(), QStringList{caso.fechamento});
        // The third header band must hold just the period line given to the builder, while the
        // second carries the company name.
        const QStringList cabecalho = doc.faixas(Faixa::Tipo::Cabecalho).mid(0, 3).last().textos();
        EXPECT_EQ(cabecalho, QStringList{s("Período: 01/03/2007 a 31/03/2007   Total Geral")});
        EXPECT_TRUE(doc.faixas(Faixa::Tipo::Cabecalho).at(1).textos().contains(s("EMPRESA MODELO LTDA")));
    }
}

TEST(TotalGeral, extrasNaoAutorizadasListamOsDiasComExtras) {
    // The first day has 120 min in its first time field and the second day 30 min in its second;
    // the expected rows show them in the fifth and sixth columns, with a dash for zero.
    const QList<calc::DiaOcorrencia> dias{
        {s("00001"), QDate(2007, 3, 6), s(" - 08:00 - 19:00"), minutos(120), 0, 0, {}},
        {s("00002"), QDate(2007, 3, 7), s(" - 22:00 - 06:30"), 0, minutos(30), 0, {}},
    };
    const Documento doc = montarExtrasNaoAutorizadas(empresa, s("Período: 01/03/2007 a 31/03/2007"), dias, nomes,
                                                     QDateTime(QDate(2007, 4, 2), QTime(9, 0)));
    EXPECT_EQ(doc.titulo, s("Extras não autorizadas"));
    const QList<Faixa> linhas = doc.faixas(Faixa::Tipo::Detalhe);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].textos(),
              (QStringList{s("ANA"), s("00001"), s("06/03/2007"), s(" - 08:00 - 19:00"), s("002:00"), s("    -")}));
    // Only the two time columns of the second day are checked: a dash for the empty field and
    // 000:30.
    EXPECT_EQ(linhas[1].textos().mid(4), (QStringList{s("    -"), s("000:30")}));
}

} // namespace
