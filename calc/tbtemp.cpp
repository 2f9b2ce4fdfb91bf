/*
 * Turns one computed DayResult into a TBTEMP Registro: identity fields as they are, every minute
 * count converted to a fraction of a day, plus nine normal and nine night overtime bands with
 * their labels.
 */
#include "tbtemp.h"

namespace cronvel::calc {

namespace {

// 480 minutes gives 480 / 1440 = 0.333…; the double divisor keeps integer division from truncating
// the result to 0.
double emDias(int minutos) { return minutos / (24.0 * 60.0); }

} // namespace

storage::Registro linhaTbtemp(const DayResult& r) {
    storage::Registro linha;
    linha.define(QStringLiteral("Matricula"), r.matricula);
    // The totals row has no date, so Data is stored as a null QVariant.
    linha.define(QStringLiteral("Data"), r.ehTotais() ? QVariant() : QVariant(r.data));
    linha.define(QStringLiteral("Tipo"), r.nota);
    linha.define(QStringLiteral("Ponto"), r.ponto);
    linha.define(QStringLiteral("HORARIO"), r.marcador.isNull() ? QString() : QString(r.marcador));
    linha.define(QStringLiteral("H_trab"), emDias(r.trabalhado));
    linha.define(QStringLiteral("H_extra"), emDias(r.extra));
    linha.define(QStringLiteral("H_atraso"), emDias(r.atraso));
    linha.define(QStringLiteral("H_falta"), emDias(r.falta));
    linha.define(QStringLiteral("H_trab_an"), emDias(r.noturno));
    linha.define(QStringLiteral("H_extra_an"), emDias(r.extraNoturno));
    const QStringList faixas = camposPorTipoEFaixa(QStringLiteral("extra%1t%2"));
    const QStringList noturnas = camposPorTipoEFaixa(QStringLiteral("extra%1t%2not"));
    const QStringList rotulos = camposPorTipoEFaixa(QStringLiteral("vextra%1t%2"));
    const QStringList rotulosNoturnos = camposPorTipoEFaixa(QStringLiteral("vextra%1t%2not"));
    // Each of the four name lists must hold at least nine names. When rotulos is absent, the label
    // fields are written as empty strings rather than left out.
    for (int i = 0; i < 9; ++i) {
        linha.define(faixas[i], emDias(r.faixas[i]));
        linha.define(noturnas[i], emDias(r.faixasNoturnas[i]));
        linha.define(rotulos[i], r.rotulos ? r.rotulos->extra[i] : QString());
        linha.define(rotulosNoturnos[i], r.rotulos ? r.rotulos->extraNoturna[i] : QString());
    }
    // Each ColunaLegal pairs a field name with a pointer to an int member of DayResult, read
    // through r.*c.minutos.
    for (const ColunaLegal& c : colunasLegais())
        linha.define(QString::fromLatin1(c.campo), emDias(r.*c.minutos));
    return linha;
}

} // namespace cronvel::calc
