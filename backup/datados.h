#pragma once

#include <QDateTime>

#include <cstdint>

namespace cronvel {

/// A local date and time in MS-DOS packed form: date in the high 16 bits, time (two-second steps) in
/// the low 16 bits; moments outside 1980 to 2107 are held at the nearest end of that range.
std::uint32_t paraDataDos(const QDateTime& momento);

/// The local date and time of an MS-DOS packed value; an invalid QDateTime when the value names no
/// real day or time.
QDateTime deDataDos(std::uint32_t valor);

} // namespace cronvel
