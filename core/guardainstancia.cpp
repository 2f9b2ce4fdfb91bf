#include "guardainstancia.h"

#include "travaempresa.h"
#include "storage/base.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

namespace cronvel {

namespace {

/// The lock file of a program folder, by the folder's real path: the same folder reached through a
/// link, or not created yet, still has one lock. With the tables on a server, several workstations
/// share the folder: each has a lock of its own, named after it.
QString arquivoDaTrava(const QString& pastaPrograma) {
    QDir().mkpath(pastaPrograma);
    const QString real = QFileInfo(pastaPrograma).canonicalFilePath();
    const bool noServidor = storage::baseDe(pastaPrograma).motor != storage::TipoMotor::SQLite;
    const QString nome = noServidor ? QStringLiteral("cronvel-%1.lck").arg(QSysInfo::machineHostName())
                                    : QStringLiteral("cronvel.lck");
    return QDir(real.isEmpty() ? pastaPrograma : real).filePath(nome);
}

} // namespace

GuardaInstancia::GuardaInstancia(const QString& pastaPrograma)
    : m_trava(std::make_unique<QLockFile>(arquivoDaTrava(pastaPrograma))) {
    m_trava->setStaleLockTime(0); // a lock left by a copy that died is taken over
}

bool GuardaInstancia::adquirir() { return m_trava->tryLock(0); }

QString GuardaInstancia::mensagemRecusa() const {
    if (m_trava->error() != QLockFile::LockFailedError)
        return QStringLiteral("Não foi possível usar a pasta do programa %1: a trava %2 não pode ser criada.")
            .arg(QDir::toNativeSeparators(QFileInfo(m_trava->fileName()).absolutePath()),
                 QDir::toNativeSeparators(m_trava->fileName()));
    return QStringLiteral("O Cronvel já está em execução nesta pasta de programa. Use a janela já aberta.\n") +
           TravaEmpresa::mensagemEmUso(QFileInfo(m_trava->fileName()).absolutePath(), *m_trava);
}

} // namespace cronvel
