#pragma once

#include "core/dialogo.h"
#include "core/sessao.h"
#include "core/storage/cursor.h"

#include <QDialog>

#include <memory>

class QRadioButton;
class QTableView;

namespace cronvel {

class ModeloCursor;

/// The marks of employees for the reports ("Seleção de Funcionários para relatórios"): a grid of
/// "Funcionário", "Matrícula" and the mark ("Sim"/"Não") ordered by name or by matrícula;
/// "Marcar/Desmarcar" or a double click turns the mark of the current employee, "&Selecionar todos"
/// and "&Desmarcar todos" set every mark. Every change is written at once and stays for the next
/// report.
class TfmSelecao : public QDialog {
    Q_OBJECT
public:
    TfmSelecao(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent = nullptr);
    ~TfmSelecao() override;

    /// Runs the window modally over the open company's employees.
    static void executar(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);

    QTableView* grade() const { return m_grade; }
    QRadioButton* opcaoMatricula() const { return m_porMatricula; }
    storage::Cursor& cursor() { return m_cursor; }

public slots:
    /// "Marcar/Desmarcar": turns the mark of the current employee.
    void alternar();
    /// "&Selecionar todos" (true) and "&Desmarcar todos" (false).
    void marcarTodos(bool selecionado);
    /// Orders by matrícula (true) or by name.
    void ordenarPorMatricula(bool porMatricula);

private:
    void mostrar(const storage::Gravacao& gravacao);
    void selecionarAtual();

    Dialogo& m_dialogo;
    storage::Cursor m_cursor;
    ModeloCursor* m_modelo;
    QTableView* m_grade;
    QRadioButton* m_porNome;
    QRadioButton* m_porMatricula;
};

} // namespace cronvel
