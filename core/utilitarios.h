#pragma once

#include "dialogo.h"

#include <QString>
#include <QStringList>

namespace cronvel {

/// Desktop programs the Utilitários menu starts.
enum class Utilitario { EditorDeTexto, Calculadora };

/// Programs tried in order for a utility, the first installed one is started.
QStringList candidatosDe(Utilitario utilitario);

/// Starts the first installed program of `utilitario` without waiting; tells the operator when
/// none is installed.
bool iniciarUtilitario(Utilitario utilitario, Dialogo& dialogo);

} // namespace cronvel
