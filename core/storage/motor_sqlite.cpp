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

void registrarColacaoDeNomes(const QSqlDatabase& db) {
    const QVariant alca = db.driver()->handle();
    if (!alca.isValid() || qstrcmp(alca.typeName(), "sqlite3*") != 0)
        return;
    if (sqlite3* conexao = *static_cast<sqlite3* const*>(alca.constData()))
        sqlite3_create_collation_v2(conexao, colacaoDeNomes().toLatin1().constData(), SQLITE_UTF16_ALIGNED, nullptr,
                                    compararNomes, nullptr);
}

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
