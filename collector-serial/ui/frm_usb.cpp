/*
 * Modal USB window with block and overall progress bars, Coletar, Cancelar and Visualizar buttons
 * and a status label. A 500 ms timer and the Coletar button both call passo, which runs the
 * caller's step with a callback that shows its text and enables Coletar once "conectado" has
 * appeared during that step. A step returning true accepts the dialog; otherwise the timer
 * resumes. The constructor installs an observer on the link that feeds the two bars, and the
 * destructor removes it.
 */
#include "frm_usb.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace cronvel::coletor {

namespace {

void mostrarProgresso(QProgressBar* barra, int feito, int total) {
    if (barra->maximum() != total)
        barra->setMaximum(total);
    barra->setValue(feito);
    QApplication::processEvents();
}

} // namespace

TfrmUsb::TfrmUsb(EnlaceUsb& enlace, QString arquivoSaida, InterfaceShell::PassoUsb passo, QWidget* pai)
    : QDialog(pai), enlace_(enlace), arquivoSaida_(std::move(arquivoSaida)), passo_(std::move(passo)),
      status_(new QLabel(this)), barraBloco_(new QProgressBar(this)), barraGeral_(new QProgressBar(this)),
      coletar_(new QPushButton(QStringLiteral("Coletar Dados"), this)), timer_(new QTimer(this)) {
    setWindowTitle(QStringLiteral("Dalvex Modo USB"));
    setModal(true);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    auto* visualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(coletar_);
    botoes->addWidget(cancelar);
    botoes->addWidget(visualizar);
    auto* disposicao = new QVBoxLayout(this);
    disposicao->addWidget(barraBloco_);
    disposicao->addWidget(barraGeral_);
    disposicao->addLayout(botoes);
    disposicao->addWidget(status_);
    // Coletar stays disabled until a step reports "conectado".
    coletar_->setEnabled(false);
    status_->setWordWrap(true); // the adapter's status may gather several error texts
    resize(400, 120);
    // A click runs the same step the timer runs.
    connect(coletar_, &QPushButton::clicked, this, &TfrmUsb::passo);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(visualizar, &QPushButton::clicked, this, &TfrmUsb::visualizar);
    ObservadorUsb observador;
    observador.progressoBloco = [this](int feito, int total) {
        mostrarProgresso(barraBloco_, feito, total);
    };
    observador.progressoGeral = [this](int feito, int total) {
        mostrarProgresso(barraGeral_, feito, total);
    };
    enlace_.definirObservador(observador);
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, &TfrmUsb::passo);
    timer_->start();
}

TfrmUsb::~TfrmUsb() {
    // The observer's lambdas capture this and the bars, so it must not outlive the dialog.
    enlace_.definirObservador({});
}

QString TfrmUsb::barraStatus() const {
    return status_->text();
}

int TfrmUsb::progressoBloco() const {
    return barraBloco_->value();
}

int TfrmUsb::progressoGeral() const {
    return barraGeral_->value();
}

bool TfrmUsb::coletarHabilitado() const {
    return coletar_->isEnabled();
}

void TfrmUsb::passo() {
    // Once a step has succeeded, later timer ticks or clicks do nothing.
    if (executado_)
        return;
    // The timer is paused while the step runs and restarted only if the step did not finish.
    timer_->stop();
    bool conectado = false;
    // conectado starts false on every call, so Coletar is disabled again at the first text that is
    // not "conectado".
    executado_ = passo_([this, &conectado](const QString& texto) {
        status_->setText(texto);
        if (texto == QLatin1String("conectado"))
            conectado = true;
        coletar_->setEnabled(conectado);
        QApplication::processEvents();
    });
    if (executado_) {
        accept();
        return;
    }
    timer_->start();
}

void TfrmUsb::visualizar() {
    // Does nothing when no output file is named or the file does not exist yet.
    if (!arquivoSaida_.isEmpty() && QFileInfo::exists(arquivoSaida_))
        QDesktopServices::openUrl(QUrl::fromLocalFile(arquivoSaida_));
}

} // namespace cronvel::coletor
