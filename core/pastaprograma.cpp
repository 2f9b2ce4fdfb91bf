/*
 * Finds the program folder and the INI file, reads and writes the database settings of section
 * [BASE], and creates what a program folder needs. resolver picks each path by precedence and
 * makes it absolute. lerBase turns the INI into a ConfiguracaoBase, which configurarBase and
 * conectarBase hand to storage::definirBase for the program folder, and gravarBase writes it back.
 * preparar makes the folders, then opens the program database to complete its catalogue, then
 * ensures the template; abrirPreparada runs it before opening the database for the caller.
 */
#include "pastaprograma.h"

#include "arquivoini.h"
#include "dialogo.h"
#include "instalacao.h"
#include "storage/banco.h"
#include "storage/modelo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cronvel {

Caminhos Caminhos::resolver(const QString& home, const QString& ini, const QString& pastaExecutavel) {
    // The executable's folder and whether it can be written to together decide whether the program
    // counts as installed.
    const bool instalado = instalacao::executavelInstalado(pastaExecutavel, QFileInfo(pastaExecutavel).isWritable());
    return resolver(home, ini, pastaExecutavel, instalado, instalacao::arquivoConfiguracaoSistema());
}

Caminhos Caminhos::resolver(const QString& home, const QString& ini, const QString& pastaExecutavel,
                            bool instalado, const QString& configuracaoSistema) {
    Caminhos c;
    const QString homeAmbiente = qEnvironmentVariable("CRONVEL_HOME");
    QString compartilhada;
    // The shared configuration is read only when the program is installed and neither --home nor
    // CRONVEL_HOME is set, the only case in which its folder can win. A file that cannot be opened
    // leaves it empty, and the choice falls to the user's data folder.
    if (instalado && home.isEmpty() && homeAmbiente.isEmpty()) {
        QFile conf(configuracaoSistema);
        if (conf.open(QIODevice::ReadOnly))
            compartilhada = instalacao::pastaDaConfiguracao(QString::fromUtf8(conf.readAll()));
    }
    // Precedence: --home, then CRONVEL_HOME, then the shared folder, then the user's data folder
    // when installed, else the executable's folder. origem records which one won.
    if (!home.isEmpty()) {
        c.pastaPrograma = home;
        c.origem = Origem::Opcao;
    } else if (!homeAmbiente.isEmpty()) {
        c.pastaPrograma = homeAmbiente;
        c.origem = Origem::Ambiente;
    } else if (!compartilhada.isEmpty()) {
        c.pastaPrograma = compartilhada;
        c.origem = Origem::ConfiguracaoSistema;
    } else if (instalado) {
        QString dados = qEnvironmentVariable("XDG_DATA_HOME");
        // A relative XDG_DATA_HOME is treated like an unset one and falls back to ~/.local/share.
        if (dados.isEmpty() || QDir::isRelativePath(dados))
            dados = QDir::homePath() + QStringLiteral("/.local/share");
        c.pastaPrograma = dados + QStringLiteral("/cronvel");
        c.origem = Origem::PastaDoUsuario;
    } else {
        c.pastaPrograma = pastaExecutavel;
        c.origem = Origem::PastaDoExecutavel;
    }
    // A relative choice, such as one from --home, is resolved against the current working
    // directory.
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

namespace {
const QString secaoBase = QStringLiteral("BASE");
} // namespace

Resultado<storage::ConfiguracaoBase> lerBase(const Caminhos& caminhos) {
    using storage::ConfiguracaoBase;
    const ArquivoIni ini(caminhos.arquivoIni);
    const QString nomeMotor = ini.lerTexto(secaoBase, QStringLiteral("MOTOR"));
    const auto motor = ConfiguracaoBase::motorPeloNome(nomeMotor);
    if (!motor)
        return Resultado<ConfiguracaoBase>::falha(
            QStringLiteral("O motor de banco de dados \"%1\" da seção [BASE] de %2 não existe: use sqlite ou postgresql.")
                .arg(nomeMotor, QDir::toNativeSeparators(caminhos.arquivoIni)));
    ConfiguracaoBase base;
    base.motor = *motor;
    base.servidor = ini.lerTexto(secaoBase, QStringLiteral("SERVIDOR"));
    // Without these keys the port is 5432 and the database is cronvel; the password is never read
    // from the INI.
    base.porta = ini.lerInteiro(secaoBase, QStringLiteral("PORTA"), 5432);
    base.banco = ini.lerTexto(secaoBase, QStringLiteral("BANCO"), QStringLiteral("cronvel"));
    base.usuario = ini.lerTexto(secaoBase, QStringLiteral("USUARIO"));
    return base;
}

Status configurarBase(const Caminhos& caminhos, const QString& senha) {
    auto base = lerBase(caminhos);
    if (!base)
        return Status::falha(base.erro());
    // The caller's password, empty by default, goes in before the settings are handed to storage
    // for this program folder.
    base.valor().senha = senha;
    storage::definirBase(caminhos.pastaPrograma, base.valor());
    return {};
}

Status conectarBase(const Caminhos& caminhos, Dialogo& dialogo) {
    auto base = lerBase(caminhos);
    if (!base)
        return Status::falha(base.erro());
    // Each pass tests the connection, and the settings reach definirBase only after a test
    // succeeds. A failure that does not ask for a password returns at once. Otherwise the password
    // is asked at most three times, because the failed test at tentativa 3 returns its error. A
    // cancelled dialog returns the last failure.
    for (int tentativa = 0;; ++tentativa) {
        bool pedeSenha = false;
        const Status conexao = storage::testarConexao(base.valor(), &pedeSenha);
        if (conexao) {
            storage::definirBase(caminhos.pastaPrograma, base.valor());
            return {};
        }
        if (!pedeSenha || tentativa == 3)
            return conexao;
        const auto senha = dialogo.senha(QStringLiteral("Senha do banco de dados"),
                                         QStringLiteral("Senha do usuário %1 em %2:")
                                             .arg(base.valor().usuario, base.valor().descricao()));
        if (!senha)
            return conexao;
        base.valor().senha = *senha;
    }
}

bool gravarBase(const QString& arquivoIni, const storage::ConfiguracaoBase& base) {
    ArquivoIni ini(arquivoIni);
    // The writes run in order and && stops at the first one that fails, so keys already written
    // stay written.
    return ini.escreverTexto(secaoBase, QStringLiteral("MOTOR"), storage::ConfiguracaoBase::nomeDoMotor(base.motor)) &&
           ini.escreverTexto(secaoBase, QStringLiteral("SERVIDOR"), base.servidor) &&
           ini.escreverInteiro(secaoBase, QStringLiteral("PORTA"), base.porta) &&
           ini.escreverTexto(secaoBase, QStringLiteral("BANCO"), base.banco) &&
           ini.escreverTexto(secaoBase, QStringLiteral("USUARIO"), base.usuario);
}


QString dados(const QString& p) { return QDir(p).filePath(QStringLiteral("DADOS")); }
QString empresa(const QString& p, const QString& codigo) { return QDir(p).filePath(QStringLiteral("DADOS/E") + codigo); }
QString temp(const QString& p) { return QDir(p).filePath(QStringLiteral("TEMP")); }
QString fotos(const QString& p) { return QDir(p).filePath(QStringLiteral("FOTOS")); }
QString regant(const QString& p) { return QDir(p).filePath(QStringLiteral("REGANT")); }

Status preparar(const QString& p) {
    // The program folder comes first so the folders under it can be made; mkpath also succeeds on
    // a folder that already exists. The first folder that cannot be made stops everything before
    // any database is opened.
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
    // The handle that preparar opens stays local to it, and the caller gets its own from a second
    // open. A failed preparation is passed on with its message.
    if (Status s = preparar(p); !s)
        return Resultado<std::shared_ptr<storage::Banco>>::falha(s.erro());
    return storage::Banco::abrir(p, storage::Lugar::Programa);
}

} // namespace pasta
} // namespace cronvel
