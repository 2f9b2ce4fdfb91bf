#pragma once

#include "horarios.h"
#include "selecao.h"

#include "core/dialogo.h"
#include "core/storage/banco.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace cronvel::calc {

/// Which grid a run builds: the analytic presence grid or the rotation grid.
enum class TipoGrade { Presencas, Revezamento };
/// "Marcar com um "X" os dias de": "Folga" or "Trabalho" (the rotation grid only).
enum class MarcarDias { Folga, Trabalho };

/// The longest period a grid covers, in days.
constexpr int maximoDiasGrade = 30;

/// The choices of a grid run: the period as typed, the employees, the ticked boxes (weekdays in
/// DiaSemana order, then "Feriado") and what the rotation grid marks.
struct OpcoesGrade {
    TipoGrade tipo = TipoGrade::Presencas;
    QString inicio; ///< "dd/mm/yyyy" as typed
    QString fim;
    SelecaoFuncionarios selecao; ///< multi-selection is not offered by the grids and is ignored
    DiasRelatorio dias{};
    MarcarDias marcar = MarcarDias::Folga;
};

/// The boxes ticked when the window opens: Monday to Friday for the presence grid, every box for the
/// rotation grid.
DiasRelatorio diasPadraoGrade(TipoGrade tipo);

/// The dates a grid covers: from `inicio`, `quantidade` dates (the end date itself is left out).
struct PeriodoGrade {
    QDate inicio;
    int quantidade = 0;

    QDate data(int indice) const { return inicio.addDays(indice); }
};

/// Messages of the grids' period checks.
inline QString mensagemPeriodoSuperior() {
    return QStringLiteral("Período superior a 30 dias!");
}

/// The typed period as grid dates, or the message that refuses it: an end before the start, a date
/// blank or not a date, more than 30 days.
Resultado<PeriodoGrade> periodoDaGrade(const QString& inicio, const QString& fim);

/// The TBTEMP fields of a grid of `dias` dates: "Matricula", "DIA1" ... "DIA<dias>".
QStringList camposGrade(int dias);

/// The box that decides a date: its weekday (DiaSemana), or Feriado on a holiday.
inline int caixaDaData(const QDate& data, bool feriado) {
    return feriado ? Feriado : diaSemana(data);
}

/// A presence cell: "F" when the date's box is ticked and the employee has no punch that date, else ".".
QString celulaPresenca(bool caixaMarcada, bool temBatida);

/// A rotation cell: blank when the date's box is not ticked or nothing tells whether the employee works
/// that day; otherwise "X" on the kind of day `marcar` names.
QString celulaRevezamento(bool caixaMarcada, std::optional<bool> trabalho, MarcarDias marcar);

/// One employee's line of a grid.
struct LinhaGrade {
    QString matricula;
    QString nome;
    QStringList celulas; ///< one per date of the grid
};

/// A finished grid: its kind, dates and lines in selection order.
struct Grade {
    TipoGrade tipo = TipoGrade::Presencas;
    PeriodoGrade periodo;
    QList<LinhaGrade> linhas;
};

/// Title of the progress of a grid run.
QString tituloGrade(TipoGrade tipo);

/// Runs a grid: checks the period, selects the employees (asking about a chosen inactive one), re-creates
/// TBTEMP in `temp` with Matricula and one DIA field per date, and fills one row per employee, advancing
/// the progress once per cell. Nothing when a check refused it (told through `dialogo`) or the progress
/// was cancelled (TBTEMP left empty).
std::optional<Grade> gerarGrade(storage::Banco& empresa, storage::Banco& temp, const OpcoesGrade& opcoes,
                                Dialogo& dialogo);

} // namespace cronvel::calc
