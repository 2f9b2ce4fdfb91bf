#pragma once

#include "livro.h"

#include "core/dialogo.h"
#include "core/tratamentos.h"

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

/// Reopens bank month `mes` of every employee whose last closed month it is (or only `matricula`'s): the
/// month's BHORAS row goes, what its closing wrote in DIABANCO (payout, discount, expiries) is undone, the
/// employee's SALDOATUAL, SITUACAO and DATAULTIMOSALDO return to the closing before it, and the trail gets
/// one reopening ("R") per employee with `motivo`. All or nothing, under the company's write lock. Refused
/// without a reason, and when no employee has `mes` as the last closed month (a later month closed must be
/// reopened first). Returns the matrículas reopened.
Resultado<QStringList> reabrirMes(storage::Banco& empresa, const MesBanco& mes, const QString& motivo,
                                  const Autor& autor, const QString& matricula = {});

/// Messages of the closing.
inline QString mensagemSemMotivoReabertura() {
    return QStringLiteral("Informe o motivo da reabertura do mês do banco de horas.");
}
inline QString mensagemMesNaoFechado(const MesBanco& mes) {
    return QStringLiteral("O mês %1 do banco de horas não está fechado.").arg(mes.texto());
}
inline QString mensagemReabrirPosterior(const MesBanco& mes, const MesBanco& posterior) {
    return QStringLiteral("O mês %1 do banco de horas só pode ser reaberto depois do mês %2.")
        .arg(mes.texto(), posterior.texto());
}
/// The reason a bank reopening leaves in the trail.
inline QString motivoReaberturaBanco(const MesBanco& mes, const QString& motivo) {
    return QStringLiteral("Banco de horas %1: %2").arg(mes.texto(), motivo.trimmed());
}
inline QString mensagemSemBanco() {
    return QStringLiteral("Nenhum parâmetro usa banco de horas; não há o que fechar.");
}

} // namespace cronvel::hourbank
