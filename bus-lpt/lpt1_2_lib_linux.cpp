/*
 * Implements the parallel-port interface on Linux through the ppdev driver: each device file is
 * opened and claimed, and every register read or write is one of the driver's ioctl requests.
 * DispositivoParalelo owns one descriptor and releases and closes it when destroyed.
 * PortasParalelasLinux maps range i to the i-th device of its vector. abrirPortasParalelas builds
 * it, failing only when the first device cannot be opened. Sequences of accesses go through the
 * base class's one-by-one `executar`.
 */
#include "lpt1_2_lib.h"

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace cronvel::cartucho {

namespace {

// Turns an errno code into the system's text for it, decoded from the local 8-bit encoding.
QString textoDoErro(int codigo) {
    return QString::fromLocal8Bit(std::strerror(codigo));
}

/// One claimed parallel-port device.
class DispositivoParalelo {
public:
    DispositivoParalelo() = default;
    DispositivoParalelo(const DispositivoParalelo&) = delete;
    DispositivoParalelo& operator=(const DispositivoParalelo&) = delete;
    // The source is left with descriptor -1, so only one of the two objects will ever release and
    // close the device.
    DispositivoParalelo(DispositivoParalelo&& outro) noexcept
        : descritor_(std::exchange(outro.descritor_, -1)), reivindicado_(outro.reivindicado_) {}
    ~DispositivoParalelo() { fechar(); }

    /// Opens and claims `caminho`; false with the reason in `erro`.
    bool abrir(const QString& caminho, QString& erro) {
        descritor_ = ::open(caminho.toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
        if (descritor_ < 0) {
            erro = QStringLiteral("Failed opening %1: %2").arg(caminho, textoDoErro(errno));
            return false;
        }
        // Only a claimed port accepts the ppdev register requests; on failure the descriptor is
        // closed and `reivindicado_` is still false, so `fechar` skips the release.
        if (::ioctl(descritor_, PPCLAIM) != 0) {
            erro = QStringLiteral("Failed claiming %1: %2").arg(caminho, textoDoErro(errno));
            fechar();
            return false;
        }
        reivindicado_ = true;
        return true;
    }

    bool aberto() const { return descritor_ >= 0; }

    // Maps a register offset to its ppdev read request. Any other offset maps to 0, and that, a
    // closed device or a failed ioctl all read as 0xFF, the value the interface gives for
    // unreadable.
    quint8 ler(int deslocamento) {
        const unsigned long pedido = deslocamento == registro::dados      ? PPRDATA
                                     : deslocamento == registro::status   ? PPRSTATUS
                                     : deslocamento == registro::controle ? PPRCONTROL
                                                                          : 0;
        unsigned char valor = 0xFF;
        if (!aberto() || pedido == 0 || ::ioctl(descritor_, pedido, &valor) != 0)
            return 0xFF;
        return valor;
    }

    // Only the data and control registers are written; a status or unknown offset, or a closed
    // device, drops the write without a word.
    void escrever(int deslocamento, quint8 valor) {
        const unsigned long pedido = deslocamento == registro::dados      ? PPWDATA
                                     : deslocamento == registro::controle ? PPWCONTROL
                                                                          : 0;
        unsigned char byte = valor;
        if (aberto() && pedido != 0)
            ::ioctl(descritor_, pedido, &byte);
    }

private:
    // Releases the claim before closing, and only when the claim had succeeded.
    void fechar() {
        if (descritor_ < 0)
            return;
        if (reivindicado_)
            ::ioctl(descritor_, PPRELEASE);
        ::close(descritor_);
        descritor_ = -1;
        reivindicado_ = false;
    }

    int descritor_ = -1;
    bool reivindicado_ = false;
};

/// The claimed devices, range i on `dispositivos_[i]`; ranges without a device read 0xFF.
class PortasParalelasLinux : public PortaParalela {
public:
    explicit PortasParalelasLinux(std::vector<DispositivoParalelo> dispositivos)
        : dispositivos_(std::move(dispositivos)) {}

    quint8 lerByte(int faixa, int deslocamento) override {
        return valida(faixa) ? dispositivos_[faixa].ler(deslocamento) : 0xFF;
    }

    void escreverByte(int faixa, int deslocamento, quint8 valor) override {
        if (valida(faixa))
            dispositivos_[faixa].escrever(deslocamento, valor);
    }

private:
    bool valida(int faixa) const { return faixa >= 0 && faixa < int(dispositivos_.size()); }

    std::vector<DispositivoParalelo> dispositivos_;
};

} // namespace

QStringList dispositivosParalelosPadrao() {
    return {QStringLiteral("/dev/parport0"), QStringLiteral("/dev/parport1")};
}

std::unique_ptr<PortaParalela> abrirPortasParalelas(const QStringList& dispositivos, QString* erro) {
    QString motivo = QStringLiteral("No parallel port given");
    // One unopened slot per path. A later path that fails to open stays in the vector unopened, so
    // its range reads 0xFF and drops writes; a missing /dev/parport1, for instance, leaves range 1
    // dead while range 0 works.
    std::vector<DispositivoParalelo> abertos(dispositivos.size());
    for (qsizetype i = 0; i < dispositivos.size(); ++i) {
        // The first port is the one the cartridge hangs on; the others are a convenience.
        if (!abertos[i].abrir(dispositivos[i], motivo) && i == 0) {
            if (erro)
                *erro = motivo;
            return nullptr;
        }
    }
    // Reached only with an empty list, where `motivo` still holds its initial text.
    if (abertos.empty()) {
        if (erro)
            *erro = motivo;
        return nullptr;
    }
    return std::make_unique<PortasParalelasLinux>(std::move(abertos));
}

} // namespace cronvel::cartucho
