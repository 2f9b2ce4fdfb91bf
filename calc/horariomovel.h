#pragma once

#include "horarios.h"

#include "core/storage/banco.h"

#include <QDate>
#include <QMap>
#include <QStringList>

namespace cronvel::calc {

/// One row of the flexible-schedule programming grid.
struct DiaProgramado {
    QDate data;
    bool trabalho = false;
    Marcas marcas; ///< E1, S1, E2, S2

    bool operator==(const DiaProgramado&) const = default;
};

/// Weekday abbreviation of a date: "Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab".
QString abreviaturaDia(const QDate& data);

/// The programming grid of the flexible-schedule window (PROGTURN), one row per date, in date order.
class ProgramacaoTurnos {
public:
    const QMap<QDate, DiaProgramado>& dias() const { return m_dias; }
    bool vazia() const { return m_dias.isEmpty(); }

    /// "&Adiciona": writes every date from `inicio` to `fim`; blank times leave the row's field as it was.
    /// Refuses a working day without any time ("Horário não definido!").
    Status adicionar(const QDate& inicio, const QDate& fim, bool trabalho, const Marcas& horas);
    void remover(const QDate& data) { m_dias.remove(data); }
    void limpar() { m_dias.clear(); }

    /// "&Projetar": repeats the programmed sequence from `inicial` up to `final`, overwriting dates
    /// already in the grid. Refuses an empty grid ("Período sem informações!").
    Status projetar(const QDate& inicial, const QDate& final);

    /// The grid as ".AHM" text: "DD/MM/YYYY%Dia%1%E1%S1%E2%S2" per row.
    QString textoAhm() const;
    /// Reads ".AHM" text into the grid, overwriting dates; stops at the first malformed line, keeping
    /// the rows read before it.
    Status lerAhm(const QString& texto);
    Status salvar(const QString& arquivo) const;
    Status carregar(const QString& arquivo);

    /// Re-creates the work table "ProgTurn" of `temp` with the grid's rows.
    Status gravarGrade(storage::Banco& temp) const;

private:
    QMap<QDate, DiaProgramado> m_dias;
};

/// Which register restricts the employees of an operation ("Depto", "Setor", "C. Custo", "Cargo", "Horário").
enum class FiltroFuncionarios { Nenhum, Depto, Setor, CCusto, Cargo, Horario };

/// Numbers of the active employees an operation reaches: the one chosen, else those of the filter, else all.
Resultado<QStringList> funcionariosAlvo(storage::Banco& empresa, const QString& matricula, FiltroFuncionarios filtro,
                                        const QString& codigoFiltro);

/// "Re&gistra": writes every grid row into TURNOS for each employee, overwriting (never duplicating);
/// refused when a row's day is in the closed period.
Status registrarTurnos(storage::Banco& empresa, const QStringList& matriculas, const ProgramacaoTurnos& grade);
/// "&Exclui": removes the TURNOS rows of each employee from `inicio` to `fim`; refused when the range
/// reaches into the closed period.
Status excluirTurnos(storage::Banco& empresa, const QStringList& matriculas, const QDate& inicio, const QDate& fim);

/// One TURNOS row of an employee as the flexible-schedule view lists it.
struct TurnoGravado {
    QString data;      ///< "dd/mm/yyyy"; the stored text itself when it is not a "yyyy/mm/dd" date
    QString diaSemana; ///< "Dom" ... "Sab"; empty when the date cannot be read
    bool trabalho = false;
    Marcas marcas; ///< E1, S1, E2, S2

    bool operator==(const TurnoGravado&) const = default;
};

/// The TURNOS rows of `matricula` in DATA order, for the flexible-schedule view.
Resultado<QList<TurnoGravado>> turnosDoFuncionario(const storage::Banco& empresa, const QString& matricula);

/// How the grids show the working flag: "Trabalho" or "Folga".
inline QString textoTrabalho(bool trabalho) { return trabalho ? QStringLiteral("Trabalho") : QStringLiteral("Folga"); }

/// Messages of the flexible-schedule window.
inline QString mensagemHorarioNaoDefinido() { return QStringLiteral("Horário não definido!"); }
inline QString mensagemPeriodoSemInformacoes() { return QStringLiteral("Período sem informações!"); }

} // namespace cronvel::calc
