#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace cronvel::cartucho {

/// Register offsets from the base of a parallel port's I/O range.
namespace registro {
constexpr int dados = 0;
constexpr int status = 1;
constexpr int controle = 2;
} // namespace registro

/// The parallel ports the cartridge adapter hangs on, one byte of one register at a time.
/// Range 0 is the first parallel port, range 1 the second. Closing is destroying the object.
class PortaParalela {
public:
    virtual ~PortaParalela() = default;
    /// The byte in register `deslocamento` of range `faixa`; 0xFF when it cannot be read.
    virtual quint8 lerByte(int faixa, int deslocamento) = 0;
    /// Writes `valor` to register `deslocamento` of range `faixa`; a failed write is ignored.
    virtual void escreverByte(int faixa, int deslocamento, quint8 valor) = 0;
};

/// The parallel-port devices of the system: the first two of /dev/parport0, /dev/parport1.
QStringList dispositivosParalelosPadrao();

/// Opens and claims the system's parallel ports, `dispositivos[i]` serving range i. The first one
/// is required, the others are used when present. Nothing on failure, with the reason in `erro`.
std::unique_ptr<PortaParalela>
abrirPortasParalelas(const QStringList& dispositivos = dispositivosParalelosPadrao(),
                     QString* erro = nullptr);

} // namespace cronvel::cartucho
