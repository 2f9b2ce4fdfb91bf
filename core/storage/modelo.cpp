#include "modelo.h"

#include "banco.h"

#include <QDir>

namespace cronvel::storage::modelo {

QString pasta(const QString& pastaPrograma) { return QDir(pastaPrograma).filePath(QStringLiteral("DADOS/E000")); }

Status garantir(const QString& pastaPrograma) {
    const QString destino = pasta(pastaPrograma);
    if (!QDir().mkpath(destino))
        return Status::falha(QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(destino)));
    auto banco = Banco::abrir(destino, Lugar::Empresa);
    if (!banco)
        return Status::falha(mensagemBancoInutilizavel(QStringLiteral("do modelo das empresas (DADOS/E000)"),
                                                       banco.erro()));
    return banco.valor()->completarCatalogo();
}

} // namespace cronvel::storage::modelo
