/*
 * Starts the desktop editor or calculator on POSIX systems. candidatosDe lists program names in
 * order of preference. iniciarUtilitario looks each one up on PATH with
 * QStandardPaths::findExecutable and starts the first that launches, without waiting for it.
 */
#include "utilitarios.h"

#include <QProcess>
#include <QStandardPaths>

namespace cronvel {

QStringList candidatosDe(Utilitario utilitario) {
    switch (utilitario) {
    case Utilitario::EditorDeTexto:
        return {QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kate"),
                QStringLiteral("kwrite"), QStringLiteral("mousepad"), QStringLiteral("xed"),
                QStringLiteral("pluma"), QStringLiteral("featherpad")};
    case Utilitario::Calculadora:
        return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
                QStringLiteral("mate-calc"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
    }
    // Reached only for a value outside the enum; the empty list leads straight to the warning.
    return {};
}

bool iniciarUtilitario(Utilitario utilitario, Dialogo& dialogo) {
    for (const QString& programa : candidatosDe(utilitario)) {
        const QString caminho = QStandardPaths::findExecutable(programa);
        // A program that is found but fails to start is passed over, and the next candidate is
        // tried.
        if (!caminho.isEmpty() && QProcess::startDetached(caminho, {}))
            return true;
    }
    dialogo.avisa(utilitario == Utilitario::EditorDeTexto
                      ? QStringLiteral("Nenhum editor de texto foi encontrado neste computador.")
                      : QStringLiteral("Nenhuma calculadora foi encontrada neste computador."));
    return false;
}

} // namespace cronvel
