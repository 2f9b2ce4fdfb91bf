#pragma once

#include "core/ui/tfmprincipal.h"

namespace cronvel::app {

/// Plugs the windows of every room into the main window: menu commands, tool buttons and tabs.
void plugarJanelas(TfmPrincipal& principal);

} // namespace cronvel::app
