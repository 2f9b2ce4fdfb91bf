// Blocks of the backup archives' compressor: any block is expanded or refused within the block limit,
// and any piece the archive writer compresses comes back unchanged.
#include "apoio.h"

#include "backup/lzrw1kh.h"

using namespace cronvel::fuzz;
using cronvel::Lzrw1Kh;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QByteArray bytes = bytesDe(dados, tamanho);
    if (const auto saida = Lzrw1Kh::descomprimir(bytes))
        exigir(saida->size() <= Lzrw1Kh::TamanhoMaximoBloco, "um bloco nunca passa do tamanho máximo");

    if (bytes.isEmpty() || bytes.size() > Lzrw1Kh::TamanhoMaximoBloco)
        return 0;
    // One compressor for every input, as the writer keeps one for a whole archive.
    static Lzrw1Kh compressor;
    const QByteArray bloco = compressor.comprimir(bytes);
    exigir(bloco.size() <= bytes.size() + 1, "um bloco ocupa no máximo a entrada e o byte de marca");
    const auto volta = Lzrw1Kh::descomprimir(bloco);
    exigir(volta && *volta == bytes, "o bloco comprimido volta igual à entrada");
    return 0;
}
