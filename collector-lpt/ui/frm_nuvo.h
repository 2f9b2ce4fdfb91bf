#pragma once

#include "contexto_zumbel.h"
#include "frm_arquivo.h"

#include <QMainWindow>
#include <QPointer>

class QPushButton;

namespace cronvel::cartucho {

/// The collector's main window "Zumbel - 5.00": Coletar, Conversor and Limpar.
class TFrmNuvo : public QMainWindow {
    Q_OBJECT

public:
    explicit TFrmNuvo(ContextoZumbel& contexto, QWidget* parent = nullptr);

    /// Opens the collect window, or brings the open one to the front; the window.
    TFrmArquivo* abrirColeta();
    /// Opens the seven-item layout editor.
    void abrirConversor();
    /// Erases the whole cartridge after the operator's yes.
    void limpar();
    /// The collect window while it is open.
    TFrmArquivo* janelaColeta() const { return coleta_; }

private:
    ContextoZumbel& contexto_;
    QPointer<TFrmArquivo> coleta_;
    QPointer<QWidget> conversor_;
};

} // namespace cronvel::cartucho
