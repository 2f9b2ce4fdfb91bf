/*
 * Turns durations stored as fractions of a day into hours-and-minutes text. The column and
 * difference texts both go through textoDuracaoDias, so its rounding and sign rules hold for them
 * too.
 */
#include "duracoes.h"

#include <cmath>

namespace cronvel::calc {

QString textoDuracaoDias(double dias, int digitosHora) {
    const bool negativo = dias < 0;
    const double horas = std::abs(dias) * 24.0;
    double inteiras = std::floor(horas);
    // nearbyint under the default rounding mode rounds half to even
    double minutos = std::nearbyint((horas - inteiras) * 60.0);
    // A fraction just under an hour rounds up to 60 minutes and carries: 2.9999 hours gives
    // 59.994, then 60, so it prints "003:00".
    if (minutos >= 60) {
        inteiras += 1;
        minutos = 0;
    }
    const QString texto = QStringLiteral("%1:%2")
                              .arg(qlonglong(inteiras), digitosHora, 10, QLatin1Char('0'))
                              .arg(int(minutos), 2, 10, QLatin1Char('0'));
    // A negative value that rounds to zero prints with no sign.
    if (negativo && (inteiras > 0 || minutos > 0))
        return QLatin1Char('-') + texto;
    return texto;
}

QString textoColunaDuracao(double dias) {
    const QString texto = textoDuracaoDias(dias);
    if (texto == QLatin1String("000:00"))
        return QStringLiteral("    -");
    return texto;
}

QString textoDiferenca(double extra, double extraNoturno, double falta) {
    return QStringLiteral("Diferença (Extras - Faltas): ") + textoDuracaoDias(extra + extraNoturno - falta);
}

} // namespace cronvel::calc
