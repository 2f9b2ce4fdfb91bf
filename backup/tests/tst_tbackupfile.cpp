/*
 * Tests TBackupFile by running Backup and Restore on real files in a temporary folder, with a
 * scripted DialogoRoteiro standing in for every disk request and warning. Montador builds the
 * expected archive bytes: a header with the title, total uncompressed size and file count, then
 * for each file an entry with its Latin-1 name and date, followed by a segment holding its
 * compressed blocks. An archive ends with a zero integer, or with a "NEXT:DISKnnn" text when it
 * continues in the next volume, which carries no header and starts straight with a segment. Tests
 * compare written bytes with Montador output, round-trip file sets, and feed hand-made or damaged
 * archives to Restore.
 */
#include "backup/datados.h"
#include "backup/lzrw1kh.h"
#include "backup/sistemaarquivos.h"
#include "backup/tbackupfile.h"
#include "core/dialogoroteiro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <random>

// Readable failures for texts.
inline void PrintTo(const QString& texto, std::ostream* os) {
    *os << texto.toStdString();
}

using namespace cronvel;

namespace {

// Restored files are compared with this time exactly, so it must survive the archive's date field
// unchanged.
const QDateTime DataFixa(QDate(2024, 3, 5), QTime(14, 30, 16));
// The damaged-archive error is this prefix followed by the path of the volume being read.
const QString Danificado = QStringLiteral("O arquivo de backup está danificado ou incompleto: ");

// Creates parent folders as needed and sets the modification time, which the restore modes compare
// and round-trip tests check.
void escrever(const QString& caminho, const QByteArray& dados, const QDateTime& data = DataFixa) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(dados), dados.size());
    ASSERT_TRUE(f.flush());
    ASSERT_TRUE(f.setFileTime(data, QFileDevice::FileModificationTime));
}

QByteArray ler(const QString& caminho) {
    QFile f(caminho);
    // An unopened file reads as "<missing>", so an absent file never compares equal to an empty
    // one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The same seed always gives the same bytes, so content can be regenerated for comparison after
// restore; these bytes barely compress.
QByteArray aleatorios(int n, unsigned semente) {
    std::mt19937 gerador(semente);
    QByteArray b(n, '\0');
    for (char& c : b)
        c = char(gerador() & 0xFF);
    return b;
}

// Short CRLF-ended text lines with repeating patterns, which compress well.
QByteArray batidas(int linhas) {
    QByteArray b;
    for (int i = 0; i < linhas; ++i)
        b += QByteArray("05/03/24 ") + QByteArray::number(700 + i % 900).rightJustified(4, '0') + ' ' +
             QByteArray::number(10000 + (i * 37) % 2000) + "\r\n";
    return b;
}

// Zeros with one nonzero byte every 53 positions, which compress very well.
QByteArray paginaDeBanco(int n) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; i += 53)
        b[i] = char((i / 53) % 200);
    return b;
}

/// Composes archive bytes item by item, as the format tables lay them out.
struct Montador {
    QByteArray b;
    // Archive integers are 32-bit little-endian.
    Montador& inteiro(qint32 v) {
        char x[4];
        qToLittleEndian(v, x);
        b.append(x, 4);
        return *this;
    }
    // Texts and blocks carry a 32-bit length prefix.
    Montador& texto(const QByteArray& t) {
        inteiro(qint32(t.size()));
        b += t;
        return *this;
    }
    // For example, cabecalho(12, 2) describes two files totalling 12 bytes, as in the small-layout
    // test.
    Montador& cabecalho(qint32 total, qint32 arquivos) {
        return texto("Backup do Cronvel").inteiro(total).inteiro(arquivos);
    }
    // The name is written as Latin-1 bytes, followed by the date as one 32-bit integer.
    Montador& entrada(const QString& nome, const QDateTime& data = DataFixa) {
        return texto(nome.toLatin1()).inteiro(qint32(paraDataDos(data)));
    }
    // The segment length counts each block with its 4-byte prefix: one 8-byte block gives 12, and
    // no blocks give 0. The "ECS\0" mark comes first.
    Montador& segmento(const QList<QByteArray>& blocos) {
        qint32 soma = 0;
        for (const QByteArray& bloco : blocos)
            soma += 4 + qint32(bloco.size());
        b += QByteArray("ECS\0", 4);
        inteiro(soma);
        for (const QByteArray& bloco : blocos)
            texto(bloco);
        return *this;
    }
};

// For example, base "v" and number 2 give bk/v.002 inside the temporary folder.
QString volumeEm(const QTemporaryDir& tmp, const char* base, int numero) {
    return tmp.filePath(QStringLiteral("bk/%1.%2").arg(QLatin1String(base)).arg(numero, 3, 10, QChar('0')));
}

// A fresh compressor for each piece, giving the bytes the writer is expected to store as one
// block.
QByteArray bloco(const QByteArray& dados) {
    Lzrw1Kh compressor;
    return compressor.comprimir(dados);
}

class TBackupFileTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    DialogoRoteiro dialogo;
    // Declared after dialogo, so it is built once the dialog exists; all its questions and
    // warnings go to that script.
    TBackupFile backup{dialogo};

    // The bk folder must exist, since Backup into a missing folder fails.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(em("bk"))); }
    QString em(const QString& relativo) const { return tmp.filePath(relativo); }
    void gravarArquivo(const QString& relativo, const QByteArray& dados) { escrever(em(relativo), dados); }
};

// Two files: a repetitive 12-byte text stored as one literal expected block, and an empty file
// that gets an empty segment. The total is 12 + 0, and the zero integer marks the end.
TEST_F(TBackupFileTest, LeiauteDeUmArquivoPequeno) {
    escrever(em("dados/a.txt"), "abcabcabcabc");
    escrever(em("dados/vazio.dat"), QByteArray());
    const Resultado<bool> r = backup.Backup({em("dados/*.*")}, em("bk/copia.001"));
    ASSERT_TRUE(r.ok()) << r.erro().toStdString();
    EXPECT_TRUE(r.valor());

    Montador esperado;
    esperado.cabecalho(12, 2)
        .entrada(em("dados/a.txt"))
        .segmento({QByteArray::fromHex("4010006162630036")})
        .entrada(em("dados/vazio.dat"))
        .segmento({})
        .inteiro(0);
    EXPECT_EQ(ler(em("bk/copia.001")).toHex(' ').toStdString(), esperado.b.toHex(' ').toStdString());
    // Everything fits in one volume, so no continuation is written.
    EXPECT_FALSE(QFileInfo::exists(em("bk/copia.002")));
}

// Each case uses its own source folder, target folder and archive, so the cases cannot see each
// other's files.
TEST_F(TBackupFileTest, IdaEVoltaDeConjuntosDeArquivos) {
    struct Arquivo {
        const char* nome;
        QByteArray dados;
    };
    struct Caso {
        const char* nome;
        std::vector<Arquivo> arquivos;
    } casos[] = {
        {"one empty file", {{"vazio.db", {}}}},
        {"punch file and database pages",
         {{"batidas.txt", batidas(4000)}, {"cronvel.db", paginaDeBanco(200000)}, {"vazio.log", {}}}},
        {"pieces on the block boundary",
         {{"b1.bin", aleatorios(32773, 1)},
          {"b2.bin", aleatorios(32774, 2)},
          {"b3.bin", QByteArray(1, 'x')},
          {"b4.bin", QByteArray(65546, 'y')}}},
        {"names with accents", {{"relatório março.txt", batidas(10)}}},
    };
    int indice = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString origem = em(QStringLiteral("origem%1").arg(indice));
        const QString destino = em(QStringLiteral("destino%1").arg(indice));
        const QString arquivo = em(QStringLiteral("bk/conj%1.001").arg(indice++));
        for (const Arquivo& a : caso.arquivos)
            escrever(origem + '/' + QString::fromUtf8(a.nome), a.dados);

        const Resultado<bool> feito = backup.Backup({origem + "/*.*"}, arquivo);
        ASSERT_TRUE(feito.ok()) << feito.erro().toStdString();
        EXPECT_TRUE(feito.valor());
        // Progress must reach 100 at the end of each backup.
        EXPECT_EQ(dialogo.ultimoProgresso(), 100);

        const Resultado<int> restaurados = backup.Restore(arquivo, destino);
        ASSERT_TRUE(restaurados.ok()) << restaurados.erro().toStdString();
        EXPECT_EQ(restaurados.valor(), int(caso.arquivos.size()));
        for (const Arquivo& a : caso.arquivos) {
            const QString alvo = destino + '/' + QString::fromUtf8(a.nome);
            SCOPED_TRACE(alvo.toStdString());
            EXPECT_EQ(ler(alvo), a.dados);
            EXPECT_EQ(QFileInfo(alvo).lastModified(), DataFixa);
        }
    }
    // No case may raise a question or warning.
    EXPECT_TRUE(dialogo.mensagens().isEmpty());
}

// With no target folder, Restore writes each file back to its stored path and recreates the
// removed folders.
TEST_F(TBackupFileTest, SemPastaDestinoVoltaAoCaminhoGuardadoCriandoPastas) {
    gravarArquivo("empresa/E001/cronvel.db", paginaDeBanco(5000));
    gravarArquivo("empresa/E001/vazio.txt", {});
    ASSERT_TRUE(backup.Backup({em("empresa/E001/*.*")}, em("bk/e.001")).ok());
    ASSERT_TRUE(QDir(em("empresa")).removeRecursively());

    const Resultado<int> r = backup.Restore(em("bk/e.001"));
    ASSERT_TRUE(r.ok()) << r.erro().toStdString();
    EXPECT_EQ(r.valor(), 2);
    EXPECT_EQ(ler(em("empresa/E001/cronvel.db")), paginaDeBanco(5000));
    EXPECT_EQ(ler(em("empresa/E001/vazio.txt")), QByteArray());
    EXPECT_EQ(QFileInfo(em("empresa/E001/vazio.txt")).lastModified(), DataFixa);
}

// With RestoreFullPath the whole stored absolute path is appended under the target folder, giving
// alvo followed by the source path.
TEST_F(TBackupFileTest, CaminhoCompletoAbaixoDaPastaDestino) {
    gravarArquivo("origem/sub/x.txt", "conteudo");
    ASSERT_TRUE(backup.Backup({em("origem/sub/x.txt")}, em("bk/x.001")).ok());
    backup.RestoreFullPath = true;
    const Resultado<int> r = backup.Restore(em("bk/x.001"), em("alvo"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor(), 1);
    EXPECT_EQ(ler(em("alvo") + em("origem/sub/x.txt")), QByteArray("conteudo"));
}

// "*.*" also matches the hidden file and the pasta.d folder; only the two files are stored, so two
// come back.
TEST_F(TBackupFileTest, SoArquivosEntramNaLista) {
    gravarArquivo("origem/a.txt", "a");
    gravarArquivo("origem/.oculto", "o");
    QDir().mkpath(em("origem/pasta.d"));
    const Resultado<bool> r = backup.Backup({em("origem/*.*")}, em("bk/l.001"));
    ASSERT_TRUE(r.ok()) << r.erro().toStdString();
    const Resultado<int> n = backup.Restore(em("bk/l.001"), em("alvo"));
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(n.valor(), 2);
    EXPECT_EQ(ler(em("alvo/.oculto")), QByteArray("o"));
}

// The archive's folder is not created, and the error text is fixed.
TEST_F(TBackupFileTest, PastaDoArquivoInexistenteNaoGrava) {
    gravarArquivo("origem/a.txt", "a");
    const Resultado<bool> r = backup.Backup({em("origem/a.txt")}, em("nao/existe/x.001"));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro(), QStringLiteral("Cannot write to archive"));
}

// A missing archive is not an error: it restores nothing and creates no target folder.
TEST_F(TBackupFileTest, ArquivoInexistenteNaoRestauraNada) {
    const Resultado<int> r = backup.Restore(em("nada.001"), em("alvo"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor(), 0);
    EXPECT_FALSE(QFileInfo::exists(em("alvo")));
}

TEST_F(TBackupFileTest, ModosDeRestauracao) {
    const QDateTime antes = DataFixa.addDays(-1);
    const QDateTime depois = DataFixa.addDays(1);
    struct Caso {
        const char* regra;
        TRestoreMode modo;
        // Old copies get the day before DataFixa and new ones the day after, so they compare
        // against the stored date.
        int existente; // 0 missing, -1 older than the stored copy, +1 newer
        bool grava;
    } casos[] = {
        {"all: missing", TRestoreMode::rmAll, 0, true},
        {"all: newer is replaced", TRestoreMode::rmAll, 1, true},
        {"missing: missing", TRestoreMode::rmMissing, 0, true},
        {"missing: existing kept", TRestoreMode::rmMissing, -1, false},
        {"missing or older: older", TRestoreMode::rmMissingOrOlder, -1, true},
        {"missing or older: newer kept", TRestoreMode::rmMissingOrOlder, 1, false},
        {"existing: missing stays missing", TRestoreMode::rmExisting, 0, false},
        {"existing: newer replaced", TRestoreMode::rmExisting, 1, true},
        {"existing older: older", TRestoreMode::rmExistingOlder, -1, true},
        {"existing older: newer kept", TRestoreMode::rmExistingOlder, 1, false},
        {"existing older: missing stays missing", TRestoreMode::rmExistingOlder, 0, false},
    };
    gravarArquivo("origem/f.txt", "guardado");
    ASSERT_TRUE(backup.Backup({em("origem/f.txt")}, em("bk/m.001")).ok());
    // The target file is removed and, if the case needs one, rewritten with the chosen date before
    // each restore. The count is 1 only when the mode let the stored copy be written.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        const QString alvo = em("alvo/f.txt");
        QFile::remove(alvo);
        if (caso.existente != 0)
            escrever(alvo, "local", caso.existente < 0 ? antes : depois);
        backup.RestoreMode = caso.modo;
        const Resultado<int> r = backup.Restore(em("bk/m.001"), em("alvo"));
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.valor(), caso.grava ? 1 : 0);
        // Stored text when written; otherwise the local copy when one existed, or "<missing>" when
        // none did.
        const QByteArray esperado = caso.grava       ? QByteArray("guardado")
                                    : caso.existente ? QByteArray("local")
                                                     : QByteArray("<missing>");
        EXPECT_EQ(ler(alvo), esperado);
    }
}

TEST_F(TBackupFileTest, BlocosLidosAdianteSaemNaOrdemENoVolumeDeCadaUm) {
    // The writer compresses a few pieces ahead; a volume that closes after the second piece still gets
    // the pieces in order, each as its own block, and the third opens the next volume.
    const int b = Lzrw1Kh::TamanhoMaximoBloco;
    // Five pieces of at most one block each, two random and three of text, joined into one file;
    // the expected blocks are each piece compressed alone.
    const QByteArray pedacos[] = {aleatorios(b, 21), aleatorios(b, 22), batidas(2000).left(b),
                                  batidas(2100).right(b), batidas(40)};
    QByteArray arquivo;
    QList<QByteArray> blocos;
    for (const QByteArray& p : pedacos) {
        arquivo += p;
        blocos << bloco(p);
    }
    escrever(em("dados/grande.txt"), arquivo);
    Montador primeiro;
    // The first volume holds the header, the entry and the first two blocks; the continuation text
    // is added after the limit is taken from this size.
    primeiro.cabecalho(qint32(arquivo.size()), 1).entrada(em("dados/grande.txt")).segmento(blocos.mid(0, 2));
    // The volume is full once the second block is in.
    backup.MaxSize = primeiro.b.size() + 100;
    primeiro.texto("NEXT:DISK002");
    // One yes answers the request for disk 2.
    dialogo.responder(true);
    const Resultado<bool> r = backup.Backup({em("dados/*.*")}, em("bk/g.001"));
    ASSERT_TRUE(r.ok()) << r.erro().toStdString();
    EXPECT_TRUE(r.valor());

    Montador segundo;
    // The second volume starts with the segment of the remaining blocks and ends with the end
    // mark.
    segundo.segmento(blocos.mid(2)).inteiro(0);
    EXPECT_EQ(ler(em("bk/g.001")).toHex(' ').toStdString(), primeiro.b.toHex(' ').toStdString());
    EXPECT_EQ(ler(em("bk/g.002")).toHex(' ').toStdString(), segundo.b.toHex(' ').toStdString());
    EXPECT_FALSE(QFileInfo::exists(em("bk/g.003")));
}

TEST_F(TBackupFileTest, VolumesPorTamanhoMaximo) {
    gravarArquivo("origem/a.bin", aleatorios(100000, 3));
    gravarArquivo("origem/b.txt", batidas(300));
    gravarArquivo("origem/c.bin", aleatorios(50000, 4));
    backup.MaxSize = 40000;
    // Ten yes answers are more than this backup will ask for, so the script never runs out.
    for (int i = 0; i < 10; ++i)
        dialogo.responder(true);
    const Resultado<bool> r = backup.Backup({em("origem/*.*")}, em("bk/v.001"));
    ASSERT_TRUE(r.ok()) << r.erro().toStdString();
    ASSERT_TRUE(r.valor());

    const QStringList pedidos = dialogo.textos(DialogoRoteiro::Tipo::Pergunta);
    ASSERT_GE(pedidos.size(), 2);
    // Backup asks in Portuguese, while Restore's request is checked in English below.
    EXPECT_EQ(pedidos[0], QStringLiteral("Por favor, insira o disco 2"));
    EXPECT_EQ(pedidos[1], QStringLiteral("Por favor, insira o disco 3"));
    const QByteArray primeiro = ler(em("bk/v.001"));
    EXPECT_TRUE(primeiro.endsWith(Montador().texto("NEXT:DISK002").b));
    EXPECT_TRUE(ler(em("bk/v.002")).startsWith(QByteArray("ECS\0", 4)));
    // With n requests there are n + 1 volumes; the last one ends with the zero end mark.
    const QString ultimo = volumeEm(tmp, "v", pedidos.size() + 1);
    EXPECT_TRUE(ler(ultimo).endsWith(QByteArray(4, '\0')));
    EXPECT_FALSE(QFileInfo::exists(volumeEm(tmp, "v", pedidos.size() + 2)));
    for (int i = 1; i <= pedidos.size(); ++i)
        EXPECT_LT(QFileInfo(volumeEm(tmp, "v", i)).size(), 40000 + 32778);

    // Restore asks for the later volumes again, so the dialog gets fresh answers.
    dialogo.limpar();
    for (int i = 0; i < 10; ++i)
        dialogo.responder(true);
    const Resultado<int> n = backup.Restore(em("bk/v.001"), em("alvo"));
    ASSERT_TRUE(n.ok()) << n.erro().toStdString();
    EXPECT_EQ(n.valor(), 3);
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Pergunta).value(0),
              QStringLiteral("Please insert disk 2"));
    EXPECT_EQ(ler(em("alvo/a.bin")), aleatorios(100000, 3));
    EXPECT_EQ(ler(em("alvo/b.txt")), batidas(300));
    EXPECT_EQ(ler(em("alvo/c.bin")), aleatorios(50000, 4));
}

TEST_F(TBackupFileTest, ArquivoMaiorQueODiscoLivreAvancaDeVolumeEmVolume) {
    // Each "disk" holds 60 000 bytes; the file is larger than a whole disk.
    backup.EspacoLivre = [this](const QString&) -> qint64 {
        qint64 usado = 0;
        for (int i = 1; QFileInfo::exists(volumeEm(tmp, "d", i)); ++i)
            usado = QFileInfo(volumeEm(tmp, "d", i)).size();
        return 60000 - usado;
    };
    gravarArquivo("origem/grande.bin", aleatorios(150000, 9));
    for (int i = 0; i < 8; ++i)
        dialogo.responder(true);
    const Resultado<bool> r = backup.Backup({em("origem/*.*")}, em("bk/d.001"));
    ASSERT_TRUE(r.ok()) << r.erro().toStdString();
    EXPECT_TRUE(r.valor());
    // 150000 random bytes, at most 49760 per volume, need at least four volumes, so at least three
    // requests.
    EXPECT_GE(dialogo.textos(DialogoRoteiro::Tipo::Pergunta).size(), 3);
    for (int i = 1; QFileInfo::exists(volumeEm(tmp, "d", i)); ++i)
        EXPECT_LE(QFileInfo(volumeEm(tmp, "d", i)).size(), 60000 - 10240);

    dialogo.limpar();
    for (int i = 0; i < 8; ++i)
        dialogo.responder(true);
    const Resultado<int> n = backup.Restore(em("bk/d.001"), em("alvo"));
    ASSERT_TRUE(n.ok()) << n.erro().toStdString();
    EXPECT_EQ(ler(em("alvo/grande.bin")), aleatorios(150000, 9));
}

TEST_F(TBackupFileTest, LimiteMenorQueOCabecalhoAindaAvanca) {
    gravarArquivo("origem/a.bin", aleatorios(40000, 5));
    gravarArquivo("origem/b.bin", aleatorios(40000, 6));
    // A limit of 50 bytes is below the header size, yet the backup must still finish over several
    // volumes and restore both files.
    backup.MaxSize = 50;
    for (int i = 0; i < 10; ++i)
        dialogo.responder(true);
    const Resultado<bool> r = backup.Backup({em("origem/*.*")}, em("bk/t.001"));
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.valor());
    for (int i = 0; i < 10; ++i)
        dialogo.responder(true);
    const Resultado<int> n = backup.Restore(em("bk/t.001"), em("alvo"));
    ASSERT_TRUE(n.ok()) << n.erro().toStdString();
    EXPECT_EQ(n.valor(), 2);
    EXPECT_EQ(ler(em("alvo/b.bin")), aleatorios(40000, 6));
}

TEST_F(TBackupFileTest, CancelarOPedidoDeDisco) {
    gravarArquivo("origem/a.bin", aleatorios(30000, 1));
    gravarArquivo("origem/b.bin", aleatorios(90000, 2));
    backup.MaxSize = 40000;
    for (int i = 0; i < 5; ++i)
        dialogo.responder(true);
    // This archive spans volumes: a.bin ends in the first volume and b.bin continues in later
    // ones.
    ASSERT_TRUE(backup.Backup({em("origem/*.*")}, em("bk/c.001")).valor());

    // Backup: cancelling leaves no end mark and answers false.
    DialogoRoteiro recusa;
    TBackupFile outro(recusa);
    outro.MaxSize = 40000;
    // A single no answers the first disk request of a second backup object.
    recusa.responder(false);
    const Resultado<bool> cancelado = outro.Backup({em("origem/*.*")}, em("bk/x.001"));
    ASSERT_TRUE(cancelado.ok());
    EXPECT_FALSE(cancelado.valor());
    EXPECT_EQ(recusa.textos(DialogoRoteiro::Tipo::Pergunta).size(), 1);
    // The first volume already ends with the continuation text when the refusal comes, so no
    // second volume is made.
    EXPECT_TRUE(ler(em("bk/x.001")).endsWith(Montador().texto("NEXT:DISK002").b));
    EXPECT_FALSE(QFileInfo::exists(em("bk/x.002")));

    // Restore: stops with the files completed so far; the half-read file keeps its former contents.
    escrever(em("alvo/b.bin"), "anterior");
    recusa.responder(false);
    const Resultado<int> n = outro.Restore(em("bk/c.001"), em("alvo"));
    ASSERT_TRUE(n.ok()) << n.erro().toStdString();
    EXPECT_EQ(n.valor(), 1);
    EXPECT_EQ(ler(em("alvo/a.bin")), aleatorios(30000, 1));
    EXPECT_EQ(ler(em("alvo/b.bin")), QByteArray("anterior"));
    EXPECT_EQ(QDir(em("alvo")).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// Volume 2 is moved away, so each yes finds it still missing and the request repeats until the no
// ends the restore.
TEST_F(TBackupFileTest, PedidoDeVolumeRepeteAteOArquivoExistir) {
    gravarArquivo("origem/a.bin", aleatorios(90000, 1));
    backup.MaxSize = 40000;
    dialogo.responder(true);
    ASSERT_TRUE(backup.Backup({em("origem/*.*")}, em("bk/r.001")).valor());
    ASSERT_TRUE(QFile::rename(em("bk/r.002"), em("bk/guardado")));
    dialogo.limpar();
    dialogo.responder(true);
    dialogo.responder(true);
    dialogo.responder(false);
    const Resultado<int> n = backup.Restore(em("bk/r.001"), em("alvo"));
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(n.valor(), 0);
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Pergunta).size(), 3);
    // a.bin spans both volumes, so it is never written.
    EXPECT_FALSE(QFileInfo::exists(em("alvo/a.bin")));
}

// Text after "NEXT:DISK002" does not stop the continuation into h.002.
TEST_F(TBackupFileTest, ContinuacaoReconhecidaPelosNoveCaracteres) {
    const QByteArray parte1 = batidas(20);
    const QByteArray parte2 = batidas(30);
    Montador v1;
    v1.cabecalho(parte1.size() + parte2.size(), 1)
        .entrada("C:\\CRONVEL\\DADOS\\E001\\f.txt")
        .segmento({bloco(parte1)})
        .texto("NEXT:DISK002 extra");
    Montador v2;
    v2.segmento({bloco(parte2)}).inteiro(0);
    escrever(em("bk/h.001"), v1.b);
    escrever(em("bk/h.002"), v2.b);
    dialogo.responder(true);
    backup.RestoreFullPath = true;
    const Resultado<int> n = backup.Restore(em("bk/h.001"), em("alvo"));
    ASSERT_TRUE(n.ok()) << n.erro().toStdString();
    EXPECT_EQ(n.valor(), 1);
    // With RestoreFullPath the drive prefix is dropped and backslashes become folders, so the two
    // parts join into one file under alvo.
    EXPECT_EQ(ler(em("alvo/CRONVEL/DADOS/E001/f.txt")), parte1 + parte2);
}

// The entry whose ".." parts climb out of the target folder is skipped with a warning, while the
// next entry is restored.
TEST_F(TBackupFileTest, CaminhoQueSaiDaPastaDestinoEIgnorado) {
    Montador m;
    m.cabecalho(4, 2)
        .entrada("C:\\..\\..\\fora.txt")
        .segmento({bloco("fora")})
        .entrada("C:\\DADOS\\dentro.txt")
        .segmento({bloco("ok")})
        .inteiro(0);
    escrever(em("bk/p.001"), m.b);
    backup.RestoreFullPath = true;
    const Resultado<int> n = backup.Restore(em("bk/p.001"), em("a/b/alvo"));
    ASSERT_TRUE(n.ok()) << n.erro().toStdString();
    EXPECT_EQ(n.valor(), 1);
    EXPECT_EQ(ler(em("a/b/alvo/DADOS/dentro.txt")), QByteArray("ok"));
    EXPECT_FALSE(QFileInfo::exists(em("fora.txt")));
    EXPECT_FALSE(QFileInfo::exists(em("a/fora.txt")));
    EXPECT_EQ(
        dialogo.textos(DialogoRoteiro::Tipo::Aviso),
        QStringList{QStringLiteral("Arquivo ignorado, caminho inválido no backup: C:\\..\\..\\fora.txt")});
}

TEST_F(TBackupFileTest, ArquivosDanificadosOuTruncados) {
    const QByteArray dados = batidas(3000);
    gravarArquivo("origem/a.txt", dados);
    ASSERT_TRUE(backup.Backup({em("origem/a.txt")}, em("bk/ok.001")).valor());
    const QByteArray bom = ler(em("bk/ok.001"));
    // Title prefix, the 17-character title, then the total and the count.
    const int inicioNome = 4 + 17 + 8;
    // After the name's length prefix and bytes, and the 4-byte date, comes the segment's mark.
    const int marca = inicioNome + 4 + int(em("origem/a.txt").toUtf8().size()) + 4;
    // The first block's length prefix follows the 4-byte mark and the 4-byte segment length.
    const int primeiroBloco = marca + 8;
    const QString volume = em("bk/ruim.001");

    struct Caso {
        const char* regra;
        std::function<QByteArray(QByteArray)> estragar;
        QString erro;
    } casos[] = {
        {"header cut short", [](QByteArray b) { return b.left(10); }, "Cannot read archive"},
        {"title length past the end", [](QByteArray b) { return b.replace(0, 4, "\xff\xff\x00\x00"); },
         "Cannot read archive"},
        {"archive cut inside a block", [=](QByteArray b) { return b.left(primeiroBloco + 100); },
         Danificado + volume},
        {"archive without its end mark", [](QByteArray b) { return b.left(b.size() - 4); },
         Danificado + volume},
        {"segment without its mark", [=](QByteArray b) { return b.replace(marca, 3, "XYZ"); },
         "Invalid archive type"},
        {"negative name length", [=](QByteArray b) { return b.replace(inicioNome, 4, "\x00\x00\x00\x80"); },
         Danificado + volume},
        {"block length beyond a block",
         [=](QByteArray b) { return b.replace(primeiroBloco, 4, "\x00\x00\x01\x00"); }, Danificado + volume},
        {"block length zero", [=](QByteArray b) { return b.replace(primeiroBloco, 4, QByteArray(4, '\0')); },
         Danificado + volume},
        {"unknown block flag",
         [=](QByteArray b) {
             // The byte right after the first block's length gets a value the reader must reject.
             b[primeiroBloco + 4] = '\x41';
             return b;
         },
         Danificado + volume},
        {"segment length larger than its blocks",
         [=](QByteArray b) {
             // Byte marca + 6 is the third byte of the little-endian segment length, so adding one
             // raises the length by 65536.
             b[marca + 6] = char(b[marca + 6] + 1);
             return b;
         },
         Danificado + volume},
    };
    // Every case must fail with its own error while leaving the existing target file as it was.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        escrever(volume, caso.estragar(bom));
        escrever(em("alvo/a.txt"), "anterior");
        const Resultado<int> n = backup.Restore(volume, em("alvo"));
        ASSERT_FALSE(n.ok());
        EXPECT_EQ(n.erro(), caso.erro);
        EXPECT_EQ(ler(em("alvo/a.txt")), QByteArray("anterior"));
    }
}

TEST_F(TBackupFileTest, AtributoDeArquivamento) {
    gravarArquivo("origem/a.txt", "a");
    gravarArquivo("origem/b.txt", "b");
    // a.txt has its flag cleared and is then rewritten with a later date; b.txt is never cleared.
    if (!desligarAtributoArquivo(em("origem/a.txt")))
        GTEST_SKIP() << "the temporary folder's file system keeps no extended attributes";
    escrever(em("origem/a.txt"), "a2", DataFixa.addSecs(60));

    backup.BackupMode = TBackupMode::bmArchiveAttribute;
    // Each backup takes only files whose flag is set and, with SetArchiveFlag, clears it. That is
    // why the second step takes nothing and the third takes only the rewritten b.txt.
    backup.SetArchiveFlag = true;
    struct Passo {
        const char* regra;
        std::function<void()> antes;
        int arquivos;
    } passos[] = {
        {"files never cleared and files changed since are taken", [] {}, 2},
        {"nothing changed: nothing taken", [] {}, 0},
        {"a changed file is taken again", [&] { escrever(em("origem/b.txt"), "b2", DataFixa.addSecs(120)); },
         1},
    };
    int i = 0;
    for (const Passo& passo : passos) {
        SCOPED_TRACE(passo.regra);
        passo.antes();
        // Each step writes a new archive and restores it into its own folder, so the count is the
        // number of files that step took.
        const QString arquivo = em(QStringLiteral("bk/%1.001").arg(i++));
        ASSERT_TRUE(backup.Backup({em("origem/*.*")}, arquivo).valor());
        const Resultado<int> n = backup.Restore(arquivo, em(QStringLiteral("alvo%1").arg(i)));
        ASSERT_TRUE(n.ok());
        EXPECT_EQ(n.valor(), passo.arquivos);
    }
}

} // namespace
