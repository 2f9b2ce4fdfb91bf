/*
 * Runs the cronvel empresa, demo, importar and migrar commands as real processes on a temporary
 * folder and checks their output, exit codes and the databases they leave. The helper executar
 * points every run at dir/programa and dir/CRONVEL.INI, so runs within one test share state and
 * later commands see what earlier ones created. Exit code 0 is success, 1 a failed operation and 2
 * a usage error.
 */
#include "linhadecomando.h"

#include "core/storage/banco.h"
#include "testsupport/baseteste.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using cronvel::teste::Execucao;
using cronvel::teste::executarCronvel;

/// Runs the real cronvel program with `args` on the test's program folder.
Execucao executar(const QTemporaryDir& dir, QStringList args) {
    return executarCronvel(dir.path() + "/programa", dir.path() + "/CRONVEL.INI", std::move(args));
}

} // namespace

TEST(ComandosEmpresa, CriarDuasVezesDa001E002ComTodasAsTabelas) {
    QTemporaryDir dir;
    // Codes are handed out in sequence as three digits: the first company on an empty folder is
    // 001 and the next is 002.
    EXPECT_EQ(executar(dir, {"empresa", "criar", "--razao", "Primeira Ltda"}).texto, "001\n");
    const auto segunda = executar(dir, {"empresa", "criar", "--razao", "SEGUNDA S/A", "--cidade", "SANTOS"});
    EXPECT_EQ(segunda.saida, 0);
    EXPECT_EQ(segunda.texto, "002\n");

    const auto lista = executar(dir, {"empresa", "listar"});
    EXPECT_EQ(lista.saida, 0);
    // Each line is the code and the razão separated by a tab, with the razão upper-cased:
    // "Primeira Ltda" comes back as "PRIMEIRA LTDA".
    EXPECT_EQ(lista.texto, "001\tPRIMEIRA LTDA\n002\tSEGUNDA S/A\n");

    using namespace cronvel::storage;
    auto banco = Banco::abrir(dir.path() + "/programa/DADOS/E001", Lugar::Empresa);
    ASSERT_TRUE(banco.ok());
    // Every table of the company schema must exist with exactly the declared columns, in the
    // declared order, not merely a superset.
    for (const Tabela& t : tabelasDe(Lugar::Empresa)) {
        SCOPED_TRACE(t.nome.toStdString());
        const QStringList colunas = banco.valor()->colunas(t.nome);
        QStringList esperadas;
        for (const Campo& c : t.campos)
            esperadas << c.nome;
        EXPECT_EQ(colunas, esperadas);
    }
}

TEST(ComandosEmpresa, UsoIncorretoSaiComDois) {
    QTemporaryDir dir;
    const struct {
        const char* regra;
        QStringList args;
    } casos[] = {{"sem razão", {"empresa", "criar"}},
                 {"opção sem valor", {"empresa", "criar", "--razao"}},
                 {"opção desconhecida", {"empresa", "listar", "--nada", "1"}},
                 {"comando desconhecido", {"empresa", "apagar"}}};
    // Each case must exit with 2, write an error message and print nothing on standard output.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        const auto r = executar(dir, caso.args);
        EXPECT_EQ(r.saida, 2);
        EXPECT_FALSE(r.erros.isEmpty());
        EXPECT_TRUE(r.texto.isEmpty());
    }
}

TEST(ComandoDemo, CriaOuCompletaAPastaDeDemonstracao) {
    QTemporaryDir dir;
    const auto primeira = executar(dir, {"demo"});
    EXPECT_EQ(primeira.saida, 0);
    EXPECT_EQ(primeira.texto, "001\n");
    EXPECT_EQ(executar(dir, {"demo"}).texto, "001\n"); // completing does not add another company
    EXPECT_EQ(executar(dir, {"empresa", "listar"}).texto, "001\tEMPRESA DEMONSTRAÇÃO LTDA\n");

    // The report windows open on last month, whose punches the demonstration holds.
    const QDate esteMes(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    // esteMes is the first of the current month. So DATAINICIO must be the first of last month,
    // and DATAFIM the day before esteMes, last month's final day whether that is the 28th, 29th,
    // 30th or 31st.
    QFile ini(dir.filePath("CRONVEL.INI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(texto.contains("DATAINICIO=" + esteMes.addMonths(-1).toString("dd/MM/yyyy"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains("DATAFIM=" + esteMes.addDays(-1).toString("dd/MM/yyyy"))) << texto.toStdString();

    // Last month's AFD of the demonstration clock imports cleanly: every person known, nothing damaged.
    const QStringList afds = QDir(dir.path() + "/programa").entryList({"AFD*REP_C.txt"}, QDir::Files);
    // The demonstration must leave exactly one AFD file matching the pattern in the program
    // folder.
    ASSERT_EQ(afds.size(), 1);
    const auto importacao =
        executar(dir, {"importar", "--empresa", "001", "--origem", "afd", "--arquivo", dir.path() + "/programa/" + afds.first()});
    EXPECT_EQ(importacao.saida, 0) << importacao.erros.toStdString();
    const QStringList linhas = importacao.texto.split('\n', Qt::SkipEmptyParts);
    // Six non-empty lines: a heading, then five counts. Only more than ten imported punches are
    // required, with zero in each of the other four counts.
    ASSERT_EQ(linhas.size(), 6) << importacao.texto.toStdString();
    EXPECT_TRUE(linhas[1].startsWith("  Pontos importados: "));
    // mid(21) skips "  Pontos importados: ", two spaces plus 19 characters, leaving only the
    // number.
    EXPECT_GT(linhas[1].mid(21).toInt(), 10);
    EXPECT_EQ(linhas.mid(2), QStringList({"  Já importados: 0", "  Pessoa desconhecida: 0", "  Registros danificados: 0",
                                          "  Outros tipos de registro: 0"}));
}

TEST(Migracao, PastaInteiraVaiAoServidorComAsContagensEDepoisNaoVolta) {
    // Runs only when the suite is set up against a database server; otherwise the test is skipped.
    if (!cronvel::teste::BaseDeTeste::noServidor())
        GTEST_SKIP() << "the migration runs in the suite's pass on the server";
    using namespace cronvel::storage;
    QTemporaryDir dir;
    {
        QFile ini(dir.filePath("CRONVEL.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // Forces the SQLite engine for the starting folder, so the migration has a local source.
        ini.write("[BASE]\r\nMOTOR=sqlite\r\n");
    }
    ASSERT_EQ(executar(dir, {"empresa", "criar", "--razao", "Primeira Ltda"}).saida, 0);
    ASSERT_EQ(executar(dir, {"empresa", "criar", "--razao", "Segunda Ltda"}).saida, 0);
    const QString pasta = dir.path() + "/programa";
    qint64 pontos = 0;
    {
        auto banco = Banco::abrir(pasta + "/DADOS/E002", Lugar::Empresa);
        ASSERT_TRUE(banco.ok());
        ASSERT_EQ(banco.valor()->motor(), TipoMotor::SQLite);
        ASSERT_TRUE(banco.valor()->inserir("ARQUIVO", {{"NOM_USER", "JOÃO"}, {"DES_DOCTO", "00007"}, {"ATIVO", true}}).ok());
        // pontos counts the 20 inserts, so the row count on the server can be compared with it.
        for (int dia = 1; dia <= 20; ++dia, ++pontos)
            ASSERT_TRUE(banco.valor()->inserir("PONTOS", {{"MATRICULA", "00007"}, {"DIA", QDate(2026, 11, dia)}, {"HORABATIDA", "08:00"}}).ok());
    }
    // A fresh database is created on the server before migrar, which must then hold both companies
    // of the folder.
    const ConfiguracaoBase servidor = cronvel::teste::BaseDeTeste::novaBaseNoServidor();
    ASSERT_TRUE(criarBancoNoServidor(servidor).ok());
    const Execucao migrada = executar(dir, {"migrar", "--para", "postgresql", "--servidor", servidor.servidor, "--porta",
                                            QString::number(servidor.porta), "--banco", servidor.banco, "--usuario",
                                            servidor.usuario});
    ASSERT_EQ(migrada.saida, 0) << migrada.erros.toStdString();
    EXPECT_TRUE(migrada.texto.contains("empresa 002: ")) << migrada.texto.toStdString();
    EXPECT_TRUE(migrada.texto.endsWith(QString("Migração concluída: a pasta do programa agora usa %1.\n").arg(servidor.descricao())));

    // The program now works on the server: same companies, same rows.
    EXPECT_EQ(executar(dir, {"empresa", "listar"}).texto, "001\tPRIMEIRA LTDA\n002\tSEGUNDA LTDA\n");
    // Points the folder at the server, so the Banco::abrir below with Abertura::Existente opens
    // the migrated copy.
    definirBase(pasta, servidor);
    auto noServidor = Banco::abrir(pasta + "/DADOS/E002", Lugar::Empresa, Abertura::Existente);
    ASSERT_TRUE(noServidor.ok()) << noServidor.erro().toStdString();
    EXPECT_EQ(noServidor.valor()->motor(), TipoMotor::PostgreSQL);
    EXPECT_EQ(noServidor.valor()->consulta("PONTOS", "SELECT COUNT(*) AS N FROM PONTOS").valor().first().inteiro("N"), pontos);
    EXPECT_EQ(noServidor.valor()->consulta("ARQUIVO", "SELECT NOM_USER FROM ARQUIVO").valor().first().texto("NOM_USER"), "JOÃO");

    // The old files are still there: going back would replace them, and is refused.
    EXPECT_TRUE(QFile::exists(pasta + "/cronvel.db"));
    // cronvel.db still exists after the migration, so migrating back finds tables at the
    // destination and exits with 1.
    const Execucao volta = executar(dir, {"migrar", "--para", "sqlite"});
    EXPECT_EQ(volta.saida, 1);
    EXPECT_TRUE(volta.erros.contains("O destino já tem tabelas")) << volta.erros.toStdString();
    // Clears the folder's base setting and drops the test database from the shared server.
    esquecerBase(pasta);
    excluirBancoNoServidor(servidor);
}
