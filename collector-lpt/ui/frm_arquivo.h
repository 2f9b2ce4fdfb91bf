#pragma once

#include "contexto_zumbel.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace cronvel::cartucho {

/// "Coletar Dados e Personalizar": the port, the output file and the layout file of a collection.
class TFrmArquivo : public QDialog {
    Q_OBJECT

public:
    TFrmArquivo(ContextoZumbel& contexto, QWidget* janelaPrincipal, QWidget* parent = nullptr);

    /// Restores the port and the two paths from the settings (stopping at the first missing).
    void restaurarConfiguracao();
    /// Runs the collection with the chosen files, then saves the settings.
    void coletar();
    /// Recomputes the enabled state of the collect and view buttons.
    void atualizarBotoes();

signals:
    /// A collection began (true) or ended (false).
    void ocupado(bool sim);

private:
    void escolherSaida();
    void escolherLayout();
    void visualizar();
    void salvarConfiguracao();

    ContextoZumbel& contexto_;
    QWidget* janelaPrincipal_;
    QComboBox* portas_;
    QLineEdit* saida_;
    QLineEdit* layout_;
    QPushButton* coletar_;
    QPushButton* cancelar_;
    QPushButton* visualizar_;
};

} // namespace cronvel::cartucho
