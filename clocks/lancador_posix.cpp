#include "lancador.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <cerrno>
#include <signal.h>

namespace cronvel::clocks {

bool LancadorProcessos::iniciar(const QString& programa, const QStringList& argumentos,
                                const QString& pasta) {
    qint64 pid = 0;
    if (!QProcess::startDetached(programa, argumentos, pasta, &pid))
        return false;
    m_pid = pid;
    return true;
}

bool LancadorProcessos::emExecucao() const {
    // A detached process is not our child: signal 0 only asks whether the id is still in use.
    return m_pid > 0 && (::kill(pid_t(m_pid), 0) == 0 || errno == EPERM);
}

void esperarProcessandoEventos(int milissegundos) {
    QEventLoop laco;
    QTimer::singleShot(milissegundos, &laco, &QEventLoop::quit);
    laco.exec();
}

} // namespace cronvel::clocks
