#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace cronvel {

/// The operating system's complaint about `arquivo`, in Portuguese when it is one of the common ones.
QString erroDoArquivo(const QFileDevice& arquivo);

/// A system error text of the C library ("Permission denied", "No space left on device"...) in
/// Portuguese; a text it does not know is kept as it is.
QString traduzirErroDoSistema(const QString& texto);

/// Bytes read from outside as they can be shown in a message: printable Latin-1 kept, any other byte
/// written as \xNN, cut at `maximo` characters with "…".
QString textoVisivel(const QByteArray& bytes, int maximo = 40);

/// Hands what `arquivo` holds in its buffers to the disk and waits until the disk has it.
bool gravarNoDisco(QFile& arquivo);

/// Waits until the disk holds the names in `pasta` (a file created or renamed there).
bool gravarPastaNoDisco(const QString& pasta);

} // namespace cronvel
