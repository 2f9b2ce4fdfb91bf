#pragma once

#include "catalogue.h"
#include "resultado.h"

#include <QString>

#include <optional>

namespace cronvel::storage {

/// The engine that holds a program folder's tables and its companies'.
enum class TipoMotor {
    SQLite,    ///< one "cronvel.db" file per folder (the embedded default)
    PostgreSQL ///< one database on a server: a schema for the program folder, one per company
};

/// Where the databases of a program folder are, as section [BASE] of CRONVEL.INI gives it. The password
/// is never kept in the INI: an empty one leaves it to the client library's own conventions (a password
/// file, PGPASSWORD), and the window asks for it when the server wants one.
struct ConfiguracaoBase {
    TipoMotor motor = TipoMotor::SQLite;
    QString servidor; ///< host name, address or the folder of the server's socket
    int porta = 5432;
    QString banco;
    QString usuario;
    QString senha;

    /// "sqlite" or "postgresql" (any case); nothing for another name.
    static std::optional<TipoMotor> motorPeloNome(const QString& nome);
    static QString nomeDoMotor(TipoMotor motor);
    /// "servidor:porta/banco", for messages.
    QString descricao() const;
};

/// Makes every database of `pastaPrograma` (the program folder's own and its companies' under DADOS)
/// open on `base`. A folder never registered opens on SQLite files.
void definirBase(const QString& pastaPrograma, const ConfiguracaoBase& base);
void esquecerBase(const QString& pastaPrograma);
ConfiguracaoBase baseDe(const QString& pastaPrograma);

/// Whether the database of `lugar` at `pasta` exists: its file, or its schema with tables on the server.
bool existeBanco(const QString& pasta, Lugar lugar);
/// Whether the program folder's own database exists.
bool existeBancoPrograma(const QString& pastaPrograma);

/// Connects to the server of `base` and leaves at once; the failure says why in Portuguese, and
/// `pedeSenha` tells whether the server wants a password it was not given (or refused the one given).
Status testarConexao(const ConfiguracaoBase& base, bool* pedeSenha = nullptr);
/// Creates the database `base.banco` on the server (connecting to its "postgres" database); an existing
/// database of that name is an error. For the throwaway databases of tests and for migrations.
Status criarBancoNoServidor(const ConfiguracaoBase& base);
/// Drops the database `base.banco` (closing what this process holds on it first).
Status excluirBancoNoServidor(const ConfiguracaoBase& base);

} // namespace cronvel::storage
