/*
 * Captions the two quick period choices and turns one into a whole calendar month.
 */
#include "periodos.h"

namespace cronvel {

QString rotuloPeriodoRapido(PeriodoRapido escolha) {
    return escolha == PeriodoRapido::MesPassado ? QStringLiteral("Mês passado") : QStringLiteral("Este mês");
}

Periodo periodoRapido(PeriodoRapido escolha, const QDate& hoje) {
    QDate primeiro(hoje.year(), hoje.month(), 1);
    // Stepping back from the first of January gives the first of December of the year before.
    if (escolha == PeriodoRapido::MesPassado)
        primeiro = primeiro.addMonths(-1);
    return {primeiro, primeiro.addDays(primeiro.daysInMonth() - 1)};
}

} // namespace cronvel
