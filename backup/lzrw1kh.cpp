#include "lzrw1kh.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cronvel {

namespace {

constexpr int MaiorCorrida = 4095;
constexpr int MenorCorrida = 16;
constexpr int MaiorDistancia = 4095;
constexpr int MaiorCopia = 18;
constexpr int MenorCopia = 3;
/// Entries of a block's hash table; the hash of each position of the block follows them in the same array.
constexpr int TamanhoTabela = 4096;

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

/// One block being compressed: its input and output, where the items stand, and its tables.
struct Bloco {
    const std::uint8_t* in;
    std::uint8_t* out;
    int n;
    int x;
    int y;
    int z;
    int bits;
    std::uint32_t controle;
    std::uint16_t* hash;
    std::uint64_t* inicios;
    const std::uint16_t* chaves;
    /// While x is at most this, 32 bytes remain after a whole word of copies: no read checks the end.
    int fimDaPalavra;
    /// While y is at most this, a whole word of items cannot pass the output limit.
    int saidaDaPalavra;
};

/// Opens the block's first control word and takes the hash of every position in one pass; only the low
/// 16 bits of the product reach the table index.
void iniciar(Bloco& b, const std::uint8_t* in, int n, std::uint8_t* out, std::uint16_t* tabela,
             std::uint64_t* inicios) {
    std::uint16_t* hash = tabela;
    std::uint16_t* chaves = tabela + TamanhoTabela;
    std::fill_n(hash, TamanhoTabela, std::uint16_t(0xFFFF));
    out[0] = Lzrw1Kh::FlagComprimido;
    // The loop stops once the output passes n, but the last step may have added a control word and
    // a run item (6 bytes) beyond that: the caller's room is n + 8.
    b = {in, out, n, 0, 3, 1, 0, 0, hash, inicios, chaves, n - 32 - 16 * MaiorCopia, n - 16 * 4 - 2};
    // While 32 bytes remain every read of the word loop stays inside the input.
    const int fimRapido = n - 32;
    int i = 0;
#if defined(__SSE2__)
    // The key's high byte is a ^ (b >> 4) and its low byte (b << 4) ^ c: sixteen of each are made with byte
    // operations, then paired into sixteen-bit keys.
    const __m128i baixos = _mm_set1_epi8(0x0F);
    const __m128i altos = _mm_set1_epi8(std::int8_t(0xF0));
    const __m128i fator = _mm_set1_epi16(std::int16_t(40543));
    for (; i + 15 <= fimRapido; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 1));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 2));
        const __m128i alto = _mm_xor_si128(a, _mm_and_si128(_mm_srli_epi16(b, 4), baixos));
        const __m128i baixo = _mm_xor_si128(c, _mm_and_si128(_mm_slli_epi16(b, 4), altos));
        const __m128i primeiros = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(baixo, alto), fator), 4);
        const __m128i ultimos = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(baixo, alto), fator), 4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(chaves + i), primeiros);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(chaves + i + 8), ultimos);
    }
#endif
    for (; i <= fimRapido; ++i) {
        const auto chave = std::uint16_t((unsigned(in[i]) << 8) ^ (unsigned(in[i + 1]) << 4) ^ in[i + 2]);
        chaves[i] = std::uint16_t(chave * 40543u) >> 4;
    }
}

/// Whether another whole word of sixteen items fits before the fast end and the output limit.
bool cabePalavra(const Bloco& b) {
    return b.x <= b.fimDaPalavra && b.y <= b.saidaDaPalavra;
}

/// One item of the word loop; its flag bit goes under `marcado`. False when a run took x past the
/// end of the word loop, so that the word closes there.
/// The time of an item is the chain from x to the next x: the hash at x, the table, the candidate's
/// first bytes, their count; the hashes and those bytes are therefore ready before they are needed.
[[gnu::always_inline]] inline bool item(Bloco& b, std::uint32_t& marcado) {
    const std::uint8_t* in = b.in;
    const int x = b.x;
    const std::uint64_t inicio = palavra(in + x);
    const std::uint64_t meio = palavra(in + x + 8);
    // Sixteen equal bytes: bytes 0-8 equal and bytes 7-15 equal.
    if (((inicio ^ palavra(in + x + 1)) | (meio ^ palavra(in + x + 7))) == 0) [[unlikely]] {
        const int corrida = corridaEm(in + x, std::min(b.n - x, MaiorCorrida));
        const int excesso = corrida - MenorCorrida;
        std::uint8_t* out = b.out + b.y;
        out[0] = 0;
        out[1] = std::uint8_t(excesso >> 8);
        out[2] = std::uint8_t(excesso);
        out[3] = in[x];
        b.y += 4;
        b.x = x + corrida;
        marcado = (marcado << 1) | 1;
        return b.x <= b.fimDaPalavra;
    }
    const unsigned h = b.chaves[x];
    const int candidato = b.hash[h];
    // The candidate's first eight bytes come with it, kept when it was entered: a copy of up to
    // seven bytes, or a literal, is decided without reading the input at the candidate.
    const std::uint64_t diferenca = inicio ^ b.inicios[h];
    b.hash[h] = std::uint16_t(x);
    b.inicios[h] = inicio;
    // One unsigned compare: an empty entry (0xFFFF) lies after x, so its distance wraps around.
    if (unsigned(x - candidato - 1) < unsigned(MaiorDistancia)) {
        const int l = diferenca != 0 ? std::countr_zero(diferenca) >> 3
                                     : 8 + iguaisAte10(in + x + 8, in + candidato + 8);
        if (l >= MenorCopia) {
            const int k = (x - candidato) * 16 + (l - MenorCopia);
            b.out[b.y] = std::uint8_t(k >> 8);
            b.out[b.y + 1] = std::uint8_t(k);
            b.y += 2;
            b.x = x + l;
            marcado = (marcado << 1) | 1;
            return true;
        }
    }
    b.out[b.y++] = in[x];
    b.x = x + 1;
    marcado <<= 1;
    return true;
}

/// Closes the word whose items `marcado` flags under its marker bit. When the word is whole and
/// another fits, writes it and opens the next one, as the checked loop opens a word only for an item
/// that follows; otherwise leaves it to the checked loop. True when the word loop goes on.
bool fecharPalavra(Bloco& b, std::uint32_t marcado) {
    b.bits = std::bit_width(marcado) - 1;
    b.controle = marcado & ((1u << b.bits) - 1);
    if (b.bits < 16 || !cabePalavra(b))
        return false;
    b.out[b.z] = std::uint8_t(b.controle >> 8);
    b.out[b.z + 1] = std::uint8_t(b.controle);
    b.z = b.y;
    b.y += 2;
    b.bits = 0;
    b.controle = 0;
    return true;
}

/// A control word at a time while sixteen items can neither pass the fast end nor the output limit:
/// the count of items is the marker bit climbing up the word, and the word's checks are made once for
/// its sixteen items.
void palavras(Bloco& b) {
    if (!cabePalavra(b))
        return;
    for (;;) {
        std::uint32_t marcado = 1;
        for (int i = 0; i < 16; ++i)
            if (!item(b, marcado))
                break;
        if (!fecharPalavra(b, marcado))
            return;
    }
}

/// One bit for each of the first 18 bytes at `a` and `c`, set where they are equal; both hold 32 bytes.
[[gnu::always_inline]] inline unsigned bytesIguais(const std::uint8_t* a, const std::uint8_t* c) {
#if defined(__SSE2__)
    // Bytes 0-15, then bytes 2-17 over them.
    const auto igual = [](const std::uint8_t* p, const std::uint8_t* q) {
        return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)))));
    };
    return igual(a, c) | (igual(a + 2, c + 2) << 2);
#else
    unsigned iguais = 0;
    for (int i = 0; i < MaiorCopia; ++i)
        iguais |= unsigned(a[i] == c[i]) << i;
    return iguais;
#endif
}

/// Where one block of a group stands while its word is open: its input and tables, the input and output
/// positions, and the flags of the word's items under their marker bit; the rest stays in its Bloco.
struct Passo {
    const std::uint8_t* in;
    /// The block's hash table, which the hash of each position follows.
    std::uint16_t* hash;
    std::ptrdiff_t x;
    std::uint8_t* o;
    std::uint32_t marcado;
};

Passo abrirPasso(const Bloco& b) {
    return {b.in, b.hash, b.x, b.out + b.y, 1};
}

/// Closes the word of a group's block through fecharPalavra; true when the word loop goes on.
bool fecharPasso(Bloco& b, const Passo& p) {
    b.x = int(p.x);
    b.y = int(p.o - b.out);
    return fecharPalavra(b, p.marcado);
}

/// One item of the word loop of a block of a group, as item() decides it but without a jump between a
/// copy and a literal: both are worked out and the choice is made with masks. A jump that goes either way
/// throws away the work of the other blocks too, which is the work the group is there to overlap.
/// False when a run took x past the end of the word loop, so that the word closes there.
[[gnu::always_inline]] inline bool itemSemDesvio(const Bloco& b, Passo& p) {
    const std::uint8_t* in = p.in;
    const std::ptrdiff_t x = p.x;
    const std::uint64_t inicio = palavra(in + x);
    // Sixteen equal bytes: bytes 0-8 equal and bytes 7-15 equal. A test on the first eight alone would be
    // cheaper, but eight equal bytes are common (zero-filled fields of text) and each one taken would be a
    // jump the wrong way.
    if (((inicio ^ palavra(in + x + 1)) | (palavra(in + x + 8) ^ palavra(in + x + 7))) == 0) [[unlikely]] {
        const int corrida = corridaEm(in + x, std::min(b.n - int(x), MaiorCorrida));
        const int excesso = corrida - MenorCorrida;
        p.o[0] = 0;
        p.o[1] = std::uint8_t(excesso >> 8);
        p.o[2] = std::uint8_t(excesso);
        p.o[3] = in[x];
        p.o += 4;
        p.x = x + corrida;
        p.marcado = (p.marcado << 1) | 1;
        return p.x <= b.fimDaPalavra;
    }
    const unsigned h = p.hash[TamanhoTabela + x];
    const std::ptrdiff_t candidato = p.hash[h];
    p.hash[h] = std::uint16_t(x);
    const std::ptrdiff_t distancia = x - candidato;
    const unsigned perto = -unsigned(std::size_t(distancia - 1) < std::size_t(MaiorDistancia));
    // An empty entry (past x) compares x with itself, which reads only bytes the word loop may read. A far
    // one counts no equal byte. The count is of the equal bytes from the start, at most 18; a copy is
    // there when the first three are equal, a test made beside the count.
    const unsigned iguais = bytesIguais(in + x, in + std::min(candidato, x)) & perto;
    const std::size_t l = unsigned(std::countr_zero(~iguais | (1u << MaiorCopia)));
    const std::size_t copia = 0 - std::size_t(((iguais & 7u) + 1) >> 3);
    const int k = int(distancia) * 16 + int(l) - MenorCopia;
    // Both bytes of a copy in one store, high byte first; a literal stores its byte and one that the next
    // item overwrites.
    const auto doItem = std::uint16_t(std::rotl(std::uint16_t(k), 8));
    const auto literal = std::uint16_t(inicio);
    const auto valor = std::uint16_t(literal ^ ((literal ^ doItem) & std::uint16_t(copia)));
    std::memcpy(p.o, &valor, 2);
    p.o += 1;
    p.o -= std::ptrdiff_t(copia);
    p.x = x + 1 + std::ptrdiff_t((l - 1) & copia);
    p.marcado = p.marcado * 2 - std::uint32_t(copia);
    return true;
}

void palavrasDe(Bloco* const* blocos, int quantos);

/// The word loop of N independent blocks at once, item by item in turn: the chain of each item (hash,
/// table, candidate, count) is a wait on memory, and the other blocks' items run in that wait. All N
/// start at a word of their own that fits whole. A block leaves where the word loop of one block would,
/// and the others go on as a smaller group.
/// When the N blocks' tables lie one after the other from `tabelas`, in the blocks' order, they are
/// reached from that one pointer, which leaves a register to each block's positions.
template <int N, bool Contiguas = false>
void palavrasEmGrupo(Bloco* const* blocos, std::uint16_t* tabelas = nullptr) {
    Bloco* bs[N];
    std::copy_n(blocos, N, bs);
    for (;;) {
        Passo p[N];
        for (int j = 0; j < N; ++j) {
            p[j] = abrirPasso(*bs[j]);
            if constexpr (Contiguas)
                p[j].hash = tabelas + j * (TamanhoTabela + Lzrw1Kh::TamanhoMaximoBloco);
        }
        // The blocks take their items in step, so the first block's marker bit counts every word.
        int curto = -1;
        do {
#pragma GCC unroll 3
            for (int j = 0; j < N; ++j)
                if (!itemSemDesvio(*bs[j], p[j])) [[unlikely]] {
                    curto = j;
                    break;
                }
        } while (curto < 0 && p[0].marcado < 0x10000u);
        Bloco* seguem[N];
        int m = 0;
        for (int j = 0; j < N; ++j) {
            // After a run closed one word short, each other block finishes its word alone.
            if (curto >= 0 && j != curto)
                while (p[j].marcado < 0x10000u && itemSemDesvio(*bs[j], p[j])) {
                }
            if (fecharPasso(*bs[j], p[j]))
                seguem[m++] = bs[j];
        }
        if (m < N) {
            palavrasDe(seguem, m);
            return;
        }
    }
}

void palavrasDe(Bloco* const* blocos, int quantos) {
    static_assert(Lzrw1Kh::BlocosPorGrupo == 3, "a group of each size up to BlocosPorGrupo is made here");
    switch (quantos) {
    case 3: return palavrasEmGrupo<3>(blocos);
    case 2: return palavrasEmGrupo<2>(blocos);
    case 1: return palavrasEmGrupo<1>(blocos);
    default: return;
    }
}

/// The checked loop, item by item to the end of the block; then the block's last control word, and
/// the input stored when compressing did not pay. The block's length.
int terminar(Bloco& b) {
    const std::uint8_t* in = b.in;
    std::uint8_t* out = b.out;
    const int n = b.n;
    int x = b.x;
    int y = b.y;
    int z = b.z;
    int bits = b.bits;
    std::uint32_t controle = b.controle;
    std::uint16_t* hash = b.hash;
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
            const std::uint16_t candidato = hash[h];
            hash[h] = std::uint16_t(x);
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
        out[0] = Lzrw1Kh::FlagArmazenado;
        std::memcpy(out + 1, in, std::size_t(n));
        return n + 1;
    }
    return y;
}

} // namespace

int Lzrw1Kh::comprimirEm(const char* dados, int n, char* destino) {
    if (n < 1 || n > TamanhoMaximoBloco)
        return 0;
    Bloco b;
    iniciar(b, reinterpret_cast<const std::uint8_t*>(dados), n, reinterpret_cast<std::uint8_t*>(destino),
            m_tabela.data(), m_inicios.data());
    palavras(b);
    return terminar(b);
}

void Lzrw1Kh::comprimirGrupoEm(std::span<Pedaco> pedacos) {
    Bloco blocos[BlocosPorGrupo];
    Bloco* emPalavras[BlocosPorGrupo];
    int quantos = 0;
    int emGrupo = 0;
    for (Pedaco& pedaco : pedacos.first(std::min<std::size_t>(pedacos.size(), BlocosPorGrupo))) {
        pedaco.comprimento = 0;
        if (pedaco.n < 1 || pedaco.n > TamanhoMaximoBloco)
            continue;
        Bloco& b = blocos[quantos];
        iniciar(b, reinterpret_cast<const std::uint8_t*>(pedaco.dados), pedaco.n,
                reinterpret_cast<std::uint8_t*>(pedaco.destino),
                m_tabela.data() + quantos * (TamanhoTabela + TamanhoMaximoBloco), nullptr);
        ++quantos;
        if (cabePalavra(b))
            emPalavras[emGrupo++] = &b;
    }
    if (emGrupo == BlocosPorGrupo)
        palavrasEmGrupo<BlocosPorGrupo, true>(emPalavras, m_tabela.data());
    else
        palavrasDe(emPalavras, emGrupo);
    int j = 0;
    for (Pedaco& pedaco : pedacos.first(std::min<std::size_t>(pedacos.size(), BlocosPorGrupo)))
        if (pedaco.n >= 1 && pedaco.n <= TamanhoMaximoBloco)
            pedaco.comprimento = terminar(blocos[j++]);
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
