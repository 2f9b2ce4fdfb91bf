/*
 * Runs cronvel's grid reports, the analytical presences-and-absences report and the rotation
 * schedule, as the real program against one company built once per suite. The tests check the
 * stdout summary, the CSV rows, the text taken from the PDF, and the refusals. SetUpTestSuite
 * creates the company with the "empresa criar" command and then writes a schedule, two employees
 * and one punch straight into its database. The tests only read that company, so they share it
 * freely. executar runs the program, and grade builds a "relatorio" command for company 001.
 */
#include "linhadecomando.h"

#include "core/storage/banco.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using cronvel::teste::Execucao;
using cronvel::teste::executarCronvel;
using cronvel::teste::textoDoPdf;

QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

// Gives an empty list when the file cannot be opened, so a missing CSV fails the comparison.
// Skipping empty parts drops the line left after the final newline.
QStringList linhasDoArquivo(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(arquivo.readAll()).split('\n', Qt::SkipEmptyParts);
}

/// A company with a Monday-to-Friday schedule and two employees; ANA punched on Monday 02/03/2026.
class GradePelaLinhaDeComando : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        // The database path below and grade both assume this first company is 001.
        ASSERT_EQ(executar({"empresa", "criar", "--razao", "Padaria Central"}).saida, 0);
        auto banco = cronvel::storage::Banco::abrir(dir->path() + "/programa/DADOS/E001",
                                                    cronvel::storage::Lugar::Empresa);
        ASSERT_TRUE(banco.ok());
        auto& b = *banco.valor();
        cronvel::storage::Registro horario{{"CODIGO", "001"}, {"DESCRICAO", "COMERCIAL"}};
        // Flags the five weekdays as working days of schedule 001.
        for (const char* dia : {"seg", "terc", "qua", "qui", "sex"})
            horario.define(dia, true);
        ASSERT_TRUE(b.inserir("HORATRAB", horario).ok());
        for (const auto& [nome, matricula] :
             {std::pair{"ANA COSTA", "00001"}, std::pair{"BRUNO LIMA", "00002"}})
            ASSERT_TRUE(b.inserir("ARQUIVO", {{"NOM_USER", nome},
                                              {"DES_DOCTO", matricula},
                                              {"FAIXAHORARIO", "001"},
                                              {"ATIVO", true}})
                            .ok());
        // The only punch in the company: ANA on Monday 02/03/2026.
        ASSERT_TRUE(b.inserir("PONTOS",
                              {{"MATRICULA", "00001"}, {"DIA", QDate(2026, 3, 2)}, {"HORABATIDA", "08:00"}})
                        .ok());
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static Execucao executar(QStringList args) {
        return executarCronvel(dir->path() + "/programa", dir->path() + "/CRONVEL.INI", std::move(args));
    }
    static QStringList grade(const char* relatorio, const QStringList& opcoes) {
        return QStringList{"relatorio", relatorio, "--empresa", "001"} + opcoes;
    }
    static QTemporaryDir* dir;
};

QTemporaryDir* GradePelaLinhaDeComando::dir = nullptr;

// 01/03/2026 is a Sunday. In the CSV, DIA1 to DIA7 are 01 to 07, with "." for a day with no
// absence and "F" for a missed workday.
TEST_F(GradePelaLinhaDeComando, presencasNoPdfENoCsv) {
    const QString pdf = dir->filePath("presencas.pdf");
    const QString csv = dir->filePath("presencas.csv");
    const auto r =
        executar(grade("presencas-analitico", {"--inicio", "01/03/2026", "--fim", "08/03/2026", "--ordem",
                                               "matricula", "--pdf", pdf, "--csv", csv}));
    ASSERT_EQ(r.saida, 0) << r.erros.toStdString();
    // Monday to Friday by default: ANA misses 03 to 06, BRUNO 02 to 06.
    EXPECT_EQ(r.texto.trimmed(), s("Funcionários: 2  Dias: 7  Faltas: 9"));
    EXPECT_EQ(linhasDoArquivo(csv), (QStringList{"Matricula;DIA1;DIA2;DIA3;DIA4;DIA5;DIA6;DIA7",
                                                 "00001;.;.;F;F;F;F;.", "00002;.;F;F;F;F;F;."}));
    const QString texto = textoDoPdf(pdf);
    for (const char* esperado :
         {"Presenças e faltas analítico", "PADARIA CENTRAL", "Nome Matrícula 1 2 3 4 5 6 7 8 9 10",
          "28 29 30", "ANA COSTA 00001 . . F F F F ."}) {
        SCOPED_TRACE(esperado);
        EXPECT_TRUE(texto.contains(s(esperado))) << texto.toStdString();
    }
    // The ministerial ordinance line belongs only to the rotation schedule.
    EXPECT_FALSE(texto.contains(s("Portaria Ministerial")));
}

TEST_F(GradePelaLinhaDeComando, revezamentoComPortariaEMarcandoTrabalho) {
    const QString pdf = dir->filePath("escala.pdf");
    const QString csv = dir->filePath("escala.csv");
    const auto r =
        executar(grade("revezamento", {"--inicio", "01/03/2026", "--fim", "04/03/2026", "--funcionario",
                                       "00002", "--marcar", "trabalho", "--pdf", pdf, "--csv", csv}));
    ASSERT_EQ(r.saida, 0) << r.erros.toStdString();
    // With --marcar trabalho, BRUNO's workdays 02 and 03 get an X and Sunday 01 stays blank, which
    // makes 2 marked.
    EXPECT_EQ(r.texto.trimmed(), s("Funcionários: 1  Dias: 3  Marcados: 2"));
    EXPECT_EQ(linhasDoArquivo(csv), (QStringList{"Matricula;DIA1;DIA2;DIA3", "00002;;X;X"}));
    const QString texto = textoDoPdf(pdf);
    for (const char* esperado :
         {"Escala de Revezamento", "Portaria Ministerial nº 103 de 31 de Agosto de 1951",
          "BRUNO LIMA 00002 X X"}) {
        SCOPED_TRACE(esperado);
        // The PDF text comes back in compatibility form, where "º" reads "o".
        EXPECT_TRUE(texto.contains(s(esperado).normalized(QString::NormalizationForm_KC)))
            << texto.toStdString();
    }
}

TEST_F(GradePelaLinhaDeComando, recusasEUsoIncorreto) {
    struct Caso {
        const char* regra;
        const char* relatorio;
        QStringList args;
        int saida;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"31 days",
         "presencas-analitico",
         {"--inicio", "01/03/2026", "--fim", "01/04/2026"},
         1,
         "Período superior a 30 dias!"},
        {"end before start",
         "revezamento",
         {"--inicio", "02/03/2026", "--fim", "01/03/2026"},
         1,
         "Período final menor que período inicial!"},
        {"blank date", "revezamento", {"--inicio", "", "--fim", "01/03/2026"}, 1, "Período incompleto !"},
        {"period missing",
         "presencas-analitico",
         {"--inicio", "01/03/2026"},
         2,
         "--inicio DD/MM/AAAA --fim"},
        {"bad marking",
         "revezamento",
         {"--inicio", "01/03/2026", "--fim", "02/03/2026", "--marcar", "x"},
         2,
         "--marcar folga|trabalho"},
        {"no multi-selection",
         "revezamento",
         {"--inicio", "01/03/2026", "--fim", "02/03/2026", "--multi"},
         2,
         "--multi"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        // Period checks refuse with exit 1, malformed options with exit 2, and nothing is ever
        // written to stdout. For example, 01/03 to 01/04 is over the 30-day limit.
        const auto r = executar(grade(c.relatorio, c.args));
        EXPECT_EQ(r.saida, c.saida);
        EXPECT_TRUE(r.erros.contains(s(c.mensagem))) << r.erros.toStdString();
        EXPECT_TRUE(r.texto.isEmpty());
    }
}

} // namespace
