/*
 * Builds zero-padded three-digit codes and finds the lowest one that the caller's predicate
 * reports as free, trying 001 through 999 in order.
 */
#include "codigos.h"

namespace cronvel {

QString codigoDeTresDigitos(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

std::optional<QString> primeiroCodigoLivre(const std::function<bool(const QString& codigo)>& ocupado) {
    for (int n = 1; n <= 999; ++n) {
        const QString candidato = codigoDeTresDigitos(n);
        if (!ocupado(candidato))
            return candidato;
    }
    return std::nullopt;
}

} // namespace cronvel
