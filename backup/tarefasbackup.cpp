/*
 * Runs backups and restores without a person, and checks archives. backupSemJanela opens the
 * program database and picks its targets: one company, or every company plus the program database.
 * For each target it takes the lock and the server copy, writes the archive through a dialog that
 * answers the next-volume prompt itself, and can prune older archives. restaurarSemJanela wraps
 * restaurarBackup the same way and, on failure, adds the first damage that verificarBackup finds.
 * verificarBackup walks the archive format: a header, then records of a name, a date and one
 * segment of compressed blocks each, chained across volumes by continuation names and ended by a
 * zero-length name.
 */
#include "tarefasbackup.h"

#include "backupempresa.h"
#include "datados.h"
#include "lzrw1kh.h"
#include "tbackupfile.h"
#include "textoansi.h"

#include "core/empresas.h"
#include "core/pastaprograma.h"
#include "core/storage/banco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>

namespace cronvel::backup {

namespace {

// Highest volume number looked for; the continuation record also carries it as three digits.
constexpr int ultimoVolume = 999;
// Longest stored name length accepted as sound.
constexpr int maiorNome = 32767;
// A record whose name starts with this text is a continuation, followed by the three-digit number
// of the next volume.
const QString continuacao = QStringLiteral("NEXT:DISK");
// The explicit length of 4 keeps the trailing zero byte in the mark.
const QByteArray marcaSegmento("ECS\0", 4);

/// The dialog of a backup or restore without a person: every further volume is a file beside the first,
/// so the prompt for the next disk is answered Ok, and Cancel when the same prompt comes again (the
/// volume is not there); everything else goes through unchanged.
class VolumesEmArquivos : public Dialogo {
public:
    explicit VolumesEmArquivos(Dialogo& base) : m_base(base) {}
    void informa(const QString& texto) override { m_base.informa(texto); }
    void avisa(const QString& texto) override { m_base.avisa(texto); }
    void erro(const QString& texto) override { m_base.erro(texto); }
    // Every question, not only the disk prompt, gets this answer. A text seen for the first time
    // returns true; the same text asked twice in a row returns false. For example, a prompt for
    // disk 2 gets Ok, the same prompt again gets Cancel, and a prompt for disk 3 gets Ok.
    bool pergunta(const QString& texto) override {
        const bool repetida = texto == m_ultima;
        m_ultima = texto;
        return !repetida;
    }
    std::optional<QString> entrada(const QString& titulo, const QString& rotulo,
                                   const QString& inicial) override {
        return m_base.entrada(titulo, rotulo, inicial);
    }
    std::unique_ptr<Progresso> progresso(const QString& titulo, int total, bool cancelavel) override {
        return m_base.progresso(titulo, total, cancelavel);
    }

private:
    Dialogo& m_base;
    QString m_ultima;
};

// Stops at the first volume number whose file does not exist, so volumes after a gap stay on disk.
void removerVolumes(const QString& arquivo) {
    for (int n = 1; n <= ultimoVolume; ++n) {
        const QString volume = nomeDoVolume(arquivo, n);
        if (!QFileInfo::exists(volume))
            break;
        QFile::remove(volume);
    }
}

// An empty text is not taken as digits.
bool soDigitos(const QString& texto) {
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
}

/// Reads one archive volume after another, keeping the place of each read for the damage report.
class LeitorVerificacao {
public:
    QFile arquivo;
    QString nomeAtual;
    // Counts blocks within the current stored file; the caller resets it at each new file and at
    // the end mark.
    int bloco = 0;

    bool inteiro(qint32& valor) {
        char bytes[4];
        if (arquivo.read(bytes, 4) != 4)
            return false;
        // Reads the 4 bytes as little-endian; on a short read the caller's value is left as it
        // was.
        valor = qFromLittleEndian<qint32>(bytes);
        return true;
    }
    bool bytes(qint64 n, QByteArray& dados) {
        // The length is checked against the bytes left before resizing, so a corrupt length cannot
        // request a buffer larger than the volume.
        if (n < 0 || n > restante())
            return false;
        dados.resize(n);
        return arquivo.read(dados.data(), n) == n;
    }
    qint64 restante() const { return arquivo.size() - arquivo.pos(); }

    // For example: "Backup danificado: marca de segmento ausente ou danificada (volume /b/x.001,
    // posição 120, arquivo A.DB, bloco 3)." The file and block parts are omitted when they are
    // empty or zero.
    QString dano(const QString& motivo, qint64 posicao) const {
        QString lugar = QStringLiteral("volume %1, posição %2")
                            .arg(QDir::toNativeSeparators(arquivo.fileName()))
                            .arg(posicao);
        if (!nomeAtual.isEmpty())
            lugar += QStringLiteral(", arquivo %1").arg(nomeAtual);
        if (bloco > 0)
            lugar += QStringLiteral(", bloco %1").arg(bloco);
        return QStringLiteral("Backup danificado: %1 (%2).").arg(motivo, lugar);
    }
};

} // namespace

QList<VolumeGravado> volumesDe(const QString& arquivo) {
    QList<VolumeGravado> volumes;
    for (int n = 1; n <= ultimoVolume; ++n) {
        // Volume 1 is the path given; the others come from nomeDoVolume. The list stops at the
        // first number that is not a file, so it is empty when arquivo itself is missing.
        const QFileInfo info(n == 1 ? arquivo : nomeDoVolume(arquivo, n));
        if (!info.isFile())
            break;
        volumes.append({info.absoluteFilePath(), info.size()});
    }
    return volumes;
}

Resultado<QStringList> restaurarSemJanela(const QString& arquivo, const QString& pastaTrabalho,
                                          const QString& destino, Dialogo& dialogo) {
    VolumesEmArquivos semDiscos(dialogo);
    Resultado<QStringList> restaurados =
        restaurarBackup(arquivo, pastaTrabalho, semDiscos, {destino, QString()});
    // The check runs only after a failed restore of an existing file. If the check finds no
    // damage, the restore's own failure is returned unchanged; otherwise both texts are joined by
    // a newline.
    if (restaurados || !QFileInfo(arquivo).isFile())
        return restaurados;
    const Resultado<Verificacao> verificacao = verificarBackup(arquivo);
    return verificacao
               ? restaurados
               : Resultado<QStringList>::falha(restaurados.erro() + QLatin1Char('\n') + verificacao.erro());
}

Resultado<QStringList> manterUltimos(const QString& arquivo, int manter) {
    using R = Resultado<QStringList>;
    const QFileInfo info(arquivo);
    const QString base = info.completeBaseName();
    // For example, "001_1210.001" gives the base "001_1210" with sublinhado 3 and the prefix
    // "001_". A base ending in "_" alone fails, because soDigitos rejects empty text.
    const int sublinhado = int(base.lastIndexOf(u'_'));
    if (sublinhado < 0 || !soDigitos(base.mid(sublinhado + 1)))
        return R::falha(QStringLiteral("--manter só vale para backups de nome terminado em _ e números "
                                       "(como 001_1209.001): %1")
                            .arg(info.fileName()));
    const QString prefixo = base.left(sublinhado + 1);
    QList<QFileInfo> familia;
    const QFileInfoList achados =
        QDir(info.absolutePath()).entryInfoList({QStringLiteral("*.001")}, QDir::Files);
    for (const QFileInfo& achado : achados) {
        const QString nome = achado.completeBaseName();
        // The archive just written is left out by comparing absolute paths. "001_1209" joins the
        // family; "001_x" does not.
        if (achado.absoluteFilePath() != info.absoluteFilePath() && nome.startsWith(prefixo) &&
            soDigitos(nome.mid(prefixo.size())))
            familia << achado;
    }
    // Newest first by modification time; equal times order by name, descending.
    std::sort(familia.begin(), familia.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() != b.lastModified() ? a.lastModified() > b.lastModified()
                                                    : a.fileName() > b.fileName();
    });
    // The archive just written always counts as the newest.
    QStringList removidos;
    // With manter 3, indices 0 and 1 are kept, and together with the new archive three remain.
    // With manter 1 (or any value below 1), every other family member is removed.
    for (qsizetype i = std::max(0, manter - 1); i < familia.size(); ++i) {
        removerVolumes(familia[i].absoluteFilePath());
        removidos << familia[i].absoluteFilePath();
    }
    return removidos;
}

Resultado<QList<ConjuntoGravado>> backupSemJanela(const PedidoBackup& pedido, Dialogo& dialogo) {
    using R = Resultado<QList<ConjuntoGravado>>;
    const QString bancoPrograma =
        QDir(pedido.pastaPrograma).filePath(QLatin1String(storage::Banco::nomeArquivo));
    if (!storage::existeBancoPrograma(pedido.pastaPrograma))
        return R::falha(QStringLiteral("Pasta do programa sem banco de dados: %1")
                            .arg(QDir::toNativeSeparators(pedido.pastaPrograma)));
    auto banco = storage::Banco::abrir(pedido.pastaPrograma, storage::Lugar::Programa);
    if (!banco)
        return R::falha(banco.erro());
    // Company lookups and listing go through the program folder's database.
    const Empresas empresas(banco.valor(), pedido.pastaPrograma);

    struct Alvo {
        QString origem;
        QString pasta; ///< company folder; empty for the program's database
        QString arquivo;
    };
    QList<Alvo> alvos;
    // Companies are sorted by code so archives are written in a stable order, with the program
    // database last. In this mode pedido.arquivo is not used.
    if (pedido.empresa == todasAsEmpresas()) {
        QList<Empresa> lista = empresas.listar();
        std::sort(lista.begin(), lista.end(),
                  [](const Empresa& a, const Empresa& b) { return a.codigo < b.codigo; });
        for (const Empresa& e : lista)
            alvos.append(Alvo{e.codigo, pasta::empresa(pedido.pastaPrograma, e.codigo),
                              nomeBackupAutomatico(pedido.pastaBackup, e.codigo, pedido.hoje)});
        alvos.append(Alvo{QStringLiteral("programa"), QString(),
                          nomeBackupAutomatico(pedido.pastaBackup, conjuntoDoPrograma(), pedido.hoje)});
    } else {
        // An explicit archive name is only honoured for a single, registered company.
        if (!empresas.buscar(pedido.empresa))
            return R::falha(QStringLiteral("Empresa %1 não cadastrada.").arg(pedido.empresa));
        alvos.append(Alvo{pedido.empresa, pasta::empresa(pedido.pastaPrograma, pedido.empresa),
                          pedido.arquivo.isEmpty()
                              ? nomeBackupAutomatico(pedido.pastaBackup, pedido.empresa, pedido.hoje)
                              : pedido.arquivo});
    }

    // One wrapper serves every target, so the last prompt it remembers carries over from one
    // archive to the next.
    VolumesEmArquivos semDiscos(dialogo);
    QList<ConjuntoGravado> gravados;
    for (const Alvo& alvo : alvos) {
        // Absolute, so manterUltimos can exclude this archive by comparing absolute paths.
        const QString arquivo = QFileInfo(alvo.arquivo).absoluteFilePath();
        // The program database target takes no lock. A company's lock object lives until the end
        // of this iteration.
        const auto trava = alvo.pasta.isEmpty() ? Resultado<std::unique_ptr<TravaEmpresa>>(nullptr)
                                                : travarParaBackup(alvo.pasta);
        if (!trava)
            return R::falha(trava.erro());
        CopiaDoServidor copia(alvo.pasta.isEmpty() ? pedido.pastaPrograma : alvo.pasta);
        if (Status s = copia.fazer(); !s)
            return R::falha(s.erro());
        // For the program database only its database file is archived; a company's files are
        // chosen by arquivosDaEmpresa, which also receives the archive path.
        const QStringList lista =
            alvo.pasta.isEmpty() ? QStringList{bancoPrograma} : arquivosDaEmpresa(alvo.pasta, arquivo);
        if (lista.isEmpty())
            return R::falha(QStringLiteral("A pasta %1 não tem arquivos; nada foi copiado.")
                                .arg(QDir::toNativeSeparators(alvo.pasta)));
        // A limit from the request wins; otherwise tamanhoVolume decides from the archive path.
        const qint64 volume = pedido.volume > 0 ? pedido.volume : tamanhoVolume(arquivo);
        const Resultado<FimBackup> feito = fazerBackupDosArquivos(lista, arquivo, volume, semDiscos);
        if (!feito)
            return R::falha(feito.erro());
        // Any end other than Concluido, such as a cancel, fails with the general message. Archives
        // already written stay on disk, but the list of them is not returned.
        if (feito.valor() != FimBackup::Concluido)
            return R::falha(mensagemProblemasBackup());
        // The volumes are read back from disk after writing. removidos is filled only when manter
        // is positive.
        ConjuntoGravado conjunto{alvo.origem, volumesDe(arquivo), {}};
        if (pedido.manter > 0) {
            const Resultado<QStringList> removidos = manterUltimos(arquivo, pedido.manter);
            if (!removidos)
                return R::falha(removidos.erro());
            conjunto.removidos = removidos.valor();
        }
        gravados << conjunto;
    }
    return gravados;
}

Resultado<Verificacao> verificarBackup(const QString& arquivo,
                                       const std::function<void(const ArquivoVerificado&)>& aoConcluir) {
    using R = Resultado<Verificacao>;
    if (!QFileInfo(arquivo).isFile())
        return R::falha(mensagemArquivoInexistente());
    Verificacao verificacao;
    LeitorVerificacao v;
    v.arquivo.setFileName(arquivo);
    if (!v.arquivo.open(QIODevice::ReadOnly))
        return R::falha(QStringLiteral("Cannot read archive"));
    // The first volume is recorded before its contents are read; further volumes are added as
    // continuations open them.
    verificacao.volumes.append({QFileInfo(arquivo).absoluteFilePath(), v.arquivo.size()});

    qint32 tamanhoTitulo = 0;
    qint32 total = 0;
    qint32 anunciados = 0;
    QByteArray titulo;
    // The header is an int32 title length and the title, then two int32 values; the second is the
    // announced file count, which must not be negative.
    if (!v.inteiro(tamanhoTitulo) || !v.bytes(tamanhoTitulo, titulo) || !v.inteiro(total) ||
        !v.inteiro(anunciados) || anunciados < 0)
        return R::falha(v.dano(QStringLiteral("cabeçalho ilegível"), 0));

    int numero = 1;
    bool emArquivo = false;
    ArquivoVerificado atual;
    bool blocoCurto = false;
    QByteArray bloco;
    // A single scratch buffer is reused for every block; only the expanded sizes are kept.
    QByteArray expandido(Lzrw1Kh::EspacoExpandido, Qt::Uninitialized);

    // Adds the open file at most once and tells the caller. It runs when the next file starts and
    // at the end mark, so a file spread over volumes is reported once with its whole size.
    const auto concluir = [&] {
        if (!emArquivo)
            return;
        verificacao.arquivos << atual;
        if (aoConcluir)
            aoConcluir(atual);
        emArquivo = false;
    };

    // Returns empty text on success, else the damage message. A segment is the mark, an int32
    // length that must fit in the volume, then blocks, each an int32 length and its bytes. For
    // example, with restante 100 and a 40-byte block, 56 bytes remain for further blocks.
    const auto lerSegmento = [&]() -> QString {
        const qint64 inicio = v.arquivo.pos();
        QByteArray marca;
        if (!v.bytes(4, marca))
            return v.dano(QStringLiteral("o volume termina antes do segmento"), inicio);
        if (marca != marcaSegmento)
            return v.dano(QStringLiteral("marca de segmento ausente ou danificada"), inicio);
        qint32 restante = 0;
        if (!v.inteiro(restante))
            return v.dano(QStringLiteral("o volume termina no comprimento do segmento"), inicio + 4);
        if (restante < 0 || restante > v.restante())
            return v.dano(QStringLiteral("comprimento de segmento inválido (%1 bytes, restam %2 no volume)")
                              .arg(restante)
                              .arg(v.restante()),
                          inicio + 4);
        while (restante > 0) {
            const qint64 posicao = v.arquivo.pos();
            ++v.bloco;
            qint32 tamanho = 0;
            // A block length must lie between 2 and TamanhoMaximoBloco + 1, and with its 4-byte
            // length field it must fit in what remains of the segment.
            if (!v.inteiro(tamanho) || tamanho < 2 || tamanho > Lzrw1Kh::TamanhoMaximoBloco + 1 ||
                qint64(tamanho) + 4 > restante)
                return v.dano(QStringLiteral("comprimento de bloco inválido (%1)").arg(tamanho), posicao);
            if (!v.bytes(tamanho, bloco))
                return v.dano(QStringLiteral("o volume termina dentro do bloco"), posicao);
            // Only the file's last block may expand short of the maximum. blocoCurto resets only
            // at a new file, not at a continuation, so the rule holds across volumes.
            if (blocoCurto)
                return v.dano(QStringLiteral("bloco depois do último bloco do arquivo"), posicao);
            const int expandidos = Lzrw1Kh::descomprimirEm(bloco.constData(), tamanho, expandido.data());
            if (expandidos < 0)
                return v.dano(QStringLiteral("bloco comprimido danificado"), posicao);
            blocoCurto = expandidos < Lzrw1Kh::TamanhoMaximoBloco;
            atual.tamanho += expandidos;
            restante -= tamanho + 4;
        }
        return {};
    };

    for (;;) {
        const qint64 posicao = v.arquivo.pos();
        qint32 tamanhoNome = 0;
        // Each record begins with an int32 name length; zero marks the end.
        if (!v.inteiro(tamanhoNome))
            return R::falha(v.dano(QStringLiteral("o volume termina sem a marca de fim"), posicao));
        if (tamanhoNome == 0) {
            concluir();
            // Cleared before any damage report, so the place names only the volume and position.
            v.nomeAtual.clear();
            v.bloco = 0;
            // The stored files must match the announced count, and nothing may follow the end mark
            // in the last volume.
            if (verificacao.arquivos.size() != anunciados)
                return R::falha(v.dano(QStringLiteral("o cabeçalho anuncia %1 arquivos e o backup tem %2")
                                           .arg(anunciados)
                                           .arg(verificacao.arquivos.size()),
                                       posicao));
            if (v.restante() > 0)
                return R::falha(
                    v.dano(QStringLiteral("%1 bytes depois da marca de fim").arg(v.restante()), posicao));
            break;
        }
        QByteArray bytesNome;
        if (tamanhoNome < 0 || tamanhoNome > maiorNome || !v.bytes(tamanhoNome, bytesNome))
            return R::falha(
                v.dano(QStringLiteral("comprimento de nome inválido (%1)").arg(tamanhoNome), posicao));
        const QString nome = deAnsi(bytesNome);

        // For example, inside a file in volume 1 the name "NEXT:DISK002" opens volume 2. The
        // continuation must be the last record of its volume. atual and emArquivo are kept, so the
        // following segment adds to the same file, and bloco keeps counting.
        if (nome.startsWith(continuacao)) {
            bool ok = false;
            const int proximo = nome.mid(continuacao.size(), 3).toInt(&ok);
            if (!emArquivo || !ok || proximo != numero + 1)
                return R::falha(v.dano(QStringLiteral("continuação inesperada: %1").arg(nome), posicao));
            if (v.restante() > 0)
                return R::falha(v.dano(QStringLiteral("%1 bytes depois da continuação").arg(v.restante()),
                                       v.arquivo.pos()));
            numero = proximo;
            const QString volume = nomeDoVolume(arquivo, numero);
            v.arquivo.close();
            v.arquivo.setFileName(volume);
            // A missing volume is reported as incomplete rather than damaged, naming the file that
            // continues in it.
            if (!QFileInfo(volume).isFile() || !v.arquivo.open(QIODevice::ReadOnly))
                return R::falha(
                    QStringLiteral("Backup incompleto: falta o volume %1 (o arquivo %2 continua nele).")
                        .arg(QDir::toNativeSeparators(volume), v.nomeAtual));
            verificacao.volumes.append({QFileInfo(volume).absoluteFilePath(), v.arquivo.size()});
        } else {
            concluir();
            qint32 data = 0;
            v.nomeAtual = nome;
            v.bloco = 0;
            if (!v.inteiro(data))
                return R::falha(
                    v.dano(QStringLiteral("o volume termina na data do arquivo"), v.arquivo.pos()));
            // The int32 date is read as a DOS date, and the size starts at zero.
            atual = {nome, 0, deDataDos(quint32(data))};
            emArquivo = true;
            blocoCurto = false;
        }
        // Each record, whether a file or a continuation, is followed by exactly one segment.
        if (const QString erro = lerSegmento(); !erro.isEmpty())
            return R::falha(erro);
    }
    return verificacao;
}

} // namespace cronvel::backup
