#include "guardainstancia.h"

#include <QDir>

namespace cronvel {

GuardaInstancia::GuardaInstancia(const QString& pastaPrograma)
    : m_trava(std::make_unique<QLockFile>(QDir(pastaPrograma).filePath(QStringLiteral("cronvel.lck")))) {
    m_trava->setStaleLockTime(0); // a lock left by a copy that died is taken over
}

bool GuardaInstancia::adquirir() { return m_trava->tryLock(0); }

QString GuardaInstancia::mensagemRecusa() {
    return QStringLiteral("O Cronvel já está em execução nesta pasta de programa. Use a janela já aberta.");
}

} // namespace cronvel
