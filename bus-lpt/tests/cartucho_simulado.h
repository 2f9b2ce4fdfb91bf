#pragma once

#include "cartucho_paralelo.h"
#include "lpt1_2_lib.h"
#include "progresso_cartucho.h"
#include "tempo_lpt.h"

#include <QList>

namespace cronvel::cartucho::teste {

/// Virtual time: the fine counter (nanoseconds) moves `passoNs` at every reading, sleeps move it
/// by `nsPorMs` per millisecond; nothing really waits.
class TempoSimulado : public TempoLpt {
public:
    quint64 contador() override { return ns += passoNs; }
    void dormir(int ms) override {
        ns += quint64(ms) * nsPorMs;
        msDormidos += ms;
        if (nivelPrioridade > 0)
            msDormidosElevado += ms;
    }
    void elevarPrioridade() override {
        ++elevacoes;
        ++nivelPrioridade;
    }
    void restaurarPrioridade() override { --nivelPrioridade; }

    quint64 ns = 0;
    quint64 passoNs = 2000;
    quint64 nsPorMs = 1'000'000;
    int msDormidos = 0;
    int msDormidosElevado = 0;
    int elevacoes = 0;
    int nivelPrioridade = 0;
};

/// The simulated cartridge on the first parallel port, stamped with the virtual time.
class PortaSimulada : public PortaParalela {
public:
    PortaSimulada(sim::CartuchoParalelo& cartucho, TempoSimulado& tempo)
        : cartucho_(cartucho), tempo_(tempo) {}

    quint8 lerByte(int faixa, int deslocamento) override {
        if (faixa != 0) {
            ++acessosOutrasFaixas;
            return 0xFF;
        }
        return cartucho_.ler(deslocamento, qint64(tempo_.ns));
    }
    void escreverByte(int faixa, int deslocamento, quint8 valor) override {
        if (faixa != 0) {
            ++acessosOutrasFaixas;
            return;
        }
        cartucho_.escrever(deslocamento, valor, qint64(tempo_.ns));
    }

    int acessosOutrasFaixas = 0;

private:
    sim::CartuchoParalelo& cartucho_;
    TempoSimulado& tempo_;
};

/// Keeps what the operations told the progress window.
class ProgressoGravado : public ProgressoCartucho {
public:
    void mostrar() override {
        ++mostrado;
        lidos = 0;
        apagados = 0;
    }
    void definirModo(ModoProgresso modo) override { modos.append(modo); }
    void registroLido() override { ++lidos; }
    void registrosApagados(int quantidade) override { apagados += quantidade; }
    void fechar() override { ++fechado; }
    void processarEventos() override { ++eventos; }

    int mostrado = 0;
    int fechado = 0;
    int lidos = 0;
    int apagados = 0;
    long eventos = 0;
    QList<ModoProgresso> modos;
};

} // namespace cronvel::cartucho::teste
