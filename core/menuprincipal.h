#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace cronvel {

/// One entry of the main window's menu: where it sits, its caption and short-cut, whether the shipped
/// edition shows and enables it, and the command it runs (`comando`, stable across editions).
struct EntradaMenu {
    QString menu;
    QString submenu; ///< empty: directly in the menu
    QString texto;
    QString atalho;  ///< QKeySequence text, e.g. "Ctrl+H"
    bool visivel = true;
    bool habilitado = true;
    QString comando;
};

/// The whole menu of the main window in display order, with the shipped edition's visibility.
const QList<EntradaMenu>& menuPrincipal();

/// The entry that runs `comando`, or nullptr.
const EntradaMenu* entradaMenu(const QString& comando);

/// The entries this edition keeps in the menu without a function of their own, each with what the
/// operator is told on reaching it: which function it is and that this edition does not have it.
struct EntradaSemFuncao {
    QString comando;
    QString mensagem;
};
const QList<EntradaSemFuncao>& entradasSemFuncao();

/// The hidden entries that do nothing at all when reached, as the shipped program has them.
const QStringList& entradasSemOperacao();

/// One button of the tool bar under the tabs: caption and the menu command it shares.
struct BotaoFerramenta {
    QString texto;
    QString comando;
};
const QList<BotaoFerramenta>& botoesFerramenta();

} // namespace cronvel
