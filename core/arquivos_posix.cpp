/*
 * POSIX versions of the disk-sync helpers: both end in fsync, one on an open file after Qt's
 * buffer is flushed and the other on a descriptor opened on the folder.
 */
#include "arquivos.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace cronvel {

bool gravarNoDisco(QFile& arquivo) {
    return arquivo.flush() && ::fsync(arquivo.handle()) == 0;
}

bool gravarPastaNoDisco(const QString& pasta) {
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace cronvel
