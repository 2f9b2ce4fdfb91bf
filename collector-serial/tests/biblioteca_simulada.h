/*
 * Test adapter that implements BibliotecaCartuchoParalelo by forwarding every call, with its
 * arguments and return value, to a simulated CartuchoParaleloDalvex. It holds only a reference, so
 * the simulated cartridge must outlive the adapter.
 */
#pragma once

#include "enlace_paralelo.h"
#include "cartucho_paralelo_dalvex.h"

// The reader library's calls handed to a simulated parallel-port cartridge.
class BibliotecaSimulada : public cronvel::coletor::BibliotecaCartuchoParalelo {
public:
    explicit BibliotecaSimulada(cronvel::sim::CartuchoParaleloDalvex& cartucho) : c_(cartucho) {}
    int CountChip(int endereco) override { return c_.CountChip(endereco); }
    int RecebeBuffer(int endereco, int bloco, int deslocamento, int quantidade) override {
        return c_.RecebeBuffer(endereco, bloco, deslocamento, quantidade);
    }
    quint8 PegaByte() override { return c_.PegaByte(); }
    void SetQuantBytesEnvio(int quantidade) override { c_.SetQuantBytesEnvio(quantidade); }
    void EnviaByte(quint8 byte) override { c_.EnviaByte(byte); }
    int EnviaBuffer64(int endereco, int bloco, int deslocamento) override {
        return c_.EnviaBuffer64(endereco, bloco, deslocamento);
    }

private:
    cronvel::sim::CartuchoParaleloDalvex& c_;
};
