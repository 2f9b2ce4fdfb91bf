#pragma once

#include "layout.h"

#include <array>
#include <optional>

namespace cronvel::coletor {

/// Size of a punch record as the clock stores it.
inline constexpr int tamanhoRegistro = 11;

/// A record slot: the raw record (11 bytes) until it is unpacked in place into the normalized
/// form (13 bytes: direction, 0, year, month, day/hour nibbles, minute with the high bits, badge).
using RegistroNormalizado = std::array<quint8, 13>;

/// Whether the raw record at `registro` (11 bytes) is a punch: year, month, day, minute and
/// badge digits in range.
bool registroPassaNoFiltro(const quint8* registro);

/// Unpacks the raw record of `slot` into the normalized form; false (slot untouched) when its
/// year, month, day, hour or minute is out of range.
bool DesempacotarRegistro(RegistroNormalizado& slot);

/// The text fields of a normalized record; nothing when it has no badge or no day.
std::optional<layout::TRegistros> MontarRegistro(const RegistroNormalizado& registro, int numeroRelogio);

} // namespace cronvel::coletor
