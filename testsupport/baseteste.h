#pragma once

#include "core/storage/base.h"

#include <QString>

namespace cronvel::teste {

/// The engine a test's program folder runs on. The suite runs once on SQLite files and once on a
/// throwaway PostgreSQL server: test.sh starts it and sets CRONVEL_TESTE_MOTOR=postgresql with the
/// server in PGHOST, PGPORT and PGUSER. On the server, each program folder of a test gets a database of
/// its own, dropped when the object goes.
class BaseDeTeste {
public:
    /// Registers the engine for `pastaPrograma` and, when `arquivoIni` is given, writes it in its
    /// section [BASE] so that a program started on that INI finds the same databases.
    explicit BaseDeTeste(const QString& pastaPrograma, const QString& arquivoIni = {});
    ~BaseDeTeste();
    BaseDeTeste(const BaseDeTeste&) = delete;
    BaseDeTeste& operator=(const BaseDeTeste&) = delete;

    bool valida() const { return m_valida; }
    const storage::ConfiguracaoBase& base() const { return m_base; }

    /// Whether this run of the suite is the one on the server.
    static bool noServidor();
    /// For a test that drives the real program through `arquivoIni`: on the server run, gives the program
    /// folder a database of its own, written in the INI's [BASE] and registered in this process too (an
    /// INI that already names its engine, server or files, keeps it). Such databases go with the throwaway server.
    static Status garantirNaIni(const QString& pastaPrograma, const QString& arquivoIni);
    /// The server of this run with a new database name of its own (not created).
    static storage::ConfiguracaoBase novaBaseNoServidor();

private:
    QString m_pasta;
    storage::ConfiguracaoBase m_base;
    bool m_valida = false;
};

} // namespace cronvel::teste
