#pragma once

#include "core/dialogo.h"
#include "core/storage/resultado.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace cronvel::backup {

/// One volume of an archive on disk: its path and size in bytes.
struct VolumeGravado {
    QString caminho;
    qint64 tamanho = 0;
};

/// The volumes of the archive whose first volume is `arquivo` (".001", ".002", ... while they exist).
QList<VolumeGravado> volumesDe(const QString& arquivo);

/// What a backup run from the command line asks for.
struct PedidoBackup {
    QString pastaPrograma;
    QString pastaBackup; ///< folder of the archives named by default ([BACKUP] CAMINHO)
    QString empresa;     ///< a company code, or "todas": every company and the program folder's database
    QString arquivo;     ///< the archive to write, only with one company; empty for the default name
    qint64 volume = 0;   ///< volume size limit in bytes; 0 for the rule of the archive's drive
    int manter = 0;      ///< how many archives of the same set name to keep; 0 keeps them all
    QDate hoje;
};

/// One archive written by `backupSemJanela`.
struct ConjuntoGravado {
    QString origem; ///< company code, or "programa" for the program folder's database
    QList<VolumeGravado> volumes;
    QStringList removidos; ///< first volumes of the older archives deleted by `manter`
};

/// Word that names every company in `PedidoBackup::empresa`.
inline QString todasAsEmpresas() {
    return QStringLiteral("todas");
}
/// Set name of the program folder's own database in a backup of every company.
inline QString conjuntoDoPrograma() {
    return QStringLiteral("PROGRAMA");
}

/// Backs up the company of the request (or all of them, each into its own archive, then the program
/// folder's database into one more), as the automatic backup names them unless an archive is given.
/// Stops at the first archive that cannot be completed.
Resultado<QList<ConjuntoGravado>> backupSemJanela(const PedidoBackup& pedido, Dialogo& dialogo);

/// Restores `arquivo` as `restaurarBackup` does, without a person: each further volume is looked for
/// beside the first. A failure names the first damage the check of the archive finds, when there is one.
Resultado<QStringList> restaurarSemJanela(const QString& arquivo, const QString& pastaTrabalho,
                                          const QString& destino, Dialogo& dialogo);

/// Deletes the older archives of the family of `arquivo` so that `manter` remain, the newest by the
/// date of their first volume. The family: the archives of the same folder whose name is the same up
/// to its last "_" and then digits only (001_1209.001, 001_1210.001...). The first volumes deleted.
Resultado<QStringList> manterUltimos(const QString& arquivo, int manter);

/// One file of an archive as its check read it.
struct ArquivoVerificado {
    QString nome; ///< the stored path
    qint64 tamanho = 0;
    QDateTime data; ///< the stored date; invalid when the stored value names no real moment
};

/// What the check of a sound archive found.
struct Verificacao {
    QList<ArquivoVerificado> arquivos;
    QList<VolumeGravado> volumes;
};

/// Reads every volume, segment and block of `arquivo` and expands each block to nowhere, telling
/// `aoConcluir` each file once whole. The first damage fails with its place: volume, byte position,
/// file and block.
Resultado<Verificacao> verificarBackup(const QString& arquivo,
                                       const std::function<void(const ArquivoVerificado&)>& aoConcluir = {});

} // namespace cronvel::backup
