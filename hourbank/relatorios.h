#pragma once

#include "livro.h"

#include "core/sessao.h"
#include "reports/documento.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace cronvel::hourbank {

/// One employee in the bank reports: the balance before the period, each date's movements with the
/// balance after it, the closing balance and the credit that expires in the 30 days after the period.
struct BancoFuncionario {
    QString matricula;
    QString nome;
    int saldoInicial = 0;
    QList<MovimentoDia> dias; ///< dates of the period with a movement or an expiry, balances filled
    int creditos = 0;
    int debitos = 0; ///< debits, days off, payouts and expiries: everything that left the bank
    int saldoFinal = 0;
    int aVencer = 0; ///< credit still open that expires in the 30 days after the period
};

/// Days after the period whose expiring credit the analytic report warns about.
constexpr int diasAVencer = 30;

/// The bank of the period `de` to `ate` of every employee whose parameter set has the bank (or only
/// `matricula`), by name.
Resultado<QList<BancoFuncionario>> lerBancoDoPeriodo(storage::Banco& empresa, const QDate& de,
                                                     const QDate& ate, const QString& matricula = {});

/// "Banco de horas - Analítico": per employee, the opening balance, one line per date (credit, debit,
/// adjustment with its reason, day off, expiry, payout or discount, running balance), the closing balance
/// and the credit about to expire.
relatorios::Documento montarBancoAnalitico(const CabecalhoEmpresa& empresa, const QString& periodo,
                                           const QList<BancoFuncionario>& funcionarios,
                                           const QDateTime& emitidoEm);
/// "Banco de horas - Total geral": one line per employee with the opening balance, credits, debits and the
/// closing balance, and the company's total.
relatorios::Documento montarBancoTotal(const CabecalhoEmpresa& empresa, const QString& periodo,
                                       const QList<BancoFuncionario>& funcionarios,
                                       const QDateTime& emitidoEm);

/// The same two reports for spreadsheets: a header line, then one line per row, fields separated by ";",
/// dates "dd/mm/aaaa", durations "[-]hhh:mm".
QString csvBancoAnalitico(const QList<BancoFuncionario>& funcionarios);
QString csvBancoTotal(const QList<BancoFuncionario>& funcionarios);

/// The bank's lines of the monthly mirror's summary for the employees of a run under a bank rule: opening
/// balance, the period's credits and debits and the closing balance of the period `de` to `ate`.
Resultado<QHash<QString, QList<QPair<QString, QString>>>> resumoDoEspelho(storage::Banco& empresa,
                                                                          const QDate& de, const QDate& ate);

/// "[-]hhh:mm" of a balance or movement.
QString textoMinutos(int minutos);

} // namespace cronvel::hourbank
