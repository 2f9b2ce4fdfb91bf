#pragma once

#include "core/dialogo.h"
#include "core/storage/banco.h"

#include <QDialog>

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QListWidget;
class QSpinBox;

namespace cronvel {

class CampoMascarado;

/// "Toques de sirene": the programmed rings, the time, duration and days of a new ring, "Adiciona"
/// and "Remove", and a list menu with "Remover" and "Remover Todos".
class TfmSirene : public QDialog {
    Q_OBJECT
public:
    TfmSirene(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent = nullptr);
    ~TfmSirene() override;

    QListWidget* toques() const { return m_toques; }
    CampoMascarado* campoHora() const { return m_hora; }
    QSpinBox* campoDuracao() const { return m_duracao; }
    /// The check box of weekday `indice` (0 Monday .. 6 Sunday).
    QCheckBox* campoDia(int indice) const { return m_dias.at(indice); }
    QAction* acaoRemover() const { return m_remover; }
    QAction* acaoRemoverTodos() const { return m_removerTodos; }

    /// "Adiciona": stores a ring from the fields; false when refused.
    bool adicionar();
    /// "Remove": asks and removes the selected ring.
    void remover();
    /// "Remover Todos": asks and removes every ring.
    void removerTodos();

private:
    void recarregar();

    std::shared_ptr<storage::Banco> m_banco;
    Dialogo& m_dialogo;
    QListWidget* m_toques;
    CampoMascarado* m_hora;
    QSpinBox* m_duracao;
    std::array<QCheckBox*, 7> m_dias{};
    QAction* m_remover;
    QAction* m_removerTodos;
};

} // namespace cronvel
