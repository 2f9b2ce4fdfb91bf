// Faults met by the headless commands: damaged or missing company databases, two commands at once on
// one company, reports too long or with nowhere to go, mistyped program folders and options.
#include "linhadecomando.h"

#include "core/storage/banco.h"
#include "core/travaescrita.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace cronvel;
using cronvel::teste::Execucao;

// Formats dates as dd/MM/yyyy, the form the command options expect.
QString data(const QDate& d) { return d.toString("dd/MM/yyyy"); }

// A file that cannot be opened reads as the "<ausente>" marker. That keeps a deleted database
// distinct from an empty one, which reads as an empty array.
QByteArray conteudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

/// The demonstration program folder, made once: a company with registers, schedules and punches.
class FalhasPelaLinhaDeComando : public ::testing::Test {
protected:
    // The "demo" command builds the program folder once, and every test of the suite shares it.
    // Any test that damages or changes the company must put it back for the tests that follow.
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        const Execucao r = cronvel::teste::executarCronvel(dir->path() + "/programa", dir->path() + "/CRONVEL.INI",
                                                           {"demo"});
        ASSERT_EQ(r.saida, 0) << r.erros.toStdString();
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    static QString pasta() { return dir->path() + "/programa"; }
    static QString banco() { return pasta() + "/DADOS/E001/cronvel.db"; }
    // The timeout is 120000 ms. ambiente adds environment entries to the child process only.
    static Execucao executar(QStringList args, const QStringList& ambiente = {}) {
        return cronvel::teste::executarCronvel(pasta(), dir->path() + "/CRONVEL.INI", std::move(args), 120000,
                                               ambiente);
    }
    // Gives the whole previous calendar month. For example, a run on 15/05/2025 gives 01/04/2025
    // to 30/04/2025, a period already over and shorter than any limit tested below.
    static QStringList mesPassado() {
        const QDate inicio = QDate::currentDate().addMonths(-1);
        return {"--inicio", data(QDate(inicio.year(), inicio.month(), 1)), "--fim",
                data(QDate(inicio.year(), inicio.month(), inicio.daysInMonth()))};
    }

    // Created in SetUpTestSuite and deleted in TearDownTestSuite, which removes the whole
    // temporary folder.
    static QTemporaryDir* dir;
};

QTemporaryDir* FalhasPelaLinhaDeComando::dir = nullptr;

TEST_F(FalhasPelaLinhaDeComando, BancoDaEmpresaAusenteOuDanificadoRecusadoPorTodoComandoSemMudarNada) {
    if (!cronvel::storage::Banco::guardadoEmArquivo(pasta() + "/DADOS/E001", cronvel::storage::Lugar::Empresa))
        GTEST_SKIP() << "a damaged file is the embedded engine's fault; a server keeps its own pages";
    const QByteArray original = conteudo(banco());
    // At least 16 pages of 4096 bytes make sure the half-size truncation and the middle-page write
    // fall inside real data.
    ASSERT_GT(original.size(), 16 * 4096) << "the demo company spans many pages";
    // A collected punch file that "importar" would consume. While it survives, no import went
    // through.
    const QString coletado = QDir(pasta()).filePath("REGISTROSDX.TXT");
    const struct {
        const char* regra;
        std::function<void()> danificar;
    } danos[] = {
        {"apagado", [] { QFile::remove(banco()); }},
        {"vazio", [] { QFile(banco()).resize(0); }},
        {"sobrescrito", [] {
             QFile f(banco());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(8192, 'x'));
         }},
        {"truncado ao meio", [&original] { QFile(banco()).resize(original.size() / 2); }},
        {"uma pagina no meio danificada", [&original] {
             QFile f(banco());
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // Seeks to the start of the middle page. For an 81920-byte file (20 pages),
             // 81920/4096/2 = 10, so bytes 40960 to 45055 are overwritten.
             f.seek((original.size() / 4096 / 2) * 4096);
             f.write(QByteArray(4096, '\xA5'));
         }},
    };
    // Five commands that read or write the company in different ways; each must refuse the same
    // damaged database.
    const QList<QStringList> comandos{
        {"importar", "--empresa", "001", "--origem", "dalvex"},
        {"consistir", "--empresa", "001"},
        QStringList{"relatorio", "espelho", "--empresa", "001", "--csv", dir->filePath("e.csv")} + mesPassado(),
        QStringList{"exportar", "--empresa", "001", "--arquivo", dir->filePath("folha.txt")} + mesPassado(),
        {"verificar", "--empresa", "001"},
    };
    for (const auto& dano : danos) {
        SCOPED_TRACE(dano.regra);
        {
            // The punch file is written again for each kind of damage, so every command meets the
            // same input.
            QFile f(coletado);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("05/03/2024 07:58 00000000000001 01 0\r\n");
        }
        dano.danificar();
        // This snapshot lets each command be checked for leaving the damaged bytes, or the absence
        // of the file, exactly as found.
        const QByteArray danificado = conteudo(banco());
        for (const QStringList& comando : comandos) {
            SCOPED_TRACE(comando.join(' ').toStdString());
            const Execucao r = executar(comando);
            EXPECT_EQ(r.saida, 1) << r.texto.toStdString();
            // verificar reports on its output what the others refuse with on stderr.
            const QString mensagem = r.texto + r.erros;
            EXPECT_TRUE(mensagem.contains("O banco de dados da empresa 001 não foi encontrado ou está danificado"))
                << mensagem.toStdString();
            EXPECT_TRUE(mensagem.contains("Restaure uma cópia de segurança")) << mensagem.toStdString();
            // The raw message of the database engine must not reach the user.
            EXPECT_FALSE(mensagem.contains("malformed")) << mensagem.toStdString();
            EXPECT_EQ(conteudo(banco()), danificado);
            EXPECT_TRUE(QFile::exists(coletado));
        }
        // Puts the intact database back before the next kind of damage, and after the last one for
        // the tests that follow.
        QFile::remove(banco());
        QFile f(banco());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    // Proves that the restored bytes are whole again and the folder is usable.
    const Execucao integro = executar({"verificar", "--empresa", "todas"});
    EXPECT_EQ(integro.saida, 0) << integro.erros.toStdString();
    EXPECT_EQ(integro.texto, "Pasta do programa: íntegro\nEmpresa 001: íntegro\n");
    QFile::remove(coletado);
}

TEST_F(FalhasPelaLinhaDeComando, DoisRelatoriosAoMesmoTempoCadaUmComSuasLinhas) {
    // The two runs take disjoint halves of last month: days 1 to 15 and day 16 to the last day.
    const QDate fimOutubro = QDate::currentDate().addMonths(-1);
    const QDate inicioOutubro(fimOutubro.year(), fimOutubro.month(), 1);
    const struct {
        QDate inicio;
        QDate fim;
        QString csv;
    } execucoes[] = {
        {inicioOutubro, inicioOutubro.addDays(14), dir->filePath("primeira.csv")},
        {inicioOutubro.addDays(15), QDate(fimOutubro.year(), fimOutubro.month(), fimOutubro.daysInMonth()),
         dir->filePath("segunda.csv")},
    };
    // Started directly rather than through executarCronvel, so both processes run at the same time
    // on the same company. The folder and ini file are passed with --home and --ini.
    QProcess processos[2];
    for (int i = 0; i < 2; ++i)
        processos[i].start(QString::fromUtf8(CRONVEL_EXECUTAVEL),
                           {"relatorio", "espelho", "--empresa", "001", "--inicio", data(execucoes[i].inicio),
                            "--fim", data(execucoes[i].fim), "--csv", execucoes[i].csv, "--home", pasta(), "--ini",
                            dir->path() + "/CRONVEL.INI"});
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(processos[i].waitForFinished(120000));
        EXPECT_EQ(processos[i].exitCode(), 0) << processos[i].readAllStandardError().toStdString();
    }
    for (const auto& e : execucoes) {
        QFile f(e.csv);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList linhas = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        ASSERT_GT(linhas.size(), 10);
        // The date column is found by its header, so column order does not matter. A missing
        // header makes indexOf return -1.
        const int colunaData = int(linhas[0].split(';').indexOf("Data"));
        ASSERT_GE(colunaData, 0);
        int datas = 0;
        for (const QString& linha : linhas.mid(1)) {
            const QDate dia = QDate::fromString(linha.split(';').value(colunaData), "dd/MM/yyyy");
            if (!dia.isValid())
                continue; // the TOTAIS row of each employee
            ++datas;
            // A row outside its own run's range would mean one run's lines leaked into the other's
            // file.
            EXPECT_TRUE(dia >= e.inicio && dia <= e.fim) << linha.toStdString();
        }
        // More than 10 dated rows keep the range check from passing on an almost empty file.
        EXPECT_GT(datas, 10);
    }
    // No run leaves its work folder behind.
    EXPECT_TRUE(QDir(pasta() + "/TEMP").entryList({"trabalho-*"}, QDir::Dirs).isEmpty());
}

TEST_F(FalhasPelaLinhaDeComando, EscritorEsperaOOutroESeRecusaDizendoQuemOSegura) {
    // The test process opens the company itself, so it can take the write lock that the child must
    // meet.
    auto aberto = storage::Banco::abrir(pasta() + "/DADOS/E001", storage::Lugar::Empresa);
    ASSERT_TRUE(aberto.ok());
    const QString coletado = QDir(pasta()).filePath("REGISTROSDX.TXT");
    {
        QFile f(coletado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("05/03/2024 07:58 00000000000001 01 0\r\n");
    }
    {
        // The lock is held only until this block ends; the import at the end of the test runs
        // after it is released.
        auto trava = TravaEscrita::daEmpresa(*aberto.valor());
        ASSERT_TRUE(trava.ok()) << trava.erro().toStdString();
        const Execucao recusada =
            executar({"importar", "--empresa", "001", "--origem", "dalvex"}, {"CRONVEL_ESPERA_ESCRITA=300"});
        EXPECT_EQ(recusada.saida, 1);
        EXPECT_TRUE(recusada.erros.contains("A empresa 001 está sendo alterada por outro programa")) << recusada.erros.toStdString();
        // The refusal names the holder by process id, which here is this test process.
        EXPECT_TRUE(recusada.erros.contains(QString::number(QCoreApplication::applicationPid())))
            << recusada.erros.toStdString();
        EXPECT_TRUE(QFile::exists(coletado));
    }
    // Once the lock is gone, the same import succeeds and consumes the collected file.
    const Execucao depois = executar({"importar", "--empresa", "001", "--origem", "dalvex"});
    EXPECT_EQ(depois.saida, 0) << depois.erros.toStdString();
    EXPECT_FALSE(QFile::exists(coletado));
}

TEST_F(FalhasPelaLinhaDeComando, RecusasAntesDeCalcular) {
    const QString semPasta = dir->filePath("nao-existe/espelho.csv");
    const struct {
        const char* regra;
        QStringList args;
        int saida;
        const char* trecho;
    } casos[] = {
        {"periodo maior que um ano",
         {"relatorio", "espelho", "--empresa", "001", "--inicio", "01/01/1900", "--fim", "31/12/9999", "--csv",
          dir->filePath("longo.csv")},
         1,
         "Período superior a 366 dias"},
        {"arquivo de saida numa pasta que nao existe",
         QStringList{"relatorio", "espelho", "--empresa", "001", "--csv", semPasta} + mesPassado(),
         1,
         "arquivo ou pasta não encontrado"},
        {"opcao sem valor nao engole a seguinte",
         {"importar", "--empresa", "--origem", "dalvex"},
         2,
         "A opção --empresa precisa de um valor."},
    };
    // Every case is refused before any work: exit 1 for a bad period or output path, exit 2 for
    // malformed options.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        const Execucao r = executar(caso.args);
        EXPECT_EQ(r.saida, caso.saida);
        EXPECT_TRUE(r.erros.contains(QString::fromUtf8(caso.trecho))) << r.erros.toStdString();
    }
    // The over-long period was refused before any output file was opened.
    EXPECT_FALSE(QFile::exists(dir->filePath("longo.csv")));

    // A mistyped program folder is not made into a new, empty one.
    const Execucao errada = cronvel::teste::executarCronvel(dir->filePath("pograma"), dir->path() + "/CRONVEL.INI",
                                                            {"empresa", "listar"});
    EXPECT_EQ(errada.saida, 1);
    EXPECT_TRUE(errada.erros.contains("não é uma pasta de programa do Cronvel")) << errada.erros.toStdString();
    // The mistyped folder must not exist afterwards, not even as an empty one.
    EXPECT_FALSE(QFileInfo::exists(dir->filePath("pograma")));
}

} // namespace
