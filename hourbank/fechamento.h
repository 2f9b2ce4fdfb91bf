#pragma once

#include "livro.h"

#include "core/dialogo.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace cronvel::hourbank {

/// How one employee's bank month closed: the month's totals, or why it was not closed.
struct FechamentoFuncionario {
    QString matricula;
    QString nome;
    QList<SaldoMes> meses; ///< the months closed, the asked one last
    QString recusa;        ///< not empty when the employee was not closed (month already closed)
};

/// Closes bank month `mes` of every employee whose parameter set has the bank (or only `matricula`): a
/// report run over the month's dates first brings their open dates up to date, then each one's open
/// months up to `mes` are closed, all employees in one transaction under the company's write lock.
/// Refused, with nothing closed, when no parameter set uses the bank, when the run is refused, or when
/// the month was already closed for every employee.
Resultado<QList<FechamentoFuncionario>> fecharMes(storage::Banco& empresa, storage::Banco& temp,
                                                  const MesBanco& mes, const QDateTime& agora,
                                                  Dialogo& dialogo, const QString& matricula = {});

/// Messages of the closing.
inline QString mensagemSemBanco() {
    return QStringLiteral("Nenhum parâmetro usa banco de horas; não há o que fechar.");
}

} // namespace cronvel::hourbank
