// cronvel coletar, run as the real program against the cartridge model served as a remote register port
// (CRONVEL_LPT_SOCKET), with the collectors found beside the cronvel executable.
#include "linhadecomando.h"

#include "core/storage/banco.h"
#include "layout.h"
#include "servidor_cartucho.h"
#include "simulador_vorlen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace cronvel::storage;
using cronvel::sim::CartuchoParalelo;
using cronvel::teste::Execucao;

// Every simulated chip has this fixed size, and the builders below zero-fill up to it, so unused
// space reads as zeros.
constexpr int tamanhoChip = cronvel::sim::MemoriaI2c::tamanho;

/// A Dalvex raw record of badge `numero` on day `dia` of March 2024 at 08:`minuto`.
QByteArray registroDalvex(int dia, int minuto, int numero) {
    // Traced for day 17, minute 5, badge 7: byte 0 is 24. Byte 1 holds month 3 in the low nibble
    // and day bits 0-3 in the high nibble (0x13). Byte 2 holds hour 8, with day bit 4 moved to bit
    // 7 (0x88). Byte 3 holds the minute, and bytes 4 to 10 hold the badge as 14 packed decimal
    // digits, here six zero bytes then 0x07.
    QByteArray r(11, '\0');
    r[0] = char(24);
    r[1] = char(3 | ((dia & 0x0F) << 4));
    r[2] = char(8 | ((dia & 0x10) << 3));
    r[3] = char(minuto);
    const QByteArray digitos = QByteArray::number(numero).rightJustified(14, '0');
    for (int i = 0; i < 7; ++i)
        r[4 + i] = char(((digitos[2 * i] - '0') << 4) | (digitos[2 * i + 1] - '0'));
    return r;
}

// Lays `quantidade` 11-byte records from offset 0, with consecutive badges from `primeiro`, days
// cycling 1 to 28 and minutes 0 to 59. It stores `relogio` in the chip's last byte, which the
// erase checks expect to survive.
QByteArray chipDalvex(int primeiro, int quantidade, quint8 relogio) {
    QByteArray dados(tamanhoChip, '\0');
    for (int i = 0; i < quantidade; ++i)
        dados.replace(11 * i, 11, registroDalvex(1 + i % 28, i % 60, primeiro + i));
    dados[tamanhoChip - 1] = char(relogio);
    return dados;
}

/// A Zumbel chip: header of a version-80 clock, then `quantidade` records of cards 1, 2, ...
QByteArray chipZumbel(int quantidade) {
    // The 4-byte header fills offsets 0 to 3 and record i sits at 4 + 4i, so 12 records end at
    // offset 52, the span the Zumbel erase test checks.
    QByteArray dados(tamanhoChip, '\0');
    dados.replace(0, 4, QByteArray::fromHex("aa555002"));
    for (int i = 0; i < quantidade; ++i) {
        const int dia = 1 + i, mes = 3, hora = 9, minuto = i,
                  ano = 24 - 20; // the cartridge counts from 2000 + 16k
        QByteArray r(4, '\0');
        // Byte 0 holds the month and the day's low nibble. Byte 1 holds the hour in bits 0-4, year
        // bits 0-1 in bits 5-6 and day bit 4 in bit 7. Byte 2 holds the minute in bits 0-5 and
        // year bits 2-3 in bits 6-7, and byte 3 holds i.
        r[0] = char((mes & 0x0F) | ((dia & 0x0F) << 4));
        r[1] = char((hora & 0x1F) | ((ano & 3) << 5) | (((dia >> 4) & 1) << 7));
        r[2] = char((minuto & 0x3F) | (((ano >> 2) & 3) << 6));
        r[3] = char(i);
        dados.replace(4 + 4 * i, 4, r);
    }
    return dados;
}

class ColetaCli : public ::testing::Test {
protected:
    // Creates company 001 through the program itself, then inserts 40 active employees 00001 to
    // 00040 directly, which covers the 38 Dalvex badges. The environment variables keep the
    // collectors' settings and work files inside the temporary folder and point the register port
    // at the lpt socket.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const Execucao criada = executar({"empresa", "criar", "--razao", "Coleta Ltda"});
        ASSERT_EQ(criada.saida, 0) << criada.erros.toStdString();
        auto banco = abrirBanco();
        ASSERT_TRUE(banco);
        for (int m = 1; m <= 40; ++m) {
            const QString matricula = QString::number(m).rightJustified(5, u'0');
            ASSERT_TRUE(
                banco
                    ->inserir("ARQUIVO", {{"NOM_USER", matricula}, {"DES_DOCTO", matricula}, {"ATIVO", true}})
                    .ok());
        }
        // The collectors keep their settings and work files under a home of the test's own.
        for (const char* pasta : {"home/.config/Kovra", "run"})
            ASSERT_TRUE(QDir(dir.path()).mkpath(pasta));
        // Owner-only access, as the XDG specification requires of a runtime directory.
        QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", dir.filePath("home").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", dir.filePath("home/.config").toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", dir.filePath("run").toLocal8Bit());
        qputenv("CRONVEL_LPT_SOCKET", dir.filePath("lpt").toLocal8Bit());
    }
    // Only the socket variable is removed; HOME and the XDG variables stay set for the rest of the
    // test process.
    void TearDown() override { qunsetenv("CRONVEL_LPT_SOCKET"); }

    QString pasta() const { return dir.path() + "/programa"; }

    Execucao executar(QStringList args) const {
        return cronvel::teste::executarCronvel(pasta(), dir.path() + "/CRONVEL.INI", std::move(args), 300000);
    }

    std::shared_ptr<Banco> abrirBanco() const {
        auto banco = Banco::abrir(pasta() + "/DADOS/E001", Lugar::Empresa);
        return banco ? banco.valor() : nullptr;
    }

    int pontos() const {
        // Counts rows by fetching them; -1 means the query itself failed, which keeps an error
        // apart from an empty table.
        const auto lidas = abrirBanco()->consulta("PONTOS", "SELECT MATRICULA FROM PONTOS");
        return lidas ? int(lidas.valor().size()) : -1;
    }

    void servir(const CartuchoParalelo& cartucho) {
        // The server stays in the fixture so a test can read, through servidor->cartucho(), the
        // chip contents after the program has written to them.
        servidor = std::make_unique<cronvel::sim::ServidorCartucho>(cartucho);
        QString erro;
        ASSERT_TRUE(servidor->iniciar(dir.filePath("lpt"), &erro)) << erro.toStdString();
    }

    void ini(const QByteArray& texto) const {
        QFile f(dir.path() + "/CRONVEL.INI");
        // Opens in append mode, so successive calls within one test add up to the INI the program
        // reads.
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(texto);
    }

    CartuchoParalelo cartuchoDalvex() const {
        // Chip 0 gets 30 records with badges 1-30 and last byte 4. Chip 1 gets 8 records with
        // badges 31-38 and last byte 61, 38 punches in all.
        CartuchoParalelo c({0, 1});
        c.memoria(0).dados = chipDalvex(1, 30, 4);
        c.memoria(1).dados = chipDalvex(31, 8, 61);
        for (int i : {0, 1})
            c.memoria(i).tempoGravacaoNs = 200'000;
        return c;
    }

    QTemporaryDir dir;
    std::unique_ptr<cronvel::sim::ServidorCartucho> servidor;
};

} // namespace

TEST_F(ColetaCli, DalvexPeloColetorComESemApagar) {
    const CartuchoParalelo antes = cartuchoDalvex();
    servir(antes);
    const Execucao sem = executar({"coletar", "--empresa", "001", "--origem", "dalvex", "--enlace", "lpt1"});
    ASSERT_EQ(sem.saida, 0) << sem.erros.toStdString();
    EXPECT_TRUE(sem.texto.contains("38")) << sem.texto.toStdString();
    EXPECT_EQ(pontos(), 38);
    EXPECT_EQ(servidor->cartucho().memoria(0).dados, chipDalvex(1, 30, 4))
        << "nothing erased without --apagar";
    EXPECT_FALSE(QFile::exists(pasta() + "/RegistrosDX.txt")) << "the import renamed the collected file";

    const Execucao com =
        executar({"coletar", "--empresa", "001", "--origem", "dalvex", "--enlace", "lpt2", "--apagar"});
    ASSERT_EQ(com.saida, 0) << com.erros.toStdString();
    EXPECT_TRUE(com.texto.contains("Registros apagados.")) << com.texto.toStdString();
    // 76 = 38 + 38: the first run erased nothing, so the second reads and imports the same punches
    // again.
    EXPECT_EQ(pontos(), 76) << "the same punches again: the first run did not erase them";
    CartuchoParalelo depois = servidor->cartucho();
    for (int chip : {0, 1}) {
        // Erasing zeroes every byte of each chip except the last, which keeps the value set in
        // cartuchoDalvex.
        EXPECT_EQ(depois.memoria(chip).dados.first(tamanhoChip - 1), QByteArray(tamanhoChip - 1, '\0'));
        EXPECT_EQ(depois.memoria(chip).dados.back(), chip == 0 ? char(4) : char(61));
    }
}

TEST_F(ColetaCli, DispositivoAusenteNaoMudaNada) {
    const struct {
        const char* regra;
        QStringList args;
        QByteArray ini;
    } casos[] = {
        {"dalvex pelo coletor", {"--origem", "dalvex", "--enlace", "lpt1", "--apagar"}, ""},
        {"zumbel pelo coletor", {"--origem", "zumbel", "--apagar"}, ""},
        {"caminho direto", {"--origem", "dalvex", "--apagar"}, "[SERIAL]\nUSARPROGKOVRA=0\n"},
    };
    // Because ini() appends, the USARPROGKOVRA=0 case comes last so it cannot change how the
    // collector cases run. Nothing is served on the lpt socket, so every route must exit with 1,
    // either naming the socket or asking for the cartridge. It must also leave no punches and no
    // Registros files behind.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        ini(caso.ini);
        const Execucao r = executar(QStringList{"coletar", "--empresa", "001"} + caso.args);
        EXPECT_EQ(r.saida, 1) << r.texto.toStdString() << r.erros.toStdString();
        EXPECT_TRUE(r.erros.contains(dir.filePath("lpt")) || r.erros.contains("Conecte o cartucho"))
            << r.erros.toStdString();
        EXPECT_EQ(pontos(), 0);
        EXPECT_TRUE(QDir(pasta()).entryList({"Registros*", "REGISTROS*"}, QDir::Files).isEmpty());
    }
}

TEST_F(ColetaCli, CaminhoDiretoGravaEApagaSoComApagar) {
    // USARPROGKOVRA=0 in [SERIAL] selects the direct path instead of the collectors.
    ini("[SERIAL]\nUSARPROGKOVRA=0\n");
    servir(cartuchoDalvex());
    // The cartridge holds Dalvex records although zumbel is asked for; the direct path still
    // reports 38 valid records and erases nothing.
    const Execucao sem = executar({"coletar", "--empresa", "001", "--origem", "zumbel"});
    ASSERT_EQ(sem.saida, 0) << sem.erros.toStdString();
    EXPECT_TRUE(sem.texto.contains("Registros válidos: 38")) << sem.texto.toStdString();
    EXPECT_EQ(pontos(), 38);
    EXPECT_EQ(servidor->cartucho().memoria(0).dados, chipDalvex(1, 30, 4));

    const Execucao com = executar({"coletar", "--empresa", "001", "--origem", "dalvex", "--apagar"});
    ASSERT_EQ(com.saida, 0) << com.erros.toStdString();
    EXPECT_EQ(pontos(), 76);
    CartuchoParalelo depois = servidor->cartucho();
    // On the direct path only the record area is zeroed: 30 × 11 = 330 bytes on chip 0 and 8 × 11
    // = 88 on chip 1. Chip 1's last byte keeps 61.
    EXPECT_EQ(depois.memoria(0).dados.first(330), QByteArray(330, '\0'));
    EXPECT_EQ(depois.memoria(1).dados.first(88), QByteArray(88, '\0'));
    EXPECT_EQ(depois.memoria(1).dados.back(), char(61));
}

TEST_F(ColetaCli, ZumbelPeloColetor) {
    // The collector takes its layout file from ArqPersonal in Zumbel.conf under the fixture's XDG
    // config home, so both must exist before the run.
    const QString layout = dir.filePath("padrao.lzb");
    cronvel::layout::SalvarLayout(
        layout, cronvel::layout::layoutInicializado(cronvel::layout::FormaLayout::SeteItens));
    QFile conf(dir.filePath("home/.config/Kovra/Zumbel.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("[General]\nArqPersonal=" + layout.toUtf8() + "\n");
    conf.close();
    CartuchoParalelo cartucho({0});
    cartucho.memoria(0).dados = chipZumbel(12);
    cartucho.memoria(0).tempoGravacaoNs = 200'000;
    servir(cartucho);

    const Execucao r = executar({"coletar", "--empresa", "001", "--origem", "zumbel", "--apagar"});
    ASSERT_EQ(r.saida, 0) << r.erros.toStdString();
    EXPECT_EQ(pontos(), 12) << r.texto.toStdString();
    // The 4 header bytes plus 12 × 4 record bytes must be erased.
    EXPECT_EQ(servidor->cartucho().memoria(0).dados.first(52), QByteArray(52, '\0'));
}

TEST_F(ColetaCli, UsoIncorreto) {
    // In order: no --origem, an unknown origin, an unknown link and no --empresa; each is a usage
    // error with exit code 2.
    for (const QStringList& args :
         {QStringList{"coletar", "--empresa", "001"},
          QStringList{"coletar", "--empresa", "001", "--origem", "x"},
          QStringList{"coletar", "--empresa", "001", "--origem", "dalvex", "--enlace", "x"},
          QStringList{"coletar", "--origem", "dalvex"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_EQ(executar(args).saida, 2);
    }
}

TEST_F(ColetaCli, VorlenPelaPortaSerialComESemApagar) {
    cronvel::sim::SimuladorVorlen relogio;
    // alterar edits the simulated clock's state: five ordinary punches, plus one with 999 in its
    // last field.
    relogio.alterar([](cronvel::sim::RelogioVorlen& r) {
        for (int i = 1; i <= 5; ++i)
            r.baterPonto({i, 3, 24, 8, i, i});
        r.baterPonto({9, 3, 24, 9, 0, 999});
    });
    QString erro;
    ASSERT_TRUE(relogio.iniciar(&erro)) << erro.toStdString();

    const Execucao sem =
        executar({"coletar", "--empresa", "001", "--origem", "vorlen", "--porta", relogio.caminhoPorta()});
    ASSERT_EQ(sem.saida, 0) << sem.erros.toStdString();
    EXPECT_TRUE(sem.texto.contains("Registros recebidos: 6")) << sem.texto.toStdString();
    EXPECT_EQ(pontos(), 5);
    EXPECT_EQ(relogio.relogio().batidas().size(), 6) << "nothing erased without --apagar";

    const Execucao com = executar(
        {"coletar", "--empresa", "001", "--origem", "vorlen", "--porta", relogio.caminhoPorta(), "--apagar"});
    ASSERT_EQ(com.saida, 0) << com.erros.toStdString();
    EXPECT_EQ(pontos(), 10);
    // --apagar empties the clock's list; this second run imports the same five again, 10 in all.
    EXPECT_TRUE(relogio.relogio().batidas().isEmpty());

    // Setting this command status on the simulated clock makes the next collection fail with exit
    // code 1 and the clock's error text.
    relogio.alterar([](cronvel::sim::RelogioVorlen& r) { r.statusComando = 104; });
    const Execucao erroRelogio =
        executar({"coletar", "--empresa", "001", "--origem", "vorlen", "--porta", relogio.caminhoPorta()});
    EXPECT_EQ(erroRelogio.saida, 1);
    EXPECT_TRUE(erroRelogio.erros.contains("Comunicação Suspensa - Erro 4 no Relógio"))
        << erroRelogio.erros.toStdString();

    // A path where no clock listens; this failure must leave the 10 earlier punches untouched.
    const Execucao ausente = executar(
        {"coletar", "--empresa", "001", "--origem", "vorlen", "--porta", dir.filePath("sem-relogio")});
    EXPECT_EQ(ausente.saida, 1);
    EXPECT_TRUE(ausente.erros.contains("Não foi possível comunicar com o relógio"))
        << ausente.erros.toStdString();
    EXPECT_EQ(pontos(), 10);
}

TEST_F(ColetaCli, VorlenSemPortaUsaODispositivoGuardadoPelaJanela) {
    cronvel::sim::SimuladorVorlen relogio;
    relogio.alterar([](cronvel::sim::RelogioVorlen& r) { r.baterPonto({1, 3, 24, 8, 0, 7}); });
    QString erro;
    ASSERT_TRUE(relogio.iniciar(&erro)) << erro.toStdString();
    // Without --porta, the vorlen origin takes the port from PORTA in the INI's [KOVRANUVO]
    // section.
    ini("[KOVRANUVO]\nPORTA=" + relogio.caminhoPorta().toLocal8Bit() + "\n");
    const Execucao guardada = executar({"coletar", "--empresa", "001", "--origem", "vorlen"});
    ASSERT_EQ(guardada.saida, 0) << guardada.erros.toStdString();
    EXPECT_TRUE(guardada.texto.contains("Registros recebidos: 1")) << guardada.texto.toStdString();
    EXPECT_EQ(pontos(), 1);
}
