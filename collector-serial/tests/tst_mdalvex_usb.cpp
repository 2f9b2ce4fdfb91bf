// The mdalvex program collecting from the simulated USB cartridge adapter on a pseudo-terminal.
#include "relogio_dalvex.h"
#include "simulador_usb_dalvex.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cronvel;

namespace {

// An unreadable or missing file reads as an empty string.
QString ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Same temporary layout as the parallel-port fixture, but the adapter's port is given in
// CRONVEL_PORTA_USB.
class MdalvexUsb : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(raiz.isValid());
        for (const char* pasta : {"home", "prog", "xdg", "run"})
            ASSERT_TRUE(QDir(raiz.path()).mkpath(pasta));
        QFile::setPermissions(raiz.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const char* arquivo : {"ptBrasil.klg", "espan.klg", "LayOut Dalvex.ldx"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(CRONVEL_PASTA_BIN "/") + arquivo, prog(arquivo)));
    }

    QString prog(const QString& nome = {}) const { return raiz.filePath(QStringLiteral("prog/") + nome); }

    /// Starts mdalvex with `args` and the adapter at `portaUsb`.
    void iniciar(QProcess& processo, const QStringList& args, const QString& portaUsb) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("HOME", raiz.filePath("home"));
        ambiente.insert("XDG_CONFIG_HOME", raiz.filePath("home/.config"));
        ambiente.insert("XDG_CONFIG_DIRS", raiz.filePath("xdg"));
        ambiente.insert("XDG_RUNTIME_DIR", raiz.filePath("run"));
        ambiente.insert("CRONVEL_HOME", prog());
        ambiente.insert("CRONVEL_PORTA_USB", portaUsb);
        ambiente.insert("QT_QPA_PLATFORM", "offscreen");
        processo.setProcessEnvironment(ambiente);
        processo.setWorkingDirectory(prog());
        processo.start(QStringLiteral(CRONVEL_MDALVEX), args);
    }

    /// Runs mdalvex with `args`, the adapter at `portaUsb`, and returns its error output.
    QString rodar(const QStringList& args, const QString& portaUsb) {
        QProcess processo;
        iniciar(processo, args, portaUsb);
        // Exit and output are checked with EXPECT, so the error output is returned even when the
        // run fails.
        EXPECT_TRUE(processo.waitForFinished(60000)) << "mdalvex did not end";
        EXPECT_EQ(processo.exitCode(), 0);
        return QString::fromUtf8(processo.readAllStandardError());
    }

    QTemporaryDir raiz;
};

TEST_F(MdalvexUsb, ColetaPeloAdaptador) {
    sim::AdaptadorUsbDalvex adaptador(2, 4);
    // Block 0 gets two records.
    adaptador.gravarRegistros(0, sim::registrosDeExemplo(2));
    sim::SimuladorUsbDalvex simulador(adaptador);
    ASSERT_TRUE(simulador.iniciar());
    // Operation 1 (collect) runs with link 3 and two further arguments set to 0.
    const QString relato = rodar({"1", "3", "0", "0"}, simulador.caminhoPorta());
    EXPECT_TRUE(relato.contains(QStringLiteral("mdalvex: conectado"))) << relato.toStdString();
    EXPECT_TRUE(relato.contains(QStringLiteral("mdalvex: OK. "))) << relato.toStdString();
    EXPECT_EQ(
        ler(prog("RegistrosDX.txt")),
        QStringLiteral("01/01/2007 06:00 00000000000001 04E\r\n02/02/2007 07:01 00000000000002 04S\r\n"));
    // Only block 0 is read, and nothing is erased.
    EXPECT_EQ(simulador.adaptador().lidos, QList<int>{0});
    EXPECT_EQ(simulador.adaptador().apagados, QList<int>{}) << "a collection never erases";
}

// With a port path that does not exist, the program keeps running instead of failing.
TEST_F(MdalvexUsb, SemAdaptadorAJanelaContinuaEsperando) {
    QProcess processo;
    iniciar(processo, {"1", "3", "0", "0"}, raiz.filePath("sem-porta"));
    ASSERT_TRUE(processo.waitForStarted());
    // Several ticks of the USB window's timer go by without an adapter; the program waits for it.
    EXPECT_FALSE(processo.waitForFinished(2500));
    EXPECT_EQ(processo.state(), QProcess::Running);
    // After the kill, waiting again makes sure the error output is complete before it is read.
    processo.kill();
    processo.waitForFinished();
    const QString relato = QString::fromUtf8(processo.readAllStandardError());
    // "Não conectado" is reported once, not once per timer tick.
    EXPECT_EQ(relato.count(QStringLiteral("mdalvex: Não conectado")), 1) << relato.toStdString();
    EXPECT_FALSE(QFile::exists(prog("RegistrosDX.txt")));
}

} // namespace
