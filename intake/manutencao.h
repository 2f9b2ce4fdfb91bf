#pragma once

#include "core/dialogo.h"
#include "core/tratamentos.h"
#include "core/storage/banco.h"

#include <QDate>
#include <QString>

#include <optional>

namespace cronvel::intake {

/// The standard message of a typed text that is not a date: the text followed by " não é uma data válida!".
QString mensagemNaoData(const QString& texto);
/// The warning of a punch time that is not a time: the text in double quotes + " não é uma hora correta!".
QString mensagemHoraIncorreta(const QString& texto);
/// "Domingo" ... "Sábado".
QString nomeDiaSemana(const QDate& dia);

/// What the day view shows for one employee and one typed day.
struct EstadoDia {
    std::optional<QDate> dia;  ///< nothing when the typed day is not a date
    QString erroData;          ///< the date-error label
    QString diaSemana;         ///< the weekday label
    QString observacao;        ///< OBSS.OBS of the employee and day
};

/// The day view's state for `matricula` and the typed `textoDia` ("dd/mm/yyyy").
EstadoDia estadoDoDia(const storage::Banco& banco, const QString& matricula, const QString& textoDia);

/// The punches of the grid, `Select * From pontos Where matricula and dia`, with their rowids.
Resultado<QList<storage::Registro>> pontosDoDia(const storage::Banco& banco, const QString& matricula,
                                                const QDate& dia);

/// The day the day view opens on: `hoje` when the company has punches on it, else the last day that
/// has any (so the operator sees the latest collection at once), else `hoje`.
QDate diaInicialDaVisao(const storage::Banco& banco, const QDate& hoje);

/// Writes a punch typed in the grid: a new one when `rowid` is 0, else the change of that row, which must
/// still hold `horaLida` when one is given (the time the grid showed): a punch another workstation changed or removed
/// meanwhile is refused, never overwritten. The time is read as typed ("1800", "18:00", "18") and
/// stored "hh:mm"; a text that is not a time writes nothing and returns the warning to show. A day of
/// the closed period is refused. The reason is asked through `dialogo` and the change goes to the trail
/// with it, in the same transaction; called off, nothing is written and the error is empty.
Resultado<qint64> gravarBatida(storage::Banco& banco, Dialogo& dialogo, const Autor& autor, qint64 rowid,
                               const QString& matricula, const QDate& dia, const QString& digitada,
                               const QString& horaLida = {});

/// Deletes the punch `rowid` from PONTOS: it becomes a disregarded mark in the trail, with the reason
/// asked through `dialogo` (called off: nothing changes, the error is empty). A day of the closed
/// period is refused.
Status excluirBatida(storage::Banco& banco, Dialogo& dialogo, const Autor& autor, qint64 rowid);

/// The headless treatments: a punch inserted into, or disregarded from (every copy of that time), an
/// employee's day, with the reason given; refused for an unknown employee, a closed day, a missing
/// reason, or (disregard) a time the day does not hold.
Status incluirMarcacao(storage::Banco& banco, const Autor& autor, const QString& matricula, const QDate& dia,
                       const QString& digitada, const QString& motivo);
Status desconsiderarMarcacao(storage::Banco& banco, const Autor& autor, const QString& matricula, const QDate& dia,
                             const QString& digitada, const QString& motivo);

/// Saves the observation field of a day: replaces, creates or (empty text) deletes the OBSS row.
Status salvarObservacao(storage::Banco& banco, const QString& matricula, const QDate& dia, const QString& texto);

/// Rebuilds PONTOS without repeated punches (MATRICULA, DIA, HORABATIDA), every punch unmarked; the
/// table as it was stays as PONTOS_. The closed period's punches are kept exactly as they were; each
/// repeated copy left out is a disregard in the trail by `autor`. One transaction: a failure keeps PONTOS
/// as it was. Ends with "Fim de Processamento !", also when PONTOS could not be renamed. No cursor may be
/// open on PONTOS.
Status ConsistePontos(storage::Banco& banco, Dialogo& dialogo, const Autor& autor);

/// An occurrence of OCORRE with its forgiveness settings.
struct Ocorrencia {
    QString codigo;
    QString descricao;
    bool abona = false;
    QString horas;
    QString faltas;
};

/// The occurrence `codigo`, looked up exactly.
std::optional<Ocorrencia> buscarOcorrencia(const storage::Banco& banco, const QString& codigo);
/// Every occurrence in code order.
QList<Ocorrencia> ocorrencias(const storage::Banco& banco);

/// What the justification window writes for each day of its period.
struct Justificativa {
    QString matricula;    ///< empty: every employee, after asking
    QString textoInicio;  ///< "dd/mm/yyyy"
    QString textoFim;
    QString descricao;    ///< the occurrence description shown; empty when none was chosen
    bool abona = true;
    QString horas;
    QString faltas;
};

/// "&Confirma" of the justification window: edits or creates the OBSS row of every day of the period
/// for the employee (or, confirmed, for every employee), in one transaction.
Status lancarJustificativas(storage::Banco& banco, Dialogo& dialogo, const Justificativa& justificativa);

/// "&Elimina" of the justification window: deletes the employee's OBSS rows of the period.
Status eliminarJustificativas(storage::Banco& banco, Dialogo& dialogo, const QString& matricula,
                              const QString& textoInicio, const QString& textoFim);

} // namespace cronvel::intake
