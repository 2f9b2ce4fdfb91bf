#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace cronvel {

/// Keeps a second copy of the program from running on the same program folder while this one runs.
class GuardaInstancia {
public:
    explicit GuardaInstancia(const QString& pastaPrograma);
    /// False when another copy holds the program folder (or its lock cannot be made).
    bool adquirir();
    /// Why `adquirir` failed: the copy that holds the folder, or the lock that could not be made.
    QString mensagemRecusa() const;

private:
    std::unique_ptr<QLockFile> m_trava;
};

} // namespace cronvel
