/*
 * Adapts the byte-at-a-time buffer calls to cartucho::BlocosCartucho. RecebeBuffer reads a whole
 * range into `recepcao_`, which PegaByte then drains. SetQuantBytesEnvio and EnviaByte fill
 * `envio_`, which EnviaBuffer64 writes in one call. abrir builds the port, timing, I/O and block
 * objects for an address at its first use and keeps them. Each open clears `pontoFalha_`, and
 * falhou copies into it the failure point of the block layer.
 */
#include "enlace_paralelo.h"

#include "blocos_cartucho.h"
#include "iocomp.h"
#include "lpt1_2_lib.h"
#include "tempo_lpt.h"

namespace cronvel::coletor {

namespace {

/// The reader library on the shared two-wire bus: blocks are the cartridge's chips. The port of an
/// address is opened at its first call and kept for the others.
class BibliotecaCartuchoLpt : public BibliotecaCartuchoParalelo {
public:
    QString motivoPorta() const override { return motivoPorta_; }
    std::optional<PontoFalha> pontoFalha() const override { return pontoFalha_; }

    // A port that cannot be opened counts as zero blocks, which the link reports with motivoPorta.
    int CountChip(int endereco) override { return abrir(endereco) ? blocos_->contarBlocos() : 0; }

    int RecebeBuffer(int endereco, int bloco, int deslocamento, int quantidade) override {
        // The buffer is cleared even when the read fails, so PegaByte then returns zeros.
        recepcao_.clear();
        posicao_ = 0;
        if (!abrir(endereco))
            return -1;
        const std::optional<QByteArray> dados = blocos_->ler(bloco, deslocamento, quantidade);
        if (!dados)
            return falhou();
        recepcao_ = *dados;
        return 0;
    }

    quint8 PegaByte() override {
        // Reading past the end returns 0 rather than failing.
        return posicao_ < recepcao_.size() ? static_cast<quint8>(recepcao_[posicao_++]) : 0;
    }

    void SetQuantBytesEnvio(int quantidade) override {
        // Starting a new send buffer drops any bytes left from before.
        envio_.clear();
        quantidadeEnvio_ = quantidade;
    }

    void EnviaByte(quint8 byte) override {
        // Bytes beyond the declared size are dropped.
        if (envio_.size() < quantidadeEnvio_)
            envio_.append(static_cast<char>(byte));
    }

    int EnviaBuffer64(int endereco, int bloco, int deslocamento) override {
        // The write goes out only when exactly the declared count was appended, for example 32767
        // declared and 32767 EnviaByte calls.
        if (!abrir(endereco) || envio_.size() != quantidadeEnvio_)
            return -1;
        return blocos_->gravar(bloco, deslocamento, envio_) ? 0 : falhou();
    }

private:
    bool abrir(int endereco) {
        // A failure point from an earlier call is cleared, so pontoFalha reflects only this call.
        pontoFalha_.reset();
        // The open objects are reused for the same address; a different address tears them down
        // and opens again.
        if (blocos_ && endereco == endereco_)
            return true;
        // The objects are released dependents first: the block layer refers to the I/O object,
        // which refers to the port.
        blocos_.reset();
        io_.reset();
        porta_.reset();
        const QStringList dispositivos = cartucho::dispositivosParalelosPadrao();
        // 888 maps to the first default device and 632 to the second. Any other address stores the
        // number itself as the reason and fails.
        const int faixa = endereco == 888 ? 0 : endereco == 632 ? 1 : -1;
        if (faixa < 0) {
            motivoPorta_ = QString::number(endereco);
            return false;
        }
        QString motivo;
        porta_ = cartucho::abrirPortaParalelaDoSistema({dispositivos[faixa]}, &motivo);
        if (!porta_) {
            motivoPorta_ = cartucho::mensagemPortaIndisponivel(
                cartucho::dispositivoTentado({dispositivos[faixa]}), motivo);
            return false;
        }
        motivoPorta_.clear();
        // The timing object is created once and kept across reopenings.
        if (!tempo_)
            tempo_ = cartucho::criarTempoDoSistema();
        io_ = std::make_unique<cartucho::TIOComp>(*porta_, *tempo_);
        blocos_ = std::make_unique<cartucho::BlocosCartucho>(*io_);
        endereco_ = endereco;
        return true;
    }

    int falhou() {
        // When the block layer has no failure point, `pontoFalha_` stays empty but -1 is still
        // returned.
        if (const auto& falha = blocos_->falha())
            pontoFalha_ = PontoFalha{falha->bloco, falha->endereco};
        return -1;
    }

    int endereco_ = 0;
    std::unique_ptr<cartucho::PortaParalela> porta_;
    std::unique_ptr<cartucho::TempoLpt> tempo_;
    std::unique_ptr<cartucho::TIOComp> io_;
    std::unique_ptr<cartucho::BlocosCartucho> blocos_;
    QString motivoPorta_;
    std::optional<PontoFalha> pontoFalha_;
    QByteArray recepcao_;
    qsizetype posicao_ = 0;
    QByteArray envio_;
    qsizetype quantidadeEnvio_ = 0;
};

} // namespace

std::unique_ptr<BibliotecaCartuchoParalelo> criarBibliotecaCartuchoDoSistema() {
    return std::make_unique<BibliotecaCartuchoLpt>();
}

} // namespace cronvel::coletor
