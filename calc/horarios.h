#pragma once

#include "parametros.h"

#include "core/storage/registro.h"
#include "core/storage/resultado.h"

#include <QChar>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

namespace cronvel::calc {

/// The four marks of a day, in order: start and end of period 1, start and end of period 2.
using Marcas = std::array<QString, 4>;

/// A work schedule (a HORATRAB row): the display schedule and, per weekday and for holidays, the
/// work-day flag and the four marks. Arrays are indexed by DiaSemana.
struct HorarioTrabalho {
    QString codigo;
    QString descricao;
    Marcas exibicao; ///< INI1, FIM1, INI2, FIM2
    std::array<bool, 8> trabalha{};
    std::array<Marcas, 8> marcas;

    static HorarioTrabalho de(const storage::Registro& linha);
};

/// Field names of one day family of HORATRAB: its flag and its four marks.
QString campoFlagDia(int dia);
QString campoMarcaDia(int dia, int marca);
/// Name of a day family as the computation and the messages show it ("Dom", "Seg", "Terc" ... "Fer").
QString origemDia(int dia);

/// A flexible-schedule entry (a TURNOS row) of one employee and date.
struct Turno {
    bool trabalho = false;
    Marcas marcas; ///< E1, S1, E2, S2
};

/// Which dates a report includes: each weekday (DiaSemana order) and holidays.
using DiasRelatorio = std::array<bool, 8>;
inline DiasRelatorio todosOsDias() { return {true, true, true, true, true, true, true, true}; }

/// Periods of a day placed on the time line, in minutes from the date's 00:00.
struct Periodos {
    int s1 = 0, e1 = 0, s2 = 0, e2 = 0;
    bool doisPeriodos = false;
    bool atravessaMeiaNoite = false; ///< any layout but the day shift, or one period that ends next day

    int previsto() const { return (e1 - s1) + (doisPeriodos ? e2 - s2 : 0); }
};

/// Places the marks (minutes of the day; -1 for an empty second-period mark) on the time line by the
/// four two-period layouts; nothing when two periods fit none of them.
std::optional<Periodos> posicionarPeriodos(int p1s, int p1e, int p2s, int p2e);

/// The resolved schedule of one employee on one date.
struct DaySchedule {
    QDate data;
    bool trabalho = false;
    Marcas marcas;
    std::array<int, 4> minutosMarca{-1, -1, -1, -1}; ///< the marks in minutes of the day, -1 when empty
    int origem = Domingo; ///< DiaSemana of the day family used
    QChar marcador;       ///< 'F' holiday, 'M' flexible schedule, null otherwise
    int tipoExtra = 1;
    bool incluido = true;
    bool feriado = false;    ///< the date is in the holiday table
    bool flagOrigem = false; ///< the schedule's work-day flag of the day family used
    Periodos periodos;       ///< S1, E1, S2, E2 in minutes from the date's 00:00
    int previsto = 0;
};

/// Resolves the DaySchedule of one employee per date: flexible schedule first, then holiday, then weekday.
class ResolvedorHorario {
public:
    ResolvedorHorario(HorarioTrabalho horario, const Parametros& parametros, DiasRelatorio dias);

    void definirTurnos(QHash<QDate, Turno> turnos) { m_turnos = std::move(turnos); }
    void definirFeriados(QSet<QDate> feriados) { m_feriados = std::move(feriados); }
    bool ehFeriado(const QDate& data) const { return m_feriados.contains(data); }
    /// A day's weekly rest: the schedule's planned minutes of Sunday to Saturday over its work days.
    int descansoSemanal() const;

    /// Fails when a work day has an unreadable or missing first-period mark, or periods of no layout.
    Resultado<DaySchedule> resolver(const QDate& data) const;

private:
    HorarioTrabalho m_horario;
    std::array<int, 8> m_tipoExtra;
    DiasRelatorio m_dias;
    QHash<QDate, Turno> m_turnos;
    QSet<QDate> m_feriados;
};

/// Day of the week of `data` as DiaSemana (Sunday 0).
inline int diaSemana(const QDate& data) { return data.dayOfWeek() % 7; }

/// Refuses a schedule row that the computation could not place: unreadable marks, a work day without
/// a first period, a period that starts where it ends, two periods of none of the four layouts.
Status validarHorario(const storage::Registro& linha);

/// "&Aplicar horas": copies each filled display field into the same mark of every marked work day.
void aplicarHoras(storage::Registro& linha);

/// The fields a new schedule starts with: `codigo`, Monday to Friday marked as work days.
storage::Registro horarioPadrao(const QString& codigo);

} // namespace cronvel::calc
