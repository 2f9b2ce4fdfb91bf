/*
 * Backs a simulated serial device with a POSIX pseudo-terminal. abrir creates the pair, sets the
 * slave side raw at the requested speed and makes the master side non-blocking. ler and
 * escreverTudo then poll the master with waits of esperaMs, so a stop request is noticed soon.
 * SinaisDeParada blocks SIGINT and SIGTERM and then waits for them with sigwait.
 */
#include "pseudoterminal_posix.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace cronvel::sim {

PseudoTerminal::~PseudoTerminal() {
    fechar();
}

bool PseudoTerminal::abrir(unsigned velocidade, QString* erro) {
    char nome[256] = {};
    if (openpty(&m_mestre, &m_escravo, nome, nullptr, nullptr) != 0) {
        if (erro)
            *erro = QStringLiteral("openpty: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    termios modo{};
    tcgetattr(m_escravo, &modo);
    cfmakeraw(&modo);
    cfsetspeed(&modo, speed_t(velocidade));
    tcsetattr(m_escravo, TCSANOW, &modo);
    // With a non-blocking master, a full line makes write fail with EAGAIN instead of hanging.
    fcntl(m_mestre, F_SETFL, fcntl(m_mestre, F_GETFL) | O_NONBLOCK);
    m_caminho = QString::fromLocal8Bit(nome);
    return true;
}

void PseudoTerminal::fechar() {
    if (m_mestre >= 0)
        ::close(m_mestre);
    if (m_escravo >= 0)
        ::close(m_escravo);
    // Resetting to -1 makes a second call harmless, which the destructor relies on.
    m_mestre = m_escravo = -1;
}

qsizetype PseudoTerminal::ler(char* buffer, qsizetype tamanho) {
    pollfd p{m_mestre, POLLIN, 0};
    // Returns 0 on timeout, on error, or on an event without readable data, so callers simply
    // loop.
    if (::poll(&p, 1, esperaMs) <= 0 || !(p.revents & POLLIN))
        return 0;
    const ssize_t lidos = ::read(m_mestre, buffer, size_t(tamanho));
    // A failed read or end of file also gives 0.
    return lidos > 0 ? qsizetype(lidos) : 0;
}

bool PseudoTerminal::escreverTudo(const char* dados, qsizetype tamanho, const std::atomic<bool>& parando) {
    while (tamanho > 0) {
        if (parando)
            return false;
        const ssize_t escritos = ::write(m_mestre, dados, static_cast<size_t>(tamanho));
        if (escritos > 0) {
            dados += escritos;
            tamanho -= escritos;
            continue;
        }
        // A zero-byte write, EAGAIN or EINTR waits up to esperaMs for room and retries; any other
        // error gives up.
        if (escritos < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd p{m_mestre, POLLOUT, 0};
        ::poll(&p, 1, esperaMs);
    }
    return true;
}

SinaisDeParada::SinaisDeParada() {
    sigemptyset(&m_sinais);
    sigaddset(&m_sinais, SIGINT);
    sigaddset(&m_sinais, SIGTERM);
    // Threads created later inherit this mask; they must be created after this, or a signal could
    // reach one of them instead of sigwait.
    pthread_sigmask(SIG_BLOCK, &m_sinais, nullptr);
}

void SinaisDeParada::aguardar() {
    int sinal = 0;
    sigwait(&m_sinais, &sinal);
}

} // namespace cronvel::sim
