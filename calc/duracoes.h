#pragma once

#include <QString>

namespace cronvel::calc {

/// Printed text of a duration stored in days (1.0 = 24 hours): the whole hours with at least
/// `digitosHora` digits, ":" and the minutes left of the hour rounded to the nearest minute (half to
/// even); a rounding to 60 minutes carries into the hours. A negative duration is preceded by "-".
QString textoDuracaoDias(double dias, int digitosHora = 3);

/// Duration of a report column: "    -" for zero, else textoDuracaoDias.
QString textoColunaDuracao(double dias);

/// The overtime-minus-absence line of the mirror: overtime + night overtime - absence of a totals row.
QString textoDiferenca(double extra, double extraNoturno, double falta);

} // namespace cronvel::calc
