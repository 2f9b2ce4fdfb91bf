#pragma once

#include "core/dialogo.h"
#include "core/storage/banco.h"
#include "core/tratamentos.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;

namespace cronvel {

class CampoMascarado;

/// "Fechamento de período" (supervisor only): the closing in force, a date to close up to (the last
/// day of the month before the present one, at first), "&Fechar", "Re&abrir" (asks the reason) and every
/// closing with who made it and who reopened it, when and why.
class TfmFechamento : public QDialog {
    Q_OBJECT
public:
    /// `autor` is who closes and reopens through this window.
    TfmFechamento(std::shared_ptr<storage::Banco> banco, Autor autor, Dialogo& dialogo,
                  QWidget* parent = nullptr);

    CampoMascarado* campoAte() const { return m_ate; }
    QLabel* rotuloSituacao() const { return m_situacao; }
    QPushButton* botaoFechar() const { return m_fechar; }
    QPushButton* botaoReabrir() const { return m_reabrir; }
    QTableWidget* historico() const { return m_historico; }

    /// Closes up to the typed date, once confirmed.
    void fechar();
    /// Reopens the closing in force, with the reason asked.
    void reabrir();
    /// Reads the closing in force and the history again.
    void atualizar();

private:
    std::shared_ptr<storage::Banco> m_banco;
    Autor m_autor;
    Dialogo& m_dialogo;
    QDate m_vigente;
    QLabel* m_situacao;
    CampoMascarado* m_ate;
    QPushButton* m_fechar;
    QPushButton* m_reabrir;
    QTableWidget* m_historico;
};

} // namespace cronvel
