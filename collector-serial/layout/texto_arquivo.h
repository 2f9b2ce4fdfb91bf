#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace cronvel::layout {

/// Text of a file's bytes: UTF-8 when the bytes are valid UTF-8, else Latin-1 (files of older tools).
QString decodificarTexto(const QByteArray& bytes);

/// The lines of a text without their line ends (LF or CR LF); a final line end adds no empty line.
QStringList linhasDoTexto(const QString& texto);

} // namespace cronvel::layout
