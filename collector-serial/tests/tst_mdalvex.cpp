// The mdalvex program run as the main program runs it, against a Dalvex clock on a pseudo-terminal.
#include "idioma.h"
#include "simulador_dalvex.h"
#include "troca_configuracoes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cronvel;
using sim::Falha;
using sim::RelogioDalvex;
using coletor::Idioma;

namespace {

QString ler(const QString& caminho) {
    // A missing file gives an empty string, so comparisons fail plainly instead of aborting.
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void escrever(const QString& caminho, const QString& texto) {
    QFile f(caminho);
    // A failed assert returns only from this helper. The file is flushed and closed when f leaves
    // scope, before the program under test reads it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
}

// Fifty schedule lines after `primeira`, in the layout of the operation or siren file.
QString arquivoHorarios(const QString& primeira, const QString& modeloDemais) {
    QString texto = primeira + QStringLiteral("\r\n");
    for (int i = 2; i <= 50; ++i)
        texto += modeloDemais.arg(i, 2, 10, QLatin1Char('0')) + QStringLiteral("\r\n");
    return texto;
}

class Mdalvex : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(raiz.isValid());
        for (const char* pasta : {"home", "prog", "xdg", "run"})
            ASSERT_TRUE(QDir(raiz.path()).mkpath(pasta));
        // The runtime folder is made owner-only, as Qt expects of XDG_RUNTIME_DIR.
        QFile::setPermissions(raiz.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const char* arquivo : {"ptBrasil.klg", "espan.klg", "LayOut Dalvex.ldx"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(CRONVEL_PASTA_BIN "/") + arquivo, prog(arquivo)));
        // Clock number 7 matches the clock argument in every command line below.
        simulador.alterar([](RelogioDalvex& r) { r.numero = 7; });
        QString erro;
        ASSERT_TRUE(simulador.iniciar(&erro)) << erro.toStdString();
    }

    QString prog(const QString& nome = {}) const { return raiz.filePath(QStringLiteral("prog/") + nome); }
    QString documentos(const QString& nome) const { return raiz.filePath(QStringLiteral("home/Documents/") + nome); }

    /// Runs mdalvex with `args` and returns what it reported on its error output.
    QString rodar(const QStringList& args) {
        QProcess processo;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("HOME", raiz.filePath("home"));
        ambiente.insert("XDG_CONFIG_HOME", raiz.filePath("home/.config"));
        ambiente.insert("XDG_CONFIG_DIRS", raiz.filePath("xdg"));
        ambiente.insert("XDG_RUNTIME_DIR", raiz.filePath("run"));
        // HOME and the XDG folders point into the temporary root, so settings and the Documents
        // folder land there. CRONVEL_HOME makes the prog folder the program folder.
        ambiente.insert("CRONVEL_HOME", prog());
        // With no parallel-port socket, the parallel link reports ERRO_PORTA_PARALELA.
        ambiente.remove("CRONVEL_LPT_SOCKET");
        ambiente.insert("QT_QPA_PLATFORM", "offscreen");
        processo.setProcessEnvironment(ambiente);
        processo.setWorkingDirectory(prog());
        processo.start(QStringLiteral(CRONVEL_MDALVEX), args);
        EXPECT_TRUE(processo.waitForFinished(120000)) << "mdalvex did not end";
        // The program exits with 0 even when it fails, so outcomes are judged from the error
        // output.
        EXPECT_EQ(processo.exitCode(), 0);
        return QString::fromUtf8(processo.readAllStandardError());
    }

    QStringList serial(const QString& operacao, const QString& idioma = QStringLiteral("0")) const {
        // Link "4" is serial, the third field is unused, and the language argument picks
        // Portuguese ("0") or Spanish ("1").
        return {operacao, "4", "0", idioma, "7", simulador.caminhoPorta()};
    }

    QString texto(const char* chave, const char* arquivo = "ptBrasil.klg") const {
        Idioma idioma;
        idioma.LanguageActive(prog(arquivo));
        // Gives the text the program would print for the key, or the key itself when the file
        // lacks it.
        return idioma.ReturnString(QString::fromUtf8(chave));
    }

    QStringList dumps() const { return QDir(prog()).entryList({"*.brx"}, QDir::Files); }

    QTemporaryDir raiz;
    sim::SimuladorDalvex simulador;
};


TEST_F(Mdalvex, ColetaGravaLinhasEDump) {
    const QByteArray invalido = sim::registroDalvex(7, 13, 1, 8, 0, false, "00000000000139"); // month 13
    simulador.alterar([&](RelogioDalvex& r) { r.registros = sim::registrosDeExemplo(3) + invalido; });

    // Three valid records become lines; the month-13 record is dropped but still counted among the
    // 4 collected.
    const QString relato = rodar({"1", "4", "0", "0", "7", simulador.caminhoPorta()});

    EXPECT_EQ(ler(prog("RegistrosDX.txt")), QStringLiteral("01/01/2007 06:00 00000000000001 07E\r\n"
                                                         "02/02/2007 07:01 00000000000002 07S\r\n"
                                                         "03/03/2007 08:02 00000000000003 07E\r\n"));
    EXPECT_TRUE(relato.contains(QStringLiteral("OK. 4 registros coletados"))) << relato.toStdString();
    ASSERT_EQ(dumps().size(), 1);
    const QByteArray dump = [&] {
        QFile f(prog(dumps().first()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The dump keeps every record as received, invalid one included, followed by the clock-number
    // byte 0x07.
    EXPECT_EQ(dump, sim::registrosDeExemplo(3) + invalido + QByteArray(1, '\x07'));
    // 44 bytes is four records of 11 bytes, so the clock kept all of them.
    EXPECT_EQ(simulador.relogio().registros.size(), 44) << "a collection never erases";

    // The dump converts again into the work folder's file, with the layout named beside it.
    rodar({"BRX", prog(dumps().first()), "LayOut Dalvex.ldx"});
    // The dump-conversion run writes into Documents/Dalvex, and its lines must match those of the
    // serial collection.
    EXPECT_EQ(ler(documentos("Dalvex/registrosDX.txt")), ler(prog("RegistrosDX.txt")));
}

TEST_F(Mdalvex, UltimoByteUmSegundoDepoisAindaCompleta) {
    simulador.alterar([](RelogioDalvex& r) {
        r.registros = sim::registrosDeExemplo(2);
        // The reply to 0x93 arrives in two parts, the second one second later, and the reading
        // must still wait for it.
        r.falhas[0x93] = Falha::RespostaPartida;
        r.pausaRespostaPartidaMs = 1000;
    });
    const QString relato = rodar(serial("1"));
    EXPECT_TRUE(relato.contains(QStringLiteral("OK. 2 registros coletados"))) << relato.toStdString();
    EXPECT_EQ(ler(prog("RegistrosDX.txt")).count(u'\n'), 2);
}

TEST_F(Mdalvex, ContagemZeroNaoGravaNada) {
    // The simulated clock holds no records here, so nothing at all is written.
    const QString relato = rodar(serial("1"));
    EXPECT_TRUE(relato.contains(texto("ERRO_SEM_REGISTROS"))) << relato.toStdString();
    EXPECT_TRUE(dumps().isEmpty());
    EXPECT_FALSE(QFile::exists(prog("RegistrosDX.txt")));
}

TEST_F(Mdalvex, ApagarLeADataAntes) {
    simulador.alterar([](RelogioDalvex& r) { r.registros = sim::registrosDeExemplo(5); });
    const QString relato = rodar(serial("2"));
    EXPECT_TRUE(relato.contains(QStringLiteral("mdalvex: OK. "))) << relato.toStdString();
    // 0x90 is the date read and 0x83 the erase, as in the serial frame tests, so the date is read
    // before the erase.
    EXPECT_EQ(simulador.relogio().comandosRecebidos, (QList<quint8>{0x90, 0x83}));
    EXPECT_TRUE(simulador.relogio().registros.isEmpty());
}

TEST_F(Mdalvex, ErroNoApagarDaTresTextosEmOrdem) {
    simulador.alterar([](RelogioDalvex& r) {
        r.registros = sim::registrosDeExemplo(5);
        r.falhas[0x83] = Falha::SemCartucho;
    });
    const QString relato = rodar(serial("2"));
    const QString esperado =
        texto("ERRO_CABECALHO") + texto("ERRO_CHECKSUM_INVALIDO") + texto("ERRO_SEM_CARTUCHO");
    EXPECT_TRUE(relato.contains(esperado)) << relato.toStdString();
    // 55 bytes is the five records, left in place after the failed erase.
    EXPECT_EQ(simulador.relogio().registros.size(), 55);
}

TEST_F(Mdalvex, RelogioMudoOuPortaInexistente) {
    // The clock stays silent on the date-read command 0x90, so the error output shows the header
    // error and no date file is written.
    simulador.alterar([](RelogioDalvex& r) { r.falhas[0x90] = Falha::Silencio; });
    QString relato = rodar(serial("5"));
    EXPECT_TRUE(relato.contains(QStringLiteral("mdalvex: ") + texto("ERRO_CABECALHO"))) << relato.toStdString();
    EXPECT_FALSE(QFile::exists(prog("007DataHora.txt")));

    relato = rodar({"5", "4", "0", "0", "7", raiz.filePath("nao-existe")});
    EXPECT_TRUE(relato.contains(texto("ERRO_NAO_ABRIU_SERIAL"))) << relato.toStdString();
}

TEST_F(Mdalvex, DataEHoraIdaEVolta) {
    simulador.alterar([](RelogioDalvex& r) { r.dataHora = {5, 12, 7, 8, 30, 3, {}}; });
    rodar(serial("5"));
    // Operation 5 writes the date to a file named by the three-digit clock number; the fields the
    // clock does not report stay as zeros.
    EXPECT_EQ(ler(prog("007DataHora.txt")), QStringLiteral("05/12/07 08:30 00/00/00 00 00/00/00 00\r\n"));

    // 25:70 is out of range; after operation 4 the clock holds 23:59, and the later fields end up
    // as daylight-saving bytes.
    escrever(prog("007DataHora.txt"), QStringLiteral("06/12/07 25:70 15/10/06 00 18/02/07 00\r\n"));
    rodar(serial("4"));
    const sim::DataHoraRelogio d = simulador.relogio().dataHora;
    EXPECT_EQ((std::array<int, 6>{d.dia, d.mes, d.ano, d.hora, d.minuto, d.diaSemana}),
              (std::array<int, 6>{6, 12, 7, 23, 59, 4}));
    EXPECT_EQ(d.horarioVerao, (std::array<quint8, 8>{15, 10, 6, 0, 18, 2, 7, 0}));
}

TEST_F(Mdalvex, HorariosDeOperacaoESirene) {
    // Operation 6 sends 50 lines. Ten 0x81 commands carry them, and the out-of-range time becomes
    // 23:59.
    escrever(prog("007Operacao.txt"), arquivoHorarios("01 25:70 08:05 30", "%1 08:00 12:00 03"));
    rodar(serial("6"));
    RelogioDalvex relogio = simulador.relogio();
    // The last column ends up as the first field: 30 becomes 0, while 03 stays 3.
    EXPECT_EQ(relogio.operacoes[0], (sim::EntradaOperacao{0, 23, 59, 8, 5}));
    EXPECT_EQ(relogio.operacoes[49], (sim::EntradaOperacao{3, 8, 0, 12, 0}));
    EXPECT_EQ(relogio.comandosRecebidos.count(0x81), 10);

    escrever(prog("007Sirene.txt"), arquivoHorarios("01 12:00 090 01", "%1 13:00 005 02"));
    rodar(serial("8"));
    relogio = simulador.relogio();
    // A duration of 090 comes back as 60, while 005 stays 5.
    EXPECT_EQ(relogio.sirenes[0], (sim::EntradaSirene{1, 12, 0, 60}));
    EXPECT_EQ(relogio.sirenes[49], (sim::EntradaSirene{2, 13, 0, 5}));

    QFile::remove(prog("007Operacao.txt"));
    QFile::remove(prog("007Sirene.txt"));
    // Operations 7 and 9 read both tables back into the files, clamped values included.
    rodar(serial("7"));
    rodar(serial("9"));
    EXPECT_EQ(ler(prog("007Operacao.txt")).section(u'\n', 0, 0), QStringLiteral("01 23:59 08:05 00\r"));
    EXPECT_EQ(ler(prog("007Sirene.txt")).section(u'\n', 49, 49), QStringLiteral("50 13:00 005 02\r"));
    EXPECT_EQ(ler(prog("007Sirene.txt")).count(u'\n'), 50);
}

TEST_F(Mdalvex, ArquivoMalFormadoNaoContataORelogio) {
    // Two lines instead of fifty: the file is refused before the clock is contacted.
    escrever(prog("007Operacao.txt"), QStringLiteral("01 08:00 12:00 03\r\n02 08:00 12:00 03\r\n"));
    const QString relato = rodar(serial("6"));
    EXPECT_TRUE(relato.contains(texto("ERRO_ARQUIVO_INVALIDO"))) << relato.toStdString();
    EXPECT_TRUE(simulador.relogio().comandosRecebidos.isEmpty());
}

TEST_F(Mdalvex, ArgumentosInvalidos) {
    struct Caso {
        const char* regra;
        QStringList args;
        const char* chave;
    } casos[] = {
        {"um argumento", {"1"}, "QUANTIDADE DE PARAMETROS INVALIDA"},
        {"sete argumentos", {"1", "4", "0", "0", "7", simulador.caminhoPorta(), "x"}, "QUANTIDADE DE PARAMETROS INVALIDA"},
        {"operacao desconhecida", {"X", "4", "0", "0", "7", simulador.caminhoPorta()}, "OPERACAO INVALIDA"},
        {"enlace desconhecido", {"1", "9"}, "PORTA LPT INVALIDA"},
        {"sem porta paralela", {"1", "1"}, "ERRO_PORTA_PARALELA"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        const QString relato = rodar(caso.args);
        EXPECT_TRUE(relato.contains(texto(caso.chave))) << relato.toStdString();
    }
    // None of the refused command lines sent a byte to the clock.
    EXPECT_TRUE(simulador.relogio().comandosRecebidos.isEmpty());
}

TEST_F(Mdalvex, TextosEmEspanhol) {
    // Language argument "1" switches every text, the error included, to the Spanish file.
    const QString relato = rodar(serial("1", "1"));
    EXPECT_TRUE(relato.contains(QStringLiteral("mdalvex: Recolectando"))) << relato.toStdString();
    EXPECT_TRUE(relato.contains(QStringLiteral("No hay registros para recolectar."))) << relato.toStdString();
    EXPECT_FALSE(relato.contains(texto("ERRO_SEM_REGISTROS")));
}

TEST_F(Mdalvex, ConfiguracaoDoSistemaServeDePadrao) {
    // A system-wide settings file under the XDG config folder supplies the default parallel port.
    QDir(raiz.filePath("xdg")).mkpath("Kovra");
    escrever(raiz.filePath("xdg/Kovra/Dalvex.conf"), QStringLiteral("[General]\nPortaParalela=632\n"));
    // A single argument is refused, but the run still writes the user settings: the default is
    // copied over and the language path points into the work folder.
    rodar({"1"});
    const QSettings usuario(raiz.filePath("home/.config/Kovra/Dalvex.conf"), QSettings::IniFormat);
    EXPECT_EQ(usuario.value("PortaParalela").toInt(), 632);
    EXPECT_EQ(usuario.value("ArquivoIdioma").toString(), documentos("Dalvex/ptBrasil.klg"));
    EXPECT_TRUE(QFile::exists(documentos("Dalvex/LayOut Dalvex.ldx"))) << "layouts are copied to the work folder";
}

} // namespace
