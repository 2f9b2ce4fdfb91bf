/*
 * Serves a CartuchoParalelo to clients over a Unix stream socket on one background thread that
 * iniciar starts and parar joins. servir polls the listening socket and every client, accepts
 * newcomers and hands readable clients to atender. atender receives bytes, runs the complete lines
 * through executar and sends the answers back. Private::trava guards the cartridge, the disconnect
 * listener and the bus time, so alterar, cartucho and aoDesconectar from other threads only
 * interleave between whole batches of lines. The two free functions turn a flat image into one
 * MemoriaI2c per chip-sized piece and back.
 */
#include "servidor_cartucho.h"

#include <QList>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace cronvel::sim {

namespace {

// Poll timeout; it bounds how long servir takes to notice parando, so parar waits roughly this
// long plus any work in progress.
constexpr int esperaMs = 20;

qint64 agoraNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

struct ServidorCartucho::Private {
    explicit Private(CartuchoParalelo c) : cartucho(std::move(c)) {}

    mutable std::mutex trava;
    CartuchoParalelo cartucho;
    std::function<void(const CartuchoParalelo&)> ouvinte;
    std::atomic<bool> parando{false};
    int escuta = -1;
    QString caminho;
    std::thread servidor;
    // Set when Private is built, so the bus time counts from the server's construction, not from
    // iniciar.
    qint64 inicioNs = agoraNs();
    qint64 tempoNs = 0;

    void servir();
    /// Reads what client `cliente` sent and answers it; false when the client is gone or broke the protocol.
    bool atender(int cliente, QByteArray& entrada);
    /// Runs the complete lines of `entrada`, leaving a partial last line in it; the answers go to `saida`.
    bool executar(QByteArray& entrada, QByteArray& saida);
    // Must run with trava held. It never goes back, moves by at least passoNsPadrao and catches up
    // with the wall clock: with tempoNs 10 000 and 12 000 ns elapsed it gives max(15 000, 12 000)
    // = 15 000; with 40 000 ns elapsed it gives 40 000.
    qint64 proximoInstante() {
        tempoNs = std::max(tempoNs + passoNsPadrao, agoraNs() - inicioNs);
        return tempoNs;
    }
};

ServidorCartucho::ServidorCartucho(CartuchoParalelo cartucho)
    : d(std::make_unique<Private>(std::move(cartucho))) {}

ServidorCartucho::~ServidorCartucho() {
    parar();
}

bool ServidorCartucho::iniciar(const QString& caminho, QString* erro) {
    // A second call while running keeps the current socket and path and reports success.
    if (d->servidor.joinable())
        return true;
    const QByteArray nome = caminho.toLocal8Bit();
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    // The address was zero-initialised and a name as long as sun_path is refused, so the copied
    // path always ends with a terminating zero.
    if (nome.isEmpty() || size_t(nome.size()) >= sizeof endereco.sun_path) {
        if (erro)
            *erro = QStringLiteral("caminho de soquete inválido: %1").arg(caminho);
        return false;
    }
    std::memcpy(endereco.sun_path, nome.constData(), size_t(nome.size()));
    ::unlink(nome.constData());
    d->escuta = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // errno comes from whichever of socket, bind or listen failed first; on failure the descriptor
    // is closed and reset so a later iniciar can try again.
    if (d->escuta < 0 || ::bind(d->escuta, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 ||
        ::listen(d->escuta, 4) != 0) {
        if (erro)
            *erro = QStringLiteral("%1: %2").arg(caminho, QString::fromLocal8Bit(std::strerror(errno)));
        if (d->escuta >= 0)
            ::close(d->escuta);
        d->escuta = -1;
        return false;
    }
    d->caminho = caminho;
    // Cleared so the server can start again after a parar.
    d->parando = false;
    // The thread uses this through d; the destructor calls parar, which joins it before d goes
    // away.
    d->servidor = std::thread([this] { d->servir(); });
    return true;
}

void ServidorCartucho::parar() {
    if (!d->servidor.joinable())
        return;
    d->parando = true;
    // Joined before the listener is closed so servir never polls a closed descriptor; servir
    // closes the client sockets itself.
    d->servidor.join();
    ::close(d->escuta);
    d->escuta = -1;
    ::unlink(d->caminho.toLocal8Bit().constData());
}

QString ServidorCartucho::caminho() const {
    return d->caminho;
}

void ServidorCartucho::aoDesconectar(std::function<void(const CartuchoParalelo&)> ouvinte) {
    const std::lock_guard guarda(d->trava);
    d->ouvinte = std::move(ouvinte);
}

void ServidorCartucho::alterar(const std::function<void(CartuchoParalelo&)>& mudanca) {
    const std::lock_guard guarda(d->trava);
    mudanca(d->cartucho);
}

CartuchoParalelo ServidorCartucho::cartucho() const {
    const std::lock_guard guarda(d->trava);
    return d->cartucho;
}

void ServidorCartucho::Private::servir() {
    struct Cliente {
        int descritor;
        QByteArray entrada;
    };
    std::vector<Cliente> clientes;
    while (!parando) {
        // Rebuilt on each pass: entry 0 is the listener and entry i is clientes[i - 1]. A client
        // accepted below lands after the entries built here, so it is first polled on the next
        // pass.
        std::vector<pollfd> espera{{escuta, POLLIN, 0}};
        for (const Cliente& c : clientes)
            espera.push_back({c.descritor, POLLIN, 0});
        // A timeout or a poll error such as EINTR just loops back to re-check parando.
        if (::poll(espera.data(), nfds_t(espera.size()), esperaMs) <= 0)
            continue;
        if (espera[0].revents & POLLIN) {
            const int novo = ::accept4(escuta, nullptr, nullptr, SOCK_CLOEXEC);
            if (novo >= 0)
                clientes.push_back({novo, {}});
        }
        for (size_t i = 1; i < espera.size(); ++i) {
            // Hang-ups and errors go to atender too, where recv returns 0 or fails and the client
            // is dropped.
            if (!(espera[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            Cliente& cliente = clientes[i - 1];
            // The listener runs under trava with the cartridge as it is, both for clients that
            // left and for those cut off for a bad line. Clients still connected when the loop
            // ends are closed without it.
            if (!atender(cliente.descritor, cliente.entrada)) {
                ::close(cliente.descritor);
                cliente.descritor = -1;
                const std::lock_guard guarda(trava);
                if (ouvinte)
                    ouvinte(cartucho);
            }
        }
        // Removal waits until after the loop so that index i - 1 keeps matching clientes during
        // the pass.
        std::erase_if(clientes, [](const Cliente& c) { return c.descritor < 0; });
    }
    for (const Cliente& c : clientes)
        ::close(c.descritor);
}

bool ServidorCartucho::Private::atender(int cliente, QByteArray& entrada) {
    // Only one recv per wakeup; anything left in the socket makes the next poll return at once.
    char bloco[16384];
    ssize_t n = 0;
    do
        n = ::recv(cliente, bloco, sizeof bloco, 0);
    while (n < 0 && errno == EINTR);
    // Zero means the client closed its end and a negative count is a receive error; either way the
    // client is dropped.
    if (n <= 0)
        return false;
    entrada.append(bloco, n);
    QByteArray saida;
    // Answers to the valid lines before a bad one are still sent, and only then does the false
    // result close the client.
    const bool ok = executar(entrada, saida);
    qsizetype enviado = 0;
    while (enviado < saida.size()) {
        const ssize_t e =
            ::send(cliente, saida.constData() + enviado, size_t(saida.size() - enviado), MSG_NOSIGNAL);
        if (e < 0 && errno == EINTR)
            continue;
        if (e <= 0)
            return false;
        enviado += e;
    }
    return ok;
}

bool ServidorCartucho::Private::executar(QByteArray& entrada, QByteArray& saida) {
    // The whole batch runs under one lock, so alterar, cartucho and the listener never see it half
    // applied.
    const std::lock_guard guarda(trava);
    qsizetype inicio = 0;
    while (true) {
        const qsizetype fim = entrada.indexOf('\n', inicio);
        if (fim < 0)
            break;
        // Only surrounding whitespace such as a trailing \r is trimmed. A doubled inner space
        // yields an empty part and an empty line yields one part, and both end the connection.
        const QList<QByteArray> partes = entrada.mid(inicio, fim - inicio).trimmed().split(' ');
        inicio = fim + 1;
        bool okDeslocamento = false;
        const int deslocamento = partes.size() >= 2 ? partes[1].toInt(&okDeslocamento) : -1;
        // Only register offsets 0, 1 and 2 are accepted.
        const bool deslocamentoValido = okDeslocamento && deslocamento >= 0 && deslocamento <= 2;
        if (partes.size() == 2 && partes[0] == "R" && deslocamentoValido) {
            // Answered in decimal: "R 1\n" gives, say, "128\n", and each read consumes a new bus
            // instant.
            saida += QByteArray::number(cartucho.ler(deslocamento, proximoInstante())) + '\n';
            continue;
        }
        bool okValor = false;
        const int valor = partes.size() == 3 ? partes[2].toInt(&okValor) : -1;
        // "W 0 255" is accepted; "W 0 256", "W 0 -1" and "W 0" are not.
        if (partes.size() == 3 && partes[0] == "W" && deslocamentoValido && okValor && valor >= 0 &&
            valor <= 255) {
            cartucho.escrever(deslocamento, static_cast<quint8>(valor), proximoInstante());
            continue;
        }
        // A line outside the protocol ends the connection rather than leave the client waiting.
        entrada.clear();
        return false;
    }
    // A partial line stays for the next receive: from "R 1\nW 0" only "R 1" runs and entrada keeps
    // "W 0".
    entrada.remove(0, inicio);
    return true;
}

std::optional<CartuchoParalelo> cartuchoDaImagem(const QByteArray& imagem) {
    const qsizetype tamanho = MemoriaI2c::tamanho;
    // With 32 768-byte chips, 65 536 bytes gives 2 chips, while 32 769 bytes or 5 × 32 768 bytes
    // gives nothing.
    if (imagem.isEmpty() || imagem.size() % tamanho != 0 || imagem.size() / tamanho > 4)
        return std::nullopt;
    CartuchoParalelo cartucho;
    for (qsizetype i = 0; i * tamanho < imagem.size(); ++i) {
        // Chip i is built with i, so the memories follow the image's order.
        cartucho.barramento.memorias.emplace_back(int(i));
        cartucho.barramento.memorias.back().dados = imagem.mid(i * tamanho, tamanho);
    }
    return cartucho;
}

QByteArray imagemDoCartucho(const CartuchoParalelo& cartucho) {
    QByteArray imagem;
    // Concatenated as stored, with no padding or size check, so it reverses cartuchoDaImagem for
    // cartridges that function built.
    for (const MemoriaI2c& memoria : cartucho.barramento.memorias)
        imagem += memoria.dados;
    return imagem;
}

} // namespace cronvel::sim
