#pragma once

#include "calc/selecao.h"
#include "core/cadastros.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace cronvel {

class Dialogo;
class Sessao;

/// Opens the pick list of a filter kind (departments, sectors, cost centres, positions or schedules) and
/// gives the code and description chosen; nothing when cancelled or for no filter.
std::optional<ItemCadastro> escolherCodigoDoFiltro(calc::FiltroRelatorio filtro, Sessao& sessao, Dialogo& dialogo,
                                                   QWidget* pai);

/// The choice of employees shared by the report windows: "Funcionário" with the employee list (a double
/// click clears it), "Ativar multi-seleção" with its "Multi-Seleção" button, "Relatório por:" with the
/// kind of filter and its pick list (changing the kind or a double click clears it) in the group "Todos os
/// Funcionários", and "Ordem".
class GrupoFuncionarios : public QWidget {
    Q_OBJECT
public:
    /// Which parts a window shows.
    struct Partes {
        bool multiSelecao = true;
        bool filtroHorario = true; ///< "Horário" among the filter kinds
        bool ordem = true;
        bool todosFuncionarios = true; ///< the group "Todos os Funcionários" with "Relatório por:"
    };

    GrupoFuncionarios(Sessao& sessao, Dialogo& dialogo, Partes partes, QWidget* parent = nullptr);

    /// The employees chosen in the group.
    calc::SelecaoFuncionarios selecao() const;
    /// The employee's name shown and the filter's description shown, for report headings.
    QString nomeFuncionario() const;
    QString descricaoFiltro() const;

    /// Chooses the employee `matricula` shown as `nome`, as the employee list does.
    void escolherFuncionario(const QString& matricula, const QString& nome);
    /// Chooses the filter code `codigo` shown as `descricao`, as the pick lists do.
    void escolherFiltroCodigo(const QString& codigo, const QString& descricao);
    /// Orders by matrícula and lets the operator change nothing else (the payroll file).
    void fixarOrdemMatricula();

    QLineEdit* campoFuncionario() const { return m_funcionario; }
    QCheckBox* multiSelecao() const { return m_multi; }
    QPushButton* botaoMultiSelecao() const { return m_botaoMulti; }
    QComboBox* tipoFiltro() const { return m_tipoFiltro; }
    QLineEdit* campoFiltro() const { return m_filtro; }
    QPushButton* botaoFiltro() const { return m_botaoFiltro; }
    QGroupBox* grupoTodos() const { return m_todos; }
    QRadioButton* ordemNome() const { return m_porNome; }
    QRadioButton* ordemMatricula() const { return m_porMatricula; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void trocarMultiSelecao(bool ativa);
    void escolherFiltro();

    Sessao& m_sessao;
    Dialogo& m_dialogo;
    QString m_matricula;
    QString m_codigoFiltro;
    QLineEdit* m_funcionario;
    QCheckBox* m_multi;
    QPushButton* m_botaoMulti;
    QComboBox* m_tipoFiltro;
    QLineEdit* m_filtro;
    QPushButton* m_botaoFiltro;
    QGroupBox* m_todos;
    QRadioButton* m_porNome;
    QRadioButton* m_porMatricula;
};

} // namespace cronvel
