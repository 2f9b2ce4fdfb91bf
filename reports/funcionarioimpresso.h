#pragma once

#include "calc/horarios.h"
#include "core/storage/banco.h"

#include <QDate>
#include <QString>

namespace cronvel::relatorios {

/// What a report prints of an employee in its heading: the register's fields and the descriptions of
/// the employee's codes.
struct FuncionarioImpresso {
    QString matricula;
    QString nome;
    QString ctps;
    QString cargo; ///< descriptions of the employee's codes
    QString depto;
    QString setor;
    QString secao;
    QString ccusto;
    QString horario; ///< INI1, FIM1, INI2, FIM2 of the employee's schedule
    QString pisCpf;  ///< PISCPF, digits as the register keeps them
    QDate admissao;  ///< DTA_CADASTRO
    QString codigoHorario;    ///< FAIXAHORARIO
    QString descricaoHorario; ///< DESCRICAO of that schedule
    QString semana;           ///< semanaContratual of that schedule
};

/// The contractual week of a schedule as the computation reads it, Monday first: each run of weekdays
/// with the same periods and planned hours together ("Seg a Sex 08:00-12:00 13:00-17:00 (08:00)"), days
/// off as "folga", runs separated by "; ".
QString semanaContratual(const calc::HorarioTrabalho& horario);

/// The heading of the employee `matricula`; only the number when the register has no such employee.
FuncionarioImpresso lerFuncionarioImpresso(const storage::Banco& empresa, const QString& matricula);

} // namespace cronvel::relatorios
