// The direct collection path with the model library of this system, against the cartridge model served
// as a remote register port (CRONVEL_LPT_SOCKET).
#include "clocks/coletadireta.h"
#include "core/dialogoroteiro.h"
#include "servidor_cartucho.h"
#include "testsupport/empresatemporaria.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cronvel;
using namespace cronvel::clocks;
using sim::CartuchoParalelo;

namespace {

// Chip size comes from the simulated memory, so the last byte, which holds the clock number, sits
// at tamanhoChip - 1.
constexpr int tamanhoChip = sim::MemoriaI2c::tamanho;

/// A raw record as the clock stores it: year, month, day, hour, minute and a badge counting from `numero`.
QByteArray registroBruto(int dia, int hora, int minuto, int numero) {
    // This raw layout differs from the in-memory one. Byte 1 holds month 3 in its low nibble and
    // the day's low four bits in its high nibble. Byte 2 holds a five-bit hour with the day's
    // fifth bit at 0x80. For day 16, hour 9 this gives byte 1 = 0x03 and byte 2 = 0x89.
    QByteArray r(11, '\0');
    r[0] = char(24);
    r[1] = char(3 | ((dia & 0x0F) << 4));
    r[2] = char((hora & 0x1F) | ((dia & 0x10) << 3));
    r[3] = char(minuto);
    // The badge number is padded to 14 digits and packed two decimal digits per byte, high nibble
    // first.
    const QByteArray digitos = QByteArray::number(numero).rightJustified(14, '0');
    for (int i = 0; i < 7; ++i)
        r[4 + i] = char(((digitos[2 * i] - '0') << 4) | (digitos[2 * i + 1] - '0'));
    return r;
}

/// A chip holding `quantidade` punches of badges `primeiro`, `primeiro` + 1, ..., the clock number last.
QByteArray chip(int primeiro, int quantidade, quint8 relogio) {
    QByteArray dados(tamanhoChip, '\0');
    for (int i = 0; i < quantidade; ++i)
        dados.replace(11 * i, 11, registroBruto(1 + i % 28, 8 + i % 10, i % 60, primeiro + i));
    dados[tamanhoChip - 1] = char(relogio);
    return dados;
}

class ColetaDiretaLpt : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pasta.isValid());
        ASSERT_TRUE(empresa.valido());
        // Employees 1 to 45 are registered; badges above have no employee.
        for (int m = 1; m <= 45; ++m) {
            const QString matricula = QString::number(m).rightJustified(5, u'0');
            ASSERT_TRUE(empresa.banco()
                            ->inserir(QStringLiteral("ARQUIVO"), {{QStringLiteral("NOM_USER"), matricula},
                                                                  {QStringLiteral("DES_DOCTO"), matricula},
                                                                  {QStringLiteral("ATIVO"), true}})
                            .ok());
        }
        cartucho = CartuchoParalelo({0, 1});
        cartucho.memoria(0).dados = chip(1, 40, 4);
        cartucho.memoria(1).dados = chip(41, 10, 61);
        for (int c : {0, 1})
            cartucho.memoria(c).tempoGravacaoNs = 300'000;
    }
    // Clears the socket path so a later test cannot reach a server that has already stopped.
    void TearDown() override { qunsetenv("CRONVEL_LPT_SOCKET"); }

    // Must run before the collection: the server serves a copy of `cartucho`, so later changes to
    // the fixture reach neither side, and the library finds the socket through the environment
    // variable.
    void servir() {
        servidor = std::make_unique<sim::ServidorCartucho>(cartucho);
        QString erro;
        ASSERT_TRUE(servidor->iniciar(pasta.filePath(QStringLiteral("lpt")), &erro)) << erro.toStdString();
        qputenv("CRONVEL_LPT_SOCKET", servidor->caminho().toLocal8Bit());
    }

    int pontos() {
        const auto lidas =
            empresa.banco()->consulta(QStringLiteral("PONTOS"), QStringLiteral("SELECT * FROM PONTOS"));
        // Returns -1 when the query fails, so a failure cannot pass for an empty table.
        return lidas ? int(lidas.valor().size()) : -1;
    }

    QTemporaryDir pasta;
    teste::EmpresaTemporaria empresa;
    DialogoRoteiro dialogo;
    CartuchoParalelo cartucho;
    std::unique_ptr<sim::ServidorCartucho> servidor;
};

} // namespace

TEST_F(ColetaDiretaLpt, ColetaOsDoisBlocosEApagaSoOQueFoiLido) {
    servir();
    // Both libraries run against one served cartridge in order, so the second pass sees what the
    // first one erased.
    for (const char* nome : {"Dalvex.Dll", "Zumbel.Dll"}) {
        SCOPED_TRACE(nome);
        const auto biblioteca = carregarBibliotecaModelo(QString::fromLatin1(nome));
        ASSERT_NE(biblioteca, nullptr);
        ColetaDireta coleta(empresa.sessao(), dialogo, *biblioteca);
        const auto contagem = coleta.coletar();
        if (QByteArray(nome) == "Dalvex.Dll") {
            ASSERT_TRUE(contagem.has_value())
                << dialogo.textos(DialogoRoteiro::Tipo::Erro).join(u'|').toStdString();
            EXPECT_EQ(contagem->validos, 45);
            EXPECT_EQ(contagem->invalidos, 5);
            EXPECT_EQ(contagem->total, 50);
            EXPECT_EQ(pontos(), 45);
            const CartuchoParalelo depois = servidor->cartucho();
            // Only the records read are zeroed: 40 × 11 = 440 bytes on chip 0 and 10 × 11 = 110 on
            // chip 1, and the rest is kept.
            EXPECT_EQ(depois.barramento.memorias[0].dados.first(440), QByteArray(440, '\0'));
            EXPECT_EQ(depois.barramento.memorias[0].dados.mid(440), cartucho.memoria(0).dados.mid(440));
            EXPECT_EQ(depois.barramento.memorias[1].dados.first(110), QByteArray(110, '\0'));
            EXPECT_EQ(depois.barramento.memorias[1].dados.back(), char(61)) << "the clock number stays";
        } else {
            // What was erased reads as no record: a second collection brings nothing twice.
            ASSERT_TRUE(contagem.has_value());
            EXPECT_EQ(contagem->total, 0);
            EXPECT_EQ(pontos(), 45);
            EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Informacao).last(),
                      QStringLiteral("Não há registros no cartucho."));
        }
    }
    EXPECT_TRUE(dialogo.textos(DialogoRoteiro::Tipo::Aviso).isEmpty());
}

TEST_F(ColetaDiretaLpt, ErroDeBarramentoNoMeioNaoGravaNemApaga) {
    // Chip 1 stops answering after 30 bytes, so the failure strikes only after chip 0 has been
    // read in full.
    cartucho.memoria(1).bytesAteDesligar = 30;
    servir();
    const auto biblioteca = carregarBibliotecaModelo(QStringLiteral("Dalvex.Dll"));
    ColetaDireta coleta(empresa.sessao(), dialogo, *biblioteca);
    EXPECT_FALSE(coleta.coletar().has_value());
    EXPECT_EQ(
        dialogo.textos(DialogoRoteiro::Tipo::Erro),
        QStringList{
            "Os dados são inválidos.\nFalha na comunicação com o cartucho no bloco 2, endereço 0x0016."});
    // The failure discards the whole collection, so nothing is stored or erased on either chip.
    EXPECT_EQ(pontos(), 0) << "the punches read before the failure are not kept";
    const CartuchoParalelo depois = servidor->cartucho();
    EXPECT_EQ(depois.barramento.memorias[0].dados, cartucho.memoria(0).dados);
    EXPECT_EQ(depois.barramento.memorias[1].dados, cartucho.memoria(1).dados);
}

TEST_F(ColetaDiretaLpt, SemPortaDizODispositivoTentado) {
    // Nobody listens at this path, so opening the port fails and the message names the device that
    // was tried.
    qputenv("CRONVEL_LPT_SOCKET", pasta.filePath(QStringLiteral("ninguem")).toLocal8Bit());
    const auto biblioteca = carregarBibliotecaModelo(QStringLiteral("Zumbel.Dll"));
    ColetaDireta coleta(empresa.sessao(), dialogo, *biblioteca);
    EXPECT_FALSE(coleta.coletar().has_value());
    const QStringList informacoes = dialogo.textos(DialogoRoteiro::Tipo::Informacao);
    ASSERT_EQ(informacoes.size(), 1);
    EXPECT_TRUE(informacoes[0].startsWith(QStringLiteral("Erro ao usar a porta LPT.\nDispositivo tentado: ") +
                                          pasta.filePath(QStringLiteral("ninguem"))))
        << informacoes[0].toStdString();
    EXPECT_EQ(pontos(), 0);
}
