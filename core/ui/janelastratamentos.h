#pragma once

namespace cronvel {

class TfmPrincipal;

/// Plugs the supervisor's windows over the treatments of marks into the main window: "Fechamento de
/// período" and "Expurgo de originais e tratamentos", each after the supervisor password.
void registrarJanelasTratamentos(TfmPrincipal& principal);

} // namespace cronvel
