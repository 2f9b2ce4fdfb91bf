/*
 * Builds the data of the hours pie chart. lerTotaisGrafico sums the TOTAIS rows of the work table
 * into five values in days. fatiasGrafico and fatiasDesenhadas turn those values into captioned,
 * coloured slices for the ticked kinds. legendaFatia and rotuloNaFatia then format each slice's
 * text against a total that the caller passes. Every array here is indexed by the FatiaGrafico
 * value, so all of them must keep the enum's order.
 */
#include "grafico.h"

#include "duracoes.h"

namespace cronvel::calc {

QString rotuloCaixaGrafico(FatiaGrafico tipo) {
    // The check-box captions differ from the slice captions of fatiasGrafico: "Faltas" here,
    // "Falta" there.
    static const std::array<QString, fatiasDoGrafico> rotulos{
        QStringLiteral("Trabalho"), QStringLiteral("Extras"), QStringLiteral("Faltas"),
        QStringLiteral("Adicional Not."), QStringLiteral("Extra Noturna")};
    return rotulos[size_t(tipo)];
}

Resultado<TotaisGrafico> lerTotaisGrafico(const storage::Banco& temp) {
    const auto linhas = temp.consulta(
        QStringLiteral("TBTEMP"),
        QStringLiteral(
            "SELECT H_trab, H_extra, H_falta, H_trab_an, H_extra_an FROM TBTEMP WHERE Ponto = 'TOTAIS'"));
    // A failed query yields no totals at all, while zero TOTAIS rows yield five zeros.
    if (!linhas)
        return Resultado<TotaisGrafico>::falha(linhas.erro());
    static const std::array<QString, fatiasDoGrafico> campos{
        QStringLiteral("H_trab"), QStringLiteral("H_extra"), QStringLiteral("H_falta"),
        QStringLiteral("H_trab_an"), QStringLiteral("H_extra_an")};
    TotaisGrafico totais{};
    for (const storage::Registro& r : linhas.valor())
        for (size_t i = 0; i < campos.size(); ++i)
            totais[i] += r.numero(campos[i]);
    return totais;
}

QList<Fatia> fatiasGrafico(const TotaisGrafico& totais, const std::array<bool, fatiasDoGrafico>& marcadas) {
    static const std::array<std::pair<QString, QString>, fatiasDoGrafico> fatias{{
        {QStringLiteral("Trabalho"), QStringLiteral("blue")},
        {QStringLiteral("Extras"), QStringLiteral("green")},
        {QStringLiteral("Falta"), QStringLiteral("red")},
        {QStringLiteral("Adicional noturno"), QStringLiteral("navy")},
        {QStringLiteral("Extra noturna"), QStringLiteral("teal")},
    }};
    QList<Fatia> resultado;
    for (size_t i = 0; i < fatias.size(); ++i)
        if (marcadas[i])
            resultado << Fatia{FatiaGrafico(i), fatias[i].first, fatias[i].second, totais[i]};
    return resultado;
}

QList<Fatia> fatiasDesenhadas(const TotaisGrafico& totais, const std::array<bool, fatiasDoGrafico>& marcadas) {
    QList<Fatia> resultado;
    for (const Fatia& f : fatiasGrafico(totais, marcadas))
        if (f.dias > 0)
            resultado << f;
    return resultado;
}

namespace {
QString percentual(const Fatia& fatia, double total) {
    // With no total the share is 0 instead of a division by zero. For example, 0.5 day of a 6-day
    // total gives 8.33, printed with one decimal and a comma as "8,3%".
    const double parte = total > 0 ? 100.0 * fatia.dias / total : 0;
    return QString::number(parte, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) + QLatin1Char('%');
}
// Below this share the slice is too thin for a label of its own: the legend still names it.
constexpr double menorFatiaRotulada = 0.05;
} // namespace

QString legendaFatia(const Fatia& fatia, double total) {
    return QStringLiteral("%1 %2 (%3)").arg(fatia.rotulo, textoDuracaoDias(fatia.dias), percentual(fatia, total));
}

QString rotuloNaFatia(const Fatia& fatia, double total) {
    // The 1e-9 keeps a slice of exactly 5% labelled despite floating-point error: 0.3 of 6 days
    // may come out just under 0.05 and still passes.
    return total > 0 && fatia.dias / total >= menorFatiaRotulada - 1e-9 ? percentual(fatia, total) : QString();
}

} // namespace cronvel::calc
