/*
 * Parses and formats the fixed date, time and date-time texts. lerData and lerHora check the exact
 * shape and ranges character by character through digitos. lerHoraDigitada first reduces a loosely
 * typed punch to "hh:mm" or to digits, then passes it to lerHora. lerDataHora splits its text and
 * reuses both parsers. The texto functions format the other way and give empty text for invalid
 * values.
 */
#include "datas.h"

namespace cronvel {

namespace {

/// The number written by `n` digits from `inicio`, or -1 when any of them is not an ASCII digit.
int digitos(QStringView texto, qsizetype inicio, qsizetype n) {
    // Callers check the length first, so inicio + n stays within texto. Each digit shifts the
    // value by ten: "08" gives 0, then 8.
    int valor = 0;
    for (qsizetype i = inicio; i < inicio + n; ++i) {
        const char16_t c = texto[i].unicode();
        // The test is on the code unit, so only ASCII 0 to 9 pass.
        if (c < u'0' || c > u'9')
            return -1;
        valor = valor * 10 + (c - u'0');
    }
    return valor;
}

} // namespace

std::optional<QDate> lerData(QStringView texto) {
    if (texto.size() != 10 || texto[2] != u'/' || texto[5] != u'/')
        return std::nullopt;
    const int dia = digitos(texto, 0, 2);
    const int mes = digitos(texto, 3, 2);
    const int ano = digitos(texto, 6, 4);
    // ano < 1 refuses "0000". Day and month ranges are left to QDate's own validity check below,
    // which refuses "31/02/2024".
    if (dia < 0 || mes < 0 || ano < 1)
        return std::nullopt;
    const QDate data(ano, mes, dia);
    if (!data.isValid())
        return std::nullopt;
    return data;
}

std::optional<QTime> lerHora(QStringView texto) {
    if (texto.size() != 5 || texto[2] != u':')
        return std::nullopt;
    const int hora = digitos(texto, 0, 2);
    const int minuto = digitos(texto, 3, 2);
    // Refuses values such as "24:00" and "12:60".
    if (hora < 0 || hora > 23 || minuto < 0 || minuto > 59)
        return std::nullopt;
    return QTime(hora, minuto);
}

std::optional<QTime> lerHoraDigitada(QStringView texto) {
    QString limpo;
    for (const QChar c : texto)
        if (c != u' ' && c != u'_')
            limpo += c;
    // Dropping a trailing ":" makes "18:" (left by the half-filled mask "18:__") read as the hour
    // alone.
    if (limpo.endsWith(u':'))
        limpo.chop(1);
    if (limpo.contains(u':'))
        return lerHora(limpo);
    // The c.unicode() > '9' test refuses digits outside ASCII that QChar::isDigit would accept.
    for (const QChar c : std::as_const(limpo))
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
    // The length decides the reading: "8" becomes "08:00", "800" becomes "0800" and then "08:00",
    // and "1800" becomes "18:00". Empty text, or five or more digits, gives nothing.
    switch (limpo.size()) {
    case 1:
    case 2:
        return lerHora(limpo.rightJustified(2, u'0') + QStringLiteral(":00"));
    case 3:
    case 4: {
        const QString quatro = limpo.rightJustified(4, u'0');
        return lerHora(quatro.left(2) + u':' + quatro.mid(2));
    }
    default:
        return std::nullopt;
    }
}

std::optional<QDateTime> lerDataHora(QStringView texto) {
    // The length of 16 with a blank at index 10 fixes the shape "dd/mm/yyyy hh:mm". Each half is
    // then checked by its own parser.
    if (texto.size() != 16 || texto[10] != u' ')
        return std::nullopt;
    const auto data = lerData(texto.first(10));
    const auto hora = lerHora(texto.sliced(11));
    if (!data || !hora)
        return std::nullopt;
    return QDateTime(*data, *hora);
}

QString textoData(const QDate& data) {
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString textoHora(const QTime& hora) {
    return hora.isValid() ? hora.toString(QStringLiteral("hh:mm")) : QString();
}

QString textoDataHora(const QDateTime& dataHora) {
    return dataHora.isValid() ? textoData(dataHora.date()) + QLatin1Char(' ') + textoHora(dataHora.time())
                              : QString();
}

} // namespace cronvel
