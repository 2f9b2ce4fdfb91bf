#pragma once

#include "intake/importacao.h"

#include <QByteArray>

namespace cronvel::fuzz {

/// Imports `bytes` as the collected file of `origem`, read by the line layout `tipo` of CRONVEL.INI
/// ([CONFIG] TIPOIMPORTA for Dalvex, tipozb for Zumbel), through the public importer on a company made
/// once per process; checks that the run was all or nothing.
void importarColetado(const QByteArray& bytes, intake::OrigemColeta origem, int tipo);

/// Imports `bytes` as a TMD file the same way.
void importarTmd(const QByteArray& bytes);

} // namespace cronvel::fuzz
