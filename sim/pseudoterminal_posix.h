#pragma once

#include <QString>

#include <atomic>
#include <csignal>

namespace cronvel::sim {

/// The line of a simulated serial device: a pseudo-terminal whose slave side is the port the collector
/// opens (raw, at the device's line rate) and whose master side the simulator reads and writes without
/// blocking. The slave stays open so that the line survives the collector closing its port.
class PseudoTerminal {
public:
    /// How long one wait on the line lasts, so a stopping simulator is noticed soon.
    static constexpr int esperaMs = 20;

    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    /// Opens the pair with the slave at `velocidade` (a termios speed such as B9600); false with the
    /// reason in `erro` when the system gives no pseudo-terminal.
    bool abrir(unsigned velocidade, QString* erro);
    void fechar();

    /// Path of the slave side, for the collector's port.
    QString caminho() const { return m_caminho; }

    /// Waits up to esperaMs for bytes from the collector and reads them into `buffer`; 0 when none came.
    qsizetype ler(char* buffer, qsizetype tamanho);
    /// Writes every byte, waiting while the line is full; false when the line fails or `parando` turns on.
    bool escreverTudo(const char* dados, qsizetype tamanho, const std::atomic<bool>& parando);

private:
    int m_mestre = -1;
    int m_escravo = -1;
    QString m_caminho;
};

/// Ctrl+C and termination requests held back from the moment of construction, so that a demonstration
/// program can serve its line and stop cleanly when one of them arrives.
class SinaisDeParada {
public:
    SinaisDeParada();
    /// Waits for Ctrl+C or a termination request.
    void aguardar();

private:
    sigset_t m_sinais;
};

} // namespace cronvel::sim
