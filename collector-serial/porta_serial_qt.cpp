/*
 * Implements PortaSerial over QSerialPort, handed out by criarPortaSerialDoSistema. Reads and
 * waits block with time-outs, and window events are processed around writes and waits so the
 * interface keeps responding.
 */
#include "porta_serial.h"

#include <QCoreApplication>
#include <QSerialPort>

namespace cronvel::coletor {

namespace {

class PortaSerialQt : public PortaSerial {
public:
    bool abrir(const QString& nome, qint32 baud) override {
        // An empty name fails before the port is touched.
        if (nome.isEmpty())
            return false;
        porta_.setPortName(nome);
        if (!porta_.open(QIODevice::ReadWrite))
            return false;
        const bool configurada = porta_.setBaudRate(baud) && porta_.setDataBits(QSerialPort::Data8) &&
                                 porta_.setParity(QSerialPort::NoParity) &&
                                 porta_.setStopBits(QSerialPort::OneStop) &&
                                 porta_.setFlowControl(QSerialPort::NoFlowControl);
        // Settings are applied after opening. Any refused setting closes the port again, so the
        // next abrir starts from a closed port.
        if (!configurada) {
            porta_.close();
            return false;
        }
        // Bytes left from an earlier exchange (the unread tail of an error reply) would be taken
        // for the start of this one.
        porta_.clear();
        return true;
    }

    void fechar() override {
        if (porta_.isOpen())
            porta_.close();
    }

    bool enviarByte(quint8 byte) override {
        const char c = static_cast<char>(byte);
        if (porta_.write(&c, 1) != 1)
            return false;
        // The wait's result is not used; success is judged afterwards by the port's error state.
        porta_.waitForBytesWritten(1000);
        QCoreApplication::processEvents();
        return porta_.error() == QSerialPort::NoError;
    }

    qint64 bytesEsperando() override {
        // A zero-time wait lets the driver deliver bytes that have already arrived, without
        // blocking.
        if (porta_.bytesAvailable() == 0)
            porta_.waitForReadyRead(0);
        return porta_.bytesAvailable();
    }

    std::optional<quint8> lerByte(int tempoMs) override {
        // Waits only when nothing is buffered; a time-out gives nullopt.
        if (porta_.bytesAvailable() == 0 && !porta_.waitForReadyRead(tempoMs))
            return std::nullopt;
        char c = 0;
        if (!porta_.getChar(&c))
            return std::nullopt;
        return static_cast<quint8>(c);
    }

    void aguardar(int tempoMs) override {
        QCoreApplication::processEvents();
        porta_.waitForReadyRead(tempoMs);
    }

private:
    QSerialPort porta_;
};

} // namespace

std::unique_ptr<PortaSerial> criarPortaSerialDoSistema() {
    return std::make_unique<PortaSerialQt>();
}

} // namespace cronvel::coletor
