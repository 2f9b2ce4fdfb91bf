#include "core/travaempresa.h"
#include "testsupport/empresatemporaria.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cronvel;

namespace {

/// A lock file as another program on this computer leaves it: its process, its name, the host.
void marcaDeOutroPrograma(const QString& pasta, qint64 pid, const QString& programa) {
    QFile f(QDir(pasta).filePath(QLatin1String(TravaEmpresa::nomeArquivo)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray::number(pid) + '\n' + programa.toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() +
            '\n');
}

} // namespace

TEST(TravaEmpresa, SegundaMarcaERecusadaComODonoEVoltaAoSerLiberada) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    TravaEmpresa janela(pasta.path());
    ASSERT_TRUE(janela.adquirir().ok());
    EXPECT_TRUE(janela.travada());
    EXPECT_TRUE(QFile::exists(pasta.filePath("empresa.lck")));
    EXPECT_TRUE(janela.adquirir().ok()) << "taking a mark already held is a no-op";

    TravaEmpresa restauracao(pasta.path());
    const Status recusa = restauracao.adquirir();
    ASSERT_FALSE(recusa.ok());
    EXPECT_TRUE(recusa.erro().contains(QDir::toNativeSeparators(pasta.path())))
        << recusa.erro().toStdString();
    EXPECT_TRUE(recusa.erro().contains(QStringLiteral("processo %1, computador %2")
                                           .arg(QCoreApplication::applicationPid())
                                           .arg(QSysInfo::machineHostName())))
        << recusa.erro().toStdString();
    EXPECT_FALSE(restauracao.travada());

    janela.liberar();
    EXPECT_FALSE(QFile::exists(pasta.filePath("empresa.lck")));
    EXPECT_TRUE(restauracao.adquirir().ok());
}

TEST(TravaEmpresa, MarcaDeProgramaVivoRecusaEDeProgramaQueTerminouETomada) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QProcess outro;
    outro.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(outro.waitForStarted());
    const qint64 pid = outro.processId();
    marcaDeOutroPrograma(pasta.path(), pid, QStringLiteral("sleep"));

    TravaEmpresa restauracao(pasta.path());
    const Status recusa = restauracao.adquirir();
    ASSERT_FALSE(recusa.ok());
    EXPECT_TRUE(recusa.erro().contains(QStringLiteral("programa sleep (processo %1").arg(pid)))
        << recusa.erro().toStdString();

    // Once that program is gone, however recent its file, the mark is taken over.
    outro.kill();
    ASSERT_TRUE(outro.waitForFinished());
    EXPECT_TRUE(restauracao.adquirir().ok());
    EXPECT_TRUE(restauracao.travada());
}

TEST(TravaEmpresa, NoServidorAMarcaValeParaEstacoesQueNaoVeemOArquivo) {
    teste::EmpresaTemporaria empresa;
    ASSERT_TRUE(empresa.valido());
    if (empresa.banco()->motor() == storage::TipoMotor::SQLite)
        GTEST_SKIP() << "a company kept in a file is marked by its lock file alone";
    const QString pasta = empresa.sessao().pastaEmpresa();
    TravaEmpresa estacao1(pasta);
    ASSERT_TRUE(estacao1.adquirir().ok());
    // The second station reaches the folder through a share where the first one's lock file is not
    // seen: here, the file is simply gone. The server still says the company is taken.
    QFile::remove(QDir(pasta).filePath(QLatin1String(TravaEmpresa::nomeArquivo)));
    TravaEmpresa estacao2(pasta);
    const Status recusa = estacao2.adquirir();
    ASSERT_FALSE(recusa.ok());
    EXPECT_TRUE(recusa.erro().contains("em uso por")) << recusa.erro().toStdString();
    EXPECT_TRUE(recusa.erro().contains(QSysInfo::machineHostName())) << recusa.erro().toStdString();
    EXPECT_FALSE(estacao2.travada()); // its file lock is given back with the refusal
    estacao1.liberar();
    EXPECT_TRUE(estacao2.adquirir().ok());
}
