#include "formulariorolavel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace cronvel {

namespace {
// Room the window manager takes around a window: its title bar and frame.
constexpr int molduraDaJanela = 32;
} // namespace

QScrollArea* montarFormularioRolavel(QWidget* janela, QLayout* formulario, QLayout* botoes, QWidget* topo) {
    auto* corpo = new QWidget;
    corpo->setLayout(formulario);
    auto* area = new QScrollArea(janela);
    area->setObjectName(QStringLiteral("areaFormulario"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(corpo);
    auto* raiz = new QVBoxLayout(janela);
    if (topo)
        raiz->addWidget(topo);
    raiz->addWidget(area, 1);
    if (botoes)
        raiz->addLayout(botoes);

    // The scroll area alone would open the window at a fraction of the form: ask for all of it, up to
    // what the screen holds.
    const QMargins margens = raiz->contentsMargins();
    QSize desejado = corpo->sizeHint();
    desejado.rwidth() += area->verticalScrollBar()->sizeHint().width() + margens.left() + margens.right();
    desejado.rheight() += margens.top() + margens.bottom() +
                          (botoes ? botoes->sizeHint().height() + raiz->spacing() : 0) +
                          (topo ? topo->sizeHint().height() + raiz->spacing() : 0);
    if (const QScreen* tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen())
        desejado = desejado.boundedTo(tela->availableGeometry().size() - QSize(0, molduraDaJanela));
    janela->resize(desejado);
    return area;
}

} // namespace cronvel
