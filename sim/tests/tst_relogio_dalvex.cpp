/*
 * Tests the Dalvex clock model frame by frame, and the simulator that serves it over a
 * pseudo-terminal. RelogioDalvex::receber takes raw bytes, keeps partial frames across calls, and
 * returns one RespostaRelogio per complete frame addressed to its number. The cases check answer
 * sizes, the 0xF1 and 0xF2 bounds of every answer, configured faults, and a write and read-back of
 * a siren block. The last test opens the simulator's port twice, as a client program would.
 */
#include "relogio_dalvex.h"
#include "simulador_dalvex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace cronvel::sim;

namespace {

QByteArray hex(const char* texto) {
    return QByteArray::fromHex(texto);
}

struct CasoResposta {
    const char* regra;
    QByteArray quadro;
    int tamanhoResposta;
};

class RespostasDoRelogio : public testing::TestWithParam<CasoResposta> {};

TEST_P(RespostasDoRelogio, TamanhoDaResposta) {
    RelogioDalvex relogio;
    // Three sample records give the read-records case its 33 record bytes, between a 6-byte header
    // and 2 closing bytes.
    relogio.registros = registrosDeExemplo(3);
    const QList<RespostaRelogio> respostas = relogio.receber(GetParam().quadro);
    ASSERT_EQ(respostas.size(), 1);
    EXPECT_EQ(respostas[0].bytes.size(), GetParam().tamanhoResposta);
    EXPECT_EQ(static_cast<quint8>(respostas[0].bytes.front()), 0xF1);
    EXPECT_EQ(static_cast<quint8>(respostas[0].bytes.back()), 0xF2);
}

// Hand-written frames are split before their check byte; the wrong-check case puts 00 in that
// place.
INSTANTIATE_TEST_SUITE_P(
    Comandos, RespostasDoRelogio,
    testing::Values(
        CasoResposta{"apagar responde 6 bytes", hex("f1018300" "82f2"), 6},
        CasoResposta{"ler registros responde cabecalho, 3 registros, check e fim", hex("f1019300" "92f2"), 6 + 33 + 2},
        CasoResposta{"ler data e hora responde 20 bytes", hex("f1019000" "91f2"), 20},
        CasoResposta{"bloco de operacao lido responde 32 bytes",
                     RelogioDalvex::quadro(1, 0x91, 26, QByteArray(26, '\0')), 32},
        CasoResposta{"bloco de sirene lido responde 27 bytes",
                     RelogioDalvex::quadro(1, 0x92, 21, QByteArray(21, '\0')), 27},
        CasoResposta{"check errado responde erro de 8 bytes", hex("f1019000" "00f2"), 8},
        CasoResposta{"comando desconhecido responde erro", RelogioDalvex::quadro(1, 0x77, 0, {}), 8},
        CasoResposta{"tamanho errado responde erro", RelogioDalvex::quadro(1, 0x80, 3, "abc"), 8}),
    [](const auto& info) { return "caso" + std::to_string(info.index); });

TEST(RelogioDalvex, QuadroDeOutroRelogioEIgnorado) {
    RelogioDalvex relogio;
    relogio.numero = 7;
    // A frame for another clock gets no response at all, not even an error.
    EXPECT_TRUE(relogio.receber(hex("f1019300" "92f2")).isEmpty());
    EXPECT_EQ(relogio.receber(RelogioDalvex::quadro(7, 0x93, 0, {})).size(), 1);
}

TEST(RelogioDalvex, QuadroChegaEmPedacos) {
    RelogioDalvex relogio;
    // The leading 00 before the frame start is skipped, and the unfinished frame waits for later
    // calls.
    EXPECT_TRUE(relogio.receber(hex("00f101")).isEmpty());
    EXPECT_TRUE(relogio.receber(hex("9000")).isEmpty());
    EXPECT_EQ(relogio.receber(hex("91f2")).size(), 1);
}

TEST(RelogioDalvex, FalhasConfiguradas) {
    RelogioDalvex relogio;
    // Faults are keyed by command code and apply to each later frame with that code.
    relogio.falhas[0x83] = Falha::SemCartucho;
    relogio.registros = registrosDeExemplo(2);
    const auto erro = relogio.receber(hex("f1018300" "82f2"));
    ASSERT_EQ(erro.size(), 1);
    EXPECT_EQ(erro[0].bytes, RelogioDalvex::quadro(1, 0x83, 2, QByteArray("E\x04", 2)));
    EXPECT_EQ(relogio.registros.size(), 22) << "a refused erase keeps the records";

    relogio.falhas[0x83] = Falha::Silencio;
    // Silence still yields one response entry, with no bytes.
    EXPECT_TRUE(relogio.receber(hex("f1018300" "82f2")).at(0).bytes.isEmpty());

    relogio.falhas[0x90] = Falha::RespostaPartida;
    // The broken answer carries a pause before its last byte, of the model's configured length.
    EXPECT_EQ(relogio.receber(hex("f1019000" "91f2")).at(0).pausaAntesDoUltimoMs,
              relogio.pausaRespostaPartidaMs);
}

TEST(RelogioDalvex, BlocoDeSireneGravadoELidoDeVolta) {
    RelogioDalvex relogio;
    // One leading byte plus five 4-byte entries make the 21-byte payload; 0x1e reads back as 30.
    QByteArray payload(1, '\x02');
    for (int e = 0; e < 5; ++e)
        payload += QByteArray::fromRawData("\x01\x08\x1e\x05", 4);
    ASSERT_EQ(relogio.receber(RelogioDalvex::quadro(1, 0x82, 21, payload)).size(), 1);
    // With 2 as the first byte, the five entries land from index 10 on, and index 9 stays empty.
    EXPECT_EQ(relogio.sirenes[10], (EntradaSirene{1, 8, 30, 5}));
    EXPECT_EQ(relogio.sirenes[9], EntradaSirene{});
    const auto lido = relogio.receber(RelogioDalvex::quadro(1, 0x92, 21, QByteArray(1, '\x02') + QByteArray(20, '\0')));
    // The read answer carries the 21-byte block from offset 4.
    EXPECT_EQ(lido.at(0).bytes.mid(4, 21), payload);
}

// The simulator answers through a real pseudo-terminal, also after its user closed and reopened it.
TEST(SimuladorDalvex, RespondeNoTerminal) {
    SimuladorDalvex simulador;
    QString erro;
    ASSERT_TRUE(simulador.iniciar(&erro)) << erro.toStdString();
    for (int vez = 0; vez < 2; ++vez) {
        // O_NOCTTY keeps the pseudo-terminal from becoming the test process's controlling
        // terminal.
        const int fd = ::open(simulador.caminhoPorta().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        const QByteArray pedido = hex("f1019000" "91f2");
        ASSERT_EQ(::write(fd, pedido.constData(), pedido.size()), pedido.size());
        QByteArray resposta;
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Polls in 100 ms slices, up to 5 s in all, until the 20-byte date and time answer has
        // arrived.
        while (resposta.size() < 20 && std::chrono::steady_clock::now() < limite) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) > 0) {
                char b[64];
                const ssize_t n = ::read(fd, b, sizeof b);
                if (n > 0)
                    resposta.append(b, n);
            }
        }
        ::close(fd);
        EXPECT_EQ(resposta.size(), 20);
    }
    // The model logs the 0x90 command once for each of the two opens.
    EXPECT_EQ(simulador.relogio().comandosRecebidos, (QList<quint8>{0x90, 0x90}));
}

} // namespace
