#pragma once

#include "regras.h"

#include "calc/motorhoras.h"

#include <QDate>
#include <QList>
#include <QString>

namespace cronvel::hourbank {

/// Index of a band in a credit's composition: 0..8 the day bands (calc::indiceFaixa), 9..17 the night
/// bands; semFaixa for credit that came from no band (a manual adjustment, or a row kept before the bands
/// were recorded).
inline constexpr int semFaixa = -1;
inline constexpr int faixaNoturna(int indice) {
    return 9 + indice;
}

/// A piece of bank credit and the band it came from: `banco` minutes credited for `extra` minutes of that
/// band's overtime (they differ by the band's factor; equal for semFaixa).
struct ParcelaCredito {
    int faixa = semFaixa;
    int banco = 0;
    int extra = 0;
    bool operator==(const ParcelaCredito&) const = default;
};
using Composicao = QList<ParcelaCredito>;

/// A composition as DIABANCO.FAIXAS keeps it, "faixa:banco:extra" joined by ";", and back (an unreadable
/// piece is left out).
QString textoComposicao(const Composicao& c);
Composicao lerComposicao(const QString& texto);
/// The same composition with pieces of one band joined, in band order (semFaixa last).
Composicao somarPorFaixa(const Composicao& c);

/// What one computed date gives the bank: the bank minutes credited (after the band factors and the
/// limits), the overtime minutes of each band that went to the bank (the rest stays paid) and the minutes
/// debited.
struct ApuracaoDia {
    int credito = 0;
    PorTipoEFaixa<int> aoBanco{};        ///< overtime minutes of each band taken by the bank
    PorTipoEFaixa<int> aoBancoNoturno{}; ///< night overtime minutes of each band taken by the bank
    int debito = 0;
    Composicao composicao; ///< the credit by band, in the order it was taken (sums to `credito`)
};

/// The bank's share of one computed date `dia`. Bands are taken in order (day bands 1 to 3, then night
/// bands 1 to 3), each at its factor, until the daily limit or what is left of the month's limit
/// (`restanteMes`, negative for none) is reached; what does not fit stays paid. With the rule
/// naoAutorizadaAoBanco, the first `autorizado` minutes of overtime stay paid and the rest goes to the
/// bank (at 100% in a band whose factor is 0); `autorizado` is ignored otherwise. The absence of a date
/// without punches is debited with debitaFalta, the time owed on a date with punches with debitaAtraso.
ApuracaoDia apurarDia(const RegraBanco& regra, const calc::DayResult& dia, int restanteMes,
                      int autorizado = 0);

/// One employee's bank on one date (a DIABANCO row): the movements by origin, in minutes. Computed
/// movements (credito, debito) are replaced when the date is computed again; the manual ones (ajuste,
/// folga) and those of a closing (pago, descontado) are kept.
struct MovimentoDia {
    QDate data;
    int credito = 0;    ///< overtime credited by the computation
    int debito = 0;     ///< absence or delay debited by the computation
    int ajuste = 0;     ///< manual adjustment, either sign
    QString motivo;     ///< reason of the manual adjustment
    int folga = 0;      ///< compensation day off taken from the credit
    int pago = 0;       ///< credit paid at a closing
    int descontado = 0; ///< debit discounted at a closing
    Composicao composicao; ///< the computed credit by band (DIABANCO.FAIXAS)
    // Worked out by the ledger:
    int vencido = 0;  ///< credit expired on this date, paid as overtime
    Composicao vencidoPorFaixa; ///< the expired credit by the band it came from
    Composicao pagoPorFaixa;    ///< the credit paid at a closing by the band it came from
    QDate vencimento; ///< when this date's credit expires (invalid when it credits nothing)
    int saldo = 0;    ///< balance after the date
    qint64 rowid = 0; ///< the stored DIABANCO row, 0 when there is none

    /// Whether the row carries any movement of its own (not only derived values).
    bool temMovimento() const {
        return credito || debito || ajuste || folga || pago || descontado || !motivo.isEmpty();
    }
    /// The debit the date's day off does not cover: a day off taken on a working day is the absence of
    /// that day, paid with credit instead of debited again.
    int debitoDescoberto() const { return debito > folga ? debito - folga : 0; }
    /// The net change of the balance on this date.
    int liquido() const {
        return credito + ajuste - debitoDescoberto() - folga - pago + descontado - vencido;
    }
};

/// A credit still open: what is left of it, the date it expires on and what is left by band (used
/// from the front: a date's credit is used in the order it was taken, day bands before night bands,
/// a manual credit last).
struct LoteCredito {
    QDate origem;
    QDate vence;
    int restante = 0;
    Composicao parcelas;
};

/// An employee's bank replayed date by date. Credits open lots that expire after the rule's validity and
/// are used oldest first; a credit first pays what the bank owes; a debit first uses the open credits
/// and then leaves the bank owing.
class Razao {
public:
    explicit Razao(int validadeMeses) : m_validade(validadeMeses) {}

    /// Expires every lot due on or before `data`: the minutes that expire, removed from the balance.
    int vencerAte(const QDate& data);
    /// Applies the movements of `m` (after expiring what was due), filling its derived fields.
    void lancar(MovimentoDia& m);

    int saldo() const;
    const QList<LoteCredito>& lotes() const { return m_lotes; }
    /// Credit still open that expires from `de` to `ate`, both included.
    int vencendoEntre(const QDate& de, const QDate& ate) const;

private:
    void creditar(const QDate& data, const Composicao& parcelas);
    /// Uses `minutos` of the open credit, oldest first; what it used, by band. What no credit covers is
    /// owed.
    Composicao debitar(int minutos);
    int vencer(const QDate& data, Composicao& vencidas);

    int m_validade;
    QList<LoteCredito> m_lotes;
    int m_divida = 0;
};

/// The ledger of `movimentos` (in date order, one per date) up to `ate`: the same rows with their derived
/// fields filled, and a row added on each date a credit expires that has no row of its own.
QList<MovimentoDia> reproduzir(const RegraBanco& regra, const QList<MovimentoDia>& movimentos,
                               const QDate& ate);

/// The totals of a bank month, as its BHORAS row keeps them.
struct SaldoMes {
    MesBanco mes;
    QDate inicio;
    QDate fim;
    int saldoInicial = 0;
    int creditos = 0;
    int debitos = 0; ///< debits not covered by a day off
    int ajustes = 0;
    int folgas = 0;
    int vencidos = 0;
    int pagos = 0;
    int descontados = 0;
    int saldoFinal = 0;
};

/// The month `mes` of a ledger already reproduced (reproduzir) at least up to the month's end.
SaldoMes resumirMes(const RegraBanco& regra, const QList<MovimentoDia>& reproduzidos, const MesBanco& mes);

/// "hhh:mm" of the absolute value of `minutos` (BHORAS.SALDO, ARQUIVO.SALDOATUAL), at most "999:59".
QString textoSaldo(int minutos);
/// "C" for a credit (or nothing), "D" for a debit.
QString situacaoSaldo(int minutos);

} // namespace cronvel::hourbank
