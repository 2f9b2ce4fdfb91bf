/*
 * Splits a command line into plain words and named options. "--nome=valor" takes its value after
 * the equals sign, and a name listed in the switches stands alone with an empty value. Any other
 * option takes the next word as its value. A repeated option keeps its last value in opcoes and
 * every value, in order, in todas.
 */
#include "argumentos.h"

namespace cronvel::app {

Argumentos Argumentos::ler(const QStringList& args, const QStringList& interruptores) {
    Argumentos a;
    for (int i = 0; i < args.size(); ++i) {
        const QString& palavra = args[i];
        if (!palavra.startsWith(QLatin1String("--"))) {
            a.palavras << palavra;
            continue;
        }
        QString nome = palavra.mid(2);
        QString valor;
        const int igual = nome.indexOf(QLatin1Char('='));
        if (igual >= 0) {
            valor = nome.mid(igual + 1);
            nome = nome.left(igual);
        } else if (!interruptores.contains(nome)) {
            // An option followed by another option was given no value: the next one is not swallowed.
            if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1String("--"))) {
                a.erro = QStringLiteral("A opção --%1 precisa de um valor.").arg(nome);
                return a;
            }
            // Consumes the value word so the loop does not also read it as a plain word.
            valor = args[++i];
        }
        a.opcoes.insert(nome, valor);
        a.todas[nome].append(valor);
    }
    return a;
}

QString Argumentos::opcaoDesconhecida(const QStringList& permitidas) const {
    for (auto it = opcoes.cbegin(); it != opcoes.cend(); ++it)
        if (!permitidas.contains(it.key()))
            return it.key();
    return {};
}

} // namespace cronvel::app
