#pragma once

namespace cronvel {

class TfmPrincipal;

/// Registers the parameters, work-schedule and flexible-schedule windows and the report of treatments of
/// punches on the main window's commands.
void registrarJanelasCalc(TfmPrincipal& principal);

} // namespace cronvel
