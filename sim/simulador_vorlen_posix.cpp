/*
 * Simulates a Vorlen clock behind a pseudo-terminal at 9600 baud. A background thread reads frames
 * from the line, hands each valid command to the RelogioVorlen model, and writes back an ack
 * followed by the framed answer. The mutex guards the model and the fault counters, which other
 * threads change through alterar and definirFalhasDeLinha while the server runs. Configured faults
 * are used up one at a time: a corrupted answer, or a command dropped with no confirmation.
 * Invalid frames are counted and refused with a nak.
 */
#include "simulador_vorlen.h"

#include "clocks/protocolovorlen.h"
#include "pseudoterminal_posix.h"

#include <QElapsedTimer>

#include <termios.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace cronvel::sim {

namespace protocolo = clocks::protocolo;

struct SimuladorVorlen::Private {
    explicit Private(RelogioVorlen r) : relogio(std::move(r)) {}

    mutable std::mutex trava;
    RelogioVorlen relogio;
    int respostasCorrompidas = 0;
    int comandosSemConfirmacao = 0;
    int quadrosInvalidos = 0;
    // Set by parar. It ends the server loop, the wait for confirmations and any write in progress.
    std::atomic<bool> parando{false};
    PseudoTerminal linha;
    std::thread servidor;
    // Bytes received but not yet taken by lerComando; the tail of a partial frame waits here for
    // the next read.
    QByteArray entrada;

    void servir();
    bool escrever(const QByteArray& bytes) {
        return linha.escreverTudo(bytes.constData(), bytes.size(), parando);
    }
    /// Sends the answer until the program confirms it, three times at most.
    void responder(int codigo, const QByteArray& resposta);
};

SimuladorVorlen::SimuladorVorlen(RelogioVorlen relogio) : d(std::make_unique<Private>(std::move(relogio))) {}

SimuladorVorlen::~SimuladorVorlen() {
    parar();
}

bool SimuladorVorlen::iniciar(QString* erro) {
    // Calling it again while the thread runs changes nothing and reports success.
    if (d->servidor.joinable())
        return true;
    if (!d->linha.abrir(B9600, erro))
        return false;
    // Cleared again so that a restart after parar serves instead of stopping at once.
    d->parando = false;
    // The thread captures this; the destructor calls parar, which joins it before d is destroyed.
    d->servidor = std::thread([this] { d->servir(); });
    return true;
}

void SimuladorVorlen::parar() {
    if (!d->servidor.joinable())
        return;
    // The line is closed only after the join, so the thread never reads or writes a closed line.
    d->parando = true;
    d->servidor.join();
    d->linha.fechar();
}

QString SimuladorVorlen::caminhoPorta() const {
    return d->linha.caminho();
}

void SimuladorVorlen::alterar(const std::function<void(RelogioVorlen&)>& mudanca) {
    // The change runs under the same lock as command execution, so it never lands halfway through
    // a command.
    const std::lock_guard guarda(d->trava);
    mudanca(d->relogio);
}

RelogioVorlen SimuladorVorlen::relogio() const {
    // Returns a copy taken under the lock, consistent even while the server thread runs.
    const std::lock_guard guarda(d->trava);
    return d->relogio;
}

void SimuladorVorlen::definirFalhasDeLinha(int respostasCorrompidas, int comandosSemConfirmacao) {
    const std::lock_guard guarda(d->trava);
    d->respostasCorrompidas = respostasCorrompidas;
    d->comandosSemConfirmacao = comandosSemConfirmacao;
}

int SimuladorVorlen::quadrosInvalidos() const {
    const std::lock_guard guarda(d->trava);
    return d->quadrosInvalidos;
}

void SimuladorVorlen::Private::responder(int codigo, const QByteArray& resposta) {
    // Only a nak leads to another try. An ack, silence until the timeout, or a failed write ends
    // the loop.
    for (int tentativa = 0; tentativa < protocolo::tentativas && !parando; ++tentativa) {
        QByteArray quadro = protocolo::quadroResposta(codigo, resposta);
        {
            const std::lock_guard guarda(trava);
            if (respostasCorrompidas > 0) {
                --respostasCorrompidas;
                // Inverting every bit of the last byte breaks the frame, e.g. 0x12 becomes 0xED.
                // Each corrupted send uses up one count, including retries.
                quadro.back() = char(quint8(quadro.back()) ^ 0xFF);
            }
        }
        if (!escrever(quadro))
            return;
        // The program confirms, asks again, or (silent) has given up.
        quint8 confirmacao = 0;
        QElapsedTimer espera;
        espera.start();
        char buffer[256];
        // Bytes other than ack or nak read during this wait are dropped, not kept for the command
        // parser.
        while (confirmacao == 0 && espera.elapsed() < protocolo::esperaConfirmacaoMs * 2 && !parando) {
            const qsizetype lidos = linha.ler(buffer, sizeof buffer);
            for (qsizetype i = 0; i < lidos && confirmacao == 0; ++i)
                if (quint8(buffer[i]) == protocolo::ack || quint8(buffer[i]) == protocolo::nak)
                    confirmacao = quint8(buffer[i]);
        }
        if (confirmacao != protocolo::nak)
            return;
    }
}

void SimuladorVorlen::Private::servir() {
    {
        const std::lock_guard guarda(trava);
        // Connects once at start-up, before any frame arrives.
        relogio.conectar(1);
    }
    char buffer[4096];
    while (!parando) {
        const qsizetype lidos = linha.ler(buffer, sizeof buffer);
        // A read with nothing returns at once and the loop polls again, checking parando each
        // time.
        if (lidos <= 0)
            continue;
        entrada.append(buffer, lidos);
        while (true) {
            protocolo::Comando comando;
            const auto leitura = protocolo::lerComando(entrada, comando);
            if (leitura == protocolo::Leitura::Incompleto)
                break;
            if (leitura == protocolo::Leitura::Invalido) {
                {
                    const std::lock_guard guarda(trava);
                    ++quadrosInvalidos;
                }
                // The invalid frame is refused and parsing continues with whatever remains in
                // entrada.
                escrever(QByteArray(1, char(protocolo::nak)));
                continue;
            }
            QByteArray resposta;
            {
                const std::lock_guard guarda(trava);
                if (comandosSemConfirmacao > 0) {
                    --comandosSemConfirmacao;
                    // A dropped command gets neither ack nor answer and never reaches the model.
                    continue;
                }
                // Each command travels in a connection of its own: the clock sees one per frame.
                relogio.conectar(1);
                const auto r =
                    relogio.executar(comando.codigo, comando.modo, comando.dados, comando.registros);
                // A command the model fails gets no ack and no answer.
                if (!r)
                    continue;
                resposta = r.valor();
            }
            // Sent after the lock is released, so alterar is not blocked while responder waits for
            // confirmation.
            escrever(QByteArray(1, char(protocolo::ack)));
            responder(comando.codigo, resposta);
        }
    }
}

} // namespace cronvel::sim
