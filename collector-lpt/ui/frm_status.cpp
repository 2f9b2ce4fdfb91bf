/*
 * Wait dialog that implements `ProgressoCartucho` for the collection and erase code. `mostrar`
 * zeroes both counters. Each call that changes the mode or a counter redraws the label and counter
 * text through `atualizar`, according to the current mode.
 */
#include "frm_status.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace cronvel::cartucho {

TFrmStatus::TFrmStatus(QWidget* parent)
    : QDialog(parent), rotulo_(new QLabel(this)), contador_(new QLabel(this)),
      animacao_(new QProgressBar(this)) {
    setWindowTitle(QStringLiteral("Aguarde... "));
    rotulo_->setObjectName(QStringLiteral("rotulo"));
    contador_->setObjectName(QStringLiteral("contador"));
    animacao_->setRange(0, 0); // a busy bar stands for the copying and deleting animations
    animacao_->setTextVisible(false);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(animacao_);
    coluna->addWidget(rotulo_);
    coluna->addWidget(contador_);
    atualizar();
}

void TFrmStatus::mostrar() {
    // Both counts reset on each showing, while the mode stays as last set.
    processados_ = 0;
    apagados_ = 0;
    atualizar();
    show();
    raise();
}

void TFrmStatus::definirModo(ModoProgresso modo) {
    modo_ = modo;
    atualizar();
}

void TFrmStatus::registroLido() {
    ++processados_;
    atualizar();
}

void TFrmStatus::registrosApagados(int quantidade) {
    apagados_ += quantidade;
    atualizar();
}

void TFrmStatus::fechar() {
    hide();
}

void TFrmStatus::processarEventos() {
    // Lets the dialog repaint and respond while the caller blocks the event loop with cartridge
    // I/O.
    QApplication::processEvents();
}

void TFrmStatus::atualizar() {
    switch (modo_) {
    case ModoProgresso::Coletando:
        rotulo_->setText(QStringLiteral("Número de Registros Processados:"));
        contador_->setText(QString::number(processados_));
        contador_->show();
        break;
    case ModoProgresso::Apagando:
        rotulo_->setText(QStringLiteral("Limpando o Cartucho.."));
        contador_->setText(QStringLiteral("Registros Apagados: %1").arg(apagados_));
        contador_->show();
        break;
    case ModoProgresso::GerandoSaida:
        rotulo_->setText(QStringLiteral("Gerando Arquivo de Saída. Aguarde..."));
        // Only this mode hides the counter. Switching back to either counting mode shows it again.
        contador_->hide();
        break;
    }
}

} // namespace cronvel::cartucho
