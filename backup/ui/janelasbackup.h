#pragma once

namespace cronvel {

class TfmPrincipal;

/// Plugs the backup, automatic backup, recovery and reindexing windows into the main window's menu
/// and its exit.
void registrarJanelasBackup(TfmPrincipal& principal);

} // namespace cronvel
