#include "simulador_usb_dalvex.h"

#include <atomic>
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

constexpr int esperaPollMs = 20;

} // namespace

struct SimuladorUsbDalvex::Private {
    explicit Private(AdaptadorUsbDalvex a) : adaptador(std::move(a)) {}

    mutable std::mutex trava;
    AdaptadorUsbDalvex adaptador;
    std::atomic<bool> parando{false};
    int mestre = -1;
    int escravo = -1; // kept open so that the line survives the collector closing its port
    QString caminho;
    std::thread servidor;

    void servir();
    bool escreverTudo(const char* dados, qsizetype tamanho);
};

SimuladorUsbDalvex::SimuladorUsbDalvex(AdaptadorUsbDalvex adaptador)
    : d(std::make_unique<Private>(std::move(adaptador))) {}

SimuladorUsbDalvex::~SimuladorUsbDalvex() {
    parar();
}

bool SimuladorUsbDalvex::iniciar(QString* erro) {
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
    cfsetspeed(&modo, B57600);
    tcsetattr(d->escravo, TCSANOW, &modo);
    fcntl(d->mestre, F_SETFL, fcntl(d->mestre, F_GETFL) | O_NONBLOCK);
    d->caminho = QString::fromLocal8Bit(nome);
    d->parando = false;
    d->servidor = std::thread([this] { d->servir(); });
    return true;
}

void SimuladorUsbDalvex::parar() {
    if (!d->servidor.joinable())
        return;
    d->parando = true;
    d->servidor.join();
    if (d->mestre >= 0)
        ::close(d->mestre);
    if (d->escravo >= 0)
        ::close(d->escravo);
    d->mestre = d->escravo = -1;
}

QString SimuladorUsbDalvex::caminhoPorta() const {
    return d->caminho;
}

void SimuladorUsbDalvex::alterar(const std::function<void(AdaptadorUsbDalvex&)>& mudanca) {
    const std::lock_guard guarda(d->trava);
    mudanca(d->adaptador);
}

AdaptadorUsbDalvex SimuladorUsbDalvex::adaptador() const {
    const std::lock_guard guarda(d->trava);
    return d->adaptador;
}

void SimuladorUsbDalvex::Private::servir() {
    char buffer[512];
    while (!parando) {
        pollfd p{mestre, POLLIN, 0};
        if (::poll(&p, 1, esperaPollMs) <= 0 || !(p.revents & POLLIN))
            continue;
        const ssize_t lidos = ::read(mestre, buffer, sizeof buffer);
        if (lidos <= 0)
            continue;
        QByteArray resposta;
        {
            const std::lock_guard guarda(trava);
            resposta = adaptador.receber(QByteArray(buffer, lidos));
        }
        if (!escreverTudo(resposta.constData(), resposta.size()))
            return;
    }
}

bool SimuladorUsbDalvex::Private::escreverTudo(const char* dados, qsizetype tamanho) {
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
