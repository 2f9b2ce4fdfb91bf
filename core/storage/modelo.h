#pragma once

#include "resultado.h"

#include <QString>

namespace cronvel::storage {

/// The template folder "DADOS/E000": one empty, correctly keyed copy of every company table,
/// copied file by file when a company is created.
namespace modelo {

/// Path of the template folder under the program folder.
QString pasta(const QString& pastaPrograma);

/// Creates the template folder and its database when missing and adds any company table it lacks.
Status garantir(const QString& pastaPrograma);

/// Gives the company folder `destino` a database of its own made from the template: a copy of the
/// template's file, or on a server a new schema with the template's tables. What it held before goes.
Status copiarBanco(const QString& pastaPrograma, const QString& destino);

} // namespace modelo
} // namespace cronvel::storage
