#pragma once

#include "catalogue.h"
#include "resultado.h"

#include <QString>

#include <memory>

namespace cronvel::storage {

/// A lock that every workstation sharing a database on a server sees: the server's advisory lock
/// named by the database's schema and `nome`, held on a connection of its own while the object lives
/// (and dropped by the server if the program dies). For a database kept in a file there is nothing to
/// take: the lock files in its folder do that work.
class TravaServidor {
public:
    virtual ~TravaServidor() = default;

    /// Takes the lock of the database of `lugar` at `pasta`, waiting up to `esperaMs` for its holder;
    /// nothing (and no failure) when that database is a file. A refusal names the workstation and the
    /// program holding it.
    static Resultado<std::unique_ptr<TravaServidor>> adquirir(const QString& pasta, Lugar lugar, const QString& nome,
                                                              int esperaMs = 0);
};

} // namespace cronvel::storage
