#pragma once

#include "enlace_serial.h"

#include <QDialog>

#include <functional>
#include <memory>

class QProgressBar;
class QTimer;

namespace cronvel::coletor {

/// Status window of a serial operation: one progress bar; its timer runs the operation once and
/// the window closes when it ends, releasing the port.
class TfrmSerial : public QDialog {
    Q_OBJECT
public:
    using Operacao = std::function<void(EnlaceSerial&)>;

    TfrmSerial(std::unique_ptr<PortaSerial> porta, QString nomePorta, int numeroRelogio,
               EnlaceSerial::TextoDaChave texto, Operacao operacao, QWidget* pai = nullptr);
    ~TfrmSerial() override;

    int progresso() const;

private:
    void executar();

    std::unique_ptr<PortaSerial> porta_;
    QString nomePorta_;
    int numeroRelogio_;
    EnlaceSerial::TextoDaChave texto_;
    Operacao operacao_;
    QProgressBar* barra_;
    QTimer* timer_;
};

} // namespace cronvel::coletor
