/*
 * Builds the about box and the splash window. Both show the name, the subtitle and versaoCronvel,
 * with bold, centred headings made by the local helper titulo. The about box opens the credits
 * modally from its button. The splash has a status line that mostrarStatus sets and status() reads
 * back.
 */
#include "tfmsobre.h"

#include "tfmcreditos.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace cronvel {

const QString versaoCronvel = QStringLiteral("2.1.2/1.33");

namespace {
QLabel* titulo(const QString& texto, int pontos, QWidget* pai) {
    auto* rotulo = new QLabel(texto, pai);
    // Starts from the label's own font, so only size and weight change and every other attribute
    // stays the default.
    QFont fonte = rotulo->font();
    fonte.setPointSize(pontos);
    fonte.setBold(true);
    rotulo->setFont(fonte);
    rotulo->setAlignment(Qt::AlignCenter);
    return rotulo;
}
} // namespace

TfmSobre::TfmSobre(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfmSobre"));
    setWindowTitle(QStringLiteral("Sobre"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo(QStringLiteral("Cronvel"), 20, this));
    layout->addWidget(titulo(QStringLiteral("Apuração de ponto de funcionários"), 11, this));
    auto* versao = new QLabel(QStringLiteral("Versão ") + versaoCronvel, this);
    versao->setAlignment(Qt::AlignCenter);
    layout->addWidget(versao);
    auto* botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    m_creditos = botoes->addButton(QStringLiteral("&Créditos"), QDialogButtonBox::ActionRole);
    layout->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The credits window is built on the stack with this as parent, run modally, and destroyed
    // when the lambda returns.
    connect(m_creditos, &QPushButton::clicked, this, [this] { TfmCreditos(this).exec(); });
}

// A parentless, frameless top-level window; the boxed frame inside draws its border.
TfmSplash::TfmSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TfmSplash"));
    auto* moldura = new QFrame(this);
    moldura->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(moldura);
    layout->addWidget(titulo(QStringLiteral("Cronvel"), 24, moldura));
    layout->addWidget(titulo(QStringLiteral("Apuração de ponto de funcionários"), 12, moldura));
    auto* versao = new QLabel(versaoCronvel, moldura);
    versao->setAlignment(Qt::AlignCenter);
    layout->addWidget(versao);
    m_status = new QLabel(moldura);
    m_status->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_status);
    auto* externo = new QVBoxLayout(this);
    // With zero margins, the frame's box runs along the window's edges.
    externo->setContentsMargins(0, 0, 0, 0);
    externo->addWidget(moldura);
    resize(420, 220);
}

void TfmSplash::mostrarStatus(const QString& texto) {
    m_status->setText(texto);
    // Processing events lets the new text be painted even when the caller keeps the thread busy
    // between startup steps.
    QApplication::processEvents();
}

QString TfmSplash::status() const { return m_status->text(); }

} // namespace cronvel
