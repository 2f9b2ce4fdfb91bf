#pragma once

#include "calc/execucao.h"
#include "calc/grafico.h"
#include "core/dialogo.h"
#include "core/sessao.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace cronvel {

class CampoMascarado;
class GrupoFuncionarios;
class TfmPrincipal;
namespace relatorios {
struct Documento;
}

/// What the run window produces after the run: the monthly mirror, the analytic mirror, the mirror of
/// Portaria 671 (every date of the period, so without the weekday group), the occurrences
/// report ("Ocorrências"), the general hours total, the non-authorised overtime, the hours chart, the
/// payroll export file ("Exportação para folha"), or nothing beyond TBTEMP itself ("Extras").
enum class ModoEspelho {
    Mensal,
    Analitico,
    Portaria671,
    Ocorrencias,
    TotalGeral,
    ExtrasNaoAutorizadas,
    Grafico,
    Exportacao,
    Extras
};

/// The run window "Espelho de Ponto": period, employee, multi-selection, filter, order, page, weekday
/// and mirror options; "R&elatório" runs the report with its progress shown in the window, "&Cancelar"
/// stops it before the next employee, "&Retorna" closes.
class TfmEspelho : public QDialog {
    Q_OBJECT
public:
    /// Receives the finished mirror; by default it goes to the print preview.
    using Saida = std::function<void(const relatorios::Documento&)>;

    TfmEspelho(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr, ModoEspelho modo = ModoEspelho::Mensal);
    ~TfmEspelho() override;

    void definirSaida(Saida saida);
    /// Receives the chart's sums in chart mode; by default the chart window opens.
    void definirSaidaGrafico(std::function<void(const calc::TotaisGrafico&)> saida);

    /// Runs the report with the shown options; true when its output was produced.
    bool executar();

    CampoMascarado* campoInicio() const;
    CampoMascarado* campoFim() const;
    /// The choice of employees: employee, multi-selection, filter and order.
    GrupoFuncionarios* funcionarios() const;
    QCheckBox* umPorFolha() const;
    /// "Domingo" ... "Sábado", then "Feriado".
    QCheckBox* dia(int indice) const;
    QCheckBox* resumo() const;
    /// The items of the group "Permitir" (analytic mode): "Lançar trabalho", "Lançar H. Falta",
    /// "Lançar H. Extras", "Lançar Ad. Not", "Lançar Ext. Not", then the four that change nothing.
    QCheckBox* permitir(int indice) const;
    QCheckBox* diferenca() const;
    QPushButton* botaoRelatorio() const;
    QPushButton* botaoCancelar() const;
    QLabel* rotuloProgresso() const;
    /// The file field of the group "Arquivo" (export mode) and its "..." save dialog.
    QLineEdit* campoArquivo() const;
    QPushButton* botaoArquivo() const;

private:
    calc::OpcoesExecucao opcoes() const;
    /// Hands the finished run to the output of the window's mode; false when it failed (told).
    bool produzirSaida(const calc::ExecucaoRelatorio& execucao);

    struct Private;
    std::unique_ptr<Private> d;
};

/// Puts the window on the main window's commands "relatorio.espelho" (monthly mirror),
/// "relatorio.espelhoanalitico" (analytic mirror), "relatorio.espelho671" (mirror of Portaria 671),
/// "relatorio.ocorrenciasanalitico" (occurrences), "relatorio.totalgeral" (general hours total),
/// "relatorio.extrasnaoautorizadas" (non-authorised overtime), "relatorio.grafico" (hours chart; menu entries
/// and tool buttons), "relatorio.extras" (the run alone) and "exportar" (payroll export).
void registrarJanelaEspelho(TfmPrincipal& principal);

} // namespace cronvel
