/*
 * Turns computed dates into bank credit and debit, and replays an employee's movements through a
 * ledger of expiring credit lots. apurarDia converts one computed date's overtime bands into
 * credit under the rule's factors and limits. Razao::lancar applies one date's movements in a
 * fixed order and fills the row's derived fields. reproduzir drives lancar over date-ordered rows
 * and inserts a row for each expiry that falls between them, and resumirMes totals one bank month
 * of the replayed rows. Each lot carries its composition, so expired and paid credit can still be
 * reported by the band it came from.
 */
#include "razao.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace cronvel::hourbank {

namespace {

/// Minutes times a percentage, rounded half up.
int aplicarFator(int minutos, int fator) {
    // Integer division truncates, so adding 50 first rounds half up: 45 minutes at 150% gives
    // (6750 + 50) / 100 = 68.
    return (minutos * fator + 50) / 100;
}

/// Takes `minutos` of bank credit from the front of `c`: what was taken. A piece cut in two keeps its
/// overtime minutes in proportion, rounded half up, so that both halves still add up to the whole.
Composicao tirarDaFrente(Composicao& c, int minutos) {
    Composicao tirado;
    while (minutos > 0 && !c.isEmpty()) {
        ParcelaCredito& p = c.first();
        // A piece no larger than what is still wanted is taken whole, with its extra unchanged;
        // only the last piece touched is ever split.
        if (p.banco <= minutos) {
            minutos -= p.banco;
            tirado.append(p);
            c.removeFirst();
            continue;
        }
        // Rounds p.extra * minutos / p.banco half up: taking 40 from a piece of 90 bank and 60
        // extra gives (4800 + 90) / 180 = 27 extra, leaving 50 and 33. The guard avoids dividing
        // by zero for a piece with no bank minutes.
        const int extra = p.banco > 0 ? (p.extra * minutos * 2 + p.banco) / (2 * p.banco) : 0;
        tirado.append({p.faixa, minutos, extra});
        p.banco -= minutos;
        p.extra -= extra;
        minutos = 0;
    }
    return tirado;
}

// Counts only the bank minutes of the pieces; their extra minutes play no part in balances.
int somaBanco(const Composicao& c) {
    int total = 0;
    for (const ParcelaCredito& p : c)
        total += p.banco;
    return total;
}

} // namespace

QString textoComposicao(const Composicao& c) {
    // Written and read for every credited date of every run: plain appends, no format strings.
    QString texto;
    // The reservation is only an estimate of about 12 characters per piece; the text still grows
    // past it when needed.
    texto.reserve(int(c.size()) * 12);
    for (const ParcelaCredito& p : c) {
        if (!texto.isEmpty())
            texto += QLatin1Char(';');
        texto += QString::number(p.faixa);
        texto += QLatin1Char(':');
        texto += QString::number(p.banco);
        texto += QLatin1Char(':');
        texto += QString::number(p.extra);
    }
    return texto;
}

Composicao lerComposicao(const QString& texto) {
    Composicao c;
    if (texto.isEmpty())
        return c;
    for (const QStringView parte : QStringView(texto).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype a = parte.indexOf(QLatin1Char(':'));
        const qsizetype b = a < 0 ? -1 : parte.indexOf(QLatin1Char(':'), a + 1);
        // A piece needs exactly two colons, so "1:2" and "1:2:3:4" are both skipped; empty parts
        // between semicolons never reach here.
        if (b < 0 || parte.indexOf(QLatin1Char(':'), b + 1) >= 0)
            continue;
        bool ok[3] = {};
        const ParcelaCredito p{parte.left(a).toInt(&ok[0]), parte.mid(a + 1, b - a - 1).toInt(&ok[1]),
                               parte.mid(b + 1).toInt(&ok[2])};
        // The band must lie in semFaixa..17 and the piece must credit something:
        // "0:68:45;-1:30:30" reads two pieces, while "18:5:5" and "2:0:0" read none.
        if (ok[0] && ok[1] && ok[2] && p.faixa >= semFaixa && p.faixa < 18 && p.banco > 0 && p.extra >= 0)
            c.append(p);
    }
    return c;
}

Composicao somarPorFaixa(const Composicao& c) {
    Composicao r;
    if (c.isEmpty())
        return r;
    // Passes 0 to 17 are the bands themselves; the extra pass 18 stands for semFaixa, so band-less
    // credit comes last. A band whose pieces add up to no bank minutes is left out.
    for (int faixa = 0; faixa <= 18; ++faixa) {
        const int alvo = faixa == 18 ? semFaixa : faixa;
        ParcelaCredito soma{alvo, 0, 0};
        for (const ParcelaCredito& p : c) {
            if (p.faixa == alvo) {
                soma.banco += p.banco;
                soma.extra += p.extra;
            }
        }
        if (soma.banco > 0)
            r.append(soma);
    }
    return r;
}

ApuracaoDia apurarDia(const RegraBanco& regra, const calc::DayResult& dia, int restanteMes, int autorizado) {
    ApuracaoDia a;
    if (!regra.ativo)
        return a;
    // The room for credit starts at the daily limit (unbounded when it is 0) and is cut to what is
    // left of the month; every band's credit then draws on this one shared room.
    int espaco = regra.limiteDia > 0 ? regra.limiteDia : std::numeric_limits<int>::max();
    if (restanteMes >= 0)
        espaco = std::min(espaco, restanteMes);
    // Only under naoAutorizadaAoBanco does `autorizado` matter: it becomes a pool of overtime
    // minutes, consumed band by band in the same order, that stays paid before anything reaches
    // the bank.
    int pagoAutorizado = regra.naoAutorizadaAoBanco ? std::max(0, autorizado) : 0;

    auto tomar = [&](int faixa, int minutos, int fator, int& aoBanco) {
        if (regra.naoAutorizadaAoBanco) {
            const int autorizados = std::min(minutos, pagoAutorizado);
            pagoAutorizado -= autorizados;
            minutos -= autorizados;
            // Under that rule a band with factor 0 still goes to the bank, at 100%, instead of
            // staying paid.
            if (fator == 0)
                fator = 100;
        }
        if (minutos <= 0 || fator <= 0 || espaco <= 0)
            return;
        int credito = aplicarFator(minutos, fator);
        if (credito <= espaco) {
            aoBanco = minutos;
        } else {
            // Only what fits the limit goes to the bank; the band's other minutes stay paid.
            aoBanco = std::min(minutos, (espaco * 100 + fator / 2) / fator);
            credito = espaco;
        }
        a.credito += credito;
        espaco -= credito;
        if (credito > 0)
            a.composicao.append({faixa, credito, aoBanco});
    };
    // All day bands 0..8 are taken before any night band, so a limit reached by day overtime
    // leaves the night overtime paid.
    for (int i = 0; i < 9; ++i)
        tomar(i, dia.faixas[i], regra.fator[i], a.aoBanco[i]);
    for (int i = 0; i < 9; ++i)
        tomar(faixaNoturna(i), dia.faixasNoturnas[i], regra.fatorNoturno[i], a.aoBancoNoturno[i]);

    // A ponto text that begins with " - " is taken as a date with punches, whose owed time is
    // debited only with debitaAtraso; any other text counts as an absence, debited only with
    // debitaFalta.
    const bool comBatidas = dia.ponto.startsWith(QStringLiteral(" - "));
    if (comBatidas ? regra.debitaAtraso : regra.debitaFalta)
        a.debito = dia.falta;
    return a;
}

int Razao::vencerAte(const QDate& data) {
    Composicao vencidas;
    return vencer(data, vencidas);
}

int Razao::vencer(const QDate& data, Composicao& vencidas) {
    int vencido = 0;
    // Lots open in date order expire in that order too, except a later manual credit's (same validity):
    // every lot is looked at.
    for (auto it = m_lotes.begin(); it != m_lotes.end();) {
        // Only the minutes and pieces still left in a due lot expire; whatever debits already used
        // from it is not counted again.
        if (it->vence <= data) {
            vencido += it->restante;
            vencidas += it->parcelas;
            it = m_lotes.erase(it);
        } else {
            ++it;
        }
    }
    return vencido;
}

void Razao::creditar(const QDate& data, const Composicao& parcelas) {
    Composicao resto = parcelas;
    // Credit first settles what the bank owes. The settled minutes come off the front of the
    // composition, so the new lot keeps the later bands.
    const int quitado = std::min(m_divida, somaBanco(resto));
    m_divida -= quitado;
    tirarDaFrente(resto, quitado);
    const int minutos = somaBanco(resto);
    if (minutos <= 0)
        return;
    // A second credit on the same date joins that date's lot, which keeps a single lot and a
    // single expiry per origin date.
    if (!m_lotes.isEmpty() && m_lotes.last().origem == data) {
        m_lotes.last().restante += minutos;
        m_lotes.last().parcelas += resto;
    } else {
        // QDate::addMonths clamps to the end of a shorter month: 31 August plus 6 months gives the
        // last day of February.
        m_lotes.append({data, data.addMonths(m_validade), minutos, resto});
    }
}

Composicao Razao::debitar(int minutos) {
    Composicao usado;
    // Lots are drawn from the front, in the order they were credited; a lot emptied by the debit
    // is removed and the next one is used.
    while (minutos > 0 && !m_lotes.isEmpty()) {
        LoteCredito& lote = m_lotes.first();
        const int daqui = std::min(minutos, lote.restante);
        lote.restante -= daqui;
        minutos -= daqui;
        usado += tirarDaFrente(lote.parcelas, daqui);
        if (lote.restante == 0)
            m_lotes.removeFirst();
    }
    // Whatever no lot covers stays as debt, to be settled first by later credits in creditar.
    m_divida += minutos;
    return usado;
}

void Razao::lancar(MovimentoDia& m) {
    Composicao vencidas;
    // Expiry comes first, so credit due on this date is gone before the date's own debits can use
    // it.
    m.vencido = vencer(m.data, vencidas);
    m.vencidoPorFaixa = somarPorFaixa(vencidas);
    // The computed credit by band as recorded; credit recorded without its bands has none.
    Composicao credito = m.composicao;
    if (somaBanco(credito) != m.credito)
        credito = m.credito > 0 ? Composicao{{semFaixa, m.credito, m.credito}} : Composicao{};
    if (m.ajuste > 0)
        credito.append({semFaixa, m.ajuste, m.ajuste});
    creditar(m.data, credito);
    // A discount made at a closing cancels owed debt, never more than is owed.
    m_divida -= std::min(m_divida, m.descontado);
    // Checked before the debits, which may empty the date's own lot, so the row still shows when
    // its credit would expire.
    const bool abriu = !m_lotes.isEmpty() && m_lotes.last().origem == m.data;
    // The uncovered debit, the day off and a negative adjustment all draw on open credit before
    // the payout does.
    debitar(m.debitoDescoberto() + m.folga + std::max(0, -m.ajuste));
    // A payout at a closing is also a debit, so it takes the oldest credit; the pieces it took are
    // kept by band.
    m.pagoPorFaixa = somarPorFaixa(debitar(m.pago));
    m.vencimento = abriu ? m.data.addMonths(m_validade) : QDate();
    m.saldo = saldo();
}

int Razao::saldo() const {
    // Open lots count at what is left of them; the result is negative while the bank owes minutes.
    int total = -m_divida;
    for (const LoteCredito& lote : m_lotes)
        total += lote.restante;
    return total;
}

int Razao::vencendoEntre(const QDate& de, const QDate& ate) const {
    int total = 0;
    for (const LoteCredito& lote : m_lotes)
        if (lote.vence >= de && lote.vence <= ate)
            total += lote.restante;
    return total;
}

QList<MovimentoDia> reproduzir(const RegraBanco& regra, const QList<MovimentoDia>& movimentos,
                               const QDate& ate) {
    Razao razao(regra.validadeMeses);
    QList<MovimentoDia> saida;
    saida.reserve(movimentos.size());
    // Expiries due before `limite` on dates of their own, each a row of its own.
    auto vencerAntes = [&](const QDate& limite) {
        // Repeats while the earliest open expiry falls before the limit. Each pass adds an empty
        // row on that date, and its lancar expires every lot due by then.
        while (!razao.lotes().isEmpty()) {
            QDate proxima = razao.lotes().first().vence;
            for (const LoteCredito& lote : razao.lotes())
                proxima = std::min(proxima, lote.vence);
            // The limit is exclusive, so expiries due on a movement's own date add no row and are
            // settled by that movement's lancar.
            if (proxima >= limite)
                return;
            MovimentoDia vencimento;
            vencimento.data = proxima;
            razao.lancar(vencimento);
            saida.append(vencimento);
        }
    };
    for (const MovimentoDia& m : movimentos) {
        // Movements must be in date order, because the first one past `ate` ends the replay.
        if (m.data > ate)
            break;
        vencerAntes(m.data);
        MovimentoDia lancado = m;
        razao.lancar(lancado);
        saida.append(lancado);
    }
    // Using ate + 1 makes expiries due on `ate` itself get their own rows.
    vencerAntes(ate.addDays(1));
    return saida;
}

SaldoMes resumirMes(const RegraBanco& regra, const QList<MovimentoDia>& reproduzidos, const MesBanco& mes) {
    SaldoMes s;
    s.mes = mes;
    s.inicio = inicioDoMes(mes, regra.diaFechamento);
    s.fim = fimDoMes(mes, regra.diaFechamento);
    for (const MovimentoDia& m : reproduzidos) {
        // Rows before the month only carry the balance forward: the last of them gives the opening
        // balance, which stays 0 when there is none.
        if (m.data < s.inicio) {
            s.saldoInicial = m.saldo;
            continue;
        }
        if (m.data > s.fim)
            break;
        s.creditos += m.credito;
        s.debitos += m.debitoDescoberto();
        s.ajustes += m.ajuste;
        s.folgas += m.folga;
        s.vencidos += m.vencido;
        s.pagos += m.pago;
        s.descontados += m.descontado;
    }
    s.saldoFinal =
        s.saldoInicial + s.creditos + s.ajustes - s.debitos - s.folgas - s.vencidos - s.pagos + s.descontados;
    return s;
}

QString textoSaldo(int minutos) {
    // The sign is dropped and shown by situacaoSaldo instead: -75 gives "001:15" with "D", and
    // 60000 is capped to "999:59".
    const int absoluto = std::min(std::abs(minutos), 999 * 60 + 59);
    return QStringLiteral("%1:%2")
        .arg(absoluto / 60, 3, 10, QLatin1Char('0'))
        .arg(absoluto % 60, 2, 10, QLatin1Char('0'));
}

QString situacaoSaldo(int minutos) {
    // A zero balance counts as credit.
    return minutos < 0 ? QStringLiteral("D") : QStringLiteral("C");
}

} // namespace cronvel::hourbank
