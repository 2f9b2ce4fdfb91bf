#pragma once

#include "legal/aej.h"

#include "core/empresas.h"
#include "core/storage/banco.h"

namespace cronvel::aej {

/// The program's identification for record 08, kept in the program folder's table PROGRAMA; name and
/// version default to this program's when the row leaves them empty.
ProgramaAej lerPrograma(const storage::Banco& programa);
/// Writes the one row of PROGRAMA.
Status gravarPrograma(storage::Banco& programa, const ProgramaAej& dados);

/// The clock register's row for marks that came from one of our own clocks or files (an origin of the
/// originals other than a registered certified clock): "REP-A" with the identification of a clock without
/// an agreement number, made on first need and then kept, so that the operator can complete it.
inline QString identificacaoSemAcordo() {
    return QStringLiteral("99999999999999999");
}
/// What the register calls the clock of an origin of the originals ("dalvex" gives "Relógio Dalvex").
QString descricaoDaOrigem(const QString& origem);
/// Gives every origin of the originals of [inicio, fim] that no certified clock of the register covers a
/// row of its own in RELOGIOS (ORIGEM names it). Runs in one transaction.
Status garantirRelogiosProprios(storage::Banco& empresa, const QDate& inicio, const QDate& fim);

/// What was read but left out of the file, told to the operator.
struct AvisosAej {
    int marcacoesSemCadastro = 0; ///< marks of numbers the employee register does not hold
};

/// Reads a company's period into the records of its journey file: the clocks whose marks appear, every
/// employee not dismissed before the period, the contractual schedule of each day worked, every mark
/// (originals, inserted, pre-assigned and disregarded ones with the reasons of the trail), the absences
/// the computation finds up to today, the weekly rest lost and the hour bank's movements and days off.
/// Call garantirRelogiosProprios first.
Resultado<ArquivoAej> montarAej(const storage::Banco& banco, const Empresa& empresa,
                                const ProgramaAej& programa, const QDate& inicio, const QDate& fim,
                                AvisosAej* avisos = nullptr);

/// The reason written for an inserted or disregarded mark whose trail holds none (marks treated before the
/// trail was kept).
inline QString motivoNaoRegistrado() {
    return QStringLiteral("Motivo não registrado");
}

} // namespace cronvel::aej
