// The USB cartridge link against the simulated adapter on a pseudo-terminal.
#include "enlace_usb.h"
#include "layout.h"
#include "qstring_gtest.h"
#include "relogio_dalvex.h"
#include "simulador_usb_dalvex.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace cronvel;
using namespace cronvel::coletor;
using sim::AdaptadorUsbDalvex;

namespace {

// Records in a full cartridge block of the simulated adapter. A block with fewer records ends the
// reading.
constexpr int cheio = AdaptadorUsbDalvex::registrosPorBloco;

// Each state key comes back in brackets, so expected states read as bracketed keys.
QString chaveComoTexto(const QString& chave) {
    return QStringLiteral("[%1]").arg(chave);
}

// Short pauses: the simulator answers at once; the silence limit still lets a whole block flow.
TemposUsb temposRapidos() {
    // Only the erase pause stays above zero; the 250 ms receive limit must outlast the simulator's
    // gaps within one block.
    TemposUsb t;
    t.antesDeAbrirMs = 0;
    t.depoisDeFecharMs = 0;
    t.aposSondagemMs = 0;
    t.antesDeLerMs = 0;
    t.aposBlocoMs = 0;
    t.aposApagarMs = 30;
    t.limiteRecepcaoMs = 250;
    return t;
}

// `quantidade` distinct punches; record `danificado` (when not -1) gets month 13.
QByteArray registros(int quantidade, int danificado = -1) {
    // Records are 11 bytes each, so record n starts at n * 11. The low nibble of its second byte
    // becomes 13 and the high nibble is kept.
    QByteArray r = sim::registrosDeExemplo(quantidade);
    if (danificado >= 0)
        r[danificado * 11 + 1] = static_cast<char>((r[danificado * 11 + 1] & 0xF0) | 13);
    return r;
}

class EnlaceUsbTeste : public testing::Test {
protected:
    // Output, layout and dump paths all live in the temporary folder. A nine-item layout is saved
    // first so the conversion has a layout file to read.
    void SetUp() override {
        ASSERT_TRUE(pasta.isValid());
        conversao.arquivoSaida = pasta.filePath("registrosDX.txt");
        conversao.arquivoLayout = pasta.filePath("LayOut Dalvex.ldx");
        conversao.pastaDump = pasta.filePath("BRX");
        ASSERT_TRUE(layout::SalvarLayout(conversao.arquivoLayout,
                                         layout::layoutInicializado(layout::FormaLayout::NoveItens))
                        .ok());
    }

    void iniciar(AdaptadorUsbDalvex adaptador) {
        // Assigning a new simulator destroys the previous one, so each case in a loop gets a fresh
        // adapter on its own port.
        simulador = std::make_unique<sim::SimuladorUsbDalvex>(std::move(adaptador));
        QString erro;
        ASSERT_TRUE(simulador->iniciar(&erro)) << erro.toStdString();
    }

    // Each call builds a system port and a link with the short timings, then returns the
    // collection result and reports the final state through estado.
    int coletar(QString* estado) {
        const auto porta = criarPortaSerialDoSistema();
        EnlaceUsb enlace(*porta, simulador->caminhoPorta(), chaveComoTexto, temposRapidos());
        ConversorRegistros conversor(conversao, mostrar);
        // One second apart, so that every block keeps its own dump file.
        conversor.definirRelogio([this] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, segundo++)); });
        const int resultado = enlace.coletar(conversor);
        *estado = enlace.estadoOperacao();
        return resultado;
    }

    // Splits on CRLF and drops empty pieces. A missing file gives an empty list, which the cases
    // with no output expect.
    QStringList linhas() const {
        QFile f(conversao.arquivoSaida);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // Lists .brx files sorted by name, so contents line up with the expected per-block counts. An
    // unreadable file still adds an empty entry, keeping the count.
    QList<QByteArray> dumps() const {
        QList<QByteArray> conteudos;
        const QDir d(conversao.pastaDump);
        for (const QString& nome : d.entryList({"*.brx"}, QDir::Files, QDir::Name)) {
            QFile f(d.filePath(nome));
            conteudos << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
        return conteudos;
    }

    QTemporaryDir pasta;
    ConfiguracaoConversao conversao;
    MostrarGravado mostrar;
    std::unique_ptr<sim::SimuladorUsbDalvex> simulador;
    int segundo = 0;
};

struct CasoColeta {
    const char* regra;
    // lidos holds the block numbers the adapter saw read; registrosNosDumps holds the record count
    // of each dump, in name order.
    QList<QByteArray> blocos; ///< records of each block of the cartridge
    std::function<void(AdaptadorUsbDalvex&)> ajuste;
    int resultado;
    QString estado;
    QList<int> lidos;
    QList<int> registrosNosDumps;
};

TEST_F(EnlaceUsbTeste, Coleta) {
    const CasoColeta casos[] = {
        {"dois blocos cheios e um terceiro com 100 registros: tres blocos lidos",
         {registros(cheio), registros(cheio), registros(100), registros(5)},
         {},
         2 * cheio + 100,
         QStringLiteral("OK. "),
         {0, 1, 2},
         {cheio, cheio, 100}},
        {"primeiro bloco com 5000 registros: os blocos seguintes nao sao lidos",
         {registros(5000), registros(30)},
         {},
         5000,
         QStringLiteral("OK. "),
         {0},
         {5000}},
        {"bloco cheio com um registro danificado nao interrompe a leitura",
         {registros(cheio, 10), registros(50)},
         {},
         cheio - 1 + 50,
         QStringLiteral("OK. "),
         {0, 1},
         {cheio, 50}},
        {"cartucho vazio: resultado 0 sem arquivo", {QByteArray()}, {}, 0, QStringLiteral("OK. "), {0}, {}},
        {"segundo bloco incompleto: o primeiro fica convertido",
         {registros(cheio), registros(20)},
         [](AdaptadorUsbDalvex& a) {
             a.leiturasCompletas = 1;
             a.limiteLeitura = 30000;
         },
         cheio,
         QStringLiteral("[ERRO_DADOS_INCOMPLETOS]"),
         {0, 1},
         {cheio}},
        {"primeiro bloco incompleto: nada convertido",
         {registros(40)},
         [](AdaptadorUsbDalvex& a) {
             a.leiturasCompletas = 0;
             a.limiteLeitura = 65535;
         },
         -1,
         QStringLiteral("[ERRO_DADOS_INCOMPLETOS]"),
         {0},
         {}},
        {"nenhum bloco responde", {}, {}, -1, QStringLiteral("[ERRO_NO_CHIP_USB_FOUND]"), {}, {}},
    };
    // The fixture is shared by all cases, so the output file and dump folder are cleared before
    // each run.
    for (const CasoColeta& caso : casos) {
        SCOPED_TRACE(caso.regra);
        QFile::remove(conversao.arquivoSaida);
        QDir(conversao.pastaDump).removeRecursively();
        // 7 is the clock number; each dump's last byte and the first converted line both carry it.
        AdaptadorUsbDalvex adaptador(int(caso.blocos.size()), 7);
        for (int b = 0; b < caso.blocos.size(); ++b)
            adaptador.gravarRegistros(b, caso.blocos[b]);
        if (caso.ajuste)
            caso.ajuste(adaptador);
        iniciar(std::move(adaptador));
        QString estado;
        EXPECT_EQ(coletar(&estado), caso.resultado);
        EXPECT_EQ(estado, caso.estado);
        EXPECT_EQ(simulador->adaptador().lidos, caso.lidos);
        const QStringList escritas = linhas();
        // A result of -1 means failure with nothing written, hence the floor at 0 lines.
        EXPECT_EQ(escritas.size(), std::max(caso.resultado, 0));
        const QList<QByteArray> conteudos = dumps();
        ASSERT_EQ(conteudos.size(), caso.registrosNosDumps.size());
        for (int i = 0; i < conteudos.size(); ++i) {
            // A dump holds every record read, damaged ones included, plus one clock-number byte: a
            // full block gives cheio * 11 + 1 bytes.
            EXPECT_EQ(conteudos[i].size(), caso.registrosNosDumps[i] * 11 + 1);
            EXPECT_EQ(conteudos[i].back(), '\x07') << "the dump ends with the clock number";
        }
        if (!escritas.isEmpty()) {
            // The first sample record converted with the clock number 07.
            EXPECT_EQ(escritas.front(), QStringLiteral("01/01/2007 06:00 00000000000001 07E"));
        }
    }
}

// Blocks are probed in order until one stays silent, and at most eight are probed; a ninth block
// is never counted.
TEST_F(EnlaceUsbTeste, ContagemDeBlocos) {
    const struct {
        const char* regra;
        int blocos;
        int contados;
    } casos[] = {
        {"blocos 0 e 1 respondem V, o bloco 2 fica mudo", 2, 2},
        {"nenhum bloco", 0, 0},
        {"oito blocos", 8, 8},
        {"no maximo oito blocos sondados", 9, 8},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        iniciar(AdaptadorUsbDalvex(caso.blocos));
        const auto porta = criarPortaSerialDoSistema();
        EnlaceUsb enlace(*porta, simulador->caminhoPorta(), chaveComoTexto, temposRapidos());
        EXPECT_EQ(enlace.contarBlocos(), caso.contados);
    }
}

// Only the first two bytes of the reply are judged. E with code 0 is success and codes 1 to 3 have
// their own texts. R and V pass whatever follows. Any other E code or first byte gives
// ERRO_STATUS; fewer than two bytes give ERRO_CABECALHO.
TEST(EstadoDoApagar, RespostaDeEstado) {
    const struct {
        const char* regra;
        QByteArray resposta;
        QString estado;
    } casos[] = {
        {"E 0 e sucesso", QByteArray("E\0", 2), QStringLiteral("OK. ")},
        {"E 1 cartucho sem resposta", QByteArray("E\x01", 2),
         QStringLiteral("[ERRO_CARTUCHO_SEM_RESPOSTA]")},
        {"E 2 erro de comando", QByteArray("E\x02", 2), QStringLiteral("[ERRO_COMANDO]")},
        {"E 3 erro ao gravar", QByteArray("E\x03", 2), QStringLiteral("[ERRO_GRAVA_BYTE]")},
        {"E com outro codigo", QByteArray("E\x09", 2), QStringLiteral("[ERRO_STATUS]")},
        {"R conta como sucesso", QByteArray("R\x05", 2), QStringLiteral("OK. ")},
        {"V conta como sucesso", QByteArray("V\0", 2), QStringLiteral("OK. ")},
        {"outro primeiro byte", QByteArray("X\0", 2), QStringLiteral("[ERRO_STATUS]")},
        {"menos de dois bytes", QByteArray("E"), QStringLiteral("[ERRO_CABECALHO]")},
        {"silencio", QByteArray(), QStringLiteral("[ERRO_CABECALHO]")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        EXPECT_EQ(EnlaceUsb::estadoDoApagar(caso.resposta, chaveComoTexto), caso.estado);
    }
}

TEST_F(EnlaceUsbTeste, Apagar) {
    const struct {
        const char* regra;
        int blocos;
        std::optional<QByteArray> resposta;
        QString estado;
        QList<int> pedidos;
        // pedidos lists the blocks the erase was asked for; apagados lists the blocks the adapter
        // really cleared.
        QList<int> apagados;
    } casos[] = {
        {"todos os blocos apagados", 2, std::nullopt, QStringLiteral("OK. "), {0, 1}, {0, 1}},
        {"E 03 para no primeiro bloco",
         2,
         QByteArray("E\x03", 2),
         QStringLiteral("[ERRO_GRAVA_BYTE]"),
         {0},
         {}},
        {"R conta como sucesso e segue", 2, QByteArray("R\0", 2), QStringLiteral("OK. "), {0, 1}, {}},
        {"sem blocos nada e apagado", 0, std::nullopt, QStringLiteral("[ERRO_NO_CHIP_USB_FOUND]"), {}, {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        AdaptadorUsbDalvex adaptador(caso.blocos, 7);
        for (int b = 0; b < caso.blocos; ++b)
            adaptador.gravarRegistros(b, registros(10));
        // When respostaApagar is empty, the simulator answers on its own; otherwise every block
        // gets the given reply.
        adaptador.respostaApagar = caso.resposta;
        iniciar(std::move(adaptador));
        const auto porta = criarPortaSerialDoSistema();
        EnlaceUsb enlace(*porta, simulador->caminhoPorta(), chaveComoTexto, temposRapidos());
        enlace.apagar();
        EXPECT_EQ(enlace.estadoOperacao(), caso.estado);
        const AdaptadorUsbDalvex depois = simulador->adaptador();
        EXPECT_EQ(depois.pedidosApagar, caso.pedidos);
        EXPECT_EQ(depois.apagados, caso.apagados);
        for (int b : caso.apagados) {
            // An erased block has its first 65535 bytes set to 0xFF, and its trailing clock-number
            // byte is kept.
            EXPECT_EQ(depois.bloco(b).left(65535), QByteArray(65535, '\xFF'));
            EXPECT_EQ(depois.bloco(b).back(), '\x07') << "the clock number stays";
        }
    }
}

TEST_F(EnlaceUsbTeste, AdaptadorAusente) {
    const auto porta = criarPortaSerialDoSistema();
    // A path that does not exist: collection fails with -1 before any output file is made.
    EnlaceUsb enlace(*porta, pasta.filePath("nao-existe"), chaveComoTexto, temposRapidos());
    ConversorRegistros conversor(conversao, mostrar);
    EXPECT_EQ(enlace.coletar(conversor), -1);
    EXPECT_EQ(enlace.estadoOperacao(), QStringLiteral("[ERRO_NO_CHIP_USB_FOUND]"));
    EXPECT_FALSE(QFile::exists(conversao.arquivoSaida));

    QStringList barra;
    bool executou = false;
    // When the link is not connected, passoUsb skips the operation, shows only the bracketed
    // not-connected text, and returns false.
    EXPECT_FALSE(passoUsb(
        enlace, [&](EnlaceUsb&) { executou = true; }, chaveComoTexto,
        [&](const QString& t) { barra << t; }));
    EXPECT_FALSE(executou);
    EXPECT_EQ(barra, QStringList{QStringLiteral("[NÃO CONECTADO]")});
}

TEST_F(EnlaceUsbTeste, PassoConectadoExecutaAOperacao) {
    iniciar(AdaptadorUsbDalvex(1));
    const auto porta = criarPortaSerialDoSistema();
    EnlaceUsb enlace(*porta, simulador->caminhoPorta(), chaveComoTexto, temposRapidos());
    QStringList barra;
    // When connected, the bar shows the connection, the state before the step, and then whatever
    // state the operation set.
    EXPECT_TRUE(passoUsb(
        enlace, [](EnlaceUsb& e) { e.definirEstado(QStringLiteral("feito")); }, chaveComoTexto,
        [&](const QString& t) { barra << t; }));
    EXPECT_EQ(barra,
              (QStringList{QStringLiteral("conectado"), QStringLiteral("OK. "), QStringLiteral("feito")}));
}

// registrosOcupados counts up to the last 11-byte slot in use. Images wholly of 0xFF or zero count
// as empty. A damaged record between good ones still counts, and only whole records within the
// capacity are counted: five records at capacity 4 give 4.
TEST(RegistrosOcupados, UltimoSlotEmUso) {
    const struct {
        const char* regra;
        QByteArray imagem;
        int capacidade;
        int ocupados;
    } casos[] = {
        {"imagem apagada com 0xFF", QByteArray(110, '\xFF'), 10, 0},
        {"imagem zerada", QByteArray(110, '\0'), 10, 0},
        {"tres registros e o resto apagado", registros(3) + QByteArray(77, '\xFF'), 10, 3},
        {"registro danificado no meio conta", registros(2) + QByteArray(11, '\x42') + registros(1), 10, 4},
        {"somente registros completos dentro da capacidade", registros(5), 4, 4},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        EXPECT_EQ(registrosOcupados(caso.imagem, caso.capacidade), caso.ocupados);
    }
}

} // namespace
