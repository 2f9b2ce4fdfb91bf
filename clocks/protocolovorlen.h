#pragma once

#include "relogiocartao.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace cronvel::clocks {

/// The card clock's serial line: 9600 baud, 8 data bits, no parity, 1 stop bit.
///
/// A command frame: STX (0x02), data length (2 bytes, low first), command code, mode (0 handshake,
/// 2 command), record count (2 bytes, low first), the data, and a check byte: the XOR of every byte
/// from the length to the last data byte. An answer frame: STX, answer length (2 bytes), the command
/// code, the answer, and the check byte over length, code and answer.
/// Whoever receives a frame answers ACK (0x06) when its check holds and NAK (0x15) when it does not;
/// the sender sends it again after a NAK or after `esperaConfirmacaoMs` without either, three times in
/// all. The clock answers a confirmed command within `esperaRespostaMs`; inside a frame no gap may
/// exceed `esperaEntreBytesMs`.
namespace protocolo {
inline constexpr quint8 stx = 0x02;
inline constexpr quint8 ack = 0x06;
inline constexpr quint8 nak = 0x15;
inline constexpr int tentativas = 3;
inline constexpr int esperaConfirmacaoMs = 500;
inline constexpr int esperaRespostaMs = 3000;
inline constexpr int esperaEntreBytesMs = 1000;
inline constexpr qint32 baud = 9600;

/// The check byte of `bytes`.
quint8 verificacao(const QByteArray& bytes);
/// A command frame.
QByteArray quadroComando(int codigo, ModoComando modo, const QByteArray& dados, int registros);
/// An answer frame.
QByteArray quadroResposta(int codigo, const QByteArray& resposta);

/// A command frame as received.
struct Comando {
    int codigo = 0;
    ModoComando modo = ModoComando::Comando;
    int registros = 0;
    QByteArray dados;
};

/// Outcome of looking for a frame at the start of a buffer.
enum class Leitura { Incompleto, Valido, Invalido };

/// Reads a command frame from the start of `buffer` (bytes before STX are dropped); on `Valido` or
/// `Invalido` the frame's bytes are taken out of `buffer`.
Leitura lerComando(QByteArray& buffer, Comando& comando);
/// The same for an answer frame; `codigo` and `resposta` are filled on `Valido`.
Leitura lerResposta(QByteArray& buffer, int& codigo, QByteArray& resposta);
} // namespace protocolo

/// The card-clock communication layer of this system: our serial protocol (see `protocolo`) on a serial
/// port. A port that names its device opens that device; port n (1..8, "COM 1".."COM 8") opens
/// /dev/ttyS(n-1) unless `dispositivo` names another device.
class RelogioCartaoSerial : public RelogioCartao {
public:
    /// `dispositivo`: the device to open for a numbered port (empty: the port's own device).
    explicit RelogioCartaoSerial(QString dispositivo = {});
    ~RelogioCartaoSerial() override;

    /// Fails, naming the device, when the device does not exist or cannot be opened.
    Status conectar(const PortaRelogio& porta) override;
    Resultado<QByteArray> executar(int codigo, ModoComando modo, const QByteArray& dados,
                                   int registros) override;
    void desconectar() override;

    /// The device of port `porta` (1..8).
    static QString dispositivoDaPorta(int porta);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// The environment variable that names the card clock's device for every numbered port (for a simulator).
inline constexpr char variavelPortaVorlen[] = "CRONVEL_PORTA_VORLEN";

/// The communication layer the program uses: `RelogioCartaoSerial` on the device the operator typed, else
/// on the device CRONVEL_PORTA_VORLEN names, else on the device of the chosen port.
std::unique_ptr<RelogioCartao> criarRelogioCartaoDoSistema();

} // namespace cronvel::clocks
