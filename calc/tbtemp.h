#pragma once

#include "motorhoras.h"

#include "core/storage/registro.h"

namespace cronvel::calc {

/// The TBTEMP row of a computed date or of the totals row: durations as days (1.0 = 24 hours).
storage::Registro linhaTbtemp(const DayResult& resultado);

} // namespace cronvel::calc
