// The parallel-port cartridge link against the simulated cartridge behind the reader library's calls.
#include "biblioteca_simulada.h"
#include "layout.h"
#include "qstring_gtest.h"
#include "relogio_dalvex.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace cronvel;
using namespace cronvel::coletor;
using sim::CartuchoParaleloDalvex;

namespace {

// The link's per-block record capacity; a block filled to it must be read whole and must still let
// the next block be read.
constexpr int cheio = EnlaceParalelo::registrosPorBloco;

// Wraps a message key as "[key]", so an expected state such as "[ERRO_DADOS_INCOMPLETOS]" shows
// which key the link reported.
QString chaveComoTexto(const QString& chave) {
    return QStringLiteral("[%1]").arg(chave);
}

class EnlaceParaleloTeste : public testing::Test {
protected:
    // Each test gets its own temporary folder. The nine-item layout is saved there because the
    // converter reads it before writing any line.
    void SetUp() override {
        ASSERT_TRUE(pasta.isValid());
        conversao.arquivoSaida = pasta.filePath("RegistrosDX.txt");
        conversao.arquivoLayout = pasta.filePath("LayOut Dalvex.ldx");
        conversao.pastaDump = pasta.filePath("BRX");
        ASSERT_TRUE(layout::SalvarLayout(conversao.arquivoLayout,
                                         layout::layoutInicializado(layout::FormaLayout::NoveItens))
                        .ok());
    }

    // Output lines split on CRLF, with empty parts dropped; a missing file gives an empty list, so
    // a case that writes nothing counts zero lines.
    QStringList linhas() const {
        QFile f(conversao.arquivoSaida);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // Sizes of the .brx dumps ordered by file name. This follows creation order here because the
    // test clock moves forward one second per call.
    QList<qint64> tamanhosDosDumps() const {
        QList<qint64> tamanhos;
        const QDir d(conversao.pastaDump);
        for (const QFileInfo& f : d.entryInfoList({"*.brx"}, QDir::Files, QDir::Name))
            tamanhos << f.size();
        return tamanhos;
    }

    QTemporaryDir pasta;
    ConfiguracaoConversao conversao;
    MostrarGravado mostrar;
};

// One collection scenario: the records written into each simulated block, an optional tweak to the
// cartridge, and the expected result, total, state, blocks read in order and dump sizes.
struct CasoColeta {
    const char* regra;
    QList<int> registrosPorBloco;
    std::function<void(CartuchoParaleloDalvex&)> ajuste;
    bool resultado;
    int total;
    QString estado;
    QList<int> lidos;
    QList<qint64> dumps;
};

TEST_F(EnlaceParaleloTeste, Coleta) {
    // In the first case the empty block 2 ends the reading, so block 3's five records are never
    // read: the total is 100 + 30 = 130, and each dump is 11 bytes per record plus one trailing
    // byte, giving 1101 and 331.
    const CasoColeta casos[] = {
        {"le ate o primeiro bloco sem registro",
         {100, 30, 0, 5},
         {},
         true,
         130,
         QStringLiteral("OK. "),
         {0, 1, 2},
         {100 * 11 + 1, 30 * 11 + 1}},
        {"bloco 0 sem registros: nada escrito, nenhum outro bloco lido",
         {0, 40},
         {},
         true,
         0,
         QStringLiteral("OK. "),
         {0},
         {}},
        {"bloco cheio: 2978 registros inteiros antes do numero do relogio",
         {cheio, 10},
         {},
         true,
         cheio + 10,
         QStringLiteral("OK. "),
         {0, 1},
         {cheio * 11 + 1, 10 * 11 + 1}},
        {"sem cartucho",
         {20},
         [](CartuchoParaleloDalvex& c) { c.presente = false; },
         false,
         0,
         QStringLiteral("[ERRO_CARTUCHO_SEM_RESPOSTA]"),
         {},
         {}},
        {"outra porta",
         {20},
         [](CartuchoParaleloDalvex& c) { c.enderecoPorta = 632; },
         false,
         0,
         QStringLiteral("[ERRO_CARTUCHO_SEM_RESPOSTA]"),
         {},
         {}},
        {"falha de leitura no bloco 1: o bloco 0 fica convertido",
         {25, 30},
         [](CartuchoParaleloDalvex& c) { c.falhaLeituraBloco = 1; },
         false,
         25,
         QStringLiteral("[ERRO_DADOS_INCOMPLETOS]"),
         {0},
         {25 * 11 + 1}},
    };
    for (const CasoColeta& caso : casos) {
        SCOPED_TRACE(caso.regra);
        // The fixture is shared by all cases, so earlier output and dumps are removed; otherwise
        // appended lines and old dump files would be counted.
        QFile::remove(conversao.arquivoSaida);
        QDir(conversao.pastaDump).removeRecursively();
        // Clock number 7 is what later shows as "07" at the end of each written line.
        CartuchoParaleloDalvex cartucho(int(caso.registrosPorBloco.size()), 7);
        for (int b = 0; b < caso.registrosPorBloco.size(); ++b)
            cartucho.gravarRegistros(b, sim::registrosDeExemplo(caso.registrosPorBloco[b]));
        if (caso.ajuste)
            caso.ajuste(cartucho);
        BibliotecaSimulada biblioteca(cartucho);
        EnlaceParalelo enlace(biblioteca, 888, chaveComoTexto);
        ConversorRegistros conversor(conversao, mostrar);
        // The clock moves one second per call, so the dumps from one collection get distinct
        // time-based names.
        int segundo = 0;
        conversor.definirRelogio([&] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, segundo++)); });
        EXPECT_EQ(enlace.coletar(conversor), caso.resultado);
        EXPECT_EQ(enlace.totalColetado(), caso.total);
        EXPECT_EQ(enlace.estadoOperacao(), caso.estado);
        EXPECT_EQ(cartucho.blocosLidos, caso.lidos);
        EXPECT_EQ(tamanhosDosDumps(), caso.dumps);
        const QStringList escritas = linhas();
        // Each collected record gives one written line, so the line count must equal the total.
        EXPECT_EQ(escritas.size(), caso.total);
        if (!escritas.isEmpty()) {
            EXPECT_EQ(escritas.front(), QStringLiteral("01/01/2007 06:00 00000000000001 07E"));
        }
    }
}

// Every block starts with 15 records. Erasing must zero the first 0x7FFF bytes of a block and keep
// its last byte, the clock number. A write failure on block 1 leaves block 0 erased and blocks 1
// and 2 as they were, so erasing goes in block order and stops at the failure.
TEST_F(EnlaceParaleloTeste, Apagar) {
    const struct {
        const char* regra;
        int blocos;
        std::function<void(CartuchoParaleloDalvex&)> ajuste;
        QString estado;
        QList<bool> apagado;
    } casos[] = {
        {"todos os blocos zerados, numero do relogio mantido", 2, {}, QStringLiteral("OK. "), {true, true}},
        {"falha de escrita no bloco 1",
         3,
         [](CartuchoParaleloDalvex& c) { c.falhaEscritaBloco = 1; },
         QStringLiteral("[ERRO_GRAVA_BYTE]"),
         {true, false, false}},
        {"sem cartucho nada e feito",
         1,
         [](CartuchoParaleloDalvex& c) { c.presente = false; },
         QStringLiteral("[ERRO_CARTUCHO_SEM_RESPOSTA]"),
         {false}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        CartuchoParaleloDalvex cartucho(caso.blocos, 7);
        for (int b = 0; b < caso.blocos; ++b)
            cartucho.gravarRegistros(b, sim::registrosDeExemplo(15));
        if (caso.ajuste)
            caso.ajuste(cartucho);
        BibliotecaSimulada biblioteca(cartucho);
        EnlaceParalelo enlace(biblioteca, 888, chaveComoTexto);
        enlace.apagar();
        EXPECT_EQ(enlace.estadoOperacao(), caso.estado);
        for (int b = 0; b < caso.blocos; ++b) {
            const QByteArray& bloco = cartucho.bloco(b);
            EXPECT_EQ(bloco.left(0x7FFF) == QByteArray(0x7FFF, '\0'), caso.apagado[b]) << "block " << b;
            EXPECT_EQ(bloco.back(), '\x07') << "the clock number stays in block " << b;
        }
    }
}

// Erasing block 0 leaves no records, so the collection still succeeds, totals zero and creates no
// output file.
TEST_F(EnlaceParaleloTeste, ColetaDepoisDeApagarNaoTrazNada) {
    CartuchoParaleloDalvex cartucho(2, 7);
    cartucho.gravarRegistros(0, sim::registrosDeExemplo(15));
    BibliotecaSimulada biblioteca(cartucho);
    EnlaceParalelo enlace(biblioteca, 888, chaveComoTexto);
    enlace.apagar();
    ConversorRegistros conversor(conversao, mostrar);
    EXPECT_TRUE(enlace.coletar(conversor));
    EXPECT_EQ(enlace.totalColetado(), 0);
    EXPECT_FALSE(QFile::exists(conversao.arquivoSaida));
}

// Runs the system's parallel library with no simulator. The variable is cleared so its value
// cannot affect the result, and machines with a real port are skipped. The error must name
// /dev/parport0 for port 888 and /dev/parport1 for port 632, and must also mention the lp group.
TEST_F(EnlaceParaleloTeste, BibliotecaDoSistemaSemPortaDizODispositivoTentado) {
    qunsetenv("CRONVEL_LPT_SOCKET");
    if (QFile::exists(QStringLiteral("/dev/parport0")))
        GTEST_SKIP() << "this machine has a parallel port";
    const auto biblioteca = criarBibliotecaCartuchoDoSistema();
    EnlaceParalelo enlace(*biblioteca, 888, chaveComoTexto);
    ConversorRegistros conversor(conversao, mostrar);
    EXPECT_FALSE(enlace.coletar(conversor));
    EXPECT_TRUE(enlace.estadoOperacao().startsWith(QStringLiteral("[ERRO_PORTA_PARALELA] Dispositivo tentado: /dev/parport0")))
        << enlace.estadoOperacao().toStdString();
    EXPECT_TRUE(enlace.estadoOperacao().contains(QStringLiteral("grupo lp")));
    EnlaceParalelo segunda(*biblioteca, 632, chaveComoTexto);
    segunda.apagar();
    EXPECT_TRUE(segunda.estadoOperacao().startsWith(QStringLiteral("[ERRO_PORTA_PARALELA] Dispositivo tentado: /dev/parport1")))
        << segunda.estadoOperacao().toStdString();
    EXPECT_FALSE(QFile::exists(conversao.arquivoSaida));
}

} // namespace
