/*
 * Tests, against a PostgreSQL server, that opening the database asks for a password only when the
 * server demands one. SetUp creates a login role with a password as the suite's own user. It also
 * hides PGPASSWORD and any pgpass file, so only the scripted answers in DialogoRoteiro can supply
 * a password. conectarBase is then run with 0–3 answers: the prompt count, the stored session
 * settings and the unchanged INI file are checked. TearDown restores the environment and forgets
 * the registered base. The whole suite is skipped on SQLite runs.
 */
#include "core/dialogoroteiro.h"
#include "core/pastaprograma.h"
#include "core/storage/base.h"
#include "testsupport/baseteste.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace cronvel;

namespace {

/// The role of the throwaway server that must give a password (testsupport/servidor-teste.sh lets every
/// other connection in without one).
const QString papel = QStringLiteral("cronvel_senha");
// The password SetUp gives the role; cases feed it in as a scripted answer.
const QString senhaCerta = QStringLiteral("Certa-7q!x");

/// Runs `sql` as the suite's own (trusted) user on the server of this run.
QString executarComoAdministrador(const QStringList& sql) {
    // Reuses this run's host, port and user, but always connects to the postgres maintenance
    // database to manage roles.
    const storage::ConfiguracaoBase base = teste::BaseDeTeste::novaBaseNoServidor();
    const QString conexao = QStringLiteral("administrador-senha");
    QString erro;
    {
        // A named connection keeps this apart from the default one. The inner scope destroys the
        // QSqlDatabase handle before removeDatabase, which Qt requires so the connection is not
        // still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conexao);
        db.setHostName(base.servidor);
        db.setPort(base.porta);
        db.setUserName(base.usuario);
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open()) {
            erro = db.lastError().text();
        } else {
            // Stops at the first failing command and returns its error text. An empty string means
            // every command ran.
            for (const QString& comando : sql) {
                QSqlQuery q(db);
                if (!q.exec(comando)) {
                    erro = q.lastError().text();
                    break;
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(conexao);
    return erro;
}

class SenhaDaBase : public ::testing::Test {
protected:
    void SetUp() override {
        if (!teste::BaseDeTeste::noServidor())
            GTEST_SKIP() << "the password is asked by a server; the SQLite run has none";
        ASSERT_TRUE(pasta.isValid());
        // The DO block creates the role only when it is missing, so repeated runs on one server
        // don't fail. The ALTER resets the password each time.
        const QString erro = executarComoAdministrador(
            {QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '%1') THEN "
                            "CREATE ROLE %1 LOGIN; END IF; END $$")
                 .arg(papel),
             QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(papel, senhaCerta)});
        ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
        // Neither the environment nor a password file of the person running the suite answers for it.
        senhaAmbiente = qgetenv("PGPASSWORD");
        arquivoSenhas = qgetenv("PGPASSFILE");
        qunsetenv("PGPASSWORD");
        // Points PGPASSFILE at a file that is never created, so no password file can answer for
        // the role.
        qputenv("PGPASSFILE", pasta.filePath(QStringLiteral("sem-pgpass")).toLocal8Bit());
    }

    void TearDown() override {
        if (!teste::BaseDeTeste::noServidor())
            return;
        // Drops the session registration for this program folder, so later tests don't open the
        // role's connection.
        storage::esquecerBase(caminhos().pastaPrograma);
        if (!senhaAmbiente.isNull())
            qputenv("PGPASSWORD", senhaAmbiente);
        if (arquivoSenhas.isNull())
            qunsetenv("PGPASSFILE");
        else
            qputenv("PGPASSFILE", arquivoSenhas);
    }

    // The program folder and the INI file both sit inside the temporary folder.
    Caminhos caminhos() const {
        return {pasta.filePath(QStringLiteral("programa")), pasta.filePath(QStringLiteral("CRONVEL.INI"))};
    }

    /// Section [BASE] naming the server of this run and `usuario`.
    storage::ConfiguracaoBase gravarIni(const QString& usuario) {
        // The [BASE] section points at the postgres database with the given user, and no password
        // is written.
        storage::ConfiguracaoBase base = teste::BaseDeTeste::novaBaseNoServidor();
        base.banco = QStringLiteral("postgres");
        base.usuario = usuario;
        QDir().mkpath(caminhos().pastaPrograma);
        EXPECT_TRUE(pasta::gravarBase(caminhos().arquivoIni, base));
        return base;
    }

    // Returns empty bytes when the file can't be read. The tests compare the INI before and after
    // connecting.
    QByteArray ini() const {
        QFile f(caminhos().arquivoIni);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir pasta;
    QByteArray senhaAmbiente;
    QByteArray arquivoSenhas;
};

TEST_F(SenhaDaBase, InicioPedeASenhaQueOServidorExigeENuncaAGravaNaIni) {
    struct Caso {
        const char* regra;
        std::vector<std::optional<QString>> respostas;
        bool conecta;
        int perguntas;
    };
    // The prompt count equals the answers used. Three wrong answers use up the attempts, and a
    // cancelled prompt (nullopt) stops after one question.
    const Caso casos[] = {
        {"certa na primeira", {senhaCerta}, true, 1},
        {"errada, depois certa", {QStringLiteral("errada"), senhaCerta}, true, 2},
        {"sempre errada: três tentativas", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, false, 3},
        {"cancelada", {std::nullopt}, false, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        // The INI is rewritten for each case, and the registration is forgotten at the end of the
        // loop, so the cases stay independent.
        const storage::ConfiguracaoBase base = gravarIni(papel);
        const QByteArray iniAntes = ini();
        DialogoRoteiro dialogo;
        for (const auto& resposta : c.respostas)
            dialogo.digitar(resposta);

        const Status conexao = pasta::conectarBase(caminhos(), dialogo);

        EXPECT_EQ(conexao.ok(), c.conecta) << conexao.erro().toStdString();
        const QString pergunta = QStringLiteral("Senha do usuário %1 em %2:").arg(papel, base.descricao());
        // QStringList(n, text) holds n copies, so every prompt must carry the same text.
        EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Entrada), QStringList(c.perguntas, pergunta));
        if (c.conecta) {
            // The session's databases open with the password given, kept only in memory.
            EXPECT_EQ(storage::baseDe(caminhos().pastaPrograma).usuario, papel);
            EXPECT_EQ(storage::baseDe(caminhos().pastaPrograma).senha, senhaCerta);
            EXPECT_TRUE(storage::testarConexao(storage::baseDe(caminhos().pastaPrograma)).ok());
        } else {
            EXPECT_TRUE(conexao.erro().startsWith(
                QStringLiteral("O servidor %1 recusou a senha do usuário %2").arg(base.descricao(), papel)))
                << conexao.erro().toStdString();
            // A refused connection registers nothing, so the folder still reports the SQLite
            // default.
            EXPECT_EQ(storage::baseDe(caminhos().pastaPrograma).motor, storage::TipoMotor::SQLite)
                << "nothing registered for a refused connection";
        }
        // Whatever the outcome, the INI stays byte-for-byte the same, and the password never
        // reaches it.
        EXPECT_EQ(ini(), iniAntes);
        EXPECT_FALSE(ini().contains(senhaCerta.toUtf8()));
        storage::esquecerBase(caminhos().pastaPrograma);
    }
}

// The suite's own user is let in without a password, so no prompt or message of any kind is shown.
TEST_F(SenhaDaBase, UsuarioQueOServidorAceitaSemSenhaNaoEPerguntado) {
    gravarIni(teste::BaseDeTeste::novaBaseNoServidor().usuario);
    DialogoRoteiro dialogo;
    const Status conexao = pasta::conectarBase(caminhos(), dialogo);
    EXPECT_TRUE(conexao.ok()) << conexao.erro().toStdString();
    EXPECT_TRUE(dialogo.mensagens().isEmpty());
}

// testarConexao sets pedeSenha when the server asked for a password. With the password filled in,
// the same settings connect.
TEST_F(SenhaDaBase, ServidorExigeSenhaDoPapel) {
    // Without this the test above would prove nothing: the role really is asked for its password.
    storage::ConfiguracaoBase base = gravarIni(papel);
    bool pedeSenha = false;
    EXPECT_FALSE(storage::testarConexao(base, &pedeSenha).ok());
    EXPECT_TRUE(pedeSenha);
    base.senha = senhaCerta;
    EXPECT_TRUE(storage::testarConexao(base, &pedeSenha).ok());
}

} // namespace
