#include "base.h"

#include "banco.h"
#include "motor.h"
#include "travaservidor.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

namespace cronvel::storage {

namespace {

QMutex travaRegistro;
QHash<QString, ConfiguracaoBase>& registro() {
    static QHash<QString, ConfiguracaoBase> bases;
    return bases;
}

/// A folder by its real path, so that one reached through a link is the same folder: the part of it
/// that exists already is resolved, the rest (a folder not made yet) kept as written.
QString chaveDaPasta(const QString& pasta) {
    QString existente = QDir::cleanPath(QFileInfo(pasta).absoluteFilePath());
    QString resto;
    while (!QFileInfo::exists(existente) && existente.contains(QLatin1Char('/'))) {
        resto.prepend(QLatin1Char('/') + existente.section(QLatin1Char('/'), -1));
        existente = existente.section(QLatin1Char('/'), 0, -2);
    }
    const QString real = QFileInfo(existente).canonicalFilePath();
    return (real.isEmpty() ? existente : real) + resto;
}

const QString esquemaPrograma = QStringLiteral("programa");

} // namespace

std::optional<TipoMotor> ConfiguracaoBase::motorPeloNome(const QString& nome) {
    const QString n = nome.trimmed().toLower();
    if (n.isEmpty() || n == QLatin1String("sqlite"))
        return TipoMotor::SQLite;
    if (n == QLatin1String("postgresql"))
        return TipoMotor::PostgreSQL;
    return std::nullopt;
}

QString ConfiguracaoBase::nomeDoMotor(TipoMotor motor) {
    return motor == TipoMotor::PostgreSQL ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
}

QString ConfiguracaoBase::descricao() const {
    return QStringLiteral("%1:%2/%3").arg(servidor.isEmpty() ? QStringLiteral("localhost") : servidor).arg(porta).arg(banco);
}

void definirBase(const QString& pastaPrograma, const ConfiguracaoBase& base) {
    QMutexLocker trava(&travaRegistro);
    if (base.motor == TipoMotor::SQLite)
        registro().remove(chaveDaPasta(pastaPrograma));
    else
        registro().insert(chaveDaPasta(pastaPrograma), base);
}

void esquecerBase(const QString& pastaPrograma) {
    QMutexLocker trava(&travaRegistro);
    registro().remove(chaveDaPasta(pastaPrograma));
}

ConfiguracaoBase baseDe(const QString& pastaPrograma) {
    QMutexLocker trava(&travaRegistro);
    return registro().value(chaveDaPasta(pastaPrograma));
}

QString esquemaDe(const QString& pasta, Lugar lugar, ConfiguracaoBase* base) {
    if (lugar == Lugar::Temp)
        return {};
    const QString caminho = chaveDaPasta(pasta);
    if (lugar == Lugar::Programa) {
        const ConfiguracaoBase daPasta = baseDe(caminho);
        if (daPasta.motor == TipoMotor::SQLite)
            return {};
        *base = daPasta;
        return esquemaPrograma;
    }
    // A company's folder is DADOS/E<code> under its program folder; any other folder (an archive being
    // unpacked under TEMP, say) holds its own file.
    static const QRegularExpression pastaEmpresa(QStringLiteral("^(.*)/DADOS/E([0-9A-Za-z]+)$"));
    const auto achado = pastaEmpresa.match(caminho);
    if (!achado.hasMatch())
        return {};
    const ConfiguracaoBase doPrograma = baseDe(achado.captured(1));
    if (doPrograma.motor == TipoMotor::SQLite)
        return {};
    *base = doPrograma;
    return QStringLiteral("e") + achado.captured(2).toLower();
}

bool existeBanco(const QString& pasta, Lugar lugar) {
    // A folder that is not there holds nothing, whatever a server has under the same name: a mistyped
    // program folder must not open the real one's tables.
    if (!QFileInfo(pasta).isDir())
        return false;
    ConfiguracaoBase base;
    const QString esquema = esquemaDe(pasta, lugar, &base);
    if (esquema.isEmpty())
        return QFileInfo::exists(QDir(pasta).filePath(QString::fromLatin1(Banco::nomeArquivo)));
    return existeEsquemaNoServidor(base, esquema);
}

Resultado<std::unique_ptr<TravaServidor>> TravaServidor::adquirir(const QString& pasta, Lugar lugar, const QString& nome,
                                                                  int esperaMs) {
    ConfiguracaoBase base;
    const QString esquema = esquemaDe(pasta, lugar, &base);
    if (esquema.isEmpty())
        return std::unique_ptr<TravaServidor>();
    return travarNoServidor(base, esquema, nome, esperaMs);
}

bool existeBancoPrograma(const QString& pastaPrograma) { return existeBanco(pastaPrograma, Lugar::Programa); }

} // namespace cronvel::storage
