#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace cronvel {

namespace jogo {
class JanelaJogo;
}

/// The picture of the credits window: the product's clock face, painted. A double click on it while
/// Shift is held asks for the hidden game; any other double click does nothing.
class FiguraCreditos : public QWidget {
    Q_OBJECT
public:
    explicit FiguraCreditos(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {220, 220}; }

signals:
    void jogoPedido();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
};

/// "Créditos", reached from the about box: the picture and who made the program.
class TfmCreditos : public QDialog {
    Q_OBJECT
public:
    explicit TfmCreditos(QWidget* parent = nullptr);

    FiguraCreditos* figura() const { return m_figura; }
    /// The game window while it is open.
    jogo::JanelaJogo* jogo() const;

public slots:
    /// Opens the game in its own window, over this one until it is closed (or raises it when open).
    void abrirJogo();

private:
    FiguraCreditos* m_figura;
    QPointer<jogo::JanelaJogo> m_jogo;
};

} // namespace cronvel
