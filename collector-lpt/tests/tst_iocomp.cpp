/*
 * Exercises TIOComp, which drives the I2C memory chips of a cartridge through a parallel port's
 * data and control registers, against a simulated port, clock and cartridge. Each Bancada builds a
 * cartridge with chips at chosen device selects, a PortaSimulada over it, and a TIOComp reporting
 * progress into ProgressoGravado. The tests cover the control-bit primitives, the timer
 * calibration done at construction, chip counting, header and record reads across chip boundaries
 * with rereads of 0xFF bytes, page writes with busy polling, and erasure of collected records or
 * whole chips. The simulator counts timing violations, write cycles and refused addresses so that
 * each test can assert on them.
 */
#include "cartucho_simulado.h"
#include "iocomp.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace cronvel::cartucho;
using namespace cronvel::cartucho::teste;
using cronvel::sim::CartuchoParalelo;
using cronvel::sim::MemoriaI2c;

namespace {

/// A cartridge with chips at the given device selects, on a simulated port, with its TIOComp.
struct Bancada {
    // The default 0x04 is what the simulated control register holds before TIOComp is built;
    // construction takes its shadow from this register and, as later tests show, writes 0xEA to
    // the data register and calibrates the timer.
    explicit Bancada(std::initializer_list<int> selecoes, quint8 controleInicial = 0x04)
        : cartucho(selecoes) {
        cartucho.registroControle = controleInicial;
        // Built only after the register is set, so the shadow it loads matches controleInicial.
        io = std::make_unique<TIOComp>(porta, tempo);
        io->definirProgresso(&progresso);
    }

    CartuchoParalelo cartucho;
    TempoSimulado tempo;
    // Declared after cartucho and tempo because its initializer uses both, and members are built
    // in declaration order.
    PortaSimulada porta{cartucho, tempo};
    ProgressoGravado progresso;
    std::unique_ptr<TIOComp> io;
};

/// A record as the clock writes it: no zero first byte, never 0xFF, first byte's top bit clear.
QByteArray registro(int k) {
    QByteArray r(4, '\0');
    // For k=0 the bytes are 11 08 1E 00; the first byte runs from 0x11 to 0x1C, and the fourth
    // from 0 to 254, since k % 255 never reaches 255.
    r[0] = char(0x10 | (k % 12 + 1));
    r[1] = char(0x08 + k % 16);
    r[2] = char(0x1E);
    r[3] = char(k % 255);
    return r;
}

/// `quantidade` records from number `primeiro` on, back to back.
QByteArray registros(int primeiro, int quantidade) {
    QByteArray todos;
    for (int k = primeiro; k < primeiro + quantidade; ++k)
        todos += registro(k);
    return todos;
}

void gravar(MemoriaI2c& memoria, int endereco, const QByteArray& bytes) {
    // Overwrites bytes in place from endereco with an equal-length replace, so the chip keeps its
    // size.
    memoria.dados.replace(endereco, bytes.size(), bytes);
}

// Written at address 0, ahead of the records that start at address 4; as the LerCabecalho cases
// show, this header gives version 0x50 and number 3.
const QByteArray cabecalhoValido = QByteArray::fromHex("aa555003");

} // namespace

TEST(TIOComp, CadaPrimitivaMexeSoNoSeuBitDoControle) {
    struct Caso {
        const char* regra;
        std::function<void(TIOComp&)> acao;
        quint8 esperado;
    };
    // The port comes up with 0xF4: the unnamed bits (2, 4-7) must survive every change.
    const Caso casos[] = {
        {"dados 0 liga o bit 0", [](TIOComp& io) { io.definirDados(false); }, 0xF5},
        {"dados 1 desliga o bit 0", [](TIOComp& io) { io.definirDados(false), io.definirDados(true); },
         0xF4},
        {"relogio 0 liga o bit 3", [](TIOComp& io) { io.definirRelogio(false); }, 0xFC},
        {"relogio 1 desliga o bit 3", [](TIOComp& io) { io.definirRelogio(false), io.definirRelogio(true); },
         0xF4},
        {"leitura ligada liga o bit 1", [](TIOComp& io) { io.definirLeitura(true); }, 0xF6},
        {"leitura desligada desliga o bit 1",
         [](TIOComp& io) { io.definirLeitura(true), io.definirLeitura(false); }, 0xF4},
        {"condicao de inicio deixa dados e relogio baixos", [](TIOComp& io) { io.condicaoInicio(); }, 0xFD},
        {"condicao de parada deixa dados e relogio altos", [](TIOComp& io) { io.condicaoParada(); }, 0xF4},
    };
    // The control bits are inverted relative to the line levels: driving data or clock low sets
    // bit 0 or bit 3, so a start condition gives 0xF4 | 0x09 = 0xFD and a stop goes back to 0xF4.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        // Each case gets a fresh bench at 0xF4, and both the register and TIOComp's shadow copy
        // must end at the expected value.
        Bancada bancada({}, 0xF4);
        caso.acao(*bancada.io);
        EXPECT_EQ(bancada.cartucho.registroControle, caso.esperado);
        EXPECT_EQ(bancada.io->sombraControle(), caso.esperado);
    }
}

TEST(TIOComp, InicializarEscreveEaECarregaASombraDaPorta) {
    Bancada bancada({0}, 0xC4);
    // Construction alone already wrote 0xEA and took the shadow from the control register;
    // Inicializar must reread it after the outside change to 0x35.
    EXPECT_EQ(bancada.cartucho.registroDados, 0xEA);
    EXPECT_EQ(bancada.io->sombraControle(), 0xC4);
    bancada.cartucho.registroControle = 0x35;
    bancada.io->Inicializar();
    EXPECT_EQ(bancada.io->sombraControle(), 0x35);
}

TEST(TIOComp, OperacoesCompletasPreservamBitsNaoUsadosESoUsamAPrimeiraPorta) {
    // After a full header, read and erase cycle on two chips, the mask 0xF4 checks that bit 2 and
    // bits 4 to 7 are still set, and no access may fall outside the first port's address range.
    Bancada bancada({0, 1}, 0xF4);
    gravar(bancada.cartucho.memoria(0), 0, cabecalhoValido + registros(0, 20));
    QByteArray buffer;
    EXPECT_TRUE(bancada.io->LerCabecalho());
    EXPECT_EQ(bancada.io->LerRegistros(buffer, 2), 20);
    bancada.io->ApagarRegistros(20);
    EXPECT_EQ(bancada.cartucho.registroControle & 0xF4, 0xF4);
    EXPECT_EQ(bancada.porta.acessosOutrasFaixas, 0);
}

TEST(TIOComp, CalibrarArredondaMetadeParaParEUsa1100QuandoOContadorNaoAnda) {
    struct Caso {
        const char* regra;
        quint64 nsPorMs;
        quint64 passoNs;
        quint32 esperado;
    };
    // The expected value is the counter difference over 500 ms divided by 500,000 µs, rounded half
    // to even: 1,100,500 ns per ms gives 1100.5, which becomes 1100, and 1,101,500 gives 1101.5,
    // which becomes 1102. A stopped counter falls back to 1100.
    const Caso casos[] = {
        {"500 ms de 1 GHz dao 1000", 1'000'000, 0, 1000},
        {"fracao abaixo da metade arredonda para baixo", 1'000'400, 0, 1000},
        {"1100,5 arredonda para 1100 (par)", 1'100'500, 0, 1100},
        {"1101,5 arredonda para 1102 (par)", 1'101'500, 0, 1102},
        {"fracao acima da metade arredonda para cima", 1'000'600, 0, 1001},
        {"so os 32 bits baixos da diferenca contam", 9'589'934, 296, 1000},
        {"contador parado da 1100", 0, 0, 1100},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        CartuchoParalelo cartucho;
        TempoSimulado tempo;
        tempo.nsPorMs = caso.nsPorMs;
        // With 9,589,934 ns per ms, 500 ms advance 4,794,967,000 ns; adding the 296 ns step gives
        // 2^32 + 500,000,000, so only the low 32 bits give 1000.
        tempo.passoNs = caso.passoNs;
        PortaSimulada porta(cartucho, tempo);
        TIOComp io(porta, tempo);
        EXPECT_EQ(io.ticksPorMicrossegundo(), caso.esperado);
        // Calibration raises the priority exactly once, sleeps 510 ms while raised, and leaves the
        // level at 0.
        EXPECT_EQ(tempo.elevacoes, 1);
        EXPECT_EQ(tempo.nivelPrioridade, 0);
        EXPECT_EQ(tempo.msDormidosElevado, 510);
    }
}

TEST(TIOComp, CadaBordaDoRelogioDura20Microssegundos) {
    Bancada bancada({0});
    gravar(bancada.cartucho.memoria(0), 0, cabecalhoValido + registros(0, 3));
    ASSERT_EQ(bancada.io->ticksPorMicrossegundo(), 1000u);
    QByteArray buffer;
    EXPECT_EQ(bancada.io->LerRegistros(buffer, 1), 3);
    const auto& barramento = bancada.cartucho.barramento;
    EXPECT_EQ(barramento.violacoesTempo, 0);
    // With the default 1000 ticks per µs, the shortest clock phase on the bus must lie in [20 µs,
    // 25 µs), with no timing violations.
    EXPECT_GE(barramento.menorFaseNs, 20'000);
    EXPECT_LT(barramento.menorFaseNs, 25'000);
}

TEST(TIOComp, ContarMemorias) {
    struct Caso {
        const char* regra;
        std::initializer_list<int> selecoes;
        int esperado;
    };
    // Counting asks at most four device selects. A chip only at select 2 (0xA4) still counts as
    // one, and a fifth chip at select 4 is never asked.
    const Caso casos[] = {
        {"sem cartucho", {}, 0},
        {"um chip", {0}, 1},
        {"dois chips", {0, 1}, 2},
        {"tres chips", {0, 1, 2}, 3},
        {"quatro chips", {0, 1, 2, 3}, 4},
        {"so o chip de 0xA4 conta um", {2}, 1},
        {"um quinto endereco nao e perguntado", {0, 1, 2, 3, 4}, 4},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        Bancada bancada(caso.selecoes);
        EXPECT_EQ(bancada.io->ContarMemorias(), caso.esperado);
        // Each count sleeps 4 ms beyond the 510 ms spent calibrating, however many chips answer.
        EXPECT_EQ(bancada.tempo.msDormidos - 510, 4);
    }
}

TEST(TIOComp, LerCabecalho) {
    struct Caso {
        const char* regra;
        std::initializer_list<int> selecoes;
        const char* cabecalho;
        bool resultado;
        int versao;
        int numero;
    };
    // When the first two bytes are aa 55, the third byte is the version (0x4F is 79, 0x50 is 80)
    // and the fourth the clock number. Without them the version is reset to 0 and the number keeps
    // 77. The result is false only for an all-zero header or when no chip answers at select 0.
    const Caso casos[] = {
        {"quatro zeros: nao ha registros", {0}, "00000000", false, 0, 77},
        {"versao 79", {0}, "aa554f03", true, 79, 3},
        {"versao 80", {0}, "aa555004", true, 80, 4},
        {"sem assinatura: versao 0, numero mantido", {0}, "12345678", true, 0, 77},
        {"so o terceiro byte", {0}, "00000100", true, 0, 77},
        {"chip so em 0xA4: cabecalho vazio", {2}, "aa555001", false, 0, 77},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        Bancada bancada(caso.selecoes);
        // front() is the first chip on the simulated bus, which in the last case sits at select 2.
        gravar(bancada.cartucho.barramento.memorias.front(), 0, QByteArray::fromHex(caso.cabecalho));
        bancada.io->numeroRelogio = 77;
        bancada.io->versaoRelogio = 99;
        EXPECT_EQ(bancada.io->LerCabecalho(), caso.resultado);
        EXPECT_EQ(bancada.io->versaoRelogio, caso.versao);
        EXPECT_EQ(bancada.io->numeroRelogio, caso.numero);
    }
}

TEST(TIOComp, LerRegistros) {
    struct Caso {
        const char* regra;
        std::initializer_list<int> selecoes;
        std::function<void(CartuchoParalelo&)> preparar;
        int memorias;
        QByteArray esperado; ///< the records, back to back, as the buffer must hold them
    };
    // Records start at address 4 in chip 0 and at address 0 in later chips, and reading stops at
    // the first all-zero record. Chip 0 holds (0x8000 - 4) / 4 = 8191 records and each later chip
    // 0x8000 / 4 = 8192.
    const Caso casos[] = {
        {"primeiro registro zerado: nenhum", {0}, [](CartuchoParalelo&) {}, 1, {}},
        {"cinco registros e o vazio",
         {0},
         [](CartuchoParalelo& c) { gravar(c.memoria(0), 4, registros(0, 5)); },
         1,
         registros(0, 5)},
        {"registro com alguns bytes zero conta",
         {0},
         [](CartuchoParalelo& c) {
             // The record 00 00 00 01 has a zero first byte yet is kept, so only a record zero in
             // all four bytes ends the read.
             gravar(c.memoria(0), 4, registros(0, 2) + QByteArray::fromHex("00000001") + registros(2, 1));
         },
         1,
         registros(0, 2) + QByteArray::fromHex("00000001") + registros(2, 1)},
        {"chip 0 cheio ate o ultimo byte",
         {0},
         [](CartuchoParalelo& c) { gravar(c.memoria(0), 4, registros(0, 8191)); },
         1,
         registros(0, 8191)},
        {"chip 0 cheio continua no chip 1 desde o endereco 0",
         {0, 1},
         [](CartuchoParalelo& c) {
             gravar(c.memoria(0), 4, registros(0, 8191));
             gravar(c.memoria(1), 0, registros(8191, 10));
         },
         2,
         registros(0, 8201)},
        {"tres chips: a passagem do chip 1 ao 2 nao perde o barramento",
         {0, 1, 2},
         [](CartuchoParalelo& c) {
             gravar(c.memoria(0), 4, registros(0, 8191));
             gravar(c.memoria(1), 0, registros(8191, 8192));
             gravar(c.memoria(2), 0, registros(8191 + 8192, 5));
         },
         3,
         registros(0, 8191 + 8192 + 5)},
        {"contagem diz 2 mas o chip 1 nao responde em 0xA2",
         {0, 2},
         [](CartuchoParalelo& c) {
             // With selects 0 and 2 the caller asks for two chips, but the second is looked for at
             // select 1 (0xA2). It does not answer, so only chip 0's 8191 records return and chip
             // 2 is never read.
             gravar(c.memoria(0), 4, registros(0, 8191));
             gravar(c.memoria(2), 0, registros(9000, 3));
         },
         2,
         registros(0, 8191)},
        {"byte lido 0xFF duas vezes e relido e guardado uma vez",
         {0},
         [](CartuchoParalelo& c) {
             gravar(c.memoria(0), 4, registros(0, 20));
             // leiturasFalhas maps a byte address to how many times it reads as 0xFF; 4 + 4 * 10 +
             // 2 is the third byte of record 10. The buffer must still hold the true values, so
             // such bytes must be read again.
             c.memoria(0).leiturasFalhas[4 + 4 * 10 + 2] = 2;
             c.memoria(0).leiturasFalhas[4 + 4 * 15 + 3] = 1;
         },
         1,
         registros(0, 20)},
        {"0xFF verdadeiro e aceito depois das releituras",
         {0},
         [](CartuchoParalelo& c) {
             // Here the fourth byte really is 0xFF; once the rereads keep returning it, it is
             // stored as read.
             gravar(c.memoria(0), 4, registros(0, 3) + QByteArray::fromHex("311e08ff") + registros(3, 2));
         },
         1,
         registros(0, 3) + QByteArray::fromHex("311e08ff") + registros(3, 2)},
        {"chip que deixa de responder: os registros ate ali",
         {0},
         [](CartuchoParalelo& c) {
             gravar(c.memoria(0), 4, registros(0, 20));
             // The chip stops answering two bytes into the eighth record, so only the seven
             // complete records are returned.
             c.memoria(0).bytesAteDesligar = 4 * 7 + 2;
         },
         1,
         registros(0, 7)},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        Bancada bancada(caso.selecoes);
        caso.preparar(bancada.cartucho);
        // The buffer is sized for all chips; the comparison covers only the bytes the records
        // occupy.
        QByteArray buffer(TIOComp::tamanhoMemoria * caso.memorias, '\0');
        const int lidos = bancada.io->LerRegistros(buffer, caso.memorias);
        EXPECT_EQ(lidos, caso.esperado.size() / 4);
        EXPECT_EQ(buffer.left(caso.esperado.size()).toHex(), caso.esperado.toHex());
        // Progress must count every record read and be shown once, in Coletando mode, only when
        // something was read.
        EXPECT_EQ(bancada.progresso.lidos, lidos);
        EXPECT_EQ(bancada.progresso.mostrado, lidos > 0 ? 1 : 0);
        if (lidos > 0) {
            EXPECT_EQ(bancada.progresso.modos.value(0), ModoProgresso::Coletando);
        }
        EXPECT_EQ(bancada.cartucho.barramento.violacoesTempo, 0);
    }
}

TEST(TIOComp, BufferPequenoCresceEmVezDeTransbordar) {
    Bancada bancada({0});
    gravar(bancada.cartucho.memoria(0), 4, registros(0, 8191));
    // A 16-byte buffer is enlarged to one chip's size rather than written past.
    QByteArray buffer(16, '\0');
    EXPECT_EQ(bancada.io->LerRegistros(buffer, 1), 8191);
    EXPECT_EQ(buffer.size(), TIOComp::tamanhoMemoria);
    EXPECT_EQ(buffer.left(4 * 8191), registros(0, 8191));
}

TEST(TIOComp, DepoisDeLerRegistrosOBarramentoFicaLivre) {
    // The byte after the empty record is 0: a chip left sending it would hold the data line low.
    Bancada bancada({0});
    // If the record read had not been closed, the header read and chip count that follow would
    // fail.
    gravar(bancada.cartucho.memoria(0), 0, cabecalhoValido + registros(0, 3));
    QByteArray buffer;
    ASSERT_EQ(bancada.io->LerRegistros(buffer, 1), 3);
    EXPECT_TRUE(bancada.io->LerCabecalho());
    EXPECT_EQ(bancada.io->versaoRelogio, 0x50);
    EXPECT_EQ(bancada.io->ContarMemorias(), 1);
}

TEST(TIOComp, ProcurarDados) {
    struct Caso {
        const char* regra;
        std::initializer_list<int> selecoes;
        std::function<void(CartuchoParalelo&)> preparar;
        int inicio;
        int esperado;
        int apagados;
    };
    // ProcurarDados returns the address of the first non-zero byte from inicio on, and progress
    // counts the four-byte steps walked. An all-zero chip runs to 0x8001 after 0x8000 / 4 = 8192
    // steps. Starting at 4 with data only at 0, the search wraps to address 0 and stops at 0x8000
    // after (0x8000 - 4) / 4 = 8191 steps. With no chip, inicio comes back unchanged.
    const Caso casos[] = {
        {"chip zerado ate o fim da 0x8001", {0}, [](CartuchoParalelo&) {}, 0, 0x8001, 8192},
        {"primeiro byte nao zero",
         {0},
         [](CartuchoParalelo& c) { c.memoria(0).dados[0x123] = 7; },
         0,
         0x123,
         0x123 / 4},
        {"byte no proprio inicio",
         {0},
         [](CartuchoParalelo& c) { c.memoria(0).dados[0x40] = 1; },
         0x40,
         0x40,
         0},
        {"dado so antes do inicio: o endereco 0 relido no fim para em 0x8000",
         {0},
         [](CartuchoParalelo& c) { c.memoria(0).dados[0] = char(0xAA); },
         4,
         0x8000,
         8191},
        {"chip ausente devolve o inicio", {}, [](CartuchoParalelo&) {}, 0x44, 0x44, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        Bancada bancada(caso.selecoes);
        caso.preparar(bancada.cartucho);
        EXPECT_EQ(bancada.io->ProcurarDados(0, caso.inicio), caso.esperado);
        EXPECT_EQ(bancada.progresso.apagados, caso.apagados);
        // The search closes its read: the next addressing is answered.
        if (caso.selecoes.size() > 0) {
            EXPECT_TRUE(bancada.io->EnderecarLeitura(0, 0));
        }
    }
}

TEST(TIOComp, GravarPagina) {
    struct Caso {
        const char* regra;
        std::initializer_list<int> selecoes;
        std::function<void(MemoriaI2c&)> preparar;
        int endereco;
        int quantidade;
        bool resultado;
        int ciclos;
        int inicioPreenchido; ///< bytes [inicio, fim) must hold 0x5A afterwards, the rest 0x11
        int fimPreenchido;
    };
    // GravarPagina fills quantidade bytes with one value inside a 64-byte page. From 0x50, 64
    // bytes wrap within the page and fill 0x40 to 0x7F. A count of 0 sends only the address and
    // starts no write cycle.
    const Caso casos[] = {
        {"pagina inteira do inicio", {0}, [](MemoriaI2c&) {}, 0x80, 64, true, 1, 0x80, 0xC0},
        {"64 bytes do meio da pagina dao a volta nela",
         {0},
         [](MemoriaI2c&) {},
         0x50,
         64,
         true,
         1,
         0x40,
         0x80},
        {"16 bytes so", {0}, [](MemoriaI2c&) {}, 0x7FF0, 16, true, 1, 0x7FF0, 0x8000},
        {"so o endereco: nada muda, o chip responde logo", {0}, [](MemoriaI2c&) {}, 0x100, 0, true, 0, 0, 0},
        {"gravacao que nunca termina da falso",
         {0},
         [](MemoriaI2c& m) { m.gravacaoSemFim = true; },
         0,
         64,
         false,
         1,
         0,
         0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        Bancada bancada(caso.selecoes);
        MemoriaI2c& memoria = bancada.cartucho.memoria(0);
        // Filling with 0x11 makes any changed byte outside the written range show up.
        memoria.dados.fill(0x11);
        caso.preparar(memoria);
        const int elevacoes = bancada.tempo.elevacoes;
        const quint64 antes = bancada.tempo.ns;
        EXPECT_EQ(bancada.io->GravarPagina(0, caso.endereco, 0x5A, caso.quantidade), caso.resultado);
        EXPECT_EQ(memoria.ciclosGravacao, caso.ciclos);
        for (int a = 0; a < MemoriaI2c::tamanho; ++a) {
            const char esperado = a >= caso.inicioPreenchido && a < caso.fimPreenchido ? 0x5A : 0x11;
            if (memoria.dados[a] != esperado) {
                ADD_FAILURE() << "byte " << a;
                break;
            }
        }
        // Each page write raises the priority once and restores it, whether or not it succeeds.
        EXPECT_EQ(bancada.tempo.elevacoes, elevacoes + 1);
        EXPECT_EQ(bancada.tempo.nivelPrioridade, 0);
        if (caso.ciclos == 1 && caso.resultado) {
            // It waited through the write cycle by polling, not by answering early.
            EXPECT_GT(memoria.enderecosRecusadosOcupada, 0);
            EXPECT_GE(bancada.tempo.ns - antes, quint64(memoria.tempoGravacaoNs));
        }
        if (!caso.resultado) {
            // A write that never finishes is polled exactly tentativasGravacao times before
            // GravarPagina gives up.
            EXPECT_EQ(memoria.enderecosRecusadosOcupada, TIOComp::tentativasGravacao);
        }
    }
}

TEST(TIOComp, GravarPaginaEmChipAusenteDaFalsoERestauraAPrioridade) {
    // Only select 1 has a chip, so a write to chip 0 fails without starting a write cycle
    // anywhere.
    Bancada bancada({1});
    EXPECT_FALSE(bancada.io->GravarPagina(0, 0, 0, 64));
    EXPECT_EQ(bancada.cartucho.memoria(1).ciclosGravacao, 0);
    EXPECT_EQ(bancada.tempo.nivelPrioridade, 0);
}

TEST(TIOComp, ApagarRegistros) {
    struct Caso {
        const char* regra;
        std::initializer_list<int> selecoes;
        int registrosColetados;
        std::vector<int> bytesApagados; ///< per chip: bytes zeroed from address 0; the rest untouched
        std::vector<int> ciclos;        ///< per chip: write cycles
        int paginas;                    ///< page writes attempted (16 erased each)
    };
    // ApagarRegistros zeroes the 4-byte header plus 4 bytes per record, one page per attempt, with
    // 16 counted as erased per attempt. 100 records give 404 bytes: six full pages and one
    // partial. When the last page is exactly full, one more empty write follows; 15 records give 4
    // + 60 = 64 bytes, two attempts and one write cycle. 8191 records fill chip 0 in 512 pages,
    // and 8200 put the remaining 9 records, 36 bytes, at the start of chip 1.
    const Caso casos[] = {
        {"15: uma pagina cheia e uma vazia no chip 0", {0, 1}, 15, {64, 0}, {1, 0}, 2},
        {"0: so o cabecalho", {0}, 0, {4}, {1}, 1},
        {"100 registros: 404 bytes em 7 paginas", {0}, 100, {404}, {7}, 7},
        {"8191 enche o chip 0; chip 1 ausente", {0}, 8191, {0x8000}, {512}, 512 + 2},
        {"8191 enche o chip 0; chip 1 presente nao muda", {0, 1}, 8191, {0x8000, 0}, {512, 0}, 512 + 2},
        {"8200: nove slots no chip 1", {0, 1}, 8200, {0x8000, 36}, {512, 1}, 512 + 2},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        Bancada bancada(caso.selecoes);
        for (MemoriaI2c& memoria : bancada.cartucho.barramento.memorias)
            memoria.dados.fill(0x33);
        bancada.io->ApagarRegistros(caso.registrosColetados);
        for (size_t chip = 0; chip < caso.bytesApagados.size(); ++chip) {
            SCOPED_TRACE(chip);
            const MemoriaI2c& memoria = bancada.cartucho.barramento.memorias[chip];
            const int apagados = caso.bytesApagados[chip];
            EXPECT_EQ(memoria.dados.left(apagados), QByteArray(apagados, '\0'));
            EXPECT_EQ(memoria.dados.mid(apagados), QByteArray(MemoriaI2c::tamanho - apagados, 0x33));
            EXPECT_EQ(memoria.ciclosGravacao, caso.ciclos[chip]);
        }
        EXPECT_EQ(bancada.progresso.apagados, 16 * caso.paginas);
        // Progress is opened in Apagando mode and closed exactly once.
        EXPECT_EQ(bancada.progresso.modos.value(0), ModoProgresso::Apagando);
        EXPECT_EQ(bancada.progresso.fechado, 1);
    }
}

TEST(TIOComp, ColetaEApagamentoDosRegistrosLidos) {
    Bancada bancada({0});
    MemoriaI2c& memoria = bancada.cartucho.memoria(0);
    gravar(memoria, 0, cabecalhoValido + registros(0, 40));
    QByteArray buffer;
    bancada.io->Inicializar();
    ASSERT_EQ(bancada.io->ContarMemorias(), 1);
    ASSERT_TRUE(bancada.io->LerCabecalho());
    const int lidos = bancada.io->LerRegistros(buffer, 1);
    ASSERT_EQ(lidos, 40);
    // Erasing exactly the collected records also zeroes the header, so the header read then fails
    // and no records remain. Because the rest of the chip was already zero, the whole chip reads
    // as zeros.
    bancada.io->ApagarRegistros(lidos);
    EXPECT_EQ(memoria.dados, QByteArray(MemoriaI2c::tamanho, '\0'));
    EXPECT_FALSE(bancada.io->LerCabecalho());
    EXPECT_EQ(bancada.io->LerRegistros(buffer, 1), 0);
}

TEST(TIOComp, ApagarCartucho) {
    struct Caso {
        const char* regra;
        std::initializer_list<int> selecoes;
        std::function<void(CartuchoParalelo&)> preparar;
        int memorias;
        std::vector<int> ciclos; ///< per chip: pages written
    };
    // ApagarCartucho returns the number of chips and writes only the pages that hold a non-zero
    // byte. Bytes 10 and 70 fall in pages 0 and 1. In the four-chip case, bytes 100 * chip + 5,
    // 0x4000 + chip and 0x7FC0 lie in three different pages of each chip.
    const Caso casos[] = {
        {"sem cartucho nada e apagado", {}, [](CartuchoParalelo&) {}, 0, {}},
        {"chip zerado nao e gravado", {0}, [](CartuchoParalelo&) {}, 1, {0}},
        {"cabecalho e 100 registros: 7 paginas",
         {0},
         [](CartuchoParalelo& c) { gravar(c.memoria(0), 0, cabecalhoValido + registros(0, 100)); },
         1,
         {7}},
        {"dado no meio de uma pagina e no comeco da seguinte",
         {0},
         [](CartuchoParalelo& c) {
             c.memoria(0).dados[10] = 1;
             c.memoria(0).dados[70] = 2;
         },
         1,
         {2}},
        {"ultimo byte do chip", {0}, [](CartuchoParalelo& c) { c.memoria(0).dados[0x7FFF] = 9; }, 1, {1}},
        {"quatro chips com dados espalhados",
         {0, 1, 2, 3},
         [](CartuchoParalelo& c) {
             for (int chip = 0; chip < 4; ++chip) {
                 c.memoria(chip).dados[100 * chip + 5] = char(0x80);
                 c.memoria(chip).dados[0x4000 + chip] = 1;
                 c.memoria(chip).dados[0x7FC0] = 3;
             }
         },
         4,
         {3, 3, 3, 3}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        Bancada bancada(caso.selecoes);
        caso.preparar(bancada.cartucho);
        EXPECT_EQ(bancada.io->ApagarCartucho(), caso.memorias);
        for (size_t chip = 0; chip < caso.ciclos.size(); ++chip) {
            SCOPED_TRACE(chip);
            const MemoriaI2c& memoria = bancada.cartucho.barramento.memorias[chip];
            EXPECT_EQ(memoria.dados, QByteArray(MemoriaI2c::tamanho, '\0'));
            EXPECT_EQ(memoria.ciclosGravacao, caso.ciclos[chip]);
        }
        // Progress is shown and closed once when at least one chip is found, and not at all for an
        // empty cartridge.
        EXPECT_EQ(bancada.progresso.mostrado, caso.memorias > 0 ? 1 : 0);
        EXPECT_EQ(bancada.progresso.fechado, caso.memorias > 0 ? 1 : 0);
    }
}
