/*
 * Holds the default sequence runner of PortaParalela and a port that reaches a device model as
 * text lines over a Unix socket. PortaRemota queues each access as a line in `pendente_`; writes
 * wait there until a read, `esvaziar` or the 16 KiB limit sends them, and each read then waits for
 * one reply line per R request. A failed send or receive marks the connection broken for good,
 * after which every read gives 0xFF. The opening functions choose this socket or the system
 * devices by whether CRONVEL_LPT_SOCKET is set.
 */
#include "lpt1_2_lib.h"

#include <QByteArray>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace cronvel::cartucho {

// Runs the accesses one by one through `lerByte` and `escreverByte`; only reads add to the result,
// so W, R, W, R gives two bytes in order.
std::vector<quint8> PortaParalela::executar(int faixa, const std::vector<AcessoPorta>& acessos) {
    std::vector<quint8> lidos;
    for (const AcessoPorta& acesso : acessos) {
        if (acesso.leitura())
            lidos.push_back(lerByte(faixa, acesso.deslocamento));
        else
            escreverByte(faixa, acesso.deslocamento, static_cast<quint8>(acesso.valor));
    }
    return lidos;
}

namespace {

/// Writes are held back until a read needs their effect or this many bytes wait.
constexpr qsizetype limitePendente = 16 * 1024;

/// A device model on the other end of a Unix socket, one text line per register access. Writes have
/// no reply, so they travel together with the next read: a round trip costs one read, or one whole
/// sequence of reads when the caller sends it at once.
class PortaRemota : public PortaParalela {
public:
    explicit PortaRemota(int descritor) : descritor_(descritor) {}
    ~PortaRemota() override {
        esvaziar();
        ::close(descritor_);
    }
    PortaRemota(const PortaRemota&) = delete;
    PortaRemota& operator=(const PortaRemota&) = delete;

    // The range is ignored: every range reaches the same device. The R line goes after any
    // held-back writes, so the device sees them first.
    quint8 lerByte(int, int deslocamento) override {
        pedido(deslocamento, -1);
        return enviarELer(1).front();
    }

    void escreverByte(int, int deslocamento, quint8 valor) override {
        pedido(deslocamento, valor);
        // Writes need no reply, so they only go out at this limit, which keeps a long run of
        // writes from growing the buffer without bound.
        if (pendente_.size() >= limitePendente)
            esvaziar();
    }

    // The whole sequence is queued, then sent with one wait for all replies: one round trip
    // instead of one per read. With no reads nothing is sent here; the writes stay pending.
    std::vector<quint8> executar(int, const std::vector<AcessoPorta>& acessos) override {
        int leituras = 0;
        for (const AcessoPorta& acesso : acessos) {
            pedido(acesso.deslocamento, acesso.valor);
            leituras += acesso.leitura() ? 1 : 0;
        }
        if (leituras == 0)
            return {};
        return enviarELer(leituras);
    }

    // False tells callers that no line needs holding for the chips' timing.
    bool temporizada() const override { return false; }

    void esvaziar() override { enviar(); }

private:
    // A negative value is a read, the same rule as `AcessoPorta::leitura`; values go as decimal
    // text.
    void pedido(int deslocamento, int valor) {
        if (valor < 0)
            pendente_ += "R " + QByteArray::number(deslocamento) + '\n';
        else
            pendente_ += "W " + QByteArray::number(deslocamento) + ' ' + QByteArray::number(valor) + '\n';
    }

    // Loops because `send` may take only part of the buffer, retrying on EINTR. Zero or an error
    // breaks the connection; the pending text is cleared even then, so unsent writes are lost.
    void enviar() {
        qsizetype enviado = 0;
        while (!quebrada_ && enviado < pendente_.size()) {
            const ssize_t n = ::send(descritor_, pendente_.constData() + enviado,
                                     size_t(pendente_.size() - enviado), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                quebrada_ = true;
            else
                enviado += n;
        }
        pendente_.clear();
    }

    /// Sends what is pending and reads `quantidade` answers. A lost device reads as the idle lines
    /// of an empty port (0xFF), which the bus sees as no chip answering.
    std::vector<quint8> enviarELer(int quantidade) {
        enviar();
        std::vector<quint8> valores;
        valores.reserve(size_t(quantidade));
        // Replies are parsed from `inicio_` on, so lines past the ones needed stay for the next
        // call. A line that is not a number in 0–255 reads 0xFF: "12\n" gives 12, "300\n" gives
        // 0xFF.
        while (int(valores.size()) < quantidade) {
            const qsizetype fim = recebido_.indexOf('\n', inicio_);
            if (fim >= 0) {
                bool ok = false;
                const int valor = recebido_.mid(inicio_, fim - inicio_).trimmed().toInt(&ok);
                valores.push_back(ok && valor >= 0 && valor <= 255 ? quint8(valor) : quint8(0xFF));
                inicio_ = fim + 1;
                continue;
            }
            // Drops the consumed lines before receiving more, so the buffer keeps only unread
            // text.
            recebido_.remove(0, inicio_);
            inicio_ = 0;
            if (quebrada_ || !receber()) {
                quebrada_ = true;
                // A broken connection fills every missing answer with 0xFF, which also ends the
                // loop.
                valores.resize(size_t(quantidade), 0xFF);
            }
        }
        return valores;
    }

    // Returns after the first chunk, which may hold part of a line or several lines; EINTR is
    // retried, while a closed peer (0) or an error gives false.
    bool receber() {
        char bloco[4096];
        while (true) {
            const ssize_t n = ::recv(descritor_, bloco, sizeof bloco, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            recebido_.append(bloco, n);
            return true;
        }
    }

    int descritor_;
    bool quebrada_ = false;
    QByteArray pendente_;
    QByteArray recebido_;
    qsizetype inicio_ = 0;
};

} // namespace

std::unique_ptr<PortaParalela> abrirPortaRemota(const QString& caminho, QString* erro) {
    const QByteArray nome = caminho.toLocal8Bit();
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    // `sun_path` must hold the path and its terminating zero; the zeroed address supplies that
    // zero after the copy. An empty path is refused.
    if (nome.isEmpty() || size_t(nome.size()) >= sizeof endereco.sun_path) {
        if (erro)
            *erro = QStringLiteral("Invalid socket path %1").arg(caminho);
        return nullptr;
    }
    std::memcpy(endereco.sun_path, nome.constData(), size_t(nome.size()));
    const int descritor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // errno is saved first because `close` may change it.
    if (descritor < 0 || ::connect(descritor, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0) {
        const int codigo = errno;
        if (descritor >= 0)
            ::close(descritor);
        if (erro)
            *erro = QStringLiteral("Failed connecting to %1: %2")
                        .arg(caminho, QString::fromLocal8Bit(std::strerror(codigo)));
        return nullptr;
    }
    return std::make_unique<PortaRemota>(descritor);
}

// A non-empty variable wins outright: a socket that fails to connect does not fall back to the
// devices.
std::unique_ptr<PortaParalela> abrirPortaParalelaDoSistema(const QStringList& dispositivos, QString* erro) {
    const QString soquete = qEnvironmentVariable(variavelSoqueteLpt);
    if (!soquete.isEmpty())
        return abrirPortaRemota(soquete, erro);
    return abrirPortasParalelas(dispositivos, erro);
}

} // namespace cronvel::cartucho

namespace cronvel::cartucho {

QString dispositivoTentado(const QStringList& dispositivos) {
    const QString soquete = qEnvironmentVariable(variavelSoqueteLpt);
    if (!soquete.isEmpty())
        return soquete;
    return dispositivos.isEmpty() ? QString() : dispositivos.first();
}

// The advice depends on the same variable: a socket path points at the simulator, a device at the
// lp group.
QString mensagemPortaIndisponivel(const QString& dispositivo, const QString& motivo) {
    if (!qEnvironmentVariable(variavelSoqueteLpt).isEmpty())
        return QStringLiteral("Dispositivo tentado: %1 (soquete de CRONVEL_LPT_SOCKET; %2). "
                              "Verifique se o simulador do cartucho está em execução nesse caminho.")
            .arg(dispositivo, motivo);
    return QStringLiteral("Dispositivo tentado: %1 (%2). Verifique se a porta paralela existe e se o "
                          "usuário pertence ao grupo lp, que dá acesso a ela: "
                          "sudo usermod -aG lp $USER e depois entre novamente na sessão.")
        .arg(dispositivo, motivo);
}

} // namespace cronvel::cartucho
