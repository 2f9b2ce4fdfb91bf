#pragma once

#include "adaptador_usb_dalvex.h"

#include <QString>

#include <functional>
#include <memory>

namespace cronvel::sim {

/// A USB cartridge adapter served on a pseudo-terminal, as the system presents the adapter: a
/// serial port. It answers on its own thread until it stops or is destroyed.
class SimuladorUsbDalvex {
public:
    explicit SimuladorUsbDalvex(AdaptadorUsbDalvex adaptador = AdaptadorUsbDalvex());
    ~SimuladorUsbDalvex();
    SimuladorUsbDalvex(const SimuladorUsbDalvex&) = delete;
    SimuladorUsbDalvex& operator=(const SimuladorUsbDalvex&) = delete;

    /// Opens the pseudo-terminal and starts answering; false with `erro` set when it cannot.
    bool iniciar(QString* erro = nullptr);
    void parar();

    /// Path of the terminal the collector opens as the adapter's port.
    QString caminhoPorta() const;

    /// Changes the adapter under the simulator's lock.
    void alterar(const std::function<void(AdaptadorUsbDalvex&)>& mudanca);
    /// A copy of the adapter as it is now.
    AdaptadorUsbDalvex adaptador() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace cronvel::sim
