/*
 * Provides the Linux side of the file-system helpers. Free space comes from statvfs. The archive
 * attribute is kept as a user extended attribute holding the file's modification time in
 * milliseconds, so any later change to that time makes the stored mark differ and turns the
 * attribute back on.
 */
#include "sistemaarquivos.h"

#include <QFileInfo>

#include <sys/statvfs.h>
#include <sys/xattr.h>

namespace cronvel {

namespace {

constexpr const char* NomeAtributo = "user.cronvel.arquivado";

QByteArray marcaDe(const QString& caminho) {
    return QByteArray::number(QFileInfo(caminho).lastModified().toMSecsSinceEpoch());
}

} // namespace

qint64 espacoLivreEm(const QString& pasta) {
    struct statvfs info {};
    if (statvfs(QFile::encodeName(pasta).constData(), &info) != 0)
        return -1;
    // Blocks available to unprivileged users times the fragment size, e.g. 1000 × 4096 = 4,096,000
    // bytes.
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

bool atributoArquivoLigado(const QString& caminho) {
    char valor[32] = {};
    const ssize_t tamanho =
        getxattr(QFile::encodeName(caminho).constData(), NomeAtributo, valor, sizeof(valor) - 1);
    // A missing attribute, a read error (-1) or an empty value all count as on. The buffer leaves
    // one byte spare.
    if (tamanho <= 0)
        return true;
    return QByteArray(valor, int(tamanho)) != marcaDe(caminho);
}

bool desligarAtributoArquivo(const QString& caminho) {
    const QByteArray marca = marcaDe(caminho);
    return setxattr(QFile::encodeName(caminho).constData(), NomeAtributo, marca.constData(),
                    std::size_t(marca.size()), 0) == 0;
}

} // namespace cronvel
