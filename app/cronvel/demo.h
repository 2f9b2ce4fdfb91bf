#pragma once

#include "core/storage/resultado.h"

#include <QString>

namespace cronvel::app {

extern const QString razaoDemonstracao;

/// Creates, or completes, a demonstration program folder with its company; returns the company code.
Resultado<QString> criarDemo(const QString& pastaPrograma);

} // namespace cronvel::app
