#pragma once

#include "calc/grafico.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QTimer;
class QPieSeries;
class QChartView;

namespace cronvel {

/// The hours chart "Gráfico de horas": a pie of the run's totals with one slice per ticked box
/// ("Trabalho", "Extras", "Faltas", "Adicional Not.", "Extra Noturna"), "Animação" turning the pie on a
/// timer, "3D" giving it a shaded, tilted look, "&Retorna" closing.
class TfmGrafico : public QDialog {
    Q_OBJECT
public:
    explicit TfmGrafico(const calc::TotaisGrafico& totais, QWidget* parent = nullptr);

    QCheckBox* caixa(calc::FatiaGrafico tipo) const { return m_caixas[size_t(tipo)]; }
    QCheckBox* animacao() const { return m_animacao; }
    QCheckBox* tresD() const { return m_tresD; }
    QPieSeries* serie() const { return m_serie; }
    QTimer* relogio() const { return m_relogio; }

private:
    void montar();
    void girar();

    calc::TotaisGrafico m_totais;
    std::array<QCheckBox*, calc::fatiasDoGrafico> m_caixas{};
    QCheckBox* m_animacao = nullptr;
    QCheckBox* m_tresD = nullptr;
    QPieSeries* m_serie = nullptr;
    QChartView* m_vista = nullptr;
    QTimer* m_relogio = nullptr;
};

} // namespace cronvel
