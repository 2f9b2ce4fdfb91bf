/*
 * Runs a single serial operation inside a modal dialog with one progress bar. The constructor
 * starts a 500 ms timer. Its first tick builds the link over the owned port, with an observer that
 * feeds the bar, the window title and warning boxes. It then runs the operation, releases the port
 * and accepts the dialog.
 */
#include "frm_serial.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace cronvel::coletor {

TfrmSerial::TfrmSerial(std::unique_ptr<PortaSerial> porta, QString nomePorta, int numeroRelogio,
                       EnlaceSerial::TextoDaChave texto, Operacao operacao, QWidget* pai)
    : QDialog(pai), porta_(std::move(porta)), nomePorta_(std::move(nomePorta)), numeroRelogio_(numeroRelogio),
      texto_(std::move(texto)), operacao_(std::move(operacao)), barra_(new QProgressBar(this)),
      timer_(new QTimer(this)) {
    setWindowTitle(QStringLiteral("Status "));
    setModal(true);
    auto* disposicao = new QVBoxLayout(this);
    disposicao->addWidget(barra_);
    resize(360, 60);
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, &TfrmSerial::executar);
    timer_->start();
}

TfrmSerial::~TfrmSerial() = default;

int TfrmSerial::progresso() const {
    return barra_->value();
}

void TfrmSerial::executar() {
    // Stopped first, so the timer cannot fire executar again while the operation pumps events.
    timer_->stop();
    ObservadorEnlace observador;
    observador.progresso = [this](int feito, int total) {
        if (barra_->maximum() != total)
            barra_->setMaximum(total);
        barra_->setValue(feito);
        // Keeps the dialog painting and responsive while the operation blocks the thread.
        QApplication::processEvents();
    };
    observador.legenda = [this](const QString& legenda) { setWindowTitle(legenda); };
    observador.avisoDireto = [this](const QString& aviso) {
        QMessageBox::warning(this, QApplication::applicationDisplayName(), aviso);
    };
    EnlaceSerial enlace(*porta_, nomePorta_, numeroRelogio_, texto_, observador);
    operacao_(enlace);
    // The port is destroyed as soon as the operation ends, not when the dialog is.
    porta_.reset();
    accept();
}

} // namespace cronvel::coletor
