#include "janelas.h"

#include "intake/ui/janelasintake.h"

namespace cronvel::app {

void plugarJanelas(TfmPrincipal& principal) {
    intake::ui::registrarJanelasIntake(principal);
    // Each room registers its windows here, once it has them.
    Q_UNUSED(principal);
}

} // namespace cronvel::app
