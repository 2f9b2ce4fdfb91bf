#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace cronvel {

/// Block compressor of the backup archives (LZRW1/KH): one block of 1 to 32 773 bytes in, one
/// flagged block out; the hash table is kept by the object and reused for every block.
class Lzrw1Kh {
public:
    /// Largest piece of a file that goes into one block.
    static constexpr int TamanhoMaximoBloco = 32773;
    /// First byte of a block: the items that follow describe the input.
    static constexpr std::uint8_t FlagComprimido = 0x40;
    /// First byte of a block: the input follows unchanged.
    static constexpr std::uint8_t FlagArmazenado = 0x80;
    /// Room a compressed block of `n` input bytes may need while it is written.
    static constexpr int espacoComprimido(int n) { return n + 8; }
    /// Room the expansion of a block needs: one whole piece and a margin for wide copies.
    static constexpr int EspacoExpandido = TamanhoMaximoBloco + 32;

    /// Compresses `n` bytes (1 to TamanhoMaximoBloco); stores them when compressing would not pay.
    QByteArray comprimir(const char* dados, int n);
    /// Compresses one piece held in a byte array.
    QByteArray comprimir(const QByteArray& dados) { return comprimir(dados.constData(), int(dados.size())); }
    /// Compresses `n` bytes into `destino` (espacoComprimido(n) bytes); the block's length, 0 when `n`
    /// is out of range.
    int comprimirEm(const char* dados, int n, char* destino);
    /// Most blocks comprimirGrupoEm compresses at once.
    static constexpr int BlocosPorGrupo = 3;
    /// One block of a group: `n` bytes at `dados` in, the block at `destino` (espacoComprimido(n) bytes)
    /// out, and its length, 0 when `n` is out of range.
    struct Pedaco {
        const char* dados = nullptr;
        int n = 0;
        char* destino = nullptr;
        int comprimento = 0;
    };
    /// Compresses up to BlocosPorGrupo independent blocks at once, each as comprimirEm would (the same
    /// bytes), in less time than one after the other; pieces past BlocosPorGrupo are left untouched.
    void comprimirGrupoEm(std::span<Pedaco> pedacos);

    /// Expands one block; nothing when the block is damaged (bad flag, an item past the end, a
    /// reference before the start, or more than TamanhoMaximoBloco bytes of output).
    static std::optional<QByteArray> descomprimir(const char* bloco, int m);
    /// Expands one block held in a byte array.
    static std::optional<QByteArray> descomprimir(const QByteArray& bloco) {
        return descomprimir(bloco.constData(), int(bloco.size()));
    }
    /// Expands one block into `destino` (EspacoExpandido bytes); the number of bytes, -1 when damaged.
    static int descomprimirEm(const char* bloco, int m, char* destino);

private:
    /// For each block of a group, its hash table (the last position of each hash) and then the hash of
    /// each of its positions.
    std::vector<std::uint16_t> m_tabela =
        std::vector<std::uint16_t>(BlocosPorGrupo * (4096 + TamanhoMaximoBloco));
    /// The first eight bytes of the input at each position held in the first hash table, while one block
    /// is compressed alone.
    std::vector<std::uint64_t> m_inicios = std::vector<std::uint64_t>(4096);
};

} // namespace cronvel
