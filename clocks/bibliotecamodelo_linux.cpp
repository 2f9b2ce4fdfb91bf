#include "coletadireta.h"

#include "blocos_cartucho.h"
#include "iocomp.h"
#include "lpt1_2_lib.h"
#include "tempo_lpt.h"

#include <algorithm>

namespace cronvel::clocks {

namespace {

/// Pause before answering "busy", so that a caller repeating the call does not keep the processor
/// spinning while the chip finishes its write.
constexpr int pausaOcupadaMs = 1;
/// The clock number sits in a block's last byte; the library never writes it.
constexpr int ultimoIndiceGravavel = cartucho::BlocosCartucho::tamanhoBloco - 2;

/// The model library on the shared two-wire bus of the first parallel port (or of the remote register
/// port CRONVEL_LPT_SOCKET names). Blocks are the cartridge's chips; a record index counts 11-byte raw
/// records from the start of its block, a byte index counts bytes.
class BibliotecaModeloLpt : public BibliotecaModelo {
public:
    qint32 abrirPorta(qint32 endereco) override {
        blocos_.reset();
        io_.reset();
        porta_.reset();
        falha_.reset();
        const QStringList dispositivos{cartucho::dispositivosParalelosPadrao().first()};
        if (endereco != enderecoPortaModelo) {
            motivo_ = QStringLiteral("Endereço de porta %1 não atendido.").arg(endereco);
            return 1;
        }
        QString motivo;
        porta_ = cartucho::abrirPortaParalelaDoSistema(dispositivos, &motivo);
        if (!porta_) {
            motivo_ = cartucho::mensagemPortaIndisponivel(cartucho::dispositivoTentado(dispositivos), motivo);
            return 1;
        }
        motivo_.clear();
        if (!tempo_)
            tempo_ = cartucho::criarTempoDoSistema();
        io_ = std::make_unique<cartucho::TIOComp>(*porta_, *tempo_);
        blocos_ = std::make_unique<cartucho::BlocosCartucho>(*io_);
        return 0;
    }

    qint32 blocoPresente(qint32 bloco) override { return blocos_ && blocos_->presente(bloco) ? 0 : 1; }

    qint32 escreverByte(qint32 bloco, qint32 indice, quint8 valor) override {
        if (!blocos_ || indice < 0 || indice > ultimoIndiceGravavel)
            return 2;
        return ocupada(blocos_->gravarByte(bloco, indice, valor));
    }

    qint32 lerByte(qint32 bloco, qint32 indice, quint8& valor) override {
        if (!blocos_ || indice < 0 || indice >= cartucho::BlocosCartucho::tamanhoBloco)
            return 2;
        return ocupada(blocos_->lerByte(bloco, indice, valor));
    }

    qint32 lerRegistro(qint32 bloco, qint32 indice, RegistroCartucho& registro) override {
        registro.fill(0);
        falha_.reset();
        if (!blocos_ || indice < 0 || indice >= registrosPorBloco)
            return 1;
        const std::optional<QByteArray> bruto =
            blocos_->ler(bloco, indice * bytesPorRegistro, bytesPorRegistro);
        if (!bruto) {
            if (const auto& f = blocos_->falha())
                falha_ = FalhaModelo{f->bloco, f->endereco};
            return 2;
        }
        // Erased memory, or memory never written, ends the block's records.
        if (bruto->count('\0') == bruto->size() || bruto->count('\xFF') == bruto->size())
            return 1;
        std::copy(bruto->cbegin(), bruto->cend(), registro.begin());
        return 0;
    }

    qint32 converterRegistro(RegistroCartucho& r) override {
        const quint8 ano = r[0] & 0x7F;
        const quint8 saida = r[0] >> 7;
        const quint8 mes = r[1] & 0x0F;
        const quint8 dia = quint8((r[1] >> 4) | ((r[2] >> 7) << 4));
        const quint8 hora = r[2] & 0x1F;
        const quint8 minuto = r[3];
        quint8 cracha[7];
        std::copy(r.begin() + 4, r.begin() + 11, cracha);
        r[0] = saida;
        r[1] = 0;
        r[2] = ano;
        r[3] = mes;
        r[4] = quint8((dia & 0x0F) | ((hora & 0x0F) << 4));
        r[5] = quint8((minuto & 0x3F) | ((dia & 0x10) << 2) | ((hora & 0x10) << 3));
        std::copy(cracha, cracha + 7, r.begin() + 6);
        return 0;
    }

    QString motivoPorta() const override { return motivo_; }
    std::optional<FalhaModelo> falhaLeitura() const override { return falha_; }

private:
    qint32 ocupada(cartucho::BlocosCartucho::Acesso acesso) {
        if (acesso == cartucho::BlocosCartucho::Acesso::Feito)
            return 0;
        io_->dormir(pausaOcupadaMs);
        return 1;
    }

    std::unique_ptr<cartucho::PortaParalela> porta_;
    std::unique_ptr<cartucho::TempoLpt> tempo_;
    std::unique_ptr<cartucho::TIOComp> io_;
    std::unique_ptr<cartucho::BlocosCartucho> blocos_;
    QString motivo_;
    std::optional<FalhaModelo> falha_;
};

} // namespace

std::unique_ptr<BibliotecaModelo> carregarBibliotecaModelo(const QString&) {
    // Both cartridges keep their punches as 11-byte raw records in the same chips: one library serves
    // the Dalvex and the Zumbel window.
    return std::make_unique<BibliotecaModeloLpt>();
}

} // namespace cronvel::clocks
