#pragma once

#include <QHash>
#include <QString>

namespace cronvel::coletor {

/// Language texts of the collector, read from a language file (".klg": UTF-8 lines "KEY=text";
/// lines starting with "#" and lines without "=" are ignored). Keys starting with "_" describe the
/// file itself: "_DESCRICAO", "_DATA", "_VERSAO" and "_REVISAO".
class Idioma {
public:
    /// Makes `arquivo` the active language file; false (texts unchanged) when it cannot be read.
    bool LanguageActive(const QString& arquivo);
    /// The active file name.
    QString arquivoAtivo() const { return arquivo_; }
    /// Description (0), date (1) and two integers (2, 3) of `arquivo`, as text; empty when absent.
    static QString LanguageInfo(const QString& arquivo, int indice);
    /// The text of `chave` in the active language, or the key itself when it has none.
    QString ReturnString(const QString& chave) const;
    /// Whether the active file is the Spanish one ("espan.klg").
    bool espanhol() const;

    /// The texts of a language file's content.
    static QHash<QString, QString> textosDoConteudo(const QByteArray& conteudo);

private:
    QString arquivo_;
    QHash<QString, QString> textos_;
};

/// File names of the two shipped languages.
inline constexpr auto arquivoPortugues = "ptBrasil.klg";
inline constexpr auto arquivoEspanhol = "espan.klg";

} // namespace cronvel::coletor
