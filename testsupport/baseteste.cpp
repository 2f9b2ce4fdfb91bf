/*
 * Sets up the storage engine for test program folders: SQLite files by default, or a PostgreSQL
 * server when CRONVEL_TESTE_MOTOR says postgresql. On the server, each BaseDeTeste creates a
 * database under a new name, registers it for its folder and, given an INI, writes it there. Its
 * destructor forgets the registration and drops a PostgreSQL database. garantirNaIni does the same
 * for an INI a real program will read, without dropping anything afterwards.
 */
#include "baseteste.h"

#include "core/arquivoini.h"
#include "core/pastaprograma.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace cronvel::teste {

bool BaseDeTeste::noServidor() {
    return qEnvironmentVariable("CRONVEL_TESTE_MOTOR").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
}

storage::ConfiguracaoBase BaseDeTeste::novaBaseNoServidor() {
    static QAtomicInteger<int> sequencia = 0;
    storage::ConfiguracaoBase base;
    base.motor = storage::TipoMotor::PostgreSQL;
    base.servidor = qEnvironmentVariable("PGHOST");
    // Falls back to 5432 when PGPORT is unset or not positive.
    base.porta = qEnvironmentVariableIntValue("PGPORT") > 0 ? qEnvironmentVariableIntValue("PGPORT") : 5432;
    base.usuario = qEnvironmentVariable("PGUSER");
    // Tests of several programs run at once on one server: the process and a clock tell them apart.
    base.banco = QStringLiteral("teste_%1_%2_%3")
                     .arg(QCoreApplication::applicationPid())
                     .arg(QDateTime::currentMSecsSinceEpoch() % 100000000)
                     .arg(sequencia.fetchAndAddRelaxed(1));
    return base;
}

Status BaseDeTeste::garantirNaIni(const QString& pastaPrograma, const QString& arquivoIni) {
    if (!noServidor())
        return {};
    // The engine already in the INI is read first and kept unless the INI has no MOTOR key.
    auto base = pasta::lerBase({pastaPrograma, arquivoIni});
    if (!base)
        return Status::falha(base.erro());
    // An INI that names its engine keeps it: a test may ask for the files on purpose.
    if (!ArquivoIni(arquivoIni).existe(QStringLiteral("BASE"), QStringLiteral("MOTOR"))) {
        base = novaBaseNoServidor();
        if (Status s = storage::criarBancoNoServidor(base.valor()); !s)
            return s;
        // The INI's folder may not exist yet in a fresh temporary directory.
        QDir().mkpath(QFileInfo(arquivoIni).absolutePath());
        if (!pasta::gravarBase(arquivoIni, base.valor()))
            return Status::falha(QStringLiteral("Não foi possível gravar %1.").arg(arquivoIni));
    }
    // Registered in this process too, so test code reaches the same databases as the program.
    storage::definirBase(pastaPrograma, base.valor());
    return {};
}

BaseDeTeste::BaseDeTeste(const QString& pastaPrograma, const QString& arquivoIni) : m_pasta(pastaPrograma) {
    if (noServidor()) {
        m_base = novaBaseNoServidor();
        if (!storage::criarBancoNoServidor(m_base)) {
            // After a failed creation, nothing is registered and m_valida stays false.
            m_base = {};
            return;
        }
    }
    storage::definirBase(m_pasta, m_base);
    // Valid with no INI or on the SQLite run; otherwise only if the INI was written.
    m_valida = arquivoIni.isEmpty() || !noServidor() || pasta::gravarBase(arquivoIni, m_base);
}

BaseDeTeste::~BaseDeTeste() {
    storage::esquecerBase(m_pasta);
    if (m_base.motor == storage::TipoMotor::PostgreSQL)
        storage::excluirBancoNoServidor(m_base);
}

} // namespace cronvel::teste
