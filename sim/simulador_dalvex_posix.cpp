#include "simulador_dalvex.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace cronvel::sim {

namespace {

using Relogio = std::chrono::steady_clock;

// One byte on the line: start bit, 8 data bits, stop bit.
constexpr auto tempoPorByte = std::chrono::nanoseconds(10'000'000'000LL / SimuladorDalvex::baud);
constexpr int esperaPollMs = 20;

} // namespace

struct SimuladorDalvex::Private {
    mutable std::mutex trava;
    RelogioDalvex relogio;
    std::atomic<bool> ritmoReal{false};
    std::atomic<bool> parando{false};
    int mestre = -1;
    int escravo = -1; // kept open so that the line survives the collector closing its port
    QString caminho;
    std::thread servidor;

    void servir();
    bool enviar(const RespostaRelogio& resposta);
    bool escreverTudo(const char* dados, qsizetype tamanho);
    bool escreverNoRitmo(const QByteArray& bytes);
    void fecharTerminal();
};

SimuladorDalvex::SimuladorDalvex() : d(std::make_unique<Private>()) {}

SimuladorDalvex::~SimuladorDalvex() {
    parar();
}

bool SimuladorDalvex::iniciar(QString* erro) {
    if (d->servidor.joinable())
        return true;
    char nome[256] = {};
    if (openpty(&d->mestre, &d->escravo, nome, nullptr, nullptr) != 0) {
        if (erro)
            *erro = QStringLiteral("openpty: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    termios modo{};
    tcgetattr(d->escravo, &modo);
    cfmakeraw(&modo);
    cfsetspeed(&modo, B9600);
    tcsetattr(d->escravo, TCSANOW, &modo);
    fcntl(d->mestre, F_SETFL, fcntl(d->mestre, F_GETFL) | O_NONBLOCK);
    d->caminho = QString::fromLocal8Bit(nome);
    d->parando = false;
    d->servidor = std::thread([this] { d->servir(); });
    return true;
}

void SimuladorDalvex::parar() {
    if (!d->servidor.joinable())
        return;
    d->parando = true;
    d->servidor.join();
    d->fecharTerminal();
}

QString SimuladorDalvex::caminhoPorta() const {
    return d->caminho;
}

void SimuladorDalvex::definirRitmoReal(bool ligado) {
    d->ritmoReal = ligado;
}

void SimuladorDalvex::alterar(const std::function<void(RelogioDalvex&)>& mudanca) {
    const std::lock_guard guarda(d->trava);
    mudanca(d->relogio);
}

RelogioDalvex SimuladorDalvex::relogio() const {
    const std::lock_guard guarda(d->trava);
    return d->relogio;
}

void SimuladorDalvex::Private::fecharTerminal() {
    if (mestre >= 0)
        ::close(mestre);
    if (escravo >= 0)
        ::close(escravo);
    mestre = escravo = -1;
}

void SimuladorDalvex::Private::servir() {
    char buffer[512];
    while (!parando) {
        pollfd p{mestre, POLLIN, 0};
        if (::poll(&p, 1, esperaPollMs) <= 0 || !(p.revents & POLLIN))
            continue;
        const ssize_t lidos = ::read(mestre, buffer, sizeof buffer);
        if (lidos <= 0)
            continue;
        QList<RespostaRelogio> respostas;
        {
            const std::lock_guard guarda(trava);
            respostas = relogio.receber(QByteArray(buffer, lidos));
        }
        for (const RespostaRelogio& resposta : respostas)
            if (!enviar(resposta))
                return;
    }
}

bool SimuladorDalvex::Private::enviar(const RespostaRelogio& resposta) {
    if (resposta.bytes.isEmpty())
        return true;
    if (resposta.pausaAntesDoUltimoMs <= 0)
        return escreverNoRitmo(resposta.bytes);
    if (!escreverNoRitmo(resposta.bytes.left(resposta.bytes.size() - 1)))
        return false;
    const auto fim = Relogio::now() + std::chrono::milliseconds(resposta.pausaAntesDoUltimoMs);
    while (Relogio::now() < fim) {
        if (parando)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return escreverNoRitmo(resposta.bytes.right(1));
}

// At the real rate every byte leaves at its own moment on a schedule fixed at the first byte, so
// that sleeping late never slows the whole reply down.
bool SimuladorDalvex::Private::escreverNoRitmo(const QByteArray& bytes) {
    if (!ritmoReal)
        return escreverTudo(bytes.constData(), bytes.size());
    const auto inicio = Relogio::now();
    qsizetype enviados = 0;
    while (enviados < bytes.size()) {
        const auto devidos = static_cast<qsizetype>((Relogio::now() - inicio) / tempoPorByte) + 1;
        const qsizetype lote = std::min(devidos, bytes.size()) - enviados;
        if (lote > 0) {
            if (!escreverTudo(bytes.constData() + enviados, lote))
                return false;
            enviados += lote;
        }
        std::this_thread::sleep_until(inicio + tempoPorByte * (enviados + 1));
    }
    return true;
}

bool SimuladorDalvex::Private::escreverTudo(const char* dados, qsizetype tamanho) {
    while (tamanho > 0) {
        if (parando)
            return false;
        const ssize_t escritos = ::write(mestre, dados, static_cast<size_t>(tamanho));
        if (escritos > 0) {
            dados += escritos;
            tamanho -= escritos;
            continue;
        }
        if (escritos < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd p{mestre, POLLOUT, 0};
        ::poll(&p, 1, esperaPollMs);
    }
    return true;
}

} // namespace cronvel::sim
