#pragma once

#include "clocks/coleta.h"
#include "clocks/coletadireta.h"

#include <QDialog>

#include <memory>

class QListWidget;

namespace cronvel {

/// The Zumbel collection window: collect and erase buttons and the action list.
class TfmColetaZumbel : public QDialog {
    Q_OBJECT
public:
    /// `biblioteca` is used when the collector programs are turned off; null when there is none.
    TfmColetaZumbel(Sessao& sessao, Dialogo& dialogo, clocks::Lancador& lancador,
                    std::unique_ptr<clocks::BibliotecaModelo> biblioteca, QWidget* parent = nullptr);
    ~TfmColetaZumbel() override;

    /// The opening step: tells when the model library is needed and missing.
    void abrir();
    QListWidget* lista() const { return m_lista; }

    void coletar();
    void apagar();

private:
    void mostrarLista(const clocks::ListaColeta& lista);
    bool direto() const;

    Sessao& m_sessao;
    Dialogo& m_dialogo;
    clocks::ColetaZumbel m_coleta;
    std::unique_ptr<clocks::BibliotecaModelo> m_biblioteca;
    std::unique_ptr<clocks::ColetaDireta> m_direta;
    QListWidget* m_lista;
};

} // namespace cronvel
