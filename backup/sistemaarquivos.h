#pragma once

#include <QString>

namespace cronvel {

/// Bytes free for an ordinary user on the file system that holds `pasta`; -1 when it cannot be told.
qint64 espacoLivreEm(const QString& pasta);

/// True when the file changed since its archive mark was last cleared (or never had it cleared): the
/// archive attribute of the backups, kept as an extended attribute holding the modification time.
bool atributoArquivoLigado(const QString& caminho);

/// Clears the archive attribute of a file, until its next change; false when the file system refuses.
bool desligarAtributoArquivo(const QString& caminho);

} // namespace cronvel
