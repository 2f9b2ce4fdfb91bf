// The settings exchange files of the Dalvex collector (date and time, operation and siren schedules):
// what is read turns into the clock's payloads, and writes back to text that reads the same.
#include "apoio.h"

#include "texto_arquivo.h"
#include "troca_configuracoes.h"

using namespace cronvel::fuzz;
using namespace cronvel::coletor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString texto = cronvel::layout::decodificarTexto(bytesDe(dados, tamanho));

    if (const auto dataHora = lerTextoDataHora(texto)) {
        exigir(lerTextoDataHora(textoDataHora(*dataHora)) == dataHora, "data e hora voltam iguais");
        static_cast<void>(payloadDataHora(*dataHora));
    }
    if (const auto operacao = lerTextoOperacao(texto)) {
        exigir(lerTextoOperacao(textoOperacao(*operacao)) == operacao, "o horário de operação volta igual");
        for (int bloco = 0; bloco < 10; ++bloco)
            exigir(payloadBlocoOperacao(*operacao, bloco).size() == 26, "um bloco de operação tem 26 bytes");
    }
    if (const auto sirene = lerTextoSirene(texto)) {
        exigir(lerTextoSirene(textoSirene(*sirene)) == sirene, "o horário da sirene volta igual");
        for (int bloco = 0; bloco < 10; ++bloco)
            exigir(payloadBlocoSirene(*sirene, bloco).size() == 21, "um bloco de sirene tem 21 bytes");
    }
    return 0;
}
