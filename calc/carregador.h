#pragma once

#include "motorhoras.h"

#include "core/storage/banco.h"

namespace cronvel::calc {

/// Reads the computation's inputs from the company tables; the engine itself never touches a table.
class CarregadorCalculo {
public:
    explicit CarregadorCalculo(storage::Banco& empresa) : m_banco(empresa) {}

    /// The employee of number `matricula` (DES_DOCTO, compared as text).
    Resultado<Funcionario> funcionario(const QString& matricula) const;
    /// The parameter set `codigo`; an empty code or one without a row refuses the employee.
    Resultado<Parametros> parametros(const QString& codigo) const;
    /// The work schedule `codigo`; an empty code or one without a row refuses the employee.
    Resultado<HorarioTrabalho> horario(const QString& codigo) const;
    /// The mirror option Espelho_trabAdN of the ESPELHO row (off when the table has no row).
    bool noturnoNoHorario() const;

    /// Every input of one employee's period, with one ordered punch query up to the day after `fim`.
    Resultado<EntradaCalculo> carregar(const Funcionario& funcionario, const QDate& inicio, const QDate& fim,
                                       const DiasRelatorio& dias) const;

    /// The distinct punches of `matricula` from `inicio` to `ate`, by date and time.
    Resultado<QList<Batida>> batidas(const QString& matricula, const QDate& inicio, const QDate& ate) const;
    Resultado<QHash<QDate, Turno>> turnos(const QString& matricula, const QDate& inicio, const QDate& ate) const;
    Resultado<QSet<QDate>> feriados(const QDate& inicio, const QDate& ate) const;
    Resultado<QHash<QDate, Observacao>> observacoes(const QString& matricula, const QDate& inicio,
                                                    const QDate& ate) const;

private:
    storage::Banco& m_banco;
};

/// "yyyy/mm/dd", the text form of TURNOS.DATA.
QString dataTurno(const QDate& data);

/// Message that refuses an employee without a parameter set.
inline QString mensagemSemParametro() { return QStringLiteral("Funcionário sem parâmetro associado!"); }
/// Message that refuses an employee without a work schedule.
inline QString mensagemSemHorario() { return QStringLiteral("Funcionário sem Horário de Trabalho !"); }

} // namespace cronvel::calc
