#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

namespace cronvel::teste {

/// The smallest screen every window of the three programs must fit: 1366x768, less a panel (40) and
/// the window's title bar (28), so that all of a window, its buttons included, can be reached.
constexpr int larguraTela = 1366;
constexpr int alturaUtilTela = 768 - 40 - 28;

/// What a window needs at the least: its layout's minimum or a minimum set by hand, whichever is larger.
inline QSize minimoDe(const QWidget* janela) {
    return janela->minimumSizeHint().expandedTo(janela->minimumSize());
}

/// Whether a window fits the screen. A window whose height depends on its width (wrapped texts) must
/// also fit at its preferred width, kept within the screen's.
inline bool cabeNaTela(const QWidget* janela) {
    const QSize minimo = minimoDe(janela);
    if (minimo.width() > larguraTela || minimo.height() > alturaUtilTela)
        return false;
    if (!janela->hasHeightForWidth())
        return true;
    const int largura = qMin(larguraTela, qMax(minimo.width(), janela->sizeHint().width()));
    return janela->heightForWidth(largura) <= alturaUtilTela;
}

/// "Classe \"título\" LxA" of a window, for the list of windows a test measured.
inline QString medidaDe(const QWidget* janela) {
    const QSize minimo = minimoDe(janela);
    return QStringLiteral("%1 \"%2\" %3x%4")
        .arg(QString::fromLatin1(janela->metaObject()->className()), janela->windowTitle())
        .arg(minimo.width())
        .arg(minimo.height());
}

} // namespace cronvel::teste
