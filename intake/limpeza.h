#pragma once

#include "core/dialogo.h"
#include "core/tratamentos.h"
#include "core/storage/banco.h"

#include <QString>

namespace cronvel::intake {

/// "&Inicia" of the sequence elimination: keeps, per employee and day, a punch and drops the punches
/// that follow it within the tolerance ("hh:mm"), then the next punch past it; punches with an empty
/// time go too. Only the days after the closing are rewritten, in one transaction; each punch dropped is
/// a disregard in the trail by `autor`.
Status eliminarSequencia(storage::Banco& banco, Dialogo& dialogo, const Autor& autor, const QString& textoTolerancia);

/// "&Confirma" of the punch viewer: after "Deseja excluir os Pontos ?" is answered with S, deletes
/// every punch from `textoInicio` to `textoFim` ("dd/mm/yyyy hh:mm", both included) and the flexible
/// schedule entries of those dates, in one transaction, each punch a disregard in the trail by `autor`.
/// The deletion starts after the closing; a range wholly in the closed period is refused.
Status excluirPontosNoIntervalo(storage::Banco& banco, Dialogo& dialogo, const Autor& autor, const QString& textoInicio,
                                const QString& textoFim);

/// The movements "Apagar movimentações do sistema" can delete.
struct MovimentosAExcluir {
    bool feriados = false;
    bool observacoes = false;
    bool horarioMovel = false;
    bool pontos = false;
};

/// "&Apagar": after "Confirma a exclusão de movimentos?", deletes the checked movements up to the
/// date limit (included), in one transaction. Punches, observations and flexible schedules of the closed
/// period stay; each punch deleted is a disregard in the trail by `autor`.
Status excluirMovimentos(storage::Banco& banco, Dialogo& dialogo, const Autor& autor, const QString& textoLimite,
                         const MovimentosAExcluir& movimentos);

/// Deletes the program folder's anomalies (ANORMAL) up to the date limit.
Status excluirAnormalidades(storage::Banco& bancoPrograma, Dialogo& dialogo, const QString& textoLimite);

} // namespace cronvel::intake
