#pragma once

#include <QtGlobal>

#include <memory>

namespace cronvel::cartucho {

/// Time services of the cartridge link: a fine monotonic counter for the microsecond waits, coarse
/// sleeps, and the raised scheduling priority held while timing matters.
class TempoLpt {
public:
    virtual ~TempoLpt() = default;
    /// The current value of a fine monotonic counter, in ticks of the system's choosing.
    virtual quint64 contador() = 0;
    /// Sleeps `ms` milliseconds.
    virtual void dormir(int ms) = 0;
    /// Sleeps about `us` microseconds, as finely as the system allows; the caller checks the counter.
    virtual void dormirMicrossegundos(int us) { (void)us; }
    /// Raises the process and thread to the highest scheduling priority the system grants.
    virtual void elevarPrioridade() = 0;
    /// Puts back the priority noted by the last `elevarPrioridade`.
    virtual void restaurarPrioridade() = 0;
};

/// The system's clock and scheduler.
std::unique_ptr<TempoLpt> criarTempoDoSistema();

/// Holds the raised priority for the life of the object, restoring it however the scope ends.
class PrioridadeElevada {
public:
    explicit PrioridadeElevada(TempoLpt& tempo) : tempo_(tempo) { tempo_.elevarPrioridade(); }
    ~PrioridadeElevada() { tempo_.restaurarPrioridade(); }
    PrioridadeElevada(const PrioridadeElevada&) = delete;
    PrioridadeElevada& operator=(const PrioridadeElevada&) = delete;

private:
    TempoLpt& tempo_;
};

} // namespace cronvel::cartucho
