#pragma once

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
};

/// The heading of the employee `matricula`; only the number when the register has no such employee.
FuncionarioImpresso lerFuncionarioImpresso(const storage::Banco& empresa, const QString& matricula);

} // namespace cronvel::relatorios
