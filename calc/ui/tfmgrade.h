#pragma once

#include "calc/grade.h"
#include "reports/documento.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace cronvel {

class CampoMascarado;
class Dialogo;
class GrupoFuncionarios;
class Sessao;
class TfmPrincipal;

/// The grid window: "Presenças e faltas" (analytic presence grid) or "Escala de revezamento" (rotation
/// grid), with the employee choice, the period, the weekday and holiday boxes, "Marcar com um "X" os
/// dias de", "Impressão" (landscape or portrait page), a progress bar, "R&elatório" and "&Retorna".
class TfmGrade : public QDialog {
    Q_OBJECT
public:
    /// Receives the printed grid; by default it goes to the print preview.
    using Saida = std::function<void(const relatorios::Documento&)>;

    TfmGrade(Sessao& sessao, Dialogo& dialogo, calc::TipoGrade tipo, QWidget* parent = nullptr);

    void definirSaida(Saida saida) { m_saida = std::move(saida); }

    GrupoFuncionarios* funcionarios() const { return m_funcionarios; }
    CampoMascarado* campoInicio() const { return m_inicio; }
    CampoMascarado* campoFim() const { return m_fim; }
    /// "Domingo" ... "Sábado", then "Feriado".
    QCheckBox* dia(int indice) const { return m_dias[indice]; }
    QRadioButton* marcarFolga() const { return m_folga; }
    QRadioButton* marcarTrabalho() const { return m_trabalho; }
    /// "Impressão": the page orientation of the printed grid, landscape unless portrait is chosen.
    QRadioButton* impressaoPaisagem() const { return m_paisagem; }
    QRadioButton* impressaoRetrato() const { return m_retrato; }
    QProgressBar* barraProgresso() const { return m_barra; }
    QPushButton* botaoRelatorio() const { return m_relatorio; }

public slots:
    /// "R&elatório": runs the grid with the shown choices and hands its document to the output; true
    /// when it was produced.
    bool gerar();

private:
    Sessao& m_sessao;
    Dialogo& m_dialogo;
    calc::TipoGrade m_tipo;
    Saida m_saida;
    GrupoFuncionarios* m_funcionarios;
    CampoMascarado* m_inicio;
    CampoMascarado* m_fim;
    std::array<QCheckBox*, 8> m_dias{};
    QRadioButton* m_folga;
    QRadioButton* m_trabalho;
    QRadioButton* m_paisagem;
    QRadioButton* m_retrato;
    QProgressBar* m_barra;
    QPushButton* m_relatorio;
};

/// Registers the presence grid on "relatorio.presencasanalitico" and the rotation grid on
/// "relatorio.escala".
void registrarJanelasGrade(TfmPrincipal& principal);

} // namespace cronvel
