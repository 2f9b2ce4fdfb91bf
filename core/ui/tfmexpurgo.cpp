/*
 * Lets the user choose how many years of original punches and treatments to keep, previews the
 * purge and runs it. Every change of the year count recomputes the limit and the count for the
 * preview. expurgar recomputes both itself instead of trusting the label, then asks, removes and
 * refreshes the preview.
 */
#include "tfmexpurgo.h"

#include "botaoretorna.h"

#include "core/retencao.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace cronvel {

TfmExpurgo::TfmExpurgo(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_banco(std::move(banco)), m_dialogo(dialogo), m_anos(new QSpinBox(this)),
      m_previsao(new QLabel(this)), m_expurgar(new QPushButton(QStringLiteral("&Expurgar"), this)) {
    setObjectName(QStringLiteral("TfmExpurgo"));
    setWindowTitle(QStringLiteral("Expurgo de originais e tratamentos"));
    setMinimumWidth(520);

    // Fewer years than the legal minimum may be typed, so that the refusal says why.
    m_anos->setObjectName(QStringLiteral("edAnos"));
    m_anos->setRange(1, 99);
    m_anos->setValue(retencaoMinimaAnos);
    m_previsao->setObjectName(QStringLiteral("lbPrevisao"));
    m_previsao->setWordWrap(true);
    m_expurgar->setObjectName(QStringLiteral("btExpurgar"));
    // Not auto-default, so Enter typed in the year box can't start the purge.
    m_expurgar->setAutoDefault(false);
    // The preview follows each value the spin box takes.
    connect(m_anos, &QSpinBox::valueChanged, this, &TfmExpurgo::atualizarPrevisao);
    connect(m_expurgar, &QPushButton::clicked, this, &TfmExpurgo::expurgar);

    auto* anos = new QHBoxLayout;
    anos->addWidget(
        new QLabel(QStringLiteral("Guardar as marcações originais e os tratamentos dos últimos"), this));
    anos->addWidget(m_anos);
    anos->addWidget(new QLabel(QStringLiteral("anos"), this));
    anos->addStretch();

    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(m_expurgar);
    rodape->addWidget(botaoRetorna(this));

    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(anos);
    coluna->addWidget(m_previsao);
    coluna->addStretch();
    coluna->addLayout(rodape);
    // Fills the preview for the initial value before the window is shown.
    atualizarPrevisao();
}

void TfmExpurgo::atualizarPrevisao() {
    const auto limite = limiteDoExpurgo(m_anos->value());
    // A refused year count shows the refusal in place of the preview.
    if (!limite) {
        m_previsao->setText(limite.erro());
        return;
    }
    const auto contagem = contarExpurgo(*m_banco, limite.valor());
    m_previsao->setText(contagem ? descricaoExpurgo(contagem.valor(), limite.valor()) : contagem.erro());
}

void TfmExpurgo::expurgar() {
    const auto limite = limiteDoExpurgo(m_anos->value());
    if (!limite) {
        m_dialogo.erro(limite.erro());
        return;
    }
    const auto contagem = contarExpurgo(*m_banco, limite.valor());
    if (!contagem) {
        m_dialogo.erro(contagem.erro());
        return;
    }
    // With nothing to remove, the description is shown and no question is asked.
    if (contagem.valor().originais == 0 && contagem.valor().tratamentos == 0) {
        m_dialogo.informa(descricaoExpurgo(contagem.valor(), limite.valor()));
        return;
    }
    if (!m_dialogo.pergunta(perguntaExpurgo(contagem.valor(), limite.valor())))
        return;
    const auto removidos = cronvel::expurgar(*m_banco, limite.valor());
    if (!removidos) {
        m_dialogo.erro(removidos.erro());
        return;
    }
    // The preview is refreshed before the message, so the window behind it already shows what is
    // left.
    atualizarPrevisao();
    m_dialogo.informa(mensagemExpurgoConcluido(removidos.valor()));
}

} // namespace cronvel
