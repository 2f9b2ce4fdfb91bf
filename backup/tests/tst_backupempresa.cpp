/*
 * Google Test suite for the company backup layer built on the archive format. It covers naming
 * rules for archive sets and volumes, which files of a company folder are taken, round trips of
 * backup and restore, multi-volume archives, cancelled and damaged archives, the retention of
 * automatic backups and refusals while another program or workstation is writing. The fixture
 * creates a temporary company with two CARGOS rows, and `DialogoRoteiro` supplies queued answers
 * to the volume prompts.
 */
#include "backup/backupempresa.h"
#include "backup/tarefasbackup.h"
#include "backup/tbackupfile.h"
#include "core/dialogoroteiro.h"
#include "core/pastaprograma.h"
#include "core/storage/travaservidor.h"
#include "core/travaescrita.h"
#include "testsupport/empresatemporaria.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

// Lets gtest print `QString` values in failure messages.
inline void PrintTo(const QString& texto, std::ostream* os) {
    *os << texto.toStdString();
}

using namespace cronvel;
using namespace cronvel::backup;

namespace {

// A fixed date, so set names such as "001_1209" are predictable.
const QDate NoveDeDezembro(2024, 12, 9);

QByteArray ler(const QString& caminho) {
    QFile f(caminho);
    // A missing file reads as a marker text, so comparing it with real contents fails visibly
    // instead of matching empty data.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

void escrever(const QString& caminho, const QByteArray& dados) {
    // Creates the parent folders first, so tests can write nested paths directly.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

storage::Registro cargo(const QString& codigo, const QString& descricao) {
    return {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("DESCRICAO"), descricao}};
}

/// The CARGOS codes of the database of `pasta`, read through a fresh connection, and whether the
/// engine finds the file sound.
struct Conteudo {
    QStringList cargos;
    bool integro = false;
};

// Opens a new connection, so the rows read are those on disk after a restore; an unopenable
// database yields no codes and `integro` false.
Conteudo conteudoDe(const QString& pasta) {
    Conteudo c;
    auto banco = storage::Banco::abrir(pasta, storage::Lugar::Empresa);
    if (!banco)
        return c;
    const auto linhas = banco.valor()->consulta(QStringLiteral("CARGOS"),
                                                QStringLiteral("SELECT CODIGO FROM CARGOS ORDER BY CODIGO"));
    if (linhas)
        for (const auto& r : linhas.valor())
            c.cargos << r.texto(QStringLiteral("CODIGO"));
    c.integro = banco.valor()->verificar(storage::Verificacao::Completa).ok();
    return c;
}

class BackupEmpresaTest : public ::testing::Test {
protected:
    teste::EmpresaTemporaria empresa;
    DialogoRoteiro dialogo;

    // Every test starts from codes "001" and "002".
    void SetUp() override {
        ASSERT_TRUE(empresa.valido());
        ASSERT_TRUE(empresa.banco()->inserir(QStringLiteral("CARGOS"), cargo("001", "GERENTE")).ok());
        ASSERT_TRUE(empresa.banco()->inserir(QStringLiteral("CARGOS"), cargo("002", "AUXILIAR")).ok());
    }
    QString pastaPrograma() { return empresa.programa().pasta(); }
    QString pastaEmpresa() { return empresa.sessao().pastaEmpresa(); }
    QString trabalho() { return pasta::temp(pastaPrograma()); }
    QString arquivoEm(const QString& nome) { return pastaPrograma() + QStringLiteral("/BACKUP/") + nome; }
};

} // namespace

TEST(NomesDeBackup, ConjuntoArquivoEVolume) {
    struct Caso {
        const char* regra;
        QString obtido;
        QString esperado;
    };
    // Each case pairs a naming rule with its result; `SCOPED_TRACE` names the rule on failure.
    const Caso casos[] = {
        {"conjunto padrão: código, _ e MMDD", conjuntoPadrao("001", NoveDeDezembro), "001_1209"},
        {"dia e mês de um dígito", conjuntoPadrao("012", QDate(2025, 3, 5)), "012_0305"},
        {"janela: pasta, separador, conjunto e .001", nomeArquivoBackup("/srv/bk", "copia"),
         "/srv/bk/copia.001"},
        {"janela: pasta já terminada em separador", nomeArquivoBackup("A:\\", "copia"), "A:\\copia.001"},
        {"automático: CAMINHO, código, _, MMDD e .001",
         nomeBackupAutomatico("/p/BACKUP", "001", NoveDeDezembro), "/p/BACKUP/001_1209.001"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        EXPECT_EQ(c.obtido, c.esperado);
    }
}

// Only drive A, with either slash and either case, gets a volume limit of 1400000; every other
// drive and Unix path gets 0.
TEST(NomesDeBackup, VolumesSoNoDriveA) {
    const struct {
        const char* arquivo;
        qint64 volume;
    } casos[] = {
        {"A:\\copia.001", 1400000},
        {"a:/copia.001", 1400000},
        {"/srv/backup/copia.001", 0},
        {"C:\\CRONVEL\\BACKUP\\001_1209.001", 0},
        {"B:\\x.001", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        EXPECT_EQ(tamanhoVolume(QString::fromLatin1(c.arquivo)), c.volume);
    }
}

TEST(NomesDeBackup, ConjuntoQueSaiDaPastaERecusado) {
    const struct {
        const char* conjunto;
        bool aceito;
    } casos[] = {{"copia", true},    {"001_1209", true}, {"", false},     {"  ", false},
                 {"../fora", false}, {"a/b", false},     {"a\\b", false}, {".oculto", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.conjunto);
        EXPECT_EQ(problemaNoConjunto(QString::fromLatin1(c.conjunto)).isEmpty(), c.aceito);
    }
}

// Expects only visible files directly in the folder: no hidden file, journal, subfolder or archive
// volume. The list is in name order and includes the database file.
TEST_F(BackupEmpresaTest, ListaSoArquivosVisiveisDaPastaSemDiariosNemOProprioBackup) {
    escrever(pastaEmpresa() + "/FOTO.TXT", "x");
    escrever(pastaEmpresa() + "/.oculto", "x");
    escrever(pastaEmpresa() + "/cronvel.db-journal", "x");
    escrever(pastaEmpresa() + "/sub/dentro.txt", "x");
    escrever(pastaEmpresa() + "/copia.001", "x");
    escrever(pastaEmpresa() + "/copia.002", "x");
    // A company on a server shows its database as a file while its copy exists; one in a file, always.
    CopiaDoServidor copia(pastaEmpresa());
    ASSERT_TRUE(copia.fazer().ok());
    const QStringList lista = arquivosDaEmpresa(pastaEmpresa(), pastaEmpresa() + "/copia.001");
    EXPECT_EQ(lista, (QStringList{pastaEmpresa() + "/FOTO.TXT", pastaEmpresa() + "/cronvel.db"}));
}

// Deletes the rows and leaves a 512-byte journal beside the database before restoring. The rows
// must come back, and for a file-based database the journal must be gone.
TEST_F(BackupEmpresaTest, BackupERestauracaoDevolvemOsDadosEApagamODiarioVelho) {
    const QString arquivo = arquivoEm("001_1209.001");
    const auto feito = fazerBackup(pastaEmpresa(), arquivo, 0, dialogo);
    ASSERT_TRUE(feito) << feito.erro().toStdString();
    EXPECT_EQ(feito.valor(), FimBackup::Concluido);
    EXPECT_TRUE(QFileInfo::exists(arquivo));
    // Only the archive itself may remain in the BACKUP folder.
    EXPECT_TRUE(QDir(pastaPrograma() + "/BACKUP").entryList(QDir::Hidden | QDir::Files).size() == 1)
        << "no temporary volume left";

    ASSERT_TRUE(
        empresa.banco()->executa(QStringLiteral("CARGOS"), QStringLiteral("DELETE FROM CARGOS")).ok());
    escrever(pastaEmpresa() + "/cronvel.db-journal", QByteArray(512, '\x17'));
    const auto restaurados = restaurarBackup(arquivo, trabalho(), dialogo);
    ASSERT_TRUE(restaurados) << restaurados.erro().toStdString();
    EXPECT_EQ(restaurados.valor(), QStringList{pastaEmpresa() + "/cronvel.db"});
    if (storage::Banco::guardadoEmArquivo(pastaEmpresa(), storage::Lugar::Empresa)) {
        EXPECT_FALSE(QFileInfo::exists(pastaEmpresa() + "/cronvel.db-journal"));
    }
    const Conteudo c = conteudoDe(pastaEmpresa());
    EXPECT_EQ(c.cargos, (QStringList{"001", "002"}));
    EXPECT_TRUE(c.integro);
    // The restore must remove its "restauracao-*" working folders.
    EXPECT_TRUE(QDir(trabalho()).entryList({"restauracao-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
}

// A folder with nothing to back up reports `SemArquivos` and creates no archive.
TEST_F(BackupEmpresaTest, PastaVaziaNaoGravaNada) {
    const QString vazia = pastaPrograma() + "/DADOS/E777";
    ASSERT_TRUE(QDir().mkpath(vazia));
    const auto feito = fazerBackup(vazia, arquivoEm("777_1209.001"), 0, dialogo);
    ASSERT_TRUE(feito);
    EXPECT_EQ(feito.valor(), FimBackup::SemArquivos);
    EXPECT_FALSE(QFileInfo::exists(arquivoEm("777_1209.001")));
}

// The name grows only as far as needed to be free: the day first, then hour and minute, then
// seconds, then a counter, which is "2" here.
TEST(NomesDeBackup, AutomaticoNaoTomaONomeDeUmBackupJaGravado) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QDateTime agora(NoveDeDezembro, QTime(14, 30, 5));
    const struct {
        const char* regra;
        QStringList existentes;
        QString esperado;
    } casos[] = {
        {"o primeiro do dia leva só o dia", {}, "001_1209"},
        {"um backup de outro dia não conta", {"001_1208"}, "001_1209"},
        {"o dia já gravado: o dia e a hora", {"001_1209"}, "001_12091430"},
        {"o mesmo minuto: os segundos", {"001_1209", "001_12091430"}, "001_1209143005"},
        {"o mesmo segundo: um contador",
         {"001_1209", "001_12091430", "001_1209143005"},
         "001_12091430052"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        // Removing the folder itself is fine, since `escrever` recreates it with `mkpath`.
        QDir(pasta.path()).removeRecursively();
        for (const QString& existente : c.existentes)
            escrever(pasta.path() + "/" + existente + ".001", "x");
        EXPECT_EQ(nomeBackupAutomaticoLivre(pasta.path(), "001", agora),
                  pasta.path() + "/" + c.esperado + ".001");
    }
}

// A second automatic backup on the same day must take the name with the hour, leave the first
// archive byte for byte, and each archive must restore its own rows.
TEST_F(BackupEmpresaTest, SegundoAutomaticoDoDiaNaoSubstituiOPrimeiro) {
    Configuracao& config = empresa.sessao().configuracao();
    const QString pastaBackup = pastaPrograma() + "/BACKUP/";
    QDir(pastaBackup).removeRecursively();
    auto primeiro = backupAutomatico(config, pastaEmpresa(), empresa.codigo(),
                                     QDateTime(NoveDeDezembro, QTime(9, 15)), dialogo);
    ASSERT_TRUE(primeiro) << primeiro.erro().toStdString();
    EXPECT_EQ(primeiro.valor(), FimBackup::Concluido);
    const QString doDia = pastaBackup + empresa.codigo() + "_1209.001";
    const QByteArray antes = ler(doDia);
    ASSERT_NE(antes, QByteArray("<ausente>"));

    ASSERT_TRUE(empresa.banco()->inserir(QStringLiteral("CARGOS"), cargo("003", "NOVO")).ok());
    escrever(pastaEmpresa() + "/NOTA.TXT", QByteArray(3000, 'n'));
    auto segundo = backupAutomatico(config, pastaEmpresa(), empresa.codigo(),
                                    QDateTime(NoveDeDezembro, QTime(17, 40)), dialogo);
    ASSERT_TRUE(segundo) << segundo.erro().toStdString();
    EXPECT_EQ(segundo.valor(), FimBackup::Concluido);
    // The earlier archive must still hold the state of its own time.
    EXPECT_EQ(ler(doDia), antes) << "the first backup of the day is kept as it was";
    const QString comHora = pastaBackup + empresa.codigo() + "_12091740.001";
    EXPECT_EQ(QDir(pastaBackup).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QFileInfo(doDia).fileName(), QFileInfo(comHora).fileName()}));

    // Both archives restore their own state.
    const QString destino = pastaPrograma() + "/restaurado";
    ASSERT_TRUE(restaurarBackup(comHora, trabalho(), dialogo, {destino, QString()}));
    EXPECT_EQ(conteudoDe(destino).cargos, (QStringList{"001", "002", "003"}));
    ASSERT_TRUE(restaurarBackup(doDia, trabalho(), dialogo, {destino, QString()}));
    EXPECT_EQ(conteudoDe(destino).cargos, (QStringList{"001", "002"}));
}

// Four archives aged 3, 2, 1 and 9 days sit beside a new timestamped one. Keeping 2 removes
// "001_1208" and "001_1207", newest first. "001_copia" is left however old it is, and the
// timestamped archive counts in the set.
TEST_F(BackupEmpresaTest, BackupsComHoraFicamNoConjuntoDaRetencao) {
    const QString pastaBackup = pastaPrograma() + "/BACKUP/";
    const QDateTime agora = QDateTime::currentDateTime();
    const struct {
        const char* nome;
        int diasAtras;
    } arquivos[] = {{"001_1207", 3}, {"001_1208", 2}, {"001_1209", 1}, {"001_copia", 9}};
    for (const auto& a : arquivos) {
        const QString caminho = pastaBackup + a.nome + ".001";
        escrever(caminho, "x");
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_TRUE(f.setFileTime(agora.addDays(-a.diasAtras), QFileDevice::FileModificationTime));
    }
    const QString novo =
        nomeBackupAutomaticoLivre(pastaBackup, "001", QDateTime(NoveDeDezembro, QTime(18, 5)));
    ASSERT_EQ(novo, pastaBackup + "001_12091805.001");
    ASSERT_EQ(fazerBackup(pastaEmpresa(), novo, 0, dialogo).valor(), FimBackup::Concluido);

    const auto removidos = manterUltimos(novo, 2);
    ASSERT_TRUE(removidos) << removidos.erro().toStdString();
    EXPECT_EQ(removidos.valor(), (QStringList{pastaBackup + "001_1208.001", pastaBackup + "001_1207.001"}));
    EXPECT_EQ(QDir(pastaBackup).entryList(QDir::Files),
              (QStringList{"001_1209.001", "001_12091805.001", "001_copia.001"}));
}

// Defaults are active and the program's BACKUP folder; written values must read back, with the
// active flag stored as "0".
TEST_F(BackupEmpresaTest, ConfiguracaoDoAutomaticoGravadaELidaDeVolta) {
    Configuracao& config = empresa.sessao().configuracao();
    const ConfigBackupAutomatico padrao = ConfigBackupAutomatico::carregar(config);
    EXPECT_TRUE(padrao.ativo);
    EXPECT_EQ(QDir::cleanPath(padrao.caminho), QDir::cleanPath(pastaPrograma() + "/BACKUP"));
    ASSERT_TRUE((ConfigBackupAutomatico{false, "/mnt", "/mnt/copias"}.gravar(config)));
    const ConfigBackupAutomatico lida = ConfigBackupAutomatico::carregar(config);
    EXPECT_FALSE(lida.ativo);
    EXPECT_EQ(lida.drive, "/mnt");
    EXPECT_EQ(lida.caminho, "/mnt/copias");
    EXPECT_EQ(config.ini().lerTexto("BACKUP", "ATIVO"), "0");
}

// With a 1000-byte limit and the volume prompt refused, the run ends `Incompleto`. The earlier
// archive stays as it was and no second volume is left.
TEST_F(BackupEmpresaTest, VolumeRecusadoDeixaOBackupAnteriorIntacto) {
    const QString arquivo = arquivoEm("copia.001");
    ASSERT_TRUE(fazerBackup(pastaEmpresa(), arquivo, 0, dialogo));
    const QByteArray anterior = ler(arquivo);
    QByteArray grande;
    for (int i = 0; i < 60000; ++i)
        grande += char((i * 7919) % 251);
    escrever(pastaEmpresa() + "/GRANDE.BIN", grande);
    dialogo.responder(false);
    const auto feito = fazerBackup(pastaEmpresa(), arquivo, 1000, dialogo);
    ASSERT_TRUE(feito);
    EXPECT_EQ(feito.valor(), FimBackup::Incompleto);
    EXPECT_EQ(ler(arquivo), anterior);
    EXPECT_FALSE(QFileInfo::exists(arquivoEm("copia.002")));
    EXPECT_EQ(QDir(pastaPrograma() + "/BACKUP").entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(BackupEmpresaTest, VariosVolumesVoltamInteiros) {
    // Bytes that do not compress, so that they need several volumes.
    QByteArray grande;
    quint32 semente = 12345;
    for (int i = 0; i < 40000; ++i) {
        semente = semente * 1103515245u + 12345u;
        grande += char(semente >> 24);
    }
    escrever(pastaEmpresa() + "/GRANDE.BIN", grande);
    const QString arquivo = arquivoEm("partes.001");
    // Queues one yes for each volume prompt the backup and the restore may raise.
    for (int i = 0; i < 200; ++i)
        dialogo.responder(true);
    const auto feito = fazerBackup(pastaEmpresa(), arquivo, 20000, dialogo);
    ASSERT_TRUE(feito) << feito.erro().toStdString();
    ASSERT_EQ(feito.valor(), FimBackup::Concluido);
    EXPECT_TRUE(QFileInfo::exists(arquivoEm("partes.002")));
    ASSERT_TRUE(QFile::remove(pastaEmpresa() + "/GRANDE.BIN"));
    const auto restaurados = restaurarBackup(arquivo, trabalho(), dialogo);
    ASSERT_TRUE(restaurados) << restaurados.erro().toStdString();
    EXPECT_EQ(ler(pastaEmpresa() + "/GRANDE.BIN"), grande);
}

// Cutting the last 40 bytes off the archive must make the restore fail without touching the
// database. A missing archive fails with its own message.
TEST_F(BackupEmpresaTest, ArquivoDanificadoNaoAlteraNada) {
    const QString arquivo = arquivoEm("copia.001");
    ASSERT_TRUE(fazerBackup(pastaEmpresa(), arquivo, 0, dialogo));
    QFile f(arquivo);
    ASSERT_TRUE(f.resize(f.size() - 40));
    ASSERT_TRUE(empresa.banco()->inserir(QStringLiteral("CARGOS"), cargo("009", "ATUAL")).ok());
    const QStringList atual = conteudoDe(pastaEmpresa()).cargos;
    ASSERT_TRUE(atual.contains("009"));
    const auto restaurados = restaurarBackup(arquivo, trabalho(), dialogo);
    EXPECT_FALSE(restaurados);
    EXPECT_EQ(conteudoDe(pastaEmpresa()).cargos, atual);
    EXPECT_FALSE(restaurarBackup(arquivoEm("nao-existe.001"), trabalho(), dialogo));
    EXPECT_EQ(restaurarBackup(arquivoEm("nao-existe.001"), trabalho(), dialogo).erro(),
              "O arquivo selecionado não existe!");
}

// Restoring another company's archive must rewrite only that company's folder and leave the open
// company's newer rows alone.
TEST_F(BackupEmpresaTest, RestaurarOutraEmpresaReescreveSoAPastaDela) {
    const QString outra = empresa.programa().criarEmpresa(QStringLiteral("OUTRA LTDA"));
    const QString pastaOutra = pasta::empresa(pastaPrograma(), outra);
    {
        auto banco = storage::Banco::abrir(pastaOutra, storage::Lugar::Empresa);
        ASSERT_TRUE(banco);
        ASSERT_TRUE(banco.valor()->inserir(QStringLiteral("CARGOS"), cargo("050", "DA OUTRA")).ok());
    }
    const QString arquivo = arquivoEm(outra + "_1209.001");
    ASSERT_TRUE(fazerBackup(pastaOutra, arquivo, 0, dialogo));
    {
        auto banco = storage::Banco::abrir(pastaOutra, storage::Lugar::Empresa);
        ASSERT_TRUE(
            banco.valor()->executa(QStringLiteral("CARGOS"), QStringLiteral("DELETE FROM CARGOS")).ok());
    }
    ASSERT_TRUE(empresa.banco()->inserir(QStringLiteral("CARGOS"), cargo("010", "DEPOIS")).ok());
    const QStringList atual = conteudoDe(pastaEmpresa()).cargos;
    const auto restaurados = restaurarBackup(arquivo, trabalho(), dialogo);
    ASSERT_TRUE(restaurados) << restaurados.erro().toStdString();
    EXPECT_EQ(conteudoDe(pastaOutra).cargos, QStringList{"050"});
    EXPECT_EQ(conteudoDe(pastaEmpresa()).cargos, atual) << "the open company is left alone";
}

// Runs only for a database kept in a file. Another connection holds an exclusive transaction with
// no busy wait. The backup must refuse with the "em uso" message and create no archive, then
// succeed once the transaction commits.
TEST_F(BackupEmpresaTest, BancoNoMeioDeUmaGravacaoNaoECopiado) {
    if (!storage::Banco::guardadoEmArquivo(pastaEmpresa(), storage::Lugar::Empresa))
        GTEST_SKIP() << "a server copies the company in one consistent read while others write";
    // Another program holds the database in the middle of writing it.
    const QString conexao = QStringLiteral("escritor-de-teste");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
        db.setDatabaseName(pastaEmpresa() + "/cronvel.db");
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(
            q.exec(QStringLiteral("INSERT INTO CARGOS (CODIGO, DESCRICAO) VALUES ('777', 'PELA METADE')")));
        const auto feito = fazerBackup(pastaEmpresa(), arquivoEm("copia.001"), 0, dialogo);
        ASSERT_FALSE(feito);
        EXPECT_TRUE(
            feito.erro().startsWith(QStringLiteral("O banco de dados está em uso por outro programa")))
            << feito.erro().toStdString();
        EXPECT_FALSE(QFileInfo::exists(arquivoEm("copia.001")));
        ASSERT_TRUE(q.exec(QStringLiteral("COMMIT")));
        db.close();
    }
    QSqlDatabase::removeDatabase(conexao);
    const auto feito = fazerBackup(pastaEmpresa(), arquivoEm("copia.001"), 0, dialogo);
    ASSERT_TRUE(feito) << feito.erro().toStdString();
    EXPECT_EQ(feito.valor(), FimBackup::Concluido);
}

// Runs only for a server-held company. Another workstation's writers' lock is held while four
// operations run, and each must refuse naming the holder's host. The archive, the rows and the
// local lock file stay unchanged.
TEST_F(BackupEmpresaTest, NoServidorBackupERestauracaoRespeitamQuemGravaEmOutraEstacao) {
    if (storage::Banco::guardadoEmArquivo(pastaEmpresa(), storage::Lugar::Empresa))
        GTEST_SKIP() << "a company kept in a file is held by the backup's read (BancoNoMeioDeUmaGravacao...)";
    const QString arquivo = arquivoEm("001_1209.001");
    ASSERT_TRUE(fazerBackup(pastaEmpresa(), arquivo, 0, dialogo));
    const QByteArray gravado = ler(arquivo);
    ASSERT_TRUE(empresa.banco()->inserir(QStringLiteral("CARGOS"), cargo("003", "DEPOIS")).ok());

    // Another workstation, with a program folder of its own (no lock file of it here), is importing
    // into the company: it holds the company's writers' lock on the server.
    const QByteArray esperaAntes = qgetenv("CRONVEL_ESPERA_ESCRITA");
    // The previous value is kept in `esperaAntes` and put back at the end of the test.
    qputenv("CRONVEL_ESPERA_ESCRITA", "300");
    auto outraEstacao =
        storage::TravaServidor::adquirir(pastaEmpresa(), storage::Lugar::Empresa, TravaEscrita::nomeArquivo);
    ASSERT_TRUE(outraEstacao) << outraEstacao.erro().toStdString();
    ASSERT_TRUE(outraEstacao.valor());

    struct Caso {
        const char* operacao;
        std::function<QString()> executar;
    };
    const Caso casos[] = {
        {"backup da janela", [&] {
             const auto feito = fazerBackup(pastaEmpresa(), arquivo, 0, dialogo);
             return feito ? QString() : feito.erro();
         }},
        {"backup sem janela", [&] {
             PedidoBackup pedido;
             pedido.pastaPrograma = pastaPrograma();
             pedido.empresa = empresa.codigo();
             pedido.arquivo = arquivo;
             pedido.hoje = NoveDeDezembro;
             const auto feitos = backupSemJanela(pedido, dialogo);
             return feitos ? QString() : feitos.erro();
         }},
        {"restauração", [&] {
             const auto restaurados = restaurarBackup(arquivo, trabalho(), dialogo);
             return restaurados ? QString() : restaurados.erro();
         }},
        {"restauração da empresa aberta na própria janela", [&] {
             const auto restaurados = restaurarBackup(arquivo, trabalho(), dialogo, {QString(), pastaEmpresa()});
             return restaurados ? QString() : restaurados.erro();
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.operacao);
        const QString recusa = c.executar();
        EXPECT_TRUE(recusa.contains(QStringLiteral("em uso por"))) << recusa.toStdString();
        // who holds it: the program and the workstation of the other connection
        EXPECT_TRUE(recusa.contains(QSysInfo::machineHostName())) << recusa.toStdString();
        EXPECT_EQ(ler(arquivo), gravado) << "the archive is left as it was";
        EXPECT_EQ(conteudoDe(pastaEmpresa()).cargos, (QStringList{"001", "002", "003"}));
        EXPECT_FALSE(QFileInfo::exists(QDir(pastaEmpresa()).filePath(TravaEscrita::nomeArquivo)));
    }

    // Once the other workstation is done, both go through.
    outraEstacao.valor().reset();
    const auto feito = fazerBackup(pastaEmpresa(), arquivo, 0, dialogo);
    ASSERT_TRUE(feito) << feito.erro().toStdString();
    ASSERT_TRUE(empresa.banco()
                    ->executa(QStringLiteral("CARGOS"), QStringLiteral("DELETE FROM CARGOS WHERE CODIGO = '003'"))
                    .ok());
    const auto restaurados = restaurarBackup(arquivo, trabalho(), dialogo);
    EXPECT_TRUE(restaurados) << restaurados.erro().toStdString();
    EXPECT_EQ(conteudoDe(pastaEmpresa()).cargos, (QStringList{"001", "002", "003"}));
    // Leaves the variable as the test found it, unset if it was unset.
    if (esperaAntes.isNull())
        qunsetenv("CRONVEL_ESPERA_ESCRITA");
    else
        qputenv("CRONVEL_ESPERA_ESCRITA", esperaAntes);
}
