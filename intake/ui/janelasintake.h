#pragma once

namespace cronvel {
class TfmPrincipal;
}

namespace cronvel::intake::ui {

/// Places the day view on the main window's first tab and registers the Utilitários commands of
/// punch maintenance, clean-up and import.
void registrarJanelasIntake(TfmPrincipal& principal);

} // namespace cronvel::intake::ui
