/*
 * Paints the credits picture as a clock face and builds the credits dialog around it.
 * FiguraCreditos draws everything in paintEvent and reports a left double click with Shift held
 * through the jogoPedido signal. TfmCreditos stacks the picture, the credits text and a close
 * button, and routes that signal to abrirJogo. The game window is created on the first request and
 * kept in a guarded pointer. Once it closes and deletes itself, the next request builds a fresh
 * one.
 */
#include "tfmcreditos.h"

#include "tfmsobre.h"

#include "game/ui/janelajogo.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cronvel {

FiguraCreditos::FiguraCreditos(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FiguraCreditos"));
    setMinimumSize(160, 160);
}

void FiguraCreditos::mouseDoubleClickEvent(QMouseEvent* evento) {
    // Only the left button with Shift held opens the game; every other double click goes to
    // QWidget's default handling.
    if (evento->button() == Qt::LeftButton && evento->modifiers().testFlag(Qt::ShiftModifier)) {
        emit jogoPedido();
        evento->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(evento);
}

void FiguraCreditos::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawing happens in a 200-unit square centred on the origin. For the 220 by 220 size hint,
    // lado is 212 and the scale is 1.06. The 4-unit margin on each side keeps the rim, radius 94
    // plus half of its 8-unit pen, inside the square.
    const double lado = std::min(width(), height()) - 8;
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(lado / 200.0, lado / 200.0);

    // The face: a dark rim, a light dial, the hour and minute marks.
    QRadialGradient mostrador(QPointF(-25, -30), 120);
    mostrador.setColorAt(0, QColor(255, 255, 250));
    mostrador.setColorAt(1, QColor(214, 222, 235));
    p.setPen(QPen(QColor(28, 52, 96), 8));
    p.setBrush(mostrador);
    p.drawEllipse(QPointF(0, 0), 94, 94);
    // Sixty steps of 6 degrees turn the painter a full 360, so the text drawn next is upright
    // again. Every fifth mark is an hour mark, 12 units long instead of 6.
    for (int marca = 0; marca < 60; ++marca) {
        const bool hora = marca % 5 == 0;
        p.setPen(QPen(QColor(28, 52, 96), hora ? 4 : 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, hora ? -72 : -78), QPointF(0, -84));
        p.rotate(6);
    }

    // The product's name on the dial, above the centre, and the version under it.
    QFont fonte = font();
    fonte.setBold(true);
    fonte.setPixelSize(18);
    fonte.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(fonte);
    p.setPen(QColor(28, 52, 96));
    p.drawText(QRectF(-70, -48, 140, 24), Qt::AlignCenter, QStringLiteral("CRONVEL"));
    fonte.setBold(false);
    fonte.setPixelSize(10);
    fonte.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    p.setFont(fonte);
    p.drawText(QRectF(-70, 28, 140, 16), Qt::AlignCenter, versaoCronvel);

    // Hands at ten past ten, and a punch mark on the second hand.
    const auto ponteiro = [&p](double graus, double comprimento, double espessura, const QColor& cor) {
        p.save();
        p.rotate(graus);
        p.setPen(QPen(cor, espessura, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, 10), QPointF(0, -comprimento));
        p.restore();
    };
    // The hour hand sits at 305 degrees: 300 for ten o'clock plus half a degree per minute for the
    // ten minutes. The minute hand is at 60 degrees, 10 minutes of 6 each; the second hand is at
    // 228, or 38 seconds.
    ponteiro(10 * 30 + 10 * 0.5, 48, 6, QColor(28, 52, 96));
    ponteiro(10 * 6, 70, 4, QColor(28, 52, 96));
    ponteiro(38 * 6, 78, 1.5, QColor(200, 60, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 60, 50));
    p.drawEllipse(QPointF(0, 0), 5, 5);
}

TfmCreditos::TfmCreditos(QWidget* parent) : QDialog(parent), m_figura(new FiguraCreditos(this)) {
    setObjectName(QStringLiteral("TfmCreditos"));
    setWindowTitle(QStringLiteral("Créditos"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_figura, 1, Qt::AlignHCenter);
    const QStringList linhas = {
        QStringLiteral("<b>Cronvel - Gerenciamento de Pontos</b>"),
        QStringLiteral("Versão %1").arg(versaoCronvel),
        QStringLiteral("Apuração de ponto, coleta dos relógios Dalvex, Zumbel e Vorlen,<br>"
                       "espelhos, cartões de ponto e exportação para a folha."),
        QStringLiteral("Desenvolvimento: equipe Cronvel"),
        QStringLiteral("Obrigado a todos que usam o Cronvel e nos mandam sugestões."),
    };
    // The tags make QLabel show the joined lines as rich text, with a blank line between each
    // pair.
    auto* texto = new QLabel(linhas.join(QStringLiteral("<br><br>")), this);
    texto->setAlignment(Qt::AlignCenter);
    layout->addWidget(texto);
    auto* botoes = new QDialogButtonBox(this);
    // As the default button, Fechar answers Enter; its accept role closes the dialog through the
    // accepted connection below.
    botoes->addButton(QStringLiteral("&Fechar"), QDialogButtonBox::AcceptRole)->setDefault(true);
    layout->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_figura, &FiguraCreditos::jogoPedido, this, &TfmCreditos::abrirJogo);
}

jogo::JanelaJogo* TfmCreditos::jogo() const {
    return m_jogo;
}

void TfmCreditos::abrirJogo() {
    // m_jogo is a QPointer, so it turns null once the game window, deleted on close, is gone; the
    // next request then builds a new one.
    if (!m_jogo) {
        m_jogo = new jogo::JanelaJogo(this);
        m_jogo->setAttribute(Qt::WA_DeleteOnClose);
        // Application modality keeps input away from the credits and every other window until the
        // game closes.
        m_jogo->setWindowModality(Qt::ApplicationModal);
    }
    // When the window already exists, these calls only bring it to the front and give it focus.
    m_jogo->show();
    m_jogo->raise();
    m_jogo->activateWindow();
}

} // namespace cronvel
