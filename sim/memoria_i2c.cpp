/*
 * Simulates serial EEPROMs on a two-wire bus, one edge at a time. BarramentoI2c::mestre takes the
 * master's line levels and resolves the open-drain data line. It turns data changes made while the
 * clock is high into start and stop conditions, and hands each clock edge to every chip. Each
 * MemoriaI2c steps through a device byte, two address bytes, and then either page data or
 * sequential reads. Received data is buffered and stored only at a stop; after that the chip
 * refuses its address until the write time has passed.
 */
#include "memoria_i2c.h"

namespace cronvel::sim {

MemoriaI2c::MemoriaI2c(int selecao) : selecao(selecao), dados(tamanho, '\0') {}

// A start resets the bit count so that the next eight rises form the device byte; a disconnected
// chip goes idle and ignores the whole transfer.
void MemoriaI2c::inicio() {
    puxando_ = false;
    bit_ = 0;
    registrador_ = 0;
    // A start before the stop abandons a page write: nothing of it reaches the memory.
    pendentes_.clear();
    estado_ = conectada ? Estado::Dispositivo : Estado::Ocioso;
}

void MemoriaI2c::parada(qint64 ns) {
    puxando_ = false;
    // Only a stop during data reception with at least one buffered byte starts a write cycle; a
    // stop after only address bytes stores nothing and leaves the chip free.
    if (estado_ == Estado::Recebendo && !pendentes_.empty()) {
        ++ciclosGravacao;
        if (gravacaoSemFim) {
            gravacaoSemFimAtiva_ = true;
        } else {
            for (const auto& [endereco, valor] : pendentes_)
                dados[endereco] = static_cast<char>(valor);
            // The chip stays busy until ns plus the write time: with the default 5 000 000 ns, a
            // stop at 1 000 000 ns makes it refuse its address until 6 000 000 ns.
            ocupadaAte_ = ns + tempoGravacaoNs;
        }
    }
    pendentes_.clear();
    estado_ = Estado::Ocioso;
}

// Data is sampled on rises. When not transmitting, rises 0..7 shift bits into registrador_ most
// significant first. While transmitting, the ninth rise reads the master's acknowledge, where low
// means the master wants another byte.
void MemoriaI2c::subida(bool sda) {
    if (!conectada || estado_ == Estado::Ocioso)
        return;
    if (bit_ < 8) {
        if (estado_ != Estado::Transmitindo)
            registrador_ = static_cast<quint8>((registrador_ << 1) | (sda ? 1 : 0));
    } else if (estado_ == Estado::Transmitindo) {
        reconhecimentoMestre_ = !sda;
    }
    ++bit_;
}

// The chip changes what it drives only on falls, so the line stays steady while the clock is high;
// a chip disconnected mid-transfer releases the line at once.
void MemoriaI2c::descida(qint64 ns) {
    if (!conectada) {
        puxando_ = false;
        estado_ = Estado::Ocioso;
        return;
    }
    if (estado_ == Estado::Ocioso)
        return;
    if (estado_ == Estado::Transmitindo) {
        if (bit_ < 8) {
            // Sends bit bit_ of saindo_, most significant first: a 0 bit pulls the line low and a
            // 1 releases it.
            puxando_ = !(saindo_ & (0x80 >> bit_));
        } else if (bit_ == 8) {
            puxando_ = false; // the master's acknowledge bit
        } else if (reconhecimentoMestre_) {
            carregarByte();
        } else {
            puxando_ = false;
            estado_ = Estado::Ocioso;
        }
        return;
    }
    // The fall after the eighth bit decides the acknowledge. The fall after the ninth releases it
    // and moves to the next state; a read loads its first byte at once so that bit 7 is on the
    // line before the next rise.
    if (bit_ == 8) {
        byteRecebido(ns);
    } else if (bit_ == 9) {
        puxando_ = false;
        bit_ = 0;
        registrador_ = 0;
        estado_ = depoisDoReconhecimento_;
        if (estado_ == Estado::Transmitindo)
            carregarByte();
    }
}

// Every accepted byte reaches the end of this method and pulls data low as the acknowledge; an
// early return leaves the line released, which the master sees as a not-acknowledge.
void MemoriaI2c::byteRecebido(qint64 ns) {
    const quint8 byte = registrador_;
    switch (estado_) {
    case Estado::Dispositivo:
        // The high nibble must be 1010 and bits 3..1 must equal selecao; for example, selecao 2
        // accepts 0xA4 for writes and 0xA5 for reads.
        if ((byte & 0xF0) != 0xA0 || ((byte >> 1) & 7) != selecao) {
            estado_ = Estado::Ocioso;
            return;
        }
        if (ocupada(ns)) {
            ++enderecosRecusadosOcupada;
            estado_ = Estado::Ocioso;
            return;
        }
        // A read starts at the current ponteiro_, which is left over from the last address set or
        // the last byte read.
        depoisDoReconhecimento_ = (byte & 1) ? Estado::Transmitindo : Estado::EnderecoAlto;
        break;
    case Estado::EnderecoAlto:
        // Only 7 high bits are kept, so addresses stay within 0..0x7FFF.
        enderecoAlto_ = byte & 0x7F;
        depoisDoReconhecimento_ = Estado::EnderecoBaixo;
        break;
    case Estado::EnderecoBaixo:
        ponteiro_ = (enderecoAlto_ << 8) | byte;
        pendentes_.clear();
        depoisDoReconhecimento_ = Estado::Recebendo;
        break;
    case Estado::Recebendo:
        // A second byte sent to the same address replaces the first. For example, pointer 0x007F
        // moves next to 0x0040, not 0x0080.
        pendentes_[ponteiro_] = byte;
        // Within a page the address wraps to the page's start.
        ponteiro_ = (ponteiro_ & ~(tamanhoPagina - 1)) | ((ponteiro_ + 1) & (tamanhoPagina - 1));
        depoisDoReconhecimento_ = Estado::Recebendo;
        break;
    case Estado::Ocioso:
    case Estado::Transmitindo:
        return;
    }
    puxando_ = true;
}

// A positive bytesAteDesligar counts down and the chip disconnects when it reaches 0; -1 never
// does. A leiturasFalhas count of n sends 0xFF for that address n times. Reads wrap over the whole
// memory, not just the page.
void MemoriaI2c::carregarByte() {
    if (bytesAteDesligar == 0) {
        conectada = false;
        puxando_ = false;
        estado_ = Estado::Ocioso;
        return;
    }
    if (bytesAteDesligar > 0)
        --bytesAteDesligar;
    ++bytesEnviados;
    saindo_ = static_cast<quint8>(dados[ponteiro_]);
    if (auto falha = leiturasFalhas.find(ponteiro_); falha != leiturasFalhas.end() && falha->second > 0) {
        saindo_ = 0xFF;
        --falha->second;
    }
    ponteiro_ = (ponteiro_ + 1) % tamanho;
    bit_ = 0;
    puxando_ = !(saindo_ & 0x80);
}

// The line is high only when the master released it and no chip pulls it low.
bool BarramentoI2c::nivelDados(bool sdaLiberada) const {
    if (!sdaLiberada)
        return false;
    for (const MemoriaI2c& memoria : memorias)
        if (memoria.puxaDados())
            return false;
    return true;
}

// The data change is resolved before the clock edge is applied, so a call that changes both lines
// has its data change judged at the old clock level.
void BarramentoI2c::mestre(bool scl, bool sdaLiberada, qint64 ns) {
    sdaMestre_ = sdaLiberada;
    const bool sdaNovo = nivelDados(sdaMestre_);
    if (sdaNovo != sda_) {
        sda_ = sdaNovo;
        if (scl_) {
            if (sda_) {
                ++condicoesParada;
                for (MemoriaI2c& memoria : memorias)
                    memoria.parada(ns);
            } else {
                ++condicoesInicio;
                for (MemoriaI2c& memoria : memorias)
                    memoria.inicio();
            }
            // The chips have just released the line, so its level is recomputed.
            sda_ = nivelDados(sdaMestre_);
        }
    }
    if (scl == scl_)
        return;
    // A phase that ended with the clock high is checked against altoMinimoNs, otherwise against
    // baixoMinimoNs; high edges at 0 and 3000 ns count one violation.
    if (ultimaBordaRelogio_ >= 0) {
        const qint64 fase = ns - ultimaBordaRelogio_;
        if (fase < (scl_ ? altoMinimoNs : baixoMinimoNs))
            ++violacoesTempo;
        if (menorFaseNs < 0 || fase < menorFaseNs)
            menorFaseNs = fase;
    }
    ultimaBordaRelogio_ = ns;
    scl_ = scl;
    for (MemoriaI2c& memoria : memorias) {
        if (scl_)
            memoria.subida(sda_);
        else
            memoria.descida(ns);
    }
    // The chips may have changed what they pull on this edge, so the level the master reads is
    // refreshed.
    sda_ = nivelDados(sdaMestre_);
}

} // namespace cronvel::sim
