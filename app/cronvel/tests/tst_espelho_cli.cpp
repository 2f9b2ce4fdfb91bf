/*
 * Runs the real cronvel program's report commands against a demonstration company that `demo`
 * builds once per suite in a shared temporary folder, then checks the PDF text (through
 * textoDoPdf), the CSV rows and the printed summary. The period is always the 31 days ending
 * today, so dates and row counts are derived from the current date instead of fixed values.
 * Refusals are checked by exit code (1 for refused data, 2 for bad usage) and by a piece of the
 * stderr message. A separate test, run only in the server pass, builds the demonstration twice and
 * requires byte-identical CSVs from the file engine and the server.
 */
#include "linhadecomando.h"

#include "core/storage/banco.h"
#include "testsupport/baseteste.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using cronvel::teste::Execucao;
using cronvel::teste::executarCronvel;
using cronvel::teste::textoDoPdf;

/// Runs the real cronvel program with `args` on the test's program folder.
Execucao executar(const QTemporaryDir& dir, QStringList args) {
    return executarCronvel(dir.path() + "/programa", dir.path() + "/CRONVEL.INI", std::move(args));
}

// Day/month/year form, used both for the command's date options and for matching dates in report
// text and CSV cells.
QString data(const QDate& d) { return d.toString("dd/MM/yyyy"); }

/// The demonstration company, whose punches cover the last weeks.
class EspelhoPelaLinhaDeComando : public ::testing::Test {
protected:
    // The demonstration is built once for all tests of the suite, which then share its folder and
    // write their output files into it. The folder is deleted in TearDownTestSuite.
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        ASSERT_EQ(executar(*dir, {"demo"}).saida, 0);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static QTemporaryDir* dir;
    // Read when each test's fixture is built. periodo() spans today minus 30 through today
    // inclusive, which is 31 dates: for example, if today is 31/03, the period runs from 01/03 to
    // 31/03.
    const QDate hoje = QDate::currentDate();
    QStringList periodo() const { return {"--inicio", data(hoje.addDays(-30)), "--fim", data(hoje)}; }
};

QTemporaryDir* EspelhoPelaLinhaDeComando::dir = nullptr;

// With --ordem matricula, CSV row 1 is the first date of the first employee. Rows 1 to 31 are the
// 31 dates, and row 32 is that employee's TOTAIS row, with an empty date and hours of at least
// three digits.
TEST_F(EspelhoPelaLinhaDeComando, pdfMostraOsTitulosECsvTrazOResultado) {
    const QString pdf = dir->filePath("espelho.pdf");
    const QString csv = dir->filePath("espelho.csv");
    const auto r = executar(*dir, QStringList{"relatorio", "espelho", "--empresa", "001", "--ordem", "matricula",
                                              "--pdf", pdf, "--csv", csv} + periodo());
    ASSERT_EQ(r.saida, 0) << r.erros.toStdString();
    const QString texto = textoDoPdf(pdf);
    const QString titulo =
        QString("C A R T Ã O D E P O N T O - Período: %1 a %2").arg(data(hoje.addDays(-30)), data(hoje));
    for (const QString& esperado :
         {QString("Cronvel"), QString("Apuração de Ponto de Funcionários"), QString("Empresa:"), QString("CNPJ:"),
          QString("Endereço:"), QString("Cidade:"), titulo, QString("Matrícula:"), QString("C. T. P. S. :"),
          QString("Horário de trabalho:"), QString("Resumo:"), QString("HT - Horas Trabalhadas"),
          QString("FA - Faltas"), QString("Extra 3 faixa 3"), QString("Extra noturna 3 faixa 3"),
          QString("Diferença (Extras - Faltas):"), QString("Assinatura"), QString("Reconheço para os devidos fins")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString();

    QFile arquivo(csv);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(arquivo.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(linhas.size(), 32);
    EXPECT_TRUE(linhas[0].startsWith("Matricula;Data;Tipo;Ponto;HORARIO;H_trab;H_extra;H_atraso;H_falta;"));
    // 31 dates then the TOTAIS row of the first employee in matrícula order
    EXPECT_EQ(linhas[1].section(';', 1, 1), data(hoje.addDays(-30)));
    EXPECT_EQ(linhas[32].section(';', 3, 3), "TOTAIS");
    EXPECT_TRUE(linhas[32].section(';', 1, 1).isEmpty());
    EXPECT_TRUE(QRegularExpression("^\\d{3,}:\\d\\d$").match(linhas[32].section(';', 5, 5)).hasMatch());
}

// textoDoPdf separates pages with form feeds, and blank pieces are dropped. Every page must repeat
// the employee header and column titles and carry "Página X de Y" with X not above Y. At least one
// page must be a "Página 2 de 2", since 31 days do not fit on one page.
TEST_F(EspelhoPelaLinhaDeComando, cadaPaginaNomeiaOFuncionarioComOsTitulosDasColunas) {
    // A 31-day period takes two pages per employee: the second must say whose it is.
    const QString pdf = dir->filePath("paginas.pdf");
    const auto r = executar(*dir, QStringList{"relatorio", "espelho", "--empresa", "001", "--ordem", "matricula",
                                              "--pdf", pdf} + periodo());
    ASSERT_EQ(r.saida, 0) << r.erros.toStdString();
    QStringList paginas;
    for (const QString& p : textoDoPdf(pdf).split('\f'))
        if (!p.trimmed().isEmpty())
            paginas << p;
    ASSERT_GE(paginas.size(), 2);
    const QRegularExpression daSecao("Página (\\d+) de (\\d+)");
    int segundas = 0;
    for (int i = 0; i < paginas.size(); ++i) {
        SCOPED_TRACE("página " + std::to_string(i + 1));
        const QString& p = paginas[i];
        for (const char* esperado : {"Matrícula:", "Nome:", "Data", "Batidas", "Observação", "Página:"})
            EXPECT_TRUE(p.contains(QString::fromUtf8(esperado))) << esperado;
        const auto m = daSecao.match(p);
        ASSERT_TRUE(m.hasMatch());
        EXPECT_LE(m.captured(1).toInt(), m.captured(2).toInt());
        segundas += p.contains("Página 2 de 2");
    }
    EXPECT_GT(segundas, 0);
}

TEST_F(EspelhoPelaLinhaDeComando, recusasComAsMensagens) {
    // tipo defaults to the espelho report. Each case's args are appended after the report type and
    // --empresa 001.
    struct Caso {
        const char* regra;
        QStringList args;
        int saida;
        const char* mensagem;
        const char* tipo = "espelho";
    };
    // "31/02/2024" is not a valid date, so the period counts as incomplete rather than inverted.
    // The espelho671 cases check that it requires --pdf and that it rejects the --dias filter, as
    // the analytic report does.
    const Caso casos[] = {
        {"item desconhecido em --permitir", QStringList{"--permitir", "trabalho,ferias"} + periodo(), 2,
         "Itens inválidos em --permitir", "analitico"},
        {"o analítico relata todos os dias", QStringList{"--dias", "seg"} + periodo(), 2, "Opção desconhecida: --dias",
         "analitico"},
        {"total geral sem funcionários", QStringList{"--funcionario", "99999"} + periodo(), 1,
         "Nenhum funcionário a processar!", "totais"},
        {"período invertido", {"--inicio", "02/03/2024", "--fim", "01/03/2024"}, 1,
         "Período final menor que período inicial!"},
        {"período incompleto", {"--inicio", "31/02/2024", "--fim", "01/03/2024"}, 1, "Período incompleto !"},
        {"funcionário inexistente", QStringList{"--funcionario", "99999"} + periodo(), 1,
         "Nenhum funcionário a processar!"},
        {"filtro inválido", QStringList{"--filtro", "loja=001"} + periodo(), 2, "Filtro inválido"},
        {"o espelho da Portaria 671 é gerado em PDF", periodo(), 2,
         "Informe o arquivo do espelho com --pdf ARQUIVO.", "espelho671"},
        {"o espelho da Portaria 671 relata todos os dias",
         QStringList{"--dias", "seg", "--pdf", dir->filePath("dias.pdf")} + periodo(), 2,
         "Opção desconhecida: --dias", "espelho671"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        const auto r = executar(*dir, QStringList{"relatorio", c.tipo, "--empresa", "001"} + c.args);
        EXPECT_EQ(r.saida, c.saida);
        EXPECT_TRUE(r.erros.contains(QString::fromUtf8(c.mensagem))) << r.erros.toStdString();
    }
}

/// The mirror of Portaria 671 of one employee: employer, employee, schedule, every date of the period,
/// the period's totals and the moment it was issued.
TEST_F(EspelhoPelaLinhaDeComando, espelho671DeUmFuncionarioComOsItensDaPortaria) {
    // The employee is the first active one by matrícula, read straight from the company database,
    // so the test does not depend on which employees the demonstration creates.
    auto banco =
        cronvel::storage::Banco::abrir(dir->path() + "/programa/DADOS/E001", cronvel::storage::Lugar::Empresa);
    ASSERT_TRUE(banco.ok());
    const auto ativos = banco.valor()->consulta(
        "ARQUIVO", "SELECT DES_DOCTO, NOM_USER FROM ARQUIVO WHERE ATIVO = 1 ORDER BY DES_DOCTO LIMIT 1");
    ASSERT_TRUE(ativos.ok());
    ASSERT_FALSE(ativos->isEmpty());
    const QString matricula = ativos->first().texto("DES_DOCTO");
    const QString pdf = dir->filePath("espelho671.pdf");
    const QDate antes = QDate::currentDate();
    const auto r = executar(*dir, QStringList{"relatorio", "espelho671", "--empresa", "001", "--funcionario",
                                              matricula, "--pdf", pdf} + periodo());
    ASSERT_EQ(r.saida, 0) << r.erros.toStdString();
    // 31 dates and the totals row
    EXPECT_TRUE(r.texto.contains("Funcionários: 1  Linhas: 32")) << r.texto.toStdString();
    const QString texto = textoDoPdf(pdf);
    for (const QString& esperado :
         {QString("Espelho de Ponto - Portaria 671"), QString("Empregador: EMPRESA DEMONSTRAÇÃO LTDA"),
          QString("CNPJ: 12.345.678/0001-95"), "Nome: " + ativos->first().texto("NOM_USER"), QString("Admissão: "),
          QString("Função: "), QString("Horário contratual: "), QString("Jornada contratual: Seg"),
          QString("Período: %1 a %2").arg(data(hoje.addDays(-30)), data(hoje)), QString("Total do período")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString();
    EXPECT_TRUE(QRegularExpression("(PIS/)?CPF: \\S+").match(texto).hasMatch());
    for (QDate d = hoje.addDays(-30); d <= hoje; d = d.addDays(1))
        EXPECT_TRUE(texto.contains(data(d))) << data(d).toStdString();
    // The issue date must fall between the date read before the run and the date after it, so a
    // run that crosses midnight still passes.
    const auto emitido = QRegularExpression("Emitido em: (\\d\\d/\\d\\d/\\d{4}) \\d\\d:\\d\\d").match(texto);
    ASSERT_TRUE(emitido.hasMatch());
    const QDate dia = QDate::fromString(emitido.captured(1), "dd/MM/yyyy");
    EXPECT_TRUE(dia >= antes && dia <= QDate::currentDate()) << emitido.captured(1).toStdString();
}

// The same inactive employee is refused with exit 1 and a question on stderr, and is accepted when
// --incluir-inativo is given, so that their matrícula appears in the PDF.
TEST_F(EspelhoPelaLinhaDeComando, inativoEscolhidoSoComIncluirInativo) {
    auto banco = cronvel::storage::Banco::abrir(dir->path() + "/programa/DADOS/E001", cronvel::storage::Lugar::Empresa);
    ASSERT_TRUE(banco.ok());
    const auto inativos = banco.valor()->consulta("ARQUIVO", "SELECT DES_DOCTO FROM ARQUIVO WHERE ATIVO = 0");
    ASSERT_TRUE(inativos.ok());
    ASSERT_FALSE(inativos->isEmpty()) << "the demonstration company has an inactive employee";
    const QString inativo = inativos->first().texto("DES_DOCTO");
    const auto recusado = executar(*dir, QStringList{"relatorio", "espelho", "--empresa", "001", "--funcionario",
                                                     inativo} + periodo());
    EXPECT_EQ(recusado.saida, 1);
    EXPECT_TRUE(recusado.erros.contains("Funcionário INATIVO, exibir relatório?")) << recusado.erros.toStdString();
    const QString pdf = dir->filePath("inativo.pdf");
    const auto incluido = executar(*dir, QStringList{"relatorio", "espelho", "--empresa", "001", "--funcionario",
                                                     inativo, "--incluir-inativo", "--pdf", pdf} + periodo());
    ASSERT_EQ(incluido.saida, 0) << incluido.erros.toStdString();
    EXPECT_TRUE(textoDoPdf(pdf).contains(inativo));
}

} // namespace

// All cases write to the same resumo.pdf and resumo.csv, overwriting the previous case's files.
// Every CSV row after the header must match the case's pattern. For example, a presence row is
// either "1" followed by one or more " - HH:MM" times, or "0" with nothing after it.
TEST_F(EspelhoPelaLinhaDeComando, ocorrenciasEPresencasComSeusTitulosNoPdf) {
    struct Caso {
        const char* regra;
        QStringList args;
        QString cabecalhoCsv;
        QRegularExpression linhaCsv;
        QStringList textosPdf;
    };
    const QList<Caso> casos{
        {"occurrences: one TBTEMPOC row per occurrence",
         QStringList{"relatorio", "ocorrencias", "--empresa", "001"} + periodo(), "Matricula;Data;OCORRENCIA",
         QRegularExpression("^[^;]+;\\d\\d/\\d\\d/\\d{4};(Horas de Falta|Extras)$"),
         {"Ocorrências", "Nome:", "Matrícula:", "Ocorrência:", "Extras:", "Extras noturnas:", "Faltas:",
          "Assinatura"}},
        {"analytic mirror: every column and the TBTEMP of the run",
         QStringList{"relatorio", "analitico", "--empresa", "001", "--permitir", "trabalho"} + periodo(),
         "Matricula;Data;Tipo;Ponto;HORARIO",
         QRegularExpression("^[^;]+;(\\d\\d/\\d\\d/\\d{4})?;.*$"),
         {"Apuração de Ponto de Funcionários", "Resumo:", "FA - Faltas", "HT", "AN", "EN"}},
        {"general hours total: one TOTAIS row per employee",
         QStringList{"relatorio", "totais", "--empresa", "001"} + periodo(), "Matricula;Data;Tipo;Ponto;HORARIO",
         QRegularExpression("^[^;]+;;;TOTAIS;;.*$"),
         {"Total geral de horas", QString("Período: %1 a %2 Total Geral Nr. de Funcionários:")
                                      .arg(data(QDate::currentDate().addDays(-30)), data(QDate::currentDate())),
          "Funcionário", "Trab Not", "Extra Not", "Trabalho: 0", "Falta: 0"}},
        {"daily presence list of yesterday",
         QStringList{"relatorio", "presencas", "--empresa", "001", "--dia", data(hoje.addDays(-1))},
         "MATRICULA;NOME;PRESENTE;Batidas", QRegularExpression("^[^;]+;[^;]*;(1;( - \\d\\d:\\d\\d)+|0;)$"),
         {"Presenças/Faltas", "Matrícula", "Nome", "Situação", "Batidas"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        const QString pdf = dir->filePath("resumo.pdf");
        const QString csv = dir->filePath("resumo.csv");
        const auto r = executar(*dir, c.args + QStringList{"--pdf", pdf, "--csv", csv});
        ASSERT_EQ(r.saida, 0) << r.erros.toStdString();
        QFile arquivo(csv);
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        const QStringList linhas = QString::fromUtf8(arquivo.readAll()).split('\n', Qt::SkipEmptyParts);
        ASSERT_GT(linhas.size(), 1) << "the demo company gives rows";
        EXPECT_TRUE(linhas[0].startsWith(c.cabecalhoCsv)) << linhas[0].toStdString();
        for (const QString& linha : linhas.mid(1))
            EXPECT_TRUE(c.linhaCsv.match(linha).hasMatch()) << linha.toStdString();
        const QString texto = textoDoPdf(pdf);
        for (const QString& esperado : c.textosPdf)
            EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString();
    }
}

/// The demonstration opens on last month, and its night workers show night hours there.
TEST_F(EspelhoPelaLinhaDeComando, demonstracaoMostraOMesPassadoComHorasNoturnas) {
    // No --inicio or --fim is given, so the report uses the demonstration's default period. Its
    // first row must fall on the first day of last month, found as the first of this month minus
    // one month.
    const QString csv = dir->filePath("mes-passado.csv");
    const auto r = executar(*dir, {"relatorio", "espelho", "--empresa", "001", "--csv", csv});
    ASSERT_EQ(r.saida, 0) << r.erros.toStdString();
    QFile arquivo(csv);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(arquivo.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(linhas.size(), 1);
    const QStringList campos = linhas.first().split(';');
    // The columns are located by header name. Night hours count as shown only when some TOTAIS row
    // has a night-work value other than 000:00.
    const int colunaData = int(campos.indexOf("Data"));
    const int noturno = int(campos.indexOf("H_trab_an"));
    const QDate esteMes(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    EXPECT_EQ(linhas[1].split(';').value(colunaData), data(esteMes.addMonths(-1)));
    bool horasNoturnas = false;
    for (const QString& linha : linhas.mid(1))
        horasNoturnas = horasNoturnas || (linha.contains(";TOTAIS;") && linha.split(';').value(noturno) != "000:00");
    EXPECT_TRUE(horasNoturnas);
}

/// The demonstration company built on files and on the server gives the same mirror, byte for byte.
TEST(EspelhoNosDoisMotores, mesmoCsvDaDemonstracao) {
    // Runs only in the server pass. The first folder gets an INI forcing MOTOR=sqlite, while the
    // second gets no INI here, so the two runs use different engines. Each folder gets its own
    // `demo`, and the --ordem nome CSVs must have more than 100 lines and be identical byte for
    // byte.
    if (!cronvel::teste::BaseDeTeste::noServidor())
        GTEST_SKIP() << "the comparison runs in the suite's pass on the server";
    QTemporaryDir arquivos, servidor;
    {
        QFile ini(arquivos.filePath("CRONVEL.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[BASE]\r\nMOTOR=sqlite\r\n");
    }
    QByteArray csv[2];
    int i = 0;
    for (const QTemporaryDir* dir : {&arquivos, &servidor}) {
        ASSERT_EQ(executar(*dir, {"demo"}).saida, 0);
        const QString saida = dir->filePath("espelho.csv");
        const auto r = executar(*dir, {"relatorio", "espelho", "--empresa", "001", "--ordem", "nome", "--csv", saida});
        ASSERT_EQ(r.saida, 0) << r.erros.toStdString();
        QFile f(saida);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        csv[i++] = f.readAll();
    }
    EXPECT_GT(csv[0].count('\n'), 100);
    EXPECT_EQ(csv[0], csv[1]);
}
