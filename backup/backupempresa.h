#pragma once

#include "core/configuracao.h"
#include "core/dialogo.h"
#include "core/storage/resultado.h"
#include "core/travaempresa.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

namespace cronvel::backup {

/// Title written in every archive of the system.
inline QString tituloBackup() {
    return QStringLiteral("Backup do Cronvel");
}
inline QString mensagemBackupConcluido() {
    return QStringLiteral("Processo de backup concluído!");
}
inline QString mensagemProblemasBackup() {
    return QStringLiteral("Problemas ao fazer backup!");
}
inline QString mensagemArquivoInexistente() {
    return QStringLiteral("O arquivo selecionado não existe!");
}
inline QString mensagemArquivoRestaurado() {
    return QStringLiteral("Arquivo restaurado!");
}
/// The confirmation asked before a restore.
QString perguntaRestaurar();
/// Asked before a backup would replace an archive already there (a second backup of the same day).
QString perguntaSubstituirBackup(const QString& arquivo);
/// The warning shown on the restore tab.
QString avisoRestaurar();

/// Volume size of archives on a removable drive A.
constexpr qint64 tamanhoVolumeDisquete = 1400000;

/// The default set name: company code, "_" and the day as "MMDD" (001 on 9 December: 001_1209).
QString conjuntoPadrao(const QString& codigoEmpresa, const QDate& hoje);
/// The archive of the backup window: the folder, a separator and the set name with ".001".
QString nomeArquivoBackup(const QString& pasta, const QString& conjunto);
/// The archive of the automatic backup: the folder, code, "_", "MMDD" and ".001".
QString nomeBackupAutomatico(const QString& caminho, const QString& codigoEmpresa, const QDate& hoje);
/// The archive of the backup made on leaving the program at `agora`, never one already in the folder:
/// the day's name while it is free, else the day followed by the time as "hhmm", then "hhmmss", then
/// that and a counter (001_1209.001, 001_12091430.001, ...). Only digits follow the "_", so every
/// archive of the company stays in one set for `manterUltimos`.
QString nomeBackupAutomaticoLivre(const QString& caminho, const QString& codigoEmpresa,
                                  const QDateTime& agora);
/// Volume size limit for an archive: 1 400 000 bytes on drive A (first letter A), else none.
qint64 tamanhoVolume(const QString& arquivo);
/// Why a typed set name cannot name an archive in the chosen folder; empty when it can.
QString problemaNoConjunto(const QString& conjunto);

/// The files a backup of `pastaEmpresa` takes: every plain file, not hidden, not in a sub-folder,
/// without the database engine's journal files and without the volumes of `arquivoBackup` itself.
/// While it lives, the folder `pasta` whose database is kept on a server holds an SQLite copy of it as
/// its "cronvel.db", made in one consistent read, so that an archive of the folder carries the same
/// database file on either engine. Nothing is done for a folder that keeps its database in its file.
class CopiaDoServidor {
public:
    explicit CopiaDoServidor(const QString& pasta);
    ~CopiaDoServidor();
    CopiaDoServidor(const CopiaDoServidor&) = delete;
    CopiaDoServidor& operator=(const CopiaDoServidor&) = delete;
    Status fazer();

private:
    QString m_pasta;
    bool m_feita = false;
};

QStringList arquivosDaEmpresa(const QString& pastaEmpresa, const QString& arquivoBackup = {});

/// How a backup ended.
enum class FimBackup { Concluido, Incompleto, SemArquivos };

/// Backs up the files of `lista` (absolute paths) into `arquivo`, as `fazerBackup` does for a folder.
Resultado<FimBackup> fazerBackupDosArquivos(const QStringList& lista, const QString& arquivo,
                                            qint64 tamanhoVolume, Dialogo& dialogo);

/// For a backup of the company folder `pastaEmpresa` whose tables are on a server, its writers' mark
/// (TravaEscrita, with the server's lock of the same name), held until the backup ends: no import,
/// consistency pass, clean-up, period save or restore of any workstation runs in the middle of it. The
/// refusal names who holds it. Nothing to hold for a company kept in files (its database is held by the
/// backup's read) or for the program folder.
Resultado<std::unique_ptr<TravaEmpresa>> travarParaBackup(const QString& pastaEmpresa);

/// Backs up the files of `pastaEmpresa` into `arquivo` (volumes of `tamanhoVolume` bytes, 0 for one
/// file). The databases are held against writers while they are copied (see travarParaBackup), and the
/// archive is written under a temporary name that replaces an older archive of the same name only once
/// complete.
Resultado<FimBackup> fazerBackup(const QString& pastaEmpresa, const QString& arquivo, qint64 tamanhoVolume,
                                 Dialogo& dialogo);

/// Where a restore puts the files and which folder the caller has open itself.
struct OpcoesRestauracao {
    /// Empty: every file goes back to the path it had when it was backed up; else every file is put
    /// directly in this folder, under its own name.
    QString destino;
    /// A company folder that the caller itself has open and reopens afterwards (the main window's);
    /// every other folder written to must not be in use by another program.
    QString pastaPropria;
};

/// Restores every file of `arquivo`. The files are first unpacked under `pastaTrabalho`; only a
/// complete archive replaces anything, nothing is replaced in a folder that another program has open
/// (its mark is held while the files are swapped in), and each database is replaced whole with no
/// stale journal left beside it. The paths written, on success.
Resultado<QStringList> restaurarBackup(const QString& arquivo, const QString& pastaTrabalho,
                                       Dialogo& dialogo, const OpcoesRestauracao& opcoes = {});

/// The settings of the automatic backup ([BACKUP] of CRONVEL.INI).
struct ConfigBackupAutomatico {
    bool ativo = true;
    QString drive;
    QString caminho;

    /// Reads the settings with their defaults.
    static ConfigBackupAutomatico carregar(const Configuracao& config);
    /// Writes ATIVO, DRIVE and CAMINHO; false when the file cannot be written.
    bool gravar(Configuracao& config) const;
};

/// The automatic backup of company `codigo` at `agora` into the folder of the settings, created when
/// missing, under `nomeBackupAutomaticoLivre`; SemArquivos when the company folder holds no file.
Resultado<FimBackup> backupAutomatico(const Configuracao& config, const QString& pastaEmpresa,
                                      const QString& codigo, const QDateTime& agora, Dialogo& dialogo);

} // namespace cronvel::backup
