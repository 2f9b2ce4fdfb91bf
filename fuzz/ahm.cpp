// Flexible-schedule files (".AHM"): what loads writes back and loads again to the same grid.
#include "apoio.h"

#include "calc/horariomovel.h"

#include <QDir>

using namespace cronvel::fuzz;
using cronvel::calc::ProgramacaoTurnos;

// The input is saved as HMOVEL.AHM. Whatever carregar leaves in the grid, even after a refusal,
// must save, load back and keep the same days. The paths are static, so the same two files in the
// process folder are reused on every run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    static const QString arquivo = QDir(pastaDoProcesso()).filePath(QStringLiteral("HMOVEL.AHM"));
    static const QString copia = QDir(pastaDoProcesso()).filePath(QStringLiteral("COPIA.AHM"));
    gravar(arquivo, bytesDe(dados, tamanho));

    ProgramacaoTurnos grade;
    const auto lida = grade.carregar(arquivo);
    exigir(lida.ok() || !lida.erro().isEmpty(), "um arquivo recusado diz por quê");
    exigir(grade.salvar(copia).ok(), "a grade lida pode ser salva");
    ProgramacaoTurnos outra;
    exigir(outra.carregar(copia).ok(), "o arquivo salvo pelo programa é lido de volta");
    exigir(outra.dias() == grade.dias(), "salvar e carregar mantém a grade");
    return 0;
}
