/*
 * Works out the collector's folders and settings and copies program files into the user's folders
 * on demand. The program folder comes from CRONVEL_HOME or from where the executable is installed;
 * the work and MDalvex folders sit under Documents. The program is privileged when the program
 * folder can be written. Settings start from defaults in the work folder and are overlaid by the
 * system-wide store. The user store is then filled with any values it lacks and read last, so its
 * values win. configuracaoColetaSerial turns folders and settings into conversion settings,
 * choosing locations by privilege.
 */
#include "configuracao_dalvex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace cronvel::coletor {

namespace {

const QString organizacao = QStringLiteral("Kovra");
const QString aplicacao = QStringLiteral("Dalvex");
const QString layoutPadrao = QStringLiteral("LayOut Dalvex.ldx");

QString pastaDocumentos() {
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // With no Documents location, the home folder is used instead.
    return documentos.isEmpty() ? QDir::homePath() : documentos;
}

template <typename T>
void lerSePresente(const QSettings& s, const QString& nome, T& valor) {
    // A key absent from the store leaves the current value, default or earlier, untouched.
    if (s.contains(nome))
        valor = s.value(nome).value<T>();
}

// Reads every value `s` holds; ModoComunicacao only with ArquivoIdioma beside it, as in the
// system-wide store.
void lerValores(const QSettings& s, ConfiguracaoDalvex& c, bool modoSoComIdioma) {
    lerSePresente(s, QStringLiteral("PortaParalela"), c.portaParalela);
    lerSePresente(s, QStringLiteral("ArquivoSaida"), c.arquivoSaida);
    lerSePresente(s, QStringLiteral("ArqPersonal"), c.arqPersonal);
    lerSePresente(s, QStringLiteral("ArquivoIdioma"), c.arquivoIdioma);
    // With modoSoComIdioma set, ModoComunicacao is taken only when ArquivoIdioma is present in the
    // same store.
    if (!modoSoComIdioma || s.contains(QStringLiteral("ArquivoIdioma")))
        lerSePresente(s, QStringLiteral("ModoComunicacao"), c.modoComunicacao);
    lerSePresente(s, QStringLiteral("Descriptografia"), c.descriptografia);
    lerSePresente(s, QStringLiteral("ArquivoT"), c.arquivoT);
    // An out-of-range port is clamped, for example 70000 becomes 65535 and -1 becomes 0.
    c.portaParalela = std::clamp(c.portaParalela, 0, 65535);
}

void gravarSeFaltar(QSettings& s, const QString& nome, const QVariant& valor) {
    // Values the user already has are never overwritten.
    if (!s.contains(nome))
        s.setValue(nome, valor);
}

} // namespace

QString pastaArquivosInstalados(const QString& pastaExecutavel) {
    const QDir executavel(pastaExecutavel);
    const QString compartilhada = QDir::cleanPath(executavel.filePath(QStringLiteral("../share/cronvel")));
    // For example, an executable in /usr/bin with /usr/share/cronvel present uses that share
    // folder. Any other layout uses the executable's own folder.
    if (executavel.dirName() == QLatin1String("bin") && QFileInfo(compartilhada).isDir())
        return compartilhada;
    return executavel.absolutePath();
}

PastasDalvex PastasDalvex::doSistema() {
    PastasDalvex pastas;
    // A non-empty CRONVEL_HOME replaces the installed location.
    const QString home = qEnvironmentVariable("CRONVEL_HOME");
    pastas.pastaPrograma = QDir(home.isEmpty() ? pastaArquivosInstalados(QCoreApplication::applicationDirPath()) : home)
                               .absolutePath();
    const QDir documentos(pastaDocumentos());
    pastas.pastaTrabalho = documentos.filePath(QStringLiteral("Dalvex"));
    pastas.pastaMDalvex = documentos.filePath(QStringLiteral("MDalvex"));
    pastas.privilegiado = calcularPrivilegiado(pastas.pastaPrograma);
    return pastas;
}

bool calcularPrivilegiado(const QString& pastaPrograma) {
    const QFileInfo info(pastaPrograma);
    // A missing program folder counts as unprivileged.
    return info.isDir() && info.isWritable();
}

ConfiguracaoDalvex ConfiguracaoDalvex::padrao(const QString& pastaTrabalho) {
    const QDir pasta(pastaTrabalho);
    ConfiguracaoDalvex c;
    c.arquivoSaida = pasta.filePath(QStringLiteral("Registros.txt"));
    c.arqPersonal = pasta.filePath(layoutPadrao);
    c.arquivoIdioma = pasta.filePath(QStringLiteral("ptBrasil.klg"));
    return c;
}

ConfiguracaoDalvex lerConfiguracao(const QString& pastaTrabalho) {
    ConfiguracaoDalvex c = ConfiguracaoDalvex::padrao(pastaTrabalho);
    {
        // The system-wide store is only read, and it overlays the defaults.
        const QSettings sistema(QSettings::NativeFormat, QSettings::SystemScope, organizacao, aplicacao);
        lerValores(sistema, c, true);
    }
    QSettings usuario(QSettings::NativeFormat, QSettings::UserScope, organizacao, aplicacao);
    // Without this, contains() would also see system-wide keys, and gravarSeFaltar would skip keys
    // the user lacks.
    usuario.setFallbacksEnabled(false);
    // A value the user lacks starts from the system-wide one, else from the default.
    gravarSeFaltar(usuario, QStringLiteral("PortaParalela"), c.portaParalela);
    gravarSeFaltar(usuario, QStringLiteral("ArquivoSaida"), c.arquivoSaida);
    gravarSeFaltar(usuario, QStringLiteral("ArqPersonal"), c.arqPersonal);
    gravarSeFaltar(usuario, QStringLiteral("ArquivoIdioma"), c.arquivoIdioma);
    gravarSeFaltar(usuario, QStringLiteral("ModoComunicacao"), c.modoComunicacao);
    gravarSeFaltar(usuario, QStringLiteral("Descriptografia"), c.descriptografia);
    gravarSeFaltar(usuario, QStringLiteral("ArquivoT"), c.arquivoT);
    // The seeded values are written out before the store is read back.
    usuario.sync();
    lerValores(usuario, c, false);
    return c;
}

void prepararPastaTrabalho(const PastasDalvex& pastas, AvisoDireto& aviso) {
    // A failure to create the folder only warns; the layout copies are still tried.
    if (!QDir().mkpath(pastas.pastaTrabalho))
        aviso.avisar(QStringLiteral("O sistema não conseguiu criar o diretório"));
    const QDir programa(pastas.pastaPrograma);
    for (const QFileInfo& layout : programa.entryInfoList(QDir::Files)) {
        // Every ".ldx" file in the program folder, in any letter case, is copied. Each failed copy
        // warns on its own.
        if (!layout.fileName().endsWith(QLatin1String(".ldx"), Qt::CaseInsensitive))
            continue;
        if (!copiarSeFaltar(pastas.pastaPrograma, pastas.pastaTrabalho, layout.fileName()))
            aviso.avisar(QStringLiteral("não foi possível copiar o arquivo ") + layout.fileName());
    }
}

bool copiarSeFaltar(const QString& pastaPrograma, const QString& pasta, const QString& nome) {
    const QString destino = QDir(pasta).filePath(nome);
    // An existing file is kept, never overwritten, and counts as success.
    if (QFileInfo::exists(destino))
        return true;
    // Fails when the source is missing or the copy cannot be written.
    return QFile::copy(QDir(pastaPrograma).filePath(nome), destino);
}

ConfiguracaoConversao configuracaoColetaSerial(const PastasDalvex& pastas, const ConfiguracaoDalvex& configuracao,
                                              bool textosEmEspanhol) {
    ConfiguracaoConversao conversao;
    conversao.descriptografia = configuracao.descriptografia;
    conversao.arquivoT = configuracao.arquivoT;
    conversao.textosEmEspanhol = textosEmEspanhol;
    // With privilege, output and layout live in the exchange folder and dumps in the program
    // folder.
    if (pastas.privilegiado) {
        const QDir troca(pastas.pastaTroca());
        conversao.arquivoSaida = troca.filePath(QStringLiteral("RegistrosDX.txt"));
        conversao.arquivoLayout = troca.filePath(layoutPadrao);
        conversao.pastaDump = pastas.pastaPrograma;
        return conversao;
    }
    // Without privilege, everything goes under MDalvex, with dumps in the work folder. A failed
    // layout copy is not reported here.
    QDir().mkpath(pastas.pastaMDalvex);
    copiarSeFaltar(pastas.pastaPrograma, pastas.pastaMDalvex, layoutPadrao);
    const QDir mdalvex(pastas.pastaMDalvex);
    conversao.arquivoSaida = mdalvex.filePath(QStringLiteral("registrosDX.txt"));
    conversao.arquivoLayout = mdalvex.filePath(layoutPadrao);
    conversao.pastaDump = pastas.pastaTrabalho;
    return conversao;
}

} // namespace cronvel::coletor
