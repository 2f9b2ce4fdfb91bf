/*
 * Maps a parallel port's data, status and control registers onto a simulated I2C bus of memory
 * chips. Control writes drive the clock and data lines, and status reads return the data line. The
 * counters record how often the port is used.
 */
#include "cartucho_paralelo.h"

#include <stdexcept>

namespace cronvel::sim {

CartuchoParalelo::CartuchoParalelo(std::initializer_list<int> selecoes) {
    for (int selecao : selecoes)
        barramento.memorias.emplace_back(selecao);
}

MemoriaI2c& CartuchoParalelo::memoria(int selecao) {
    for (MemoriaI2c& memoria : barramento.memorias)
        if (memoria.selecao == selecao)
            return memoria;
    throw std::out_of_range("no chip with that device select");
}

quint8 CartuchoParalelo::ler(int deslocamento, qint64) {
    switch (deslocamento) {
    case 0:
        return registroDados;
    case 1:
        ++leiturasStatus;
        // 0x77 leaves bit 3 clear, so that bit shows only the data line: with the line high the
        // read gives 0x7F.
        return outrosBitsStatus | (barramento.sda() ? 0x08 : 0x00);
    case 2:
        return registroControle;
    default:
        return 0xFF;
    }
}

void CartuchoParalelo::escrever(int deslocamento, quint8 valor, qint64 ns) {
    if (deslocamento == 0) {
        registroDados = valor;
    } else if (deslocamento == 2) {
        ++escritasControle;
        registroControle = valor;
        // Both lines are inverted. With the power-up value 0x04, bits 3, 1 and 0 are clear, so the
        // clock is high and the data line is driven high.
        const bool scl = !(valor & 0x08);
        const bool leitura = valor & 0x02;
        barramento.mestre(scl, leitura || !(valor & 0x01), ns);
    }
}

} // namespace cronvel::sim
