// The mdalvex program on the parallel-port reader, against the cartridge model served as a remote
// register port (CRONVEL_LPT_SOCKET).
#include "idioma.h"
#include "relogio_dalvex.h"
#include "servidor_cartucho.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cronvel;
using sim::CartuchoParalelo;
using sim::MemoriaI2c;

namespace {

// The last byte index, tamanhoChip - 1, holds the clock number. Both chipDalvex and the erase
// checks rely on that position.
constexpr int tamanhoChip = MemoriaI2c::tamanho;

// Returns an empty string when the file cannot be opened, so a missing RegistrosDX.txt reads as
// having no lines.
QString ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

/// A chip as the clock leaves it: `registros` from the start, the rest zero, the clock number last.
QByteArray chipDalvex(const QByteArray& registros, quint8 relogio) {
    QByteArray chip(tamanhoChip, '\0');
    // The bytes beyond `registros` keep their zeros. With an empty `registros` the chip is all
    // zero except the clock number.
    chip.replace(0, registros.size(), registros);
    // The clock number is written after the copy, so it wins even if `registros` reaches the last
    // byte.
    chip[tamanhoChip - 1] = static_cast<char>(relogio);
    return chip;
}

// Each test gets a fresh temporary root holding home, prog, xdg and run. mdalvex runs with prog as
// CRONVEL_HOME and as its working directory, so RegistrosDX.txt is looked for there.
class MdalvexParalelo : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(raiz.isValid());
        for (const char* pasta : {"home", "prog", "xdg", "run"})
            ASSERT_TRUE(QDir(raiz.path()).mkpath(pasta));
        // The runtime folder is made private to its owner (0700), as Qt expects of
        // XDG_RUNTIME_DIR.
        QFile::setPermissions(raiz.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The language files and the layout are copied from the build's binary folder into prog. A
        // failed copy aborts the setup.
        for (const char* arquivo : {"ptBrasil.klg", "espan.klg", "LayOut Dalvex.ldx"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(CRONVEL_PASTA_BIN "/") + arquivo, prog(arquivo)));
    }

    // With no name this returns the prog folder itself.
    QString prog(const QString& nome = {}) const { return raiz.filePath(QStringLiteral("prog/") + nome); }
    QString soquete() const { return raiz.filePath(QStringLiteral("lpt")); }

    // A failing ASSERT here returns only from servir, as in any gtest helper. Assigning to
    // servidor builds the new server before the old one is destroyed.
    void servir(CartuchoParalelo cartucho) {
        servidor = std::make_unique<sim::ServidorCartucho>(std::move(cartucho));
        QString erro;
        ASSERT_TRUE(servidor->iniciar(soquete(), &erro)) << erro.toStdString();
    }

    /// Runs mdalvex with `args` on the socket `caminho` and returns its error output.
    QString rodar(const QStringList& args, const QString& caminho) {
        QProcess processo;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("HOME", raiz.filePath("home"));
        ambiente.insert("XDG_CONFIG_HOME", raiz.filePath("home/.config"));
        ambiente.insert("XDG_CONFIG_DIRS", raiz.filePath("xdg"));
        ambiente.insert("XDG_RUNTIME_DIR", raiz.filePath("run"));
        ambiente.insert("CRONVEL_HOME", prog());
        ambiente.insert("CRONVEL_LPT_SOCKET", caminho);
        // offscreen lets the Qt program run without a display.
        ambiente.insert("QT_QPA_PLATFORM", "offscreen");
        processo.setProcessEnvironment(ambiente);
        processo.setWorkingDirectory(prog());
        processo.start(QStringLiteral(CRONVEL_MDALVEX), args);
        EXPECT_TRUE(processo.waitForFinished(180000)) << "mdalvex did not end";
        EXPECT_EQ(processo.exitCode(), 0);
        return QString::fromUtf8(processo.readAllStandardError());
    }

    // Looks up the message under `chave` in the ptBrasil language file, so tests compare against
    // the translated text instead of copying it.
    QString texto(const char* chave) const {
        coletor::Idioma idioma;
        idioma.LanguageActive(QStringLiteral(CRONVEL_PASTA_BIN "/ptBrasil.klg"));
        return idioma.ReturnString(QString::fromUtf8(chave));
    }

    // servidor is declared after raiz, so it is destroyed first and the socket goes before the
    // folder that holds it.
    QTemporaryDir raiz;
    std::unique_ptr<sim::ServidorCartucho> servidor;
};

} // namespace

TEST_F(MdalvexParalelo, ColetaEApagaDuasMemoriasPelasDuasPortas) {
    // Each record takes 11 bytes. The first 2978 records fill chip 0 (clock 4) and the other 700
    // go to chip 1 (clock 61).
    const QByteArray todos = sim::registrosDeExemplo(2978 + 700);
    // The same collect-then-erase round runs on port "1" and on port "2", each time with a fresh
    // cartridge and without the previous output file.
    for (const char* porta : {"1", "2"}) {
        SCOPED_TRACE(porta);
        QFile::remove(prog("RegistrosDX.txt"));
        CartuchoParalelo cartucho({0, 1});
        cartucho.memoria(0).dados = chipDalvex(todos.first(2978 * 11), 4);
        cartucho.memoria(1).dados = chipDalvex(todos.mid(2978 * 11), 61);
        cartucho.memoria(0).tempoGravacaoNs = 200'000;
        cartucho.memoria(1).tempoGravacaoNs = 200'000;
        servir(cartucho);

        // Operation 1 is collect and 2 is erase, as the usage text shows. The second argument is
        // the port.
        const QString coleta = rodar({"1", porta}, soquete());
        EXPECT_TRUE(coleta.endsWith(QStringLiteral("mdalvex: OK. \n"))) << coleta.toStdString();
        // Splitting on CRLF while skipping empty parts keeps the final terminator from counting as
        // a line.
        const QStringList linhas =
            ler(prog("RegistrosDX.txt")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(linhas.size(), 2978 + 700);
        // A line holds the date, time, 14-digit badge and two-digit clock number, followed by E or
        // S.
        EXPECT_EQ(linhas.first(), QStringLiteral("01/01/2007 06:00 00000000000001 04E"));
        // Index 2977 is chip 0's last record, still clock 04. Index 2978 is the first record from
        // chip 1, clock 61.
        EXPECT_TRUE(linhas[2977].contains(QStringLiteral(" 04"))) << linhas[2977].toStdString();
        EXPECT_TRUE(linhas[2978].endsWith(QStringLiteral(" 61E")) ||
                    linhas[2978].endsWith(QStringLiteral(" 61S")))
            << linhas[2978].toStdString();
        EXPECT_EQ(servidor->cartucho().memoria(0).dados, cartucho.memoria(0).dados)
            << "a collection never erases";

        const QString apagamento = rodar({"2", porta}, soquete());
        EXPECT_TRUE(apagamento.endsWith(QStringLiteral("mdalvex: OK. \n"))) << apagamento.toStdString();
        CartuchoParalelo depois = servidor->cartucho();
        for (int chip : {0, 1}) {
            const QByteArray dados = depois.memoria(chip).dados;
            // Erasing zeroes every byte but the last, which keeps 4 or 61.
            EXPECT_EQ(dados.first(tamanhoChip - 1), QByteArray(tamanhoChip - 1, '\0')) << chip;
            EXPECT_EQ(dados.back(), chip == 0 ? char(4) : char(61)) << "the clock number stays";
        }
        // Resets before the next round, so no server from this round is left running when servir
        // is called again.
        servidor.reset();
    }
}

// When chip 0 holds no records, the collection still ends OK. It writes no file and never reads
// chip 1, whose bytesEnviados stays 0.
TEST_F(MdalvexParalelo, BlocoZeroVazioNaoGravaNemLeOutroChip) {
    CartuchoParalelo cartucho({0, 1});
    cartucho.memoria(0).dados = chipDalvex({}, 4);
    cartucho.memoria(1).dados = chipDalvex(sim::registrosDeExemplo(10), 4);
    servir(cartucho);
    const QString relato = rodar({"1", "1"}, soquete());
    EXPECT_TRUE(relato.endsWith(QStringLiteral("mdalvex: OK. \n"))) << relato.toStdString();
    EXPECT_FALSE(QFile::exists(prog("RegistrosDX.txt")));
    EXPECT_EQ(servidor->cartucho().memoria(1).bytesEnviados, 0);
}

TEST_F(MdalvexParalelo, ErroDeBarramentoNoMeioDizBlocoEEnderecoENaoApaga) {
    CartuchoParalelo cartucho({0, 1});
    const QByteArray todos = sim::registrosDeExemplo(2978 + 100);
    cartucho.memoria(0).dados = chipDalvex(todos.first(2978 * 11), 4);
    cartucho.memoria(1).dados = chipDalvex(todos.mid(2978 * 11), 5);
    // Chip 1 stops answering after 5000 bytes.
    cartucho.memoria(1).bytesAteDesligar = 5000;
    servir(cartucho);
    const QString relato = rodar({"1", "1"}, soquete());
    EXPECT_TRUE(
        relato.contains(texto("ERRO_DADOS_INCOMPLETOS") + QStringLiteral(" (bloco 2, endereço 0x1300)")))
        << relato.toStdString();
    // Each CRLF-ended line counts once, so 2978 means exactly chip 0's records were written.
    EXPECT_EQ(ler(prog("RegistrosDX.txt")).count(u'\n'), 2978) << "the block read before stays converted";
    EXPECT_EQ(servidor->cartucho().memoria(0).dados, cartucho.memoria(0).dados);
    EXPECT_EQ(servidor->cartucho().memoria(1).dados, cartucho.memoria(1).dados);
}

// A cartridge model with no chips gives no answer. A socket path that does not exist gives the
// parallel-port error, which must name that path. Both runs still expect exit code 0.
TEST_F(MdalvexParalelo, SemCartuchoOuSemSimulador) {
    servir(CartuchoParalelo());
    EXPECT_TRUE(rodar({"1", "1"}, soquete()).contains(texto("ERRO_CARTUCHO_SEM_RESPOSTA")));
    const QString semSimulador = rodar({"2", "2"}, raiz.filePath("nada"));
    EXPECT_TRUE(semSimulador.contains(texto("ERRO_PORTA_PARALELA"))) << semSimulador.toStdString();
    EXPECT_TRUE(semSimulador.contains(raiz.filePath("nada"))) << "names the socket it tried";
}

// Without arguments mdalvex exits with code 2 and prints the usage. The usage may follow earlier
// output after a newline or start the error stream.
TEST(MdalvexSemArgumentos, MostraOUsoESai2) {
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    processo.setProcessEnvironment(ambiente);
    processo.start(QStringLiteral(CRONVEL_MDALVEX), QStringList{});
    ASSERT_TRUE(processo.waitForFinished(30000));
    EXPECT_EQ(processo.exitCode(), 2);
    const QString erros = QString::fromUtf8(processo.readAllStandardError());
    EXPECT_TRUE(erros.contains(QStringLiteral("\nUso: mdalvex OPERAÇÃO ENLACE")) ||
                erros.startsWith(QStringLiteral("Uso: mdalvex")))
        << erros.toStdString();
    EXPECT_TRUE(erros.contains(QStringLiteral("1 coletar, 2 apagar a memória")));
}
