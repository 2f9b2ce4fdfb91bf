#pragma once

#include "calc/horariomovel.h"
#include "core/sessao.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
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
    /// The employee chosen as target (empty: filter or all active).
    void definirFuncionario(const QString& matricula);

    CampoMascarado* inicio() const { return m_inicio; }
    CampoMascarado* fim() const { return m_fim; }
    QCheckBox* trabalho() const { return m_trabalho; }
    CampoMascarado* hora(int i) const { return m_horas[i]; }
    QTableWidget* tabela() const { return m_tabela; }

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
};

} // namespace cronvel
