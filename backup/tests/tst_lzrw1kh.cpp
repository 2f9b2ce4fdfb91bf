/*
 * Tests the Lzrw1Kh block codec against hand-built blocks, round trips, damaged input and a
 * byte-at-a-time reference codec kept here. A compressed block is a flag byte followed by groups
 * of up to sixteen items. Each group is led by a 16-bit control word whose bits, highest first,
 * mark a literal byte (0) or a two-byte copy or four-byte run (1). A block whose compressed form
 * would not be shorter than the stored form is kept as a flag and its raw bytes. Random inputs
 * come from fixed seeds, so a failure repeats with the same bytes, and group compression must
 * match the reference piece by piece.
 */
#include "backup/lzrw1kh.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <span>


// The codec as first written, one byte at a time, straight from the format's description: the faster
// codec must give the same bytes and accept and refuse the same blocks.
namespace referencia {

using cronvel::Lzrw1Kh;
// Marks an empty hash slot. Positions always stay below it, because a block holds at most 32773
// bytes (the stored random block below is 32774 bytes with its flag).
constexpr std::uint16_t Lzrw1KhVazio = 0xFFFF;
constexpr int TamanhoMaximoBloco = Lzrw1Kh::TamanhoMaximoBloco;
constexpr std::uint8_t FlagComprimido = Lzrw1Kh::FlagComprimido;
constexpr std::uint8_t FlagArmazenado = Lzrw1Kh::FlagArmazenado;
// A run item stores its length minus 16 in twelve bits, so runs span 16 to 4095 bytes. A copy
// stores its distance in twelve bits (1 to 4095) and its length minus 3 in four bits (3 to 18).
constexpr int MaiorCorrida = 4095;
constexpr int MenorCorrida = 16;
constexpr int MaiorDistancia = 4095;
constexpr int MaiorCopia = 18;
constexpr int MenorCopia = 3;

// Returns the block for n bytes, or an empty array when n is outside 1..TamanhoMaximoBloco. x
// reads the input and y is where the next item goes. z is the two-byte place reserved for the
// current control word, and bits counts the items under it. Each step emits one run, copy or
// literal.
QByteArray comprimirReferencia(const char* dados, int n) {
    std::array<std::uint16_t, 4096> m_hash{};
    if (n < 1 || n > TamanhoMaximoBloco)
        return {};
    const auto* in = reinterpret_cast<const std::uint8_t*>(dados);
    m_hash.fill(Lzrw1KhVazio);

    // The loop stops once the output passes n, but the last step may have added a control word and
    // a run item (6 bytes) beyond that.
    QByteArray saida(n + 8, '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(saida.data());
    out[0] = FlagComprimido;
    int x = 0;
    int y = 3;
    int z = 1;
    int bits = 0;
    std::uint32_t controle = 0;

    // Stopping once y passes n is enough, because such a block is already no shorter than the
    // stored form and is replaced below.
    while (x < n && y <= n) {
        // Sixteen items fill a control word, so it is written into its reserved bytes and the next
        // two bytes after the last item are reserved for a new word.
        if (bits > 15) {
            out[z] = std::uint8_t(controle >> 8);
            out[z + 1] = std::uint8_t(controle);
            z = y;
            y += 2;
            bits = 0;
            controle = 0;
        }
        // A run is only measured against the byte at x, capped at 4095 bytes and at the end of the
        // input.
        int corrida = 1;
        while (x + corrida < n && corrida < MaiorCorrida && in[x + corrida] == in[x])
            ++corrida;
        // A run item's first twelve bits are zero, which no copy can produce because a copy's
        // distance is at least 1. For example, 16 equal bytes give 00 00 00 followed by the byte.
        if (corrida >= MenorCorrida) {
            const int resto = corrida - MenorCorrida;
            out[y] = 0;
            out[y + 1] = std::uint8_t(resto >> 8);
            out[y + 2] = std::uint8_t(resto);
            out[y + 3] = in[x];
            y += 4;
            x += corrida;
            controle = (controle << 1) | 1;
        } else {
            int comprimento = 0;
            int distancia = 0;
            // Fewer than three bytes left can never make a copy, so the hash (which reads three bytes)
            // is not taken there; the table is rebuilt for each block, so nothing later misses the entry.
            if (n - x >= MenorCopia) {
                // The three bytes at x are mixed and reduced to a twelve-bit index into the
                // 4096-slot table.
                std::uint32_t h = (((std::uint32_t(in[x]) << 4) ^ in[x + 1]) << 4) ^ in[x + 2];
                h = ((h * 40543u) >> 4) & 0xFFF;
                const std::uint16_t candidato = m_hash[h];
                // Unlike triples can share a slot, so the match is measured byte by byte. A
                // candidate further back than 4095 bytes cannot be encoded and is skipped.
                if (candidato != Lzrw1KhVazio && x - candidato <= MaiorDistancia) {
                    int l = 0;
                    // l stops at 18, at the end of the input or at the first differing byte. The
                    // source may overlap x, which is how distance-1 copies repeat one byte.
                    while (l < MaiorCopia && x + l < n && in[x + l] == in[candidato + l])
                        ++l;
                    if (l >= MenorCopia) {
                        comprimento = l;
                        distancia = x - candidato;
                    }
                }
                // Only the position of each lookup is stored, never a position inside a copy, and
                // runs skip the table altogether. A slot keeps just the newest position for its
                // hash.
                m_hash[h] = std::uint16_t(x);
            }
            if (comprimento > 0) {
                // Example: distance 1 and length 14 give 1*16 + 11 = 27, written as 00 1B.
                const int k = distancia * 16 + (comprimento - MenorCopia);
                out[y] = std::uint8_t(k >> 8);
                out[y + 1] = std::uint8_t(k);
                y += 2;
                x += comprimento;
                controle = (controle << 1) | 1;
            } else {
                out[y++] = in[x++];
                controle <<= 1;
            }
        }
        ++bits;
    }
    // Moves the used bits to the top so the first item reads from bit 15. A literal then a copy
    // leave 01, which shifted by 14 becomes 0x4000.
    controle <<= 16 - bits;
    out[z] = std::uint8_t(controle >> 8);
    out[z + 1] = std::uint8_t(controle);

    // y counts the flag too, so y > n means the compressed form takes at least n + 1 bytes, the
    // size of the stored form, and a tie goes to stored. For example, "abc" would take 6 bytes
    // compressed and is stored as 4.
    if (y > n) {
        QByteArray guardado(n + 1, '\0');
        guardado[0] = char(FlagArmazenado);
        std::memcpy(guardado.data() + 1, dados, std::size_t(n));
        return guardado;
    }
    saida.resize(y);
    return saida;
}

// Returns the bytes of one block, or nullopt for any block it cannot read fully or that would
// exceed one block's size. Every read is checked against m before it happens.
std::optional<QByteArray> descomprimirReferencia(const char* bloco, int m) {
    if (m < 2)
        return std::nullopt;
    const auto* in = reinterpret_cast<const std::uint8_t*>(bloco);
    // A stored block needs at least one byte after its flag (m >= 2 above) and no more than one
    // block's worth.
    if (in[0] == FlagArmazenado) {
        if (m - 1 > TamanhoMaximoBloco)
            return std::nullopt;
        return QByteArray(bloco + 1, m - 1);
    }
    // A compressed block needs the flag, its first control word and at least one item byte.
    if (in[0] != FlagComprimido || m < 4)
        return std::nullopt;

    QByteArray saida(TamanhoMaximoBloco, '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(saida.data());
    int tamanho = 0;
    std::uint32_t controle = (std::uint32_t(in[1]) << 8) | in[2];
    int bits = 16;
    int x = 3;
    // Control bits left over when the input ends are ignored.
    while (x < m) {
        if (bits == 0) {
            // A control word needs both its bytes and at least one item after it.
            if (x + 2 >= m)
                return std::nullopt;
            controle = (std::uint32_t(in[x]) << 8) | in[x + 1];
            x += 2;
            bits = 16;
        }
        if (controle & 0x8000) {
            if (x + 2 > m)
                return std::nullopt;
            const std::uint8_t a = in[x];
            const std::uint8_t b = in[x + 1];
            // A zero distance field marks a run, and its remaining twelve bits plus 16 give the
            // run's length.
            if (a == 0 && (b >> 4) == 0) {
                if (x + 4 > m)
                    return std::nullopt;
                const int corrida = ((int(b) << 8) | in[x + 2]) + MenorCorrida;
                if (tamanho + corrida > TamanhoMaximoBloco)
                    return std::nullopt;
                std::memset(out + tamanho, in[x + 3], std::size_t(corrida));
                tamanho += corrida;
                x += 4;
            } else {
                const int distancia = int(a) * 16 + (b >> 4);
                const int comprimento = (b & 0x0F) + MenorCopia;
                // distance == tamanho copies from the first output byte; anything further would
                // read before it. For example, 'a' then 00 20 asks for distance 2 with only one
                // byte out, so it is refused.
                if (distancia > tamanho || tamanho + comprimento > TamanhoMaximoBloco)
                    return std::nullopt;
                // Byte by byte on purpose: the copy may overlap the bytes it produces.
                for (int i = 0; i < comprimento; ++i, ++tamanho)
                    out[tamanho] = out[tamanho - distancia];
                x += 2;
            }
        } else {
            // A literal may not push the output past one block.
            if (tamanho >= TamanhoMaximoBloco)
                return std::nullopt;
            out[tamanho++] = in[x++];
        }
        controle = (controle << 1) & 0xFFFF;
        --bits;
    }
    // An empty result is refused, matching the compressor, which makes no block for zero bytes.
    if (tamanho == 0)
        return std::nullopt;
    saida.resize(tamanho);
    return saida;
}


} // namespace referencia

using namespace cronvel;

namespace {

// Builds a byte array from integers, each cut to its low byte.
QByteArray bytes(std::initializer_list<int> valores) {
    QByteArray b;
    for (const int v : valores)
        b.append(char(v));
    return b;
}

// The fixed seed makes the same bytes on every run.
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

// The largest run item: 0x0FEF is 4095 - 16.
QByteArray corrida4095(char c) {
    return bytes({0x00, 0x0F, 0xEF, std::uint8_t(c)});
}

} // namespace

TEST(Lzrw1Kh, BlocosMontadosAMao) {
    // Twice the 20-letter alphabet. Sixteen literals fill the first word (all zero bits). Under
    // the second word come literals Q R S T, then a copy of distance 20 and length 18 (20*16 + 15
    // = 0x14F). S and T stay literals because fewer than three bytes remain.
    const QByteArray alfabeto("ABCDEFGHIJKLMNOPQRST");
    // Control word 0xFF40 holds eight run bits, a literal bit, a copy bit and six unused zeros.
    // Runs leave no hash entry, so the 13 bytes left after 32760 start with a literal, then a copy
    // of distance 1 and length 12 (00 19).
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
    // 32773 random bytes cannot shrink, so the block is the flag plus the raw bytes: 32774.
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
        // Falling back to the stored form bounds every output at the input size plus one byte.
        EXPECT_LE(saida.size(), caso.entrada.size() + 1);
        const std::uint8_t flag = std::uint8_t(saida[0]);
        EXPECT_TRUE(flag == Lzrw1Kh::FlagComprimido || flag == Lzrw1Kh::FlagArmazenado);
        const std::optional<QByteArray> volta = Lzrw1Kh::descomprimir(saida);
        ASSERT_TRUE(volta.has_value());
        EXPECT_EQ(*volta, caso.entrada);
    }
}

TEST(Lzrw1Kh, BlocosDanificadosSaoRecusados) {
    // Each item 00 0F FF asks for 0xFFF + 16 = 4111 bytes, so the eighth of the nine run items
    // already passes one block (8 * 4111 = 32888).
    QByteArray grandeDemais = bytes({0x40, 0xFF, 0x80});
    for (int i = 0; i < 9; ++i)
        grandeDemais += bytes({0x00, 0x0F, 0xFF, 'A'});
    // Sixteen literals use up the first word, so the lone trailing byte must begin a control word.
    // A control word without both its bytes and an item after it is refused.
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

TEST(Lzrw1Kh, MesmosBytesQueOCodecDeReferencia) {
    // Pieces of every kind the archives meet, at every size class, glued at random: text, runs short
    // and long, random bytes, sparse pages and repeats near and beyond the window.
    std::mt19937 gerador(2024);
    // Returns n bytes of one of six kinds, with the kind, the seeds and the byte values all drawn
    // from the shared generator.
    const auto pedaco = [&gerador](int n) {
        switch (gerador() % 6) {
        case 0:
            return pareceTexto(n, gerador());
        case 1:
            return QByteArray(n, char(gerador() & 0xFF));
        case 2:
            return aleatorios(n, gerador());
        case 3: {
            QByteArray b(n, '\0');
            for (int i = 0; i < n; i += 1 + int(gerador() % 64))
                b[i] = char(gerador() & 0xFF);
            return b;
        }
        case 4: {
            const QByteArray motivo = aleatorios(1 + int(gerador() % 20), gerador());
            QByteArray b;
            while (b.size() < n)
                b += motivo;
            return b.left(n);
        }
        default: {
            QByteArray b = aleatorios(std::max(1, n / 2), gerador());
            return (b + b).left(n);
        }
        }
    };
    Lzrw1Kh compressor;
    int armazenados = 0;
    for (int caso = 0; caso < 600; ++caso) {
        // The first 14 cases take sizes at the codec's edges: below a copy's minimum, around the
        // shortest run and longest copy, around the 4095 window and longest run, and at the block
        // limit.
        const int tamanhos[] = {1, 2, 3, 15, 16, 17, 18, 19, 100, 4095, 4096, 4111, 32772, 32773};
        const int n = caso < 14 ? tamanhos[caso] : 1 + int(gerador() % Lzrw1Kh::TamanhoMaximoBloco);
        QByteArray entrada;
        while (entrada.size() < n)
            entrada += pedaco(1 + int(gerador() % std::max(1, n / 3 + 1)));
        entrada.truncate(n);
        SCOPED_TRACE(caso);
        const QByteArray esperado = referencia::comprimirReferencia(entrada.constData(), n);
        const QByteArray obtido = compressor.comprimir(entrada);
        ASSERT_EQ(obtido, esperado);
        armazenados += std::uint8_t(obtido[0]) == Lzrw1Kh::FlagArmazenado;
        ASSERT_EQ(Lzrw1Kh::descomprimir(obtido), std::optional<QByteArray>(entrada));

        // Damaged copies: both codecs refuse them or give the same bytes.
        for (int dano = 0; dano < 4; ++dano) {
            QByteArray bloco = obtido;
            if (dano == 3)
                bloco.truncate(int(gerador() % bloco.size()));
            else
                bloco[int(gerador() % bloco.size())] = char(gerador() & 0xFF);
            EXPECT_EQ(Lzrw1Kh::descomprimir(bloco), referencia::descomprimirReferencia(bloco.constData(), int(bloco.size())));
        }
    }
    // The table reached both forms of block.
    EXPECT_GT(armazenados, 0);
    EXPECT_LT(armazenados, 600);
}

TEST(Lzrw1Kh, GruposDaoOsMesmosBytesQueOCodecDeReferencia) {
    // Groups of one to three pieces of unlike kinds and sizes, so that the pieces leave the group's loop at
    // different times: a short piece never enters it, a run near a piece's end closes its word early, a
    // random piece reaches the output limit first.
    std::mt19937 gerador(17);
    // Kind 1 ends in up to 700 'Z' bytes, a run that closes near the piece's end.
    const auto pedaco = [&gerador](int tipo, int n) {
        switch (tipo) {
        case 0:
            return pareceTexto(n, gerador());
        case 1:
            return pareceTexto(std::max(0, n - 700), gerador()) + QByteArray(std::min(n, 700), 'Z');
        case 2:
            return aleatorios(n, gerador());
        case 3:
            return QByteArray(n, char(gerador() & 0xFF));
        default: {
            QByteArray b(n, '\0');
            for (int i = 0; i < n; i += 1 + int(gerador() % 64))
                b[i] = char(gerador() & 0xFF);
            return b;
        }
        }
    };
    Lzrw1Kh compressor;
    for (int caso = 0; caso < 300; ++caso) {
        SCOPED_TRACE(caso);
        // Group sizes cycle from 1 up to BlocosPorGrupo.
        const int quantos = 1 + caso % Lzrw1Kh::BlocosPorGrupo;
        QByteArray entradas[Lzrw1Kh::BlocosPorGrupo];
        QByteArray saidas[Lzrw1Kh::BlocosPorGrupo];
        Lzrw1Kh::Pedaco grupo[Lzrw1Kh::BlocosPorGrupo];
        for (int j = 0; j < quantos; ++j) {
            const int tamanhos[] = {1, 17, 400, 20000, Lzrw1Kh::TamanhoMaximoBloco - 1, Lzrw1Kh::TamanhoMaximoBloco};
            const int n = tamanhos[gerador() % std::size(tamanhos)];
            entradas[j] = pedaco(int(gerador() % 5), n);
            // Each output is sized by espacoComprimido. comprimento starts at -1 and is set by the
            // call to the piece's output length, which is read back below.
            saidas[j] = QByteArray(Lzrw1Kh::espacoComprimido(n), '\0');
            grupo[j] = {entradas[j].constData(), n, saidas[j].data(), -1};
        }
        compressor.comprimirGrupoEm(std::span(grupo, std::size_t(quantos)));
        for (int j = 0; j < quantos; ++j) {
            SCOPED_TRACE(j);
            const QByteArray esperado =
                referencia::comprimirReferencia(entradas[j].constData(), int(entradas[j].size()));
            ASSERT_EQ(saidas[j].left(grupo[j].comprimento), esperado);
        }
    }
}

TEST(Lzrw1Kh, GrupoComPedacoForaDoTamanho) {
    const QByteArray texto = pareceTexto(Lzrw1Kh::TamanhoMaximoBloco, 9);
    QByteArray saidas[3] = {QByteArray(Lzrw1Kh::espacoComprimido(Lzrw1Kh::TamanhoMaximoBloco), '\0'),
                            QByteArray(Lzrw1Kh::espacoComprimido(Lzrw1Kh::TamanhoMaximoBloco), '\0'),
                            QByteArray(Lzrw1Kh::espacoComprimido(Lzrw1Kh::TamanhoMaximoBloco), '\0')};
    // The middle piece has no bytes. It must get length 0, like the reference's empty result, and
    // its neighbours must still match the reference; the third piece is the first 5000 bytes of
    // the same text.
    Lzrw1Kh::Pedaco grupo[3] = {{texto.constData(), int(texto.size()), saidas[0].data(), -1},
                                {texto.constData(), 0, saidas[1].data(), -1},
                                {texto.constData(), 5000, saidas[2].data(), -1}};
    Lzrw1Kh compressor;
    compressor.comprimirGrupoEm(grupo);
    EXPECT_EQ(grupo[1].comprimento, 0);
    EXPECT_EQ(saidas[0].left(grupo[0].comprimento), referencia::comprimirReferencia(texto.constData(), int(texto.size())));
    EXPECT_EQ(saidas[2].left(grupo[2].comprimento), referencia::comprimirReferencia(texto.constData(), 5000));
}
