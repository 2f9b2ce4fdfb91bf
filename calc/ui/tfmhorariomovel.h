#pragma once

#include "calc/horariomovel.h"
#include "core/sessao.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace cronvel {

class CampoMascarado;

/// The flexible-schedule window ("Horário Móvel"): programs a grid of dates, projects it forward,
/// saves and loads ".AHM" files, and registers it into TURNOS for one employee, the employees of a
/// filter or all active ones. The grid lives only while the window is open.
class TfmHorarioMovel : public QDialog {
    Q_OBJECT
public:
    TfmHorarioMovel(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);
    ~TfmHorarioMovel() override;

    calc::ProgramacaoTurnos& grade() { return m_grade; }
    void adiciona();
    void remove();
    void projetar();
    void salvarEm(const QString& arquivo);
    void carregarDe(const QString& arquivo);
    void registra();
    void exclui();
    /// "&Visualiza": opens the view of the registered rows, on the target employee when there is one.
    void visualiza();
    /// The employee chosen as target (empty: filter or all active).
    void definirFuncionario(const QString& matricula);
    /// Opens the pick list of the filter kind chosen (departments, sectors, cost centres, positions or
    /// schedules) and takes the code chosen; nothing happens without a kind.
    void escolherFiltro();
    /// Sets the filter kind (which empties its code) and then the code with its description.
    void definirFiltro(calc::FiltroFuncionarios tipo, const QString& codigo, const QString& descricao = {});

    CampoMascarado* inicio() const { return m_inicio; }
    CampoMascarado* fim() const { return m_fim; }
    QCheckBox* trabalho() const { return m_trabalho; }
    CampoMascarado* hora(int i) const { return m_horas[i]; }
    QTableWidget* tabela() const { return m_tabela; }
    QLineEdit* funcionario() const { return m_funcionario; }
    QComboBox* tipoFiltro() const { return m_tipoFiltro; }
    QLineEdit* filtro() const { return m_filtro; }
    QLabel* descricaoFiltro() const { return m_descricaoFiltro; }
    QPushButton* botaoFiltro() const { return m_botaoFiltro; }

private:
    void mostrarGrade();
    std::optional<QStringList> alvo();
    std::optional<std::pair<QDate, QDate>> periodo();

    Sessao& m_sessao;
    Dialogo& m_dialogo;
    calc::ProgramacaoTurnos m_grade;
    CampoMascarado* m_inicio;
    CampoMascarado* m_fim;
    QCheckBox* m_trabalho;
    CampoMascarado* m_horas[4];
    QTableWidget* m_tabela;
    QLineEdit* m_funcionario;
    QComboBox* m_tipoFiltro;
    QLineEdit* m_filtro;
    QLabel* m_descricaoFiltro;
    QPushButton* m_botaoFiltro;
};

} // namespace cronvel
