#pragma once

#include <QString>

class QDialog;
class QPushButton;

namespace cronvel {

/// The "&Retorna" button of a register or report window: closes it, never taken by Enter.
QPushButton* botaoRetorna(QDialog* janela, const QString& texto = QStringLiteral("&Retorna"));

} // namespace cronvel
