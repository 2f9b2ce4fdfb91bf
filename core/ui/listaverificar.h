#pragma once

#include "core/sessao.h"

#include <QWidget>

#include <functional>

class QBoxLayout;
class QTableWidget;

namespace cronvel {

class TfmPrincipal;

/// The "Verificar" list of the first tab: every employee whose record was not reviewed in the
/// register (STATUS other than "Ok", an empty one included), by matrícula, with the columns status,
/// "Funcionário" and matrícula.
class ListaVerificar : public QWidget {
    Q_OBJECT
public:
    explicit ListaVerificar(Sessao& sessao, QWidget* parent = nullptr);

    QTableWidget* grade() const { return m_grade; }

public slots:
    /// Reads the employees to review again from the open company.
    void recarregar();

private:
    Sessao& m_sessao;
    QTableWidget* m_grade;
};

/// Places a ListaVerificar in `area` (the day view's room for it) and keeps it current: when the
/// employee register is left after changes, the list is read again, the main window's employee
/// cursor of the day view and its parameter table are re-read, and `atualizarVisao` refreshes the day
/// view. Gives the list.
ListaVerificar* instalarListaVerificar(TfmPrincipal& principal, QBoxLayout* area,
                                       std::function<void()> atualizarVisao);

} // namespace cronvel
