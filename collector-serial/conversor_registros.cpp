/*
 * Turns raw clock memory into lines appended to the output file. FiltrarRegistros cuts an image
 * into record-sized slots and keeps in `lista_` the ones that pass the filter. ConverterLista then
 * works on that list, so FiltrarRegistros must run first. ConverterLista can descramble the badges
 * with the key file, then unpacks, assembles and writes each record through GravarLinha, which
 * reads the layout file again for every line. GravarDump keeps the raw records plus one trailing
 * clock-number byte in a new `.brx` file, and converterDump reads that same format back. Every
 * failure is reported through `mostrar_`.
 */
#include "conversor_registros.h"
#include "descriptografia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cronvel::coletor {

namespace {

// Dump names have a one-second resolution; a later dump of the same second gets a suffix
// instead of replacing the earlier one.
QString nomeLivreDoDump(const QDir& pasta, const QDateTime& quando) {
    // The base is fourteen digits from year down to second. The first free name of base.brx,
    // base-2.brx, base-3.brx and so on is taken.
    const QString base = quando.toString(QStringLiteral("yyyyMMddhhmmss"));
    QString nome = base + QStringLiteral(".brx");
    for (int n = 2; pasta.exists(nome); ++n)
        nome = QStringLiteral("%1-%2.brx").arg(base).arg(n);
    return pasta.filePath(nome);
}

bool acrescentarLinha(const QString& arquivo, const QString& linha) {
    // The parent folder chain is created first; if that fails the output file is never opened.
    if (!QDir().mkpath(QFileInfo(arquivo).absolutePath()))
        return false;
    QFile saida(arquivo);
    // Append keeps the lines already there and creates the file when it is missing.
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // Every line ends in CR LF and is written as UTF-8; a short write counts as failure.
    const QByteArray bytes = (linha + QStringLiteral("\r\n")).toUtf8();
    return saida.write(bytes) == bytes.size();
}

} // namespace

ConversorRegistros::ConversorRegistros(ConfiguracaoConversao configuracao, Mostrar& mostrar)
    : configuracao_(std::move(configuracao)), mostrar_(mostrar) {}

int ConversorRegistros::FiltrarRegistros(const QByteArray& imagem) {
    // The previous list is dropped, so the list and the count reflect only this image.
    lista_.clear();
    const auto* bytes = reinterpret_cast<const quint8*>(imagem.constData());
    // Only whole records are visited and trailing bytes shorter than a record are ignored. With
    // 11-byte records, a 32768-byte image gives 2978 slots and its last 10 bytes are skipped.
    for (qsizetype inicio = 0; inicio + tamanhoRegistro <= imagem.size(); inicio += tamanhoRegistro) {
        if (!registroPassaNoFiltro(bytes + inicio))
            continue;
        RegistroNormalizado slot{};
        std::copy(bytes + inicio, bytes + inicio + tamanhoRegistro, slot.begin());
        lista_.push_back(slot);
    }
    // The count is of the records kept, not of the slots scanned.
    return static_cast<int>(lista_.size());
}

bool ConversorRegistros::GravarDump(const QByteArray& imagem, int quantidade, int numeroRelogio) {
    // A negative `quantidade` gives zero bytes, and one larger than the image gives the whole
    // image. For example, 5 records of 11 bytes gives 55 bytes.
    const qsizetype bytesDosRegistros =
        std::clamp<qsizetype>(qsizetype(quantidade) * tamanhoRegistro, 0, imagem.size());
    const QDir pasta(configuracao_.pastaDump);
    QFile dump;
    // When the folder cannot be made, the file name stays empty, so the message names `pastaDump`
    // instead.
    if (QDir().mkpath(pasta.absolutePath())) {
        dump.setFileName(nomeLivreDoDump(pasta, agora_()));
        if (dump.open(QIODevice::WriteOnly) &&
            dump.write(imagem.left(bytesDosRegistros)) == bytesDosRegistros &&
            dump.putChar(static_cast<char>(numeroRelogio & 0xFF)))
            return true;
    }
    // Reached on any failure: the folder, the open, a short write or the trailing byte.
    mostrar_.mostrar(QStringLiteral("Não foi possível gravar o arquivo de dados brutos %1")
                         .arg(dump.fileName().isEmpty() ? configuracao_.pastaDump : dump.fileName()),
                     TipoAviso::Erro);
    return false;
}

bool ConversorRegistros::descriptografarLista() {
    // The key file is read again on every conversion.
    const ResultadoChave resultado = lerArquivoChave(configuracao_.arquivoT, configuracao_.textosEmEspanhol);
    if (!resultado.chave) {
        mostrar_.mostrar(resultado.erro, TipoAviso::Erro);
        return false;
    }
    // A badge whose check digits do not match keeps the digits it was read with.
    for (RegistroNormalizado& slot : lista_)
        descriptografarMatricula(*resultado.chave, slot.data() + 4);
    return true;
}

bool ConversorRegistros::ConverterLista(int numeroRelogio) {
    // Descrambling runs before anything is written, so a key failure aborts with no output.
    if (configuracao_.descriptografia && !descriptografarLista())
        return false;
    // The layout is checked once up front, so a missing file is reported once and not per record.
    if (!QFileInfo::exists(configuracao_.arquivoLayout)) {
        mostrar_.mostrar(QStringLiteral("Arquivo não existe: ") + configuracao_.arquivoLayout,
                         TipoAviso::Erro);
        return false;
    }
    int processados = 0;
    for (RegistroNormalizado& slot : lista_) {
        // An unpack failure stops the loop, but the lines already appended stay in the file.
        if (!DesempacotarRegistro(slot)) {
            mostrar_.mostrar(QStringLiteral("Falha ao converter"), TipoAviso::Erro);
            break;
        }
        ++processados;
        const auto registro = MontarRegistro(slot, numeroRelogio);
        // An invalid record still counts as processed but is not written.
        if (!registro) {
            mostrar_.mostrar(QStringLiteral("Registro INVÁLIDO!"), TipoAviso::Aviso);
            continue;
        }
        // Only a layout failure ends the conversion; a failed append does not.
        if (!GravarLinha(*registro))
            return false;
    }
    // True when at least one record unpacked, even if none was written.
    return processados > 0;
}

bool ConversorRegistros::GravarLinha(const layout::TRegistros& registro) {
    // The layout starts as an empty nine-item layout and is filled from the file for every line.
    layout::Layout layoutAtual = layout::layoutVazio(layout::FormaLayout::NoveItens);
    if (const layout::Resultado lido = layout::LerLayout(configuracao_.arquivoLayout, layoutAtual);
        !lido.ok()) {
        mostrar_.mostrar(lido.erro, TipoAviso::Erro);
        return false;
    }
    const QString linha = layout::FormatarLinha(registro, layoutAtual).trimmed();
    // A line that is empty after trimming is skipped but still counts as success.
    if (linha.isEmpty())
        return true;
    // Only successful appends are counted. A failed append is reported and the conversion goes on.
    if (acrescentarLinha(configuracao_.arquivoSaida, linha))
        ++linhasGravadas_;
    else
        mostrar_.mostrar(layout::mensagemArquivoIndisponivel(configuracao_.arquivoSaida), TipoAviso::Erro);
    return true;
}

bool ConversorRegistros::converterDump(const QString& arquivoDump) {
    QFile dump(arquivoDump);
    if (!dump.open(QIODevice::ReadOnly)) {
        mostrar_.mostrar(QStringLiteral("Falha ao gerar arquivo de saída"), TipoAviso::Erro);
        return false;
    }
    const QByteArray dados = dump.readAll();
    // The file is the records followed by one clock byte. With 11-byte records, 56 bytes is 5
    // records, while 57 bytes or an empty file is rejected. A 1-byte file passes with no records,
    // and ConverterLista then returns false.
    if (dados.isEmpty() || (dados.size() - 1) % tamanhoRegistro != 0) {
        mostrar_.mostrar(QStringLiteral("Dados inválidos ou insuficientes no arquivo BRX"), TipoAviso::Aviso);
        return false;
    }
    // The dump holds every occupied record, so the filter is applied again here.
    FiltrarRegistros(dados.left(dados.size() - 1));
    return ConverterLista(static_cast<quint8>(dados.back()));
}

} // namespace cronvel::coletor
