/*
 * Creates a button owned by the dialog that accepts the dialog when clicked; with autoDefault off,
 * Enter never presses it.
 */
#include "botaoretorna.h"

#include <QDialog>
#include <QPushButton>

namespace cronvel {

QPushButton* botaoRetorna(QDialog* janela, const QString& texto) {
    auto* retorna = new QPushButton(texto, janela);
    retorna->setObjectName(QStringLiteral("btRetorna"));
    retorna->setAutoDefault(false);
    QObject::connect(retorna, &QPushButton::clicked, janela, &QDialog::accept);
    return retorna;
}

} // namespace cronvel
