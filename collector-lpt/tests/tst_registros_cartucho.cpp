/*
 * Checks the cartridge record conversion: `ConverterRegistro` turns four packed cartridge bytes
 * into a normalized record or refuses them, and `MontarRegistro` turns that normalized record into
 * the text fields of a punch. The local `empacotar` builds input bytes from readable values, so
 * each case states a rule rather than a raw byte pattern. Cases run in tables under
 * `SCOPED_TRACE`, so a failure names its rule. A last test pins how `textoNumeroRelogio` turns a
 * header byte into the two-digit clock number.
 */
#include "registros_cartucho.h"

#include <gtest/gtest.h>

#include <optional>

using namespace cronvel::cartucho;

namespace {

/// The four cartridge bytes of a punch, packed as the clock packs them.
std::array<quint8, 4> empacotar(int dia, int mes, int ano, int hora, int minuto, int cartao) {
    // Only the low four bits of `a` survive: two go to byte 1 and two to byte 2. So years 2000 to
    // 2015 round-trip, which is the range the cases stay inside.
    const int a = ano - 2000;
    // Worked example: empacotar(3, 1, 2000, 8, 30, 5) gives byte 0 = 1 | (3 << 4) = 0x31, byte 1 =
    // 8 = 0x08, byte 2 = 30 = 0x1E and byte 3 = 5 - 1 = 4. That is the first table case. Day bit 4
    // goes to bit 7 of byte 1, and the card number is stored minus one.
    return {static_cast<quint8>((mes & 0x0F) | ((dia & 0x0F) << 4)),
            static_cast<quint8>((hora & 0x1F) | ((a & 3) << 5) | (((dia >> 4) & 1) << 7)),
            static_cast<quint8>((minuto & 0x3F) | (((a >> 2) & 3) << 6)), static_cast<quint8>(cartao - 1)};
}

// Expected text of each field `MontarRegistro` yields, compared as Latin-1 strings.
struct Texto {
    const char* dia;
    const char* mes;
    const char* ano;
    const char* hora;
    const char* minuto;
    const char* matricula;
};

} // namespace

// Through `empacotar`, hour 24 and minute 60 are accepted while 25 and 61 are refused. The card
// number is byte + 1, written with 14 zero-padded digits, so byte 159 gives 160 and byte 255 gives
// 256.
TEST(RegistrosCartucho, ConverterEMontar) {
    struct Caso {
        const char* regra;
        std::array<quint8, 4> bytes;
        std::optional<Texto> esperado; ///< nothing: `ConverterRegistro` refuses it
    };
    const Caso casos[] = {
        {"31 08 1E 04: 3/1/2000 08:30, cartao 5",
         {0x31, 0x08, 0x1E, 0x04},
         Texto{"03", "01", "2000", "08", "30", "00000000000005"}},
        {"F1 97 C0 00: dia 15+16, hora 23, ano de dois pedacos 2012, cartao 1",
         {0xF1, 0x97, 0xC0, 0x00},
         Texto{"31", "01", "2012", "23", "00", "00000000000001"}},
        {"mes 0 recusado", empacotar(3, 0, 2005, 8, 30, 5), std::nullopt},
        {"mes 13 recusado", empacotar(3, 13, 2005, 8, 30, 5), std::nullopt},
        {"dia 0 recusado", empacotar(0, 4, 2005, 8, 30, 5), std::nullopt},
        {"hora 25 recusada", empacotar(3, 4, 2005, 25, 30, 5), std::nullopt},
        {"minuto 61 recusado", empacotar(3, 4, 2005, 8, 61, 5), std::nullopt},
        {"hora 24 e minuto 60 passam", empacotar(9, 12, 2005, 24, 60, 7),
         Texto{"09", "12", "2005", "24", "60", "00000000000007"}},
        {"ano - 2000 = 10 da 2010", empacotar(1, 2, 2010, 0, 0, 12),
         Texto{"01", "02", "2010", "00", "00", "00000000000012"}},
        {"ano - 2000 = 9 da 2009", empacotar(1, 2, 2009, 0, 0, 99),
         Texto{"01", "02", "2009", "00", "00", "00000000000099"}},
        {"ano 2015, o maior dos quatro bits", empacotar(28, 2, 2015, 13, 59, 1),
         Texto{"28", "02", "2015", "13", "59", "00000000000001"}},
        {"cartao 100 tem tres digitos", empacotar(1, 2, 2009, 0, 0, 100),
         Texto{"01", "02", "2009", "00", "00", "00000000000100"}},
        {"cartao 160 (byte 159) nao vira 00",
         {0x31, 0x08, 0x1E, 159},
         Texto{"03", "01", "2000", "08", "30", "00000000000160"}},
        {"cartao 256 (byte 255)",
         {0x31, 0x08, 0x1E, 0xFF},
         Texto{"03", "01", "2000", "08", "30", "00000000000256"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        const auto normalizado = ConverterRegistro(caso.bytes.data());
        // Acceptance must match exactly; ASSERT stops the case before dereferencing an empty
        // optional.
        ASSERT_EQ(normalizado.has_value(), caso.esperado.has_value());
        if (!caso.esperado)
            continue;
        // Every accepted record starts with two zero bytes in its normalized form.
        EXPECT_EQ((*normalizado)[0], 0);
        EXPECT_EQ((*normalizado)[1], 0);
        const auto registro = MontarRegistro(*normalizado);
        ASSERT_TRUE(registro.has_value());
        EXPECT_EQ(registro->dia, QString::fromLatin1(caso.esperado->dia));
        EXPECT_EQ(registro->mes, QString::fromLatin1(caso.esperado->mes));
        EXPECT_EQ(registro->ano, QString::fromLatin1(caso.esperado->ano));
        EXPECT_EQ(registro->hora, QString::fromLatin1(caso.esperado->hora));
        EXPECT_EQ(registro->minuto, QString::fromLatin1(caso.esperado->minuto));
        EXPECT_EQ(registro->matricula, QString::fromLatin1(caso.esperado->matricula));
        // Cartridge punches carry no company, so that field stays empty.
        EXPECT_TRUE(registro->empresa.isEmpty());
    }
}

// Pins the whole 13-byte normalized form for one record, then the bytes that carry the high bits.
TEST(RegistrosCartucho, FormaNormalizada) {
    // 31 08 1E 04 as the thirteen bytes of the normalized record.
    const quint8 bytes[4] = {0x31, 0x08, 0x1E, 0x04};
    const auto n = ConverterRegistro(bytes);
    ASSERT_TRUE(n.has_value());
    const cronvel::coletor::RegistroNormalizado esperado{0, 0, 0, 1, 0x83, 0x1E, 0, 0, 0, 0, 0, 0, 0x05};
    EXPECT_EQ(*n, esperado);

    // Day 31, hour 23: the high bits of both land in byte 5.
    const quint8 alto[4] = {0xF1, 0x97, 0xC0, 0x00};
    const auto m = ConverterRegistro(alto);
    ASSERT_TRUE(m.has_value());
    // Index 2 follows ano - 2000 of the packed input: 0 for the first record and 12 here.
    EXPECT_EQ((*m)[2], 12);
    EXPECT_EQ((*m)[4], 0x7F);
    EXPECT_EQ((*m)[5], 0xC0);
}

// With only byte 12 set to zero, or only byte 4 changed from 0x81 to 0x80, `MontarRegistro`
// refuses a record it otherwise accepts.
TEST(RegistrosCartucho, MontarRecusaSemDiaOuSemCartao) {
    struct Caso {
        const char* regra;
        cronvel::coletor::RegistroNormalizado normalizado;
        bool aceito;
    };
    const Caso casos[] = {
        {"cartao so de zeros", {0, 0, 5, 3, 0x81, 0x1E, 0, 0, 0, 0, 0, 0, 0x00}, false},
        {"dia 00", {0, 0, 5, 3, 0x80, 0x1E, 0, 0, 0, 0, 0, 0, 0x05}, false},
        {"cartao e dia presentes", {0, 0, 5, 3, 0x81, 0x1E, 0, 0, 0, 0, 0, 0, 0x05}, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        EXPECT_EQ(MontarRegistro(caso.normalizado).has_value(), caso.aceito);
    }
}

// The text is the header byte plus one, cut to its last two digits: 0 gives "01", 99 gives 100 and
// so "00", 255 gives 256 and so "56".
TEST(RegistrosCartucho, NumeroDoRelogio) {
    struct Caso {
        const char* regra;
        int byteCabecalho;
        const char* esperado;
    };
    const Caso casos[] = {
        {"byte 0 da 01", 0, "01"},          {"byte 4 da 05", 4, "05"},
        {"byte 98 da 99", 98, "99"},        {"byte 99: 100 cortado aos dois ultimos digitos", 99, "00"},
        {"byte 255: 256 da 56", 255, "56"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        EXPECT_EQ(textoNumeroRelogio(caso.byteCabecalho), QString::fromLatin1(caso.esperado));
    }
}
