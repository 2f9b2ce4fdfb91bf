/*
 * Turns a layout file's bytes into text, trying strict UTF-8 first and falling back to Latin-1,
 * which maps every byte. It then splits the text into lines without their LF or CR LF endings.
 */
#include "texto_arquivo.h"

#include <QStringDecoder>

namespace cronvel::layout {

QString decodificarTexto(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    if (!utf8.hasError())
        return texto;
    return QString::fromLatin1(bytes);
}

QStringList linhasDoTexto(const QString& texto) {
    QStringList linhas = texto.split(u'\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    for (QString& linha : linhas) {
        if (linha.endsWith(u'\r'))
            linha.chop(1);
    }
    return linhas;
}

} // namespace cronvel::layout
