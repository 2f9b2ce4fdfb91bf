// The two-wire bus against the cartridge model: in process on a timed port, and across the remote
// register port of a Unix socket.
#include "blocos_cartucho.h"
#include "cartucho_simulado.h"
#include "iocomp.h"
#include "lpt1_2_lib.h"
#include "servidor_cartucho.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace cronvel::cartucho;
using namespace cronvel::cartucho::teste;
using cronvel::sim::CartuchoParalelo;
using cronvel::sim::ServidorCartucho;

namespace {

// A fixed seed gives the same bytes every run, so images can be compared with what the bus reads
// back.
QByteArray aleatorios(int tamanho, quint32 semente) {
    QRandomGenerator gerador(semente);
    QByteArray bytes(tamanho, '\0');
    for (char& c : bytes)
        c = static_cast<char>(gerador.bounded(256));
    return bytes;
}

/// A cartridge served on a socket of a temporary folder, and the bus on the remote port to it.
struct BancadaRemota {
    // The server must listen before the port connects, and TIOComp is built last because its
    // constructor already initializes and calibrates on the port. Members are destroyed in reverse
    // order, so the bus and port go before the server and the folder. The constructor cannot stop
    // the test, so tests check `iniciado`.
    explicit BancadaRemota(std::initializer_list<int> selecoes) : servidor(CartuchoParalelo(selecoes)) {
        caminho = pasta.filePath(QStringLiteral("lpt"));
        QString erro;
        iniciado = servidor.iniciar(caminho, &erro);
        EXPECT_TRUE(iniciado) << erro.toStdString();
        porta = abrirPortaRemota(caminho, &erro);
        EXPECT_NE(porta, nullptr) << erro.toStdString();
        tempo = criarTempoDoSistema();
        io = std::make_unique<TIOComp>(*porta, *tempo);
        blocos = std::make_unique<BlocosCartucho>(*io);
    }

    QTemporaryDir pasta;
    QString caminho;
    ServidorCartucho servidor;
    bool iniciado = false;
    std::unique_ptr<PortaParalela> porta;
    std::unique_ptr<TempoLpt> tempo;
    std::unique_ptr<TIOComp> io;
    std::unique_ptr<BlocosCartucho> blocos;
};

/// Sends raw protocol text and reads what comes back until the server goes quiet or closes.
QByteArray conversar(const QString& caminho, const QByteArray& texto, int respostas) {
    // A raw client, bypassing PortaRemota, so the server's handling of each protocol line is seen
    // directly.
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    const QByteArray nome = caminho.toLocal8Bit();
    std::memcpy(endereco.sun_path, nome.constData(), size_t(nome.size()));
    if (::connect(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0) {
        ::close(s);
        // A failed connection returns text that none of the expected replies can match.
        return "sem conexao";
    }
    (void)::send(s, texto.constData(), size_t(texto.size()), MSG_NOSIGNAL);
    QByteArray recebido;
    char bloco[256];
    // Stops after `respostas` lines or when the server closes; a connection the server ends
    // without answering therefore reads as empty.
    while (recebido.count('\n') < respostas) {
        const ssize_t n = ::recv(s, bloco, sizeof bloco, 0);
        if (n <= 0)
            break;
        recebido.append(bloco, n);
    }
    ::close(s);
    return recebido;
}

} // namespace

TEST(PortaRemota, ProtocoloDeLinhas) {
    BancadaRemota bancada({0});
    ASSERT_TRUE(bancada.iniciado);
    // Data register written and read back; control written, status reflects the released data line.
    EXPECT_EQ(conversar(bancada.caminho, "W 0 234\nR 0\nW 2 4\nR 2\nR 1\n", 3), "234\n4\n127\n");
    // A line outside the protocol ends the connection without an answer.
    EXPECT_EQ(conversar(bancada.caminho, "X 1\nR 0\n", 1), "");
    // An offset outside the three registers and a value over 255 end the connection like an
    // unknown command. Each case opens a fresh connection because the server closed the last one.
    EXPECT_EQ(conversar(bancada.caminho, "W 3 1\nR 0\n", 1), "");
    EXPECT_EQ(conversar(bancada.caminho, "W 0 256\nR 0\n", 1), "");
}

TEST(PortaRemota, EscolhidaPelaVariavelDeAmbiente) {
    BancadaRemota bancada({0});
    ASSERT_TRUE(bancada.iniciado);
    // The variable stays set for this process until the `qunsetenv` below, so the device path
    // given here is never tried.
    qputenv(variavelSoqueteLpt, bancada.caminho.toLocal8Bit());
    QString erro;
    auto porta = abrirPortaParalelaDoSistema({QStringLiteral("/nao/existe/parport0")}, &erro);
    ASSERT_NE(porta, nullptr) << erro.toStdString();
    // The read sends the held-back write ahead of it, so 0x5A comes back from the model.
    porta->escreverByte(0, registro::dados, 0x5A);
    EXPECT_EQ(porta->lerByte(0, registro::dados), 0x5A);
    EXPECT_FALSE(porta->temporizada());

    qputenv(variavelSoqueteLpt, QByteArray("/nao/existe/soquete"));
    // A named socket that does not exist fails with the connect error; the empty device list plays
    // no part.
    EXPECT_EQ(abrirPortaParalelaDoSistema({}, &erro), nullptr);
    EXPECT_TRUE(erro.startsWith(QLatin1String("Failed connecting to /nao/existe/soquete")))
        << erro.toStdString();
    qunsetenv(variavelSoqueteLpt);
    // With the variable unset, the device list is tried and the first device's opening error is
    // reported.
    EXPECT_EQ(abrirPortaParalelaDoSistema({QStringLiteral("/nao/existe/parport0")}, &erro), nullptr);
    EXPECT_TRUE(erro.startsWith(QLatin1String("Failed opening /nao/existe/parport0"))) << erro.toStdString();
}

TEST(PortaRemota, DispositivoPerdidoLeComoPortaVazia) {
    auto bancada = std::make_unique<BancadaRemota>(std::initializer_list<int>{0});
    ASSERT_TRUE(bancada->iniciado);
    EXPECT_EQ(bancada->blocos->contarBlocos(), 1);
    // Once the server stops, the next read breaks the connection and reads 0xFF, so no chip
    // answers and the count drops to 0.
    bancada->servidor.parar();
    EXPECT_EQ(bancada->porta->lerByte(0, registro::status), 0xFF);
    EXPECT_EQ(bancada->blocos->contarBlocos(), 0);
}

TEST(BlocosCartucho, LeituraCompletaPeloSoqueteIgualAImagem) {
    BancadaRemota bancada({0, 1});
    ASSERT_TRUE(bancada.iniciado);
    // Two different seeds give the two chips different images, so a read from the wrong chip would
    // not match.
    const QByteArray imagem0 = aleatorios(BlocosCartucho::tamanhoBloco, 1);
    const QByteArray imagem1 = aleatorios(BlocosCartucho::tamanhoBloco, 2);
    bancada.servidor.alterar([&](CartuchoParalelo& c) {
        c.memoria(0).dados = imagem0;
        c.memoria(1).dados = imagem1;
    });
    EXPECT_EQ(bancada.blocos->contarBlocos(), 2);
    EXPECT_EQ(bancada.blocos->ler(0, 0, BlocosCartucho::tamanhoBloco), imagem0);
    // 0x7F00 up to 0x7FFF is the last 256 bytes of the 32 KiB block, checking that reads reach its
    // end.
    EXPECT_EQ(bancada.blocos->ler(1, 0x7F00, 0x100), imagem1.mid(0x7F00));
    EXPECT_EQ(bancada.blocos->ler(1, 100, 3), imagem1.mid(100, 3));
    EXPECT_EQ(bancada.servidor.cartucho().barramento.violacoesTempo, 0)
        << "the model's time keeps every clock phase long enough";
}

// The same model on an in-process port that keeps time, where TIOComp takes the timed path instead
// of sending sequences at once.
TEST(BlocosCartucho, LoteECaminhoTemporizadoLeemOMesmo) {
    CartuchoParalelo cartucho({0});
    cartucho.memoria(0).dados = aleatorios(BlocosCartucho::tamanhoBloco, 3);
    // The virtual counter moves 2000 ns per reading and nothing really waits, so the test runs
    // fast while the model still checks clock phases.
    TempoSimulado tempo;
    PortaSimulada porta(cartucho, tempo);
    TIOComp io(porta, tempo);
    BlocosCartucho blocos(io);
    EXPECT_EQ(blocos.ler(0, 1000, 300), cartucho.memoria(0).dados.mid(1000, 300));
    EXPECT_EQ(cartucho.barramento.violacoesTempo, 0);
}

TEST(BlocosCartucho, ContagemParaNoPrimeiroBlocoAusente) {
    struct Caso {
        const char* regra;
        std::initializer_list<int> selecoes;
        int blocos;
    };
    // Counting stops at the first block that does not answer: chips 0 and 2 give 1, and chip 2
    // alone gives 0.
    const Caso casos[] = {
        {"sem cartucho", {}, 0},
        {"um chip", {0}, 1},
        {"quatro chips", {0, 1, 2, 3}, 4},
        {"o bloco 1 falta: os seguintes nao contam", {0, 2}, 1},
        {"so o terceiro chip responde", {2}, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        CartuchoParalelo cartucho(caso.selecoes);
        TempoSimulado tempo;
        PortaSimulada porta(cartucho, tempo);
        TIOComp io(porta, tempo);
        BlocosCartucho blocos(io);
        EXPECT_EQ(blocos.contarBlocos(), caso.blocos);
    }
}

TEST(BlocosCartucho, ChipQueSoltaOBarramentoNoMeioDizBlocoEEndereco) {
    BancadaRemota bancada({0, 1});
    ASSERT_TRUE(bancada.iniciado);
    // Chip 1 lets go of the bus after 1000 bytes, partway through a full-block read.
    bancada.servidor.alterar([](CartuchoParalelo& c) { c.memoria(1).bytesAteDesligar = 1000; });
    EXPECT_TRUE(bancada.blocos->ler(0, 0, BlocosCartucho::tamanhoBloco).has_value());
    EXPECT_FALSE(bancada.blocos->ler(1, 0, BlocosCartucho::tamanhoBloco).has_value());
    ASSERT_TRUE(bancada.blocos->falha().has_value());
    EXPECT_EQ(bancada.blocos->falha()->bloco, 1);
    EXPECT_EQ(bancada.blocos->falha()->endereco, 768) << "the stretch in which the chip let go";
    // An absent block fails too, and its failure names address 0.
    EXPECT_FALSE(bancada.blocos->ler(2, 0, 10).has_value()) << "an absent block";
    EXPECT_EQ(bancada.blocos->falha()->endereco, 0);
    // Two bytes from 0x7FFF would run to 0x8000, past the block's end, so the read is refused.
    EXPECT_FALSE(bancada.blocos->ler(0, 0x7FFF, 2).has_value()) << "past the end of the block";
}

TEST(BlocosCartucho, GravarPorPaginasSoMudaOTrecho) {
    BancadaRemota bancada({0});
    ASSERT_TRUE(bancada.iniciado);
    const QByteArray antes = aleatorios(BlocosCartucho::tamanhoBloco, 4);
    bancada.servidor.alterar([&](CartuchoParalelo& c) {
        c.memoria(0).dados = antes;
        // A 2 ms write cycle in the model, so each page write must wait for the chip before the
        // next.
        c.memoria(0).tempoGravacaoNs = 2'000'000;
    });
    const QByteArray novos = aleatorios(200, 5);
    ASSERT_TRUE(bancada.blocos->gravar(0, 30, novos));
    QByteArray esperado = antes;
    esperado.replace(30, 200, novos);
    EXPECT_EQ(bancada.servidor.cartucho().memoria(0).dados, esperado);
    EXPECT_EQ(bancada.servidor.cartucho().memoria(0).ciclosGravacao, 4)
        << "pieces 30-63, 64-127, 128-191, 192-229";

    // The chip never finishes its write, so `gravar` fails and the failure names 1000, where the
    // write began.
    bancada.servidor.alterar([](CartuchoParalelo& c) { c.memoria(0).gravacaoSemFim = true; });
    EXPECT_FALSE(bancada.blocos->gravar(0, 1000, QByteArray(100, '\0')));
    ASSERT_TRUE(bancada.blocos->falha().has_value());
    EXPECT_EQ(bancada.blocos->falha()->endereco, 1000);
}

TEST(BlocosCartucho, ByteAByteComChipOcupadoDuranteAGravacao) {
    BancadaRemota bancada({0});
    ASSERT_TRUE(bancada.iniciado);
    // The model takes 50 ms to write; the read right after finds the chip busy.
    bancada.servidor.alterar([](CartuchoParalelo& c) { c.memoria(0).tempoGravacaoNs = 50'000'000; });
    EXPECT_EQ(bancada.blocos->gravarByte(0, 77, 0x42), BlocosCartucho::Acesso::Feito);
    quint8 lido = 0;
    EXPECT_EQ(bancada.blocos->lerByte(0, 77, lido), BlocosCartucho::Acesso::Ocupada)
        << "the chip does not answer during its write cycle";
    ::usleep(60'000);
    // After 60 ms of real waiting, longer than the 50 ms cycle, the chip answers again and holds
    // the new byte.
    EXPECT_EQ(bancada.blocos->lerByte(0, 77, lido), BlocosCartucho::Acesso::Feito);
    EXPECT_EQ(lido, 0x42);
}
