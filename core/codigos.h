#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace cronvel {

/// The three-digit code `n` ("001" for 1).
QString codigoDeTresDigitos(int n);

/// The lowest code from "001" to "999" that `ocupado` says is free; nothing when all are taken.
/// Companies and the simple lookup registers allocate their codes this way, so freed codes are reused.
std::optional<QString> primeiroCodigoLivre(const std::function<bool(const QString& codigo)>& ocupado);

} // namespace cronvel
