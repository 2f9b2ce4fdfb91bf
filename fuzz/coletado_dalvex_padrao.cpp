// Collected punch files of the Dalvex collector, read by the line layout 1 of CRONVEL.INI.
#include "apoio.h"
#include "importacao_comum.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    cronvel::fuzz::importarColetado(cronvel::fuzz::bytesDe(dados, tamanho), cronvel::intake::OrigemColeta::Dalvex, 1);
    return 0;
}
