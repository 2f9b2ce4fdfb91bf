/*
 * Turns the hour bank ledger into payroll adjustments. folhaDoPeriodo sums, over one period of a
 * ledger already reproduced, several things: the overtime credited per band, the debit, the
 * expired and paid credit per band, and the discount. aplicarNaFolha moves those minutes between
 * the export's events, whose totals are held as fractions of a day. BancoDaFolha::ajustar runs
 * both for each employee whose parameter set has the bank.
 */
#include "folha.h"

#include <algorithm>

namespace cronvel::hourbank {

namespace {

// Export totals are in days, and minutes convert through 1440 per day.
constexpr double minutosPorDia = 24 * 60;

int emMinutos(double dias) {
    return qRound(dias * minutosPorDia);
}

// Takes minutes out of a day total, never going below zero: 0.5 day (720 minutes) minus 800
// minutes gives 0, not a negative total.
void tirar(double& dias, int minutos) {
    dias = std::max(0, emMinutos(dias) - minutos) / minutosPorDia;
}

void somar(double& dias, int minutos) {
    dias = (emMinutos(dias) + minutos) / minutosPorDia;
}

/// Type (1..3) and band (1..3) of a PorTipoEFaixa index.
int tipoDe(int indice) {
    // Index 0 is type 1, band 1, and index 5 is type 2, band 3.
    return indice / 3 + 1;
}
int faixaDe(int indice) {
    return indice % 3 + 1;
}

} // namespace

FolhaBanco folhaDoPeriodo(const QList<MovimentoDia>& reproduzidos, const QDate& de, const QDate& ate) {
    FolhaBanco f;
    Composicao pago;
    for (const MovimentoDia& m : reproduzidos) {
        if (m.data < de || m.data > ate)
            continue;
        for (const ParcelaCredito& p : m.composicao) {
            // Bands 0..8 are the daytime ones and 9..17 the same nine at night. A part with any
            // other band is not counted as credit.
            if (p.faixa >= 0 && p.faixa < 9)
                f.aoBanco[p.faixa] += p.extra;
            else if (p.faixa >= 9 && p.faixa < 18)
                f.aoBancoNoturno[p.faixa - 9] += p.extra;
        }
        f.debitado += m.debito;
        // Expired credit and closing payouts are gathered in one Composicao, then combined per
        // band by somarPorFaixa.
        pago += m.vencidoPorFaixa;
        pago += m.pagoPorFaixa;
        f.descontado += m.descontado;
    }
    f.pago = somarPorFaixa(pago);
    return f;
}

void aplicarNaFolha(const FolhaBanco& folha, intake::TotaisExportacao& t) {
    using namespace intake;
    int diurnas = 0;
    int noturnas = 0;
    // Each band's credit leaves its own day and night event. It is also summed, so the overall
    // overtime events lose it once, after the loop.
    for (int i = 0; i < 9; ++i) {
        tirar(t.dias[eventoFaixa(false, tipoDe(i), faixaDe(i))], folha.aoBanco[i]);
        tirar(t.dias[eventoFaixa(true, tipoDe(i), faixaDe(i))], folha.aoBancoNoturno[i]);
        diurnas += folha.aoBanco[i];
        noturnas += folha.aoBancoNoturno[i];
    }
    tirar(t.dias[eventoExtras], diurnas);
    tirar(t.dias[eventoExtrasNoturnas], noturnas);
    tirar(t.dias[eventoFaltas], folha.debitado);
    // A payout whose band is outside 0..17 goes to the event without band, minute for minute.
    for (const ParcelaCredito& p : folha.pago) {
        if (p.faixa >= 0 && p.faixa < 9)
            somar(t.dias[eventoBancoPago(false, tipoDe(p.faixa), faixaDe(p.faixa))], p.extra);
        else if (p.faixa >= 9 && p.faixa < 18)
            somar(t.dias[eventoBancoPago(true, tipoDe(p.faixa - 9), faixaDe(p.faixa - 9))], p.extra);
        else
            somar(t.dias[eventoBancoPagoSemFaixa], p.extra);
    }
    somar(t.dias[eventoBancoDescontado], folha.descontado);
}

BancoDaFolha::BancoDaFolha(storage::Banco& empresa, Dialogo& dialogo)
    : m_banco(empresa), m_apuracao(empresa, dialogo) {}

Status BancoDaFolha::ajustar(const Periodo& periodo, QList<intake::TotaisExportacao>& totais) {
    LivroBanco livro(m_banco);
    bool algumComBanco = false;
    for (intake::TotaisExportacao& t : totais) {
        const auto regra = livro.regraDoFuncionario(t.matricula);
        if (!regra)
            return Status::falha(regra.erro());
        if (!regra->ativo)
            continue;
        // The run check is made once, at the first employee with the bank. An export where no
        // employee has the bank never needs it, and a refusal comes before any employee with the
        // bank is changed.
        if (!algumComBanco && !m_apuracao.concluida())
            return Status::falha(mensagemBancoNaoAtualizado());
        algumComBanco = true;
        // Without prepararLote this LivroBanco reads DIABANCO for each employee from the start up
        // to the period's end, so the reproduction also sees earlier dates.
        const auto movimentos = livro.movimentos(t.matricula, periodo.fim);
        if (!movimentos)
            return Status::falha(movimentos.erro());
        aplicarNaFolha(folhaDoPeriodo(reproduzir(regra.valor(), movimentos.valor(), periodo.fim),
                                      periodo.inicio, periodo.fim),
                       t);
    }
    return {};
}

} // namespace cronvel::hourbank
