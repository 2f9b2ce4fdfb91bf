/*
 * Packs a raw 11-byte punch for tests: exit flag and year in byte 0, the day's low four bits over
 * the month in byte 1, the day's fifth bit with the hour in byte 2, then seven BCD badge pairs.
 */
#pragma once

#include <QByteArray>

// Raw clock record (11 bytes) of a punch; `matricula` holds 14 digits.
inline QByteArray registroBruto(int ano, int mes, int dia, int hora, int minuto, bool saida,
                                const char* matricula = "00000000000139") {
    QByteArray r(11, '\0');
    r[0] = static_cast<char>((saida ? 0x80 : 0) | ano);
    r[1] = static_cast<char>(((dia & 0x0F) << 4) | mes);
    r[2] = static_cast<char>((((dia >> 4) & 1) << 7) | hora);
    r[3] = static_cast<char>(minuto);
    for (int i = 0; i < 7; ++i)
        r[4 + i] = static_cast<char>(((matricula[2 * i] - '0') << 4) | (matricula[2 * i + 1] - '0'));
    return r;
}
