/*
 * Checks the check-digit helpers: both CRCs against the standard check values for the text
 * "123456789", PIS and CPF validation over right, wrong, repeated, short and non-digit numbers,
 * and the masking, formatting and digit extraction of documents.
 */
#include "legal/digitos.h"

#include <gtest/gtest.h>

using namespace cronvel;

TEST(Digitos, CrcsDaoOsValoresDeConferenciaPublicados) {
    const QByteArray teste("123456789");
    EXPECT_EQ(crc16Kermit(teste.constData(), teste.size()), 0x2189);
    EXPECT_EQ(crc16Modbus(teste.constData(), teste.size()), 0x4B37);
    // Leading zeros are kept: 0x00AB gives "00AB".
    EXPECT_EQ(crcEmHex(0x2189), QByteArray("2189"));
    EXPECT_EQ(crcEmHex(0x00AB), QByteArray("00AB"));
}

TEST(Digitos, ConfereDigitosDePisECpf) {
    struct Caso {
        const char* numero;
        bool pis;
        bool cpf;
        const char* regra;
    };
    // Each number is tried both as a PIS and as a CPF; the valid PIS is not a CPF, and the valid
    // CPF is not a PIS.
    const Caso casos[] = {
        {"12056412545", true, false, "PIS com dígito certo"},
        {"12056412546", false, false, "PIS com dígito errado"},
        {"52998224725", false, true, "CPF com dígitos certos"},
        {"52998224715", false, false, "CPF com segundo dígito errado"},
        {"11111111111", false, false, "CPF de dígitos repetidos não vale"},
        {"00000000000", false, false, "zeros não são PIS nem CPF"},
        {"1205641254", false, false, "dez dígitos não bastam"},
        {"1205641254a", false, false, "letra no número"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        EXPECT_EQ(pisValido(QString::fromLatin1(c.numero)), c.pis);
        EXPECT_EQ(cpfValido(QString::fromLatin1(c.numero)), c.cpf);
    }
}

TEST(Digitos, MascaraDeixaSoOsTresUltimos) {
    EXPECT_EQ(mascararDocumento(QStringLiteral("52998224725")), QStringLiteral("********725"));
    EXPECT_EQ(formatarCnpjCpf(QStringLiteral("11222333000181"), false), QStringLiteral("11.222.333/0001-81"));
    // With cpf true, a CPF zero-filled to 14 digits drops its three leading zeros and takes the
    // CPF form.
    EXPECT_EQ(formatarCnpjCpf(QStringLiteral("00052998224725"), true), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(somenteDigitos(QStringLiteral("529.982.247-25")), QStringLiteral("52998224725"));
}
