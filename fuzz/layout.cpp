// Layout files of the collectors (".ldx" nine items, ".lzb" seven items), then a line formatted and the
// editor's automatic fit run on what was read.
#include "apoio.h"

#include "layout.h"

#include <QDir>

using namespace cronvel::fuzz;
using namespace cronvel::layout;

// Each input is written as entrada.ldx in the process folder and read under both layout forms,
// nine and seven items.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    static const QString arquivo = QDir(pastaDoProcesso()).filePath(QStringLiteral("entrada.ldx"));
    gravar(arquivo, bytesDe(dados, tamanho));

    // A fixed record, formatted before and after the automatic fit, so any change the fit makes to
    // the layout is exercised on the same data.
    TRegistros registro;
    registro.ano = QStringLiteral("2024");
    registro.matricula = QStringLiteral("00000000012345");
    registro.numRelogio = QStringLiteral("01");
    registro.dia = QStringLiteral("05");
    registro.mes = QStringLiteral("03");
    registro.hora = QStringLiteral("07");
    registro.minuto = QStringLiteral("58");

    for (const FormaLayout forma : {FormaLayout::NoveItens, FormaLayout::SeteItens}) {
        const Layout inicial = layoutInicializado(forma);
        Layout layout = inicial;
        // The copy in inicial lets the check prove that a refused read left the layout untouched.
        if (!LerLayout(arquivo, layout).ok()) {
            exigir(layout == inicial, "um layout recusado fica como estava");
            continue;
        }
        exigir(layout.forma == forma && layout.itens.size() == inicial.itens.size(),
               "um layout lido mantém a forma e o número de itens");
        // Results are discarded; only crashes and exigir failures count.
        static_cast<void>(FormatarLinha(registro, layout));
        static_cast<void>(textoPrevisao(layout));
        // Each item is fitted once, with the flag true for even indexes and false for odd ones:
        // items 0, 2 and 4 get true.
        for (int item = 0; item < layout.quantidadeItens(); ++item)
            AjusteAutomatico(layout, item, item % 2 == 0);
        static_cast<void>(FormatarLinha(registro, layout));
    }
    return 0;
}
