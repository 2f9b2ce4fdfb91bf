#pragma once

#include "core/dialogo.h"
#include "core/storage/banco.h"

#include <QDate>
#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QSpinBox;

namespace cronvel {

/// "Expurgo de originais e tratamentos" (supervisor only): the years to keep (the legal minimum at
/// first; fewer are refused), what a purge would remove and "&Expurgar", which asks before removing.
class TfmExpurgo : public QDialog {
    Q_OBJECT
public:
    TfmExpurgo(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent = nullptr);

    QSpinBox* campoAnos() const { return m_anos; }
    QLabel* rotuloPrevisao() const { return m_previsao; }
    QPushButton* botaoExpurgar() const { return m_expurgar; }

    /// Removes, once confirmed, the originals and trail rows older than the years kept.
    void expurgar();
    /// Shows what a purge would remove now.
    void atualizarPrevisao();

private:
    std::shared_ptr<storage::Banco> m_banco;
    Dialogo& m_dialogo;
    QSpinBox* m_anos;
    QLabel* m_previsao;
    QPushButton* m_expurgar;
};

} // namespace cronvel
