#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace cronvel::app {

/// The command line split into words and "--option value" pairs. Options without a value are the
/// ones listed as switches.
struct Argumentos {
    QStringList palavras;
    QMap<QString, QString> opcoes;     ///< the last value of each option
    QMap<QString, QStringList> todas;  ///< every value of each option, in order
    QString erro; ///< not empty when the line is malformed

    static Argumentos ler(const QStringList& args, const QStringList& interruptores = {});
    QString opcao(const QString& nome) const { return opcoes.value(nome); }
    /// Every value given to an option that may be repeated ("--arquivo F --arquivo G").
    QStringList opcoesRepetidas(const QString& nome) const { return todas.value(nome); }
    bool tem(const QString& nome) const { return opcoes.contains(nome); }
    /// The first option not in `permitidas`, or empty.
    QString opcaoDesconhecida(const QStringList& permitidas) const;
};

} // namespace cronvel::app
