#include "textoansi.h"

#include <array>
#include <cstdint>

namespace cronvel {

namespace {

// Bytes 0x80 to 0x9F; the five bytes the code page leaves unassigned stand for the C1 control of the
// same number, so that any byte reads back and writes again unchanged.
constexpr std::array<char16_t, 32> Faixa80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

std::optional<QByteArray> paraAnsi(const QString& texto) {
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.append(char(u));
            continue;
        }
        int achado = -1;
        for (int i = 0; i < int(Faixa80.size()); ++i)
            if (Faixa80[std::size_t(i)] == u)
                achado = i;
        if (achado < 0)
            return std::nullopt;
        bytes.append(char(0x80 + achado));
    }
    return bytes;
}

QString deAnsi(const QByteArray& bytes) {
    QString texto;
    texto.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = std::uint8_t(b);
        texto.append(u >= 0x80 && u < 0xA0 ? QChar(Faixa80[u - 0x80]) : QChar(u));
    }
    return texto;
}

} // namespace cronvel
