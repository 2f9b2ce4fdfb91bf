/*
 * Simulates the parallel cartridge behind a buffer-based call interface. RecebeBuffer loads a
 * slice of a block that PegaByte then hands out byte by byte. SetQuantBytesEnvio sets a send size,
 * EnviaByte fills it and EnviaBuffer64 writes it into a block. Bad arguments, an absent cartridge,
 * a wrong address or a block set to fail make the buffer calls return -1.
 */
#include "cartucho_paralelo_dalvex.h"

namespace cronvel::sim {

namespace {

constexpr int falha = -1;

} // namespace

CartuchoParaleloDalvex::CartuchoParaleloDalvex(int quantidadeBlocos, quint8 numeroRelogio) {
    for (int i = 0; i < quantidadeBlocos; ++i) {
        QByteArray b(tamanhoBloco, static_cast<char>(apagado));
        b[posicaoRelogio] = static_cast<char>(numeroRelogio);
        blocos_.append(b);
    }
}

void CartuchoParaleloDalvex::gravarRegistros(int bloco, const QByteArray& registros) {
    blocos_[bloco].replace(0, registros.size(), registros);
}

int CartuchoParaleloDalvex::CountChip(int endereco) const {
    // Chips are counted only at the configured port address with the cartridge present; otherwise
    // the count is 0, so every block check below fails.
    return presente && endereco == enderecoPorta ? int(blocos_.size()) : 0;
}

int CartuchoParaleloDalvex::RecebeBuffer(int endereco, int bloco, int deslocamento, int quantidade) {
    // The old data is cleared before validation, so a failed call leaves nothing for PegaByte to
    // serve.
    recepcao_.clear();
    posicaoRecepcao_ = 0;
    const bool valido = CountChip(endereco) > bloco && bloco >= 0 && deslocamento >= 0 && quantidade >= 0 &&
                        deslocamento + quantidade <= tamanhoBloco && falhaLeituraBloco != bloco;
    if (!valido)
        return falha;
    recepcao_ = blocos_[bloco].mid(deslocamento, quantidade);
    // Only reads starting at offset 0 are recorded, so a block read in several slices is counted
    // once.
    if (deslocamento == 0)
        blocosLidos.append(bloco);
    return 0;
}

quint8 CartuchoParaleloDalvex::PegaByte() {
    // Reading past the loaded slice returns 0 and does not advance.
    return posicaoRecepcao_ < recepcao_.size() ? static_cast<quint8>(recepcao_[posicaoRecepcao_++]) : 0;
}

void CartuchoParaleloDalvex::SetQuantBytesEnvio(int quantidade) {
    envio_.clear();
    quantidadeEnvio_ = quantidade;
}

void CartuchoParaleloDalvex::EnviaByte(quint8 byte) {
    // Bytes beyond the announced count are dropped.
    if (envio_.size() < quantidadeEnvio_)
        envio_.append(static_cast<char>(byte));
}

int CartuchoParaleloDalvex::EnviaBuffer64(int endereco, int bloco, int deslocamento) {
    // The send must hold exactly the announced count; announcing 11 and sending 10 fails.
    const bool valido = CountChip(endereco) > bloco && bloco >= 0 && deslocamento >= 0 &&
                        envio_.size() == quantidadeEnvio_ && deslocamento + envio_.size() <= tamanhoBloco &&
                        falhaEscritaBloco != bloco;
    if (!valido)
        return falha;
    // On success the send buffer is kept, not cleared.
    blocos_[bloco].replace(deslocamento, envio_.size(), envio_);
    return 0;
}

} // namespace cronvel::sim
