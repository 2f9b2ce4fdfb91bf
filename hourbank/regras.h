#pragma once

#include "calc/parametros.h"

#include "core/storage/registro.h"

#include <QDate>
#include <QString>

#include <optional>

namespace cronvel::hourbank {

using calc::PorTipoEFaixa;

/// The hour-bank rules of one parameter set (the BANCO... fields of PARAMETR).
struct RegraBanco {
    bool ativo = false;                ///< BANCOHORAS
    PorTipoEFaixa<int> fator{};        ///< BANCOFATORtFb: percent credited per overtime minute; 0 stays paid
    PorTipoEFaixa<int> fatorNoturno{}; ///< BANCOFATNOTtFb: the same for night overtime
    bool debitaFalta = false;          ///< BANCOFALTA: a day's absence without punches debits the bank
    bool debitaAtraso = false;         ///< BANCOATRASO: time owed on a day with punches debits the bank
    int limiteDia = 0;                 ///< BANCOLIMITEDIA: most bank minutes credited a day; 0 no limit
    int limiteMes = 0;                 ///< BANCOLIMITEMES: most bank minutes credited a bank month; 0 none
    int validadeMeses = 6;             ///< BANCOVALIDADE: 1, 6 or 12 months until a credit expires
    int diaFechamento = 0;             ///< BANCOFECHAMENTO: last day of the bank month; 0 the calendar's
    bool zerarNoFechamento = false;    ///< BANCOZERAR: a closing pays the credit and discounts the debit
    bool naoAutorizadaAoBanco = false; ///< BANCONAOAUTORIZADA: overtime not authorised goes to the bank
};

/// The rules as stored in a PARAMETR row. Missing fields leave the bank off; a validity other than 1 or 12
/// months is 6 months (CLT art. 59 §5, the individual agreement); a closing day outside 1..31 is 0.
RegraBanco lerRegraBanco(const storage::Registro& parametr);

/// Minutes typed "[+-]N" or "[+-]hh:mm" (a manual movement); nothing for any other text.
std::optional<int> lerMinutosComSinal(const QString& texto);

/// Minutes of a limit typed "hh:mm" or "hhh:mm"; 0 (no limit) when blank or unreadable.
int lerLimite(const QString& texto);

/// A bank month: the month whose closing date falls in it, shown "mm/aaaa" and stored as "aaaa/mm".
struct MesBanco {
    int ano = 0;
    int mes = 0;

    bool valido() const { return ano > 0 && mes >= 1 && mes <= 12; }
    /// "aaaa/mm", BHORAS.PERIODO.
    QString chave() const;
    /// "mm/aaaa", as typed and printed.
    QString texto() const;
    MesBanco seguinte() const;
    MesBanco anterior() const;
    auto operator<=>(const MesBanco&) const = default;
};

/// "mm/aaaa" or "aaaa/mm" read back; an invalid month when it is neither.
MesBanco lerMesBanco(const QString& texto);

/// The closing date of `mes` with closing day `dia` (0, or past the month's end: the month's last day).
QDate fimDoMes(const MesBanco& mes, int diaFechamento);
/// The first date of `mes`: the day after the previous month's closing date.
QDate inicioDoMes(const MesBanco& mes, int diaFechamento);
/// The bank month that holds `data`.
MesBanco mesDaData(const QDate& data, int diaFechamento);

} // namespace cronvel::hourbank
