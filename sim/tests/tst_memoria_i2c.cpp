/*
 * Tests the simulated I2C memory and the parallel-port cartridge by driving the bus with an
 * independent master. Mestre sets SCL and SDA through BarramentoI2c::mestre, advancing a
 * nanosecond clock by passoNs on each change, and samples SDA for acknowledges and data. Each
 * table case builds a fresh bus with one memory and checks both the bytes returned and that no
 * timing violation was counted. The cartridge test checks how its port registers map onto the bus
 * lines.
 */
#include "cartucho_paralelo.h"
#include "memoria_i2c.h"

#include <gtest/gtest.h>

#include <functional>

using namespace cronvel::sim;

namespace {

/// A bus master of its own, 10 µs per line change, written from the two-wire protocol alone.
struct Mestre {
    explicit Mestre(BarramentoI2c& barramento) : barramento(barramento) {}

    void linhas(bool scl, bool sda) {
        // Time advances before each change, so consecutive changes are passoNs apart: 10000,
        // 20000, 30000 ns with the default step.
        ns += passoNs;
        barramento.mestre(scl, sda, ns);
    }
    void inicio() {
        // Start condition: SDA falls while SCL is high, then SCL goes low, ready for the first
        // bit.
        linhas(false, true);
        linhas(true, true);
        linhas(true, false);
        linhas(false, false);
    }
    void parada() {
        // Stop condition: SDA rises while SCL is high.
        linhas(false, false);
        linhas(true, false);
        linhas(true, true);
    }
    bool enviar(quint8 byte) {
        for (int bit = 7; bit >= 0; --bit) {
            // Bits go most significant first; SDA is set while the clock is low and held through
            // the high phase.
            const bool nivel = byte & (1 << bit);
            linhas(false, nivel);
            linhas(true, nivel);
            linhas(false, nivel);
        }
        // SDA is released for the ninth clock; the chip acknowledges by holding it low while SCL
        // is high.
        linhas(false, true);
        linhas(true, true);
        const bool reconhecido = !barramento.sda();
        linhas(false, true);
        return reconhecido;
    }
    quint8 receber(bool reconhecer) {
        quint8 byte = 0;
        linhas(false, true);
        for (int bit = 7; bit >= 0; --bit) {
            linhas(true, true);
            // Each bit is sampled while the clock is high and shifted in from the right.
            byte = static_cast<quint8>((byte << 1) | (barramento.sda() ? 1 : 0));
            linhas(false, true);
        }
        // Drives the acknowledge low to ask for more, or leaves SDA high to end the read.
        linhas(false, !reconhecer);
        linhas(true, !reconhecer);
        linhas(false, !reconhecer);
        linhas(false, true);
        return byte;
    }
    /// Random read of `quantidade` bytes from `endereco` of the chip at `dispositivo`.
    QByteArray ler(quint8 dispositivo, int endereco, int quantidade) {
        inicio();
        // The address and write phase comes first; "sem resposta" stands out in the compared bytes
        // when the chip does not acknowledge.
        if (!enviar(dispositivo))
            return "sem resposta";
        enviar(quint8(endereco >> 8));
        enviar(quint8(endereco));
        // Repeated start without a stop, then the device address with bit 0 set for reading.
        inicio();
        enviar(dispositivo | 1);
        QByteArray bytes;
        for (int i = 0; i < quantidade; ++i)
            bytes += char(receber(i + 1 < quantidade));
        parada();
        return bytes;
    }
    /// Page write of `bytes` from `endereco`, closed by a stop (or by a start when `abandonar`).
    bool escrever(quint8 dispositivo, int endereco, const QByteArray& bytes, bool abandonar = false) {
        inicio();
        if (!enviar(dispositivo))
            return false;
        enviar(quint8(endereco >> 8));
        enviar(quint8(endereco));
        for (char byte : bytes)
            enviar(quint8(byte));
        // A start after the data bytes and before the stop.
        if (abandonar)
            inicio();
        parada();
        return true;
    }

    BarramentoI2c& barramento;
    qint64 ns = 0;
    qint64 passoNs = 10'000;
};

} // namespace

TEST(MemoriaI2c, ProtocoloDoBarramento) {
    struct Caso {
        const char* regra;
        std::function<QByteArray(Mestre&, MemoriaI2c&)> roteiro;
        QByteArray esperado;
    };
    // The memory each case builds with 1 answers at 0xA2 and not at 0xA0, as these cases expect.
    const Caso casos[] = {
        {"leitura aleatoria de tres bytes",
         [](Mestre& m, MemoriaI2c& c) {
             c.dados.replace(0x1234, 3, "\x01\x02\x03");
             return m.ler(0xA2, 0x1234, 3);
         },
         "\x01\x02\x03"},
        {"outro endereco de dispositivo nao responde",
         [](Mestre& m, MemoriaI2c&) { return m.ler(0xA0, 0, 1); }, "sem resposta"},
        {"leitura sequencial passa do fim ao endereco 0",
         [](Mestre& m, MemoriaI2c& c) {
             c.dados[0x7FFF] = 'z';
             c.dados[0] = 'a';
             // Two bytes read from 0x7FFF return that last address and then address 0.
             return m.ler(0xA2, 0x7FFF, 2);
         },
         "za"},
        {"escrita de pagina da a volta no comeco da pagina",
         [](Mestre& m, MemoriaI2c& c) {
             // Writing four bytes at 0x7E puts w and x at 0x7E and 0x7F, then y and z at 0x40 and
             // 0x41. The expectation reads them back as "yz" from 0x40, "wx" from 0x7E, and zero
             // from 0x80.
             m.escrever(0xA2, 0x7E, "wxyz");
             // Moves time past the write cycle with no bus activity, so the chip finishes it
             // before the next read.
             m.ns += c.tempoGravacaoNs;
             return m.ler(0xA2, 0x40, 2) + m.ler(0xA2, 0x7E, 2) + m.ler(0xA2, 0x80, 1);
         },
         QByteArray("yzwx\0", 5)},
        {"ocupada durante o ciclo de gravacao, livre depois",
         [](Mestre& m, MemoriaI2c& c) {
             m.escrever(0xA2, 0x10, "q");
             // While the write cycle runs, the chip does not acknowledge its device address.
             QByteArray durante = m.ler(0xA2, 0x10, 1);
             m.ns += c.tempoGravacaoNs;
             return durante + "/" + m.ler(0xA2, 0x10, 1);
         },
         "sem resposta/q"},
        {"inicio antes da parada descarta a escrita",
         [](Mestre& m, MemoriaI2c& c) {
             m.escrever(0xA2, 0x10, "q", true);
             m.ns += c.tempoGravacaoNs;
             // Both the unwritten zero byte and a count of 0 write cycles show the write was
             // dropped.
             return m.ler(0xA2, 0x10, 1) + QByteArray::number(c.ciclosGravacao);
         },
         QByteArray("\0"
                    "0",
                    2)},
        {"so o endereco nao inicia ciclo de gravacao",
         [](Mestre& m, MemoriaI2c& c) {
             m.escrever(0xA2, 0x10, {});
             return m.ler(0xA2, 0x10, 1) + QByteArray::number(c.ciclosGravacao);
         },
         QByteArray("\0"
                    "0",
                    2)},
        {"chip desligado nao responde",
         [](Mestre& m, MemoriaI2c& c) {
             c.conectada = false;
             return m.ler(0xA2, 0, 1);
         },
         "sem resposta"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        BarramentoI2c barramento;
        barramento.memorias.emplace_back(1);
        Mestre mestre(barramento);
        // Comparing hex strings makes mismatches print readably, zero bytes included.
        EXPECT_EQ(caso.roteiro(mestre, barramento.memorias.front()).toHex(), caso.esperado.toHex());
        // Every case must also keep within the bus timing at the default step.
        EXPECT_EQ(barramento.violacoesTempo, 0);
    }
}

TEST(MemoriaI2c, FaseDeRelogioCurtaEContada) {
    BarramentoI2c barramento;
    barramento.memorias.emplace_back(0);
    Mestre mestre(barramento);
    // With changes 1000 ns apart, at least one phase is too short; the smallest phase seen equals
    // that step.
    mestre.passoNs = 1000;
    mestre.ler(0xA0, 0, 1);
    EXPECT_GT(barramento.violacoesTempo, 0);
    EXPECT_EQ(barramento.menorFaseNs, 1000);
}

TEST(CartuchoParalelo, RegistrosDaPortaLigadosAoBarramento) {
    struct Caso {
        const char* regra;
        quint8 controle;
        bool scl;
        bool sda;
    };
    // Clock and data are inverted by the port; the read enable lets go of the data line.
    const Caso casos[] = {
        {"tudo desligado: linhas altas", 0x04, true, true},
        {"bit 0: dados baixos", 0x05, true, false},
        {"bit 3: relogio baixo", 0x0C, false, true},
        {"leitura ligada solta os dados", 0x07, true, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        CartuchoParalelo cartucho;
        // Register 2 is written here and read back below; register 1 reports SDA in bit 3, beside
        // outrosBitsStatus.
        cartucho.escrever(2, caso.controle, 0);
        EXPECT_EQ(cartucho.barramento.scl(), caso.scl);
        EXPECT_EQ(cartucho.barramento.sda(), caso.sda);
        EXPECT_EQ(cartucho.ler(1, 0), CartuchoParalelo::outrosBitsStatus | (caso.sda ? 0x08 : 0));
        EXPECT_EQ(cartucho.ler(2, 0), caso.controle);
    }
}
