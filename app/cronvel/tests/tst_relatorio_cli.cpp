/*
 * Runs the real cronvel program on a fresh temporary folder. It checks the "funcionarios",
 * "cadastros" and "tratamentos" reports through the text of their PDFs and the exact bytes of
 * their CSVs. SetUp creates the company through the command line and then writes cargos, sectors,
 * a schedule, an occurrence and three employees straight into its database. In the cases shown,
 * wrong or missing options exit with 2, while an unknown company, an unknown sector code or an
 * unreachable output folder exits with 1. No refused run may leave its output file behind.
 */
#include "linhadecomando.h"

#include "core/storage/banco.h"

#include <QDateTime>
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
    // Both the program folder and the ini file lie inside the test's temporary folder, so every
    // test starts from nothing.
    return executarCronvel(dir.path() + "/programa", dir.path() + "/CRONVEL.INI", std::move(args));
}

class RelatorioPelaLinhaDeComando : public ::testing::Test {
protected:
    // Deleted with its contents when each test ends.
    QTemporaryDir dir;
    void SetUp() override {
        // The next line opens DADOS/E001, so the first company created in an empty program folder
        // is expected to get code 001.
        ASSERT_EQ(executar(dir, {"empresa", "criar", "--razao", "Padaria Pão Quente"}).saida, 0);
        auto banco = cronvel::storage::Banco::abrir(dir.path() + "/programa/DADOS/E001", cronvel::storage::Lugar::Empresa);
        ASSERT_TRUE(banco.ok());
        auto& b = *banco.valor();
        ASSERT_TRUE(b.inserir("CARGOS", {{"CODIGO", "001"}, {"DESCRICAO", "PADEIRO"}}).ok());
        ASSERT_TRUE(b.inserir("CARGOS", {{"CODIGO", "002"}, {"DESCRICAO", "CAIXA"}}).ok());
        ASSERT_TRUE(b.inserir("SETORES", {{"CODIGO", "002"}, {"DESCRICAO", "FORNO"}}).ok());
        ASSERT_TRUE(b.inserir("HORATRAB", {{"CODIGO", "001"}, {"DESCRICAO", "MADRUGADA"}}).ok());
        ASSERT_TRUE(b.inserir("OCORRE", {{"CODIGO", "ATM"}, {"DESCRICAO", "ATESTADO MEDICO"}, {"ABONA", true},
                                         {"HORAS", "08:00"}, {"FALTAS", "00:00"}}).ok());
        // JOÃO is the only active employee and the only one with a PIS/CPF and a schedule. That is
        // why ANTÔNIA's line reads "00003 ANTÔNIA REIS CAIXA Inativo", with nothing between her
        // name and her cargo.
        ASSERT_TRUE(b.inserir("ARQUIVO", {{"NOM_USER", "JOÃO BATISTA"},
                                          {"DES_DOCTO", "00012"},
                                          {"CARGO", "001"},
                                          {"PISCPF", "52998224725"},
                                          {"FAIXAHORARIO", "001"},
                                          {"SETOR", "002"},
                                          {"ATIVO", true}})
                        .ok());
        ASSERT_TRUE(b.inserir("ARQUIVO", {{"NOM_USER", "ANTÔNIA REIS"}, {"DES_DOCTO", "00003"}, {"CARGO", "002"},
                                          {"SETOR", "002"}, {"ATIVO", false}}).ok());
        ASSERT_TRUE(b.inserir("ARQUIVO", {{"NOM_USER", "BEATRIZ MOURA"}, {"DES_DOCTO", "00007"}, {"CARGO", "002"},
                                          {"SETOR", "001"}, {"ATIVO", false}}).ok());
    }
};

} // namespace

// With no --tipo or --ordem, active and inactive employees are all listed and sorted by name:
// ANTÔNIA, BEATRIZ, JOÃO.
TEST_F(RelatorioPelaLinhaDeComando, FuncionariosTodosPorNome) {
    const QString pdf = dir.filePath("func.pdf");
    ASSERT_EQ(executar(dir, {"relatorio", "funcionarios", "--empresa", "001", "--pdf", pdf}).saida, 0);
    const QString texto = textoDoPdf(pdf);
    for (const char* esperado :
         {"Funcionários", "PADARIA PÃO QUENTE", "MATRÍCULA NOME PIS/CPF CARGO HORÁRIO SITUAÇÃO",
          "00003 ANTÔNIA REIS CAIXA Inativo", "00012 JOÃO BATISTA 52998224725 PADEIRO MADRUGADA Ativo"}) {
        SCOPED_TRACE(esperado);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << texto.toStdString();
    }
    EXPECT_TRUE(texto.contains(QRegularExpression("Página: 1")));
    EXPECT_LT(texto.indexOf("ANTÔNIA"), texto.indexOf("BEATRIZ"));
    EXPECT_LT(texto.indexOf("BEATRIZ"), texto.indexOf("JOÃO"));
}

// Sector 002 holds JOÃO (active) and ANTÔNIA (inactive), and "inativos" keeps only ANTÔNIA.
// BEATRIZ is inactive but in sector 001. The header names the sector through its description,
// FORNO.
TEST_F(RelatorioPelaLinhaDeComando, FuncionariosDoSetorInativosPorMatricula) {
    const QString pdf = dir.filePath("setor.pdf");
    ASSERT_EQ(executar(dir, {"relatorio", "funcionarios", "--empresa", "001", "--filtro", "setor=002", "--tipo",
                             "inativos", "--ordem", "matricula", "--pdf", pdf})
                  .saida,
              0);
    const QString texto = textoDoPdf(pdf);
    EXPECT_TRUE(texto.contains("Setor: FORNO")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("00003 ANTÔNIA REIS"));
    EXPECT_FALSE(texto.contains("JOÃO"));
    EXPECT_FALSE(texto.contains("BEATRIZ"));
}

TEST_F(RelatorioPelaLinhaDeComando, CadastrosDeCargosEOcorrencias) {
    const QString cargos = dir.filePath("cargos.pdf");
    ASSERT_EQ(executar(dir, {"relatorio", "cadastros", "--empresa", "001", "--tabela", "cargos", "--pdf", cargos}).saida, 0);
    const QString texto = textoDoPdf(cargos);
    EXPECT_TRUE(texto.contains("Cargos"));
    EXPECT_TRUE(texto.contains("Código Descrição"));
    EXPECT_TRUE(texto.contains("001 PADEIRO"));
    EXPECT_TRUE(texto.contains("002 CAIXA"));

    const QString ocorre = dir.filePath("ocorre.pdf");
    ASSERT_EQ(executar(dir, {"relatorio", "cadastros", "--empresa", "001", "--tabela", "ocorre", "--pdf", ocorre}).saida, 0);
    const QString textoOcorre = textoDoPdf(ocorre);
    // The occurrence's fields map onto the columns in order: HORAS 08:00 under "Qtde. Abono",
    // ABONA true as "Sim" under "Anular Faltas", and FALTAS 00:00 under "Qtde. Faltas".
    EXPECT_TRUE(textoOcorre.contains("Código Descrição Qtde. Abono Anular Faltas Qtde. Faltas")) << textoOcorre.toStdString();
    EXPECT_TRUE(textoOcorre.contains("ATM ATESTADO MEDICO 08:00 Sim 00:00"));
}

// Every case shares one PDF path, and none of them succeeds, so the file must still be absent
// after each case.
TEST_F(RelatorioPelaLinhaDeComando, OpcoesErradasECodigoInexistente) {
    const QString pdf = dir.filePath("x.pdf");
    const struct {
        const char* regra;
        QStringList args;
        int saida;
    } casos[] = {
        {"sem --pdf", {"relatorio", "funcionarios", "--empresa", "001"}, 2},
        {"ordem desconhecida", {"relatorio", "funcionarios", "--empresa", "001", "--ordem", "idade", "--pdf", pdf}, 2},
        {"filtro sem código", {"relatorio", "funcionarios", "--empresa", "001", "--filtro", "setor", "--pdf", pdf}, 2},
        {"código de setor inexistente", {"relatorio", "funcionarios", "--empresa", "001", "--filtro", "setor=009", "--pdf", pdf}, 1},
        {"tabela desconhecida", {"relatorio", "cadastros", "--empresa", "001", "--tabela", "pontos", "--pdf", pdf}, 2},
        {"empresa inexistente", {"relatorio", "cadastros", "--empresa", "077", "--tabela", "cargos", "--pdf", pdf}, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        EXPECT_EQ(executar(dir, c.args).saida, c.saida);
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// The rows are written inside a block, so the test's handle on the database goes out of scope
// before the program runs.
TEST_F(RelatorioPelaLinhaDeComando, TratamentosEmPdfECsv) {
    {
        auto banco = cronvel::storage::Banco::abrir(dir.path() + "/programa/DADOS/E001",
                                                    cronvel::storage::Lugar::Empresa);
        ASSERT_TRUE(banco.ok());
        const struct {
            const char* quando;
            const char* matricula;
            QDate dia;
            const char* antes;
            const char* depois;
            const char* tipo;
            const char* motivo;
        } linhas[] = {
            {"2026-03-03T07:30:00", "00012", QDate(2026, 3, 2), "", "05:00", "I", "Esquecimento"},
            {"2026-03-03T07:31:00", "00012", QDate(2026, 3, 2), "05:40", "", "D", "Marcação indevida"},
            {"2026-04-01T09:00:00", "", QDate(2026, 3, 31), "", "", "F", ""},
            {"2026-04-02T09:00:00", "00012", QDate(2026, 4, 1), "", "05:00", "I", "fora do período"},
        };
        for (const auto& l : linhas)
            ASSERT_TRUE(
                banco.valor()
                    ->inserir("TRATAMENTOS", {{"DATAHORA", QDateTime::fromString(l.quando, Qt::ISODate)},
                                              {"NIVEL", "Supervisor"},
                                              {"USUARIO", "rita"},
                                              {"ESTACAO", "caixa-1"},
                                              {"MATRICULA", l.matricula},
                                              {"DIA", l.dia},
                                              {"ANTES", l.antes},
                                              {"DEPOIS", l.depois},
                                              {"TIPO", l.tipo},
                                              {"MOTIVO", l.motivo}})
                    .ok());
    }
    const QString pdf = dir.filePath("tratamentos.pdf");
    const QString csv = dir.filePath("tratamentos.csv");
    const auto r = executar(dir, {"relatorio", "tratamentos", "--empresa", "001", "--inicio", "01/03/2026",
                                  "--fim", "31/03/2026", "--pdf", pdf, "--csv", csv});
    ASSERT_EQ(r.saida, 0) << r.erros.toStdString();
    EXPECT_EQ(r.texto.trimmed(), "Tratamentos: 3");
    const QString texto = textoDoPdf(pdf);
    for (const char* esperado :
         {"Tratamentos de marcações", "PADARIA PÃO QUENTE", "Período: 01/03/2026 a 31/03/2026",
          "02/03/2026 00012 JOÃO BATISTA 05:00 Inclusão Esquecimento Supervisor rita caixa-1 03/03/2026 "
          "07:30",
          "02/03/2026 00012 JOÃO BATISTA 05:40 Desconsideração Marcação indevida Supervisor rita caixa-1",
          "31/03/2026 Fechamento Supervisor rita caixa-1 01/04/2026 09:00", "Tratamentos: 3"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    QFile arquivo(csv);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // The CSV is compared as raw bytes, which also fixes its encoding, the "\n" line ends and
    // DATAHORA written with seconds. The closing row has no matrícula, so its matrícula and name
    // fields are empty.
    EXPECT_EQ(
        arquivo.readAll(),
        QByteArray("DIA;MATRICULA;NOME;ANTES;DEPOIS;TIPO;MOTIVO;NIVEL;USUARIO;ESTACAO;DATAHORA\n"
                   "02/03/2026;00012;JO\xc3\x83O BATISTA;;05:00;Inclus\xc3\xa3o;Esquecimento;Supervisor;rita;"
                   "caixa-1;03/03/2026 07:30:00\n"
                   "02/03/2026;00012;JO\xc3\x83O "
                   "BATISTA;05:40;;Desconsidera\xc3\xa7\xc3\xa3o;Marca\xc3\xa7\xc3\xa3o "
                   "indevida;Supervisor;rita;caixa-1;03/03/2026 07:31:00\n"
                   "31/03/2026;;;;;Fechamento;;Supervisor;rita;caixa-1;01/04/2026 09:00:00\n"));
}

// Each refusal must also write a message to the error output and create no CSV. "31/02/2026" is
// refused because February has no 31st day.
TEST_F(RelatorioPelaLinhaDeComando, TratamentosRecusasEUsoIncorreto) {
    const QString csv = dir.filePath("t.csv");
    const struct {
        const char* regra;
        QStringList args;
        int saida;
    } casos[] = {
        {"sem período", {"relatorio", "tratamentos", "--empresa", "001", "--csv", csv}, 2},
        {"sem fim",
         {"relatorio", "tratamentos", "--empresa", "001", "--inicio", "01/03/2026", "--csv", csv},
         2},
        {"data inválida",
         {"relatorio", "tratamentos", "--empresa", "001", "--inicio", "31/02/2026", "--fim", "31/03/2026",
          "--csv", csv},
         2},
        {"fim antes do início",
         {"relatorio", "tratamentos", "--empresa", "001", "--inicio", "31/03/2026", "--fim", "01/03/2026",
          "--csv", csv},
         2},
        {"opção desconhecida",
         {"relatorio", "tratamentos", "--empresa", "001", "--inicio", "01/03/2026", "--fim", "31/03/2026",
          "--tipo", "x", "--csv", csv},
         2},
        {"empresa inexistente",
         {"relatorio", "tratamentos", "--empresa", "077", "--inicio", "01/03/2026", "--fim", "31/03/2026",
          "--csv", csv},
         1},
        {"pasta do arquivo inexistente",
         {"relatorio", "tratamentos", "--empresa", "001", "--inicio", "01/03/2026", "--fim", "31/03/2026",
          "--csv", dir.filePath("nao/existe/t.csv")},
         1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        const auto r = executar(dir, c.args);
        EXPECT_EQ(r.saida, c.saida) << r.erros.toStdString();
        EXPECT_FALSE(r.erros.isEmpty());
        EXPECT_FALSE(QFile::exists(csv));
    }
    // A period without treatments is a report all the same: the header line and nothing else.
    const auto vazio = executar(dir, {"relatorio", "tratamentos", "--empresa", "001", "--inicio",
                                      "01/01/2026", "--fim", "31/01/2026", "--csv", csv});
    ASSERT_EQ(vazio.saida, 0) << vazio.erros.toStdString();
    EXPECT_EQ(vazio.texto.trimmed(), "Tratamentos: 0");
    QFile arquivo(csv);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(),
              QByteArray("DIA;MATRICULA;NOME;ANTES;DEPOIS;TIPO;MOTIVO;NIVEL;USUARIO;ESTACAO;DATAHORA\n"));
}
