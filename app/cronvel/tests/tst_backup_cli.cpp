// The unattended maintenance commands, run as the real cronvel program: backup, restaurar,
// verificar-backup, recuperar and reindexar.
#include "linhadecomando.h"

#include "core/storage/banco.h"
#include "core/storage/base.h"
#include "core/travaempresa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// Lets GoogleTest show a QString operand of a failed assertion as its UTF-8 text instead of raw
// bytes.
inline void PrintTo(const QString& texto, std::ostream* os) {
    *os << texto.toStdString();
}

namespace {

using namespace cronvel::storage;
using cronvel::TravaEmpresa;
using cronvel::teste::Execucao;

/// Name, contents and modification time of every plain file of a folder (the lock marks left out).
struct Arquivo {
    // The whole contents of the file. For the database entry this holds the text built by
    // linhasDoBanco.
    QByteArray conteudo;
    // The last modification time. It stays a null QDateTime for the database entry, so the
    // database is never compared by its time.
    QDateTime data;
    // Two entries are equal only when both bytes and time match. A Retrato therefore equals
    // another only with the same names, the same contents and the same times.
    bool operator==(const Arquivo&) const = default;
};
using Retrato = QMap<QString, Arquivo>;

/// Every row of every table of the database at `pasta`, in writing order: what its "cronvel.db" holds,
/// whether that is the file itself or the company's schema on a server.
QByteArray linhasDoBanco(const QString& pasta, Lugar lugar) {
    // Abertura::Existente only opens a database that is already there. A missing or unopenable
    // database yields a marker holding the error text, so it compares unequal to a real one and
    // the test goes on.
    auto banco = Banco::abrir(pasta, lugar, Abertura::Existente);
    if (!banco)
        return "<sem banco: " + banco.erro().toUtf8() + '>';
    QByteArray texto;
    // The table list is sorted so the text does not depend on the order tabelas() returns it in.
    QStringList tabelas = banco.valor()->tabelas();
    tabelas.sort();
    for (const QString& tabela : tabelas) {
        texto += tabela.toUtf8() + '\n';
        // ORDER BY rowid gives the rows in the order they were written, so two databases match
        // only with the same rows in the same order.
        const auto linhas = banco.valor()->consulta(tabela, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(tabela));
        // A failed query adds nothing after the table's name line, so that table counts as empty.
        for (const Registro& r : linhas.ok() ? linhas.valor() : QList<Registro>()) {
            // Field names are sorted so column order never matters. Each row becomes "name=value;"
            // pairs ended by a newline.
            QStringList campos = r.campos();
            campos.sort();
            for (const QString& c : campos)
                texto += c.toUtf8() + '=' + r.valor(c).toString().toUtf8() + ';';
            texto += '\n';
        }
    }
    return texto;
}

/// The folder as a restore must give it back. Its database counts by its rows, so that a company on a
/// server and its copy in an archive compare alike; the files, byte for byte with their times.
Retrato retratoDe(const QString& pasta, Lugar lugar = Lugar::Empresa) {
    // Hidden files are listed too. Lock files and the database file are skipped: lock files come
    // and go while the program runs, and the database is compared by rows further down.
    Retrato r;
    for (const QFileInfo& info : QDir(pasta).entryInfoList(QDir::Files | QDir::Hidden)) {
        if (info.fileName().endsWith(".lck") || info.fileName() == QLatin1String(Banco::nomeArquivo))
            continue;
        QFile f(info.absoluteFilePath());
        // EXPECT is used, not ASSERT, because ASSERT_* returns from the function and needs a void
        // return type. An unreadable file still enters the map, with empty contents.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << info.absoluteFilePath().toStdString();
        r.insert(info.fileName(), {f.readAll(), info.lastModified()});
    }
    // The database entry is added only when one exists for this place. A restore that loses it
    // therefore changes the map's keys.
    if (cronvel::storage::existeBanco(pasta, lugar))
        r.insert(QLatin1String(Banco::nomeArquivo), {linhasDoBanco(pasta, lugar), {}});
    return r;
}

// Creates any missing parent folders first. A failed ASSERT here returns only from this helper,
// not from the calling test.
void escrever(const QString& caminho, const QByteArray& conteudo) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

// Append mode needs the file to exist and leaves its bytes untouched. setFileTime works only on an
// open file.
void datar(const QString& caminho, const QDateTime& data) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::Append));
    ASSERT_TRUE(f.setFileTime(data, QFileDevice::FileModificationTime));
}

/// Overwrites `bytes` at `posicao` of a file.
void remendar(const QString& caminho, qint64 posicao, const QByteArray& bytes) {
    // ReadWrite without Truncate keeps the rest of the file, so only the given bytes change.
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(posicao));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Returns an empty array when the file cannot be opened.
QByteArray ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Dates of the backed-up files fall on even seconds: the archive keeps them in two-second steps.
const QDateTime dataDosArquivos(QDate(2024, 3, 5), QTime(10, 20, 30));

/// A program folder with company 001 made by `cronvel empresa criar`, some punches in its database, a
/// text file that does not compress and an empty file beside it, all dated `dataDosArquivos`.
class ComandosBackup : public ::testing::Test {
protected:
    // The order matters. Punches and files are written before datar runs, because every later
    // write would move cronvel.db's or the file's modification time away from dataDosArquivos.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The company is made through the real command. That the program prints "001" proves it is
        // the first company of a fresh folder.
        const Execucao criada = executar({"empresa", "criar", "--razao", "Backup Ltda"});
        ASSERT_EQ(criada.saida, 0) << criada.erros.toStdString();
        ASSERT_EQ(criada.texto, "001\n");
        inserirPontos(3000);
        QByteArray ruido(60000, '\0');
        // A fixed seed makes the 60000 random bytes the same on every run while staying
        // incompressible, so the volume counts the tests check are stable.
        QRandomGenerator gerador(17);
        for (char& c : ruido)
            c = char(gerador.bounded(256));
        escrever(pastaEmpresa() + "/NOTAS.TXT", ruido);
        // An empty file covers the case of an entry with no data blocks.
        escrever(pastaEmpresa() + "/VAZIO.TXT", {});
        for (const char* nome : {"cronvel.db", "NOTAS.TXT", "VAZIO.TXT"})
            datar(pastaEmpresa() + '/' + nome, dataDosArquivos);
    }

    // The program folder sits inside the temporary folder, so each test starts from nothing.
    QString pasta() const { return dir.path() + "/programa"; }
    QString pastaEmpresa() const { return pasta() + "/DADOS/E001"; }
    QString emDir(const QString& nome) const { return dir.path() + '/' + nome; }

    Execucao executar(QStringList args) const {
        // Each run reads the CRONVEL.INI of this temporary folder, so no settings carry over
        // between tests.
        return cronvel::teste::executarCronvel(pasta(), dir.path() + "/CRONVEL.INI", std::move(args));
    }

    // Writes four punches per day starting on the first day of 2024. i / 4 picks the day and i % 4
    // adds 0, 37, 74 or 111 minutes. For example, i = 6 gives the second day at 08:14, and 3000
    // punches fill 750 days.
    void inserirPontos(int quantos, const QString& matricula = "00123") {
        auto banco = Banco::abrir(pastaEmpresa(), Lugar::Empresa);
        ASSERT_TRUE(banco);
        // All rows go in under one transaction. A failed insert returns before confirmar, so none
        // of the batch is committed.
        Transacao t(*banco.valor());
        for (int i = 0; i < quantos; ++i)
            ASSERT_TRUE(banco.valor()
                            ->inserir("PONTOS", {{"MATRICULA", matricula},
                                                 {"DIA", QDate(2024, 1, 1).addDays(i / 4)},
                                                 {"HORABATIDA",
                                                  QTime(7, 0).addSecs(60 * 37 * (i % 4)).toString("hh:mm")}})
                            .ok());
        ASSERT_TRUE(t.confirmar());
    }

    /// Backs company 001 up into `arquivo` with the extra options; the volume lines printed.
    QStringList fazerBackup(const QString& arquivo, QStringList extras = {}) {
        // Extra options are appended after the fixed ones. A non-zero exit is reported, but the
        // printed lines are still returned.
        const Execucao r = executar(QStringList{"backup", "--empresa", "001", "--arquivo", arquivo} + extras);
        EXPECT_EQ(r.saida, 0) << r.erros.toStdString();
        // The program prints one "path<TAB>size" line per volume, so the list's length is the
        // number of volumes.
        return r.texto.split('\n', Qt::SkipEmptyParts);
    }

    // Removed with all its contents when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(ComandosBackup, BackupERestauracaoNumaPastaVaziaDaoOsMesmosArquivos) {
    const Retrato original = retratoDe(pastaEmpresa());
    // QMap keys come out sorted, and uppercase names sort before "cronvel.db".
    ASSERT_EQ(original.keys(), (QStringList{"NOTAS.TXT", "VAZIO.TXT", "cronvel.db"}));

    // Without --arquivo the archive takes the automatic backup's name in [BACKUP] CAMINHO.
    const Execucao feito = executar({"backup", "--empresa", "001"});
    ASSERT_EQ(feito.saida, 0) << feito.erros.toStdString();
    // The automatic name is the company code, an underscore and the current month and day with two
    // digits each, with the first volume ending ".001", inside the program's BACKUP folder.
    const QString arquivo = pasta() + "/BACKUP/001_" + QDate::currentDate().toString("MMdd") + ".001";
    EXPECT_EQ(feito.texto, QString("%1\t%2\n").arg(arquivo).arg(QFileInfo(arquivo).size()));

    const QString destino = emDir("restaurado");
    ASSERT_TRUE(QDir().mkpath(destino));
    const Execucao restaurado = executar({"restaurar", "--arquivo", arquivo, "--destino", destino});
    ASSERT_EQ(restaurado.saida, 0) << restaurado.erros.toStdString();
    // A restore prints each restored file's path, then the closing message.
    EXPECT_EQ(restaurado.texto,
              QString("%1/NOTAS.TXT\n%1/VAZIO.TXT\n%1/cronvel.db\nArquivo restaurado!\n").arg(destino));
    EXPECT_EQ(retratoDe(destino), original);
    // Making the backup must not have changed the company's own folder.
    EXPECT_EQ(retratoDe(pastaEmpresa()), original);
}

TEST_F(ComandosBackup, VolumesPequenosSaoVerificadosERestauradosIguais) {
    const Retrato original = retratoDe(pastaEmpresa());
    const QString arquivo = emDir("bk/001_0305.001");
    const QStringList volumes = fazerBackup(arquivo, {"--volume", "20000"});
    // With 20000-byte volumes, 60000 incompressible bytes plus the database need at least four
    // volumes.
    ASSERT_GE(volumes.size(), 4) << volumes.join('\n').toStdString();
    for (int n = 0; n < volumes.size(); ++n) {
        // Volume n is named with a three-digit suffix: the first is ".001", the tenth ".010".
        const QString esperado = emDir(QString("bk/001_0305.%1").arg(n + 1, 3, 10, QChar('0')));
        EXPECT_EQ(volumes[n], QString("%1\t%2").arg(esperado).arg(QFileInfo(esperado).size()));
        // The limit is checked before each block, so a volume passes it by less than one block.
        EXPECT_LE(QFileInfo(esperado).size(), 20000 + 32778);
    }

    const Execucao verificado = executar({"verificar-backup", "--arquivo", arquivo});
    ASSERT_EQ(verificado.saida, 0) << verificado.erros.toStdString();
    const QString data = dataDosArquivos.toString("dd/MM/yyyy hh:mm:ss");
    // The database travels as a file: on a server it is the copy made for the archive, dated then.
    const QString banco = pastaEmpresa() + "/cronvel.db";
    // When the database is the file itself, its size and date are known here. On a server they are
    // taken from the check's third output line, which describes the copy written into the archive.
    const bool emArquivo = Banco::guardadoEmArquivo(pastaEmpresa(), Lugar::Empresa);
    const qint64 tamanho = emArquivo ? QFileInfo(banco).size()
                                   : verificado.texto.section('\n', 2, 2).section('\t', 1, 1).toLongLong();
    const QString dataDoBanco = emArquivo ? data : verificado.texto.section('\n', 2, 2).section('\t', 2, 2);
    EXPECT_GT(tamanho, 0);
    // The check lists each file as "path<TAB>size<TAB>date", then a summary. Its total is 60000 +
    // 0 + the database size, and it counts the same volumes the backup printed.
    EXPECT_EQ(verificado.texto,
              QString("%1/NOTAS.TXT\t60000\t%2\n%1/VAZIO.TXT\t0\t%2\n%1/cronvel.db\t%3\t%6\n"
                      "Backup íntegro: 3 arquivo(s), %4 bytes, %5 volume(s).\n")
                  .arg(pastaEmpresa(), data)
                  .arg(tamanho)
                  .arg(60000 + tamanho)
                  .arg(volumes.size())
                  .arg(dataDoBanco));

    const QString destino = emDir("restaurado");
    const Execucao restaurado = executar({"restaurar", "--arquivo", arquivo, "--destino", destino});
    ASSERT_EQ(restaurado.saida, 0) << restaurado.erros.toStdString();
    // A restore from small volumes gives back the same folder as the original.
    EXPECT_EQ(retratoDe(destino), original);
}

TEST_F(ComandosBackup, ArquivoDanificadoNaoMudaNadaEVerificacaoApontaOLugar) {
    const QString pristino = emDir("bk/001_0305.001");
    const QStringList volumes = fazerBackup(pristino, {"--volume", "20000"});
    ASSERT_GE(volumes.size(), 4);
    const int ultimo = int(volumes.size());
    const QByteArray primeiro = ler(pristino);
    // Finds the first segment marker in the first volume. The damage cases below patch that marker
    // and the length field 8 bytes after it.
    const qint64 segmento = primeiro.indexOf(QByteArray("ECS\0", 4));
    ASSERT_GT(segmento, 0);
    // The data now differ from the archive, so that any file a refused restore replaced would show.
    inserirPontos(10, "00999");
    const Retrato atual = retratoDe(pastaEmpresa());

    // Builds the path of volume n of the damaged set inside a given folder.
    const auto volume = [](const QString& pasta, int n) {
        return QString("%1/001_0305.%2").arg(pasta).arg(n, 3, 10, QChar('0'));
    };
    const auto nomeDe = [](int n) { return QString("001_0305.%1").arg(n, 3, 10, QChar('0')); };
    // Each case damages a copy of the set in its own way. lugar gives the text that both the check
    // and the restore must report about where the damage was found.
    const struct {
        const char* regra;
        std::function<void(const QString& pasta)> danificar;
        std::function<QString(const QString& pasta)> lugar; ///< what the check says of the place
    } casos[] = {
        {"último volume truncado",
         [&](const QString& p) { QFile(volume(p, ultimo)).resize(QFileInfo(volume(p, ultimo)).size() - 7); },
         [&](const QString& p) { return QString("volume %1/%2, posição").arg(p, nomeDe(ultimo)); }},
        {"volume do meio ausente", [&](const QString& p) { QFile::remove(volume(p, 2)); },
         [&](const QString& p) { return QString("falta o volume %1/%2").arg(p, nomeDe(2)); }},
        {"marca de segmento danificada", [&](const QString& p) { remendar(volume(p, 1), segmento, "XCS"); },
         [&](const QString& p) {
             // The message names the volume, the byte offset of the marker and the file being read
             // when it was met.
             return QString("marca de segmento ausente ou danificada (volume %1/%2, posição %3, arquivo "
                            "%4/NOTAS.TXT)")
                 .arg(p, nomeDe(1), QString::number(segmento), pastaEmpresa());
         }},
        {"comprimento de bloco danificado",
         [&](const QString& p) { remendar(volume(p, 1), segmento + 8, QByteArray("\xFF\xFF\x00\x00", 4)); },
         [&](const QString& p) {
             return QString("comprimento de bloco inválido (65535) (volume %1/%2, posição %3, arquivo "
                            "%4/NOTAS.TXT, "
                            "bloco 1)")
                 .arg(p, nomeDe(1), QString::number(segmento + 8), pastaEmpresa());
         }},
    };
    int numero = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        // Each case gets a fresh copy in a new folder, so damage from earlier cases never adds up.
        const QString copia = emDir(QString("danificado%1").arg(++numero));
        ASSERT_TRUE(QDir().mkpath(copia));
        for (int n = 1; n <= ultimo; ++n)
            ASSERT_TRUE(QFile::copy(volume(emDir("bk"), n), volume(copia, n)));
        caso.danificar(copia);

        // The check is given the first volume and finds the others from it. It must exit with 1
        // and name the damaged place.
        const Execucao verificado = executar({"verificar-backup", "--arquivo", volume(copia, 1)});
        EXPECT_EQ(verificado.saida, 1);
        EXPECT_TRUE(verificado.erros.contains(caso.lugar(copia))) << verificado.erros.toStdString();

        // Without --destino the restore targets the company itself. It must refuse, and the
        // company must keep the newer punches added after the backup.
        const Execucao restaurado = executar({"restaurar", "--arquivo", volume(copia, 1)});
        EXPECT_EQ(restaurado.saida, 1);
        EXPECT_FALSE(restaurado.erros.isEmpty());
        EXPECT_TRUE(restaurado.erros.contains(caso.lugar(copia))) << restaurado.erros.toStdString();
        EXPECT_FALSE(restaurado.texto.contains("Arquivo restaurado!"));
        EXPECT_EQ(retratoDe(pastaEmpresa()), atual);

        const QString destino = emDir(QString("destino%1").arg(numero));
        ASSERT_TRUE(QDir().mkpath(destino));
        // A refused restore into an empty folder must leave it empty, so no file is written before
        // the whole set has been read.
        EXPECT_EQ(executar({"restaurar", "--arquivo", volume(copia, 1), "--destino", destino}).saida, 1);
        EXPECT_TRUE(QDir(destino).isEmpty());
    }
}

TEST_F(ComandosBackup, ManterDoisApagaOsBackupsMaisAntigosDoMesmoConjunto) {
    const QDateTime agora = QDateTime::currentDateTime();
    // The 20000-byte limit makes this backup span several volumes, so removing it must also remove
    // its later volumes.
    fazerBackup(emDir("bk/001_0101.001"), {"--volume", "20000"});
    ASSERT_TRUE(QFile::exists(emDir("bk/001_0101.003")));
    // Only the first volume of each set is given an age here. The oldest of the three backups is
    // the one dated two days back.
    datar(emDir("bk/001_0101.001"), agora.addDays(-2));
    fazerBackup(emDir("bk/001_0102.001"));
    datar(emDir("bk/001_0102.001"), agora.addDays(-1));
    // Names outside the set are never touched.
    escrever(emDir("bk/002_0101.001"), "outro");
    escrever(emDir("bk/001_copia.001"), "outro");
    datar(emDir("bk/002_0101.001"), agora.addDays(-9));
    datar(emDir("bk/001_copia.001"), agora.addDays(-9));

    // With --manter 2 and three backups of the same company in the folder, the oldest whole set
    // goes, and removal is reported as the last printed line.
    const QStringList linhas = fazerBackup(emDir("bk/001_0103.001"), {"--manter", "2"});
    EXPECT_EQ(linhas.last(), "Backup antigo removido: " + emDir("bk/001_0101.001"));
    QStringList restantes = QDir(emDir("bk")).entryList(QDir::Files, QDir::Name);
    // Every volume of the removed set is gone. The old files named outside the company's set are
    // kept even though they are older.
    EXPECT_EQ(restantes, (QStringList{"001_0102.001", "001_0103.001", "001_copia.001", "002_0101.001"}));

    const Execucao sobreNomeLivre =
        executar({"backup", "--empresa", "001", "--arquivo", emDir("bk/copia.001"), "--manter", "2"});
    EXPECT_EQ(sobreNomeLivre.saida, 1);
    EXPECT_TRUE(sobreNomeLivre.erros.contains("--manter")) << sobreNomeLivre.erros.toStdString();
}

TEST_F(ComandosBackup, RestauracaoDeEmpresaAbertaEmOutroProgramaERecusada) {
    const QString arquivo = emDir("bk/001_0305.001");
    fazerBackup(arquivo);
    const Retrato doBackup = retratoDe(pastaEmpresa());
    inserirPontos(10, "00999");
    const Retrato atual = retratoDe(pastaEmpresa());
    // The added punches must differ from the backup, or the checks below could not tell a refused
    // restore from a completed one.
    ASSERT_NE(atual, doBackup);

    {
        // This test process holds the company's lock while the program runs as another process.
        TravaEmpresa aberta(pastaEmpresa());
        ASSERT_TRUE(aberta.adquirir().ok());
        const Execucao recusada = executar({"restaurar", "--arquivo", arquivo});
        EXPECT_EQ(recusada.saida, 1);
        // The refusal names the process and computer holding the lock, here this test's own.
        EXPECT_TRUE(recusada.erros.contains(QString("processo %1, computador %2")
                                                .arg(QCoreApplication::applicationPid())
                                                .arg(QSysInfo::machineHostName())))
            << recusada.erros.toStdString();
        EXPECT_TRUE(recusada.erros.contains("Nenhum arquivo foi alterado.")) << recusada.erros.toStdString();
        EXPECT_EQ(retratoDe(pastaEmpresa()), atual);

        // Reindexing also needs the company free and is refused while the lock is held.
        const Execucao reindexacao = executar({"reindexar", "--empresa", "001"});
        EXPECT_EQ(reindexacao.saida, 1);
        EXPECT_TRUE(reindexacao.erros.contains("em uso")) << reindexacao.erros.toStdString();
    }

    // The lock is released when the block ends, so the same restore now succeeds.
    const Execucao restaurado = executar({"restaurar", "--arquivo", arquivo});
    ASSERT_EQ(restaurado.saida, 0) << restaurado.erros.toStdString();
    EXPECT_EQ(retratoDe(pastaEmpresa()), doBackup);
    // A successful restore leaves no lock file behind in the company folder.
    EXPECT_FALSE(QFile::exists(pastaEmpresa() + "/empresa.lck"));
}

TEST_F(ComandosBackup, TodasGravaCadaEmpresaEOBancoDoPrograma) {
    ASSERT_EQ(executar({"empresa", "criar", "--razao", "Segunda Ltda"}).texto, "002\n");
    // "todas" writes one archive per company in code order, then one for the program database
    // named PROGRAMA_ with the same month and day.
    const Execucao feito = executar({"backup", "--empresa", "todas"});
    ASSERT_EQ(feito.saida, 0) << feito.erros.toStdString();
    const QString mmdd = QDate::currentDate().toString("MMdd");
    QStringList caminhos;
    for (const QString& linha : feito.texto.split('\n', Qt::SkipEmptyParts))
        caminhos << linha.section('\t', 0, 0);
    const QString pastaBackup = pasta() + "/BACKUP/";
    EXPECT_EQ(caminhos,
              (QStringList{pastaBackup + "001_" + mmdd + ".001", pastaBackup + "002_" + mmdd + ".001",
                           pastaBackup + "PROGRAMA_" + mmdd + ".001"}));

    const QString destino = emDir("programa-novo");
    ASSERT_EQ(executar({"restaurar", "--arquivo", caminhos.last(), "--destino", destino}).saida, 0);
    // The program archive restores the program database with the same rows, and only that file.
    EXPECT_EQ(linhasDoBanco(destino, Lugar::Programa), linhasDoBanco(pasta(), Lugar::Programa));
    EXPECT_EQ(QDir(destino).entryList(QDir::Files), QStringList{"cronvel.db"});
}

TEST_F(ComandosBackup, RecuperarEReindexar) {
    auto banco = Banco::abrir(pastaEmpresa(), Lugar::Empresa);
    ASSERT_TRUE(banco);
    // Registers 00123 as an active employee, so the punches of 00123 in the file can be accepted.
    ASSERT_TRUE(banco.valor()
                    ->inserir("ARQUIVO", {{"NOM_USER", "ANA"}, {"DES_DOCTO", "00123"}, {"ATIVO", true}})
                    .ok());
    // Four lines: two punches of 00123, one of 55555 (never registered) and one on 31/02, a date
    // that does not exist.
    escrever(pasta() + "/REGANT/2403051430.res", "05/03/24 07:58 00123\r\n05/03/24 12:01 00123\r\n"
                                                 "05/03/24 12:02 55555\r\n31/02/24 12:00 00123\r\n");
    // Counts only the two punches the file should add. A failed query returns -1, so it never
    // equals an expected count.
    const auto contar = [&banco] {
        const auto linhas = banco.valor()->consulta(
            "PONTOS",
            "SELECT COUNT(*) AS N FROM PONTOS WHERE DIA = '2024-03-05' AND HORABATIDA IN ('07:58', '12:01')");
        return linhas && !linhas.valor().isEmpty() ? linhas.valor().first().inteiro("N") : -1;
    };
    ASSERT_EQ(contar(), 0);
    // The relative path is resolved against the program folder, as the printed path shows.
    const Execucao recuperado =
        executar({"recuperar", "--empresa", "001", "--arquivo", "REGANT/2403051430.res"});
    ASSERT_EQ(recuperado.saida, 0) << recuperado.erros.toStdString();
    // The summary counts 2 valid, 1 invalid and 1 ignored record for the four lines, followed by a
    // line of 67 asterisks.
    EXPECT_EQ(recuperado.texto, QString("Arquivo \"%1/REGANT/2403051430.res\"\nRegistros válidos: 2\n"
                                        "Registros inválidos: 1\nRegistros ignorados: 1\n\n%2\n\n")
                                    .arg(pasta(), QString(67, '*')));
    EXPECT_EQ(contar(), 2);

    const Execucao ausente =
        executar({"recuperar", "--empresa", "001", "--arquivo", "REGANT/2401010000.res"});
    // A missing file is a refusal (exit 1) whose message names the file.
    EXPECT_EQ(ausente.saida, 1);
    EXPECT_TRUE(ausente.erros.contains("2401010000.res")) << ausente.erros.toStdString();

    const Execucao reindexado = executar({"reindexar", "--empresa", "001"});
    ASSERT_EQ(reindexado.saida, 0) << reindexado.erros.toStdString();
    // Reindexing prints "Arquivo" first, then names including TURNOS, then the closing message.
    const QStringList tabelas = reindexado.texto.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(tabelas.isEmpty());
    EXPECT_EQ(tabelas.first(), "Arquivo");
    EXPECT_EQ(tabelas.last(), "Reindexação Concluída!");
    EXPECT_TRUE(tabelas.contains("TURNOS"));
}

TEST_F(ComandosBackup, UsoIncorretoSaiComDoisERecusaComUm) {
    // Exit code 2 means the options themselves are wrong. Exit code 1 means well-formed options
    // the program then refused, such as an unknown company or a missing archive.
    const struct {
        const char* regra;
        QStringList args;
        int saida;
        const char* trecho;
    } casos[] = {
        {"backup sem empresa", {"backup"}, 2, "--empresa"},
        {"volume que não é número", {"backup", "--empresa", "001", "--volume", "muito"}, 2, "--volume"},
        {"volume zero", {"backup", "--empresa", "001", "--volume", "0"}, 2, "--volume"},
        {"manter negativo", {"backup", "--empresa", "001", "--manter", "-1"}, 2, "--manter"},
        {"arquivo com todas", {"backup", "--empresa", "todas", "--arquivo", "x.001"}, 2, "--arquivo"},
        {"empresa desconhecida", {"backup", "--empresa", "999"}, 1, "999"},
        {"restaurar sem arquivo", {"restaurar"}, 2, "--arquivo"},
        {"restaurar arquivo ausente",
         {"restaurar", "--arquivo", "/nao/ha.001"},
         1,
         "O arquivo selecionado não existe!"},
        {"verificar sem arquivo", {"verificar-backup"}, 2, "--arquivo"},
        {"verificar arquivo ausente", {"verificar-backup", "--arquivo", "/nao/ha.001"}, 1, "não existe"},
        {"recuperar sem arquivo", {"recuperar", "--empresa", "001"}, 2, "--arquivo"},
        {"reindexar sem empresa", {"reindexar"}, 2, "--empresa"},
        {"opção que restaurar não tem",
         {"restaurar", "--arquivo", "x.001", "--empresa", "001"},
         2,
         "empresa"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        const Execucao r = executar(caso.args);
        EXPECT_EQ(r.saida, caso.saida);
        EXPECT_TRUE(r.erros.contains(QString::fromUtf8(caso.trecho))) << r.erros.toStdString();
    }
}

} // namespace
