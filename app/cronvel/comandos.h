#pragma once

#include "argumentos.h"

#include <QTextStream>

namespace cronvel::app {

/// Exit status of a headless command.
enum Saida { Sucesso = 0, Recusado = 1, UsoIncorreto = 2 };

/// Whether the command line names a headless sub-command rather than the window.
bool ehComando(const Argumentos& args);

/// Runs the headless sub-command of `args`, printing results to `saida` and messages to stderr.
int executarComando(const Argumentos& args, QTextStream& saida);

/// The usage text of the headless commands.
QString textoUso();

} // namespace cronvel::app
