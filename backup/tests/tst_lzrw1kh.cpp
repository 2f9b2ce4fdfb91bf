#include "backup/lzrw1kh.h"

#include <gtest/gtest.h>

#include <random>

using namespace cronvel;

namespace {

QByteArray bytes(std::initializer_list<int> valores) {
    QByteArray b;
    for (const int v : valores)
        b.append(char(v));
    return b;
}

QByteArray aleatorios(int n, unsigned semente) {
    std::mt19937 gerador(semente);
    QByteArray b(n, '\0');
    for (char& c : b)
        c = char(gerador() & 0xFF);
    return b;
}

// Text-like data: lines of a punch file with repeated fields and some noise.
QByteArray pareceTexto(int n, unsigned semente) {
    std::mt19937 gerador(semente);
    QByteArray b;
    while (b.size() < n) {
        b += QByteArray("01/03/24 ") + QByteArray::number(int(gerador() % 24)) + ':' +
             QByteArray::number(int(gerador() % 60)) + " 0" + QByteArray::number(int(gerador() % 9999)) +
             (gerador() % 7 == 0 ? QByteArray(int(gerador() % 40), ' ') : QByteArray()) + "\r\n";
    }
    b.truncate(n);
    return b;
}

QByteArray corrida4095(char c) {
    return bytes({0x00, 0x0F, 0xEF, std::uint8_t(c)});
}

} // namespace

TEST(Lzrw1Kh, BlocosMontadosAMao) {
    const QByteArray alfabeto("ABCDEFGHIJKLMNOPQRST");
    QByteArray iguais = bytes({0x40, 0xFF, 0x40});
    for (int i = 0; i < 8; ++i)
        iguais += corrida4095('A');
    iguais += bytes({0x41, 0x00, 0x19});

    struct Caso {
        const char* regra;
        QByteArray entrada;
        QByteArray esperado;
    } casos[] = {
        {"32773 equal bytes: eight runs of 4095, a literal, a copy of distance 1 and length 12",
         QByteArray(32773, 'A'), iguais},
        {"a single byte is stored (2 bytes)", QByteArray("Z"), bytes({0x80, 'Z'})},
        {"two bytes are stored", QByteArray("ab"), bytes({0x80, 'a', 'b'})},
        {"three distinct bytes would grow, so they are stored", QByteArray("abc"),
         bytes({0x80, 'a', 'b', 'c'})},
        {"abcabcabcabc: three literals and a copy of distance 3 and length 9", QByteArray("abcabcabcabc"),
         bytes({0x40, 0x10, 0x00, 'a', 'b', 'c', 0x00, 0x36})},
        {"a 16-byte run is a run item", QByteArray(16, 'x'), bytes({0x40, 0x80, 0x00, 0, 0, 0, 'x'})},
        {"a 15-byte run is a literal and a copy of distance 1 and length 14", QByteArray(15, 'x'),
         bytes({0x40, 0x40, 0x00, 'x', 0x00, 0x1B})},
        {"a 17th item opens a second control word; a copy is at most 18 bytes", alfabeto + alfabeto,
         bytes({0x40, 0x00, 0x00}) + alfabeto.left(16) + bytes({0x08, 0x00}) + alfabeto.mid(16, 4) +
             bytes({0x01, 0x4F, 'S', 'T'})},
    };
    Lzrw1Kh compressor;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        const QByteArray saida = compressor.comprimir(caso.entrada);
        EXPECT_EQ(saida.toHex(' '), caso.esperado.toHex(' '));
        const std::optional<QByteArray> volta = Lzrw1Kh::descomprimir(saida);
        ASSERT_TRUE(volta.has_value());
        EXPECT_EQ(*volta, caso.entrada);
    }
}

TEST(Lzrw1Kh, AleatoriosSaoGuardados) {
    Lzrw1Kh compressor;
    const QByteArray entrada = aleatorios(Lzrw1Kh::TamanhoMaximoBloco, 7);
    const QByteArray saida = compressor.comprimir(entrada);
    ASSERT_EQ(saida.size(), 32774);
    EXPECT_EQ(std::uint8_t(saida[0]), Lzrw1Kh::FlagArmazenado);
    EXPECT_EQ(saida.mid(1), entrada);
    EXPECT_EQ(Lzrw1Kh::descomprimir(saida).value_or(QByteArray()), entrada);
}

TEST(Lzrw1Kh, IdaEVolta) {
    struct Caso {
        const char* nome;
        QByteArray entrada;
    } casos[] = {
        {"text of one full block", pareceTexto(Lzrw1Kh::TamanhoMaximoBloco, 1)},
        {"text of an odd size", pareceTexto(12345, 2)},
        {"text of 17 bytes", pareceTexto(17, 3)},
        {"4 bytes", QByteArray("aaab")},
        {"runs longer than 4095 next to copies",
         QByteArray(5000, '\0') + pareceTexto(300, 4) + QByteArray(4111, '\xFF') + pareceTexto(300, 4)},
        {"random bytes with a repeated tail", aleatorios(20000, 5) + aleatorios(4000, 5)},
        {"pattern repeating beyond the 4095-byte window", aleatorios(4100, 6) + aleatorios(4100, 6)},
        {"sparse binary like a database page",
         [] {
             QByteArray b(Lzrw1Kh::TamanhoMaximoBloco, '\0');
             for (int i = 0; i < b.size(); i += 97)
                 b[i] = char(i % 251);
             return b;
         }()},
    };
    Lzrw1Kh compressor;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ASSERT_LE(caso.entrada.size(), Lzrw1Kh::TamanhoMaximoBloco);
        const QByteArray saida = compressor.comprimir(caso.entrada);
        EXPECT_LE(saida.size(), caso.entrada.size() + 1);
        const std::uint8_t flag = std::uint8_t(saida[0]);
        EXPECT_TRUE(flag == Lzrw1Kh::FlagComprimido || flag == Lzrw1Kh::FlagArmazenado);
        const std::optional<QByteArray> volta = Lzrw1Kh::descomprimir(saida);
        ASSERT_TRUE(volta.has_value());
        EXPECT_EQ(*volta, caso.entrada);
    }
}

TEST(Lzrw1Kh, BlocosDanificadosSaoRecusados) {
    QByteArray grandeDemais = bytes({0x40, 0xFF, 0x80});
    for (int i = 0; i < 9; ++i)
        grandeDemais += bytes({0x00, 0x0F, 0xFF, 'A'});
    QByteArray semPalavra = bytes({0x40, 0x00, 0x00}) + QByteArray(16, 'a') + bytes({0x00});
    struct Caso {
        const char* regra;
        QByteArray bloco;
    } casos[] = {
        {"an empty block", QByteArray()},
        {"a stored block with no byte", bytes({0x80})},
        {"an unknown flag", bytes({0x41, 0x00, 0x00, 'a'})},
        {"a compressed block without items", bytes({0x40, 0x00, 0x00})},
        {"a copy before the start of the output", bytes({0x40, 0x80, 0x00, 0x00, 0x10})},
        {"a copy reaching back past the output", bytes({0x40, 0x40, 0x00, 'a', 0x00, 0x20})},
        {"a copy item cut after its first byte", bytes({0x40, 0x80, 0x00, 0x05})},
        {"a run item cut after three bytes", bytes({0x40, 0x80, 0x00, 0x00, 0x00, 0x05})},
        {"a control word cut in half", semPalavra},
        {"more output than one block holds", grandeDemais},
        {"a stored block longer than one block", bytes({0x80}) + QByteArray(32774, 'a')},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        EXPECT_FALSE(Lzrw1Kh::descomprimir(caso.bloco).has_value());
    }
}
