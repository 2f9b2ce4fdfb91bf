#include "linhadecomando.h"

#include "core/storage/banco.h"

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

class RelatorioPelaLinhaDeComando : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override {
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
    EXPECT_TRUE(textoOcorre.contains("Código Descrição Qtde. Abono Anular Faltas Qtde. Faltas")) << textoOcorre.toStdString();
    EXPECT_TRUE(textoOcorre.contains("ATM ATESTADO MEDICO 08:00 Sim 00:00"));
}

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
