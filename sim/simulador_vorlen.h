#pragma once

#include "relogio_vorlen.h"

#include <QString>

#include <functional>
#include <memory>

namespace cronvel::sim {

/// A Vorlen card clock on a pseudo-terminal, speaking the card clock's serial protocol (clocks/
/// protocolovorlen.h). It answers on its own thread until it stops or is destroyed.
class SimuladorVorlen {
public:
    explicit SimuladorVorlen(RelogioVorlen relogio = RelogioVorlen());
    ~SimuladorVorlen();
    SimuladorVorlen(const SimuladorVorlen&) = delete;
    SimuladorVorlen& operator=(const SimuladorVorlen&) = delete;

    /// Opens the pseudo-terminal and starts answering; false with `erro` set when it cannot.
    bool iniciar(QString* erro = nullptr);
    void parar();
    /// Path of the terminal the program opens as the clock's serial port.
    QString caminhoPorta() const;

    /// Changes the clock under the simulator's lock.
    void alterar(const std::function<void(RelogioVorlen&)>& mudanca);
    /// A copy of the clock as it is now.
    RelogioVorlen relogio() const;

    /// Line faults: answers sent with a wrong check byte, and command frames left unconfirmed, each
    /// counted down as it happens.
    void definirFalhasDeLinha(int respostasCorrompidas, int comandosSemConfirmacao);
    /// Command frames received with a wrong check byte (answered NAK).
    int quadrosInvalidos() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace cronvel::sim
