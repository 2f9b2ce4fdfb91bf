#pragma once

#include "core/storage/banco.h"
#include "core/storage/resultado.h"

#include <QDate>
#include <QList>
#include <QString>

namespace cronvel::calc {

/// "Horas de Falta" and "Extras", the occurrences of a day.
inline QString ocorrenciaFalta() {
    return QStringLiteral("Horas de Falta");
}
inline QString ocorrenciaExtras() {
    return QStringLiteral("Extras");
}
/// The occurrence of a day that began less than 11 hours after the last one ended (H_interjornada).
inline QString ocorrenciaInterjornada() {
    return QStringLiteral("Interjornada");
}

/// A day of the occurrences report: a TBTEMP day row with overtime or absence and no observation, and
/// the occurrences it gives.
struct DiaOcorrencia {
    QString matricula;
    QDate data;
    QString ponto;
    double extra = 0; ///< days, as in TBTEMP
    double extraNoturno = 0;
    double falta = 0;
    double interjornada = 0;
    QStringList ocorrencias; ///< "Horas de Falta" first, then "Extras", then "Interjornada"
};

/// The occurrences step after a report run: deletes from TBTEMP the rows without overtime, night
/// overtime, absence or missing rest between days, the TOTAIS rows and the rows with an observation; re-creates TBTEMPOC with one row
/// per occurrence of each remaining day. Returns the remaining days in TBTEMP order.
Resultado<QList<DiaOcorrencia>> gerarOcorrencias(storage::Banco& temp);

/// The days of the run with overtime or night overtime, in TBTEMP order, TOTAIS rows left out. Overtime is
/// not authorised beforehand anywhere in the system, so every such day is non-authorised overtime.
Resultado<QList<DiaOcorrencia>> lerDiasComExtras(const storage::Banco& temp);

} // namespace cronvel::calc
