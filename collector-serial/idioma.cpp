/*
 * Loads the collector's language texts. The file content is decoded by the layout text helpers and
 * parsed into a key-to-text hash. `LanguageActive` replaces the active file name and texts only
 * when the file can be read, and `ReturnString` falls back to the key itself. `LanguageInfo`
 * rereads a given file on each call, without touching the active texts.
 */
#include "idioma.h"

#include "texto_arquivo.h"

#include <QFile>
#include <QFileInfo>

namespace cronvel::coletor {

namespace {

const char* const chavesDeInformacao[] = {"_DESCRICAO", "_DATA", "_VERSAO", "_REVISAO"};

std::optional<QHash<QString, QString>> lerArquivo(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Idioma::textosDoConteudo(f.readAll());
}

} // namespace

// Only the key is trimmed: the line "TITULO = Coletor" gives key "TITULO" and text " Coletor". A
// '#' counts only in the very first column. A line that starts with '=' is skipped, and a repeated
// key keeps its last text.
QHash<QString, QString> Idioma::textosDoConteudo(const QByteArray& conteudo) {
    QHash<QString, QString> textos;
    for (const QString& linha : layout::linhasDoTexto(layout::decodificarTexto(conteudo))) {
        if (linha.startsWith(u'#'))
            continue;
        const qsizetype igual = linha.indexOf(u'=');
        if (igual <= 0)
            continue;
        textos.insert(linha.left(igual).trimmed(), linha.mid(igual + 1));
    }
    return textos;
}

bool Idioma::LanguageActive(const QString& arquivo) {
    auto textos = lerArquivo(arquivo);
    if (!textos)
        return false;
    arquivo_ = arquivo;
    textos_ = std::move(*textos);
    return true;
}

QString Idioma::LanguageInfo(const QString& arquivo, int indice) {
    // An index outside 0..3 returns empty before the file is read.
    if (indice < 0 || indice > 3)
        return {};
    const auto textos = lerArquivo(arquivo);
    return textos ? textos->value(QString::fromLatin1(chavesDeInformacao[indice])) : QString();
}

QString Idioma::ReturnString(const QString& chave) const {
    const QString texto = textos_.value(chave);
    // A key whose text is empty also gives back the key.
    return texto.isEmpty() ? chave : texto;
}

bool Idioma::espanhol() const {
    // Only the file name is compared, so the same file name in any folder counts.
    return QFileInfo(arquivo_).fileName() == QLatin1String(arquivoEspanhol);
}

} // namespace cronvel::coletor
