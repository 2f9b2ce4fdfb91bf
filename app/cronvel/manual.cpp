/*
 * Builds the troff manual page from the usage text and reads its command forms back, so a test can
 * compare the two. formasDeUso picks each "  cronvel " line and splits off its command words with
 * palavrasDe. paginaDeManual groups the forms by those words in first-seen order and writes one
 * .SS subsection per command: its escaped forms, then the description from lerDescricoes.
 * formasDaPagina uses desescapar to undo escapar on the "\fBcronvel " lines, giving the forms
 * back.
 */
#include "manual.h"

namespace cronvel::app {

namespace {

const QString prefixoAjuda = QStringLiteral("  cronvel ");
const QString prefixoPagina = QStringLiteral("\\fBcronvel ");

// Words run up to the first token that opens an option, an optional part or a group; for example
// "relatorio espelho --inicio D [--pdf F]" gives "relatorio espelho".
QString palavrasDe(const QString& linha) {
    QStringList palavras;
    for (const QString& parte : linha.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (parte.startsWith(QLatin1Char('-')) || parte.startsWith(QLatin1Char('[')) ||
            parte.startsWith(QLatin1Char('(')))
            break;
        palavras << parte;
    }
    return palavras.join(QLatin1Char(' '));
}

/// Text that troff prints as it is: backslashes and hyphens escaped, no line taken for a request.
QString escapar(const QString& texto) {
    QString s = texto;
    // Backslashes are replaced before hyphens; otherwise the backslash inserted by "\-" would
    // itself become "\e-".
    s.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    s.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    if (s.startsWith(QLatin1Char('.')) || s.startsWith(QLatin1Char('\'')))
        s.prepend(QStringLiteral("\\&"));
    return s;
}

QString desescapar(const QString& texto) {
    QString s;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // A lone backslash at the end is copied as it stands.
        if (texto[i] != QLatin1Char('\\') || i + 1 == texto.size()) {
            s += texto[i];
            continue;
        }
        // Any escape not handled below, "\&" included, drops both characters.
        const QChar c = texto[++i];
        if (c == QLatin1Char('-'))
            s += QLatin1Char('-');
        else if (c == QLatin1Char('e'))
            s += QLatin1Char('\\');
        else if (c == QLatin1Char('f') && i + 1 < texto.size())
            ++i; // a font change prints nothing
        // "\&" prints nothing either
    }
    return s;
}

} // namespace

QList<FormaDeUso> formasDeUso(const QString& textoAjuda) {
    QList<FormaDeUso> formas;
    for (const QString& linha : textoAjuda.split(QLatin1Char('\n'))) {
        if (!linha.startsWith(prefixoAjuda))
            continue;
        const QString resto = linha.mid(prefixoAjuda.size()).trimmed();
        const QString palavras = palavrasDe(resto);
        if (!palavras.isEmpty()) // the window's own line has options only
            formas.append({palavras, resto});
    }
    return formas;
}

QMap<QString, QString> lerDescricoes(const QString& texto) {
    QMap<QString, QString> descricoes;
    QString atual;
    for (const QString& linha : texto.split(QLatin1Char('\n'))) {
        if (linha.trimmed().isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        // A line at the margin starts a command, and insert resets its description, so a command
        // named twice keeps only the text under its last heading.
        if (!linha.front().isSpace()) {
            atual = linha.simplified();
            descricoes.insert(atual, QString());
            continue;
        }
        // Indented lines that come before any command line are dropped.
        if (atual.isEmpty())
            continue;
        QString& descricao = descricoes[atual];
        // Continuation lines are joined with single spaces after simplified() squeezes their inner
        // blanks.
        if (!descricao.isEmpty())
            descricao += QLatin1Char(' ');
        descricao += linha.simplified();
    }
    return descricoes;
}

QString paginaDeManual(const QString& modelo, const QString& versao, const QString& textoAjuda,
                       const QMap<QString, QString>& descricoes, QStringList* semDescricao) {
    QStringList ordem;
    QMap<QString, QStringList> linhas;
    for (const FormaDeUso& forma : formasDeUso(textoAjuda)) {
        // ordem keeps each command at its first appearance in the help; iterating the QMap would
        // sort the commands by their words instead.
        if (!linhas.contains(forma.palavras))
            ordem << forma.palavras;
        linhas[forma.palavras] << forma.linha;
    }
    QString comandos;
    for (const QString& palavras : ordem) {
        comandos += QStringLiteral(".SS \"%1\"\n.PP\n").arg(palavras);
        const QStringList& formas = linhas[palavras];
        for (qsizetype i = 0; i < formas.size(); ++i) {
            const QString& forma = formas[i];
            // The command words are printed bold and the rest of the form in roman; the rest is
            // what follows the words' length in the form, so it starts with its space.
            comandos += prefixoPagina + escapar(palavras) + QStringLiteral("\\fR") +
                        escapar(forma.mid(palavras.size())) + QLatin1Char('\n');
            // ".br" puts each form of a command on its own line, with no blank line between forms.
            if (i + 1 < formas.size())
                comandos += QStringLiteral(".br\n");
        }
        const QString descricao = descricoes.value(palavras);
        if (descricao.isEmpty()) {
            if (semDescricao)
                *semDescricao << palavras;
            continue;
        }
        comandos += QStringLiteral(".PP\n") + escapar(descricao) + QLatin1Char('\n');
    }
    QString pagina = modelo;
    pagina.replace(QStringLiteral("@VERSAO@"), versao);
    // The placeholder is replaced together with its newline, because every line in comandos
    // already ends in one.
    pagina.replace(QStringLiteral("@COMANDOS@\n"), comandos);
    return pagina;
}

QList<FormaDeUso> formasDaPagina(const QString& pagina) {
    QList<FormaDeUso> formas;
    for (const QString& linha : pagina.split(QLatin1Char('\n'))) {
        if (!linha.startsWith(prefixoPagina))
            continue;
        // desescapar turns "\fBcronvel \fRrest" into "cronvel rest", so cutting the length of
        // "cronvel " leaves the form; unlike formasDeUso, forms with empty words are kept.
        const QString resto = desescapar(linha).mid(QStringLiteral("cronvel ").size()).trimmed();
        formas.append({palavrasDe(resto), resto});
    }
    return formas;
}

} // namespace cronvel::app
