/*
 * Tests for the company registry of a temporary program installation. They cover choosing the
 * lowest free three-digit code, and creating a company by copying the model folder and building
 * its tables. They also cover deleting a company by emptying its folder and removing its database,
 * and show that a failed row insert leaves no folder behind.
 */
#include "core/empresas.h"
#include "core/pastaprograma.h"
#include "core/storage/base.h"
#include "core/storage/modelo.h"
#include "testsupport/programatemporario.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace cronvel;
using cronvel::teste::ProgramaTemporario;

namespace {

// Inserts only the EMPRESA row, so a code counts as taken without any folder or database existing
// for it.
void registrarSemPasta(ProgramaTemporario& p, const QString& codigo) {
    ASSERT_TRUE(p.bancoPrograma()->inserir("EMPRESA", {{"Codigo", codigo}, {"Razao", "EMPRESA " + codigo}}).ok());
}

QStringList arquivos(const QString& pasta) { return QDir(pasta).entryList(QDir::Files, QDir::Name); }

} // namespace

TEST(Empresas, CodigoLivreMaisBaixo) {
    const struct {
        const char* regra;
        QStringList ocupados;
        const char* esperado;
    } casos[] = {{"primeira empresa", {}, "001"},
                 {"segue a ocupada", {"001"}, "002"},
                 {"reaproveita o buraco", {"001", "002", "004"}, "003"},
                 {"buraco no início", {"002"}, "001"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        ProgramaTemporario p;
        ASSERT_TRUE(p.valido());
        for (const QString& c : caso.ocupados)
            registrarSemPasta(p, c);
        EXPECT_EQ(p.empresas().proximoCodigoLivre().value_or("nenhum"), caso.esperado);
    }
}

TEST(Empresas, TodosOsCodigosOcupadosCancelaSemMensagem) {
    ProgramaTemporario p;
    auto banco = p.bancoPrograma();
    {
        storage::Transacao t(*banco);
        // Every code from 001 to 999 is taken inside one transaction, leaving none free.
        for (int n = 1; n <= 999; ++n)
            banco->inserir("EMPRESA", {{"Codigo", QString("%1").arg(n, 3, 10, QChar('0'))}, {"Razao", "X"}});
        ASSERT_TRUE(t.confirmar());
    }
    EXPECT_FALSE(p.empresas().proximoCodigoLivre().has_value());
    Empresa e;
    e.razao = "NOVA";
    // criar picks the code itself, so with none free it returns no value.
    EXPECT_FALSE(p.empresas().criar(e).has_value());
}

TEST(Empresas, CriacaoCopiaOModeloEPreencheAsTabelas) {
    ProgramaTemporario p;
    EXPECT_EQ(p.criarEmpresa("PRIMEIRA"), "001");
    EXPECT_EQ(p.criarEmpresa("SEGUNDA"), "002");
    const QString pasta001 = pasta::empresa(p.pasta(), "001");
    // The new company folder holds exactly the file names of the model folder.
    EXPECT_EQ(arquivos(pasta001), arquivos(storage::modelo::pasta(p.pasta())));
    auto banco = storage::Banco::abrir(pasta001, storage::Lugar::Empresa);
    ASSERT_TRUE(banco.ok());
    // Every table the storage layer lists for a company must exist in the newly opened database.
    for (const auto& tabela : storage::tabelasDe(storage::Lugar::Empresa))
        EXPECT_TRUE(banco.valor()->existeTabela(tabela.nome)) << tabela.nome.toStdString();
    const auto lista = p.empresas().listar();
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].razao, "PRIMEIRA");
}

TEST(Empresas, ExclusaoApagaOsArquivosMasDeixaAPastaEAsOutras) {
    ProgramaTemporario p;
    // Creates codes 001 to 005 in order, so 005 is the last company.
    for (const char* nome : {"A", "B", "C", "D", "E"})
        p.criarEmpresa(nome);
    const QString pasta005 = pasta::empresa(p.pasta(), "005");
    // A file that does not come from the model shows that deletion removes every file in the
    // folder, not only the model's.
    QFile extra(pasta005 + "/FOTO.BMP");
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.close();

    ASSERT_TRUE(p.empresas().excluir("005").ok());
    EXPECT_TRUE(QDir(pasta005).exists());
    EXPECT_TRUE(arquivos(pasta005).isEmpty());
    EXPECT_FALSE(storage::existeBanco(pasta005, storage::Lugar::Empresa)); // its file, or its schema on a server
    EXPECT_FALSE(p.empresas().buscar("005").has_value());
    EXPECT_TRUE(storage::existeBanco(pasta::empresa(p.pasta(), "004"), storage::Lugar::Empresa));

    // The freed 005 is again the lowest free code, and its remaining empty folder is refilled from
    // the model.
    EXPECT_EQ(p.criarEmpresa("NOVA"), "005");
    EXPECT_EQ(arquivos(pasta005), arquivos(storage::modelo::pasta(p.pasta())));
}

TEST(Empresas, ExclusaoSemPastaSoRemoveALinha) {
    ProgramaTemporario p;
    registrarSemPasta(p, "007");
    EXPECT_TRUE(p.empresas().excluir("007").ok());
    EXPECT_FALSE(p.empresas().buscar("007").has_value());
}

TEST(Empresas, FalhaAoGravarALinhaNaoDeixaPastaMeioFeita) {
    ProgramaTemporario p;
    registrarSemPasta(p, "003"); // a row without its folder: a new row 003 violates the key
    Empresa e;
    e.codigo = "003";
    e.razao = "DUPLICADA";
    // The duplicate row is refused with ChaveDuplicada, and the folder check proves that no
    // half-built 003 folder remains.
    const auto g = p.empresas().incluir(e);
    EXPECT_EQ(g.erro, storage::ErroGravacao::ChaveDuplicada);
    EXPECT_FALSE(QDir(pasta::empresa(p.pasta(), "003")).exists());
}
