#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace cronvel {

/// Text in the Windows-1252 code page, the form names and titles take inside a backup archive; nothing
/// when a character has no place in that code page.
std::optional<QByteArray> paraAnsi(const QString& texto);

/// Reads Windows-1252 bytes back into text; every byte has a meaning, so this never fails.
QString deAnsi(const QByteArray& bytes);

} // namespace cronvel
