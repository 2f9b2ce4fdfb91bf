// Collected files of the normal layout, converted by the layout converter with the default layout.
#include "apoio.h"

#include "layout.h"
#include "texto_arquivo.h"

#include <QDir>
#include <QFile>

using namespace cronvel::fuzz;
using namespace cronvel::layout;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    static const QString origem = QDir(pastaDoProcesso()).filePath(QStringLiteral("origem.txt"));
    static const QString destino = QDir(pastaDoProcesso()).filePath(QStringLiteral("destino.txt"));
    // The default layout is built once per process and reused on every run.
    static const Layout padrao = layoutInicializado(FormaLayout::NoveItens);
    gravar(origem, bytesDe(dados, tamanho));
    // The output file is removed first, so the line count reads only what this run wrote. When
    // nothing is written, ler gives an empty array and the count must be 0.
    QFile::remove(destino);

    const ResultadoConversao r = converterArquivo(origem, destino, padrao);
    exigir(r.erro.isEmpty() || r.erro == mensagemOrigemInvalida(), "só a origem inválida interrompe a conversão");
    exigir(linhasDoTexto(decodificarTexto(ler(destino))).size() == r.linhasGravadas,
           "cada linha contada está no arquivo convertido");
    return 0;
}
