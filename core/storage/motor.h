#pragma once

// What differs between the engines behind Banco. Only core/storage includes this file; each engine
// lives in its own source file (motor_sqlite.cpp, motor_postgresql.cpp).

#include "banco.h"
#include "base.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <memory>

namespace cronvel::storage {

/// An INSERT prepared through the engine's own library, for the batch work of InsercaoLote where the
/// driver's cost per statement would weigh more than the row itself. Values stay bound between rows.
class InsercaoNativa {
public:
    virtual ~InsercaoNativa() = default;
    /// Binds `valor` (as Banco::paraBanco gives it) to the marker `indice` (from 0).
    virtual void ligar(int indice, const QVariant& valor) = 0;
    /// Writes one row with the values bound; false with `erro` filled when the engine refused it.
    virtual bool executar(QSqlError& erro) = 0;
};

class Motor {
public:
    virtual ~Motor() = default;

    virtual TipoMotor tipo() const = 0;
    /// Opens `db`, a connection of this engine's driver, and checks what it reached before anything
    /// writes to it; `abertura` says whether a missing database may be created.
    virtual Status abrir(QSqlDatabase& db, Abertura abertura) = 0;
    /// "arquivo C:/..." or "esquema e001 de servidor:porta/banco": what messages name.
    virtual QString descricao() const = 0;

    /// An identifier as this engine compares it with the unquoted names of the domain's SQL.
    virtual QString citar(const QString& nome) const = 0;
    virtual QString tipoSql(const Campo& campo) const = 0;
    /// Column definitions every table gets besides its catalogued fields (the row identity).
    virtual QString colunasProprias() const = 0;
    /// `coluna` as an index or an order compares text without regard to case.
    virtual QString semCaixa(const QString& coluna) const = 0;
    /// The comparison that holds when both sides are equal or both are null (" IS ").
    virtual QString igualOuAmbosNulos() const = 0;
    /// What follows an INSERT so that it gives back the identity of the new row ("" when the driver
    /// reports it by itself).
    virtual QString retornoDaInsercao() const = 0;
    /// Whether a failed statement inside a transaction spoils the rest of it, so that each statement
    /// that may fail in an ordinary way (a repeated key) needs a savepoint of its own.
    virtual bool falhaDesfazTransacao() const = 0;

    virtual QStringList tabelas(const QSqlDatabase& db) const = 0;
    /// The stored columns of `tabela` (the row identity of colunasProprias() included).
    virtual QStringList colunas(const QSqlDatabase& db, const QString& tabela) const = 0;
    /// The indexes made for `tabela` by the catalogue (not the engine's own).
    virtual Resultado<QStringList> indices(const QSqlDatabase& db, const QString& tabela) const = 0;
    virtual Status compactar(const QSqlDatabase& db) const = 0;
    /// Reads the database looking for damage; `ocupado` tells apart a database that another program
    /// holds now from a damaged one.
    virtual Status verificar(const QSqlDatabase& db, Verificacao verificacao, bool& ocupado) const = 0;

    /// `sql` (an INSERT with "?" markers) prepared on the engine's own library; none when the engine
    /// has no such path (the driver's statements are used then).
    virtual std::unique_ptr<InsercaoNativa> prepararInsercao(const QSqlDatabase& db, const QString& sql) const {
        Q_UNUSED(db);
        Q_UNUSED(sql);
        return nullptr;
    }

    /// Sorts a constraint violation into its kind, with the fields it names.
    virtual Gravacao gravacaoDoErro(const QSqlError& erro) const = 0;
    virtual QString mensagemDoErro(const QSqlError& erro) const = 0;
};

/// The engine of the database file "cronvel.db" of `pasta`.
std::unique_ptr<Motor> motorSqlite(const QString& pasta);
/// The engine of schema `esquema` of the server database `base`.
std::unique_ptr<Motor> motorPostgresql(const ConfiguracaoBase& base, const QString& esquema);

/// Whether schema `esquema` of the server database `base` holds any table.
bool existeEsquemaNoServidor(const ConfiguracaoBase& base, const QString& esquema);

/// Drops schema `esquema` of the server database `base` with every table in it.
Status excluirEsquemaNoServidor(const ConfiguracaoBase& base, const QString& esquema);

/// The advisory lock `nome` of schema `esquema` of the server database `base` (see TravaServidor).
Resultado<std::unique_ptr<class TravaServidor>> travarNoServidor(const ConfiguracaoBase& base, const QString& esquema,
                                                                const QString& nome, int esperaMs);

/// The schema that holds the tables of `lugar` opened at `pasta` on the engine registered for it, or
/// an empty text when they live in an SQLite file: "programa" for the program folder itself, "e001" for
/// its DADOS/E001.
QString esquemaDe(const QString& pasta, Lugar lugar, ConfiguracaoBase* base);

} // namespace cronvel::storage
