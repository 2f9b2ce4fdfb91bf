#pragma once

class QLayout;
class QScrollArea;
class QWidget;

namespace cronvel {

/// Lays `janela` out as a form that scrolls above a row of buttons that never does: on a small screen
/// the form scrolls while the buttons (Gravar, Cancelar, Retorna...) stay in reach. `formulario` and
/// `botoes` must have no parent yet. The window opens large enough for the whole form when the screen
/// allows it. A `topo` (a record navigator) stays above the form, out of the scroll too. Returns the
/// scroll area.
QScrollArea* montarFormularioRolavel(QWidget* janela, QLayout* formulario, QLayout* botoes, QWidget* topo = nullptr);

} // namespace cronvel
