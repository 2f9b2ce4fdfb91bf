#include "janelas.h"

#include "calc/ui/janelascalc.h"
#include "intake/ui/janelasintake.h"

namespace cronvel::app {

void plugarJanelas(TfmPrincipal& principal) {
    registrarJanelasCalc(principal);
    intake::ui::registrarJanelasIntake(principal);
    // Each room registers its windows here, once it has them.
    Q_UNUSED(principal);
}

} // namespace cronvel::app
