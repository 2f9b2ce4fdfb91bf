/*
 * Serves an AdaptadorUsbDalvex on a pseudo-terminal from one thread that iniciar starts and parar
 * joins. servir reads incoming bytes, passes them to adaptador.receber under trava, and writes the
 * whole reply at once after releasing the lock, so alterar and adaptador are not blocked by the
 * write. parando, set by parar, ends the loop, and linha.escreverTudo also receives it.
 */
#include "simulador_usb_dalvex.h"

#include "pseudoterminal_posix.h"

#include <termios.h>

#include <atomic>
#include <mutex>
#include <thread>


namespace cronvel::sim {

namespace {


} // namespace

struct SimuladorUsbDalvex::Private {
    explicit Private(AdaptadorUsbDalvex a) : adaptador(std::move(a)) {}

    mutable std::mutex trava;
    AdaptadorUsbDalvex adaptador;
    std::atomic<bool> parando{false};
    PseudoTerminal linha;
    std::thread servidor;

    void servir();
    bool escreverTudo(const char* dados, qsizetype tamanho) { return linha.escreverTudo(dados, tamanho, parando); }
};

SimuladorUsbDalvex::SimuladorUsbDalvex(AdaptadorUsbDalvex adaptador)
    : d(std::make_unique<Private>(std::move(adaptador))) {}

SimuladorUsbDalvex::~SimuladorUsbDalvex() {
    parar();
}

bool SimuladorUsbDalvex::iniciar(QString* erro) {
    if (d->servidor.joinable())
        return true;
    // Opened at 57 600 baud.
    if (!d->linha.abrir(B57600, erro))
        return false;
    // Cleared so the simulator can start again after a parar.
    d->parando = false;
    d->servidor = std::thread([this] { d->servir(); });
    return true;
}

void SimuladorUsbDalvex::parar() {
    if (!d->servidor.joinable())
        return;
    d->parando = true;
    d->servidor.join();
    d->linha.fechar();
}

QString SimuladorUsbDalvex::caminhoPorta() const {
    return d->linha.caminho();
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
        const qsizetype lidos = linha.ler(buffer, sizeof buffer);
        if (lidos <= 0)
            continue;
        QByteArray resposta;
        {
            const std::lock_guard guarda(trava);
            resposta = adaptador.receber(QByteArray(buffer, lidos));
        }
        // A failed write ends the thread; parar still joins it and closes the terminal.
        if (!escreverTudo(resposta.constData(), resposta.size()))
            return;
    }
}

} // namespace cronvel::sim
