#include "razao.h"

#include <algorithm>
#include <limits>

namespace cronvel::hourbank {

namespace {

/// Minutes times a percentage, rounded half up.
int aplicarFator(int minutos, int fator) {
    return (minutos * fator + 50) / 100;
}

} // namespace

ApuracaoDia apurarDia(const RegraBanco& regra, const calc::DayResult& dia, int restanteMes, int autorizado) {
    ApuracaoDia a;
    if (!regra.ativo)
        return a;
    int espaco = regra.limiteDia > 0 ? regra.limiteDia : std::numeric_limits<int>::max();
    if (restanteMes >= 0)
        espaco = std::min(espaco, restanteMes);
    int pagoAutorizado = regra.naoAutorizadaAoBanco ? std::max(0, autorizado) : 0;

    auto tomar = [&](int minutos, int fator, int& aoBanco) {
        if (regra.naoAutorizadaAoBanco) {
            const int autorizados = std::min(minutos, pagoAutorizado);
            pagoAutorizado -= autorizados;
            minutos -= autorizados;
            if (fator == 0)
                fator = 100;
        }
        if (minutos <= 0 || fator <= 0 || espaco <= 0)
            return;
        const int credito = aplicarFator(minutos, fator);
        if (credito <= espaco) {
            aoBanco = minutos;
            a.credito += credito;
            espaco -= credito;
            return;
        }
        // Only what fits the limit goes to the bank; the band's other minutes stay paid.
        aoBanco = std::min(minutos, (espaco * 100 + fator / 2) / fator);
        a.credito += espaco;
        espaco = 0;
    };
    for (int i = 0; i < 9; ++i)
        tomar(dia.faixas[i], regra.fator[i], a.aoBanco[i]);
    for (int i = 0; i < 9; ++i)
        tomar(dia.faixasNoturnas[i], regra.fatorNoturno[i], a.aoBancoNoturno[i]);

    const bool comBatidas = dia.ponto.startsWith(QStringLiteral(" - "));
    if (comBatidas ? regra.debitaAtraso : regra.debitaFalta)
        a.debito = dia.falta;
    return a;
}

int Razao::vencerAte(const QDate& data) {
    int vencido = 0;
    while (!m_lotes.isEmpty() && m_lotes.first().vence <= data) {
        vencido += m_lotes.first().restante;
        m_lotes.removeFirst();
    }
    // Lots open in date order expire in that order too, except a later manual credit's (same validity):
    // catch any left behind.
    for (auto it = m_lotes.begin(); it != m_lotes.end();) {
        if (it->vence <= data) {
            vencido += it->restante;
            it = m_lotes.erase(it);
        } else {
            ++it;
        }
    }
    return vencido;
}

void Razao::creditar(const QDate& data, int minutos) {
    const int quitado = std::min(m_divida, minutos);
    m_divida -= quitado;
    minutos -= quitado;
    if (minutos <= 0)
        return;
    if (!m_lotes.isEmpty() && m_lotes.last().origem == data)
        m_lotes.last().restante += minutos;
    else
        m_lotes.append({data, data.addMonths(m_validade), minutos});
}

void Razao::debitar(int minutos) {
    while (minutos > 0 && !m_lotes.isEmpty()) {
        LoteCredito& lote = m_lotes.first();
        const int usado = std::min(minutos, lote.restante);
        lote.restante -= usado;
        minutos -= usado;
        if (lote.restante == 0)
            m_lotes.removeFirst();
    }
    m_divida += minutos;
}

void Razao::lancar(MovimentoDia& m) {
    m.vencido = vencerAte(m.data);
    creditar(m.data, m.credito + std::max(0, m.ajuste));
    m_divida -= std::min(m_divida, m.descontado);
    const bool abriu = !m_lotes.isEmpty() && m_lotes.last().origem == m.data;
    debitar(m.debitoDescoberto() + m.folga + std::max(0, -m.ajuste) + m.pago);
    m.vencimento = abriu ? m.data.addMonths(m_validade) : QDate();
    m.saldo = saldo();
}

int Razao::saldo() const {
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
        while (!razao.lotes().isEmpty()) {
            QDate proxima = razao.lotes().first().vence;
            for (const LoteCredito& lote : razao.lotes())
                proxima = std::min(proxima, lote.vence);
            if (proxima >= limite)
                return;
            MovimentoDia vencimento;
            vencimento.data = proxima;
            razao.lancar(vencimento);
            saida.append(vencimento);
        }
    };
    for (const MovimentoDia& m : movimentos) {
        if (m.data > ate)
            break;
        vencerAntes(m.data);
        MovimentoDia lancado = m;
        razao.lancar(lancado);
        saida.append(lancado);
    }
    vencerAntes(ate.addDays(1));
    return saida;
}

SaldoMes resumirMes(const RegraBanco& regra, const QList<MovimentoDia>& reproduzidos, const MesBanco& mes) {
    SaldoMes s;
    s.mes = mes;
    s.inicio = inicioDoMes(mes, regra.diaFechamento);
    s.fim = fimDoMes(mes, regra.diaFechamento);
    for (const MovimentoDia& m : reproduzidos) {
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
    const int absoluto = std::min(std::abs(minutos), 999 * 60 + 59);
    return QStringLiteral("%1:%2")
        .arg(absoluto / 60, 3, 10, QLatin1Char('0'))
        .arg(absoluto % 60, 2, 10, QLatin1Char('0'));
}

QString situacaoSaldo(int minutos) {
    return minutos < 0 ? QStringLiteral("D") : QStringLiteral("C");
}

} // namespace cronvel::hourbank
