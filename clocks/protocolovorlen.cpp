/*
 * Builds and parses the card clock's serial frames and runs one command over a serial port. The
 * `protocolo` functions turn a command into STX, a little-endian length, code, mode, record count,
 * data and an XOR check byte, and find such frames at the head of a receive buffer.
 * `RelogioCartaoSerial` opens the device with the protocol's line settings in `conectar`.
 * `executar` then writes the frame, waits for an ACK, retrying, and reads the answer starting from
 * any bytes that came after that ACK. It ACKs a matching answer or NAKs to ask again. `Private`
 * holds the port and those leftover bytes, so `conectar` must succeed before `executar` can.
 */
#include "protocolovorlen.h"

#include "core/arquivos.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSerialPort>

#include <utility>

namespace cronvel::clocks {

namespace protocolo {

namespace {

// Low byte first, then high byte: 0x1234 appends 0x34, 0x12. Bits above 16 are dropped, so a count
// above 0xFFFF wraps.
void anexar16(QByteArray& bytes, int valor) {
    bytes.append(char(valor & 0xFF));
    bytes.append(char((valor >> 8) & 0xFF));
}

// Inverse of `anexar16`: bytes 0x34, 0x12 at `posicao` give 0x1234. The caller must make sure
// `posicao + 1` is inside the array.
int ler16(const QByteArray& bytes, qsizetype posicao) {
    return quint8(bytes.at(posicao)) | (quint8(bytes.at(posicao + 1)) << 8);
}

/// Drops what comes before the first STX; false when no STX is there.
bool alinhar(QByteArray& buffer) {
    // For a buffer "ab\x02…" `inicio` is 2 and the two noise bytes go. With no STX at all the
    // whole buffer is noise, and clearing it keeps it from growing across reads.
    const qsizetype inicio = buffer.indexOf(char(stx));
    if (inicio < 0) {
        buffer.clear();
        return false;
    }
    buffer.remove(0, inicio);
    return true;
}

} // namespace

// XOR of every byte; an empty array gives 0. Callers pass only the body, without STX and without
// the check byte.
quint8 verificacao(const QByteArray& bytes) {
    quint8 x = 0;
    for (const char c : bytes)
        x ^= quint8(c);
    return x;
}

// The length field counts only `dados`, not the frame. Example: 2 data bytes, code 225, mode 2, 0
// records gives body 02 00 E1 02 00 00 d0 d1; STX in front and the XOR behind make 10 bytes.
QByteArray quadroComando(int codigo, ModoComando modo, const QByteArray& dados, int registros) {
    QByteArray corpo;
    anexar16(corpo, int(dados.size()));
    corpo.append(char(codigo));
    corpo.append(char(int(modo)));
    anexar16(corpo, registros);
    corpo.append(dados);
    return char(stx) + corpo + char(verificacao(corpo));
}

// Same layout as a command frame without mode and record count. It lets a test or simulator answer
// as the clock would.
QByteArray quadroResposta(int codigo, const QByteArray& resposta) {
    QByteArray corpo;
    anexar16(corpo, int(resposta.size()));
    corpo.append(char(codigo));
    corpo.append(resposta);
    return char(stx) + corpo + char(verificacao(corpo));
}

Leitura lerComando(QByteArray& buffer, Comando& comando) {
    // The size check guarantees that bytes 1 and 2, the length, exist before `ler16` reads them.
    if (!alinhar(buffer) || buffer.size() < 3)
        return Leitura::Incompleto;
    const int tamanho = ler16(buffer, 1);
    // STX, length, code, mode, record count, data, check. With `tamanho` 2 the total is 10 bytes.
    const qsizetype total = 1 + 2 + 1 + 1 + 2 + tamanho + 1;
    if (buffer.size() < total)
        return Leitura::Incompleto;
    // The body runs from the first length byte to the last data byte, `total - 2` bytes. That is
    // exactly the span whose XOR `quadroComando` appended.
    const QByteArray corpo = buffer.mid(1, total - 2);
    const bool valido = verificacao(corpo) == quint8(buffer.at(total - 1));
    // The frame is taken out before its check is acted on. A damaged frame is consumed too, so the
    // next call starts after it rather than looping on it.
    buffer.remove(0, total);
    if (!valido)
        return Leitura::Invalido;
    // Offsets inside `corpo`: 0–1 length, 2 code, 3 mode, 4–5 record count, 6 onward the data.
    comando.codigo = quint8(corpo.at(2));
    comando.modo = ModoComando(quint8(corpo.at(3)));
    comando.registros = ler16(corpo, 4);
    comando.dados = corpo.mid(6);
    return Leitura::Valido;
}

Leitura lerResposta(QByteArray& buffer, int& codigo, QByteArray& resposta) {
    if (!alinhar(buffer) || buffer.size() < 3)
        return Leitura::Incompleto;
    const int tamanho = ler16(buffer, 1);
    // STX, length, code, answer, check: a 3-byte answer gives a total of 8.
    const qsizetype total = 1 + 2 + 1 + tamanho + 1;
    if (buffer.size() < total)
        return Leitura::Incompleto;
    const QByteArray corpo = buffer.mid(1, total - 2);
    const bool valido = verificacao(corpo) == quint8(buffer.at(total - 1));
    buffer.remove(0, total);
    if (!valido)
        return Leitura::Invalido;
    // Offsets inside `corpo`: 0–1 length, 2 code, 3 onward the answer.
    codigo = quint8(corpo.at(2));
    resposta = corpo.mid(3);
    return Leitura::Valido;
}

} // namespace protocolo

// Per-instance state: the device override from the constructor, the open port, and `pendente`,
// which `confirmacao` fills and `executar` consumes as the head of the answer.
struct RelogioCartaoSerial::Private {
    QString dispositivo;
    QSerialPort porta;
    QByteArray pendente; ///< bytes that came after a confirmation: the start of the answer

    // The result of `write` itself is not checked; success means the output buffer drained. Each
    // drain step may wait up to `esperaRespostaMs`.
    bool escrever(const QByteArray& bytes) {
        porta.write(bytes);
        while (porta.bytesToWrite() > 0)
            if (!porta.waitForBytesWritten(protocolo::esperaRespostaMs))
                return false;
        return true;
    }

    /// Waits up to `ms` for more bytes; false when none came.
    bool esperarBytes(QByteArray& recebidos, int ms) {
        // Bytes already buffered are taken without waiting. Otherwise a single `waitForReadyRead`
        // of up to `ms` decides.
        if (porta.bytesAvailable() == 0 && !porta.waitForReadyRead(ms))
            return false;
        recebidos += porta.readAll();
        return true;
    }

    /// The first ACK or NAK of the line within the wait; 0 when neither came.
    quint8 confirmacao() {
        // One deadline covers all reads. Each wait gets only what is left of
        // `esperaConfirmacaoMs`, so a stream of noise cannot stretch the wait past 500 ms.
        QElapsedTimer relogio;
        relogio.start();
        QByteArray recebidos;
        // Cleared first, so bytes left from an earlier attempt are never mistaken for the start of
        // this answer.
        pendente.clear();
        while (relogio.elapsed() < protocolo::esperaConfirmacaoMs) {
            if (!esperarBytes(recebidos, int(protocolo::esperaConfirmacaoMs - relogio.elapsed())))
                break;
            for (qsizetype i = 0; i < recebidos.size(); ++i) {
                const quint8 c = quint8(recebidos.at(i));
                // Bytes before the ACK or NAK are ignored. Bytes after it are kept because the
                // clock may start its answer in the same read: reading 06 02 05 00 keeps 02 05 00.
                if (c == protocolo::ack || c == protocolo::nak) {
                    pendente = recebidos.mid(i + 1);
                    return c;
                }
            }
            // No confirmation was in this batch, so it is discarded before waiting for more.
            recebidos.clear();
        }
        return 0;
    }
};

// The override stays empty unless given; then each port's own device or number decides.
RelogioCartaoSerial::RelogioCartaoSerial(QString dispositivo) : d(std::make_unique<Private>()) {
    d->dispositivo = std::move(dispositivo);
}

RelogioCartaoSerial::~RelogioCartaoSerial() = default;

// Port 1 gives /dev/ttyS0 and port 8 gives /dev/ttyS7. The number is not range-checked here.
QString RelogioCartaoSerial::dispositivoDaPorta(int porta) {
    return QStringLiteral("/dev/ttyS%1").arg(porta - 1);
}

Status RelogioCartaoSerial::conectar(const PortaRelogio& porta) {
    // Any earlier connection is closed first, so a second `conectar` reopens on the new path.
    desconectar();
    // Priority: the port's named device, then the constructor's device, then the device derived
    // from the port number.
    const QString caminho = !porta.dispositivo.isEmpty() ? porta.dispositivo
                            : d->dispositivo.isEmpty()   ? dispositivoDaPorta(porta.numero)
                                                         : d->dispositivo;
    // Told apart from the other open errors: a wrong path or an unplugged adapter is the usual cause.
    if (!QFileInfo::exists(caminho))
        return Status::falha(QStringLiteral("%1: dispositivo não encontrado. Confira a porta escolhida ou o "
                                            "caminho digitado e se o relógio (ou o seu adaptador) está "
                                            "ligado e conectado a este computador.")
                                 .arg(caminho));
    // 9600 baud, 8 data bits, no parity, one stop bit and no flow control, as the protocol
    // requires.
    d->porta.setPortName(caminho);
    d->porta.setBaudRate(protocolo::baud);
    d->porta.setDataBits(QSerialPort::Data8);
    d->porta.setParity(QSerialPort::NoParity);
    d->porta.setStopBits(QSerialPort::OneStop);
    d->porta.setFlowControl(QSerialPort::NoFlowControl);
    if (!d->porta.open(QIODevice::ReadWrite))
        return Status::falha(QStringLiteral("%1: %2").arg(caminho, traduzirErroDoSistema(d->porta.errorString())));
    // Drops anything left on the line from before this connection.
    d->porta.clear();
    return {};
}

void RelogioCartaoSerial::desconectar() {
    if (d->porta.isOpen())
        d->porta.close();
}

Resultado<QByteArray> RelogioCartaoSerial::executar(int codigo, ModoComando modo, const QByteArray& dados,
                                                    int registros) {
    using R = Resultado<QByteArray>;
    // A call without a successful `conectar` fails here, before anything is written.
    if (!d->porta.isOpen())
        return R::falha(QStringLiteral("A porta do relógio não está aberta."));
    const QByteArray quadro = protocolo::quadroComando(codigo, modo, dados, registros);
    bool confirmado = false;
    // At most `tentativas` sends, stopping at the first ACK. A NAK and silence both lead to a
    // resend.
    for (int tentativa = 0; tentativa < protocolo::tentativas && !confirmado; ++tentativa) {
        // Input is cleared before each send so a late byte from the previous attempt is not read
        // as this attempt's confirmation.
        d->porta.clear(QSerialPort::Input);
        if (!d->escrever(quadro))
            return R::falha(
                QStringLiteral("Falha ao enviar o comando ao relógio: %1").arg(traduzirErroDoSistema(d->porta.errorString())));
        confirmado = d->confirmacao() == protocolo::ack;
    }
    if (!confirmado)
        return R::falha(QStringLiteral("O relógio não confirmou o comando %1.").arg(codigo));

    for (int tentativa = 0; tentativa < protocolo::tentativas; ++tentativa) {
        // Only the first attempt inherits bytes that came after the ACK. `exchange` empties
        // `pendente`, so later attempts start from nothing.
        QByteArray recebidos = std::exchange(d->pendente, QByteArray());
        // The first wait uses the full answer window. Once bytes have started arriving, each
        // further wait uses the shorter inter-byte gap.
        int espera = protocolo::esperaRespostaMs;
        while (true) {
            int codigoResposta = 0;
            QByteArray resposta;
            const auto leitura = protocolo::lerResposta(recebidos, codigoResposta, resposta);
            // A well-formed answer carrying another command code is not returned. It ends this
            // attempt and draws a NAK, exactly as a damaged one does.
            if (leitura == protocolo::Leitura::Valido && codigoResposta == codigo) {
                // The ACK's own write result is not checked; the answer is returned either way.
                d->escrever(QByteArray(1, char(protocolo::ack)));
                return resposta;
            }
            // An invalid or foreign frame, or no new bytes within the wait, ends the attempt. Only
            // `Incompleto` with fresh bytes loops.
            if (leitura != protocolo::Leitura::Incompleto || !d->esperarBytes(recebidos, espera))
                break;
            espera = protocolo::esperaEntreBytesMs;
        }
        // A damaged or missing answer is asked again.
        d->escrever(QByteArray(1, char(protocolo::nak)));
    }
    // Reached after `tentativas` answer attempts, each closed by a NAK.
    return R::falha(QStringLiteral("O relógio não respondeu ao comando %1.").arg(codigo));
}

// The variable is read once, when the layer is created. Unset, it yields an empty string, which
// leaves each port's own device in charge.
std::unique_ptr<RelogioCartao> criarRelogioCartaoDoSistema() {
    return std::make_unique<RelogioCartaoSerial>(qEnvironmentVariable(variavelPortaVorlen));
}

} // namespace cronvel::clocks
