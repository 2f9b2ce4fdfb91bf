#include "pastaprograma.h"

#include "storage/banco.h"
#include "storage/modelo.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace cronvel {

Caminhos Caminhos::resolver(const QString& home, const QString& ini, const QString& pastaExecutavel) {
    Caminhos c;
    const QString homeAmbiente = qEnvironmentVariable("CRONVEL_HOME");
    if (!home.isEmpty())
        c.pastaPrograma = home;
    else if (!homeAmbiente.isEmpty())
        c.pastaPrograma = homeAmbiente;
    else if (QFileInfo(pastaExecutavel).isWritable())
        c.pastaPrograma = pastaExecutavel;
    else
        c.pastaPrograma = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                          QStringLiteral("/cronvel");
    c.pastaPrograma = QDir(c.pastaPrograma).absolutePath();

    const QString iniAmbiente = qEnvironmentVariable("CRONVEL_INI");
    if (!ini.isEmpty())
        c.arquivoIni = ini;
    else if (!iniAmbiente.isEmpty())
        c.arquivoIni = iniAmbiente;
    else {
        QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (config.isEmpty())
            config = QDir::homePath() + QStringLiteral("/.config");
        c.arquivoIni = config + QStringLiteral("/cronvel/CRONVEL.INI");
    }
    c.arquivoIni = QFileInfo(c.arquivoIni).absoluteFilePath();
    return c;
}

namespace pasta {

QString dados(const QString& p) { return QDir(p).filePath(QStringLiteral("DADOS")); }
QString empresa(const QString& p, const QString& codigo) { return QDir(p).filePath(QStringLiteral("DADOS/E") + codigo); }
QString temp(const QString& p) { return QDir(p).filePath(QStringLiteral("TEMP")); }
QString fotos(const QString& p) { return QDir(p).filePath(QStringLiteral("FOTOS")); }
QString regant(const QString& p) { return QDir(p).filePath(QStringLiteral("REGANT")); }

Status preparar(const QString& p) {
    for (const QString& d : {p, dados(p), temp(p), fotos(p), regant(p)})
        if (!QDir().mkpath(d))
            return Status::falha(QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(d)));
    // The work tables are not here: each run opens its own under TEMP (Banco::abrirTrabalho).
    auto banco = storage::Banco::abrir(p, storage::Lugar::Programa);
    if (!banco)
        return Status::falha(storage::mensagemBancoInutilizavel(QStringLiteral("da pasta do programa"), banco.erro()));
    if (Status s = banco.valor()->completarCatalogo(); !s)
        return s;
    return storage::modelo::garantir(p);
}

Resultado<std::shared_ptr<storage::Banco>> abrirPreparada(const QString& p) {
    if (Status s = preparar(p); !s)
        return Resultado<std::shared_ptr<storage::Banco>>::falha(s.erro());
    return storage::Banco::abrir(p, storage::Lugar::Programa);
}

} // namespace pasta
} // namespace cronvel
