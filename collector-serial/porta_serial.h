#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace cronvel::coletor {

/// A serial port as the links use it: 8 data bits, no parity, 1 stop bit, no flow control.
class PortaSerial {
public:
    virtual ~PortaSerial() = default;
    /// Opens `nome` at `baud`, discarding whatever was left waiting on the line; false on failure.
    virtual bool abrir(const QString& nome, qint32 baud) = 0;
    virtual void fechar() = 0;
    /// Sends one byte; false when the port reports an error.
    virtual bool enviarByte(quint8 byte) = 0;
    /// How many received bytes wait to be read.
    virtual qint64 bytesEsperando() = 0;
    /// The next received byte within `tempoMs`; nothing on time-out or error.
    virtual std::optional<quint8> lerByte(int tempoMs) = 0;
    /// Waits up to `tempoMs` for bytes to arrive, letting window events run meanwhile.
    virtual void aguardar(int tempoMs) = 0;
};

/// The system's serial port (a device name such as "/dev/ttyS0", or a pseudo-terminal).
std::unique_ptr<PortaSerial> criarPortaSerialDoSistema();

} // namespace cronvel::coletor
