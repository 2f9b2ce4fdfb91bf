#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace cronvel::app {

/// One form of a headless command as `cronvel --help` shows it.
struct FormaDeUso {
    QString palavras; ///< the command's words ("relatorio espelho")
    QString linha;    ///< the whole line after "cronvel "
    bool operator==(const FormaDeUso&) const = default;
};

/// The command forms of a usage text (every "  cronvel ..." line but the window's).
QList<FormaDeUso> formasDeUso(const QString& textoAjuda);

/// The descriptions of the commands: a line at the margin names a command by its words, the indented lines
/// under it describe it; lines starting with # are comments.
QMap<QString, QString> lerDescricoes(const QString& texto);

/// The manual page: `modelo` with @VERSAO@ and @COMANDOS@ replaced, the latter by one subsection per
/// command of `textoAjuda` (its forms, then its description). The commands that have no description
/// go to `semDescricao`.
QString paginaDeManual(const QString& modelo, const QString& versao, const QString& textoAjuda,
                       const QMap<QString, QString>& descricoes, QStringList* semDescricao = nullptr);

/// The command forms written in a manual page made by `paginaDeManual`, read back.
QList<FormaDeUso> formasDaPagina(const QString& pagina);

} // namespace cronvel::app
