/*
 * Checks the serial link to a clock through a scripted port. PortaRoteirizada records every byte
 * the link sends and queues a fixed reply once the request is complete; reads come from that
 * queue. Frames are compared byte for byte, and each reply is mapped to the state text the link
 * keeps. Every state key passes through chaveComoTexto, so expected states read as bracketed keys
 * in rule order. Further tests cover a port that will not open, the baud rate, a replaced idle
 * limit, and a collection whose record count is zero.
 */
#include "enlace_serial.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <deque>

using namespace cronvel::coletor;

namespace {

// A port that records what is sent and hands out a scripted reply, all bytes waiting at once.
class PortaRoteirizada : public PortaSerial {
public:
    // Counts attempts and remembers the baud rate. The result comes from abre, so a test can make
    // opening fail.
    bool abrir(const QString&, qint32 baud) override {
        baudUsado = baud;
        ++aberturas;
        return abre;
    }
    void fechar() override {}
    bool enviarByte(quint8 byte) override {
        enviados.append(static_cast<char>(byte));
        // The reply is queued once, when the count of sent bytes first equals tamanhoPedido.
        // enviados is never cleared, so a second request on the same port gets no reply.
        if (enviados.size() == tamanhoPedido)
            for (char c : resposta)
                fila.push_back(static_cast<quint8>(c));
        return true;
    }
    qint64 bytesEsperando() override { return qint64(fila.size()); }
    // The time-out is ignored. An empty queue returns at once with no byte, which the link sees as
    // silence.
    std::optional<quint8> lerByte(int) override {
        if (fila.empty())
            return std::nullopt;
        const quint8 b = fila.front();
        fila.pop_front();
        return b;
    }
    // Sleeps for real, so timing tests measure wall-clock time.
    void aguardar(int tempoMs) override { QThread::msleep(static_cast<unsigned long>(tempoMs)); }

    bool abre = true;
    int aberturas = 0;
    qint32 baudUsado = 0;
    // Six bytes is a frame with no payload: four leading bytes, the check byte and the end byte.
    qsizetype tamanhoPedido = 6;
    QByteArray resposta;
    QByteArray enviados;
    std::deque<quint8> fila;
};

// Stands in for the translation: each state key comes back wrapped in brackets.
QString chaveComoTexto(const QString& chave) {
    return QStringLiteral("[%1]").arg(chave);
}

// A frame is a fixed first byte, clock number, command, payload length, payload, check byte and a
// fixed last byte. The check is the XOR of clock, command, length and payload; for the first case,
// 0x01 ^ 0x83 ^ 0x00 = 0x82.
TEST(QuadroSerial, QuadrosDeExemploByteAByte) {
    struct Caso {
        const char* regra;
        quint8 comando;
        QByteArray esperado;
    } casos[] = {
        {"apagar o relogio 1", comando::apagar, QByteArray::fromHex("f1018300" "82f2")},
        {"ler registros do relogio 1", comando::lerRegistros, QByteArray::fromHex("f1019300" "92f2")},
        {"ler data e hora do relogio 1", comando::lerDataHora, QByteArray::fromHex("f1019000" "91f2")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        EXPECT_EQ(EnlaceSerial::quadro(1, caso.comando, {}).toHex(), caso.esperado.toHex());
    }
    // With 21 payload bytes the frame is 27 bytes long: the length byte at index 3 reads 21, and
    // the check byte sits at index 25.
    const QByteArray comPayload = EnlaceSerial::quadro(7, comando::gravarBlocoSirene, QByteArray(21, '\x01'));
    EXPECT_EQ(comPayload.size(), 4 + 21 + 2);
    EXPECT_EQ(static_cast<quint8>(comPayload[3]), 21);
    EXPECT_EQ(static_cast<quint8>(comPayload[25]), quint8(0x07 ^ 0x82 ^ 21 ^ 1)) << "21 payload bytes of 1 XOR to 1";
}

struct CasoVerificacao {
    const char* regra;
    QByteArray resposta;
    QString estado;
};

class VerificacaoDaResposta : public testing::TestWithParam<CasoVerificacao> {};

// Sends an erase that expects a 6-byte reply, then reads the state that reply leaves.
TEST_P(VerificacaoDaResposta, EstadoNaOrdemDasRegras) {
    PortaRoteirizada porta;
    EnlaceSerial enlace(porta, QStringLiteral("pts"), 1, chaveComoTexto);
    porta.resposta = GetParam().resposta;
    enlace.troca(comando::apagar, {}, 6);
    EXPECT_EQ(enlace.estadoOperacao(), GetParam().estado);
}

// Texts appear in the order header, checksum, then the clock's own error, separated by spaces. An
// empty reply reads as zeros: the header fails, but zeros XOR to zero, so the check still agrees.
INSTANTIATE_TEST_SUITE_P(
    Regras, VerificacaoDaResposta,
    testing::Values(
        CasoVerificacao{"resposta correta", QByteArray::fromHex("f1018300" "82f2"), QStringLiteral("OK. ")},
        CasoVerificacao{"erro sem cartucho lido em 6 bytes da tres textos em ordem",
                        QByteArray::fromHex("f10183024504" "c1f2"),
                        QStringLiteral("[ERRO_CABECALHO] [ERRO_CHECKSUM_INVALIDO] [ERRO_SEM_CARTUCHO]")},
        CasoVerificacao{"silencio deixa zeros, cujo check confere", QByteArray(), QStringLiteral("[ERRO_CABECALHO]")},
        CasoVerificacao{"check errado", QByteArray::fromHex("f1018300" "00f2"),
                        QStringLiteral("[ERRO_CHECKSUM_INVALIDO]")},
        CasoVerificacao{"fim errado", QByteArray::fromHex("f1018300" "82f3"), QStringLiteral("[ERRO_CABECALHO]")}),
    [](const auto& info) { return "caso" + std::to_string(info.index); });

// apagar reads the date first. When the port does not open, that read fails and the erase is
// skipped, so one open is attempted and no byte goes out.
TEST(EnlaceSerial, PortaQueNaoAbreNaoEnviaNada) {
    PortaRoteirizada porta;
    porta.abre = false;
    EnlaceSerial enlace(porta, QString(), 1, chaveComoTexto);
    enlace.apagar();
    EXPECT_EQ(enlace.estadoOperacao(), QStringLiteral("[ERRO_NAO_ABRIU_SERIAL]"));
    EXPECT_TRUE(porta.enviados.isEmpty());
    EXPECT_EQ(porta.aberturas, 1) << "the erase command is not tried after the failed date read";
}

// Opens at 9600 baud and sends the six request bytes in frame order.
TEST(EnlaceSerial, PortaAbertaA9600) {
    PortaRoteirizada porta;
    porta.resposta = QByteArray::fromHex("f1019000" "91f2");
    EnlaceSerial enlace(porta, QStringLiteral("pts"), 1, chaveComoTexto);
    enlace.troca(comando::lerDataHora, {}, 6);
    EXPECT_EQ(porta.baudUsado, 9600);
    EXPECT_EQ(porta.enviados.toHex(), QByteArray("f101900091f2"));
}

// With the idle limit replaced by -1, reading stops the first time no byte is waiting. The erase
// limit is never waited out, and the four missing bytes count as zeros.
TEST(EnlaceSerial, LimiteOciosoSubstituidoTerminaARespostaNoPrimeiroSilencio) {
    PortaRoteirizada porta;
    porta.resposta = QByteArray::fromHex("f101");
    EnlaceSerial enlace(porta, QStringLiteral("pts"), 1, chaveComoTexto);
    enlace.substituirLimiteOcioso(-1);
    QElapsedTimer relogio;
    relogio.start();
    enlace.troca(comando::apagar, {}, 6, EnlaceSerial::limiteOciosoApagarMs);
    EXPECT_LT(relogio.elapsed(), 5000) << "the erase's 80 s idle limit was replaced";
    EXPECT_EQ(enlace.estadoOperacao(), QStringLiteral("[ERRO_CABECALHO] [ERRO_CHECKSUM_INVALIDO]"))
        << "the missing bytes are zeros, as after a time-out";
}

TEST(EnlaceSerial, ColetaSemRegistrosNaoGravaDump) {
    PortaRoteirizada porta;
    // The check byte at index 6 is the XOR of clock, command and length; the zero bytes around it
    // leave the XOR unchanged. The record count reads as zero, so the collection returns 0 with
    // ERRO_SEM_REGISTROS, creates no dump folder and keeps no reply.
    porta.resposta = QByteArray::fromHex("f101930b0000" "00f2");
    porta.resposta[6] = static_cast<char>(0x01 ^ 0x93 ^ 0x0b);
    QTemporaryDir pasta;
    ConfiguracaoConversao configuracao;
    configuracao.arquivoSaida = pasta.filePath("RegistrosDX.txt");
    configuracao.arquivoLayout = pasta.filePath("nenhum.ldx");
    configuracao.pastaDump = pasta.filePath("dump");
    MostrarSilencioso mostrar;
    ConversorRegistros conversor(configuracao, mostrar);
    EnlaceSerial enlace(porta, QStringLiteral("pts"), 1, chaveComoTexto);
    EXPECT_EQ(enlace.coletar(conversor), 0);
    EXPECT_EQ(enlace.estadoOperacao(), QStringLiteral("[ERRO_SEM_REGISTROS]"));
    EXPECT_FALSE(QDir(pasta.filePath("dump")).exists());
    EXPECT_TRUE(enlace.resposta().isEmpty());
}

} // namespace
