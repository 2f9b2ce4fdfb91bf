/*
 * Tests the reindexing step: each table named by tabelasReindexacao is checked against its
 * company-database definition in the storage catalogue, then reindexarTudo runs on a temporary
 * company. The second test drops two indexes and leaves free pages behind, then checks that the
 * progress callback gets every table name in list order, that the indexes come back, that SQLite
 * keeps the case-insensitive collation and the free list ends empty, and that the surviving row is
 * kept. The third test holds a cursor open on one table and expects the run to stop there with the
 * engine's message.
 */
#include "backup/reindexacao.h"
#include "core/storage/catalogue.h"
#include "core/storage/cursor.h"
#include "testsupport/empresatemporaria.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

// Lets gtest print QString values as text in failure messages instead of raw bytes.
inline void PrintTo(const QString& texto, std::ostream* os) {
    *os << texto.toStdString();
}

using namespace cronvel;
using namespace cronvel::backup;

namespace {

// Field names are uppercased before comparing, so the catalogue and the reindex list may differ in
// letter case.
QStringList maiusculas(const QStringList& nomes) {
    QStringList r;
    for (const QString& n : nomes)
        r << n.toUpper();
    return r;
}

// Gives the first column of the first row, or -1 when the query fails or returns no row, so a
// broken query can never pass as a count of zero.
int contar(storage::Banco& banco, const QString& sql) {
    QSqlQuery q(banco.conexao());
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

} // namespace

TEST(Reindexacao, CadaTabelaDaListaTemNoCatalogoOsIndicesDaLista) {
    for (const TabelaReindexacao& t : tabelasReindexacao()) {
        SCOPED_TRACE(t.nome.toStdString());
        const storage::Tabela* def = storage::tabela(t.nome, storage::Lugar::Empresa);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(maiusculas(def->chave), maiusculas(t.primario));
        if (t.primario.isEmpty())
            continue; // compacted only: whatever speed index it has is left alone
        // Sizes must match before the loop indexes def->ordens by the position of each secondary
        // index in the list.
        ASSERT_EQ(def->ordens.size(), t.secundarios.size());
        for (int i = 0; i < t.secundarios.size(); ++i) {
            EXPECT_EQ(maiusculas(def->ordens[i].campos), maiusculas(t.secundarios[i].campos));
            EXPECT_EQ(def->ordens[i].semCaixa, t.secundarios[i].semCaixa);
        }
    }
}

TEST(Reindexacao, ReconstroiOsIndicesNaOrdemECompacta) {
    teste::EmpresaTemporaria empresa;
    ASSERT_TRUE(empresa.valido());
    storage::Banco& banco = *empresa.banco();
    // Four hundred rows with a 140-character text, all but one then deleted, leave free pages in
    // the file for compaction to reclaim; the one kept row shows data survives.
    for (int i = 0; i < 400; ++i)
        ASSERT_TRUE(banco
                        .inserir("OBSS", {{"MATRICULA", QString::number(i)},
                                          {"DIA", QDate(2024, 1, 1)},
                                          {"OBS", QString(140, 'x')}})
                        .ok());
    ASSERT_TRUE(banco.executa("OBSS", "DELETE FROM OBSS WHERE MATRICULA <> '7'").ok());
    QSqlQuery q(banco.conexao());
    // Dropping the primary index and one secondary index lets the test see both rebuilt.
    ASSERT_TRUE(q.exec("DROP INDEX OBSS_CHAVE"));
    ASSERT_TRUE(q.exec("DROP INDEX ARQUIVO_MEMORIA6D"));
    ASSERT_FALSE(banco.indices("OBSS").contains("OBSS_CHAVE"));
    const bool arquivo = banco.motor() == storage::TipoMotor::SQLite; // the file's own free pages
    if (arquivo)
        ASSERT_GT(contar(banco, "PRAGMA freelist_count"), 0);

    QStringList mostradas;
    const Status s = reindexarTudo(banco, [&](const QString& t) { mostradas << t; });
    ASSERT_TRUE(s) << s.erro().toStdString();
    QStringList esperadas;
    for (const TabelaReindexacao& t : tabelasReindexacao())
        esperadas << t.nome;
    EXPECT_EQ(mostradas, esperadas);
    EXPECT_TRUE(banco.indices("OBSS").contains("OBSS_CHAVE"));
    EXPECT_TRUE(banco.indices("ARQUIVO").contains("ARQUIVO_MEMORIA6D"));
    if (arquivo) {
        // The rebuilt ARQUIVO_MEMORIA6D must still be declared with NOCASE, that is, the semCaixa
        // flag from the list.
        EXPECT_EQ(contar(banco, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'ARQUIVO_MEMORIA6D' "
                                "AND sql LIKE '%NOCASE%'"),
                  1);
        EXPECT_EQ(contar(banco, "PRAGMA freelist_count"), 0);
    }
    EXPECT_EQ(contar(banco, "SELECT COUNT(*) FROM OBSS"), 1);
}

TEST(Reindexacao, TabelaAbertaParaComAMensagemDoMotor) {
    teste::EmpresaTemporaria empresa;
    ASSERT_TRUE(empresa.valido());
    // The cursor stays open for the whole test, so reindexing reaches CARGOS while it is in use;
    // the callback has already reported "Cargos" when the error comes back.
    storage::Cursor cargos(empresa.banco(), "CARGOS");
    ASSERT_TRUE(cargos.abrir());
    QStringList mostradas;
    const Status s = reindexarTudo(*empresa.banco(), [&](const QString& t) { mostradas << t; });
    ASSERT_FALSE(s);
    EXPECT_EQ(s.erro(), "Tabela Cargos em uso.");
    EXPECT_EQ(mostradas.last(), "Cargos");
}
