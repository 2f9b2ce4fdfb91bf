/*
 * Checks the packing of a QDateTime into a 32-bit DOS date-time word and back. The word holds
 * years since 1980 in the top seven bits, then month, day, hour and minute, and the seconds halved
 * in the low five bits. Moments outside 1980 to 2107 are held at the nearest end, and words that
 * name no real day or hour must unpack to an invalid QDateTime.
 */
#include "backup/datados.h"

#include <gtest/gtest.h>

using namespace cronvel;

// In the first case 2024 packs as 44 (2024 - 1980) and 17 seconds pack as 8, so unpacking gives
// 14:30:16 and the odd second is lost.
TEST(DataDos, Empacotamento) {
    struct Caso {
        const char* regra;
        QDateTime momento;
        std::uint32_t valor;
        QDateTime volta;
    } casos[] = {
        {"date high, time low, seconds in steps of two", QDateTime(QDate(2024, 3, 5), QTime(14, 30, 17)),
         (44u << 25) | (3u << 21) | (5u << 16) | (14u << 11) | (30u << 5) | 8u,
         QDateTime(QDate(2024, 3, 5), QTime(14, 30, 16))},
        {"first representable moment", QDateTime(QDate(1980, 1, 1), QTime(0, 0)), (1u << 21) | (1u << 16),
         QDateTime(QDate(1980, 1, 1), QTime(0, 0))},
        {"before 1980 is held at its start", QDateTime(QDate(1975, 6, 1), QTime(12, 0)),
         (1u << 21) | (1u << 16), QDateTime(QDate(1980, 1, 1), QTime(0, 0))},
        {"after 2107 is held at its end", QDateTime(QDate(2200, 1, 1), QTime(0, 0)),
         (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u,
         QDateTime(QDate(2107, 12, 31), QTime(23, 59, 58))},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        EXPECT_EQ(paraDataDos(caso.momento), caso.valor);
        EXPECT_EQ(deDataDos(caso.valor), caso.volta);
    }
}

TEST(DataDos, ValoresSemDiaReal) {
    EXPECT_FALSE(deDataDos(0).isValid());                                                   // month 0
    EXPECT_FALSE(deDataDos((44u << 25) | (2u << 21) | (30u << 16)).isValid());              // 30 February
    EXPECT_FALSE(deDataDos((44u << 25) | (1u << 21) | (1u << 16) | (25u << 11)).isValid()); // 25 h
}
