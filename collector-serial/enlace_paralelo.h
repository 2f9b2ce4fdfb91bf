#pragma once

#include "conversor_registros.h"
#include "enlace_serial.h"

#include <QString>

#include <memory>
#include <optional>

namespace cronvel::coletor {

/// Where a transfer with the cartridge stopped: block (from 0) and address inside it.
struct PontoFalha {
    int bloco = 0;
    int endereco = 0;
};

/// The parallel-port cartridge reader library, by the calls the collector makes.
class BibliotecaCartuchoParalelo {
public:
    virtual ~BibliotecaCartuchoParalelo() = default;
    /// Whether the library is present on this system.
    virtual bool disponivel() const { return true; }
    /// Why the last call could not use the port at all (empty when it could).
    virtual QString motivoPorta() const { return {}; }
    /// Where the last failed read or write stopped, when the library knows.
    virtual std::optional<PontoFalha> pontoFalha() const { return std::nullopt; }
    /// Number of memory blocks on the cartridge at port `endereco`; 0 or less when none.
    virtual int CountChip(int endereco) = 0;
    /// 0 when `quantidade` bytes of `bloco` from `deslocamento` were read into the receive buffer.
    virtual int RecebeBuffer(int endereco, int bloco, int deslocamento, int quantidade) = 0;
    /// The next byte of the receive buffer.
    virtual quint8 PegaByte() = 0;
    /// Sets the size of the next send buffer.
    virtual void SetQuantBytesEnvio(int quantidade) = 0;
    /// Appends a byte to the send buffer.
    virtual void EnviaByte(quint8 byte) = 0;
    /// 0 when the send buffer was written into `bloco` from `deslocamento`.
    virtual int EnviaBuffer64(int endereco, int bloco, int deslocamento) = 0;
};

/// The system's reader library: the cartridge's chips on the two-wire bus of the parallel port at
/// 888 (/dev/parport0) or 632 (/dev/parport1), or of the remote register port CRONVEL_LPT_SOCKET names.
std::unique_ptr<BibliotecaCartuchoParalelo> criarBibliotecaCartuchoDoSistema();

/// Collection and erase of a Dalvex cartridge on the parallel-port reader at one port address.
class EnlaceParalelo {
public:
    static constexpr int tamanhoBloco = 32768;
    static constexpr int posicaoRelogio = 0x7FFF;
    static constexpr int registrosPorBloco = tamanhoBloco / 11;

    EnlaceParalelo(BibliotecaCartuchoParalelo& biblioteca, int endereco, EnlaceSerial::TextoDaChave texto);

    const QString& estadoOperacao() const { return estado_; }

    /// Converts the cartridge's blocks into the converter's output, up to the first empty block;
    /// false when there is no cartridge or a block cannot be read (blocks before it stay converted).
    bool coletar(ConversorRegistros& conversor);
    /// Records converted by the last collection.
    int totalColetado() const { return total_; }

    /// Clears the records of every block, keeping each block's clock number.
    void apagar();

private:
    bool semCartucho(int blocos);
    QString comPontoFalha(const QString& texto) const;

    BibliotecaCartuchoParalelo& biblioteca_;
    int endereco_;
    EnlaceSerial::TextoDaChave texto_;
    QString estado_ = estadoOk;
    int total_ = 0;
};

} // namespace cronvel::coletor
