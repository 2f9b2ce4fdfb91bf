#pragma once

#include "relogio_dalvex.h"

#include <QString>

#include <functional>
#include <memory>

namespace cronvel::sim {

/// A Dalvex clock served on a pseudo-terminal: the collector opens `caminhoPorta()` as its serial
/// port. The clock answers on its own thread until the simulator stops or is destroyed.
class SimuladorDalvex {
public:
    /// Line rate of the clock; with pacing on, replies leave at this rate (10 bits per byte).
    static constexpr int baud = 9600;

    SimuladorDalvex();
    ~SimuladorDalvex();
    SimuladorDalvex(const SimuladorDalvex&) = delete;
    SimuladorDalvex& operator=(const SimuladorDalvex&) = delete;

    /// Opens the pseudo-terminal and starts answering; false with `erro` set when it cannot.
    bool iniciar(QString* erro = nullptr);
    void parar();

    /// Path of the terminal the collector opens (for example "/dev/pts/3").
    QString caminhoPorta() const;

    /// Sends replies at the real line rate instead of as fast as the terminal takes them.
    void definirRitmoReal(bool ligado);

    /// Changes the clock under the simulator's lock (records, settings, configured failures).
    void alterar(const std::function<void(RelogioDalvex&)>& mudanca);
    /// A copy of the clock as it is now.
    RelogioDalvex relogio() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace cronvel::sim
