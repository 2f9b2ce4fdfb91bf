#pragma once

#include "pastaprograma.h"
#include "storage/base.h"

#include <functional>

namespace cronvel {

/// Moves a whole program folder between the engines: its own tables, the template and every company,
/// each copied table by table and verified by row counts, then section [BASE] of its INI rewritten so
/// that the programs open the new place. The place left behind is kept as it was (the files, or the
/// schemas on the server) until the operator removes it. A failure leaves the INI untouched and removes
/// what was made at the new place, so that the migration can be run again.
/// `informar` receives one line per database copied.
Status migrarPastaPrograma(const Caminhos& caminhos, const storage::ConfiguracaoBase& para,
                           const std::function<void(const QString&)>& informar = {});

} // namespace cronvel
