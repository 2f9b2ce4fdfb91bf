#pragma once

namespace cronvel {

class TfmPrincipal;

/// Plugs the registers of the application core into the main window: the employee register as the
/// "&Funcionários" tab, the lookup registers of the Cadastro menu (each run with the main window's
/// tables closed), the employee report and the printed lists of the lookup registers.
void registrarJanelasCadastro(TfmPrincipal& principal);

} // namespace cronvel
