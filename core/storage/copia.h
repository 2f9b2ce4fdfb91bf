#pragma once

#include "banco.h"

#include <QString>

#include <functional>

namespace cronvel::storage {

/// Told the table being copied and the rows copied so far; false calls the copy off.
using AvancoCopia = std::function<bool(const QString& tabela, qint64 linhas)>;

/// Copies every table of `origem` that has a definition (the catalogue's, or one made in this run)
/// into `destino`: each is made again there from its definition and filled with the same rows in the
/// same order, all in one transaction of `destino`, and the row counts of both sides are compared
/// before it commits. Either engine on either side: this is how a company moves between them.
Status copiarTabelas(Banco& origem, Banco& destino, const AvancoCopia& avanco = {});

/// The row count of every table of `banco` that has a definition, by the definition's name.
Resultado<QList<QPair<QString, qint64>>> contarLinhas(const Banco& banco);

} // namespace cronvel::storage
