#include "lzrw1kh.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace cronvel {

namespace {

constexpr int MaiorCorrida = 4095;
constexpr int MenorCorrida = 16;
constexpr int MaiorDistancia = 4095;
constexpr int MaiorCopia = 18;
constexpr int MenorCopia = 3;

// Equal bytes are found eight at a time: the first differing byte of a word is its lowest one.
static_assert(std::endian::native == std::endian::little, "the wide compares read words little-endian");

std::uint64_t palavra(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

/// How many of the first `limite` bytes of `a` and `b` are equal, from the start.
int iguais(const std::uint8_t* a, const std::uint8_t* b, int limite) {
    int k = 0;
    while (k + 8 <= limite) {
        if (const std::uint64_t diferenca = palavra(a + k) ^ palavra(b + k))
            return k + std::countr_zero(diferenca) / 8;
        k += 8;
    }
    while (k < limite && a[k] == b[k])
        ++k;
    return k;
}

/// How many of the first 18 bytes of `a` and `b` are equal, from the start; both hold 18 bytes.
int iguaisAte18(const std::uint8_t* a, const std::uint8_t* b) {
    const int l0 = std::countr_zero(palavra(a) ^ palavra(b)) / 8;
    if (l0 < 8)
        return l0;
    const int l1 = std::countr_zero(palavra(a + 8) ^ palavra(b + 8)) / 8;
    if (l1 < 8)
        return 8 + l1;
    std::uint16_t fimA;
    std::uint16_t fimB;
    std::memcpy(&fimA, a + 16, 2);
    std::memcpy(&fimB, b + 16, 2);
    return 16 + std::countr_zero(std::uint32_t(std::uint16_t(fimA ^ fimB)) | 0x10000u) / 8;
}

/// How many of the first 10 bytes of `a` and `b` are equal, from the start; both hold 10 bytes.
int iguaisAte10(const std::uint8_t* a, const std::uint8_t* b) {
    const int l0 = std::countr_zero(palavra(a) ^ palavra(b)) / 8;
    if (l0 < 8)
        return l0;
    std::uint16_t fimA;
    std::uint16_t fimB;
    std::memcpy(&fimA, a + 8, 2);
    std::memcpy(&fimB, b + 8, 2);
    return 8 + std::countr_zero(std::uint32_t(std::uint16_t(fimA ^ fimB)) | 0x10000u) / 8;
}

/// Length of the run of p[0] that starts at p, at most `limite` (at least 1).
int corridaEm(const std::uint8_t* p, int limite) {
    if (limite < 2 || p[1] != p[0])
        return 1;
    const std::uint64_t padrao = 0x0101010101010101ull * p[0];
    int s = 2;
    while (s + 8 <= limite) {
        if (const std::uint64_t diferenca = palavra(p + s) ^ padrao)
            return s + std::countr_zero(diferenca) / 8;
        s += 8;
    }
    while (s < limite && p[s] == p[0])
        ++s;
    return s;
}

/// Copies `comprimento` (3 to 18) bytes from `distancia` bytes back to `alvo`; up to 24 bytes are written,
/// those past the copy lie where later output or the margin goes.
void copiar(std::uint8_t* alvo, int distancia, int comprimento) {
    const std::uint8_t* fonte = alvo - distancia;
    if (distancia >= 16) [[likely]] {
        // Sixteen then eight bytes never read a byte this copy has not yet written.
        std::memcpy(alvo, fonte, 16);
        std::memcpy(alvo + 16, fonte + 16, 8);
    } else if (distancia >= 8) {
        std::memcpy(alvo, fonte, 8);
        std::memcpy(alvo + 8, fonte + 8, 8);
        std::memcpy(alvo + 16, fonte + 16, 8);
    } else if (distancia == 1) {
        const std::uint64_t repetido = 0x0101010101010101ull * *fonte;
        std::memcpy(alvo, &repetido, 8);
        std::memcpy(alvo + 8, &repetido, 8);
        std::memcpy(alvo + 16, &repetido, 8);
    } else {
        // The copy overlaps the bytes it produces, so it runs byte by byte.
        for (int i = 0; i < comprimento; ++i)
            alvo[i] = fonte[i];
    }
}

/// Expands whole control words while the input holds sixteen items of up to four bytes (and the sixteen
/// bytes a literal move reads) and the output has room for sixteen copies: no item checks the ends then.
/// Starts and stops where the checked loop expects: `x` at the items of the word `controle` with `bits`
/// of them left. False when the block is damaged.
bool expandirPalavras(const std::uint8_t* in, int m, std::uint8_t* out, int& x, int& tamanho,
                      std::uint32_t& controle, int& bits) {
    constexpr int SaidaDeUmaPalavra = 16 * MaiorCopia;
    while (x + 16 * 4 + 16 <= m && tamanho + SaidaDeUmaPalavra <= Lzrw1Kh::TamanhoMaximoBloco) {
        // The word's bits sit on top of a marker bit: the zeros above the next item count its literals,
        // and the word ends when only the marker is left. Literals move sixteen bytes at a time whatever
        // their number; the bytes written past them are overwritten by what follows or lie in the margin.
        std::uint32_t itens = (controle << 16) | 0x8000u;
        for (;;) {
            const int literais = std::countl_zero(itens);
            std::memcpy(out + tamanho, in + x, 16);
            tamanho += literais;
            x += literais;
            itens <<= literais;
            if (itens == 0x80000000u)
                break;
            itens <<= 1;
            const std::uint8_t a = in[x];
            const std::uint8_t b = in[x + 1];
            if (a == 0 && b < 16) [[unlikely]] {
                const int corrida = ((int(b) << 8) | in[x + 2]) + MenorCorrida;
                if (tamanho + corrida > Lzrw1Kh::TamanhoMaximoBloco)
                    return false;
                std::memset(out + tamanho, in[x + 3], std::size_t(corrida));
                tamanho += corrida;
                x += 4;
                if (tamanho + SaidaDeUmaPalavra > Lzrw1Kh::TamanhoMaximoBloco) {
                    // Too near the end for unchecked copies: the rest of the word goes to the checked loop.
                    const int lidos = std::countr_zero(itens) - 15;
                    bits = 16 - lidos;
                    controle = (itens >> 16) & (0xFFFFu << lidos) & 0xFFFFu;
                    return true;
                }
                continue;
            }
            const int distancia = int(a) * 16 + (b >> 4);
            if (distancia > tamanho)
                return false;
            const int comprimento = (b & 0x0F) + MenorCopia;
            copiar(out + tamanho, distancia, comprimento);
            tamanho += comprimento;
            x += 2;
        }
        if (x + 2 >= m) {
            // At the end, or a control word cut short: the checked loop tells them apart.
            bits = 0;
            return true;
        }
        controle = (std::uint32_t(in[x]) << 8) | in[x + 1];
        x += 2;
    }
    return true;
}

} // namespace

int Lzrw1Kh::comprimirEm(const char* dados, int n, char* destino) {
    if (n < 1 || n > TamanhoMaximoBloco)
        return 0;
    const auto* in = reinterpret_cast<const std::uint8_t*>(dados);
    auto* out = reinterpret_cast<std::uint8_t*>(destino);
    m_hash.fill(Vazio);

    // The loop stops once the output passes n, but the last step may have added a control word and
    // a run item (6 bytes) beyond that: the caller's room is n + 8.
    out[0] = FlagComprimido;
    int x = 0;
    int y = 3;
    int z = 1;
    int bits = 0;
    std::uint32_t controle = 0;

    // While 32 bytes remain every read below stays inside the input, so no step checks the end. The time
    // of a step is the chain from x to the next x: the hash at x, the table, the bytes at the candidate,
    // their count; the hashes and the candidate's first bytes are therefore ready before they are needed.
    const int fimRapido = n - 32;
    // The hash of every position is taken in one pass the compiler turns into vector code; only the low
    // 16 bits of the product reach the table index.
    std::uint16_t* chaves = m_chaves.data();
    for (int i = 0; i <= fimRapido; ++i) {
        const auto chave = std::uint16_t((unsigned(in[i]) << 8) ^ (unsigned(in[i + 1]) << 4) ^ in[i + 2]);
        chaves[i] = std::uint16_t(chave * 40543u) >> 4;
    }
    std::uint64_t* inicios = m_inicios.data();
    // A control word at a time while sixteen items can neither pass the fast end nor the output
    // limit: the count of items is the marker bit climbing up the word, and the word's checks are
    // made once for its sixteen items.
    const int fimDaPalavra = fimRapido - 16 * MaiorCopia;
    const int saidaDaPalavra = n - 16 * 4 - 2;
    while (x <= fimDaPalavra && y <= saidaDaPalavra) {
        std::uint32_t marcado = 1;
        for (int item = 0; item < 16; ++item) {
            const std::uint64_t inicio = palavra(in + x);
            const std::uint64_t meio = palavra(in + x + 8);
            // Sixteen equal bytes: bytes 0-8 equal and bytes 7-15 equal.
            if (((inicio ^ palavra(in + x + 1)) | (meio ^ palavra(in + x + 7))) == 0) [[unlikely]] {
                const int corrida = corridaEm(in + x, std::min(n - x, MaiorCorrida));
                const int excesso = corrida - MenorCorrida;
                out[y] = 0;
                out[y + 1] = std::uint8_t(excesso >> 8);
                out[y + 2] = std::uint8_t(excesso);
                out[y + 3] = in[x];
                y += 4;
                x += corrida;
                marcado = (marcado << 1) | 1;
                if (x > fimDaPalavra)
                    break;
                continue;
            }
            const unsigned h = chaves[x];
            const int candidato = m_hash[h];
            // The candidate's first eight bytes come with it, kept when it was entered: a copy of up to
            // seven bytes, or a literal, is decided without reading the input at the candidate.
            const std::uint64_t diferenca = inicio ^ inicios[h];
            m_hash[h] = std::uint16_t(x);
            inicios[h] = inicio;
            // One unsigned compare: an empty entry (0xFFFF) lies after x, so its distance wraps around.
            if (unsigned(x - candidato - 1) < unsigned(MaiorDistancia)) {
                const int l = diferenca != 0 ? std::countr_zero(diferenca) >> 3
                                             : 8 + iguaisAte10(in + x + 8, in + candidato + 8);
                if (l >= MenorCopia) {
                    const int k = (x - candidato) * 16 + (l - MenorCopia);
                    out[y] = std::uint8_t(k >> 8);
                    out[y + 1] = std::uint8_t(k);
                    y += 2;
                    x += l;
                    marcado = (marcado << 1) | 1;
                    continue;
                }
            }
            out[y++] = in[x++];
            marcado <<= 1;
        }
        bits = std::bit_width(marcado) - 1;
        controle = marcado & ((1u << bits) - 1);
        // The next word is opened here only when the loop goes on, as the checked loop opens it only
        // for an item that follows.
        if (bits < 16 || x > fimDaPalavra || y > saidaDaPalavra)
            break;
        out[z] = std::uint8_t(controle >> 8);
        out[z + 1] = std::uint8_t(controle);
        z = y;
        y += 2;
        bits = 0;
        controle = 0;
    }

    while (x < n && y <= n) {
        if (bits > 15) {
            out[z] = std::uint8_t(controle >> 8);
            out[z + 1] = std::uint8_t(controle);
            z = y;
            y += 2;
            bits = 0;
            controle = 0;
        }
        const int resta = n - x;
        const int corrida = corridaEm(in + x, std::min(resta, MaiorCorrida));
        if (corrida >= MenorCorrida) {
            const int excesso = corrida - MenorCorrida;
            out[y] = 0;
            out[y + 1] = std::uint8_t(excesso >> 8);
            out[y + 2] = std::uint8_t(excesso);
            out[y + 3] = in[x];
            y += 4;
            x += corrida;
            controle = (controle << 1) | 1;
            ++bits;
            continue;
        }
        // Fewer than three bytes left can never make a copy, so the hash (which reads three bytes)
        // is not taken there; the table is rebuilt for each block, so nothing later misses the entry.
        if (resta >= MenorCopia) {
            std::uint32_t h = (((std::uint32_t(in[x]) << 4) ^ in[x + 1]) << 4) ^ in[x + 2];
            h = ((h * 40543u) >> 4) & 0xFFF;
            const std::uint16_t candidato = m_hash[h];
            m_hash[h] = std::uint16_t(x);
            if (unsigned(x - candidato - 1) < unsigned(MaiorDistancia)) {
                const int l = resta >= MaiorCopia ? iguaisAte18(in + x, in + candidato)
                                                  : iguais(in + x, in + candidato, resta);
                if (l >= MenorCopia) {
                    const int k = (x - candidato) * 16 + (l - MenorCopia);
                    out[y] = std::uint8_t(k >> 8);
                    out[y + 1] = std::uint8_t(k);
                    y += 2;
                    x += l;
                    controle = (controle << 1) | 1;
                    ++bits;
                    continue;
                }
            }
        }
        out[y++] = in[x++];
        controle <<= 1;
        ++bits;
    }
    controle <<= 16 - bits;
    out[z] = std::uint8_t(controle >> 8);
    out[z + 1] = std::uint8_t(controle);

    if (y > n) {
        out[0] = FlagArmazenado;
        std::memcpy(out + 1, dados, std::size_t(n));
        return n + 1;
    }
    return y;
}

QByteArray Lzrw1Kh::comprimir(const char* dados, int n) {
    if (n < 1 || n > TamanhoMaximoBloco)
        return {};
    QByteArray saida(espacoComprimido(n), Qt::Uninitialized);
    saida.resize(comprimirEm(dados, n, saida.data()));
    return saida;
}

int Lzrw1Kh::descomprimirEm(const char* bloco, int m, char* destino) {
    if (m < 2)
        return -1;
    const auto* in = reinterpret_cast<const std::uint8_t*>(bloco);
    auto* out = reinterpret_cast<std::uint8_t*>(destino);
    if (in[0] == FlagArmazenado) {
        if (m - 1 > TamanhoMaximoBloco)
            return -1;
        std::memcpy(out, in + 1, std::size_t(m - 1));
        return m - 1;
    }
    if (in[0] != FlagComprimido || m < 4)
        return -1;

    int tamanho = 0;
    std::uint32_t controle = (std::uint32_t(in[1]) << 8) | in[2];
    int bits = 16;
    int x = 3;

    if (!expandirPalavras(in, m, out, x, tamanho, controle, bits))
        return -1;
    while (x < m) {
        if (bits == 0) {
            // A control word needs both its bytes and at least one item after it.
            if (x + 2 >= m)
                return -1;
            controle = (std::uint32_t(in[x]) << 8) | in[x + 1];
            x += 2;
            bits = 16;
        }
        if (!(controle & 0x8000)) {
            // Consecutive literals move together: as many as the zero bits on top of the control word.
            const int literais = std::min({std::countl_zero(std::uint16_t(controle)), bits, m - x});
            if (tamanho + literais > TamanhoMaximoBloco)
                return -1;
            if (x + 16 <= m)
                std::memcpy(out + tamanho, in + x, 16);
            else
                std::memcpy(out + tamanho, in + x, std::size_t(literais));
            tamanho += literais;
            x += literais;
            controle = (controle << literais) & 0xFFFF;
            bits -= literais;
            continue;
        }
        if (x + 2 > m)
            return -1;
        const std::uint8_t a = in[x];
        const std::uint8_t b = in[x + 1];
        if (a == 0 && (b >> 4) == 0) {
            if (x + 4 > m)
                return -1;
            const int corrida = ((int(b) << 8) | in[x + 2]) + MenorCorrida;
            if (tamanho + corrida > TamanhoMaximoBloco)
                return -1;
            std::memset(out + tamanho, in[x + 3], std::size_t(corrida));
            tamanho += corrida;
            x += 4;
        } else {
            const int distancia = int(a) * 16 + (b >> 4);
            const int comprimento = (b & 0x0F) + MenorCopia;
            if (distancia > tamanho || tamanho + comprimento > TamanhoMaximoBloco)
                return -1;
            copiar(out + tamanho, distancia, comprimento);
            tamanho += comprimento;
            x += 2;
        }
        controle = (controle << 1) & 0xFFFF;
        --bits;
    }
    return tamanho == 0 ? -1 : tamanho;
}

std::optional<QByteArray> Lzrw1Kh::descomprimir(const char* bloco, int m) {
    QByteArray saida(EspacoExpandido, Qt::Uninitialized);
    const int tamanho = descomprimirEm(bloco, m, saida.data());
    if (tamanho < 0)
        return std::nullopt;
    saida.resize(tamanho);
    return saida;
}

} // namespace cronvel
