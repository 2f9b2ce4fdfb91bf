// The client/server engine: one database on a PostgreSQL server, a schema for the program folder's
// tables ("programa") and one per company ("e001", the template "e000"). Unquoted names of the domain's
// SQL fold to lower case there, so every name this engine writes is the lower-case one.

#include "motor.h"
#include "travaservidor.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSysInfo>
#include <QThread>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace cronvel::storage {

namespace {

// The Qt driver name of PostgreSQL, checked and used by every connection this engine opens.
const QString driverPostgresql = QStringLiteral("QPSQL");

// Lower-cased and quoted so that it names the same object as an unquoted name of the domain's SQL,
// which the server folds to lower case.
QString citadoMinusculo(const QString& nome) { return QLatin1Char('"') + nome.toLower() + QLatin1Char('"'); }

/// A database's name as it was given: the client library connects to it by that exact name.
QString nomeDeBanco(const QString& nome) { return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"'); }

// Each connection gets its own name within the process; the atomic counter keeps two threads from
// drawing the same one.
QString novaConexao() {
    static QAtomicInteger<int> sequencia = 0;
    return QStringLiteral("cronvel-pg-%1").arg(sequencia.fetchAndAddRelaxed(1));
}

// The password is set only when one is given; otherwise none is set on the connection.
void configurar(QSqlDatabase& db, const ConfiguracaoBase& base, const QString& banco) {
    db.setHostName(base.servidor);
    db.setPort(base.porta);
    db.setDatabaseName(banco);
    db.setUserName(base.usuario);
    if (!base.senha.isEmpty())
        db.setPassword(base.senha);
    // A server out of reach is told at once rather than after the client library's long default; the
    // name tells other stations which program and workstation hold a lock.
    const QString programa = QStringLiteral("%1 em %2 (processo %3)")
                                 .arg(QCoreApplication::applicationName(), QSysInfo::machineHostName())
                                 .arg(QCoreApplication::applicationPid());
    // application_name is read back by quemTem to name a lock's holder. The warning threshold
    // silences notices such as those of CREATE ... IF NOT EXISTS.
    db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name='%1';options='-c client_min_messages=warning'")
                             .arg(programa.left(60)));
}

/// The server's own words are English; the operator gets what happened and what to do, with them after.
bool erroDeSenha(const QSqlError& erro) { return erro.text().contains(QLatin1String("password"), Qt::CaseInsensitive); }

// The password case is checked first, then the "does not exist" text that the server gives for a
// missing database or role. Anything else is reported as unreachable.
QString mensagemDeConexao(const ConfiguracaoBase& base, const QSqlError& erro) {
    const QString texto = erro.databaseText().isEmpty() ? erro.text() : erro.databaseText();
    if (erroDeSenha(erro))
        return QStringLiteral("O servidor %1 recusou a senha do usuário %2 (%3).")
            .arg(base.descricao(), base.usuario, texto.trimmed());
    if (texto.contains(QLatin1String("does not exist")))
        return QStringLiteral("O servidor %1 não tem o banco ou o usuário indicado em [BASE] (%2).")
            .arg(base.descricao(), texto.trimmed());
    return QStringLiteral("Não foi possível conectar ao servidor %1 (%2). Confira o servidor, a porta e a rede.")
        .arg(base.descricao(), texto.trimmed());
}

/// Runs `acao` on a connection of its own to database `banco` of the server of `base`.
template <typename Acao>
Status comConexao(const ConfiguracaoBase& base, const QString& banco, Acao acao, bool* pedeSenha = nullptr) {
    // A missing Qt PostgreSQL plugin is reported before any connection is attempted.
    if (!QSqlDatabase::isDriverAvailable(driverPostgresql))
        return Status::falha(QStringLiteral("O suporte a PostgreSQL não está instalado (driver %1).").arg(driverPostgresql));
    const QString nome = novaConexao();
    Status resultado;
    {
        // The inner block ends the QSqlDatabase handle before removeDatabase, which Qt expects so
        // that no live handle remains on the removed connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(driverPostgresql, nome);
        configurar(db, base, banco);
        const bool aberta = db.open();
        // pedeSenha is true only when the open failed on the password, letting the caller ask for
        // it again.
        if (pedeSenha)
            *pedeSenha = !aberta && erroDeSenha(db.lastError());
        resultado = aberta ? acao(db) : Status::falha(mensagemDeConexao(base, db.lastError()));
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return resultado;
}

// Returns the driver's full error text, not an operator message.
Status executar(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        return Status::falha(q.lastError().text());
    return {};
}

// One engine per schema. m_conexao records the connection that abrir opened, so camposDoIndice can
// query it later by name.
class MotorPostgresql final : public Motor {
public:
    MotorPostgresql(ConfiguracaoBase base, QString esquema) : m_base(std::move(base)), m_esquema(std::move(esquema)) {}

    TipoMotor tipo() const override { return TipoMotor::PostgreSQL; }
    QString descricao() const override {
        return QStringLiteral("esquema %1 de %2").arg(m_esquema, m_base.descricao());
    }

    // Connects to the configured database, checks the schema, creates it when allowed, and then
    // points search_path at it. From then on every unqualified name and current_schema() refer to
    // this schema.
    Status abrir(QSqlDatabase& db, Abertura abertura) override {
        configurar(db, m_base, m_base.banco);
        if (!db.open())
            return Status::falha(mensagemDeConexao(m_base, db.lastError()));
        m_conexao = db.connectionName();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"));
        q.addBindValue(m_esquema);
        if (!q.exec())
            return Status::falha(mensagemDoErro(q.lastError()));
        const bool existe = q.next();
        if (!existe) {
            // Opening an existing database never creates the schema.
            if (abertura == Abertura::Existente)
                return Status::falha(QStringLiteral("o %1 não existe").arg(descricao()));
            // Two stations may create it at once: the second one finds it made.
            if (Status s = executar(db, QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(citar(m_esquema))); !s)
                return Status::falha(QStringLiteral("não foi possível criar o %1 (%2)").arg(descricao(), s.erro()));
        }
        // Without this, the unqualified table names of the domain's SQL would resolve in another
        // schema.
        if (Status s = executar(db, QStringLiteral("SET search_path TO %1").arg(citar(m_esquema))); !s)
            return s;
        // The names' order of the Brazilian reader, under the name the domain's SQL uses.
        executar(db, QStringLiteral("CREATE COLLATION IF NOT EXISTS %1 (provider = icu, locale = 'pt-BR')")
                         .arg(citar(colacaoDeNomes())));
        return {};
    }

    QString citar(const QString& nome) const override { return citadoMinusculo(nome); }

    // Example: a Texto of width 40 becomes varchar(40) COLLATE "C", and a Texto of width 0 becomes
    // text COLLATE "C".
    QString tipoSql(const Campo& campo) const override {
        switch (campo.tipo) {
        // Texts compare and sort by their characters' codes, as in the embedded engine, whatever the
        // server's language; names sorted as names say so in their ORDER BY.
        case TipoCampo::Texto:
            return (campo.largura > 0 ? QStringLiteral("varchar(%1)").arg(campo.largura) : QStringLiteral("text")) +
                   QStringLiteral(" COLLATE \"C\"");
        case TipoCampo::Memo:
            return QStringLiteral("text COLLATE \"C\"");
        case TipoCampo::Data:
            return QStringLiteral("date");
        case TipoCampo::DataHora:
            return QStringLiteral("timestamp(0)");
        // A Flag is stored as smallint, holding the 0/1 of the catalogue.
        case TipoCampo::Flag:
            return QStringLiteral("smallint");
        case TipoCampo::InteiroCurto:
        // Both integer kinds share one 32-bit column.
        case TipoCampo::Inteiro:
            return QStringLiteral("integer");
        case TipoCampo::Numero:
            return QStringLiteral("double precision");
        }
        // Reached only for a value outside the enum.
        return QStringLiteral("text");
    }

    QString colunasProprias() const override {
        // The column is named rowid like SQLite's implicit one, so "ORDER BY rowid" and "SELECT
        // rowid" of the shared SQL work on both engines. BY DEFAULT still lets an insert give its
        // own value.
        return QStringLiteral("rowid bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    }
    QString semCaixa(const QString& coluna) const override { return QStringLiteral("lower(%1)").arg(coluna); }
    QString retornoDaInsercao() const override { return QStringLiteral(" RETURNING rowid"); }
    QString igualOuAmbosNulos() const override { return QStringLiteral(" IS NOT DISTINCT FROM "); }
    // A failed statement leaves a PostgreSQL transaction refusing everything until rollback, so
    // callers must wrap statements that may fail in savepoints.
    bool falhaDesfazTransacao() const override { return true; }

    QStringList tabelas(const QSqlDatabase& db) const override {
        QSqlQuery q(db);
        QStringList nomes;
        // current_schema() is the schema set by abrir's search_path. A failed query gives an empty
        // list.
        if (q.exec(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema()")))
            while (q.next())
                nomes << q.value(0).toString();
        return nomes;
    }

    QStringList colunas(const QSqlDatabase& db, const QString& tabela) const override {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = "
                                 "current_schema() AND table_name = ? ORDER BY ordinal_position"));
        // Names are stored lower-cased, so the catalogue's spelling is folded before the lookup.
        q.addBindValue(tabela.toLower());
        QStringList nomes;
        if (q.exec())
            while (q.next())
                nomes << q.value(0).toString();
        return nomes;
    }

    Resultado<QStringList> indices(const QSqlDatabase& db, const QString& tabela) const override {
        QSqlQuery q(db);
        // Indexes that back a constraint, such as the primary key on rowid, are left out, leaving
        // only the ones the catalogue made.
        q.prepare(QStringLiteral("SELECT i.indexname FROM pg_indexes i WHERE i.schemaname = current_schema() "
                                 "AND i.tablename = ? AND NOT EXISTS (SELECT 1 FROM pg_constraint c "
                                 "WHERE c.conname = i.indexname AND c.connamespace = current_schema()::regnamespace)"));
        q.addBindValue(tabela.toLower());
        if (!q.exec())
            return Resultado<QStringList>::falha(q.lastError().text());
        QStringList nomes;
        while (q.next())
            nomes << q.value(0).toString();
        return nomes;
    }

    Status compactar(const QSqlDatabase& db) const override {
        // VACUUM FULL rewrites each table in turn and stops at the first one refused.
        for (const QString& tabela : tabelas(db))
            if (Status s = executar(db, QStringLiteral("VACUUM (FULL, ANALYZE) %1").arg(citar(tabela))); !s)
                return s;
        return {};
    }

    Status verificar(const QSqlDatabase& db, Verificacao verificacao, bool& ocupado) const override {
        ocupado = false;
        // The server keeps its own pages whole; what can be checked from here is that every table of the
        // schema reads to its end.
        if (verificacao == Verificacao::Rapida)
            return executar(db, QStringLiteral("SELECT 1"));
        // The full check reads every row of every table through count(*). The first table that
        // fails is named in upper case, as the catalogue writes it.
        for (const QString& tabela : tabelas(db))
            if (Status s = executar(db, QStringLiteral("SELECT count(*) FROM %1").arg(citar(tabela))); !s)
                return Status::falha(QStringLiteral("a tabela %1 do %2 não pode ser lida: %3")
                                         .arg(tabela.toUpper(), descricao(), s.erro()));
        return {};
    }

    Gravacao gravacaoDoErro(const QSqlError& erro) const override {
        const QString estado = erro.nativeErrorCode();
        const QString texto = erro.databaseText();
        static const QRegularExpression entreAspas(QStringLiteral("\"([^\"]+)\""));
        // SQLSTATE 23505 is a unique violation. The first quoted name in the server's text is the
        // index, whose columns then name the fields.
        if (estado == QLatin1String("23505")) {
            // 'duplicate key value violates unique constraint "arquivo_des_docto_unica"': the index's fields.
            const QString indice = entreAspas.match(texto).captured(1);
            return {ErroGravacao::ChaveDuplicada, camposDoIndice(indice).join(QLatin1Char(',')), texto, 0, 0};
        }
        // SQLSTATE 23502 is a not-null violation, and its first quoted name is the column.
        if (estado == QLatin1String("23502")) // 'null value in column "nom_user" of relation ...'
            return {ErroGravacao::CampoObrigatorio, entreAspas.match(texto).captured(1), texto, 0, 0};
        return Gravacao::falha(mensagemDoErro(erro));
    }

    QString mensagemDoErro(const QSqlError& erro) const override {
        const QString estado = erro.nativeErrorCode();
        const QString texto = erro.databaseText().trimmed();
        // Class 08 covers connection failures and 57P01 a server shutdown. In both cases the open
        // transaction is lost.
        if (estado.startsWith(QLatin1String("08")) || estado == QLatin1String("57P01"))
            return QStringLiteral("A conexão com o servidor %1 foi perdida (%2). Nada do que estava sendo gravado foi "
                                  "guardado; confira a rede e tente novamente.")
                .arg(m_base.descricao(), texto);
        // SQLSTATE 53100 is a full disk on the server.
        if (estado == QLatin1String("53100"))
            return QStringLiteral("Não há espaço livre no disco do servidor %1. Libere espaço e tente novamente; nada "
                                  "do que estava sendo gravado foi guardado.")
                .arg(m_base.descricao());
        // Serialization failure, deadlock and lock not available all mean another station holds
        // the data, so the same retry message covers them.
        if (estado == QLatin1String("40001") || estado == QLatin1String("40P01") || estado == QLatin1String("55P03"))
            return QStringLiteral("O %1 está em uso por outra estação. Tente novamente em instantes.").arg(descricao());
        // SQLSTATE 42501 is a missing privilege.
        if (estado == QLatin1String("42501"))
            return QStringLiteral("O usuário %1 não tem permissão para alterar o %2 (%3).")
                .arg(m_base.usuario, descricao(), texto);
        return erro.text();
    }

private:
    /// The columns of index `indice` in the current schema, upper-cased as the catalogue writes them.
    QStringList camposDoIndice(const QString& indice) const {
        // Reuses the connection opened by abrir without reopening it. Columns come in the order of
        // the index key, through their position in indkey.
        QSqlQuery q(QSqlDatabase::database(m_conexao, false));
        q.prepare(QStringLiteral("SELECT a.attname FROM pg_index x JOIN pg_class c ON c.oid = x.indexrelid "
                                 "JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = ANY(x.indkey) "
                                 "WHERE c.relname = ? AND c.relnamespace = current_schema()::regnamespace "
                                 "ORDER BY array_position(x.indkey::int2[], a.attnum)"));
        q.addBindValue(indice);
        QStringList campos;
        if (q.exec())
            while (q.next())
                campos << q.value(0).toString();
        return campos;
    }

    ConfiguracaoBase m_base;
    QString m_esquema;
    QString m_conexao;
};

} // namespace

// Only stores the configuration and schema; nothing connects until abrir.
std::unique_ptr<Motor> motorPostgresql(const ConfiguracaoBase& base, const QString& esquema) {
    return std::make_unique<MotorPostgresql>(base, esquema);
}

bool existeEsquemaNoServidor(const ConfiguracaoBase& base, const QString& esquema) {
    bool existe = false;
    // The connection's own status is discarded, so an unreachable server reads as no schema. A
    // schema with no table also counts as absent.
    comConexao(base, base.banco, [&](const QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT 1 FROM pg_tables WHERE schemaname = ? LIMIT 1"));
        q.addBindValue(esquema);
        existe = q.exec() && q.next();
        return Status();
    });
    return existe;
}

namespace {

/// The held lock: its own connection, closed (and the lock with it) when the object goes.
class TravaPostgresql final : public TravaServidor {
public:
    explicit TravaPostgresql(QString conexao) : m_conexao(std::move(conexao)) {}
    // Closing the connection ends its session, and the server then releases the session's advisory
    // lock.
    ~TravaPostgresql() override {
        {
            QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_conexao);
    }

private:
    QString m_conexao;
};

QString quemTem(const QSqlDatabase& db, const QString& esquema, const QString& nome) {
    QSqlQuery q(db);
    // The two-key advisory lock keeps its keys in classid and objid, so the same hashtext values
    // as travarNoServidor find the session that holds it. A local socket has no client address,
    // which reads as this server.
    q.prepare(QStringLiteral("SELECT a.application_name, COALESCE(host(a.client_addr), 'este servidor') "
                             "FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid WHERE l.locktype = 'advisory' "
                             "AND l.granted AND l.classid = hashtext(?)::oid AND l.objid = hashtext(?)::oid LIMIT 1"));
    q.addBindValue(esquema);
    q.addBindValue(nome);
    if (q.exec() && q.next())
        return QStringLiteral("%1, endereço %2").arg(q.value(0).toString(), q.value(1).toString());
    // Falls back to a generic holder when the query fails or the lock was released in the
    // meantime.
    return QStringLiteral("outra estação");
}

} // namespace

Resultado<std::unique_ptr<TravaServidor>> travarNoServidor(const ConfiguracaoBase& base, const QString& esquema,
                                                          const QString& nome, int esperaMs) {
    using R = Resultado<std::unique_ptr<TravaServidor>>;
    const QString conexao = novaConexao();
    // The lock object owns the connection from here on. On every failing return it is destroyed,
    // which closes and removes the connection.
    auto trava = std::make_unique<TravaPostgresql>(conexao);
    QSqlDatabase db = QSqlDatabase::addDatabase(driverPostgresql, conexao);
    configurar(db, base, base.banco);
    if (!db.open())
        return R::falha(mensagemDeConexao(base, db.lastError()));
    QElapsedTimer espera;
    espera.start();
    for (;;) {
        QSqlQuery q(db);
        // The lock is keyed by the hashes of schema and name, so each schema and name pair locks
        // independently.
        q.prepare(QStringLiteral("SELECT pg_try_advisory_lock(hashtext(?), hashtext(?))"));
        q.addBindValue(esquema);
        q.addBindValue(nome);
        if (!q.exec() || !q.next())
            return R::falha(q.lastError().text());
        if (q.value(0).toBool())
            return R(std::move(trava));
        // Retries every 100 ms until esperaMs runs out; with 0 it tries once. Example: 1000 ms
        // gives about eleven tries.
        if (espera.elapsed() >= esperaMs)
            break;
        QThread::msleep(100);
    }
    return R::falha(QStringLiteral("Os dados da empresa (%1) estão em uso por %2. Feche-o e tente novamente.")
                        .arg(esquema, quemTem(db, esquema, nome)));
}

Status excluirEsquemaNoServidor(const ConfiguracaoBase& base, const QString& esquema) {
    return comConexao(base, base.banco, [&](const QSqlDatabase& db) {
        // CASCADE drops every table of the schema with it; IF EXISTS makes a missing schema a
        // success.
        return executar(db, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(citadoMinusculo(esquema)));
    });
}

Status testarConexao(const ConfiguracaoBase& base, bool* pedeSenha) {
    if (pedeSenha)
        *pedeSenha = false;
    // An SQLite configuration has no server to reach, so it always passes.
    if (base.motor == TipoMotor::SQLite)
        return {};
    return comConexao(
        base, base.banco, [](const QSqlDatabase& db) { return executar(db, QStringLiteral("SELECT 1")); }, pedeSenha);
}

Status criarBancoNoServidor(const ConfiguracaoBase& base) {
    // Connects to the maintenance database postgres, since the target database does not exist yet.
    return comConexao(base, QStringLiteral("postgres"), [&](const QSqlDatabase& db) {
        return executar(db, QStringLiteral("CREATE DATABASE %1").arg(nomeDeBanco(base.banco)));
    });
}

Status excluirBancoNoServidor(const ConfiguracaoBase& base) {
    // Also runs from postgres, because the database being dropped cannot be the one connected to.
    // FORCE ends the other sessions connected to it first.
    return comConexao(base, QStringLiteral("postgres"), [&](const QSqlDatabase& db) {
        return executar(db, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nomeDeBanco(base.banco)));
    });
}

} // namespace cronvel::storage
