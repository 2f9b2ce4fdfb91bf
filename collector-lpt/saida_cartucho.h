#pragma once

#include "progresso_cartucho.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace cronvel::cartucho {

/// Writes the first `registros` four-byte records of `buffer`, as read, to a new file
/// "YYYYMMDDhhmmss.brx" in `pasta` (a suffix "-2", "-3"... when that name is taken); the path,
/// empty when the file could not be written whole.
QString GravarDump(const QByteArray& buffer, int registros, const QString& pasta, const QDateTime& quando);

/// Where the output text file goes: `arquivo`, or the same name in `pastaPrograma` when neither the
/// file nor its folder exists and the folder cannot be created.
QString destinoSaida(const QString& arquivo, const QString& pastaPrograma);

/// Outcome of writing the output text file.
struct ResultadoSaida {
    bool gravado = false; ///< every line reached the file (false: the file is as it was before)
    int rejeitados = 0;   ///< records refused by `ConverterRegistro`
    int recusados = 0;    ///< records refused by `MontarRegistro` (not counted in `rejeitados`)
    int linhas = 0;       ///< lines written
    QString arquivo;      ///< the file written (after the program-folder fallback)
    QString erro;         ///< why nothing was written, for diagnosis
};

/// Appends one line per valid record among the first `registros` of `buffer`: the record shaped
/// by the seven-item layout file `arquivoLayout`, a blank and the clock number, each ending in
/// CR LF. All or nothing: a failed write puts the file back to the size it had.
ResultadoSaida gravarArquivoSaida(const QByteArray& buffer, int registros, const QString& arquivoLayout,
                                  const QString& arquivoSaida, const QString& pastaPrograma,
                                  int numeroRelogio, ProgressoCartucho& progresso);

} // namespace cronvel::cartucho
