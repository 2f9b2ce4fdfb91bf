/*
 * Keeps an INI file as a list of its text lines and answers every read or write by scanning that
 * list, so comments, blank lines and key order survive a rewrite. recarregar fills the list from
 * disk. linhaDaSecao and linhaDaChave locate a section header and a key under it, ignoring case.
 * Each write edits the list and then rewrites the whole file through gravar. A section's keys run
 * from its header down to the next header line.
 */
#include "arquivoini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace cronvel {

namespace {

// A line is a header when, trimmed, it starts with '[' and contains ']'; the name is what lies
// between them, trimmed, so "[ Base ] x" gives "Base".
bool ehSecao(const QString& linha, QString* nome = nullptr) {
    const QString t = linha.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.contains(QLatin1Char(']')))
        return false;
    if (nome)
        *nome = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
    return true;
}

// Splits at the first '=', so "A=b=c" gives key "A" and value "b=c"; blank lines, lines starting
// with ';' and lines without '=' are not keys.
bool separarChave(const QString& linha, QString* chave, QString* valor) {
    const QString t = linha.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return false;
    const int igual = t.indexOf(QLatin1Char('='));
    if (igual < 0)
        return false;
    *chave = t.left(igual).trimmed();
    *valor = t.mid(igual + 1).trimmed();
    return true;
}

// Removes one pair of matching double or single quotes around the value; a value that is a single
// quote character is kept, because the size must be at least 2.
QString semAspas(const QString& valor) {
    if (valor.size() >= 2 && ((valor.startsWith(QLatin1Char('"')) && valor.endsWith(QLatin1Char('"'))) ||
                              (valor.startsWith(QLatin1Char('\'')) && valor.endsWith(QLatin1Char('\'')))))
        return valor.mid(1, valor.size() - 2);
    return valor;
}

} // namespace

ArquivoIni::ArquivoIni(QString caminho) : m_caminho(std::move(caminho)) { recarregar(); }

void ArquivoIni::recarregar() {
    m_linhas.clear();
    QFile arquivo(m_caminho);
    // A file that cannot be opened leaves the list empty, so every read then gives its default.
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QString texto = QString::fromUtf8(arquivo.readAll());
    // Splitting on '\n' and chopping a trailing '\r' makes CRLF and LF files read alike; trailing
    // empty lines are dropped so that rewrites do not pile them up.
    m_linhas = texto.split(QLatin1Char('\n'));
    for (QString& linha : m_linhas)
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
    while (!m_linhas.isEmpty() && m_linhas.last().isEmpty())
        m_linhas.removeLast();
}

int ArquivoIni::linhaDaSecao(const QString& secao) const {
    QString nome;
    for (int i = 0; i < m_linhas.size(); ++i)
        if (ehSecao(m_linhas[i], &nome) && nome.compare(secao, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int ArquivoIni::linhaDaChave(int linhaSecao, const QString& chave) const {
    QString nome, valor;
    // The scan stops at the next header, so a key is found only inside its own section; with
    // duplicate keys the first one wins.
    for (int i = linhaSecao + 1; i < m_linhas.size() && !ehSecao(m_linhas[i]); ++i)
        if (separarChave(m_linhas[i], &nome, &valor) && nome.compare(chave, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool ArquivoIni::existe(const QString& secao, const QString& chave) const {
    const int s = linhaDaSecao(secao);
    return s >= 0 && linhaDaChave(s, chave) >= 0;
}

QString ArquivoIni::lerTexto(const QString& secao, const QString& chave, const QString& padrao) const {
    const int s = linhaDaSecao(secao);
    const int k = s < 0 ? -1 : linhaDaChave(s, chave);
    if (k < 0)
        return padrao;
    QString nome, valor;
    separarChave(m_linhas[k], &nome, &valor);
    return semAspas(valor);
}

int ArquivoIni::lerInteiro(const QString& secao, const QString& chave, int padrao) const {
    bool ok = false;
    const QString texto = lerTexto(secao, chave);
    // A "0x" prefix, in either case, reads the rest as hexadecimal, so "0x1F" gives 31; any text
    // toInt rejects, an empty one included, gives padrao.
    const int valor = texto.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? texto.mid(2).toInt(&ok, 16)
                                                                                  : texto.toInt(&ok);
    return ok ? valor : padrao;
}

bool ArquivoIni::lerFlag(const QString& secao, const QString& chave, bool padrao) const {
    return lerInteiro(secao, chave, padrao ? 1 : 0) != 0;
}

bool ArquivoIni::escreverTexto(const QString& secao, const QString& chave, const QString& valor) {
    const QString linha = chave + QLatin1Char('=') + valor;
    int s = linhaDaSecao(secao);
    if (s < 0) {
        // A missing section is appended at the end, after one blank separator line unless the last
        // line is already blank.
        if (!m_linhas.isEmpty() && !m_linhas.last().trimmed().isEmpty())
            m_linhas << QString();
        m_linhas << QLatin1Char('[') + secao + QLatin1Char(']') << linha;
        return gravar();
    }
    const int k = linhaDaChave(s, chave);
    if (k >= 0) {
        QString nome, antigo;
        separarChave(m_linhas[k], &nome, &antigo);
        m_linhas[k] = nome + QLatin1Char('=') + valor; // keeps the key's spelling as the file has it
        return gravar();
    }
    // A new key goes after the section's last non-blank line, ahead of any blank lines that
    // separate the section from the next header.
    int fim = s + 1;
    while (fim < m_linhas.size() && !ehSecao(m_linhas[fim]))
        ++fim;
    while (fim > s + 1 && m_linhas[fim - 1].trimmed().isEmpty())
        --fim;
    m_linhas.insert(fim, linha);
    return gravar();
}

bool ArquivoIni::escreverInteiro(const QString& secao, const QString& chave, int valor) {
    return escreverTexto(secao, chave, QString::number(valor));
}

bool ArquivoIni::escreverFlag(const QString& secao, const QString& chave, bool valor) {
    return escreverInteiro(secao, chave, valor ? 1 : 0);
}

bool ArquivoIni::gravar() const {
    // The folder is created first. QSaveFile writes to a temporary file and replaces the target
    // only on commit, so a failed write leaves the old file on disk; the edited list stays in
    // memory even when this returns false.
    QDir().mkpath(QFileInfo(m_caminho).absolutePath());
    QSaveFile arquivo(m_caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    arquivo.write(m_linhas.join(QLatin1Char('\n')).toUtf8());
    arquivo.write("\n");
    return arquivo.commit();
}

} // namespace cronvel
