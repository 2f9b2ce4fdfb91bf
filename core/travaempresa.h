#pragma once

#include "storage/resultado.h"
#include "storage/travaservidor.h"

#include <QLockFile>
#include <QString>

#include <memory>

namespace cronvel {

/// The mark that a company's data folder is in use: a lock file "empresa.lck" in the folder, held by
/// the main window while it has the company open and by a restore while it replaces the files, and,
/// when the company's tables are on a server, the server's lock of the same name. A lock left by a
/// program that died is taken over.
class TravaEmpresa {
public:
    /// Name of the lock file inside the company folder; backups leave it out.
    static constexpr const char* nomeArquivo = "empresa.lck";

    /// The mark of `pastaEmpresa`; `nome` names another lock file of the same kind in that folder.
    explicit TravaEmpresa(const QString& pastaEmpresa, const QString& nome = QLatin1String(nomeArquivo));
    ~TravaEmpresa();
    TravaEmpresa(const TravaEmpresa&) = delete;
    TravaEmpresa& operator=(const TravaEmpresa&) = delete;

    /// Takes the lock, waiting up to `esperaMs` for another holder to give it up; when another program
    /// still holds it, the message names that program.
    Status adquirir(int esperaMs = 0);
    /// Gives the lock up and removes its file; nothing when it is not held.
    void liberar();
    bool travada() const;
    QString pasta() const { return m_pasta; }

    /// The refusal naming the program that holds the lock of `pasta` (process, host, program), or a
    /// plainer one when the lock file cannot be read.
    static QString mensagemEmUso(const QString& pasta, const QLockFile& trava);

private:
    QString m_pasta;
    QString m_nome;
    std::unique_ptr<QLockFile> m_trava;
    /// The same mark on the server, when the company's tables are there: the workstations sharing the
    /// folder see it even where the folder's lock files do not reach them.
    std::unique_ptr<storage::TravaServidor> m_servidor;
};

} // namespace cronvel
