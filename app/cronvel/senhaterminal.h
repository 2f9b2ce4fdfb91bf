#pragma once

#include <QString>

#include <optional>

namespace cronvel::app {

/// Asks for a password on the terminal with `pergunta` on stderr, without echoing what is typed; from a
/// pipe, reads one line. Nothing when the input ended.
std::optional<QString> lerSenhaTerminal(const QString& pergunta);

} // namespace cronvel::app
