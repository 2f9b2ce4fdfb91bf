#pragma once

#include "selecao.h"

#include "core/storage/banco.h"
#include "core/storage/resultado.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace cronvel::calc {

/// "Exibir" of the daily presence list: "Todos", "Só Ausentes", "Só Presentes".
enum class ExibirPresenca { Todos, SoAusentes, SoPresentes };

/// One employee of the daily presence list.
struct LinhaPresenca {
    QString matricula;
    QString nome;
    bool presente = false;
    QString batidas; ///< each punch preceded by " - "
};

/// "Presente" or "Ausente".
QString textoPresenca(bool presente);
/// The punch times in order, each preceded by " - ": " - 07:58 - 12:01".
QString textoBatidas(const QStringList& horas);

/// The daily presence list ("Presenças/faltas (diário)"): re-creates TBTEMP with MATRICULA, NOME,
/// PRESENTE and Batidas, one row per active employee in the order asked, present when the employee has
/// any punch dated `dia` whatever the schedule says; then keeps only the rows `exibir` shows. Returns
/// the rows kept, in order.
Resultado<QList<LinhaPresenca>> gerarPresencasDiario(const storage::Banco& empresa, storage::Banco& temp,
                                                     const QDate& dia, OrdemRelatorio ordem,
                                                     ExibirPresenca exibir);

} // namespace cronvel::calc
