#pragma once

#include "comando_dalvex.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace cronvel::coletor {

/// USB status window "Dalvex Modo USB": a status bar and two progress bars (the current block,
/// all blocks). Its 500 ms timer checks the adapter and runs the requested operation once the
/// adapter answers, then closes; while the adapter does not answer it keeps polling until the
/// operator closes it.
class TfrmUsb : public QDialog {
    Q_OBJECT
public:
    TfrmUsb(EnlaceUsb& enlace, QString arquivoSaida, InterfaceShell::PassoUsb passo, QWidget* pai = nullptr);
    ~TfrmUsb() override;

    QString barraStatus() const;
    int progressoBloco() const;
    int progressoGeral() const;
    bool coletarHabilitado() const;
    /// Whether the requested operation ran.
    bool executado() const { return executado_; }

private:
    void passo();
    void visualizar();

    EnlaceUsb& enlace_;
    QString arquivoSaida_;
    InterfaceShell::PassoUsb passo_;
    QLabel* status_;
    QProgressBar* barraBloco_;
    QProgressBar* barraGeral_;
    QPushButton* coletar_;
    QTimer* timer_;
    bool executado_ = false;
};

} // namespace cronvel::coletor
