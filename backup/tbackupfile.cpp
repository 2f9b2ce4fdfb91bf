/*
 * Writes a set of files into a compressed archive that can span numbered volumes, and reads them
 * back. Backup lists the files, writes a header (title, total size, file count), then writes each
 * file as a name and a date followed by segments. A segment is a mark, a patched length and the
 * blocks that `BlocosDoArquivo` compresses a group at a time. When the size limit or the free disk
 * space stops a segment, a continuation name points to the next volume, and the operator is
 * prompted before it is opened. Restore walks the same layout, follows continuation names across
 * volumes and commits each file only when the next entry or the end mark arrives.
 */
#include "tbackupfile.h"

#include "datados.h"
#include "lzrw1kh.h"
#include "sistemaarquivos.h"
#include "textoansi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <limits>
#include <memory>
#include <span>
#include <utility>

namespace cronvel {

namespace {

const QString NaoGravaArquivo = QStringLiteral("Cannot write to archive");
const QString NaoLeArquivo = QStringLiteral("Cannot read file");
const QString NaoLeBackup = QStringLiteral("Cannot read archive");
const QString TipoInvalido = QStringLiteral("Invalid archive type");
// The name written in an entry slot to say the current file goes on in another volume, followed by
// that volume's number in three digits. An example is "NEXT:DISK002".
const QString Continuacao = QStringLiteral("NEXT:DISK");
// Four bytes, the last a NUL, that open every segment; restore rejects any other value as an
// invalid archive type.
const QByteArray MarcaSegmento("ECS\0", 4);

// The margin below `MaxSize`. It is checked before each block, so with `MaxSize` 20000 no new
// block starts once the volume position reaches 19900.
constexpr qint64 FolgaVolume = 100;
// Free bytes kept on the archive's drive: a block whose bound exceeds the free space minus 10240
// moves the file to the next volume.
constexpr qint64 FolgaDisco = 10240;
// A block on disk: its length, the flag byte and at most one whole piece.
constexpr qint64 MaiorBlocoGravado = 4 + 1 + Lzrw1Kh::TamanhoMaximoBloco;
// The longest stored name that restore accepts; a longer length is read as damage rather than
// allocated.
constexpr int MaiorNome = 32767;
// Volume numbers are written in three digits, so backup fails rather than go past 999.
constexpr int UltimoVolume = 999;

QString danificado(const QString& volume) {
    return QStringLiteral("O arquivo de backup está danificado ou incompleto: ") + volume;
}

QString caminhoInvalido(const QString& nome) {
    return QStringLiteral("Arquivo ignorado, caminho inválido no backup: ") + nome;
}

int percentual(qint64 feitos, qint64 total) {
    // For example, 50 of 200 gives 25. A total of zero or less reports 100, and the result is
    // capped at 100 in case the counted bytes pass the total.
    return total <= 0 ? 100 : int(qMin<qint64>(100, feitos * 100 / total));
}

QString tresDigitos(int numero) {
    // Pads with two zeros and keeps the last three characters: 7 gives "007", 42 gives "042", 123
    // gives "123".
    return (QStringLiteral("00") + QString::number(numero)).right(3);
}

/// Writes the little-endian integers and code-page texts of an archive volume.
class Gravador {
public:
    QFile arquivo;

    // Little-endian four bytes; false on any short write.
    bool inteiro(qint32 valor) {
        char bytes[4];
        qToLittleEndian(valor, bytes);
        return arquivo.write(bytes, 4) == 4;
    }
    bool bytes(const QByteArray& dados) { return arquivo.write(dados) == dados.size(); }
    // A length-prefixed text with no terminator; the same form carries the title, the file names
    // and the continuation names.
    bool texto(const QByteArray& ansi) { return inteiro(qint32(ansi.size())) && bytes(ansi); }
    // Writes a value at an earlier position and returns to the end, so a segment's length can be
    // filled in after its blocks. If a seek fails, the position may be left at `posicao`.
    bool inteiroEm(qint64 posicao, qint32 valor) {
        const qint64 fim = arquivo.pos();
        return arquivo.seek(posicao) && inteiro(valor) && arquivo.seek(fim);
    }
};

/// Reads exact counts of bytes from an archive volume; any short read is a failure.
class Leitor {
public:
    QFile arquivo;

    bool inteiro(qint32& valor) {
        char bytes[4];
        if (arquivo.read(bytes, 4) != 4)
            return false;
        valor = qFromLittleEndian<qint32>(bytes);
        return true;
    }
    bool bytes(qint64 n, QByteArray& dados) {
        // Checks `n` against the bytes left in the file before reading, so a negative or damaged
        // length fails instead of asking for a huge buffer.
        if (n < 0 || n > arquivo.size() - arquivo.pos())
            return false;
        dados = arquivo.read(n);
        return dados.size() == n;
    }
};

/// Sets a flag for the lifetime of a scope.
class Marcador {
public:
    // Used on `m_ocupado`, so `Busy()` turns false again on every return path, failures included.
    explicit Marcador(bool& flag) : m_flag(flag) { m_flag = true; }
    ~Marcador() { m_flag = false; }

private:
    bool& m_flag;
};

/// The blocks of one file in the order they are written, compressed a group at a time: the next pieces
/// are read ahead and compressed together, and handed out one by one, so that whatever is decided before
/// each block (a segment, a volume) is decided as if each piece were read just then.
class BlocosDoArquivo {
public:
    BlocosDoArquivo(QFile& entrada, Lzrw1Kh& compressor) : m_entrada(entrada), m_compressor(compressor) {}

    /// Whether every piece of the file was handed out.
    bool fim() const { return m_proximo == m_quantos && m_entrada.atEnd(); }
    /// The bytes of the file not yet handed out.
    qint64 restantes() const {
        // Unread bytes of the input plus the pieces already read ahead but not yet handed out.
        // Together these equal what remains when the file is read piece by piece.
        qint64 n = m_entrada.bytesAvailable();
        for (int i = m_proximo; i < m_quantos; ++i)
            n += m_pedacos[i].size();
        return n;
    }
    /// The next block and the size of its piece; false when the file cannot be read.
    bool proximo(QByteArray& bloco, qint64& tamanhoPedaco) {
        // A new group is read only once the current one is used up. An empty read means the input
        // failed, since `fim()` was false.
        if (m_proximo == m_quantos && !lerGrupo())
            return false;
        bloco = m_blocos[m_proximo];
        tamanhoPedaco = m_pedacos[m_proximo].size();
        ++m_proximo;
        return true;
    }

private:
    // Reads up to `BlocosPorGrupo` pieces of at most `TamanhoMaximoBloco` bytes each, stopping
    // early at the end of input. Each output buffer is sized with `espacoComprimido` before the
    // group is compressed in one call, then shrunk to the length the compressor reported.
    bool lerGrupo() {
        m_proximo = 0;
        m_quantos = 0;
        Lzrw1Kh::Pedaco grupo[Lzrw1Kh::BlocosPorGrupo];
        do {
            QByteArray pedaco = m_entrada.read(Lzrw1Kh::TamanhoMaximoBloco);
            if (pedaco.isEmpty())
                return false;
            m_blocos[m_quantos].resize(Lzrw1Kh::espacoComprimido(int(pedaco.size())));
            m_pedacos[m_quantos] = std::move(pedaco);
            // The raw pointers are taken after the move and the resize. Neither array may be
            // resized again until the group has been compressed, or the pointers would dangle.
            grupo[m_quantos] = {m_pedacos[m_quantos].constData(), int(m_pedacos[m_quantos].size()),
                                m_blocos[m_quantos].data(), 0};
            ++m_quantos;
        } while (m_quantos < Lzrw1Kh::BlocosPorGrupo && !m_entrada.atEnd());
        m_compressor.comprimirGrupoEm(std::span(grupo, std::size_t(m_quantos)));
        for (int i = 0; i < m_quantos; ++i)
            m_blocos[i].resize(grupo[i].comprimento);
        return true;
    }

    QFile& m_entrada;
    Lzrw1Kh& m_compressor;
    QByteArray m_pedacos[Lzrw1Kh::BlocosPorGrupo];
    QByteArray m_blocos[Lzrw1Kh::BlocosPorGrupo];
    int m_proximo = 0;
    int m_quantos = 0;
};

// Relative patterns resolve against `pastaBase`, and each pattern is trimmed first. Folders,
// hidden files and system files are matched as files only, sorted by name without case.
QStringList listarArquivos(const QStringList& padroes, const QString& pastaBase, TBackupMode modo) {
    QStringList lista;
    for (const QString& padrao : padroes) {
        const QFileInfo info(QDir(pastaBase), padrao.trimmed());
        QDir pasta(QDir::cleanPath(info.absolutePath()));
        QString nome = info.fileName();
        // "*.*" also takes names without a dot.
        if (nome == QStringLiteral("*.*"))
            nome = QStringLiteral("*");
        // Only files: a folder cannot be read as the contents of an entry.
        const QFileInfoList achados = pasta.entryInfoList({nome}, QDir::Files | QDir::Hidden | QDir::System,
                                                          QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& achado : achados) {
            const QString caminho = achado.absoluteFilePath().trimmed();
            // In archive-attribute mode, only files whose attribute is on are taken.
            if (modo == TBackupMode::bmAll || atributoArquivoLigado(caminho))
                lista << caminho;
        }
    }
    return lista;
}

QString relativoAoDisco(const QString& caminho) {
    // With slashes already normalised, "C:/dados/x.txt" gives "dados/x.txt" and "/srv/x" gives
    // "srv/x".
    if (caminho.size() >= 3 && caminho[0].isLetter() && caminho[1] == u':' && caminho[2] == u'/')
        return caminho.mid(3);
    QString resto = caminho;
    while (resto.startsWith(u'/'))
        resto.remove(0, 1);
    return resto;
}

/// Where a stored file goes: its stored path without a target folder, else below the folder. Empty when
/// the stored name cannot be placed safely (a relative name, or one that climbs out of the folder).
QString caminhoDeDestino(const QString& nomeGuardado, const QString& pasta, bool caminhoCompleto) {
    // Backslashes become slashes first, so stored drive paths split on '/' like any other.
    const QString nome = QString(nomeGuardado).replace(u'\\', u'/');
    if (pasta.isEmpty())
        return QDir::isAbsolutePath(nome) && !nome.contains(u':') ? nome : QString();
    // With pasta "/r/", the name "C:/dados/a.txt" gives "/r/dados/a.txt" when the full path is
    // kept and "/r/a.txt" otherwise.
    const QString relativo = caminhoCompleto ? relativoAoDisco(nome) : nome.section(u'/', -1);
    if (relativo.isEmpty() || relativo.split(u'/').contains(QStringLiteral("..")))
        return {};
    return pasta + relativo;
}

bool deveRestaurar(TRestoreMode modo, const QString& destino, quint32 dataGuardada) {
    const QFileInfo info(destino);
    const bool existe = info.exists();
    // Older means the destination's modification time, converted by `paraDataDos`, is numerically
    // below the stored date, which was produced by the same conversion.
    const bool maisVelho = existe && paraDataDos(info.lastModified()) < dataGuardada;
    switch (modo) {
    case TRestoreMode::rmAll:
        return true;
    case TRestoreMode::rmMissing:
        return !existe;
    case TRestoreMode::rmMissingOrOlder:
        return !existe || maisVelho;
    case TRestoreMode::rmExisting:
        return existe;
    case TRestoreMode::rmExistingOlder:
        return maisVelho;
    }
    // Reached only for a value outside the enum.
    return false;
}

} // namespace

QString nomeDoVolume(const QString& arquivo, int numero) {
    // Both separators are checked, so a dot in a folder name is not taken as an extension. For
    // example, "copia.001" with 2 gives "copia.002", while "/a.b/copia" gives "/a.b/copia.002".
    const int barra = int(qMax(arquivo.lastIndexOf(u'/'), arquivo.lastIndexOf(u'\\')));
    const int ponto = int(arquivo.lastIndexOf(u'.'));
    const QString base = ponto > barra ? arquivo.left(ponto) : arquivo;
    return base + u'.' + tresDigitos(numero);
}

TBackupFile::TBackupFile(Dialogo& dialogo) : EspacoLivre(espacoLivreEm), m_dialogo(dialogo) {}

Resultado<bool> TBackupFile::Backup(const QStringList& padroes, const QString& arquivo) {
    const Marcador ocupado(m_ocupado);
    m_continua = true;
    const QString caminhoArquivo = QFileInfo(arquivo).absoluteFilePath();
    const QString pastaArquivo = QFileInfo(caminhoArquivo).absolutePath();
    // Relative patterns resolve against the archive's own folder.
    const QStringList lista = listarArquivos(padroes, pastaArquivo, BackupMode);

    qint64 total = 0;
    // Sizes at listing time; the total only drives the progress bar.
    for (const QString& caminho : lista)
        total += QFileInfo(caminho).size();

    Gravador volume;
    volume.arquivo.setFileName(caminhoArquivo);
    const std::optional<QByteArray> titulo = paraAnsi(BackupTitle);
    // The header holds 32 bits; beyond that the total only feeds a progress bar, so it is held there.
    const auto totalGravado = qint32(qMin<qint64>(total, std::numeric_limits<qint32>::max()));
    // Header: title text, clamped total and file count. A title with no code-page form fails
    // before anything is written.
    if (!titulo || !volume.arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !volume.texto(*titulo) || !volume.inteiro(totalGravado) || !volume.inteiro(qint32(lista.size())))
        return Resultado<bool>::falha(NaoGravaArquivo);

    Lzrw1Kh compressor;
    const std::unique_ptr<Progresso> progresso = m_dialogo.progresso(BackupTitle, 100, false);
    qint64 feitos = 0;
    int numeroVolume = 1;

    for (const QString& caminho : lista) {
        if (!m_continua)
            break;
        const QFileInfo info(caminho);
        // A listed path that is no longer a regular file is skipped.
        if (!info.isFile())
            continue;
        const std::optional<QByteArray> nome = paraAnsi(caminho);
        if (!nome)
            return Resultado<bool>::falha(QStringLiteral("Nome de arquivo sem representação no backup: ") +
                                          caminho);
        QFile entrada(caminho);
        if (!entrada.open(QIODevice::ReadOnly))
            return Resultado<bool>::falha(NaoLeArquivo);
        // Entry header: the name, then the modification date in the 32-bit form restore compares
        // against.
        if (!volume.texto(*nome) || !volume.inteiro(qint32(paraDataDos(info.lastModified()))))
            return Resultado<bool>::falha(NaoGravaArquivo);

        BlocosDoArquivo blocos(entrada, compressor);
        bool volumeNovo = false;
        // Each pass writes one segment. Every pass after the first runs in a freshly opened
        // volume. An empty file ends at once with a zero-length segment, because `fim()` is
        // already true.
        for (;;) {
            if (!volume.bytes(MarcaSegmento))
                return Resultado<bool>::falha(NaoGravaArquivo);
            // A zero placeholder; it is replaced with the segment's real length once its blocks
            // are written.
            const qint64 posicaoComprimento = volume.arquivo.pos();
            if (!volume.inteiro(0))
                return Resultado<bool>::falha(NaoGravaArquivo);
            qint64 comprimento = 0;
            bool primeiro = true;
            while (!blocos.fim()) {
                // A segment that opens a fresh volume always takes a block, so that a file
                // larger than a volume still moves on.
                if (!(primeiro && volumeNovo)) {
                    // The size and disk checks run before a block, never in the middle of one.
                    if (MaxSize != 0 && volume.arquivo.pos() >= MaxSize - FolgaVolume)
                        break;
                    // Bound of the next block on disk: the remaining bytes plus 5 (length and
                    // flag), capped at the largest block. With 100 bytes left the bound is 105.
                    // The flush makes the file system count what is already written.
                    const qint64 proximo = qMin<qint64>(blocos.restantes() + 5, MaiorBlocoGravado);
                    volume.arquivo.flush();
                    const qint64 livre = EspacoLivre ? EspacoLivre(pastaArquivo) : -1;
                    // A negative free space, or no `EspacoLivre` function at all, skips the disk
                    // check.
                    if (livre >= 0 && proximo > livre - FolgaDisco)
                        break;
                }
                QByteArray bloco;
                qint64 tamanhoPedaco = 0;
                if (!blocos.proximo(bloco, tamanhoPedaco))
                    return Resultado<bool>::falha(NaoLeArquivo);
                if (!volume.inteiro(qint32(bloco.size())) || !volume.bytes(bloco))
                    return Resultado<bool>::falha(NaoGravaArquivo);
                // Four bytes of length plus the block itself, matching how restore subtracts
                // `tamanho + 4`.
                comprimento += 4 + bloco.size();
                feitos += tamanhoPedaco;
                progresso->avancar(percentual(feitos, total), caminho);
                primeiro = false;
            }
            if (!volume.inteiroEm(posicaoComprimento, qint32(comprimento)))
                return Resultado<bool>::falha(NaoGravaArquivo);
            // An unfinished file means the volume is full, so the rest goes to the next one.
            if (blocos.fim())
                break;

            ++numeroVolume;
            if (numeroVolume > UltimoVolume)
                return Resultado<bool>::falha(NaoGravaArquivo);
            // Written in the slot where the next entry's name would go; restore recognises it by
            // its prefix.
            const QByteArray continuacao = (Continuacao + tresDigitos(numeroVolume)).toLatin1();
            if (!volume.texto(continuacao) || !volume.arquivo.flush())
                return Resultado<bool>::falha(NaoGravaArquivo);
            volume.arquivo.close();
            if (!m_dialogo.pergunta(QStringLiteral("Por favor, insira o disco ") +
                                    QString::number(numeroVolume))) {
                // On refusal the closed volume ends with the continuation name and no end mark,
                // and the file keeps its archive attribute.
                m_continua = false;
                break;
            }
            volume.arquivo.setFileName(nomeDoVolume(caminhoArquivo, numeroVolume));
            if (!volume.arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return Resultado<bool>::falha(NaoGravaArquivo);
            // Lets the first block of the next segment skip both checks, so a file larger than a
            // volume still moves on.
            volumeNovo = true;
        }
        entrada.close();
        // Only a file saved whole loses its attribute; a cancelled one must be taken next time.
        if (SetArchiveFlag && m_continua)
            desligarAtributoArquivo(caminho);
    }

    // The zero name length is the end mark; after a cancel the volume is already closed and gets
    // none.
    if (m_continua && !volume.inteiro(0))
        return Resultado<bool>::falha(NaoGravaArquivo);
    if (volume.arquivo.isOpen() && !volume.arquivo.flush())
        return Resultado<bool>::falha(NaoGravaArquivo);
    volume.arquivo.close();
    progresso->avancar(100);
    return m_continua;
}

Resultado<int> TBackupFile::Restore(const QString& arquivo, const QString& pastaDestino) {
    const Marcador ocupado(m_ocupado);
    m_continua = true;
    QString pasta = pastaDestino;
    // A trailing slash lets `caminhoDeDestino` append the relative name directly.
    if (!pasta.isEmpty() && !pasta.endsWith(u'/'))
        pasta += u'/';
    if (!QFileInfo::exists(arquivo))
        return 0;

    Leitor volume;
    volume.arquivo.setFileName(arquivo);
    qint32 tamanhoTitulo = 0;
    QByteArray titulo;
    qint32 total = 0;
    qint32 quantidade = 0;
    // Header: length-prefixed title, total and count; the count is read but not used to bound the
    // loop.
    if (!volume.arquivo.open(QIODevice::ReadOnly) || !volume.inteiro(tamanhoTitulo) ||
        !volume.bytes(tamanhoTitulo, titulo) || !volume.inteiro(total) || !volume.inteiro(quantidade))
        return Resultado<int>::falha(NaoLeBackup);

    const std::unique_ptr<Progresso> progresso = m_dialogo.progresso(deAnsi(titulo), 100, false);
    qint64 feitos = 0;
    int gravados = 0;
    // The file being restored is written aside and takes the place of the old one only once whole,
    // so a cancelled or failed restore never leaves a half-written file behind.
    std::unique_ptr<QSaveFile> atual;
    QDateTime dataAtual;

    // Commits the pending file over its destination, then sets the stored date by reopening it in
    // Append mode so the contents are not truncated. Only a committed file counts in `gravados`.
    const auto concluirAtual = [&]() -> bool {
        if (!atual)
            return true;
        const QString destino = atual->fileName();
        const bool ok = atual->commit();
        atual.reset();
        if (!ok)
            return false;
        if (dataAtual.isValid()) {
            QFile feito(destino);
            if (feito.open(QIODevice::Append))
                feito.setFileTime(dataAtual, QFileDevice::FileModificationTime);
        }
        ++gravados;
        return true;
    };

    // Reads one segment into the current file, or past it when nothing is being restored.
    const auto lerSegmento = [&]() -> Status {
        QByteArray marca;
        if (!volume.bytes(4, marca))
            return Status::falha(danificado(volume.arquivo.fileName()));
        if (marca != MarcaSegmento)
            return Status::falha(TipoInvalido);
        qint32 restante = 0;
        if (!volume.inteiro(restante) || restante < 0)
            return Status::falha(danificado(volume.arquivo.fileName()));
        while (restante > 0 && m_continua) {
            qint32 tamanho = 0;
            QByteArray bloco;
            if (!volume.inteiro(tamanho) || tamanho < 2 || tamanho > Lzrw1Kh::TamanhoMaximoBloco + 1 ||
                qint64(tamanho) + 4 > restante || !volume.bytes(tamanho, bloco))
                return Status::falha(danificado(volume.arquivo.fileName()));
            // With no file open, blocks are skipped unread by the decompressor, and their
            // compressed size still advances the progress.
            if (atual) {
                const std::optional<QByteArray> dados = Lzrw1Kh::descomprimir(bloco);
                if (!dados)
                    return Status::falha(danificado(volume.arquivo.fileName()));
                if (atual->write(*dados) != dados->size())
                    return Status::falha(NaoLeArquivo);
                feitos += dados->size();
            } else {
                feitos += bloco.size();
            }
            restante -= tamanho + 4;
            progresso->avancar(percentual(feitos, total));
        }
        return {};
    };

    while (m_continua) {
        qint32 tamanhoNome = 0;
        // The name length doubles as the entry tag: zero is the end mark, and anything negative or
        // above `MaiorNome` is damage.
        if (!volume.inteiro(tamanhoNome) || tamanhoNome < 0 || tamanhoNome > MaiorNome)
            return Resultado<int>::falha(danificado(volume.arquivo.fileName()));
        if (tamanhoNome == 0) {
            // The last file is committed only on reaching the end mark.
            if (!concluirAtual())
                return Resultado<int>::falha(NaoLeArquivo);
            break;
        }
        QByteArray bytesNome;
        if (!volume.bytes(tamanhoNome, bytesNome))
            return Resultado<int>::falha(danificado(volume.arquivo.fileName()));
        const QString nome = deAnsi(bytesNome);

        if (nome.startsWith(Continuacao)) {
            bool numeroOk = false;
            const int numero = nome.mid(Continuacao.size(), 3).toInt(&numeroOk);
            if (!numeroOk || numero < 1)
                return Resultado<int>::falha(danificado(volume.arquivo.fileName()));
            volume.arquivo.close();
            // The next volume's name is always derived from the first volume's path, not the
            // current one.
            const QString proximo = nomeDoVolume(arquivo, numero);
            // Asks again while the expected volume is missing, until it appears or the operator
            // refuses.
            do {
                m_continua =
                    m_dialogo.pergunta(QStringLiteral("Please insert disk ") + QString::number(numero));
            } while (m_continua && !QFileInfo::exists(proximo));
            if (!m_continua)
                break;
            volume.arquivo.setFileName(proximo);
            if (!volume.arquivo.open(QIODevice::ReadOnly))
                return Resultado<int>::falha(NaoLeBackup);
            // The continued segment belongs to the same entry, so it is written into the same
            // pending file.
            if (const Status s = lerSegmento(); !s)
                return Resultado<int>::falha(s.erro());
            continue;
        }

        // A new name means the previous file arrived whole.
        if (!concluirAtual())
            return Resultado<int>::falha(NaoLeArquivo);
        qint32 data = 0;
        if (!volume.inteiro(data))
            return Resultado<int>::falha(danificado(volume.arquivo.fileName()));
        const QString destino = caminhoDeDestino(nome, pasta, RestoreFullPath);
        if (destino.isEmpty())
            m_dialogo.avisa(caminhoInvalido(nome));
        else if (deveRestaurar(RestoreMode, destino, quint32(data))) {
            if (!QDir().mkpath(QFileInfo(destino).absolutePath()))
                return Resultado<int>::falha(NaoLeArquivo);
            atual = std::make_unique<QSaveFile>(destino);
            if (!atual->open(QIODevice::WriteOnly))
                return Resultado<int>::falha(NaoLeArquivo);
            dataAtual = deDataDos(quint32(data));
        }
        if (const Status s = lerSegmento(); !s)
            return Resultado<int>::falha(s.erro());
    }
    progresso->avancar(100);
    return gravados;
}

} // namespace cronvel
