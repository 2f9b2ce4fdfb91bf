#pragma once

#include "execucao.h"
#include "horarios.h"
#include "selecao.h"

#include "core/configuracao.h"
#include "core/dialogo.h"
#include "core/storage/banco.h"
#include "core/storage/resultado.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace cronvel::calc {

/// One TURNOS row of the flexible-schedule listing.
struct LinhaHorarioMovel {
    QString data; ///< "DD/MM/YYYY" rebuilt from the stored "YYYY/MM/DD"
    bool trabalho = false;
    Marcas marcas; ///< E1, S1, E2, S2

    bool operator==(const LinhaHorarioMovel&) const = default;
};

/// One employee of the flexible-schedule listing with his rows of the period in date order.
struct HorarioMovelFuncionario {
    QString matricula;
    QString nome;
    QList<LinhaHorarioMovel> linhas;
};

/// The flexible-schedule listing: its period and the employees that have rows in it, in name order.
struct ListagemHorarioMovel {
    Periodo periodo;
    QList<HorarioMovelFuncionario> funcionarios;

    /// Rows over all employees.
    int linhas() const;
};

/// "DD/MM/YYYY" rebuilt from a TURNOS.DATA text "YYYY/MM/DD"; the stored text when it is not one.
QString dataDoTurno(const QString& guardada);

/// The flexible-schedule listing ("Horário móvel"): checks the period typed, selects the employees (the
/// one chosen, asking about an inactive one; else the active ones, restricted by the filter) and reads
/// their TURNOS rows whose DATA text lies between the period's ends, both included. Nothing when the
/// run ends here; the reason has been told through `dialogo`.
std::optional<ListagemHorarioMovel> listarHorarioMovel(const storage::Banco& empresa,
                                                       const SelecaoFuncionarios& selecao,
                                                       const QString& inicio, const QString& fim,
                                                       Dialogo& dialogo);

/// The listing as text for spreadsheets: the header line "MATRICULA;NOME;DATA;TRAB;E1;S1;E2;S2", then
/// one line per row in the listing's order, TRAB as 1 or 0.
QString textoCsvHorarioMovel(const ListagemHorarioMovel& listagem);

/// One line of the schedule board as TEMP holds it.
struct LinhaQuadroHorarios {
    QString nome;
    QString cargo; ///< description of the position
    QString ctps;
    Marcas horario; ///< INI1, FIM1, INI2, FIM2 of the schedule, as E1, S1, E2, S2
    QString dsr;    ///< Dia_DSR of the parameter set

    bool operator==(const LinhaQuadroHorarios&) const = default;
};

/// The TEMP fields of the schedule board, in their order.
const QStringList& camposQuadroHorarios();

/// The schedule board ("Quadro de horários"): re-creates TEMP in `temp` with one row per active employee
/// in name order; the schedule fields stay empty for an employee without a schedule and DSR for one
/// without a parameter set (an empty code or a code without a row). Returns the rows as TEMP holds them.
Resultado<QList<LinhaQuadroHorarios>> gerarQuadroHorarios(const storage::Banco& empresa,
                                                          storage::Banco& temp);

/// The Portuguese name of month `mes` (1 to 12) in lower case: "janeiro" ... "dezembro".
QString nomeDoMes(int mes);

/// The place and date line of a signed document: "São Paulo, 5 de março de 2026".
QString linhaLocalEData(const QString& cidade, const QDate& data);

} // namespace cronvel::calc
