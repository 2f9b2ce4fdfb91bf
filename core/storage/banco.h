#pragma once

#include "base.h"
#include "catalogue.h"
#include "registro.h"
#include "resultado.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

namespace cronvel::storage {

/// Why a row could not be written. Key violations and missing required fields are distinct, so that
/// each caller can show its own message.
enum class ErroGravacao { Nenhum, ChaveDuplicada, CampoObrigatorio, Falha };

/// Outcome of an insert, edit, delete or statement.
struct Gravacao {
    ErroGravacao erro = ErroGravacao::Nenhum;
    QString campo;    ///< the required field left empty, or the fields of the refusing key (comma-separated)
    QString mensagem; ///< the engine's text, for Falha
    qint64 rowid = 0; ///< the row written by an insert
    int linhas = 0;   ///< rows touched by a statement

    bool ok() const { return erro == ErroGravacao::Nenhum; }
    static Gravacao falha(const QString& mensagem) { return {ErroGravacao::Falha, {}, mensagem, 0, 0}; }
};

/// Whether opening a database may create its file.
enum class Abertura {
    CriarSeFaltar, ///< a missing file becomes a new empty database (program folder, template, work files)
    Existente,     ///< the file must exist and hold a database (a company's data)
};

/// How thoroughly `Banco::verificar` reads the file.
enum class Verificacao {
    Rapida,  ///< every page and record is readable (cheap; done on every opening)
    Completa ///< also every index agrees with its table
};

class Motor;
class InsercaoLote;

/// The database of one folder (program folder, company folder or TEMP folder): its file "cronvel.db",
/// or, for a program folder whose [BASE] names a server, its schema there (the work tables of TEMP
/// always stay in a file of their own). The only place that opens databases and writes DDL. Every write
/// is synchronous; an empty text is stored as an empty text, a null value as NULL.
class Banco {
public:
    static constexpr const char* nomeArquivo = "cronvel.db";

    /// Opens the database of `pasta`, whose tables are those of `lugar`. An existing file is checked
    /// (`Verificacao::Rapida`) before anything can write to it: a damaged file is refused with a
    /// message that says what is wrong. With `Abertura::Existente` a missing or empty file is refused too.
    static Resultado<std::shared_ptr<Banco>> abrir(const QString& pasta, Lugar lugar,
                                                   Abertura abertura = Abertura::CriarSeFaltar);
    /// Whether the database of `lugar` at `pasta` is kept in the folder's own file (not on a server).
    static bool guardadoEmArquivo(const QString& pasta, Lugar lugar);
    ~Banco();
    Banco(const Banco&) = delete;
    Banco& operator=(const Banco&) = delete;

    /// Opens a work database of this run's own in a new folder under `pastaTemp`, so that no other run
    /// or program can touch its work tables; the folder goes when the last reference to it goes. Folders
    /// left by runs that ended without removing theirs (a killed process) are removed on the way.
    static Resultado<std::shared_ptr<Banco>> abrirTrabalho(const QString& pastaTemp);

    QString pasta() const { return m_pasta; }
    /// The file "cronvel.db" of the folder (where an SQLite database is).
    QString arquivo() const;
    Lugar lugar() const { return m_lugar; }
    TipoMotor motor() const;
    /// What messages call this database: its file, or its schema and server.
    QString descricao() const;
    /// A table or field name quoted as this engine matches the unquoted names of the domain's SQL.
    QString citar(const QString& nome) const;
    /// `expressao` compared and sorted without regard to case.
    QString semCaixa(const QString& expressao) const;

    /// The definition used for `tabela`: the one it was created with in this run, else the catalogue's.
    const Tabela* definicao(const QString& tabela) const;
    bool existeTabela(const QString& tabela) const;
    QStringList tabelas() const;
    /// The stored fields of `tabela` in their order, spelled as its definition spells them (the engine's
    /// own row identity left out).
    QStringList colunas(const QString& tabela) const;
    /// The names of the indexes the catalogue made for `tabela` (the engine's own left out).
    QStringList indices(const QString& tabela) const;

    /// Creates `def` from its fields, key and orders, replacing a table of that name.
    Status criarTabela(const Tabela& def);
    /// Creates every catalogue table of this database's place that does not exist yet, and the
    /// catalogued indexes that an existing table lacks.
    Status completarCatalogo();
    Status renomearTabela(const QString& de, const QString& para);
    Status excluirTabela(const QString& tabela);
    /// Drops and rebuilds the key and order indexes of `tabela` from its definition.
    Status reindexar(const QString& tabela);
    /// Rewrites the whole file without free space. Needs exclusive use: refused while a cursor is open.
    Status compactar();
    /// Reads the whole file looking for damage; the failure names what the engine found.
    Status verificar(Verificacao verificacao) const;

    /// Read-only or live query over one table. `sql` uses :name parameters; values are converted by the
    /// table's field types. Select rowid to edit the resulting rows through `editar`.
    Resultado<QList<Registro>> consulta(const QString& tabela, const QString& sql,
                                        const QVariantMap& parametros = {}) const;
    /// A statement (delete, update) over one table; `linhas` tells how many rows it touched.
    Gravacao executa(const QString& tabela, const QString& sql, const QVariantMap& parametros = {});

    Gravacao inserir(const QString& tabela, const Registro& registro);
    /// Changes the fields present in `alteracoes` of the row `rowid`.
    Gravacao editar(const QString& tabela, qint64 rowid, const Registro& alteracoes);
    /// The same, only while the row still holds the values of `lido` (the row as the person saw it when
    /// the edit began): a row that another program or workstation changed in the meantime is refused
    /// with mensagemAlteradoEmOutraEstacao(), never silently overwritten.
    Gravacao editar(const QString& tabela, qint64 rowid, const Registro& alteracoes, const Registro& lido);
    static QString mensagemAlteradoEmOutraEstacao();
    Gravacao excluir(const QString& tabela, qint64 rowid);
    /// The stored row `rowid` of `tabela`, or an empty record when it is gone.
    Registro ler(const QString& tabela, qint64 rowid) const;

    /// Value of `campo` converted for storage.
    static QVariant paraBanco(const Campo& campo, const QVariant& valor);
    /// Stored value of `campo` converted back to its kind.
    static QVariant doBanco(const Campo& campo, const QVariant& valor);

    /// Open cursors per table, kept by Cursor; compaction and re-indexing need none open.
    void registrarCursor(const QString& tabela, int delta);
    int cursoresAbertos(const QString& tabela = {}) const;

    /// The connection, with the rows that batch inserts still hold sent first, so that whatever reads or
    /// writes through it sees them.
    QSqlDatabase conexao() const;

    /// The engine's error in Portuguese, with what the operator can do about it (a full disk, a damaged
    /// file, a file held by another program); other errors keep the engine's own text.
    QString mensagemDoErro(const class QSqlError& erro) const;

private:
    friend class Transacao;
    friend class InsercaoLote;
    /// Sends the rows every open InsercaoLote of this database still holds; a failure spoils the open
    /// transaction, so that it cannot commit without them.
    void descarregarLotes();
    void registrarLote(InsercaoLote* lote, bool aberto);
    Banco(QString pasta, Lugar lugar, QString conexao, std::unique_ptr<Motor> motor);
    bool iniciarTransacao();
    bool encerrarTransacao(bool confirmar);
    /// The error sorted by kind, with the fields it names written as `def` writes them.
    Gravacao gravacaoDoErro(const class QSqlError& erro, const Tabela* def = nullptr) const;
    /// Runs one statement of `sql` with `valores`; inside a transaction of an engine where a failed
    /// statement spoils the transaction, under a savepoint, so that an ordinary refusal (a repeated key)
    /// leaves the rest of the batch standing as it does on the other engine.
    Gravacao executarProtegido(class QSqlQuery& q, const Tabela* def);
    Status criarIndices(const Tabela& def);
    /// Drops the indexes of the table that the catalogue made once and no longer has.
    Status excluirIndicesAntigos(const Tabela& def);
    /// Whether two rows of `tabela` share the same non-null values of `campos`.
    Resultado<bool> valoresRepetidos(const QString& tabela, const QStringList& campos) const;
    Status completarColunas(const Tabela& def);
    Gravacao conferirObrigatorios(const Tabela& def, const Registro& linha) const;
    Gravacao editarLinha(const QString& tabela, qint64 rowid, const Registro& alteracoes, const Registro* lido);

    QString m_pasta;
    Lugar m_lugar;
    QString m_conexao;
    std::unique_ptr<Motor> m_motor;
    QHash<QString, Tabela> m_definicoes;
    QHash<QString, int> m_cursores;
    QList<InsercaoLote*> m_lotes;
    int m_profundidade = 0;
    bool m_transacaoFalhou = false;
    QString m_erroTransacao; ///< why the last outermost transaction did not commit
};

/// Removes the database of `lugar` at `pasta`: its file, or its schema on the server with every table in it.
/// Nothing to remove is no failure.
Status excluirBanco(const QString& pasta, Lugar lugar);

/// The message for a database that cannot be used: "O banco de dados `qual` não foi encontrado ou está
/// danificado: `causa`. Restaure uma cópia de segurança." (`qual`: "da empresa 001", say).
QString mensagemBancoInutilizavel(const QString& qual, const QString& causa);

/// Scope guard of one transaction: all or nothing. Rolls back unless `confirmar` was called; a guard
/// opened inside another joins it, and a failure inside makes the outer one roll back.
class Transacao {
public:
    explicit Transacao(Banco& banco);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    bool iniciada() const { return m_iniciada; }
    /// Commits (or, when nested, hands the outcome to the outer guard). False when the commit failed.
    bool confirmar();
    void desfazer();
    /// Why `confirmar` failed, in Portuguese: the first real error (a full disk, say), never the
    /// engine's complaint about the rollback that followed it.
    QString erro() const;

private:
    Banco& m_banco;
    bool m_iniciada = false;
    bool m_encerrada = false;
};

/// Appends many rows of the same fields to one table through one prepared statement, with the
/// conversions and required-field checks of Banco::inserir. Meant for batch work inside a Transacao.
/// An engine with a library of its own (SQLite) writes each row through it, without the driver's cost.
/// On a server, inside a transaction, rows of a table without keys travel several to a statement:
/// they are sent when a batch is full, before anything else uses the connection, and before the
/// transaction ends; a failure in sending them makes the transaction fail.
class InsercaoLote {
public:
    /// A field with the same value in every row of the batch (the origin of an import run).
    struct ValorFixo {
        QString campo;
        QVariant valor;
    };
    /// `fixos` are written into the statement once instead of being bound on every row.
    InsercaoLote(Banco& banco, const QString& tabela, const QStringList& campos, const QList<ValorFixo>& fixos = {});
    ~InsercaoLote();
    InsercaoLote(const InsercaoLote&) = delete;
    InsercaoLote& operator=(const InsercaoLote&) = delete;

    /// Why the statement could not be prepared (an unknown table or field); ok when ready.
    const Status& preparacao() const { return m_preparacao; }
    /// Writes one row; `valores` follow the order of the fields given to the constructor.
    Gravacao inserir(const QVariantList& valores);

private:
    friend class Banco;
    /// Sends the rows held for a batch statement.
    Gravacao descarregar();
    /// Fills m_convertidos with `valores` as the engine stores them.
    void converter(const QVariantList& valores);
    Banco& m_banco;
    QList<Campo> m_campos;
    std::unique_ptr<class QSqlQuery> m_query;
    std::unique_ptr<class InsercaoNativa> m_nativa; ///< the same statement on the engine's own library, if it has one
    std::vector<std::optional<QVariant>> m_ligados; ///< the values bound to the statement, by field
    QVariantList m_recebidos; ///< the values of the last row as given, by field (before conversion)
    QVariantList m_convertidos; ///< the same values as written, so that a repeated value is not converted again
    std::vector<bool> m_mudados; ///< by field, whether the last row's value differed from the one before
    Status m_preparacao;
    QString m_tabela;
    bool m_protegida = false; ///< each row under a savepoint: the table has a key that may refuse it
    int m_porLote = 1;        ///< rows a batch statement carries (1: each row is sent at once)
    QString m_sqlInicio;      ///< "INSERT INTO t (fields) VALUES "
    QString m_sqlLinha;       ///< "(?,?,?)"
    std::unique_ptr<class QSqlQuery> m_queryLote; ///< the statement of a full batch
    QVariantList m_pendentes; ///< converted values of the rows not sent yet, row after row
};

} // namespace cronvel::storage
