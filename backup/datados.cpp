/*
 * Converts between QDateTime and the packed MS-DOS date and time value, clamping moments outside
 * its range when packing and rejecting impossible fields when unpacking.
 */
#include "datados.h"

namespace cronvel {

std::uint32_t paraDataDos(const QDateTime& momento) {
    const QDateTime local = momento.toLocalTime();
    QDate dia = local.date();
    QTime hora = local.time();
    // An invalid day also becomes the earliest value: 1 January 1980 at midnight packs to 33 <<
    // 16.
    if (!dia.isValid() || dia.year() < 1980) {
        dia = QDate(1980, 1, 1);
        hora = QTime(0, 0);
    } else if (dia.year() > 2107) {
        dia = QDate(2107, 12, 31);
        hora = QTime(23, 59, 58);
    }
    // Seven year bits hold 1980 to 2107. Halving the seconds drops odd ones, so 14:30:59 comes
    // back as 14:30:58.
    const std::uint32_t data = std::uint32_t(((dia.year() - 1980) << 9) | (dia.month() << 5) | dia.day());
    const std::uint32_t tempo =
        std::uint32_t((hora.hour() << 11) | (hora.minute() << 5) | (hora.second() / 2));
    return (data << 16) | tempo;
}

QDateTime deDataDos(std::uint32_t valor) {
    const std::uint32_t data = valor >> 16;
    const std::uint32_t tempo = valor & 0xFFFF;
    const QDate dia(int(data >> 9) + 1980, int((data >> 5) & 0x0F), int(data & 0x1F));
    const QTime hora(int(tempo >> 11), int((tempo >> 5) & 0x3F), int(tempo & 0x1F) * 2);
    // A month or day field of 0, as in the value 0, yields an empty QDateTime.
    if (!dia.isValid() || !hora.isValid())
        return {};
    return QDateTime(dia, hora);
}

} // namespace cronvel
