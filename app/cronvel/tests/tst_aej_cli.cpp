/*
 * End-to-end tests of the "aej" command, run through the real executable. The fixture creates
 * company 001 with "empresa criar", then writes into its database a schedule, default parameters,
 * one active employee and two punches stored in both PONTOS and ORIGINAIS. The first test checks
 * that no file is written until the program identification is registered. The second builds a
 * self-signed certificate with openssl and checks that its password comes from the environment or
 * from standard input, and that nothing is written when the password is missing or wrong.
 */
#include "linhadecomando.h"

#include "calc/horarios.h"
#include "calc/parametros.h"
#include "core/storage/banco.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using cronvel::storage::Registro;
using cronvel::teste::Execucao;
using cronvel::teste::executarCronvel;

/// Company 001 (CNPJ 11.222.333/0001-81) with ANA under the day shift and one original day of marks.
class AejPelaLinhaDeComando : public ::testing::Test {
protected:
    QTemporaryDir dir;

    Execucao executar(QStringList args, const QStringList& ambiente = {}) {
        return executarCronvel(dir.path() + "/programa", dir.path() + "/CRONVEL.INI", std::move(args), 120000,
                               ambiente);
    }
    /// The program with `entrada` on its standard input, then closed (as a pipe gives it).
    Execucao comEntrada(QStringList args, const QByteArray& entrada) {
        args << "--home" << dir.path() + "/programa"
             << "--ini" << dir.path() + "/CRONVEL.INI";
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The variable is removed so the password can come only from the piped input, even when
        // the machine running the tests has it set.
        env.remove("CRONVEL_CERT_SENHA");
        p.setProcessEnvironment(env);
        p.start(CRONVEL_EXECUTAVEL, args);
        // Waiting for the start keeps the write from being lost; closing the channel gives the
        // program end of input, which lerSenhaTerminal reports as nothing when no line came.
        p.waitForStarted();
        p.write(entrada);
        p.closeWriteChannel();
        p.waitForFinished(120000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    QString arquivo() const { return dir.filePath("AEJ.txt"); }
    // A one-day period, the same day as the fixture's punches.
    QStringList aej() const {
        return {"aej",   "--empresa",  "001",       "--inicio", "02/03/2026",
                "--fim", "02/03/2026", "--arquivo", arquivo()};
    }

    void SetUp() override {
        ASSERT_EQ(
            executar({"empresa", "criar", "--razao", "Oficina Boa Vista", "--cgc", "11.222.333/0001-81"})
                .saida,
            0);
        // Opened after "empresa criar", at DADOS/E001 under the program folder given with --home.
        auto aberto = cronvel::storage::Banco::abrir(dir.path() + "/programa/DADOS/E001",
                                                     cronvel::storage::Lugar::Empresa);
        ASSERT_TRUE(aberto.ok());
        auto banco = aberto.valor();
        Registro horario = cronvel::calc::horarioPadrao("001");
        // Monday to Friday get marks 0 and 1 at 08:00 and 12:00, the same times as the punches
        // inserted below.
        for (int d = cronvel::calc::Segunda; d <= cronvel::calc::Sexta; ++d) {
            horario.define(cronvel::calc::campoMarcaDia(d, 0), "08:00");
            horario.define(cronvel::calc::campoMarcaDia(d, 1), "12:00");
        }
        ASSERT_TRUE(banco->inserir("HORATRAB", horario).ok());
        ASSERT_TRUE(banco->inserir("PARAMETR", cronvel::calc::parametrosPadrao("001")).ok());
        ASSERT_TRUE(banco
                        ->inserir("ARQUIVO", {{"NOM_USER", "ANA"},
                                              {"DES_DOCTO", "00001"},
                                              {"PISCPF", "52998224725"},
                                              {"FAIXAHORARIO", "001"},
                                              {"PARAMETRO", "001"},
                                              {"ATIVO", true}})
                        .ok());
        for (const char* hora : {"08:00", "12:00"}) {
            const Registro r{{"MATRICULA", "00001"}, {"DIA", QDate(2026, 3, 2)}, {"HORABATIDA", hora}};
            ASSERT_TRUE(banco->inserir("PONTOS", r).ok());
            // Each punch is also stored in ORIGINAIS with its ORIGEM field set.
            Registro original = r;
            original.define("ORIGEM", "dalvex");
            ASSERT_TRUE(banco->inserir("ORIGINAIS", original).ok());
        }
    }
};

TEST_F(AejPelaLinhaDeComando, identificacaoDoProgramaAntesDoPrimeiroArquivo) {
    const Execucao recusada = executar(aej());
    // Exit 1 and no file when the program identification has not been registered.
    EXPECT_EQ(recusada.saida, 1);
    EXPECT_TRUE(recusada.erros.contains("identificação do programa")) << recusada.erros.toStdString();
    EXPECT_FALSE(QFile::exists(arquivo()));

    const Execucao programa = executar({"aej", "programa", "--documento", "11.444.777/0001-61", "--razao",
                                        "KOVRA SISTEMAS LTDA", "--email", "suporte@kovra.example"});
    ASSERT_EQ(programa.saida, 0) << programa.erros.toStdString();
    // The document is printed without punctuation even though it was given with dots, slash and
    // hyphen.
    EXPECT_TRUE(programa.texto.contains("documento\t11444777000161\n"));

    const Execucao gerada = executar(aej());
    ASSERT_EQ(gerada.saida, 0) << gerada.erros.toStdString();
    EXPECT_TRUE(gerada.texto.contains("NÃO foi assinado"));
    QFile f(arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    // Records are separated by CRLF; the file must hold the first punch's record and end with this
    // exact closing record.
    EXPECT_TRUE(texto.contains("\r\n05|1|2026-03-02T08:00:"));
    EXPECT_TRUE(texto.endsWith("\r\n99|1|1|1|1|2|0|0|1\r\n"));
    // Without --arquivo the command exits with 2.
    EXPECT_EQ(executar({"aej", "--empresa", "001", "--inicio", "02/03/2026", "--fim", "02/03/2026"}).saida,
              2);
}

/// The password comes from CRONVEL_CERT_SENHA or the terminal (here a pipe), never from the command line;
/// without it, or with a wrong one, nothing is written.
TEST_F(AejPelaLinhaDeComando, certificadoComSenhaDoAmbiente) {
    const QString openssl = QStandardPaths::findExecutable("openssl");
    // The test needs openssl on PATH to build its certificate.
    ASSERT_FALSE(openssl.isEmpty());
    ASSERT_EQ(executar({"aej", "programa", "--documento", "11444777000161", "--razao", "KOVRA", "--email",
                        "a@b.example"})
                  .saida,
              0);
    QProcess p;
    // A key and a self-signed certificate, then a password-protected PKCS#12 file built from them.
    p.start(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", dir.filePath("k.pem"),
                      "-out", dir.filePath("c.pem"), "-days", "2", "-subj", "/CN=OFICINA BOA VISTA"});
    ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0);
    p.start(openssl, {"pkcs12", "-export", "-inkey", dir.filePath("k.pem"), "-in", dir.filePath("c.pem"),
                      "-out", dir.filePath("a1.pfx"), "-passout", "pass:segredo"});
    ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0);

    QStringList comCertificado = aej();
    comCertificado << "--certificado" << dir.filePath("a1.pfx");
    // Empty input means the password reader gets nothing: exit 1 with its message and no file.
    const Execucao semSenha = comEntrada(comCertificado, {});
    EXPECT_EQ(semSenha.saida, 1);
    EXPECT_TRUE(semSenha.erros.contains("Senha do certificado não informada"))
        << semSenha.erros.toStdString();
    EXPECT_FALSE(QFile::exists(arquivo()));

    const Execucao errada = comEntrada(comCertificado, "outra\n");
    EXPECT_EQ(errada.saida, 1);
    EXPECT_TRUE(errada.erros.contains("Senha incorreta")) << errada.erros.toStdString();
    EXPECT_FALSE(QFile::exists(arquivo()));

    const Execucao digitada = comEntrada(comCertificado, "segredo\n");
    ASSERT_EQ(digitada.saida, 0) << digitada.erros.toStdString();
    // The prompt goes to stderr even when the input is a pipe.
    EXPECT_TRUE(digitada.erros.contains("Senha do certificado: "));
    // The signature from this run is removed, so the size check below applies to the file written
    // by the next run.
    QFile::remove(arquivo() + ".p7s");

    const Execucao assinada = executar(comCertificado, {"CRONVEL_CERT_SENHA=segredo"});
    ASSERT_EQ(assinada.saida, 0) << assinada.erros.toStdString();
    EXPECT_TRUE(assinada.texto.contains("Assinatura digital gravada em " + arquivo() + ".p7s"));
    // More than 500 bytes is taken as a sign that a real signature was written.
    EXPECT_GT(QFile(arquivo() + ".p7s").size(), 500);
}

} // namespace
