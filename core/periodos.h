#pragma once

#include "configuracao.h"

#include <QDate>
#include <QString>

namespace cronvel {

/// The quick choices of a period field.
enum class PeriodoRapido { MesPassado, EsteMes };

/// The caption of a quick choice: "Mês passado", "Este mês".
QString rotuloPeriodoRapido(PeriodoRapido escolha);
/// The whole calendar month before `hoje`'s, or `hoje`'s own month from its first day to its last.
Periodo periodoRapido(PeriodoRapido escolha, const QDate& hoje);

} // namespace cronvel
