#pragma once

#include "memoria_i2c.h"

#include <initializer_list>

namespace cronvel::sim {

/// The Zumbel cartridge on its parallel-port adapter, seen through the port's three registers.
/// Control bit 0 drives the data line and bit 3 the clock line, both inverted by the port; bit 1
/// set (read enable) lets go of the data line so that a chip can drive it; status bit 3 reads it.
class CartuchoParalelo {
public:
    static constexpr quint8 outrosBitsStatus = 0x77; ///< status bits not wired to the bus

    /// A cartridge with one chip per device-select value in `selecoes` (0 for the first chip ...).
    explicit CartuchoParalelo(std::initializer_list<int> selecoes = {});

    /// The chip with device-select value `selecao`; it must exist.
    MemoriaI2c& memoria(int selecao);

    /// Reads register `deslocamento` (0 data, 1 status, 2 control) at virtual time `ns`.
    quint8 ler(int deslocamento, qint64 ns);
    /// Writes register `deslocamento` at virtual time `ns`.
    void escrever(int deslocamento, quint8 valor, qint64 ns);

    BarramentoI2c barramento;
    quint8 registroDados = 0;
    quint8 registroControle = 0x04; ///< as a port comes up: all three lines high, read enable off
    int escritasControle = 0;
    int leiturasStatus = 0;
};

} // namespace cronvel::sim
