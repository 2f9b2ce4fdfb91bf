#pragma once

#include "game/quebratijolos.h"
#include "game/recorde.h"

#include <QElapsedTimer>
#include <QWidget>

#include <memory>

class QTimer;

namespace cronvel::jogo {

/// The window of the brick breaker: it forwards the keys to the game (arrows or A/D move the paddle,
/// Space serves and starts again after the game is over, P pauses, Esc closes), advances it on a
/// steady timer by the time really gone by, and paints it. Losing the focus pauses a running game.
class JanelaJogo : public QWidget {
    Q_OBJECT
public:
    /// Frames per second the window aims at.
    static constexpr int quadrosPorSegundo = 60;

    /// A game whose record is kept in the current user's settings.
    explicit JanelaJogo(QWidget* parent = nullptr);
    /// A game whose record is kept in `ajustes`.
    JanelaJogo(std::unique_ptr<QSettings> ajustes, QWidget* parent = nullptr);
    ~JanelaJogo() override;

    const QuebraTijolos& partida() const { return m_partida; }
    int recorde() const { return m_recorde.melhor(); }
    /// Frames run since the window opened.
    int quadros() const { return m_quadros; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void keyReleaseEvent(QKeyEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    void quadro();
    /// Keeps the score as the record when it beats it.
    void guardarRecorde();

    QuebraTijolos m_partida;
    Recorde m_recorde;
    QTimer* m_relogio;
    QElapsedTimer m_tempo;
    int m_quadros = 0;
    bool m_novoRecorde = false; ///< the game just over set a new record
};

} // namespace cronvel::jogo
