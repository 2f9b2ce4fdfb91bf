/*
 * Modal message dialog built from a text, a kind and a bit mask of buttons. The kind picks the
 * title and icon, and `Programa` shows no icon. One button is added for each set bit, from the
 * lowest bit up. Pressing one stores its bit and accepts the dialog. `DialogoJanela` adapts this
 * dialog to the `DialogoMensagem` interface by running it modally and returning that bit.
 */
#include "msgdlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace cronvel::cartucho {

namespace {

constexpr int larguraInicial = 230;
constexpr int larguraMaxima = 390;
constexpr int alturaInicial = 125;

// Confirmacao and Programa both get the question icon, though Programa never displays an icon.
QStyle::StandardPixmap iconeDoTipo(TipoMensagem tipo) {
    switch (tipo) {
    case TipoMensagem::Aviso:
        return QStyle::SP_MessageBoxWarning;
    case TipoMensagem::Erro:
        return QStyle::SP_MessageBoxCritical;
    case TipoMensagem::Informacao:
        return QStyle::SP_MessageBoxInformation;
    case TipoMensagem::Confirmacao:
    case TipoMensagem::Programa:
        break;
    }
    return QStyle::SP_MessageBoxQuestion;
}

} // namespace

Msgdlg::Msgdlg(const QString& texto, TipoMensagem tipo, int botoes, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tituloMensagem(tipo));
    auto* linhaTexto = new QHBoxLayout;
    if (tipo != TipoMensagem::Programa) {
        auto* icone = new QLabel(this);
        icone->setObjectName(QStringLiteral("icone"));
        icone->setPixmap(style()->standardIcon(iconeDoTipo(tipo)).pixmap(32, 32));
        linhaTexto->addWidget(icone, 0, Qt::AlignTop);
    }
    auto* mensagem = new QLabel(texto, this);
    mensagem->setObjectName(QStringLiteral("mensagem"));
    linhaTexto->addWidget(mensagem, 1);

    auto* linhaBotoes = new QHBoxLayout;
    linhaBotoes->addStretch();
    bool primeiro = true;
    // Buttons appear in bit order, not argument order: the test's nao | sim lists "&Sim" first.
    for (int i = 0; i < botao::quantidade; ++i) {
        const int bit = 1 << i;
        if (!(botoes & bit))
            continue;
        auto* b = new QPushButton(textoBotao(i), this);
        b->setObjectName(QStringLiteral("botao%1").arg(bit));
        // The first button added becomes the default, so Enter presses the lowest set bit.
        b->setDefault(primeiro);
        primeiro = false;
        connect(b, &QPushButton::clicked, this, [this, bit] {
            resposta_ = bit;
            accept();
        });
        linhaBotoes->addWidget(b);
    }
    linhaBotoes->addStretch();

    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(linhaTexto);
    coluna->addLayout(linhaBotoes);

    // Long messages widen the dialog up to its limit, then wrap.
    const int larguraTexto = mensagem->sizeHint().width() + 80;
    const int largura = std::clamp(larguraTexto, larguraInicial, larguraMaxima);
    mensagem->setWordWrap(larguraTexto > larguraMaxima);
    resize(largura, alturaInicial);
}

// `exec` blocks until a button or close. Closing without a button returns 0.
int DialogoJanela::mostrar(const QString& texto, TipoMensagem tipo, int botoes) {
    Msgdlg dialogo(texto, tipo, botoes, janela_);
    dialogo.exec();
    return dialogo.resposta();
}

} // namespace cronvel::cartucho
