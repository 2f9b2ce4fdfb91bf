#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

namespace cronvel::sim {

/// A Dalvex memory cartridge in its USB adapter, answering the adapter's byte commands: probe a
/// block (0x90), read a whole block (0x91), erase a block (0x81). No input or output.
class AdaptadorUsbDalvex {
public:
    static constexpr int tamanhoBloco = 65536;
    static constexpr int tamanhoRegistro = 11;
    static constexpr int registrosPorBloco = 5957;
    static constexpr quint8 apagado = 0xFF; ///< content of an erased cell

    /// A cartridge of `quantidadeBlocos` erased blocks that belong to clock `numeroRelogio`.
    explicit AdaptadorUsbDalvex(int quantidadeBlocos = 1, quint8 numeroRelogio = 1);

    /// Writes `registros` (11 bytes each) from the start of block `bloco`.
    void gravarRegistros(int bloco, const QByteArray& registros);
    /// The 64 KB of block `bloco`.
    const QByteArray& bloco(int bloco) const { return blocos_[bloco]; }
    QByteArray& bloco(int bloco) { return blocos_[bloco]; }
    int quantidadeBlocos() const { return int(blocos_.size()); }

    /// Feeds bytes received from the collector; returns the bytes the adapter answers.
    QByteArray receber(const QByteArray& bytes);

    /// Reply to every erase instead of "E" 0 (for example "E\x03", "R", "X", a single byte).
    std::optional<QByteArray> respostaApagar;
    /// Bytes of a block read actually sent (the rest is lost on the line); nothing for all.
    std::optional<int> limiteLeitura;
    /// Block reads answered (counted from 0); a read beyond it is cut by `limiteLeitura`.
    int leiturasCompletas = 1 << 30;
    /// Blocks read, erase commands received and blocks erased, in order.
    QList<int> lidos;
    QList<int> pedidosApagar;
    QList<int> apagados;

private:
    QByteArray responder(quint8 comando, int bloco);

    QList<QByteArray> blocos_;
    QByteArray pendente_;
};

} // namespace cronvel::sim
