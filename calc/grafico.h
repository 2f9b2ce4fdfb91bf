#pragma once

#include "core/storage/banco.h"
#include "core/storage/resultado.h"

#include <QList>
#include <QString>

#include <array>

namespace cronvel::calc {

/// The kinds of the hours chart, in slice order.
enum class FatiaGrafico { Trabalho, Extras, Falta, AdicionalNoturno, ExtraNoturna };
constexpr int fatiasDoGrafico = 5;

/// The sums of the run's TOTAIS rows, in days, indexed by FatiaGrafico.
using TotaisGrafico = std::array<double, fatiasDoGrafico>;

/// One slice of the pie: caption, colour name and value in days.
struct Fatia {
    FatiaGrafico tipo;
    QString rotulo;
    QString cor;
    double dias = 0;
};

/// Caption of a check box of the chart window: "Trabalho", "Extras", "Faltas", "Adicional Not.",
/// "Extra Noturna".
QString rotuloCaixaGrafico(FatiaGrafico tipo);

/// Adds up H_trab, H_extra, H_falta, H_trab_an and H_extra_an over the TOTAIS rows of TBTEMP.
Resultado<TotaisGrafico> lerTotaisGrafico(const storage::Banco& temp);

/// The slices of the ticked kinds, in the fixed order "Trabalho" (blue), "Extras" (green), "Falta"
/// (red), "Adicional noturno" (navy), "Extra noturna" (teal).
QList<Fatia> fatiasGrafico(const TotaisGrafico& totais, const std::array<bool, fatiasDoGrafico>& marcadas);
/// The slices the chart draws: those of fatiasGrafico that hold hours (a kind at zero draws nothing
/// and would only crowd the labels).
QList<Fatia> fatiasDesenhadas(const TotaisGrafico& totais, const std::array<bool, fatiasDoGrafico>& marcadas);
/// The legend entry of a slice: caption, hours and share of the drawn total, "Extras 012:30 (8,5%)".
QString legendaFatia(const Fatia& fatia, double total);
/// The label drawn on a slice: its share, "8,5%"; empty for a slice too thin to hold it.
QString rotuloNaFatia(const Fatia& fatia, double total);

} // namespace cronvel::calc
