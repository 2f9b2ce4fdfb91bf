#include "janelas.h"

namespace cronvel::app {

void plugarJanelas(TfmPrincipal& principal) {
    // Each room registers its windows here, once it has them.
    Q_UNUSED(principal);
}

} // namespace cronvel::app
