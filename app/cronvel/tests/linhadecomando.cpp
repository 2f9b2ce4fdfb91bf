/*
 * Test helpers that run the built cronvel executable as a child process and turn a PDF into
 * comparable text with the external pdftotext tool.
 */
#include "linhadecomando.h"

#include "testsupport/baseteste.h"

#include <QProcess>
#include <QRegularExpression>

namespace cronvel::teste {

Execucao executarCronvel(const QString& pastaPrograma, const QString& arquivoIni, QStringList args, int esperaMs,
                         const QStringList& ambiente) {
    // --home and --ini are appended after the caller's words, so every run uses the test's own
    // folders.
    args << QStringLiteral("--home") << pastaPrograma << QStringLiteral("--ini") << arquivoIni;
    // When garantirNaIni fails, the child is not started; the result has exit -1 and the message
    // as its error text.
    if (Status s = BaseDeTeste::garantirNaIni(pastaPrograma, arquivoIni); !s)
        return {-1, {}, s.erro()};
    QProcess p;
    if (!ambiente.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Each entry is split at its first "="; the value keeps any further "=".
        for (const QString& variavel : ambiente)
            env.insert(variavel.section(QLatin1Char('='), 0, 0), variavel.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(CRONVEL_EXECUTAVEL), args);
    p.waitForFinished(esperaMs);
    // The output is read after the wait, whether or not the child finished within esperaMs.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QString textoDoPdf(const QString& arquivo) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    p.waitForFinished(30000);
    // NFKC splits ligatures such as "ﬁ" into "fi"; runs of spaces and tabs become one space, and
    // newlines are kept.
    return QString::fromUtf8(p.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC)
        .replace(QRegularExpression(QStringLiteral("[ \t]+")), QStringLiteral(" "));
}

} // namespace cronvel::teste
