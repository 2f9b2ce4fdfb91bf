#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace cronvel::cartucho {

/// Register offsets from the base of a parallel port's I/O range.
namespace registro {
constexpr int dados = 0;
constexpr int status = 1;
constexpr int controle = 2;
} // namespace registro

/// One register access of a sequence: a write of `valor`, or a read when `valor` is negative.
struct AcessoPorta {
    int deslocamento = 0;
    int valor = -1;
    bool leitura() const { return valor < 0; }
};

/// The parallel ports the cartridge adapter hangs on, one byte of one register at a time.
/// Range 0 is the first parallel port, range 1 the second. Closing is destroying the object.
class PortaParalela {
public:
    virtual ~PortaParalela() = default;
    /// The byte in register `deslocamento` of range `faixa`; 0xFF when it cannot be read.
    virtual quint8 lerByte(int faixa, int deslocamento) = 0;
    /// Writes `valor` to register `deslocamento` of range `faixa`; a failed write is ignored.
    virtual void escreverByte(int faixa, int deslocamento, quint8 valor) = 0;
    /// Runs `acessos` in order on range `faixa` and gives the bytes of its reads, in order. A port
    /// that can send a whole sequence at once overrides it.
    virtual std::vector<quint8> executar(int faixa, const std::vector<AcessoPorta>& acessos);
    /// False when the port reaches a device model that keeps its own time: the bus then holds no
    /// line for the chips' timing, and sequences of accesses may be sent at once.
    virtual bool temporizada() const { return true; }
    /// Sends writes a port may be holding back; the device sees the lines as last written.
    virtual void esvaziar() {}
};

/// The parallel-port devices of the system: the first two of /dev/parport0, /dev/parport1.
QStringList dispositivosParalelosPadrao();

/// Opens and claims the system's parallel ports, `dispositivos[i]` serving range i. The first one
/// is required, the others are used when present. Nothing on failure, with the reason in `erro`.
std::unique_ptr<PortaParalela>
abrirPortasParalelas(const QStringList& dispositivos = dispositivosParalelosPadrao(),
                     QString* erro = nullptr);

/// The environment variable that names the socket of a remote register port.
inline constexpr char variavelSoqueteLpt[] = "CRONVEL_LPT_SOCKET";

/// Connects to a device model serving the register protocol on the Unix socket `caminho`: "W <offset>
/// <value>\n" writes (no reply), "R <offset>\n" reads (answered "<value>\n"). Every range reaches
/// the same device. Nothing on failure, with the reason in `erro`.
std::unique_ptr<PortaParalela> abrirPortaRemota(const QString& caminho, QString* erro = nullptr);

/// The port the programs use: the remote register port when CRONVEL_LPT_SOCKET names a socket,
/// otherwise the system's devices `dispositivos`. Nothing on failure, with the reason in `erro`.
std::unique_ptr<PortaParalela> abrirPortaParalelaDoSistema(const QStringList& dispositivos,
                                                           QString* erro = nullptr);

/// What the port of `dispositivos` would be: the socket CRONVEL_LPT_SOCKET names, else the first device.
QString dispositivoTentado(const QStringList& dispositivos);

/// What a person reads when the port cannot be used: the device (or socket) tried, the system's
/// reason, and how to give the user access to the port.
QString mensagemPortaIndisponivel(const QString& dispositivo, const QString& motivo);

} // namespace cronvel::cartucho
