#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace cronvel {

/// Keeps a second copy of the program from running on the same program folder while this one runs.
class GuardaInstancia {
public:
    explicit GuardaInstancia(const QString& pastaPrograma);
    /// False when another copy holds the program folder.
    bool adquirir();
    static QString mensagemRecusa();

private:
    std::unique_ptr<QLockFile> m_trava;
};

} // namespace cronvel
