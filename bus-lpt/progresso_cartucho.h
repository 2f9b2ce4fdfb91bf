#pragma once

namespace cronvel::cartucho {

/// What the progress window shows while the cartridge is worked on.
enum class ModoProgresso { Coletando, Apagando, GerandoSaida };

/// The progress window as the cartridge operations drive it; this base shows nothing.
class ProgressoCartucho {
public:
    virtual ~ProgressoCartucho() = default;
    /// Shows the window with both counters at 0.
    virtual void mostrar() {}
    /// Switches the window to `modo`.
    virtual void definirModo(ModoProgresso) {}
    /// Adds 1 to the records read.
    virtual void registroLido() {}
    /// Adds `quantidade` to the records erased.
    virtual void registrosApagados(int) {}
    /// Closes the window.
    virtual void fechar() {}
    /// Lets the window system handle pending events, so that the windows repaint.
    virtual void processarEventos() {}
};

} // namespace cronvel::cartucho
