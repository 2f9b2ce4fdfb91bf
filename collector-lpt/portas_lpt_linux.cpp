/*
 * Probes which of LPT1 to LPT8 exist by opening the matching parport device, device n serving port
 * n + 1.
 */
#include "configuracao_zumbel.h"

#include <QDir>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace cronvel::cartucho {

QList<int> portasParalelasPresentes(const QString& pastaDispositivos) {
    QList<int> portas;
    const QDir pasta(pastaDispositivos);
    for (int porta = 1; porta <= 8; ++porta) {
        const QByteArray caminho = pasta.filePath(QStringLiteral("parport%1").arg(porta - 1)).toLocal8Bit();
        // Non-blocking: opening must not wait for a port another program holds.
        const int descritor = ::open(caminho.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
        if (descritor >= 0) {
            ::close(descritor);
            portas.append(porta);
        } else if (errno != ENOENT) {
            portas.append(porta);
        }
    }
    return portas;
}

} // namespace cronvel::cartucho
