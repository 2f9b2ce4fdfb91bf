// sim-cartucho: a parallel-port cartridge served as a remote register port on a Unix socket, for
// demonstrations and manual tests; point the programs at it with CRONVEL_LPT_SOCKET.
#include "pseudoterminal_posix.h"
#include "relogio_dalvex.h"
#include "servidor_cartucho.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

using namespace cronvel::sim;

namespace {

// Written to standard error; main then exits with status 2.
void uso(QTextStream& erro) {
    erro << "uso: sim-cartucho --socket CAMINHO --imagem ARQUIVO [--exemplo dalvex|zumbel]"
            " [--registros N] [--relogio N]\n"
            "  ARQUIVO: as memórias do cartucho, 32768 bytes cada (1 a 4), gravado de volta a cada"
            " desconexão;\n"
            "  --exemplo: cria ARQUIVO, quando não existe, com N marcações de exemplo do relógio N.\n";
}

/// `quantidade` punches of the Zumbel cartridge after its header, from card 1 on, over 2007.
QByteArray imagemZumbel(int quantidade, int relogio) {
    // Four header bytes come first, then four bytes per punch from offset 4. chip[3] holds relogio
    // - 1, so clock 1 is stored as 0.
    QByteArray chip(MemoriaI2c::tamanho, '\0');
    chip[0] = char(0xAA);
    chip[1] = char(0x55);
    chip[2] = char(80);
    chip[3] = char(relogio - 1);
    // main caps quantidade at tamanho / 4 - 1. With 32 768 bytes that is 8 191 punches, the last
    // at offset 4 + 4 × 8 190 = 32 764, ending on the chip's final byte.
    for (int i = 0; i < quantidade; ++i) {
        // Every field cycles; for example, i = 30 gives day 3, month 2, hour 13, minute 30.
        const int dia = 1 + i % 28, mes = 1 + (i / 28) % 12, hora = 7 + i % 12, minuto = i % 60, ano = 7;
        const int pos = 4 + 4 * i;
        // Byte 0 packs the month into the low nibble and the day's low four bits into the high
        // nibble. Byte 1 packs the hour into bits 0-4, the year's low two bits into bits 5-6 and
        // day bit 4 into bit 7. Byte 2 packs the minute into bits 0-5 and the year's upper bits
        // into bits 6-7. For day 21, the low nibble is 5 and bit 7 of byte 1 is 1.
        chip[pos] = char((mes & 0x0F) | ((dia & 0x0F) << 4));
        chip[pos + 1] = char((hora & 0x1F) | ((ano & 3) << 5) | ((dia >> 4) << 7));
        chip[pos + 2] = char((minuto & 0x3F) | ((ano >> 2) << 6));
        chip[pos + 3] = char(i % 256);
    }
    return chip;
}

/// `quantidade` Dalvex punches from the start of the first chips, the clock number in each chip's last byte.
QByteArray imagemDalvex(int quantidade, int relogio) {
    const QByteArray registros = registrosDeExemplo(quantidade);
    // Rounded down to whole 11-byte punches, so none spans two chips: with 32 768-byte chips that
    // is 2 978 punches in 32 758 bytes, which leaves the final byte free for the clock number.
    const qsizetype porChip = qsizetype(MemoriaI2c::tamanho / 11) * 11;
    QByteArray imagem;
    qsizetype feito = 0;
    // do-while, so zero punches still gives one chip; main's limit of 4 × (tamanho / 11) keeps it
    // to 4 chips, and 3 000 punches take 2.
    do {
        QByteArray chip(MemoriaI2c::tamanho, '\0');
        const QByteArray parte = registros.mid(feito, porChip);
        chip.replace(0, parte.size(), parte);
        chip[MemoriaI2c::tamanho - 1] = char(relogio);
        imagem += chip;
        feito += parte.size();
    } while (feito < registros.size());
    return imagem;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream saida(stdout);
    QTextStream erro(stderr);
    QString soquete, arquivo, exemplo;
    int registros = 10;
    int relogio = 1;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        // Every option takes a value, so an option given last with nothing after it ends in the
        // usage text.
        bool ok = i + 1 < args.size();
        const QString valor = ok ? args[i + 1] : QString();
        if (args[i] == QLatin1String("--socket") && ok)
            soquete = valor;
        else if (args[i] == QLatin1String("--imagem") && ok)
            arquivo = valor;
        else if (args[i] == QLatin1String("--exemplo") && ok)
            exemplo = valor;
        else if (args[i] == QLatin1String("--registros") && ok)
            registros = valor.toInt(&ok);
        else if (args[i] == QLatin1String("--relogio") && ok)
            relogio = valor.toInt(&ok);
        else
            ok = false;
        if (!ok) {
            uso(erro);
            return 2;
        }
        // Skips the value just consumed.
        ++i;
    }
    const bool exemploValido =
        exemplo.isEmpty() || exemplo == QLatin1String("dalvex") || exemplo == QLatin1String("zumbel");
    // The Dalvex limit also applies when no example is requested, though --registros is then
    // unused.
    const int capacidade =
        exemplo == QLatin1String("zumbel") ? MemoriaI2c::tamanho / 4 - 1 : 4 * (MemoriaI2c::tamanho / 11);
    if (soquete.isEmpty() || arquivo.isEmpty() || !exemploValido || registros < 0 || registros > capacidade ||
        relogio < 1 || relogio > 255) {
        uso(erro);
        return 2;
    }

    // An existing image is never overwritten; --exemplo only creates a missing one.
    if (!exemplo.isEmpty() && !QFile::exists(arquivo)) {
        // QSaveFile writes to a temporary file and commit replaces the target, so a failed write
        // leaves no partial image.
        QSaveFile novo(arquivo);
        const QByteArray imagem = exemplo == QLatin1String("zumbel") ? imagemZumbel(registros, relogio)
                                                                     : imagemDalvex(registros, relogio);
        if (!novo.open(QIODevice::WriteOnly) || novo.write(imagem) != imagem.size() || !novo.commit()) {
            erro << "sim-cartucho: " << arquivo << ": " << novo.errorString() << '\n';
            return 1;
        }
    }
    QFile entrada(arquivo);
    if (!entrada.open(QIODevice::ReadOnly)) {
        erro << "sim-cartucho: " << arquivo << ": " << entrada.errorString() << '\n';
        return 1;
    }
    const std::optional<CartuchoParalelo> cartucho = cartuchoDaImagem(entrada.readAll());
    entrada.close();
    if (!cartucho) {
        erro << "sim-cartucho: " << arquivo << ": a imagem deve ter 1 a 4 memórias de 32768 bytes\n";
        return 1;
    }

    // Stop cleanly on Ctrl+C or a termination request: held back here, waited for below.
    SinaisDeParada parada;
    ServidorCartucho servidor(*cartucho);
    // Runs on the server thread under its lock after each disconnect and saves the whole
    // cartridge. A save error is only reported, and the server keeps running.
    servidor.aoDesconectar([arquivo](const CartuchoParalelo& atual) {
        QSaveFile gravado(arquivo);
        const QByteArray imagem = imagemDoCartucho(atual);
        if (!gravado.open(QIODevice::WriteOnly) || gravado.write(imagem) != imagem.size() ||
            !gravado.commit())
            QTextStream(stderr) << "sim-cartucho: " << arquivo << ": " << gravado.errorString() << '\n';
    });
    QString falha;
    if (!servidor.iniciar(soquete, &falha)) {
        erro << "sim-cartucho: " << falha << '\n';
        return 1;
    }
    // The path is printed so whoever started the program can connect; parar later removes the
    // socket file.
    saida << servidor.caminho() << Qt::endl;
    parada.aguardar();
    servidor.parar();
    return 0;
}
