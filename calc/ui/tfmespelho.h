#pragma once

#include "calc/execucao.h"
#include "core/dialogo.h"
#include "core/sessao.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace cronvel {

class CampoMascarado;
class TfmPrincipal;
namespace relatorios {
struct Documento;
}

/// The run window "Espelho de Ponto": period, employee, multi-selection, filter, order, page, weekday
/// and mirror options; "R&elatório" runs the report with its progress shown in the window, "&Cancelar"
/// stops it before the next employee, "&Retorna" closes.
class TfmEspelho : public QDialog {
    Q_OBJECT
public:
    /// Receives the finished mirror; by default it goes to the print preview.
    using Saida = std::function<void(const relatorios::Documento&)>;

    TfmEspelho(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);
    ~TfmEspelho() override;

    void definirSaida(Saida saida);

    /// Runs the report with the shown options; true when the mirror was produced.
    bool executar();

    CampoMascarado* campoInicio() const;
    CampoMascarado* campoFim() const;
    QLineEdit* campoFuncionario() const;
    QCheckBox* multiSelecao() const;
    QComboBox* tipoFiltro() const;
    QLineEdit* campoFiltro() const;
    QRadioButton* ordemMatricula() const;
    QCheckBox* umPorFolha() const;
    /// "Domingo" ... "Sábado", then "Feriado".
    QCheckBox* dia(int indice) const;
    QCheckBox* resumo() const;
    QCheckBox* diferenca() const;
    QPushButton* botaoRelatorio() const;
    QPushButton* botaoCancelar() const;
    QLabel* rotuloProgresso() const;

    /// Chooses the employee `matricula` shown as `nome`, as the employee list does.
    void escolherFuncionario(const QString& matricula, const QString& nome);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    calc::OpcoesExecucao opcoes() const;
    void trocarMultiSelecao(bool ativa);

    struct Private;
    std::unique_ptr<Private> d;
};

/// Puts the window on the main window's command "relatorio.espelho" (menu entry and tool button).
void registrarJanelaEspelho(TfmPrincipal& principal);

} // namespace cronvel
