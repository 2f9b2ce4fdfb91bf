#pragma once

#include "core/dialogo.h"
#include "core/storage/resultado.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace cronvel {

/// Which files a backup takes: every file found, or only those whose archive attribute is set.
enum class TBackupMode { bmAll, bmArchiveAttribute };

/// Which files a restore writes: all, only missing ones, missing or older than the stored copy, only
/// existing ones, or existing ones older than the stored copy.
enum class TRestoreMode { rmAll, rmMissing, rmMissingOrOlder, rmExisting, rmExistingOlder };

/// The compressed backup archive of the company data: writes files into one or more volumes
/// (name.001, name.002, ...) and restores them, asking the operator for each further volume.
class TBackupFile {
public:
    /// Version of the archive format this class writes.
    static constexpr const char* Version = "1.30";

    /// Messages go through `dialogo`: the volume prompts and the progress of a run.
    explicit TBackupFile(Dialogo& dialogo);

    QString BackupTitle = QStringLiteral("Backup do Cronvel"); ///< title written in the archive
    TBackupMode BackupMode = TBackupMode::bmAll;               ///< which files a backup takes
    bool SetArchiveFlag = false;                               ///< clear the attribute once saved
    qint64 MaxSize = 0;                                        ///< volume size limit, 0 for none
    TRestoreMode RestoreMode = TRestoreMode::rmAll;            ///< which files a restore writes
    bool RestoreFullPath = false; ///< under a target folder, keep the stored path below it
    /// Free bytes of the file system holding a folder (the archive's); the real one by default.
    std::function<qint64(const QString& pasta)> EspacoLivre;

    /// Backs up every file matching `padroes` (folder plus wildcard name) into `arquivo`; true when
    /// the archive got its end mark, false when the operator cancelled a volume prompt.
    Resultado<bool> Backup(const QStringList& padroes, const QString& arquivo);

    /// Restores the files of `arquivo` below `pastaDestino`, or to their stored paths when it is
    /// empty; the number of files written (0 when the archive does not exist).
    Resultado<int> Restore(const QString& arquivo, const QString& pastaDestino = {});

    /// True while a backup or a restore runs.
    bool Busy() const { return m_ocupado; }

private:
    Dialogo& m_dialogo;
    bool m_ocupado = false;
    bool m_continua = true;
};

/// The name of volume `numero` of an archive: its extension replaced by the number in three digits.
QString nomeDoVolume(const QString& arquivo, int numero);

} // namespace cronvel
