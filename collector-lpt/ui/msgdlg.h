#pragma once

#include "mensagens_zumbel.h"

#include <QDialog>

namespace cronvel::cartucho {

/// The collector's message dialog: a title by kind, an icon, the message and a row of buttons.
class Msgdlg : public QDialog {
    Q_OBJECT

public:
    Msgdlg(const QString& texto, TipoMensagem tipo, int botoes, QWidget* parent = nullptr);

    /// The button pressed (a `botao` bit); 0 before one is.
    int resposta() const { return resposta_; }

private:
    int resposta_ = 0;
};

/// Shows each message in a modal `Msgdlg` over `janela`.
class DialogoJanela : public DialogoMensagem {
public:
    explicit DialogoJanela(QWidget* janela = nullptr) : janela_(janela) {}
    int mostrar(const QString& texto, TipoMensagem tipo, int botoes) override;

private:
    QWidget* janela_;
};

} // namespace cronvel::cartucho
