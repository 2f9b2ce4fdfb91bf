/*
 * Shows a notice in a modal Qt message box captioned with the stored title and parented to the
 * stored widget, picking the box and its icon by the notice type and turning the pressed button
 * into a Resposta.
 */
#include "mostrar_janela.h"

#include <QMessageBox>

namespace cronvel::coletor {

MostrarJanela::MostrarJanela(QString titulo, QWidget* pai) : titulo_(std::move(titulo)), pai_(pai) {}

// The text passes through textoComQuebras first; the test expects "Falha ao converter. Tente outra
// vez" to be shown as "Falha ao converter.\n Tente outra vez".
Resposta MostrarJanela::mostrar(const QString& texto, TipoAviso tipo) {
    const QString quebrado = textoComQuebras(texto);
    switch (tipo) {
    case TipoAviso::Pergunta:
        return QMessageBox::question(pai_, titulo_, quebrado, QMessageBox::Yes | QMessageBox::No) ==
                       QMessageBox::Yes
                   ? Resposta::Sim
                   : Resposta::Nao;
    case TipoAviso::Aviso:
        QMessageBox::warning(pai_, titulo_, quebrado);
        break;
    case TipoAviso::Erro:
        QMessageBox::critical(pai_, titulo_, quebrado);
        break;
    case TipoAviso::Informacao:
        QMessageBox::information(pai_, titulo_, quebrado);
        break;
    }
    // Warning, error and information boxes only acknowledge, so each of them answers Ok.
    return Resposta::Ok;
}

} // namespace cronvel::coletor
