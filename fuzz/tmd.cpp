// TMD files of the card clocks.
#include "apoio.h"
#include "importacao_comum.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    cronvel::fuzz::importarTmd(cronvel::fuzz::bytesDe(dados, tamanho));
    return 0;
}
