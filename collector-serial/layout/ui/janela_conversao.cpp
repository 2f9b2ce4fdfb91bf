/*
 * Builds the file-conversion dialog: two line edits for the file to convert and the target, each
 * with a "..." button that fills it from a file chooser, plus Converter and Cancelar buttons that
 * accept or reject the dialog. Every text change re-runs podeConverter to enable or disable
 * Converter. Callers read origem() and destino() once the dialog is accepted.
 */
#include "janela_conversao.h"
#include "layout.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace cronvel::layout {

JanelaConversao::JanelaConversao(const QString& pastaTrabalho, QWidget* parent)
    : QDialog(parent), pastaTrabalho_(pastaTrabalho), origem_(new QLineEdit(this)),
      destino_(new QLineEdit(this)), converter_(new QPushButton(QStringLiteral("Converter"), this)) {
    setWindowTitle(QStringLiteral("Conversão de Arquivos"));
    // The tests find these three widgets with findChild by exactly these object names.
    origem_->setObjectName("origem");
    destino_->setObjectName("destino");
    converter_->setObjectName("botaoConverter");

    auto* procurarOrigem = new QPushButton(QStringLiteral("..."), this);
    auto* procurarDestino = new QPushButton(QStringLiteral("..."), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);

    // Parented to the dialog, the grid becomes its layout: label, edit with browse button, label,
    // edit with browse button, then the two action buttons.
    auto* grade = new QGridLayout(this);
    grade->addWidget(new QLabel(QStringLiteral("Arquivo para converter"), this), 0, 0);
    grade->addWidget(origem_, 1, 0);
    grade->addWidget(procurarOrigem, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Salvar como"), this), 2, 0);
    grade->addWidget(destino_, 3, 0);
    grade->addWidget(procurarDestino, 3, 1);
    grade->addWidget(converter_, 4, 0, Qt::AlignRight);
    grade->addWidget(cancelar, 4, 1);

    connect(origem_, &QLineEdit::textChanged, this, &JanelaConversao::atualizarBotao);
    connect(destino_, &QLineEdit::textChanged, this, &JanelaConversao::atualizarBotao);
    connect(procurarOrigem, &QPushButton::clicked, this, &JanelaConversao::escolherOrigem);
    connect(procurarDestino, &QPushButton::clicked, this, &JanelaConversao::escolherDestino);
    connect(converter_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Sets the starting state; the tests expect Converter disabled while both fields are empty.
    atualizarBotao();
}

QString JanelaConversao::origem() const {
    return origem_->text();
}

QString JanelaConversao::destino() const {
    // For example "/tmp/convertido" comes back as "/tmp/convertido.txt".
    return comExtensao(destino_->text(), QStringLiteral("txt"));
}

void JanelaConversao::atualizarBotao() {
    converter_->setEnabled(podeConverter(origem_->text(), destino_->text()));
}

void JanelaConversao::escolherOrigem() {
    const QString arquivo =
        QFileDialog::getOpenFileName(this, QStringLiteral("Arquivo para converter"), origem_->text(),
                                     QStringLiteral("Arquivo Texto (*.txt)"));
    // A cancelled chooser returns an empty string, which keeps whatever was typed before.
    if (!arquivo.isEmpty())
        origem_->setText(arquivo);
}

void JanelaConversao::escolherDestino() {
    const QString arquivo =
        QFileDialog::getSaveFileName(this, QStringLiteral("Salvar arquivo convertido como"), pastaTrabalho_,
                                     QStringLiteral("Arquivo Texto (*.txt)"));
    if (!arquivo.isEmpty())
        destino_->setText(arquivo);
}

} // namespace cronvel::layout
