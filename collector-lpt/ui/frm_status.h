/*
 * Declares the wait dialog that reports collection and erase progress through the
 * `ProgressoCartucho` interface.
 */
#pragma once

#include "progresso_cartucho.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace cronvel::cartucho {

/// "Aguarde... ": an animation and the counts of records processed and erased.
class TFrmStatus : public QDialog, public ProgressoCartucho {
    Q_OBJECT

public:
    explicit TFrmStatus(QWidget* parent = nullptr);

    void mostrar() override;
    void definirModo(ModoProgresso modo) override;
    void registroLido() override;
    void registrosApagados(int quantidade) override;
    void fechar() override;
    void processarEventos() override;

    /// The mode last set.
    ModoProgresso modo() const { return modo_; }
    // Counts since the last `mostrar`, exposed for tests.
    int processados() const { return processados_; }
    int apagados() const { return apagados_; }

private:
    void atualizar();

    QLabel* rotulo_;
    QLabel* contador_;
    QProgressBar* animacao_;
    // Starts in Coletando, so the constructor's first `atualizar` shows the processed label with
    // 0.
    ModoProgresso modo_ = ModoProgresso::Coletando;
    int processados_ = 0;
    int apagados_ = 0;
};

} // namespace cronvel::cartucho
