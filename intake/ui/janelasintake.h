#pragma once

namespace cronvel {
class TfmPrincipal;
}

namespace cronvel::intake::ui {

/// Places the day view on the main window's first tab and registers the Utilitários commands of
/// punch maintenance, clean-up and import.
void registrarJanelasIntake(TfmPrincipal& principal);

/// Puts "&Exportar" (running the command "exportar") into the day view's group "Exportação para folha",
/// and the layout window on "config.exportacao".
void registrarJanelasExportacao(TfmPrincipal& principal);

} // namespace cronvel::intake::ui
