#pragma once

#include <QList>
#include <QString>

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

/// One button of the tool bar under the tabs: caption and the menu command it shares.
struct BotaoFerramenta {
    QString texto;
    QString comando;
};
const QList<BotaoFerramenta>& botoesFerramenta();

} // namespace cronvel
