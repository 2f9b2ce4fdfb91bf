/*
 * Keeps the company template database under the program folder and gives new company folders a
 * database made from it. garantir creates the template and adds any missing company tables.
 * copiarBanco first removes whatever the target held. For a file-stored database it then copies
 * the template's file; on a server it opens a fresh schema and creates the catalogue's tables.
 */
#include "modelo.h"

#include "banco.h"

#include <QDir>
#include <QFile>

namespace cronvel::storage::modelo {

QString pasta(const QString& pastaPrograma) { return QDir(pastaPrograma).filePath(QStringLiteral("DADOS/E000")); }

Status garantir(const QString& pastaPrograma) {
    const QString destino = pasta(pastaPrograma);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(destino))
        return Status::falha(QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(destino)));
    auto banco = Banco::abrir(destino, Lugar::Empresa);
    if (!banco)
        return Status::falha(mensagemBancoInutilizavel(QStringLiteral("do modelo das empresas (DADOS/E000)"),
                                                       banco.erro()));
    return banco.valor()->completarCatalogo();
}

Status copiarBanco(const QString& pastaPrograma, const QString& destino) {
    // The old database goes first, so neither path mixes new tables with old rows.
    if (Status s = excluirBanco(destino, Lugar::Empresa); !s)
        return s;
    if (Banco::guardadoEmArquivo(destino, Lugar::Empresa)) {
        const QString nome = QString::fromLatin1(Banco::nomeArquivo);
        const QString alvo = QDir(destino).filePath(nome);
        if (!QFile::copy(QDir(pasta(pastaPrograma)).filePath(nome), alvo))
            return Status::falha(QStringLiteral("Não foi possível copiar %1.").arg(nome));
        // Write permission for the owner is added so the company's copy can be written even when
        // the template file could not.
        QFile::setPermissions(alvo, QFile::permissions(alvo) | QFileDevice::WriteOwner);
        return {};
    }
    // On a server nothing is copied: the new schema gets the catalogue's tables as empty ones.
    auto banco = Banco::abrir(destino, Lugar::Empresa);
    if (!banco)
        return Status::falha(banco.erro());
    return banco.valor()->completarCatalogo();
}

} // namespace cronvel::storage::modelo
