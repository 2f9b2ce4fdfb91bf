#pragma once

#include "clocks/coleta.h"
#include "clocks/coletadireta.h"

#include <memory>

namespace cronvel {

class TfmPrincipal;

/// Opens the Dalvex collection window; after it closes imports REGISTROSDX.TXT and refreshes the day view.
void abrirColetaDalvex(TfmPrincipal& principal, clocks::Lancador& lancador,
                       std::unique_ptr<clocks::BibliotecaModelo> biblioteca,
                       clocks::Espera esperar = clocks::esperarProcessandoEventos);
/// Opens the Zumbel collection window; after it closes imports REGISTROSZB.TXT and refreshes the day view.
void abrirColetaZumbel(TfmPrincipal& principal, clocks::Lancador& lancador,
                       std::unique_ptr<clocks::BibliotecaModelo> biblioteca);

/// Hooks the main menu's "util.coletadalvex" and "util.coletazumbel" commands to the collection windows.
void registrarJanelasColeta(TfmPrincipal& principal);

} // namespace cronvel
