// The headless punch commands, run as the real cronvel program: importar, consistir and marcacao.
#include "linhadecomando.h"

#include "core/storage/banco.h"
#include "legal/digitos.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace cronvel::storage;
using cronvel::teste::Execucao;

/// A program folder with company 001 made by `cronvel empresa criar` and two employees in its ARQUIVO.
class ComandosIntake : public ::testing::Test {
protected:
    // Builds each test's data only through the program itself: `empresa criar` must answer "001"
    // and exit 0, because every command below names that company and opens its database under
    // DADOS/E001. ANA (00123) and BRUNO (12345) are then inserted directly into ARQUIVO. Their
    // six-digit MEMORIA6D values are what the tmd origin matches on, and matrícula 99999 of the
    // sample files is left out on purpose so that it counts as ignored.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const Execucao criada = executar({"empresa", "criar", "--razao", "Pontos Ltda"});
        ASSERT_EQ(criada.saida, 0) << criada.erros.toStdString();
        ASSERT_EQ(criada.texto, "001\n");
        auto banco = abrirBanco();
        ASSERT_TRUE(banco);
        // Structured bindings over an initializer list of tuples give name, matrícula and memory
        // for each of the two inserted employees.
        for (const auto& [nome, matricula, memoria] :
             {std::tuple{"ANA", "00123", "654321"}, std::tuple{"BRUNO", "12345", "111111"}})
            ASSERT_TRUE(banco
                            ->inserir("ARQUIVO", {{"NOM_USER", nome},
                                                  {"DES_DOCTO", matricula},
                                                  {"MEMORIA6D", memoria},
                                                  {"ATIVO", true}})
                            .ok());
    }

    // The program folder is a subfolder of the temporary directory. The INI file sits one level
    // up, beside it, so no test writes its settings into the folder it imports from.
    QString pasta() const { return dir.path() + "/programa"; }

    Execucao executar(QStringList args) const {
        return cronvel::teste::executarCronvel(pasta(), dir.path() + "/CRONVEL.INI", std::move(args));
    }

    // Gives nullptr instead of an error result when the company database cannot be opened, so
    // callers can test it as a plain pointer.
    std::shared_ptr<Banco> abrirBanco() const {
        auto banco = Banco::abrir(pasta() + "/DADOS/E001", Lugar::Empresa);
        return banco ? banco.valor() : nullptr;
    }

    /// PONTOS as "MATRICULA DIA HORA", in storage order.
    QStringList pontos() const {
        QStringList r;
        auto banco = abrirBanco();
        const auto lidas =
            banco->consulta("PONTOS", "SELECT MATRICULA, DIA, HORABATIDA FROM PONTOS ORDER BY rowid");
        EXPECT_TRUE(lidas.ok());
        if (lidas)
            for (const Registro& l : lidas.valor())
                r << l.texto("MATRICULA") + ' ' + l.data("DIA").toString(Qt::ISODate) + ' ' +
                         l.texto("HORABATIDA");
        return r;
    }

    /// The employer of the test AFD files (CNPJ 11.222.333/0001-81) and ANA's CPF, so that its punches match.
    void prepararAfd() const {
        auto programa = Banco::abrir(pasta(), Lugar::Programa);
        ASSERT_TRUE(programa.ok());
        const auto empresa = programa.valor()->consulta("EMPRESA", "SELECT rowid FROM EMPRESA");
        ASSERT_TRUE(programa.valor()->editar("EMPRESA", empresa.valor().first().rowid(), {{"Cgc", "11222333000181"}}).ok());
        auto banco = abrirBanco();
        const auto ana = banco->consulta("ARQUIVO", "SELECT rowid FROM ARQUIVO WHERE DES_DOCTO = '00123'");
        ASSERT_TRUE(banco->editar("ARQUIVO", ana.valor().first().rowid(), {{"PISCPF", "52998224725"}}).ok());
    }

    // Writes into the program folder, where the dalvex and zumbel origins look for their default
    // files. The QFile closes and flushes when it goes out of scope, before the path is returned
    // and the program reads it.
    QString escrever(const QString& nome, const QByteArray& conteudo) const {
        const QString caminho = QDir(pasta()).filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }

    // One fresh directory per test, because gtest builds a new fixture for each TEST_F. Its
    // removal at the end discards the program folder and the INI.
    QTemporaryDir dir;
};

// Date, time, the 14 badge digits, clock and direction: both the default Dalvex line and the long Zumbel
// line carry the matrícula in columns 27-31.
const QByteArray coletado = "05/03/2024 07:58 00000000000123 01 0\r\n"
                            "05/03/2024 12:01 00000000012345 01 0\r\n"
                            "05/03/2024 12:02 00000000099999 01 0\r\n";

// In each case's options, "@" stands for the path of the file the case just wrote. Of the three
// sample lines, the two with known matrículas import and 99999 is ignored, giving 2 and 1. The tmd
// case matches on the six-digit memory: 654321 is ANA's and 999999 is nobody's, so 1 is valid and
// 1 invalid, and the program prints a different label pair for it.
TEST_F(ComandosIntake, ImportarImprimeAsContagensComSeusRotulos) {
    const struct {
        const char* regra;
        const char* nomeArquivo;
        QByteArray conteudo;
        QStringList opcoes;
        QString saidaEsperada;
        QStringList pontosEsperados;
    } casos[] = {
        {"dalvex sem --arquivo le o REGISTROSDX.TXT da pasta do programa, sem diferenca de caixa",
         "registrosdx.txt",
         coletado,
         {"--origem", "dalvex"},
         "Registros importados: 2\nRegistros ignorados: 1\n",
         {"00123 2024-03-05 07:58", "12345 2024-03-05 12:01"}},
        {"zumbel sem --arquivo le o REGISTROSZB.TXT",
         "REGISTROSZB.TXT",
         coletado,
         {"--origem", "zumbel"},
         "Registros importados: 2\nRegistros ignorados: 1\n",
         {"00123 2024-03-05 07:58", "12345 2024-03-05 12:01"}},
        {"dalvex com --arquivo e maiusculas na origem",
         "coleta.txt",
         coletado,
         {"--origem", "DALVEX", "--arquivo", "@"},
         "Registros importados: 2\nRegistros ignorados: 1\n",
         {"00123 2024-03-05 07:58", "12345 2024-03-05 12:01"}},
        {"tmd pela memoria de seis digitos",
         "PONTOS.TMD",
         "H                         0007\r\n"
         "020240305075830 01 000000654321\r\n"
         "020240305120100 02 000000999999\r\n",
         {"--origem", "tmd", "--arquivo", "@"},
         "Pontos Válidos:    1\nPontos Invalidos: 1\n",
         {"00123 2024-03-05 07:58"}},
    };
    // PONTOS is emptied before every case, so each case's counts and stored punches depend only on
    // its own file.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        ASSERT_TRUE(abrirBanco()->executa("PONTOS", "DELETE FROM PONTOS").ok());
        const QString arquivo = escrever(caso.nomeArquivo, caso.conteudo);
        QStringList args{"importar", "--empresa", "001"};
        for (const QString& opcao : caso.opcoes)
            args << (opcao == "@" ? arquivo : opcao);
        const Execucao r = executar(args);
        EXPECT_EQ(r.saida, 0) << r.erros.toStdString();
        EXPECT_EQ(r.texto, caso.saidaEsperada);
        EXPECT_EQ(pontos(), caso.pontosEsperados);
        // Removes the case's file if it is still there, so a later case that reads a default file
        // name does not pick it up.
        QFile::remove(arquivo);
    }
}

/// The files of `pasta` whose names match `filtro`.
QStringList arquivos(const QString& pasta, const QString& filtro) {
    // Sorted by name, so the comparisons against fixed lists do not depend on directory order.
    return QDir(pasta).entryList({filtro}, QDir::Files, QDir::Name);
}

// Lines are split on CRLF with empty ones dropped, and read as Latin-1. A file that cannot be
// opened yields an empty list, which fails the comparisons instead of crashing.
QStringList linhasDe(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Each stage name makes the program stop there and exit with 86. The two stages before the commit
// must leave no punches, the sample file still in place and no .res copy in REGANT. From
// "confirmado" on, the punches are already stored. If the sample file survived the stop, a second
// run finishes the job. In every case the result must then be the same: each punch once, exactly
// one .res copy, the sample file gone and exactly one ZB_* file.
TEST_F(ComandosIntake, ImportacaoInterrompidaEmQualquerEtapaNaoPerdeNemDobraPontos) {
    const QStringList importados{"00123 2024-03-05 07:58", "12345 2024-03-05 12:01"};
    // Lines of the .res copy: two-digit year and the five-digit matrícula cut from the 14 badge
    // digits. The 99999 line is kept in the copy even though it is not imported.
    const QStringList copia{"05/03/24 07:58 00123", "05/03/24 12:01 12345", "05/03/24 12:02 99999"};
    const QString regant = pasta() + "/REGANT";
    const QStringList importar{"importar", "--empresa", "001", "--origem", "dalvex"};
    const struct {
        const char* etapa;
        bool confirmada; ///< the punches were committed before the stop
    } casos[] = {
        {"pontos-gravados", false}, {"copia-gravada", false}, {"confirmado", true},
        {"copia-publicada", true},  {"renomeado", true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.etapa);
        ASSERT_TRUE(abrirBanco()->executa("PONTOS", "DELETE FROM PONTOS").ok());
        // REGANT and any ZB_* files from the previous stage are cleared, so the final counts of
        // one copy and one renamed file refer to this stage alone.
        QDir(regant).removeRecursively();
        QDir().mkpath(regant);
        for (const QString& zb : arquivos(pasta(), "ZB_*"))
            QFile::remove(QDir(pasta()).filePath(zb));
        escrever("REGISTROSDX.TXT", coletado);

        // The long timeout and the extra environment entry are passed through the full form of
        // executarCronvel. The other runs use the fixture's shorter call.
        const Execucao parada =
            cronvel::teste::executarCronvel(pasta(), dir.path() + "/CRONVEL.INI", importar, 120000,
                                            {QStringLiteral("CRONVEL_INTERROMPER_EM=") + caso.etapa});
        ASSERT_EQ(parada.saida, 86) << parada.erros.toStdString();
        EXPECT_EQ(pontos(), caso.confirmada ? importados : QStringList());
        if (!caso.confirmada) {
            EXPECT_EQ(arquivos(pasta(), "REGISTROSDX.TXT"), QStringList{"REGISTROSDX.TXT"});
            EXPECT_TRUE(arquivos(regant, "*.res").isEmpty());
        }

        const bool aindaPendente = QFile::exists(QDir(pasta()).filePath("REGISTROSDX.TXT"));
        if (aindaPendente) {
            const Execucao retomada = executar(importar);
            EXPECT_EQ(retomada.saida, 0) << retomada.erros.toStdString();
            EXPECT_EQ(retomada.texto, "Registros importados: 2\nRegistros ignorados: 1\n");
        }
        EXPECT_EQ(pontos(), importados);
        const QStringList copias = arquivos(regant, "*");
        ASSERT_EQ(copias.size(), 1) << copias.join(' ').toStdString();
        EXPECT_TRUE(copias.first().endsWith(".res"));
        EXPECT_EQ(linhasDe(QDir(regant).filePath(copias.first())), copia);
        EXPECT_TRUE(arquivos(pasta(), "REGISTROSDX.TXT").isEmpty());
        EXPECT_EQ(arquivos(pasta(), "ZB_*").size(), 1);
    }
    // A renamed file put back by hand is a new import, which doubles its punches.
    const QString renomeado = QDir(pasta()).filePath(arquivos(pasta(), "ZB_*").first());
    ASSERT_TRUE(QFile::copy(renomeado, QDir(pasta()).filePath("REGISTROSDX.TXT")));
    EXPECT_EQ(executar(importar).saida, 0);
    EXPECT_EQ(pontos(), importados + importados);
}

// a.txt gives 2 punches (99999 ignored) and b.txt gives 1, for 3 in total. Both .res copies must
// exist with all four lines between them, so the second run must not overwrite the first even if
// both start in the same minute.
TEST_F(ComandosIntake, DuasImportacoesNoMesmoMinutoGuardamCadaUmaSuaCopia) {
    const QString regant = pasta() + "/REGANT";
    const QByteArray outro = "06/03/2024 08:00 00000000000123 01 0\r\n";
    escrever("a.txt", coletado);
    escrever("b.txt", outro);
    for (const char* nome : {"a.txt", "b.txt"})
        ASSERT_EQ(executar({"importar", "--empresa", "001", "--origem", "dalvex", "--arquivo",
                            QDir(pasta()).filePath(nome)})
                      .saida,
                  0);
    QStringList linhas;
    for (const QString& c : arquivos(regant, "*.res"))
        linhas << linhasDe(QDir(regant).filePath(c));
    // Sorted because the order of the .res files is not fixed.
    linhas.sort();
    // Both copies are kept whole, whatever minute each run started in.
    EXPECT_EQ(linhas, (QStringList{"05/03/24 07:58 00123", "05/03/24 12:01 12345", "05/03/24 12:02 99999",
                                   "06/03/24 08:00 00123"}));
    EXPECT_EQ(pontos().size(), 3);
}

// The same file imported twice stores its two known punches twice, giving 4 rows. `consistir` must
// reduce them to one of each, in the original order.
TEST_F(ComandosIntake, ConsistirJuntaOsRepetidosDeDuasImportacoes) {
    for (int vez = 0; vez < 2; ++vez) {
        const QString arquivo = escrever("coleta.txt", coletado);
        ASSERT_EQ(
            executar({"importar", "--empresa", "001", "--origem", "dalvex", "--arquivo", arquivo}).saida, 0);
    }
    ASSERT_EQ(pontos().size(), 4);
    const Execucao r = executar({"consistir", "--empresa", "001"});
    EXPECT_EQ(r.saida, 0) << r.erros.toStdString();
    EXPECT_EQ(r.texto, "Fim de Processamento !\n");
    EXPECT_EQ(pontos(), (QStringList{"00123 2024-03-05 07:58", "12345 2024-03-05 12:01"}));
}

TEST_F(ComandosIntake, MarcacaoIncluidaEDesconsideradaComMotivoNaTrilha) {
    const QStringList base{"--empresa", "001", "--funcionario", "00123", "--dia", "05/03/2024"};
    Execucao r = executar(QStringList{"marcacao", "incluir"} + base + QStringList{"--hora", "08:00", "--motivo", "Esquecimento"});
    EXPECT_EQ(r.saida, 0) << r.erros.toStdString();
    EXPECT_EQ(r.texto, "Marcação incluída.\n");
    r = executar(QStringList{"marcacao", "desconsiderar"} + base + QStringList{"--hora", "08:00", "--motivo", "Engano"});
    EXPECT_EQ(r.saida, 0) << r.erros.toStdString();
    EXPECT_TRUE(pontos().isEmpty());
    auto banco = abrirBanco();
    const auto trilha = banco->consulta("TRATAMENTOS", "SELECT TIPO, ANTES, DEPOIS, MOTIVO FROM TRATAMENTOS ORDER BY rowid");
    ASSERT_EQ(trilha.valor().size(), 2);
    EXPECT_EQ(trilha.valor()[0].texto("TIPO") + trilha.valor()[0].texto("DEPOIS") + trilha.valor()[0].texto("MOTIVO"),
              "I08:00Esquecimento");
    EXPECT_EQ(trilha.valor()[1].texto("TIPO") + trilha.valor()[1].texto("ANTES") + trilha.valor()[1].texto("MOTIVO"),
              "D08:00Engano");

    // Refused: a day of the closed period, an unknown employee; bad usage: no reason, no date.
    ASSERT_TRUE(banco->inserir("FECHAMENTOS", {{"ATE", QDate(2024, 3, 31)}, {"REABERTO", false}}).ok());
    const struct {
        const char* regra;
        QStringList args;
        int saida;
        const char* trecho;
    } casos[] = {
        {"período fechado", QStringList{"marcacao", "incluir"} + base + QStringList{"--hora", "09:00", "--motivo", "m"},
         1, "Período fechado até 31/03/2024"},
        {"funcionário desconhecido",
         {"marcacao", "incluir", "--empresa", "001", "--funcionario", "777", "--dia", "05/04/2024", "--hora", "09:00",
          "--motivo", "m"},
         1, "não cadastrado"},
        {"sem motivo", QStringList{"marcacao", "incluir"} + base + QStringList{"--hora", "09:00"}, 2, "--motivo"},
        {"dia errado",
         {"marcacao", "desconsiderar", "--empresa", "001", "--funcionario", "00123", "--dia", "32/03/2024", "--hora",
          "09:00", "--motivo", "m"},
         2, "32/03/2024"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        const Execucao recusa = executar(caso.args);
        EXPECT_EQ(recusa.saida, caso.saida);
        EXPECT_TRUE(recusa.erros.contains(QString::fromUtf8(caso.trecho))) << recusa.erros.toStdString();
    }
    EXPECT_TRUE(pontos().isEmpty());
}

// A 671 file of a REP-C: header of employer 11.222.333/0001-81 and punches with MODBUS check digits.
QByteArray afdDeTeste(const QList<QByteArray>& marcacoes) {
    // Appends to a record the hexadecimal form of its CRC-16/MODBUS, computed over the record
    // bytes, as each checked line of the file needs.
    auto crc = [](const QByteArray& r) { return r + cronvel::crcEmHex(cronvel::crc16Modbus(r.constData(), r.size())); };
    QByteArray texto = crc("0000000001" "1" "11222333000181" + QByteArray(14, '0') + QByteArray(150, 'E') +
                           "00004004330001234" "2026-11-01" "2026-11-30" "2026-12-01T08:00:00-0300" "003" "1" +
                           QByteArray(14, '1') + QByteArray(30, ' ')) + "\r\n";
    // Each punch record gets a nine-digit sequence number starting at 1, then type "3", then the
    // given timestamp and person digits. Two files built from the same list therefore share the
    // same numbers for their common records. The closing line carries the count of punch records.
    int nsr = 0;
    for (const QByteArray& m : marcacoes)
        texto += crc(QByteArray::number(++nsr).rightJustified(9, '0') + "3" + m) + "\r\n";
    texto += "999999999" + QByteArray(9, '0') + QByteArray::number(nsr).rightJustified(9, '0') + QByteArray(36, '0') +
             "9\r\n";
    return texto;
}

// First file: ANA's 07:58 is imported and the 08:00 of an unregistered CPF is reported, masked to
// its last three digits. Second file: 07:58 is already stored and counts as already imported,
// 08:00 is unknown again and 12:00 is new. Each file gets its own block in the output, under its
// native-separator path. Both files must also be found under AFD/E001 afterwards.
TEST_F(ComandosIntake, ImportarAfdDeVariosArquivos) {
    ASSERT_NO_FATAL_FAILURE(prepararAfd());
    const QString primeiro = escrever("afd1.txt", afdDeTeste({"2026-11-03T07:58:00-0300052998224725",
                                                              "2026-11-03T08:00:00-0300001234567890"}));
    const QString segundo = escrever("afd2.txt", afdDeTeste({"2026-11-03T07:58:00-0300052998224725",
                                                             "2026-11-03T08:00:00-0300001234567890",
                                                             "2026-11-03T12:00:00-0300052998224725"}));
    const Execucao r = executar({"importar", "--empresa", "001", "--origem", "afd", "--arquivo", primeiro,
                                 "--arquivo", segundo});
    ASSERT_EQ(r.saida, 0) << r.erros.toStdString();
    EXPECT_EQ(r.texto, QDir::toNativeSeparators(primeiro) + "\n"
                       "  Pontos importados: 1\n  Já importados: 0\n  Pessoa desconhecida: 1\n"
                       "  Registros danificados: 0\n  Outros tipos de registro: 0\n"
                       "  Pessoas não cadastradas (informe o PIS/CPF no cadastro e importe de novo):\n"
                       "    CPF ********890 (1 marcação)\n" +
                       QDir::toNativeSeparators(segundo) + "\n"
                       "  Pontos importados: 1\n  Já importados: 1\n  Pessoa desconhecida: 1\n"
                       "  Registros danificados: 0\n  Outros tipos de registro: 0\n"
                       "  Pessoas não cadastradas (informe o PIS/CPF no cadastro e importe de novo):\n"
                       "    CPF ********890 (1 marcação)\n");
    EXPECT_EQ(pontos(), QStringList({"00123 2026-11-03 07:58", "00123 2026-11-03 12:00"}));
    EXPECT_TRUE(QFile::exists(pasta() + "/AFD/E001/afd1.txt"));
    EXPECT_TRUE(QFile::exists(pasta() + "/AFD/E001/afd2.txt"));
}

/// Starts the real cronvel program on the test's folder without waiting for it.
std::unique_ptr<QProcess> iniciarCronvel(const QString& pasta, const QString& ini, QStringList args) {
    // Appends --home and --ini to the caller's arguments and returns the started process. The
    // caller must wait on it before reading its result.
    auto p = std::make_unique<QProcess>();
    p->start(QStringLiteral(CRONVEL_EXECUTAVEL), args << "--home" << pasta << "--ini" << ini);
    return p;
}

// 26 days (2 to 27) times 4 times gives 104 records. The partial file holds the first 60 with the
// same sequence numbers, so two imports running at once, plus a report reading the company, must
// still store exactly 104 distinct punches. The checks on day 27 confirm that records present only
// in the complete file were stored.
TEST_F(ComandosIntake, ImportacoesSimultaneasGuardamCadaPontoUmaVez) {
    ASSERT_NO_FATAL_FAILURE(prepararAfd());
    // Two stations import two files of one clock at once: an early read of its memory and a later one
    // that holds it all. Every record (NSR) must be stored once.
    QList<QByteArray> memoria;
    for (int dia = 2; dia <= 27; ++dia) {
        const QByteArray d = "2026-11-" + QByteArray::number(dia).rightJustified(2, '0');
        for (const char* hora : {"07:58", "12:00", "13:00", "17:00"})
            memoria << d + "T" + hora + ":00-0300052998224725";
    }
    const QString primeiro = escrever("parcial.txt", afdDeTeste(memoria.mid(0, 60)));
    const QString segundo = escrever("completo.txt", afdDeTeste(memoria));
    const QString ini = dir.path() + "/CRONVEL.INI";
    // A report runs over the same company meanwhile.
    auto relatorio = iniciarCronvel(pasta(), ini, {"relatorio", "espelho", "--empresa", "001", "--inicio", "01/11/2026",
                                                   "--fim", "30/11/2026", "--csv", dir.path() + "/espelho.csv"});
    auto a = iniciarCronvel(pasta(), ini, {"importar", "--empresa", "001", "--origem", "afd", "--arquivo", primeiro});
    auto b = iniciarCronvel(pasta(), ini, {"importar", "--empresa", "001", "--origem", "afd", "--arquivo", segundo});
    // Waits for all three processes, including the report, so a failure in any of them shows up
    // here through its exit code and stderr.
    for (QProcess* p : {a.get(), b.get(), relatorio.get()}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    const QStringList guardados = pontos();
    EXPECT_EQ(guardados.size(), 26 * 4);
    EXPECT_EQ(QSet<QString>(guardados.cbegin(), guardados.cend()).size(), guardados.size());
    EXPECT_TRUE(guardados.contains("00123 2026-11-27 07:58"));
    EXPECT_TRUE(guardados.contains("00123 2026-11-27 13:00"));
}

// Refusals of valid usage (missing file, unknown company) must exit 1, and malformed usage must
// exit 2. In every case stdout stays empty, the message on stderr names the offending item, and no
// punch is stored.
TEST_F(ComandosIntake, RecusasSaemComUmEUsoIncorretoComDois) {
    const QString ausente = QDir(pasta()).filePath("nao-existe.txt");
    const struct {
        const char* regra;
        QStringList args;
        int saida;
        const char* trechoDaMensagem;
    } casos[] = {
        {"arquivo dalvex ausente",
         {"importar", "--empresa", "001", "--origem", "dalvex", "--arquivo", ausente},
         1,
         "Arquivo não encontrado"},
        {"REGISTROSZB.TXT ausente",
         {"importar", "--empresa", "001", "--origem", "zumbel"},
         1,
         "REGISTROSZB.TXT"},
        {"arquivo tmd ausente",
         {"importar", "--empresa", "001", "--origem", "tmd", "--arquivo", ausente},
         1,
         "nao-existe.txt"},
        {"empresa desconhecida ao importar",
         {"importar", "--empresa", "999", "--origem", "dalvex"},
         1,
         "999"},
        {"empresa desconhecida ao consistir", {"consistir", "--empresa", "999"}, 1, "999"},
        {"sem origem", {"importar", "--empresa", "001"}, 2, "--origem"},
        {"origem desconhecida", {"importar", "--empresa", "001", "--origem", "vorlen"}, 2, "--origem"},
        {"tmd sem arquivo", {"importar", "--empresa", "001", "--origem", "tmd"}, 2, "--arquivo"},
        {"importar sem empresa", {"importar", "--origem", "dalvex"}, 2, "--empresa"},
        {"consistir sem empresa", {"consistir"}, 2, "--empresa"},
        {"afd sem arquivo", {"importar", "--empresa", "001", "--origem", "afd"}, 2, "--arquivo"},
        {"dois arquivos fora do afd",
         {"importar", "--empresa", "001", "--origem", "dalvex", "--arquivo", ausente, "--arquivo", ausente},
         2,
         "--arquivo"},
        {"opcao que consistir nao tem", {"consistir", "--empresa", "001", "--origem", "dalvex"}, 2, "origem"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        const Execucao r = executar(caso.args);
        EXPECT_EQ(r.saida, caso.saida);
        EXPECT_TRUE(r.texto.isEmpty()) << r.texto.toStdString();
        EXPECT_TRUE(r.erros.contains(QString::fromUtf8(caso.trechoDaMensagem))) << r.erros.toStdString();
    }
    EXPECT_TRUE(pontos().isEmpty());
}

} // namespace
