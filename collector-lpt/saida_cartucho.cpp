/*
 * Writes a collection's results to disk: the raw dump of the records read, and the output text
 * file with one formatted line per accepted record. Both writers cap the record count by the
 * buffer size, so a count larger than the data covers only what is there. The output writer builds
 * every line in memory first and appends them in one write, so a failure leaves the file as it
 * was.
 */
#include "saida_cartucho.h"
#include "layout.h"
#include "registros_cartucho.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace cronvel::cartucho {

namespace {

qsizetype bytesDosRegistros(const QByteArray& buffer, int registros) {
    // Gives the bytes covered by `registros` records, clamped to the buffer: 5 records in a
    // 12-byte buffer give 12, and a negative count gives 0. Widening to qsizetype before
    // multiplying keeps the product from overflowing int.
    return std::clamp<qsizetype>(qsizetype(registros) * tamanhoRegistroCartucho, 0, buffer.size());
}

} // namespace

QString GravarDump(const QByteArray& buffer, int registros, const QString& pasta, const QDateTime& quando) {
    const QDir dir(pasta);
    const QString base = quando.toString(QStringLiteral("yyyyMMddhhmmss"));
    // Two collections in one second must not share a dump: the second would replace the first.
    QString nome = base + QStringLiteral(".brx");
    for (int n = 2; dir.exists(nome); ++n)
        nome = QStringLiteral("%1-%2.brx").arg(base).arg(n);
    QFile dump(dir.filePath(nome));
    // NewOnly refuses an existing file, so a file created between the exists check and this open
    // is never overwritten; the function then returns empty.
    if (!dump.open(QIODevice::NewOnly | QIODevice::WriteOnly))
        return {};
    const QByteArray dados = buffer.left(bytesDosRegistros(buffer, registros));
    if (dump.write(dados) != dados.size() || !dump.flush()) {
        dump.close();
        dump.remove();
        return {};
    }
    dump.close();
    // An error reported by close, after a successful flush, still counts as a failed dump.
    return dump.error() == QFileDevice::NoError ? dump.fileName() : QString();
}

QString destinoSaida(const QString& arquivo, const QString& pastaPrograma) {
    const QFileInfo info(arquivo);
    // `mkpath` also returns true when the folder already exists, so the fallback is taken only
    // when the folder cannot be made.
    if (info.exists() || QDir().mkpath(info.absolutePath()))
        return arquivo;
    return QDir(pastaPrograma).filePath(info.fileName());
}

ResultadoSaida gravarArquivoSaida(const QByteArray& buffer, int registros, const QString& arquivoLayout,
                                  const QString& arquivoSaida, const QString& pastaPrograma,
                                  int numeroRelogio, ProgressoCartucho& progresso) {
    ResultadoSaida resultado;
    // The layout file fills a seven-item default. When it cannot be read, the function returns
    // before any line is built or any output path is chosen.
    layout::Layout formato = layout::layoutVazio(layout::FormaLayout::SeteItens);
    if (const layout::Resultado lido = layout::LerLayout(arquivoLayout, formato); !lido.ok()) {
        resultado.erro = lido.erro;
        return resultado;
    }
    resultado.arquivo = destinoSaida(arquivoSaida, pastaPrograma);

    const QString fimDeLinha =
        QStringLiteral(" ") + textoNumeroRelogio(numeroRelogio) + QStringLiteral("\r\n");
    const auto* bytes = reinterpret_cast<const quint8*>(buffer.constData());
    const int quantidade = int(bytesDosRegistros(buffer, registros) / tamanhoRegistroCartucho);
    QByteArray linhas;
    // Records are taken in cartridge order. Rejected and refused records are counted but leave no
    // line, so `linhas` can be smaller than `quantidade`.
    for (int k = 0; k < quantidade; ++k) {
        const auto normalizado = ConverterRegistro(bytes + qsizetype(k) * tamanhoRegistroCartucho);
        if (!normalizado) {
            ++resultado.rejeitados;
            continue;
        }
        if (const auto registro = MontarRegistro(*normalizado)) {
            // The importer reads byte columns as Latin-1.
            linhas += (layout::FormatarLinha(*registro, formato) + fimDeLinha).toLatin1();
            ++resultado.linhas;
        } else {
            ++resultado.recusados;
        }
        // Rejected records skip this call through the continue above.
        progresso.processarEventos();
    }

    QFile saida(resultado.arquivo);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Append)) {
        resultado.erro = saida.errorString();
        resultado.linhas = 0;
        return resultado;
    }
    const qint64 tamanhoAntes = saida.size();
    const bool escrito = saida.write(linhas) == linhas.size() && saida.flush();
    if (!escrito) {
        resultado.erro = saida.errorString();
        resultado.linhas = 0;
        // Half a line at the end would spoil the next import; the file goes back to what it held.
        saida.resize(tamanhoAntes);
        return resultado;
    }
    saida.close();
    if (saida.error() != QFileDevice::NoError) {
        resultado.erro = saida.errorString();
        resultado.linhas = 0;
        return resultado;
    }
    resultado.gravado = true;
    return resultado;
}

} // namespace cronvel::cartucho
