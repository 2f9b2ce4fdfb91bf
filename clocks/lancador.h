#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace cronvel::clocks {

/// Starts other programs (collectors, driver installers) without waiting for them.
class Lancador {
public:
    virtual ~Lancador() = default;
    /// Starts `programa` with `argumentos` in the folder `pasta`; false when it could not be started.
    virtual bool iniciar(const QString& programa, const QStringList& argumentos, const QString& pasta) = 0;
    /// True while the last program started is still running.
    virtual bool emExecucao() const = 0;
};

/// The real launcher: a detached process per start, watched by its process id.
class LancadorProcessos : public Lancador {
public:
    bool iniciar(const QString& programa, const QStringList& argumentos, const QString& pasta) override;
    bool emExecucao() const override;

private:
    qint64 m_pid = 0;
};

/// A pause of some milliseconds during which the caller's events keep running.
using Espera = std::function<void(int milissegundos)>;

/// Waits `milissegundos` in a local event loop, so windows stay responsive.
void esperarProcessandoEventos(int milissegundos);

} // namespace cronvel::clocks
