#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>

namespace cronvel {

/// A date typed as "dd/mm/yyyy": exactly two day digits, two month digits and four year digits
/// separated by "/", naming a real calendar day; nothing otherwise.
std::optional<QDate> lerData(QStringView texto);

/// A time of day typed as "hh:mm", from "00:00" to "23:59"; nothing otherwise.
std::optional<QTime> lerHora(QStringView texto);

/// A time of day as an operator types a punch: "hh:mm", or digits alone, "hhmm" ("1800"), "hmm"
/// ("800") or just the hour ("18", "8"); blanks and the mask's "_" left unfilled are ignored, so the
/// half-filled mask "18:__" is 18:00. Nothing for any other text or a time outside 00:00 to 23:59.
std::optional<QTime> lerHoraDigitada(QStringView texto);

/// A date and time typed as "dd/mm/yyyy hh:mm" (one blank between them); nothing otherwise.
std::optional<QDateTime> lerDataHora(QStringView texto);

/// "dd/mm/yyyy"; empty for an invalid date.
QString textoData(const QDate& data);
/// "hh:mm"; empty for an invalid time.
QString textoHora(const QTime& hora);
/// "dd/mm/yyyy hh:mm"; empty for an invalid value.
QString textoDataHora(const QDateTime& dataHora);

/// Messages for a typed text that the validators above refuse.
inline QString mensagemDataInvalida() { return QStringLiteral("Data inválida!"); }
inline QString mensagemHoraInvalida() { return QStringLiteral("Hora inválida!"); }
inline QString mensagemDataHoraInvalida() { return QStringLiteral("Data/hora inválida!"); }

} // namespace cronvel
