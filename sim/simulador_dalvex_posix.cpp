/*
 * Serves a RelogioDalvex on a pseudo-terminal from one thread that iniciar starts and parar joins.
 * servir reads whatever bytes arrive, feeds them under trava to relogio.receber and writes the
 * replies after releasing the lock, so alterar and relogio are not held up by slow paced output.
 * enviar honours a reply's pause before its last byte, and escreverNoRitmo paces bytes at the line
 * rate when ritmoReal is set. parando, set by parar, ends the read loop, the pause and the writes,
 * since every write passes it to linha.escreverTudo.
 */
#include "simulador_dalvex.h"

#include "pseudoterminal_posix.h"

#include <termios.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>


namespace cronvel::sim {

namespace {

using Relogio = std::chrono::steady_clock;

// One byte on the line: start bit, 8 data bits, stop bit.
constexpr auto tempoPorByte = std::chrono::nanoseconds(10'000'000'000LL / SimuladorDalvex::baud);

} // namespace

struct SimuladorDalvex::Private {
    mutable std::mutex trava;
    RelogioDalvex relogio;
    std::atomic<bool> ritmoReal{false};
    std::atomic<bool> parando{false};
    PseudoTerminal linha;
    std::thread servidor;

    void servir();
    bool enviar(const RespostaRelogio& resposta);
    bool escreverTudo(const char* dados, qsizetype tamanho) { return linha.escreverTudo(dados, tamanho, parando); }
    bool escreverNoRitmo(const QByteArray& bytes);
};

SimuladorDalvex::SimuladorDalvex() : d(std::make_unique<Private>()) {}

SimuladorDalvex::~SimuladorDalvex() {
    parar();
}

bool SimuladorDalvex::iniciar(QString* erro) {
    if (d->servidor.joinable())
        return true;
    // B9600 matches the baud constant that tempoPorByte is derived from.
    if (!d->linha.abrir(B9600, erro))
        return false;
    // Cleared so the simulator can start again after a parar.
    d->parando = false;
    d->servidor = std::thread([this] { d->servir(); });
    return true;
}

void SimuladorDalvex::parar() {
    if (!d->servidor.joinable())
        return;
    d->parando = true;
    d->servidor.join();
    d->linha.fechar();
}

QString SimuladorDalvex::caminhoPorta() const {
    return d->linha.caminho();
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

void SimuladorDalvex::Private::servir() {
    char buffer[512];
    while (!parando) {
        const qsizetype lidos = linha.ler(buffer, sizeof buffer);
        if (lidos <= 0)
            continue;
        QList<RespostaRelogio> respostas;
        {
            const std::lock_guard guarda(trava);
            respostas = relogio.receber(QByteArray(buffer, lidos));
        }
        // A write that fails or is cut short by parando ends the thread; parar still joins it and
        // closes the terminal.
        for (const RespostaRelogio& resposta : respostas)
            if (!enviar(resposta))
                return;
    }
}

bool SimuladorDalvex::Private::enviar(const RespostaRelogio& resposta) {
    if (resposta.bytes.isEmpty())
        return true;
    // Example: bytes "ABC" with a 200 ms pause go out as "AB", then a 200 ms wait, then "C". The
    // wait checks parando every 5 ms, so parar cuts it short.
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
        // Bytes due by now, counting the first as due at once. At 9 600 baud a byte takes about
        // 1.04 ms, so 2.5 ms in, 3 bytes are due and any not yet sent leave together.
        const auto devidos = static_cast<qsizetype>((Relogio::now() - inicio) / tempoPorByte) + 1;
        const qsizetype lote = std::min(devidos, bytes.size()) - enviados;
        if (lote > 0) {
            if (!escreverTudo(bytes.constData() + enviados, lote))
                return false;
            enviados += lote;
        }
        // Sleeps until the slot of the next unsent byte.
        std::this_thread::sleep_until(inicio + tempoPorByte * (enviados + 1));
    }
    return true;
}

} // namespace cronvel::sim
