#pragma once

#include "core/storage/banco.h"
#include "core/storage/resultado.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace cronvel::backup {

/// One dated copy of an import run in the REGANT folder, as the recovery lists it.
struct CopiaRegant {
    QDateTime momento; ///< start of the import run, read from the name "yymmddhhnn"
    QString texto;     ///< "Registros coletados em dd/mm/yyyy às hh:mm", "(2)" added to the second of a minute
    QString arquivo;   ///< the copy's file
};

/// The copies of `pastaRegant` whose names give a date and time, ordered by name; a folder that
/// cannot be read gives the message "Caminho não encontrado: ..." as the failure.
Resultado<QList<CopiaRegant>> listarCopias(const QString& pastaRegant);

/// What the recovery of one copy did.
struct Recuperacao {
    QString arquivo;
    int validos = 0;   ///< punches appended to PONTOS
    int invalidos = 0; ///< lines of a known employee whose date or time is not valid
    int ignorados = 0; ///< lines of an employee number not in ARQUIVO
    int emPeriodoFechado = 0; ///< punches of a closed period: kept as originals, not in PONTOS

    /// The lines added to the result list: file, counts, an empty line, 67 asterisks, an empty line.
    QStringList linhas() const;
};

/// Appends to PONTOS every punch of the copy `arquivo` (date in columns 1 to 8 as "dd/mm/yy", time in
/// columns 10 to 14, employee number in columns 16 to 20) whose number is a DES_DOCTO of ARQUIVO.
/// All the copy's punches are written in one transaction; nothing when the file does not exist.
Resultado<std::optional<Recuperacao>> recuperarCopia(storage::Banco& banco, const QString& arquivo);

/// Deletes the files of the listed copies `arquivos`; how many were deleted.
int apagarCopias(const QStringList& arquivos);

/// The line added after deleting: "Arquivos apagados: " + count.
QString linhaApagados(int quantidade);

} // namespace cronvel::backup
