/*
 * Holds a company folder's lock file together with the server lock of the same name, so only one
 * holder has the company in use at a time. adquirir takes the file first and the server lock
 * second, and liberar drops them in the reverse order. mensagemEmUso turns the details the holder
 * recorded in the file into the refusal text.
 */
#include "travaempresa.h"

#include <QDir>

namespace cronvel {

TravaEmpresa::TravaEmpresa(const QString& pastaEmpresa, const QString& nome)
    : m_pasta(QDir::cleanPath(pastaEmpresa)), m_nome(nome),
      m_trava(std::make_unique<QLockFile>(QDir(m_pasta).filePath(nome))) {
    // Only a holder that is no longer running makes the lock stale, however old the file is.
    m_trava->setStaleLockTime(0);
}

TravaEmpresa::~TravaEmpresa() = default;

Status TravaEmpresa::adquirir(int esperaMs) {
    // A lock already held counts as success, and the server lock is not requested again.
    if (m_trava->isLocked())
        return {};
    if (m_trava->tryLock(esperaMs)) {
        auto servidor = storage::TravaServidor::adquirir(m_pasta, storage::Lugar::Empresa, m_nome, esperaMs);
        // When the server refuses, the file lock is released too, so a failed call leaves neither
        // lock held.
        if (!servidor) {
            m_trava->unlock();
            return Status::falha(servidor.erro());
        }
        m_servidor = std::move(servidor.valor());
        return {};
    }
    // LockFailedError means another live holder has the lock; any other error, such as a folder
    // that cannot be written, gets the generic message.
    if (m_trava->error() == QLockFile::LockFailedError)
        return Status::falha(mensagemEmUso(m_pasta, *m_trava));
    return Status::falha(QStringLiteral("Não foi possível marcar a pasta da empresa como em uso: %1")
                             .arg(QDir::toNativeSeparators(m_pasta)));
}

// The server lock goes first, then the file.
void TravaEmpresa::liberar() {
    m_servidor.reset();
    if (m_trava->isLocked())
        m_trava->unlock();
}

bool TravaEmpresa::travada() const {
    return m_trava->isLocked();
}

QString TravaEmpresa::mensagemEmUso(const QString& pasta, const QLockFile& trava) {
    qint64 pid = 0;
    QString maquina;
    QString programa;
    const QString nativa = QDir::toNativeSeparators(pasta);
    if (!trava.getLockInfo(&pid, &maquina, &programa))
        return QStringLiteral("Os dados da pasta %1 estão em uso por outro programa.").arg(nativa);
    return QStringLiteral("Os dados da pasta %1 estão em uso pelo programa %2 (processo %3, computador %4). "
                          "Feche-o e tente novamente.")
        .arg(nativa, programa.isEmpty() ? QStringLiteral("sem nome") : programa, QString::number(pid),
             maquina.isEmpty() ? QStringLiteral("desconhecido") : maquina);
}

} // namespace cronvel
