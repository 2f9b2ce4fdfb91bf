#pragma once

#include "razao.h"
#include "regras.h"

#include "core/storage/banco.h"
#include "core/storage/resultado.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>

#include <memory>

namespace cronvel::hourbank {

/// A DIABANCO row as the ledger reads it (rowid kept, for rewriting it).
MovimentoDia movimentoDaLinha(const storage::Registro& linha);

/// The hour bank's tables of one company: DIABANCO (movements per date), BHORAS (closed months) and the
/// balance fields of ARQUIVO. Writes join the caller's transaction when there is one.
class LivroBanco {
public:
    explicit LivroBanco(storage::Banco& empresa) : m_banco(empresa) {}

    /// The bank rules of parameter set `codigo`; the bank is off when the set does not exist.
    Resultado<RegraBanco> regra(const QString& codigo);
    /// The bank rules of employee `matricula`'s parameter set; refused when there is no such employee.
    Resultado<RegraBanco> regraDoFuncionario(const QString& matricula);

    /// Matrícula and name of every employee whose parameter set has the bank, by name.
    Resultado<QList<QPair<QString, QString>>> funcionariosComBanco();

    /// The employee's DIABANCO rows in date order, up to `ate` when it is valid.
    Resultado<QList<MovimentoDia>> movimentos(const QString& matricula, const QDate& ate = {}) const;
    /// The end of the employee's last closed bank month; an invalid date when none is closed.
    Resultado<QDate> fimFechado(const QString& matricula) const;
    /// The BHORAS rows of the employee in month order.
    Resultado<QList<SaldoMes>> saldosFechados(const QString& matricula) const;

    /// Writes the computation of the dates `de` to `ate` of an employee whose rows of those dates are
    /// `existentes`: each date's credit and debit are replaced by those of `apurados` (zero for a date it
    /// lacks), the manual movements and those of a closing stay, and a row left without any movement goes.
    Status gravarApuracao(const QString& matricula, const RegraBanco& regra, const QDate& de,
                          const QDate& ate, const QMap<QDate, ApuracaoDia>& apurados,
                          const QList<MovimentoDia>& existentes);

    /// Sets the manual adjustment of a date (`minutos` of either sign, 0 removes it) with its reason.
    /// Refused for an unknown employee, a date of a closed month, or an adjustment without a reason.
    Status lancarAjuste(const QString& matricula, const QDate& dia, int minutos, const QString& motivo);
    /// Sets the compensation day off of a date: `minutos` of credit taken (0 removes it). Same refusals.
    Status lancarFolga(const QString& matricula, const QDate& dia, int minutos);

    /// Many employees at once, inside the caller's transaction: new DIABANCO rows go through one prepared
    /// statement, and with `ate` valid the movements up to `ate` and the closings of every employee are
    /// read once (for a closing of the whole company) instead of once per employee.
    Status prepararLote(const QDate& ate = {});

    /// Closes every open bank month of the employee up to `mes`: settles the expiries of each month on
    /// their dates, pays the credit and discounts the debit at the closing date when the rule asks for it,
    /// writes one BHORAS row per month and the employee's SALDOATUAL, SITUACAO and DATAULTIMOSALDO.
    /// Refused when `mes` is already closed. Returns the months closed.
    Resultado<QList<SaldoMes>> fechar(const QString& matricula, const RegraBanco& regra, const MesBanco& mes,
                                      const QDateTime& agora);

    /// Undoes what a closing wrote on the dates `inicio` to `fim` of the employee's ledger: the payout, the
    /// discount and the settled expiries (the ledger works them out again); a row left without any movement
    /// goes. The manual and computed movements stay.
    Status desfazerFechamento(const QString& matricula, const QDate& inicio, const QDate& fim);

private:
    Status gravarLinha(const QString& matricula, const MovimentoDia& m);
    Status conferirAberto(const QString& matricula, const QDate& dia);
    Resultado<MovimentoDia> linhaDoDia(const QString& matricula, const QDate& dia) const;

    storage::Banco& m_banco;
    QHash<QString, RegraBanco> m_regras;
    std::unique_ptr<storage::InsercaoLote> m_insercao;
    std::unique_ptr<storage::InsercaoLote> m_insercaoSaldos;
    bool m_lote = false;
    QDate m_carregadoAte; ///< valid while m_movimentos and m_fechados hold every employee up to it
    QHash<QString, QList<MovimentoDia>> m_movimentos;
    QHash<QString, QDate> m_fechados;
    QSet<QString> m_releitura; ///< employees closed since the cache was read
};

/// Messages of the bank's refusals.
inline QString mensagemMesFechado(const MesBanco& mes) {
    return QStringLiteral("O mês %1 do banco de horas já está fechado.").arg(mes.texto());
}
inline QString mensagemFuncionarioNaoEncontrado(const QString& matricula) {
    return QStringLiteral("Funcionário %1 não encontrado.").arg(matricula);
}
inline QString mensagemSemMotivo() {
    return QStringLiteral("Informe o motivo do lançamento.");
}

} // namespace cronvel::hourbank
