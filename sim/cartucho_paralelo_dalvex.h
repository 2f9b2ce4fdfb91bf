#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

namespace cronvel::sim {

/// A Dalvex memory cartridge on the parallel-port reader, seen through the reader library's calls:
/// block count, reads into a receive buffer taken byte by byte, writes from a send buffer.
class CartuchoParaleloDalvex {
public:
    static constexpr int tamanhoBloco = 32768;
    static constexpr int posicaoRelogio = 0x7FFF;
    static constexpr quint8 apagado = 0xFF; ///< content of a cell never written

    /// A cartridge of `quantidadeBlocos` empty blocks that belong to clock `numeroRelogio`.
    explicit CartuchoParaleloDalvex(int quantidadeBlocos = 1, quint8 numeroRelogio = 1);

    /// Writes `registros` (11 bytes each) from the start of block `bloco`.
    void gravarRegistros(int bloco, const QByteArray& registros);
    const QByteArray& bloco(int bloco) const { return blocos_[bloco]; }

    /// Number of blocks; 0 when no cartridge is in the reader.
    int CountChip(int endereco) const;
    /// Reads `quantidade` bytes of `bloco` from `deslocamento` into the receive buffer; 0 on success.
    int RecebeBuffer(int endereco, int bloco, int deslocamento, int quantidade);
    /// The next byte of the receive buffer (0 past its end).
    quint8 PegaByte();
    /// Starts a send buffer of `quantidade` bytes.
    void SetQuantBytesEnvio(int quantidade);
    /// Appends a byte to the send buffer.
    void EnviaByte(quint8 byte);
    /// Writes the send buffer into `bloco` from `deslocamento`; 0 on success.
    int EnviaBuffer64(int endereco, int bloco, int deslocamento);

    bool presente = true;                 ///< a cartridge is in the reader
    int enderecoPorta = 888;              ///< the port the reader answers on
    std::optional<int> falhaLeituraBloco; ///< reads of this block fail
    std::optional<int> falhaEscritaBloco; ///< writes into this block fail
    QList<int> blocosLidos;               ///< blocks whose records were read (offset 0), in order

private:
    QList<QByteArray> blocos_;
    QByteArray recepcao_;
    qsizetype posicaoRecepcao_ = 0;
    QByteArray envio_;
    int quantidadeEnvio_ = 0;
};

} // namespace cronvel::sim
