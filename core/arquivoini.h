#pragma once

#include <QString>
#include <QStringList>

namespace cronvel {

/// An INI file with the profile rules of the old platform: section and key names compare without
/// regard to case, values are trimmed, flags are the integers 1 and 0, a missing or unreadable key
/// gives the caller's default, and every write goes to disk at once.
class ArquivoIni {
public:
    explicit ArquivoIni(QString caminho);

    QString caminho() const { return m_caminho; }
    /// Reads the file again from disk.
    void recarregar();

    bool existe(const QString& secao, const QString& chave) const;
    QString lerTexto(const QString& secao, const QString& chave, const QString& padrao = {}) const;
    /// A whole number; a missing or non-numeric value gives `padrao`.
    int lerInteiro(const QString& secao, const QString& chave, int padrao) const;
    /// A flag: any integer other than 0 is true; a missing or non-numeric value gives `padrao`.
    bool lerFlag(const QString& secao, const QString& chave, bool padrao) const;

    /// Writes a value, adding the section and key when missing; false when the file cannot be written.
    bool escreverTexto(const QString& secao, const QString& chave, const QString& valor);
    bool escreverInteiro(const QString& secao, const QString& chave, int valor);
    bool escreverFlag(const QString& secao, const QString& chave, bool valor);

private:
    int linhaDaSecao(const QString& secao) const;
    int linhaDaChave(int linhaSecao, const QString& chave) const;
    bool gravar() const;

    QString m_caminho;
    QStringList m_linhas;
};

} // namespace cronvel
