#pragma once

#include "core/dialogo.h"
#include "core/storage/cursor.h"

#include <QDialog>

#include <memory>
#include <optional>

class QTableWidget;

namespace cronvel {

class ListaEscolha;

/// The flexible-schedule view: the employees by name with an incremental search and, for the employee
/// selected, the TURNOS rows in date order. It only shows; rows are changed by the flexible-schedule window.
class TfmVisualizaTurnos : public QDialog {
    Q_OBJECT
public:
    TfmVisualizaTurnos(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent = nullptr);
    ~TfmVisualizaTurnos() override;

    /// Selects the employee of number `matricula`; false (and no move) when there is none.
    bool posicionar(const QString& matricula);
    /// The number (DES_DOCTO) of the employee selected; nothing on an empty table.
    std::optional<QString> matriculaAtual() const;

    ListaEscolha* funcionarios() const { return m_funcionarios; }
    QTableWidget* turnos() const { return m_turnos; }

private:
    void mostrarTurnos();

    Dialogo& m_dialogo;
    storage::Cursor m_cursor;
    ListaEscolha* m_funcionarios;
    QTableWidget* m_turnos;
};

} // namespace cronvel
