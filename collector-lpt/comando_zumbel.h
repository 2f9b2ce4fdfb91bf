#pragma once

#include "iocomp.h"

#include <QStringList>
#include <QTextStream>

namespace cronvel::cartucho {

/// Whether the command line asks for an unattended run (`--coletar`, `--apagar-registros`).
bool ehComandoSemJanela(const QStringList& argumentos);

/// The unattended runs the main program's nightly collection uses, on `io`:
///   --coletar ARQUIVO [--layout LAYOUT]: empties the cartridge into ARQUIVO, erasing nothing, and
///     prints "lidos N" (records read, all of them in the dump; the ones to erase afterwards);
///   --apagar-registros N: erases the header slot and the first N records.
/// Messages go to `erros`; the exit status is 0 on success, 1 when the cartridge did not serve, 2 on
/// bad usage.
int executarSemJanela(const QStringList& argumentos, TIOComp& io, const QString& pastaPrograma,
                      QTextStream& saida, QTextStream& erros);

} // namespace cronvel::cartucho
