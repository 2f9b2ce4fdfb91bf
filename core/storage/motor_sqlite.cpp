// The embedded engine: one database file "cronvel.db" per folder.

#include "motor.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

namespace cronvel::storage {

namespace {

/// Orders two names as a Brazilian reader does: accents after their plain letter (JOÃO before JOSÉ),
/// case after the letter.
int compararNomes(void*, int bytesA, const void* a, int bytesB, const void* b) {
    static thread_local const QCollator colacao(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return colacao.compare(QStringView(static_cast<const QChar*>(a), bytesA / qsizetype(sizeof(QChar))),
                           QStringView(static_cast<const QChar*>(b), bytesB / qsizetype(sizeof(QChar))));
}

/// The library's handle of the connection `db`, when it is one of this engine.
sqlite3* alcaDe(const QSqlDatabase& db) {
    const QVariant alca = db.driver() ? db.driver()->handle() : QVariant();
    if (!alca.isValid() || qstrcmp(alca.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(alca.constData());
}

void registrarColacaoDeNomes(const QSqlDatabase& db) {
    if (sqlite3* conexao = alcaDe(db))
        sqlite3_create_collation_v2(conexao, colacaoDeNomes().toLatin1().constData(), SQLITE_UTF16_ALIGNED, nullptr,
                                    compararNomes, nullptr);
}

/// The error of the library's last call on `conexao`, as the driver would report it.
QSqlError erroDaConexao(sqlite3* conexao) {
    return QSqlError(QStringLiteral("Não foi possível gravar"), QString::fromUtf8(sqlite3_errmsg(conexao)),
                     QSqlError::StatementError, QString::number(sqlite3_extended_errcode(conexao)));
}

/// Whether `valor` is written as NULL: no value, or a null text or byte array (as the driver does).
bool valorNulo(const QVariant& valor) {
    if (valor.isNull())
        return true;
    if (valor.typeId() == QMetaType::QString)
        return static_cast<const QString*>(valor.constData())->isNull();
    if (valor.typeId() == QMetaType::QByteArray)
        return static_cast<const QByteArray*>(valor.constData())->isNull();
    return false;
}

class InsercaoSqlite final : public InsercaoNativa {
public:
    InsercaoSqlite(sqlite3* conexao, sqlite3_stmt* comando) : m_conexao(conexao), m_comando(comando) {}
    ~InsercaoSqlite() override { sqlite3_finalize(m_comando); }

    void ligar(int indice, const QVariant& valor) override {
        const int marca = indice + 1;
        switch (valorNulo(valor) ? QMetaType::UnknownType : valor.typeId()) {
        case QMetaType::UnknownType:
            sqlite3_bind_null(m_comando, marca);
            break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            sqlite3_bind_int64(m_comando, marca, valor.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(m_comando, marca, valor.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = valor.toByteArray();
            sqlite3_bind_blob(m_comando, marca, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString texto = valor.toString();
            sqlite3_bind_text16(m_comando, marca, texto.utf16(), int(texto.size() * sizeof(QChar)), SQLITE_TRANSIENT);
            break;
        }
        }
    }

    bool executar(QSqlError& erro) override {
        const int passo = sqlite3_step(m_comando);
        if (passo != SQLITE_DONE)
            erro = erroDaConexao(m_conexao);
        sqlite3_reset(m_comando);
        return passo == SQLITE_DONE;
    }

private:
    sqlite3* m_conexao;
    sqlite3_stmt* m_comando;
};

class MotorSqlite final : public Motor {
public:
    explicit MotorSqlite(const QString& pasta) : m_arquivo(QDir(pasta).filePath(QString::fromLatin1(Banco::nomeArquivo))) {}

    TipoMotor tipo() const override { return TipoMotor::SQLite; }
    QString descricao() const override { return QDir::toNativeSeparators(m_arquivo); }

    Status abrir(QSqlDatabase& db, Abertura abertura) override {
        const QFileInfo info(m_arquivo);
        const QString nome = descricao();
        if (abertura == Abertura::Existente && !info.exists())
            return Status::falha(QStringLiteral("o arquivo %1 não existe").arg(nome));
        // The engine takes an empty file for a new database; only a program that creates one may do so.
        if (abertura == Abertura::Existente && info.size() == 0)
            return Status::falha(QStringLiteral("o arquivo %1 está vazio").arg(nome));
        const bool existia = info.exists() && info.size() > 0;
        db.setDatabaseName(m_arquivo);
        if (!db.open())
            return Status::falha(QStringLiteral("não foi possível abrir %1 (%2)").arg(nome, mensagemDoErro(db.lastError())));
        registrarColacaoDeNomes(db);
        // Checked before anything writes to it: a damaged page must not be written on. A file that another
        // program is writing cannot be read now; what is done with it next waits for that program as usual.
        if (existia) {
            bool ocupado = false;
            if (Status s = verificar(db, Verificacao::Rapida, ocupado); !s && !ocupado)
                return s;
        }
        QSqlQuery pragma(db);
        pragma.exec(QStringLiteral("PRAGMA synchronous = FULL"));
        pragma.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
        // A write that meets another program's write waits for it a little instead of failing at once.
        pragma.exec(QStringLiteral("PRAGMA busy_timeout = 10000"));
        // A large write (an import of a clock's whole memory, a report's work tables) keeps its pages in
        // memory up to this size instead of spilling them to the file and reading them back mid-transaction.
        pragma.exec(QStringLiteral("PRAGMA cache_size = -65536"));
        return {};
    }

    QString citar(const QString& nome) const override { return QLatin1Char('"') + nome + QLatin1Char('"'); }

    QString tipoSql(const Campo& campo) const override {
        switch (campo.tipo) {
        case TipoCampo::Flag:
        case TipoCampo::InteiroCurto:
        case TipoCampo::Inteiro:
            return QStringLiteral("INTEGER");
        case TipoCampo::Numero:
            return QStringLiteral("REAL");
        default:
            return QStringLiteral("TEXT");
        }
    }

    QString colunasProprias() const override { return {}; } // every table has its own rowid
    QString semCaixa(const QString& coluna) const override { return coluna + QStringLiteral(" COLLATE NOCASE"); }
    QString retornoDaInsercao() const override { return {}; }
    QString igualOuAmbosNulos() const override { return QStringLiteral(" IS "); }
    bool falhaDesfazTransacao() const override { return false; }

    std::unique_ptr<InsercaoNativa> prepararInsercao(const QSqlDatabase& db, const QString& sql) const override {
        sqlite3* conexao = alcaDe(db);
        if (!conexao)
            return nullptr;
        sqlite3_stmt* comando = nullptr;
        if (sqlite3_prepare16_v2(conexao, sql.utf16(), int(sql.size() * sizeof(QChar)), &comando, nullptr) != SQLITE_OK) {
            sqlite3_finalize(comando);
            return nullptr;
        }
        return std::make_unique<InsercaoSqlite>(conexao, comando);
    }

    QStringList tabelas(const QSqlDatabase& db) const override { return db.tables(QSql::Tables); }

    QStringList colunas(const QSqlDatabase& db, const QString& tabela) const override {
        const QSqlRecord registro = db.record(tabela);
        QStringList nomes;
        for (int i = 0; i < registro.count(); ++i)
            nomes << registro.fieldName(i);
        return nomes;
    }

    Resultado<QStringList> indices(const QSqlDatabase& db, const QString& tabela) const override {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = :t "
                                 "AND sql IS NOT NULL"));
        q.bindValue(QStringLiteral(":t"), tabela);
        if (!q.exec())
            return Resultado<QStringList>::falha(q.lastError().text());
        QStringList nomes;
        while (q.next())
            nomes << q.value(0).toString();
        return nomes;
    }

    Status compactar(const QSqlDatabase& db) const override {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("VACUUM")))
            return Status::falha(q.lastError().text());
        return {};
    }

    Status verificar(const QSqlDatabase& db, Verificacao verificacao, bool& ocupado) const override {
        const QString nome = descricao();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const bool executou = q.exec(verificacao == Verificacao::Rapida ? QStringLiteral("PRAGMA quick_check(20)")
                                                                        : QStringLiteral("PRAGMA integrity_check(20)"));
        if (!executou) {
            const int primario = q.lastError().nativeErrorCode().toInt() & 0xFF;
            ocupado = primario == 5 || primario == 6;
            if (ocupado) // another program is writing it: the file cannot be read now, which is no damage
                return Status::falha(mensagemDoErro(q.lastError()));
            if (primario == 26) // not a database
                return Status::falha(QStringLiteral("o arquivo %1 não é um banco de dados").arg(nome));
            return Status::falha(QStringLiteral("o arquivo %1 está danificado: sua estrutura não pode ser lida (a "
                                                "Reindexação não corrige este problema)")
                                     .arg(nome));
        }
        int problemas = 0;
        while (q.next())
            if (q.value(0).toString() != QLatin1String("ok"))
                ++problemas;
        if (problemas == 0)
            return {};
        return Status::falha(QStringLiteral("o arquivo %1 está danificado: a verificação encontrou %2 em sua estrutura "
                                            "(a Reindexação não corrige este problema)")
                                 .arg(nome, problemas == 1 ? QStringLiteral("um problema")
                                                           : QStringLiteral("%1 problemas").arg(problemas)));
    }

    Gravacao gravacaoDoErro(const QSqlError& erro) const override {
        // Extended SQLite result codes: 2067 unique, 1555 primary key, 1299 not null; 19 is the plain
        // constraint code when extended codes are off, told apart by the engine's text.
        const int codigo = erro.nativeErrorCode().toInt();
        const QString texto = erro.databaseText();
        if (codigo == 2067 || codigo == 1555 || texto.contains(QLatin1String("UNIQUE constraint failed"))) {
            // "UNIQUE constraint failed: ARQUIVO.DES_DOCTO": the fields of the index that refused the row.
            QStringList campos;
            for (const QString& coluna : texto.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
                campos << coluna.section(QLatin1Char('.'), -1).trimmed();
            return {ErroGravacao::ChaveDuplicada, campos.join(QLatin1Char(',')), texto, 0, 0};
        }
        if (codigo == 1299 || texto.contains(QLatin1String("NOT NULL constraint failed"))) {
            const QString campo = texto.section(QLatin1Char('.'), -1).trimmed();
            return {ErroGravacao::CampoObrigatorio, campo, texto, 0, 0};
        }
        return Gravacao::falha(mensagemDoErro(erro));
    }

    QString mensagemDoErro(const QSqlError& erro) const override {
        const QString nome = descricao();
        // Primary SQLite result codes; the extended codes keep them in their low byte.
        switch (erro.nativeErrorCode().toInt() & 0xFF) {
        case 13:
            return QStringLiteral("Não há espaço livre no disco para gravar o banco de dados %1. Libere espaço e "
                                  "tente novamente; nada do que estava sendo gravado foi guardado.")
                .arg(nome);
        case 11:
            return QStringLiteral("O banco de dados %1 está danificado. Restaure uma cópia de segurança; a "
                                  "Reindexação não corrige este problema.")
                .arg(nome);
        case 26:
            return QStringLiteral("O arquivo %1 não é um banco de dados. Restaure uma cópia de segurança.").arg(nome);
        case 5:
        case 6:
            return QStringLiteral("O banco de dados %1 está em uso por outro programa. Tente novamente em instantes.")
                .arg(nome);
        case 8:
            return QStringLiteral("O banco de dados %1 não pode ser alterado: o arquivo ou a pasta está protegido "
                                  "contra gravação.")
                .arg(nome);
        case 10:
            return QStringLiteral("Erro de leitura ou gravação no disco ao acessar o banco de dados %1 (%2).")
                .arg(nome, erro.databaseText());
        case 14:
            return QStringLiteral("Não foi possível abrir o banco de dados %1 (%2).").arg(nome, erro.databaseText());
        default:
            return erro.text();
        }
    }

private:
    QString m_arquivo;
};

} // namespace

std::unique_ptr<Motor> motorSqlite(const QString& pasta) { return std::make_unique<MotorSqlite>(pasta); }

} // namespace cronvel::storage
