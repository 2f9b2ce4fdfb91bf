/*
 * Turns system error texts into Portuguese for messages shown to the operator, and renders raw
 * bytes as a bounded, readable string. traduzirErroDoSistema replaces the first known English
 * phrase it finds in the text, and erroDoArquivo applies it to a file's error string.
 */
#include "arquivos.h"

#include <array>
#include <utility>

namespace cronvel {

QString traduzirErroDoSistema(const QString& texto) {
    static const std::array<std::pair<QLatin1StringView, const char*>, 15> traducoes{{
        {QLatin1StringView("No such file or directory"), "arquivo ou pasta não encontrado"},
        {QLatin1StringView("Permission denied"), "permissão negada"},
        {QLatin1StringView("Operation not permitted"), "operação não permitida"},
        {QLatin1StringView("No space left on device"), "não há espaço livre no disco"},
        {QLatin1StringView("Disk quota exceeded"), "a cota de disco do usuário acabou"},
        {QLatin1StringView("Read-only file system"), "o disco está protegido contra gravação"},
        {QLatin1StringView("Is a directory"), "é uma pasta, não um arquivo"},
        {QLatin1StringView("Not a directory"), "parte do caminho não é uma pasta"},
        {QLatin1StringView("File exists"), "o arquivo já existe"},
        {QLatin1StringView("Input/output error"), "erro de leitura ou gravação no disco"},
        {QLatin1StringView("Too many open files"), "arquivos abertos demais"},
        {QLatin1StringView("File name too long"), "nome de arquivo longo demais"},
        {QLatin1StringView("Device or resource busy"), "o dispositivo está ocupado"},
        {QLatin1StringView("No such device"), "dispositivo não encontrado"},
        {QLatin1StringView("Inappropriate ioctl for device"), "não é uma porta serial"},
    }};
    // Only the first phrase found, in table order, is replaced, and the rest of the text stays;
    // "open x: Permission denied" becomes "open x: permissão negada".
    for (const auto& [ingles, portugues] : traducoes)
        if (texto.contains(ingles, Qt::CaseInsensitive))
            return QString(texto).replace(ingles, QString::fromUtf8(portugues), Qt::CaseInsensitive);
    // An empty text and the bare "Unknown error" both become the generic Portuguese text.
    if (texto.isEmpty() || texto == QLatin1String("Unknown error"))
        return QStringLiteral("erro desconhecido do sistema");
    return texto;
}

QString erroDoArquivo(const QFileDevice& arquivo) { return traduzirErroDoSistema(arquivo.errorString()); }

QString textoVisivel(const QByteArray& bytes, int maximo) {
    QString texto;
    for (const char c : bytes) {
        // The length is checked before each character is added, and an escape adds four
        // characters, so the text can pass maximo by up to three before the ellipsis.
        if (texto.size() >= maximo) {
            texto += QStringLiteral("…");
            break;
        }
        const auto u = static_cast<unsigned char>(c);
        // Bytes 0x20–0x7E and 0xA0–0xFF are shown as their Latin-1 characters; control bytes and
        // 0x7F–0x9F become lower-case \xNN, so byte 10 is shown as \x0a.
        if ((u >= 0x20 && u < 0x7F) || u >= 0xA0)
            texto += QChar(u);
        else
            texto += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
    }
    return texto;
}

} // namespace cronvel
