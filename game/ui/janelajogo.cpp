/*
 * Joins a QuebraTijolos game to a Recorde in a Qt window. A precise timer calls quadro, which
 * advances the game by the real time elapsed, registers the score when the game ends, and
 * repaints. Key presses and releases become paddle, serve and pause calls on the game. The score
 * is offered to the record again when the window is hidden and when it is destroyed. Painting
 * scales a fixed picture measured in field units to the window, keeping its proportions.
 */
#include "janelajogo.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace cronvel::jogo {

namespace {

/// The painted picture, in field units: the score line, the field, the line of keys.
constexpr double alturaPlacar = 28;
// The picture is one field wide and as tall as the score line, the field and the help line
// together. The resize in the constructor uses this ratio so the window starts with no side bars.
constexpr double alturaAjuda = 20;
constexpr double larguraTela = QuebraTijolos::larguraCampo;
constexpr double alturaTela = alturaPlacar + QuebraTijolos::alturaCampo + alturaAjuda;

// Resistance 1 and 2 have their own colours; any other value, 0 or above 2 included, is painted
// red.
QColor corDoTijolo(int resistencia) {
    switch (resistencia) {
    case 1:
        return QColor(64, 190, 160);
    case 2:
        return QColor(240, 160, 60);
    default:
        return QColor(220, 70, 70);
    }
}

// The font is set on the painter itself, so it stays in effect for the draws that follow. That is
// why paintEvent sets the help line's font again.
void textoCentrado(QPainter& p, const QRectF& area, const QString& texto, int tamanho, bool negrito = false) {
    QFont fonte = p.font();
    fonte.setPixelSize(tamanho);
    fonte.setBold(negrito);
    p.setFont(fonte);
    p.drawText(area, Qt::AlignCenter, texto);
}

} // namespace

// Delegates to the other constructor, keeping the record in Recorde::ajustesDoUsuario().
JanelaJogo::JanelaJogo(QWidget* parent) : JanelaJogo(Recorde::ajustesDoUsuario(), parent) {}

// The timer is parented to the window, so Qt deletes it along with the window.
JanelaJogo::JanelaJogo(std::unique_ptr<QSettings> ajustes, QWidget* parent)
    : QWidget(parent, Qt::Window), m_recorde(std::move(ajustes)), m_relogio(new QTimer(this)) {
    setObjectName(QStringLiteral("JanelaJogo"));
    setWindowTitle(QStringLiteral("Quebra-tijolos"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(640, int(640 * alturaTela / larguraTela));
    m_relogio->setTimerType(Qt::PreciseTimer);
    // The integer division gives 1000 / 60 = 16 ms, so the timer fires slightly more often than 60
    // times a second.
    m_relogio->setInterval(1000 / quadrosPorSegundo);
    connect(m_relogio, &QTimer::timeout, this, &JanelaJogo::quadro);
}

// Covers a window that is destroyed without a hide event. The tests show that registrar returns
// false for a score that does not beat the stored one.
JanelaJogo::~JanelaJogo() {
    guardarRecorde();
}

// Restarting m_tempo here makes the first frame count only the time since the window was shown,
// not the time it spent hidden.
void JanelaJogo::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    m_tempo.start();
    m_relogio->start();
    setFocus();
}

void JanelaJogo::hideEvent(QHideEvent* evento) {
    // The timer stops first, so no frame changes the score while it is being saved.
    m_relogio->stop();
    guardarRecorde();
    QWidget::hideEvent(evento);
}

void JanelaJogo::quadro() {
    // The game takes the time really gone by, so a late tick neither slows nor speeds the ball.
    const double segundos = double(m_tempo.nsecsElapsed()) / 1e9;
    m_tempo.start();
    // The record is registered on the one frame that reports FimDeJogo. m_novoRecorde keeps the
    // outcome for paintEvent.
    if (m_partida.avancar(segundos).contains(Evento::FimDeJogo))
        m_novoRecorde = m_recorde.registrar(m_partida.pontos());
    ++m_quadros;
    update();
}

// The result is ignored, so m_novoRecorde keeps whatever the last game over set.
void JanelaJogo::guardarRecorde() {
    m_recorde.registrar(m_partida.pontos());
}

// A held movement key sends auto-repeated presses that only set the same flag to true again. Serve
// and pause ignore auto-repeats, so holding the key does not toggle them over and over. Keys the
// game does not use go to QWidget and return without a repaint.
void JanelaJogo::keyPressEvent(QKeyEvent* evento) {
    switch (evento->key()) {
    case Qt::Key_Left:
    case Qt::Key_A:
        m_partida.moverEsquerda(true);
        break;
    case Qt::Key_Right:
    case Qt::Key_D:
        m_partida.moverDireita(true);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!evento->isAutoRepeat()) {
            // Clearing the flag before lancar starts a new game, so the new-record message does
            // not carry over into it.
            if (m_partida.estado() == Estado::FimDeJogo)
                m_novoRecorde = false;
            m_partida.lancar();
        }
        break;
    case Qt::Key_P:
        if (!evento->isAutoRepeat())
            m_partida.alternarPausa();
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        QWidget::keyPressEvent(evento);
        return;
    }
    update();
}

void JanelaJogo::keyReleaseEvent(QKeyEvent* evento) {
    // Auto-repeated releases come between repeated presses. Acting on them would stop the paddle
    // while the key is still held.
    if (evento->isAutoRepeat()) {
        QWidget::keyReleaseEvent(evento);
        return;
    }
    switch (evento->key()) {
    case Qt::Key_Left:
    case Qt::Key_A:
        m_partida.moverEsquerda(false);
        break;
    case Qt::Key_Right:
    case Qt::Key_D:
        m_partida.moverDireita(false);
        break;
    default:
        QWidget::keyReleaseEvent(evento);
    }
}

void JanelaJogo::focusOutEvent(QFocusEvent* evento) {
    // The key releases go elsewhere now: let go of the paddle, and hold a running game.
    m_partida.moverEsquerda(false);
    m_partida.moverDireita(false);
    // The check stops a game that is already paused from being unpaused by the toggle.
    if (m_partida.estado() == Estado::Jogando)
        m_partida.alternarPausa();
    QWidget::focusOutEvent(evento);
}

// The window is marked WA_OpaquePaintEvent, so every frame has to cover the whole rectangle. The
// background fill does that before anything else is drawn.
void JanelaJogo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(12, 16, 32));
    p.setRenderHint(QPainter::Antialiasing);

    // The picture keeps its proportions, centred in the window.
    const double escala = std::min(width() / larguraTela, height() / alturaTela);
    p.translate((width() - larguraTela * escala) / 2, (height() - alturaTela * escala) / 2);
    p.scale(escala, escala);

    p.setPen(QColor(230, 230, 240));
    // During play the current score can pass the stored best before registrar runs. Taking the
    // larger one lets the record shown rise along with the score.
    const int melhor = std::max(m_recorde.melhor(), m_partida.pontos());
    QFont fonte = p.font();
    fonte.setPixelSize(14);
    p.setFont(fonte);
    p.drawText(QRectF(8, 0, larguraTela - 16, alturaPlacar), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Pontos: %1").arg(m_partida.pontos()));
    p.drawText(QRectF(8, 0, larguraTela - 16, alturaPlacar), Qt::AlignCenter,
               QStringLiteral("Recorde: %1").arg(melhor));
    p.drawText(QRectF(8, 0, larguraTela - 16, alturaPlacar), Qt::AlignVCenter | Qt::AlignRight,
               QStringLiteral("Vidas: %1   Nível: %2").arg(m_partida.vidas()).arg(m_partida.nivel()));

    // save and restore undo the field's translation, its clip and the empty pen, so the help line
    // is drawn in picture units again.
    p.save();
    p.translate(0, alturaPlacar);
    const QRectF campo(0, 0, QuebraTijolos::larguraCampo, QuebraTijolos::alturaCampo);
    p.fillRect(campo, QColor(24, 30, 56));
    // The clip keeps anything that reaches past the field's edges from being drawn over the score
    // line.
    p.setClipRect(campo);
    p.setPen(Qt::NoPen);
    for (const Tijolo& t : m_partida.tijolos()) {
        p.setBrush(corDoTijolo(t.resistencia));
        p.drawRoundedRect(QRectF(t.area.x, t.area.y, t.area.largura, t.area.altura), 3, 3);
    }
    const Retangulo& r = m_partida.raquete();
    p.setBrush(QColor(200, 205, 220));
    p.drawRoundedRect(QRectF(r.x, r.y, r.largura, r.altura), 4, 4);
    const Vetor bola = m_partida.bola();
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(bola.x, bola.y), QuebraTijolos::raioBola, QuebraTijolos::raioBola);

    p.setPen(QColor(250, 250, 255));
    // The main message sits 45% of the way down the field and is 40 units tall. The second line is
    // 36 units lower.
    const QRectF meio(0, QuebraTijolos::alturaCampo * 0.45, QuebraTijolos::larguraCampo, 40);
    const QRectF abaixo = meio.translated(0, 36);
    switch (m_partida.estado()) {
    case Estado::Aguardando:
        textoCentrado(p, meio, QStringLiteral("Nível %1").arg(m_partida.nivel()), 26, true);
        textoCentrado(p, abaixo, QStringLiteral("Espaço lança a bola"), 16);
        break;
    case Estado::Pausado:
        textoCentrado(p, meio, QStringLiteral("Pausa"), 30, true);
        textoCentrado(p, abaixo, QStringLiteral("P continua"), 16);
        break;
    case Estado::FimDeJogo:
        textoCentrado(p, meio, QStringLiteral("Fim de jogo"), 30, true);
        textoCentrado(
            p, abaixo,
            m_novoRecorde
                ? QStringLiteral("Novo recorde: %1 pontos! Espaço joga de novo").arg(m_partida.pontos())
                : QStringLiteral("Espaço joga de novo"),
            16);
        break;
    case Estado::Jogando:
        break;
    }
    p.restore();

    p.setPen(QColor(150, 155, 175));
    // fonte still holds the score line's font; only its size changes here, from 14 to 12.
    fonte.setPixelSize(12);
    p.setFont(fonte);
    p.drawText(QRectF(0, alturaPlacar + QuebraTijolos::alturaCampo, larguraTela, alturaAjuda),
               Qt::AlignCenter, QStringLiteral("\u2190 \u2192 movem   Espaço lança   P pausa   Esc sai"));
}

} // namespace cronvel::jogo
