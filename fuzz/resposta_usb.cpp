// Replies of the USB cartridge adapter. The first byte picks the operation (collection or erase); the
// rest is what the adapter sends: the block probes, then each block read or erased.
#include "apoio.h"
#include "porta_fuzz.h"

#include "conversor_registros.h"
#include "enlace_usb.h"

#include <QDir>

using namespace cronvel::fuzz;
using namespace cronvel::coletor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    static const QString base = QDir(pastaDoProcesso()).filePath(QStringLiteral("usb"));
    static const QString layout = QDir(pastaDoProcesso()).filePath(QStringLiteral("LayOut Dalvex.ldx"));
    // The layout is saved once into the process folder, outside the usb folder, so removing that
    // folder at the end does not delete it.
    static const bool pronto = cronvel::layout::SalvarLayout(
        layout, cronvel::layout::layoutInicializado(cronvel::layout::FormaLayout::NoveItens)).ok();
    exigir(pronto, "layout padrão");
    // An empty input has no operation byte, and dados[0] and tamanho - 1 below need at least one
    // byte.
    if (tamanho == 0)
        return 0;

    // Everything after the operation byte becomes the adapter's reply stream.
    PortaFuzz porta(bytesDe(dados + 1, tamanho - 1));
    TemposUsb tempos;
    // Every delay is zero and esperar does nothing, so no run sleeps on the adapter's timings.
    tempos.antesDeAbrirMs = tempos.depoisDeFecharMs = tempos.aposSondagemMs = 0;
    tempos.antesDeLerMs = tempos.aposBlocoMs = tempos.aposApagarMs = tempos.limiteRecepcaoMs = 0;
    tempos.esperar = [](int) {};
    EnlaceUsb enlace(porta, QStringLiteral("fuzz"), textoDaChave, tempos);

    ConfiguracaoConversao configuracao;
    configuracao.arquivoSaida = QDir(base).filePath(QStringLiteral("registrosDX.txt"));
    configuracao.arquivoLayout = layout;
    configuracao.pastaDump = QDir(base).filePath(QStringLiteral("dump"));
    MostrarSilencioso mostrar;
    ConversorRegistros conversor(configuracao, mostrar);

    // The parity of the first byte picks the operation: 0x02 collects and 0x03 erases.
    if (dados[0] % 2 == 0) {
        const int convertidos = enlace.coletar(conversor);
        // The upper bound is maximoBlocos times registrosPorBloco, and -1 is also accepted.
        exigir(convertidos >= -1 && convertidos <= EnlaceUsb::maximoBlocos * EnlaceUsb::registrosPorBloco,
               "no máximo os registros de oito blocos");
        exigir(linhasDoLayoutPadrao(ler(configuracao.arquivoSaida)), "as linhas gravadas seguem o layout");
    } else {
        enlace.apagar();
    }
    exigir(!enlace.estadoOperacao().isEmpty(), "cada operação termina com um estado");
    // Removes the output file and dump folder along with the base, so each input starts empty.
    QDir(base).removeRecursively();
    return 0;
}
