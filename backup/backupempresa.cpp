/*
 * Builds and restores company backups in the TBackupFile archive format, spread over volumes
 * numbered .001 onward. For a backup, fazerBackup first takes the company's writer lock when its
 * database is on a server, then copies that database into a file in the folder through
 * CopiaDoServidor, which removes the file again when destroyed. It then lists the folder's files
 * without journals, in-use marks or the archive's own volumes. fazerBackupDosArquivos holds each
 * file database in a read transaction while it writes the volumes under a temporary name and
 * renames them over the destination. restaurarBackup unpacks into a work folder, takes the in-use
 * marks of the folders it will write, loads server databases by copying tables, and puts every
 * other file beside its place before renaming any of them in.
 */
#include "backupempresa.h"

#include "tbackupfile.h"
#include "textoansi.h"

#include "core/storage/banco.h"
#include "core/storage/base.h"
#include "core/storage/copia.h"
#include "core/travaempresa.h"
#include "core/travaescrita.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace cronvel::backup {

namespace {

// Ini section holding the automatic backup's settings, written by ConfigBackupAutomatico::gravar.
const QString SECAO = QStringLiteral("BACKUP");
// Suffixes of SQLite's rollback journal and of its write-ahead log and shared-memory files.
const QStringList sufixosDiario{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
// Volume numbers run from 1 to 999 in the three-digit suffix. Counting and removal of volumes
// never go past this one.
constexpr int ultimoVolume = 999;

// Only the file name is compared, so the database file of any folder matches.
bool ehBanco(const QString& caminho) {
    return QFileInfo(caminho).fileName() == QLatin1String(storage::Banco::nomeArquivo);
}

// The marks of a folder in use: the company's, its batch writer's and the running program's
// single-instance guard.
const QStringList marcasDeUso{QLatin1String(TravaEmpresa::nomeArquivo), QLatin1String(TravaEscrita::nomeArquivo),
                              QStringLiteral("cronvel.lck")};

/// A mark of a folder in use, including the guard of each workstation sharing a program folder whose
/// tables are on a server ("cronvel-<estação>.lck").
bool ehMarcaDeUso(const QString& nome) {
    return marcasDeUso.contains(nome) ||
           (nome.startsWith(QLatin1String("cronvel-")) && nome.endsWith(QLatin1String(".lck")));
}

// True for the database file's name followed by "-journal", "-wal" or "-shm". The same suffixes on
// any other name do not match.
bool ehDiarioDeBanco(const QString& nome) {
    for (const QString& sufixo : sufixosDiario)
        if (nome.endsWith(sufixo) && ehBanco(nome.chopped(sufixo.size())))
            return true;
    return false;
}

/// Holds each database of a list against writers for its lifetime: a read transaction keeps other
/// connections from committing, and opening it first rolls back any transaction left half-written.
class TravaBancos {
public:
    // Succeeds without holding anything when the folder's company database is not kept in a file.
    // Otherwise the database and its transaction stay in m_itens until this object is destroyed.
    Status travar(const QString& arquivo) {
        // A database on a server is copied in one consistent read (CopiaDoServidor), not locked here.
        if (!storage::Banco::guardadoEmArquivo(QFileInfo(arquivo).absolutePath(), storage::Lugar::Empresa))
            return {};
        auto banco = storage::Banco::abrir(QFileInfo(arquivo).absolutePath(), storage::Lugar::Empresa);
        if (!banco)
            return Status::falha(banco.erro());
        Item item;
        item.banco = banco.valor();
        // Another program's commit takes milliseconds; one that holds the file longer is reported.
        item.banco->consulta(QString(), QStringLiteral("PRAGMA busy_timeout = 1500"));
        item.transacao = std::make_unique<storage::Transacao>(*item.banco);
        // A read inside the transaction must succeed. If the transaction did not start, or this
        // read fails after the wait, the file is reported as in use by another program, and
        // nothing is added for it.
        const auto leitura =
            item.banco->consulta(QString(), QStringLiteral("SELECT COUNT(*) AS N FROM sqlite_master"));
        if (!item.transacao->iniciada() || !leitura)
            return Status::falha(QStringLiteral("O banco de dados está em uso por outro programa: %1\n\n%2")
                                     .arg(QDir::toNativeSeparators(arquivo), leitura.erro()));
        m_itens.push_back(std::move(item));
        return {};
    }

private:
    // The transaction is built on *banco and is ended before its database in the destructor. The
    // move constructor is declared by hand because a user-declared destructor would otherwise
    // suppress it, and the vector needs it to grow.
    struct Item {
        std::shared_ptr<storage::Banco> banco;
        std::unique_ptr<storage::Transacao> transacao; // released before its database
        Item() = default;
        Item(Item&&) = default;
        ~Item() { transacao.reset(); }
    };
    std::vector<Item> m_itens;
};

/// The place of a folder's database on a server: the company's or, failing that, the program folder's;
/// nothing when the folder keeps its database in its own file.
std::optional<storage::Lugar> lugarNoServidor(const QString& pasta) {
    for (const storage::Lugar lugar : {storage::Lugar::Empresa, storage::Lugar::Programa})
        if (!storage::Banco::guardadoEmArquivo(pasta, lugar))
            return lugar;
    return std::nullopt;
}

} // namespace

// Succeeds with an empty pointer when the company's database is not on a server. Otherwise it
// takes the writers' lock, named by the folder name minus its first character: "E001" gives "001".
// The lock lasts as long as the pointer returned.
Resultado<std::unique_ptr<TravaEmpresa>> travarParaBackup(const QString& pastaEmpresa) {
    using R = Resultado<std::unique_ptr<TravaEmpresa>>;
    if (lugarNoServidor(pastaEmpresa) != storage::Lugar::Empresa)
        return R(std::unique_ptr<TravaEmpresa>());
    auto trava = TravaEscrita::adquirir(pastaEmpresa, QDir(pastaEmpresa).dirName().mid(1));
    if (!trava)
        return R::falha(QStringLiteral("O backup não foi feito. %1").arg(trava.erro()));
    return trava;
}

namespace {

/// Copies `origem` into a new database file "cronvel.db" made in `pastaArquivo`, a folder no server
/// database belongs to.
Status copiarParaArquivo(storage::Banco& origem, const QString& pastaArquivo) {
    auto arquivo = storage::Banco::abrir(pastaArquivo, origem.lugar());
    if (!arquivo)
        return Status::falha(arquivo.erro());
    return storage::copiarTabelas(origem, *arquivo.valor());
}

} // namespace

// m_feita turns true only once the copy has been renamed into the folder, so the destructor
// removes cronvel.db only when this object put it there.
CopiaDoServidor::CopiaDoServidor(const QString& pasta) : m_pasta(pasta) {}

CopiaDoServidor::~CopiaDoServidor() {
    if (m_feita)
        QFile::remove(QDir(m_pasta).filePath(QLatin1String(storage::Banco::nomeArquivo)));
}

// After this call the folder holds its server database as a cronvel.db file, as a file-kept
// company's folder does, and is archived the same way.
Status CopiaDoServidor::fazer() {
    const auto lugar = lugarNoServidor(m_pasta);
    if (!lugar || !storage::existeBanco(m_pasta, *lugar))
        return {}; // a file of its own, or no database at all: the folder is archived as it is
    auto banco = storage::Banco::abrir(m_pasta, *lugar, storage::Abertura::Existente);
    if (!banco)
        return Status::falha(banco.erro());
    // Made aside and moved in whole, so that the folder never shows half a copy.
    QTemporaryDir aParte(QDir(m_pasta).filePath(QStringLiteral(".copia-XXXXXX")));
    if (!aParte.isValid())
        return Status::falha(QStringLiteral("Não foi possível criar uma pasta de trabalho em %1.")
                                 .arg(QDir::toNativeSeparators(m_pasta)));
    if (Status s = copiarParaArquivo(*banco.valor(), aParte.path()); !s)
        return Status::falha(QStringLiteral("A cópia do banco de dados (%1) falhou: %2").arg(banco.valor()->descricao(), s.erro()));
    const QString destino = QDir(m_pasta).filePath(QLatin1String(storage::Banco::nomeArquivo));
    // QFile::rename does not overwrite an existing file, so a previous copy is removed first.
    QFile::remove(destino);
    if (!QFile::rename(QDir(aParte.path()).filePath(QLatin1String(storage::Banco::nomeArquivo)), destino))
        return Status::falha(QStringLiteral("Não foi possível gravar %1.").arg(QDir::toNativeSeparators(destino)));
    m_feita = true;
    return {};
}

namespace {

// Stops at the first missing number. For example, starting at 3 with .003 and .004 present removes
// both and stops at .005.
void removerVolumes(const QString& arquivo, int aPartirDe) {
    for (int n = aPartirDe; n <= ultimoVolume; ++n) {
        const QString volume = nomeDoVolume(arquivo, n);
        if (!QFileInfo::exists(volume))
            break;
        QFile::remove(volume);
    }
}

// std::filesystem::rename replaces an existing destination file, which QFile::rename does not.
// Errors come back through the error_code rather than as an exception.
bool renomearSubstituindo(const QString& de, const QString& para) {
    std::error_code erro;
    const std::string origem = QFile::encodeName(de).toStdString();
    std::filesystem::rename(origem, QFile::encodeName(para).toStdString(), erro);
    return !erro;
}

/// The number of files an archive header announces and the first stored name, or nothing when the
/// first volume cannot be read that far.
struct InicioArquivo {
    qint32 quantidade = 0;
    QString primeiroNome;
};

// Reads the header fields in this order, each integer 4 bytes little-endian: title length, the
// title itself (skipped), one more integer, the file count, the first name's length, and the first
// name. Every length is checked against the bytes left, so a short or damaged header yields
// nothing instead of a long read.
std::optional<InicioArquivo> lerInicio(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    auto inteiro = [&f](qint32& v) {
        char b[4];
        if (f.read(b, 4) != 4)
            return false;
        v = qFromLittleEndian<qint32>(b);
        return true;
    };
    auto pular = [&f](qint32 n) { return n >= 0 && n <= f.size() - f.pos() && f.seek(f.pos() + n); };
    qint32 titulo = 0, total = 0;
    InicioArquivo inicio;
    if (!inteiro(titulo) || !pular(titulo) || !inteiro(total) || !inteiro(inicio.quantidade))
        return std::nullopt;
    qint32 tamanhoNome = 0;
    if (!inteiro(tamanhoNome) || tamanhoNome < 0 || tamanhoNome > f.size() - f.pos())
        return std::nullopt;
    inicio.primeiroNome = deAnsi(f.read(tamanhoNome));
    return inicio;
}

QString semPastaDeTrabalho(const QString& pasta) {
    return QStringLiteral("Não foi possível criar a pasta de trabalho: %1")
        .arg(QDir::toNativeSeparators(pasta));
}

// Keeps the side copy in the destination's own folder under a hidden name: "/d/E001/cronvel.db"
// becomes "/d/E001/.cronvel.db.restaurando".
QString temporarioAoLado(const QString& destino) {
    const QFileInfo info(destino);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".restaurando");
}

} // namespace

QString perguntaSubstituirBackup(const QString& arquivo) {
    return QStringLiteral("Já existe o backup %1.\n\nSubstituir?").arg(QDir::toNativeSeparators(arquivo));
}

QString perguntaRestaurar() {
    return QStringLiteral(
        "Atenção: esse processo apagará os dados atuais e restaurará os arquivos\n"
        "que estão contidos no arquivo selecionado. Você tem certeza que deseja prosseguir?");
}

QString avisoRestaurar() {
    return QStringLiteral(
        "IMPORTANTE: Este processo restaura os arquivos de dados da empresa atual, previamente "
        "compactados. Portanto, antes de prosseguir, tenha absoluta certeza que está "
        "restaurando o arquivo correto, pois o processo é irreversível.");
}

// Company "001" on 5 March gives "001_0305". The year is not part of it, so the same name comes
// back a year later.
QString conjuntoPadrao(const QString& codigoEmpresa, const QDate& hoje) {
    return codigoEmpresa + QLatin1Char('_') + hoje.toString(QStringLiteral("MMdd"));
}

// Adds "/" only when the folder does not already end with a separator: "C:\BK\" with "001_0305"
// gives "C:\BK\001_0305.001".
QString nomeArquivoBackup(const QString& pasta, const QString& conjunto) {
    const bool temSeparador = pasta.endsWith(u'/') || pasta.endsWith(u'\\');
    return pasta + (temSeparador ? QString() : QStringLiteral("/")) + conjunto + QStringLiteral(".001");
}

QString nomeBackupAutomatico(const QString& caminho, const QString& codigoEmpresa, const QDate& hoje) {
    return nomeArquivoBackup(caminho, conjuntoPadrao(codigoEmpresa, hoje));
}

// Returns the first name whose first volume does not exist. For company 001 at 14:07:09 on 5
// March, the candidates run "001_0305", "001_03051407", "001_0305140709", then "001_03051407092",
// "001_03051407093" and so on with no upper bound.
QString nomeBackupAutomaticoLivre(const QString& caminho, const QString& codigoEmpresa,
                                  const QDateTime& agora) {
    const QString dia = conjuntoPadrao(codigoEmpresa, agora.date());
    const QString segundo = dia + agora.time().toString(QStringLiteral("hhmmss"));
    const QStringList candidatos{dia, dia + agora.time().toString(QStringLiteral("hhmm")), segundo};
    for (const QString& conjunto : candidatos)
        if (const QString nome = nomeArquivoBackup(caminho, conjunto); !QFileInfo::exists(nome))
            return nome;
    for (int n = 2;; ++n)
        if (const QString nome = nomeArquivoBackup(caminho, segundo + QString::number(n));
            !QFileInfo::exists(nome))
            return nome;
}

// A path starting with "A" in either case, such as drive "A:", gets the floppy volume size; any
// other path gets 0.
qint64 tamanhoVolume(const QString& arquivo) {
    return arquivo.startsWith(u'A', Qt::CaseInsensitive) ? tamanhoVolumeDisquete : 0;
}

// An empty result means the name is accepted. Names with a separator or a colon, or starting with
// ".", are refused, so the archive stays in the chosen folder.
QString problemaNoConjunto(const QString& conjunto) {
    const QString nome = conjunto.trimmed();
    if (nome.isEmpty())
        return QStringLiteral("Informe o nome do conjunto de backup.");
    if (nome.contains(u'/') || nome.contains(u'\\') || nome.startsWith(u'.') || nome.contains(u':'))
        return QStringLiteral("Nome do conjunto de backup inválido: %1").arg(conjunto);
    return {};
}

// Lists only files directly in the company folder, sorted by name. A volume is skipped when it
// lies in the archive's folder with the archive's base name and a three-character suffix: for
// "/e/001_0305.001", both ".001" and ".002" are skipped there. canonicalPath is empty for a folder
// that does not exist, and then no volume is skipped.
QStringList arquivosDaEmpresa(const QString& pastaEmpresa, const QString& arquivoBackup) {
    const QFileInfo backup(arquivoBackup);
    const QString pastaBackup = arquivoBackup.isEmpty() ? QString() : backup.absoluteDir().canonicalPath();
    const QString baseBackup = backup.completeBaseName();
    QStringList lista;
    const QDir pasta(pastaEmpresa);
    const QFileInfoList achados = pasta.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& achado : achados) {
        if (ehDiarioDeBanco(achado.fileName()) || ehMarcaDeUso(achado.fileName()))
            continue;
        // The archive's own volumes, when it is written inside the company folder.
        if (!pastaBackup.isEmpty() && achado.absoluteDir().canonicalPath() == pastaBackup &&
            achado.completeBaseName() == baseBackup && achado.suffix().size() == 3)
            continue;
        lista << achado.absoluteFilePath();
    }
    return lista;
}

// The order matters. The writer lock comes before the server copy, and the copy before the
// listing, so the copied cronvel.db is archived. Both objects live until the return, so the lock
// covers the writing and the copy is removed afterwards.
Resultado<FimBackup> fazerBackup(const QString& pastaEmpresa, const QString& arquivo, qint64 tamanhoVolume,
                                 Dialogo& dialogo) {
    const auto trava = travarParaBackup(pastaEmpresa);
    if (!trava)
        return Resultado<FimBackup>::falha(trava.erro());
    CopiaDoServidor copia(pastaEmpresa);
    if (Status s = copia.fazer(); !s)
        return Resultado<FimBackup>::falha(s.erro());
    const QString destino = QFileInfo(arquivo).absoluteFilePath();
    return fazerBackupDosArquivos(arquivosDaEmpresa(pastaEmpresa, destino), destino, tamanhoVolume, dialogo);
}

// An empty list ends with SemArquivos, before any folder is created or anything is locked.
Resultado<FimBackup> fazerBackupDosArquivos(const QStringList& lista, const QString& arquivo,
                                            qint64 tamanhoVolume, Dialogo& dialogo) {
    using R = Resultado<FimBackup>;
    const QString destino = QFileInfo(arquivo).absoluteFilePath();
    if (lista.isEmpty())
        return FimBackup::SemArquivos;
    const QFileInfo info(destino);
    if (!QDir().mkpath(info.absolutePath()))
        return R::falha(QStringLiteral("Não foi possível criar a pasta do backup: %1")
                            .arg(QDir::toNativeSeparators(info.absolutePath())));

    // Every file database is held before the first byte is written, so the archive catches them
    // all at one moment.
    TravaBancos trava;
    for (const QString& caminho : lista)
        if (ehBanco(caminho))
            if (Status s = trava.travar(caminho); !s)
                return R::falha(s.erro());

    // The volumes are written under a hidden name beside the destination: "/bk/001_0305.001" gives
    // "/bk/.001_0305-gravando.001". Leftovers of an earlier run under that name are removed first.
    const QString temporario = info.absolutePath() + QStringLiteral("/.") + info.completeBaseName() +
                               QStringLiteral("-gravando.001");
    removerVolumes(temporario, 1);
    TBackupFile arquivoBackup(dialogo);
    arquivoBackup.BackupTitle = tituloBackup();
    arquivoBackup.MaxSize = tamanhoVolume;
    const Resultado<bool> feito = arquivoBackup.Backup(lista, temporario);
    // An error and a false result both remove the partial volumes. Only the error is reported as a
    // failure; a false result is returned as Incompleto.
    if (!feito || !feito.valor()) {
        removerVolumes(temporario, 1);
        return feito ? R(FimBackup::Incompleto) : R::falha(feito.erro());
    }
    // Counts the consecutive volumes the archive produced, starting from .001.
    int volumes = 0;
    while (volumes < ultimoVolume && QFileInfo::exists(nomeDoVolume(temporario, volumes + 1)))
        ++volumes;
    for (int n = 1; n <= volumes; ++n)
        if (!renomearSubstituindo(nomeDoVolume(temporario, n), nomeDoVolume(destino, n))) {
            removerVolumes(temporario, 1);
            return R::falha(QStringLiteral("Não foi possível gravar %1").arg(nomeDoVolume(destino, n)));
        }
    // Volumes of an older, longer archive of the same name belong to no archive any more.
    removerVolumes(destino, volumes + 1);
    return FimBackup::Concluido;
}

// Returns the paths written, counting server databases whose tables were replaced as well as files
// renamed into place.
Resultado<QStringList> restaurarBackup(const QString& arquivo, const QString& pastaTrabalho,
                                       Dialogo& dialogo, const OpcoesRestauracao& opcoes) {
    using R = Resultado<QStringList>;
    if (!QFileInfo(arquivo).isFile())
        return R::falha(mensagemArquivoInexistente());
    const std::optional<InicioArquivo> inicio = lerInicio(arquivo);
    if (!inicio || inicio->quantidade < 0)
        return R::falha(QStringLiteral("Cannot read archive"));
    const bool noLugarGuardado = opcoes.destino.isEmpty();
    // Without a destination folder, every file goes back to the absolute path stored for it. A
    // first name that does not start with "/", after backslashes become "/", is refused before
    // anything is unpacked.
    if (noLugarGuardado && inicio->quantidade > 0 &&
        !QString(inicio->primeiroNome).replace(u'\\', u'/').startsWith(u'/'))
        return R::falha(
            QStringLiteral("Este backup não indica pastas desta instalação; nada foi restaurado."));

    if (!QDir().mkpath(pastaTrabalho))
        return R::falha(semPastaDeTrabalho(pastaTrabalho));
    QTemporaryDir descompactados(QDir(pastaTrabalho).filePath(QStringLiteral("restauracao-XXXXXX")));
    if (!descompactados.isValid())
        return R::falha(semPastaDeTrabalho(pastaTrabalho));
    TBackupFile arquivoBackup(dialogo);
    arquivoBackup.RestoreFullPath = true;
    const Resultado<int> lidos = arquivoBackup.Restore(arquivo, descompactados.path());
    if (!lidos)
        return R::falha(lidos.erro());
    // Fewer files read than the header announced stops the restore before any destination is
    // touched.
    if (lidos.valor() < inicio->quantidade)
        return R::falha(QStringLiteral("A restauração não foi concluída; nenhum arquivo foi alterado."));

    struct Troca {
        QString origem;
        QString destino;
        QString temporario;
    };
    std::vector<Troca> trocas;
    const QString raiz = descompactados.path() + QLatin1Char('/');
    const QString pastaDestino = noLugarGuardado ? QString() : QDir(opcoes.destino).absolutePath();
    QDirIterator it(descompactados.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString origem = it.next();
        // A mark of a folder in use belongs to the program that made it, never to a restore.
        if (ehMarcaDeUso(QFileInfo(origem).fileName()))
            continue;
        // Without a destination, the path inside the work folder becomes absolute:
        // "<work>/d/E001/x" goes to "/d/E001/x". With a destination, only the file name is kept,
        // which is why two archived files of the same name are refused.
        const QString destino = noLugarGuardado
                                    ? QLatin1Char('/') + origem.mid(raiz.size())
                                    : pastaDestino + QLatin1Char('/') + QFileInfo(origem).fileName();
        for (const Troca& t : trocas)
            if (t.destino == destino)
                return R::falha(QStringLiteral("O backup tem dois arquivos com o nome %1; restaure-o sem "
                                               "pasta de destino. Nenhum arquivo foi alterado.")
                                    .arg(QFileInfo(destino).fileName()));
        trocas.push_back({origem, destino, temporarioAoLado(destino)});
    }

    // Sorting by destination fixes the order of the swaps and of the database loads below.
    std::sort(trocas.begin(), trocas.end(),
              [](const Troca& a, const Troca& b) { return a.destino < b.destino; });

    // Nothing is swapped into a folder that another program has open; the marks are held meanwhile.
    std::vector<std::unique_ptr<TravaEmpresa>> marcas;
    const QString propria = opcoes.pastaPropria.isEmpty() ? QString() : QDir::cleanPath(opcoes.pastaPropria);
    QStringList pastas;
    for (const Troca& t : trocas) {
        const QString pasta = QDir::cleanPath(QFileInfo(t.destino).absolutePath());
        if (!pastas.contains(pasta))
            pastas << pasta;
    }
    for (const QString& pasta : pastas) {
        if (!QFileInfo(pasta).isDir())
            continue;
        // A company on a server is written (and backed up) by workstations whose lock files this folder may
        // not hold: its writers' mark is taken there too, even for the caller's own company, whose other
        // marks the caller holds itself.
        const bool escritaNoServidor = lugarNoServidor(pasta) == storage::Lugar::Empresa;
        for (const QString& nome : marcasDeUso) {
            const bool escrita = nome == QLatin1String(TravaEscrita::nomeArquivo) && escritaNoServidor;
            // In the caller's own folder, the only mark taken is the writers' mark of a company on
            // a server. Elsewhere, the first mark is always taken, and any other mark only when
            // its file already exists, except that writers' mark, which is always taken.
            if (pasta == propria && !escrita)
                continue;
            if (nome != marcasDeUso.first() && !escrita && !QFileInfo::exists(QDir(pasta).filePath(nome)))
                continue;
            auto marca = std::make_unique<TravaEmpresa>(pasta, nome);
            if (Status s = marca->adquirir(); !s)
                return R::falha(s.erro() + QStringLiteral("\nNenhum arquivo foi alterado."));
            marcas.push_back(std::move(marca));
        }
    }

    // Existing file databases at the destinations are held in read transactions from here until
    // the function returns.
    TravaBancos trava;
    for (const Troca& t : trocas)
        if (ehBanco(t.destino) && QFileInfo::exists(t.destino))
            if (Status s = trava.travar(t.destino); !s)
                return R::falha(s.erro());

    // A database kept on a server takes the archive's copy into its tables, all or nothing, before any
    // file is swapped; its file is not put in the folder.
    std::vector<Troca> arquivos;
    for (const Troca& t : trocas) {
        const QString pasta = QFileInfo(t.destino).absolutePath();
        const auto lugar = ehBanco(t.destino) ? lugarNoServidor(pasta) : std::nullopt;
        if (!lugar) {
            arquivos.push_back(t);
            continue;
        }
        // The unpacked copy lies in a work folder that no server database belongs to: it opens as a file.
        auto copia = storage::Banco::abrir(QFileInfo(t.origem).absolutePath(), *lugar, storage::Abertura::Existente);
        auto banco = storage::Banco::abrir(pasta, *lugar);
        if (!copia || !banco)
            return R::falha((!copia ? copia.erro() : banco.erro()) + QStringLiteral("\nNenhum arquivo foi alterado."));
        if (Status s = storage::copiarTabelas(*copia.valor(), *banco.valor()); !s)
            return R::falha(QStringLiteral("O banco de dados %1 não foi restaurado: %2\nNenhum arquivo foi alterado.")
                                .arg(banco.valor()->descricao(), s.erro()));
    }
    // A database loaded into its server counts as restored, even though no file of it is placed.
    QStringList gravados;
    for (const Troca& t : trocas)
        if (std::none_of(arquivos.cbegin(), arquivos.cend(), [&t](const Troca& a) { return a.destino == t.destino; }))
            gravados << t.destino;
    trocas = std::move(arquivos);

    // Removes only the side copies. A file already renamed over its destination stays as it is.
    const auto desfazer = [&trocas] {
        for (const Troca& t : trocas)
            QFile::remove(t.temporario);
    };
    // Every file is put beside its place first, so that a failure leaves the old files as they were.
    for (const Troca& t : trocas) {
        QFile::remove(t.temporario);
        const QFileInfo origem(t.origem);
        if (!QDir().mkpath(QFileInfo(t.destino).absolutePath()) || !QFile::copy(t.origem, t.temporario)) {
            desfazer();
            return R::falha(QStringLiteral("Não foi possível gravar %1; nenhum arquivo foi alterado.")
                                .arg(QDir::toNativeSeparators(t.destino)));
        }
        // The file is opened for appending so it is not truncated; only its modification time is
        // set, to the archived file's time.
        QFile copia(t.temporario);
        if (copia.open(QIODevice::Append))
            copia.setFileTime(origem.lastModified(), QFileDevice::FileModificationTime);
    }
    for (const Troca& t : trocas) {
        if (!renomearSubstituindo(t.temporario, t.destino)) {
            desfazer();
            return R::falha(
                QStringLiteral("Não foi possível gravar %1").arg(QDir::toNativeSeparators(t.destino)));
        }
        // A journal of the replaced database would be replayed into the restored one.
        if (ehBanco(t.destino))
            for (const QString& sufixo : sufixosDiario)
                QFile::remove(t.destino + sufixo);
        gravados << t.destino;
    }
    return gravados;
}

// The fields follow the aggregate's order: active flag, drive, path.
ConfigBackupAutomatico ConfigBackupAutomatico::carregar(const Configuracao& config) {
    return {config.backupAtivo(), config.backupDrive(), config.backupCaminho()};
}

// The && stops at the first write that fails, and the keys after it are left unwritten.
bool ConfigBackupAutomatico::gravar(Configuracao& config) const {
    ArquivoIni& ini = config.ini();
    return ini.escreverFlag(SECAO, QStringLiteral("ATIVO"), ativo) &&
           ini.escreverTexto(SECAO, QStringLiteral("DRIVE"), drive) &&
           ini.escreverTexto(SECAO, QStringLiteral("CAMINHO"), caminho);
}

// Uses the configured path with a name that no existing archive has, so an earlier automatic
// backup is never replaced. It passes 0 as the volume size, whatever tamanhoVolume would give for
// the path.
Resultado<FimBackup> backupAutomatico(const Configuracao& config, const QString& pastaEmpresa,
                                      const QString& codigo, const QDateTime& agora, Dialogo& dialogo) {
    const QString arquivo = nomeBackupAutomaticoLivre(config.backupCaminho(), codigo, agora);
    return fazerBackup(pastaEmpresa, arquivo, 0, dialogo);
}

} // namespace cronvel::backup
