/*
 * Works out where a copy of the program, installed or in a build tree, finds its machine
 * configuration, its program folder, its shipped files and its guide. It decides from the paths
 * alone plus checks that files or folders exist.
 */
#include "instalacao.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace cronvel::instalacao {

namespace {

bool dentroDe(const QString& pasta, const QString& raiz) {
    // Comparing against root plus '/' keeps "/usrx" from counting as inside "/usr". Both sides
    // must be clean, absolute, '/'-separated paths.
    return pasta == raiz || pasta.startsWith(raiz + QLatin1Char('/'));
}

} // namespace

QString arquivoConfiguracaoSistema() {
    return QStringLiteral("/etc/cronvel/cronvel.conf");
}

bool executavelInstalado(const QString& pastaExecutavel, bool gravavel) {
    const QString pasta = QDir::cleanPath(QDir(pastaExecutavel).absolutePath());
    // A folder the user cannot write to counts as installed by itself; a writable one counts only
    // under /usr or /opt.
    return !gravavel || dentroDe(pasta, QStringLiteral("/usr")) || dentroDe(pasta, QStringLiteral("/opt"));
}

QString pastaDaConfiguracao(const QString& texto) {
    QString pasta;
    for (const QString& bruta : texto.split(QLatin1Char('\n'))) {
        const QString linha = bruta.trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#')) || linha.startsWith(QLatin1Char(';')))
            continue;
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        // The key is matched case-insensitively after trimming, so " pasta = /srv/x " gives
        // "/srv/x". Lines without '=' are skipped.
        if (igual < 0 || linha.left(igual).trimmed().compare(QLatin1String("PASTA"), Qt::CaseInsensitive) != 0)
            continue;
        pasta = linha.mid(igual + 1).trimmed(); // the last one written wins, as in the INI files
    }
    return pasta;
}

QString pastaArquivosDoPrograma(const QString& pastaExecutavel) {
    const QDir executavel(pastaExecutavel);
    // Only a folder named exactly "bin" is looked beside, and the share folder must exist;
    // otherwise the executable's own folder is used.
    if (executavel.dirName() == QLatin1String("bin")) {
        const QString compartilhada = QDir::cleanPath(executavel.filePath(QStringLiteral("../share/cronvel")));
        if (QFileInfo(compartilhada).isDir())
            return compartilhada;
    }
    return executavel.absolutePath();
}

QString arquivoGuiaDoOperador(const QString& pastaExecutavel) {
    const QDir executavel(pastaExecutavel);
    const QString aoLado = executavel.filePath(QStringLiteral("docs/guia-do-operador.md"));
    const QString instalado =
        QDir::cleanPath(executavel.filePath(QStringLiteral("../share/doc/cronvel/guia-do-operador.md")));
    // The guide beside the executable wins whenever it exists. When neither file exists, that
    // beside path is still returned.
    return !QFileInfo::exists(aoLado) && QFileInfo::exists(instalado) ? instalado : aoLado;
}

} // namespace cronvel::instalacao
