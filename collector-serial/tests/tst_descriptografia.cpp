/*
 * Checks the digit scrambling of 14-digit registration numbers and the key file that carries the
 * key. Hand-built keys descramble sample numbers and scramble them back. The packed form, two
 * digits per byte, must stay untouched when a check digit is wrong. Key files are built with a
 * filler seed, read back byte for byte, and refused when too short or when the key breaks a rule.
 * Reading from disk gives Portuguese or Spanish error texts.
 */
#include "descriptografia.h"
#include "qstring_gtest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cronvel::coletor;

namespace {

// Subtracts '0' from each of the first 14 characters. Nothing is checked, so the text must hold at
// least 14 decimal digits.
Digitos digitos(const char* texto) {
    Digitos d{};
    for (int i = 0; i < 14; ++i)
        d[i] = texto[i] - '0';
    return d;
}

// Copies a fixed 22-byte start into the key. a and b go into bytes 24 and 25, and the count of
// useful digits into byte 26. The cases below call a and b the check-digit positions.
Chave chaveDeExemplo(int digitosUteis, int a, int b) {
    Chave chave;
    const std::array<quint8, 22> inicio{3,   7,  0, 9,  1,  5,   8, 2,  6,   4, 5,
                                        200, 17, 0, 99, 34, 250, 1, 76, 128, 3, 64};
    std::copy(inicio.begin(), inicio.end(), chave.bytes.begin());
    chave.bytes[24] = static_cast<quint8>(a);
    chave.bytes[25] = static_cast<quint8>(b);
    chave.bytes[26] = static_cast<quint8>(digitosUteis);
    return chave;
}

struct CasoExemplo {
    const char* regra;
    Chave chave;
    const char* embaralhada;
    const char* clara;
};

// Values worked out by hand from the descrambling steps, apart from this code.
TEST(Descriptografia, exemplosCalculados) {
    // Each case is tried both ways: descrambling gives the clear digits, and scrambling the clear
    // digits must give back the exact scrambled text.
    const CasoExemplo casos[] = {
        {"doze digitos, verificadores 3 e 10", chaveDeExemplo(12, 3, 10), "42157120731083", "00001234567890"},
        {"oito digitos, verificadores 1 e 2", chaveDeExemplo(8, 1, 2), "00004527947112", "00000000000139"},
    };
    for (const CasoExemplo& c : casos) {
        SCOPED_TRACE(c.regra);
        ASSERT_TRUE(c.chave.valida());
        const auto clara = descriptografar(c.chave, digitos(c.embaralhada));
        ASSERT_TRUE(clara.has_value());
        EXPECT_EQ(*clara, digitos(c.clara));
        EXPECT_EQ(criptografar(c.chave, digitos(c.clara)), digitos(c.embaralhada));
    }
}

TEST(Descriptografia, verificadorErradoMantemAMatricula) {
    const Chave chave = chaveDeExemplo(12, 3, 10);
    // Only the last digit differs from the first example, 3 becoming 4, and that alone makes the
    // check fail.
    EXPECT_FALSE(descriptografar(chave, digitos("42157120731084")).has_value());

    // The same number packed two digits per byte. A failed descramble must leave all seven bytes
    // as they were.
    quint8 bytes[7] = {0x42, 0x15, 0x71, 0x20, 0x73, 0x10, 0x84};
    const std::array<quint8, 7> antes{0x42, 0x15, 0x71, 0x20, 0x73, 0x10, 0x84};
    EXPECT_FALSE(descriptografarMatricula(chave, bytes));
    EXPECT_TRUE(std::equal(antes.begin(), antes.end(), bytes));

    // With the last nibble back at 3, the bytes are descrambled in place into 00001234567890,
    // still packed.
    bytes[6] = 0x83;
    EXPECT_TRUE(descriptografarMatricula(chave, bytes));
    const std::array<quint8, 7> clara{0x00, 0x00, 0x12, 0x34, 0x56, 0x78, 0x90};
    EXPECT_TRUE(std::equal(clara.begin(), clara.end(), bytes));
}

TEST(ArquivoChave, montadoELidoDevolveAChave) {
    const Chave chave = chaveDeExemplo(12, 3, 10);
    // Seed 7 feeds the filler bytes; the built content must be exactly 756 bytes.
    const QByteArray conteudo = montarArquivoChave(chave, 7);
    ASSERT_EQ(conteudo.size(), 756);
    const auto lida = chaveDoConteudo(conteudo);
    ASSERT_TRUE(lida.has_value());
    EXPECT_EQ(lida->bytes, chave.bytes);
    EXPECT_NE(montarArquivoChave(chave, 8), conteudo) << "os bytes de enchimento mudam com a semente";
}

TEST(ArquivoChave, conteudoInutilizavelERecusado) {
    const QByteArray bom = montarArquivoChave(chaveDeExemplo(12, 3, 10), 7);
    struct Caso {
        const char* regra;
        QByteArray conteudo;
    };
    QByteArray colunaAlta = bom;
    // Offset 729 + 4 holds a column selector stored XORed with mascaraSeletor. Writing 27 there
    // makes the column exceed the limit of 26.
    colunaAlta[729 + 4] = static_cast<char>(27 ^ mascaraSeletor);
    // Ten useful digits are refused here, while 12 and 8 pass in exemplosCalculados. Equal check
    // positions are refused, and so is position 11 when only eight digits are useful.
    const Caso casos[] = {
        {"menos de 756 bytes", bom.left(755)},
        {"coluna acima de 26", colunaAlta},
        {"permutacao repetida", montarArquivoChave(
                                    [] {
                                        Chave c = chaveDeExemplo(12, 3, 10);
                                        // Byte 0 of the sample start is already 3, so byte 1 now
                                        // repeats it and the first bytes stop being a permutation.
                                        c.bytes[1] = 3;
                                        return c;
                                    }(),
                                    7)},
        {"digitos uteis 10", montarArquivoChave(chaveDeExemplo(10, 3, 10), 7)},
        {"verificadores iguais", montarArquivoChave(chaveDeExemplo(12, 4, 4), 7)},
        {"verificador fora da matricula", montarArquivoChave(chaveDeExemplo(8, 1, 11), 7)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        EXPECT_FALSE(chaveDoConteudo(c.conteudo).has_value());
    }
    EXPECT_TRUE(chaveDoConteudo(bom + "sobra").has_value()) << "bytes alem de 756 sao ignorados";
}

TEST(ArquivoChave, mensagensDeErro) {
    QTemporaryDir pasta;
    const QString ausente = pasta.filePath("ausente.bin");
    // The boolean picks the Spanish text. The path follows the message on a new line.
    EXPECT_EQ(lerArquivoChave(ausente, false).erro, "Arquivo de criptografia não encontrado:\n" + ausente);
    EXPECT_EQ(lerArquivoChave(ausente, true).erro, "Archivo de criptografia no encuentrado:\n" + ausente);

    const QString curto = pasta.filePath("curto.bin");
    QFile f(curto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists but holds only 100 bytes, under the 756 a key needs, so the invalid-file
    // text is expected rather than not-found.
    f.write(QByteArray(100, 'x'));
    f.close();
    const ResultadoChave r = lerArquivoChave(curto, false);
    EXPECT_FALSE(r.chave.has_value());
    EXPECT_EQ(r.erro, "Arquivo de criptografia inválido:\n" + curto);
}

} // namespace
