#pragma once

#include "storage/cursor.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace cronvel {

/// The cursors a window keeps open for the whole run, each under a name. Around a maintenance job
/// that rewrites tables they are closed and then put back as they were.
class TabelasAbertas {
public:
    /// Adds a cursor under `nome` (replacing one of that name) and returns it.
    storage::Cursor* adicionar(const QString& nome, std::unique_ptr<storage::Cursor> cursor);
    storage::Cursor* cursor(const QString& nome) const;
    void limpar() { m_cursores.clear(); }

    /// Closes every cursor and returns which were open, in order.
    QList<bool> fechar();
    /// Re-opens the cursors that were open, leaving closed the ones that were closed.
    Status restaurar(const QList<bool>& abertos);

private:
    std::vector<std::pair<QString, std::unique_ptr<storage::Cursor>>> m_cursores;
};

} // namespace cronvel
