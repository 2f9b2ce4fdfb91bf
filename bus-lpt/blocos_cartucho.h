#pragma once

#include "iocomp.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace cronvel::cartucho {

/// Where a bus transfer stopped: the block (chip index) and the memory address.
struct FalhaBarramento {
    int bloco = 0;
    int endereco = 0;
};

/// The cartridge's chips as memory blocks of 32 768 bytes, reached through the two-wire bus of
/// `TIOComp`: block b is the chip at bus address 0xA0 + 2·b. Reads are checked against a chip that
/// stops answering, and every failure keeps its block and address.
class BlocosCartucho {
public:
    static constexpr int tamanhoBloco = TIOComp::tamanhoMemoria;
    static constexpr int tamanhoPagina = 64;
    static constexpr int trechoLeitura = 256; ///< bytes read between two checks that the chip answers

    /// Outcome of a single byte access.
    enum class Acesso { Feito, Ocupada };

    explicit BlocosCartucho(TIOComp& io);

    /// The blocks present from block 0 on, up to four; the first one that does not answer ends them.
    int contarBlocos();
    /// Whether block `bloco` answers its address.
    bool presente(int bloco);
    /// `quantidade` bytes of `bloco` from `endereco`; nothing when a chip did not answer (see `falha`).
    std::optional<QByteArray> ler(int bloco, int endereco, int quantidade);
    /// Writes `bytes` into `bloco` from `endereco`, page by page, each confirmed by the chip; false at
    /// the first page the chip did not take or finish (see `falha`).
    bool gravar(int bloco, int endereco, const QByteArray& bytes);
    /// Writes one byte; `Ocupada` when the chip did not take its address (busy or absent).
    Acesso gravarByte(int bloco, int endereco, quint8 valor);
    /// Reads one byte; `Ocupada` when the chip did not take its address (busy or absent).
    Acesso lerByte(int bloco, int endereco, quint8& valor);

    /// Where the last failed transfer stopped.
    const std::optional<FalhaBarramento>& falha() const { return falha_; }

private:
    bool responde(int bloco);
    bool falhou(int bloco, int endereco);

    TIOComp& io_;
    std::optional<FalhaBarramento> falha_;
};

} // namespace cronvel::cartucho
