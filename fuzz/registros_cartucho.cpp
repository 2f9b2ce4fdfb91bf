// Records of the clocks' memories as the collectors decode them: the input as a raw dump file of the
// Dalvex collector (11-byte records and the clock number), and as 4-byte Zumbel cartridge records.
#include "apoio.h"
#include "porta_fuzz.h"

#include "conversor_registros.h"
#include "registros_cartucho.h"

#include <QDir>
#include <QFile>

using namespace cronvel::fuzz;
using namespace cronvel::coletor;
using namespace cronvel::layout;

namespace {

// True only for exactly two characters that are both digits, so "5" and "123" fail.
bool doisAlgarismos(const QString& texto) {
    return texto.size() == 2 && texto[0].isDigit() && texto[1].isDigit();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    // The statics are built once per process. pronto records whether the folder was created and
    // the default nine-item layout saved, and that result is checked on every input.
    static const QString base = QDir(pastaDoProcesso()).filePath(QStringLiteral("cartucho"));
    static const QString layout = QDir(pastaDoProcesso()).filePath(QStringLiteral("LayOut Dalvex.ldx"));
    static const bool pronto =
        QDir().mkpath(base) && SalvarLayout(layout, layoutInicializado(FormaLayout::NoveItens)).ok();
    static const Layout seteItens = layoutInicializado(FormaLayout::SeteItens);
    exigir(pronto, "layout padrão");
    const QByteArray bytes = bytesDe(dados, tamanho);

    // The whole input becomes the raw dump entrada.brx inside the cartucho folder.
    const QString dump = QDir(base).filePath(QStringLiteral("entrada.brx"));
    gravar(dump, bytes);
    ConfiguracaoConversao configuracao;
    configuracao.arquivoSaida = QDir(base).filePath(QStringLiteral("registrosDX.txt"));
    configuracao.arquivoLayout = layout;
    configuracao.pastaDump = base;
    MostrarSilencioso mostrar;
    ConversorRegistros conversor(configuracao, mostrar);
    const bool convertido = conversor.converterDump(dump);
    // The output file is read even when the conversion failed, so partial output must also follow
    // the default layout.
    const QByteArray saida = ler(configuracao.arquivoSaida);
    exigir(linhasDoLayoutPadrao(saida), "as linhas gravadas seguem o layout");
    // A failed conversion that counted lines must have left them in the file; a successful one or
    // one with zero lines passes regardless.
    exigir(convertido || conversor.linhasGravadas() == 0 || !saida.isEmpty(), "as linhas contadas estão no arquivo");
    // Removing the output makes the next input start without earlier lines.
    QFile::remove(configuracao.arquivoSaida);

    // Walks the input in whole cartridge records and drops a trailing partial one. With a record
    // size of 4, a 10-byte input gives records at offsets 0 and 4, and the last 2 bytes are
    // skipped.
    for (qsizetype inicio = 0; inicio + cronvel::cartucho::tamanhoRegistroCartucho <= bytes.size();
         inicio += cronvel::cartucho::tamanhoRegistroCartucho) {
        const auto* registro = reinterpret_cast<const quint8*>(bytes.constData() + inicio);
        const auto normalizado = cronvel::cartucho::ConverterRegistro(registro);
        // Records that do not normalize, or do not assemble into text, are skipped without a
        // check.
        if (!normalizado)
            continue;
        const auto texto = cronvel::cartucho::MontarRegistro(*normalizado);
        if (!texto)
            continue;
        exigir(doisAlgarismos(texto->dia) && doisAlgarismos(texto->mes) && doisAlgarismos(texto->hora) &&
                   doisAlgarismos(texto->minuto),
               "dia, mês, hora e minuto de dois algarismos");
        // The year must be four characters starting with "20".
        exigir(texto->ano.size() == 4 && texto->ano.startsWith(QStringLiteral("20")), "ano de 2000 a 2099");
        // Formatted with the seven-item layout; the result is discarded.
        static_cast<void>(FormatarLinha(*texto, seteItens));
    }
    return 0;
}
