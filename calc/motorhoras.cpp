#include "motorhoras.h"

#include <algorithm>
#include <climits>

namespace cronvel::calc {

namespace {

constexpr int umDia = 24 * 60;
constexpr int meioDia = 12 * 60;
// The night window is fixed at 22:00 to 05:00, whatever the stored night fields say.
constexpr int inicioNoite = 22 * 60;
constexpr int fimNoite = 5 * 60;

QString nomeDoDia(int semana) {
    static const char* const nomes[7] = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    return QString::fromUtf8(nomes[semana]);
}

/// Divides `valor` by three band widths into out[0..2]; what exceeds the three widths stays in no band.
void dividirEmFaixas(int valor, const int* larguras, int* faixas) {
    int resto = valor;
    for (int i = 0; i < 3; ++i) {
        faixas[i] = std::min(resto, larguras[i]);
        resto -= faixas[i];
    }
}

int sobreposicao(int x, int y, int inicio, int fim) {
    return std::max(0, std::min(y, fim) - std::max(x, inicio));
}

/// The computation of one employee's period: the state that lives across dates.
class CalculoFuncionario {
public:
    CalculoFuncionario(const EntradaCalculo& entrada, ResultadoPeriodo& saida)
        : m_e(entrada), m_p(entrada.parametros), m_saida(saida),
          m_rotulos(std::make_shared<const RotulosFaixas>(entrada.parametros.rotulos)) {}

    Status executar();

private:
    void calcularDia(const DaySchedule& dia, bool primeiroDia);
    void tomarBatidas(const DaySchedule& dia, bool primeiroDia);
    void registrarBatida(const Batida& batida, int base, const DaySchedule& dia);
    void dividirIntervalo(int entrada, int saida, const DaySchedule& dia);
    void somarPedaco(int x, int y, bool extra);
    void semBatidas(const DaySchedule& dia);
    void faltaComBatidas(const DaySchedule& dia);
    void observacaoECompensacao(const DaySchedule& dia);
    void aplicarTolerancias();
    void dividirFaixas(const DaySchedule& dia);
    void emitir(const DaySchedule& dia);
    void fecharSemana();
    void somarTotais(const DayResult& r);
    void fecharTotais();

    const EntradaCalculo& m_e;
    const Parametros& m_p;
    ResultadoPeriodo& m_saida;
    std::shared_ptr<const RotulosFaixas> m_rotulos;
    qsizetype m_proxima = 0; ///< next unconsumed punch

    // Working state of one date.
    DayResult m_dia;
    bool m_aguardandoSaida = false;
    int m_anterior = 0;
    int m_entrada = 0;
    int m_janelaInicio = 0;
    int m_janelaFim = 0;

    int m_semanaExtra = 0;
    int m_semanaNoturna = 0;
    qsizetype m_ultimoDaSemana = -1; ///< last reported row of the running week
};

Status CalculoFuncionario::executar() {
    m_saida.totais.matricula = m_e.funcionario.matricula;
    m_saida.totais.ponto = QStringLiteral("TOTAIS");
    m_saida.totais.rotulos = m_rotulos;
    for (QDate d = m_e.inicio; d <= m_e.fim; d = d.addDays(1)) {
        const auto dia = m_e.horarios->resolver(d);
        if (!dia)
            return Status::falha(dia.erro());
        calcularDia(dia.valor(), d == m_e.inicio);
        if (dia->incluido) {
            aplicarTolerancias();
            dividirFaixas(dia.valor());
            emitir(dia.valor());
        }
        if (m_p.acumulo == Acumulo::Semanal && (diaSemana(d) == Sabado || d == m_e.fim))
            fecharSemana();
    }
    fecharTotais();
    return {};
}

void CalculoFuncionario::calcularDia(const DaySchedule& dia, bool primeiroDia) {
    m_dia = DayResult{};
    m_dia.ponto.reserve(48);
    m_aguardandoSaida = false;

    while (m_proxima < m_e.batidas.size() && m_e.batidas[m_proxima].dia < dia.data)
        ++m_proxima; // punches before the period's dates belong to no day
    if (m_proxima < m_e.batidas.size() && m_e.batidas[m_proxima].dia == dia.data) {
        tomarBatidas(dia, primeiroDia);
        faltaComBatidas(dia);
    } else {
        semBatidas(dia);
    }
    observacaoECompensacao(dia);
}

void CalculoFuncionario::tomarBatidas(const DaySchedule& dia, bool primeiroDia) {
    const auto& marcas = dia.minutosMarca;
    int limite = 23 * 60 + 59;
    bool alcancaProximo = false;
    if (dia.trabalho) {
        const bool doisPeriodos = marcas[2] >= 0 && marcas[3] >= 0;
        const int fim = (doisPeriodos ? marcas[3] : marcas[1]) + m_p.horasFim;
        alcancaProximo = dia.periodos.atravessaMeiaNoite || fim >= umDia;
        limite = fim % umDia;
    }
    const QList<Batida>& batidas = m_e.batidas;
    if (primeiroDia && marcas[0] > meioDia) {
        // Early punches of the first date close the night shift of the day before the period.
        const int corte = ((marcas[0] - m_p.horasFim) % umDia + umDia) % umDia;
        while (m_proxima < batidas.size() && batidas[m_proxima].dia == dia.data &&
               batidas[m_proxima].minuto <= corte)
            ++m_proxima;
    }
    while (m_proxima < batidas.size() && batidas[m_proxima].dia == dia.data)
        registrarBatida(batidas[m_proxima++], 0, dia);
    if (!alcancaProximo)
        return;
    const QDate seguinte = dia.data.addDays(1);
    while (m_proxima < batidas.size() && batidas[m_proxima].dia == seguinte &&
           batidas[m_proxima].minuto <= limite)
        registrarBatida(batidas[m_proxima++], umDia, dia);
}

void CalculoFuncionario::registrarBatida(const Batida& batida, int base, const DaySchedule& dia) {
    int t = base + batida.minuto;
    for (int i = 0; i < 4; ++i) {
        const int marca = dia.minutosMarca[i];
        if (marca >= 0 && batida.minuto >= marca - m_p.tolerancias[i] && batida.minuto <= marca + m_p.tolerancias[i])
            t = base + marca;
    }
    if (m_aguardandoSaida && t - m_anterior <= m_p.intervaloDuasBatidas)
        return;
    m_dia.ponto += QLatin1String(" - ");
    m_dia.ponto += batida.hora;
    if (m_aguardandoSaida) {
        // The pair takes the night window of the night before the date when it touches it.
        const bool janelaCedo = t >= -2 * 60 && m_entrada <= fimNoite;
        m_janelaInicio = janelaCedo ? inicioNoite - umDia : inicioNoite;
        m_janelaFim = janelaCedo ? fimNoite : fimNoite + umDia;
        dividirIntervalo(m_entrada, t, dia);
    } else {
        m_entrada = t;
    }
    m_aguardandoSaida = !m_aguardandoSaida;
    m_anterior = t;
}

void CalculoFuncionario::dividirIntervalo(int entrada, int saida, const DaySchedule& dia) {
    struct Zona {
        int limite;
        bool extra;
        bool conta;
    };
    const Periodos& p = dia.periodos;
    Zona zonas[5];
    int n = 0;
    if (p.doisPeriodos) {
        zonas[n++] = {p.e2, true, m_p.extraDepois};
        zonas[n++] = {p.s2, false, true};
        zonas[n++] = {p.e1, true, m_p.extraEntre};
    } else {
        zonas[n++] = {p.e1, true, m_p.extraDepois};
    }
    zonas[n++] = {p.s1, false, true};
    zonas[n++] = {INT_MIN, true, m_p.extraAntes};

    int s = saida;
    for (int i = 0; i < n; ++i) {
        const Zona& z = zonas[i];
        const int x = std::max(entrada, z.limite);
        if (z.conta && s > x)
            somarPedaco(x, s, z.extra);
        s = std::min(s, z.limite);
        if (entrada >= z.limite)
            break;
    }
}

void CalculoFuncionario::somarPedaco(int x, int y, bool extra) {
    const int duracao = y - x;
    const int noite = m_p.separarNoturna ? sobreposicao(x, y, m_janelaInicio, m_janelaFim) : 0;
    if (extra) {
        m_dia.extra += duracao - noite;
        m_dia.extraNoturno += noite;
    } else if (m_e.noturnoNoHorario) {
        m_dia.trabalhado += duracao - noite;
        m_dia.noturno += noite; // WN for now; night overtime is added when the row is emitted
    } else {
        m_dia.trabalhado += duracao;
    }
}

void CalculoFuncionario::semBatidas(const DaySchedule& dia) {
    if (dia.trabalho) {
        m_dia.ponto = QStringLiteral("Falta");
        m_dia.falta = dia.previsto;
    } else {
        m_dia.ponto = dia.feriado ? QStringLiteral("Feriado") : nomeDoDia(diaSemana(dia.data));
    }
}

void CalculoFuncionario::faltaComBatidas(const DaySchedule& dia) {
    if (m_dia.trabalhado < dia.previsto) {
        const int feito = m_dia.trabalhado + (m_p.separarNoturna ? m_dia.noturno : 0);
        m_dia.falta = std::max(0, dia.previsto - feito);
    }
    if (m_dia.ponto.isEmpty())
        m_dia.ponto = dia.flagOrigem && dia.trabalho ? QStringLiteral("Falta") : QString();
    if (m_dia.ponto.isEmpty() || (!dia.trabalho && m_dia.ponto == QLatin1String("Falta")))
        m_dia.ponto = nomeDoDia(diaSemana(dia.data));
}

void CalculoFuncionario::observacaoECompensacao(const DaySchedule& dia) {
    const auto obs = m_e.observacoes.constFind(dia.data);
    if (obs != m_e.observacoes.constEnd()) {
        m_dia.nota = obs->texto;
        if (obs->abona) {
            m_dia.falta = 0;
            m_dia.atraso = 0;
        } else {
            m_dia.falta = m_dia.falta > obs->faltas ? m_dia.falta - obs->faltas : 0;
        }
    }
    if (m_p.compensarFaltaComExtra && m_dia.extra + m_dia.extraNoturno > 0 && m_dia.falta > 0) {
        const int daNoturna = std::min(m_dia.extraNoturno, m_dia.falta);
        m_dia.extraNoturno -= daNoturna;
        m_dia.falta -= daNoturna;
        m_dia.trabalhado += daNoturna;
        if (m_dia.extra > 0 && m_dia.falta > 0) {
            const int daExtra = std::min(m_dia.extra, m_dia.falta);
            m_dia.extra -= daExtra;
            m_dia.falta -= daExtra;
            m_dia.trabalhado += daExtra;
        }
    }
}

void CalculoFuncionario::aplicarTolerancias() {
    if (m_dia.falta <= m_p.toleraFalta)
        m_dia.falta = 0;
    if (m_dia.extra <= m_p.toleraExtra)
        m_dia.extra = 0;
    if (m_dia.extraNoturno <= m_p.toleraExtra)
        m_dia.extraNoturno = 0;
}

void CalculoFuncionario::dividirFaixas(const DaySchedule& dia) {
    switch (m_p.acumulo) {
    case Acumulo::Diario: {
        const int base = indiceFaixa(dia.tipoExtra, 1);
        dividirEmFaixas(m_dia.extra, &m_p.larguras[base], &m_dia.faixas[base]);
        dividirEmFaixas(m_dia.extraNoturno, &m_p.largurasNoturnas[base], &m_dia.faixasNoturnas[base]);
        break;
    }
    case Acumulo::Semanal:
        m_semanaExtra += m_dia.extra;
        m_semanaNoturna += m_dia.extraNoturno;
        break;
    case Acumulo::Mensal:
        break;
    }
}

void CalculoFuncionario::emitir(const DaySchedule& dia) {
    m_dia.matricula = m_e.funcionario.matricula;
    m_dia.data = dia.data;
    m_dia.marcador = dia.marcador;
    m_dia.noturno += m_dia.extraNoturno;
    m_dia.rotulos = m_rotulos;
    somarTotais(m_dia);
    m_saida.dias.append(m_dia);
    m_ultimoDaSemana = m_saida.dias.size() - 1;
}

void CalculoFuncionario::fecharSemana() {
    // The week's bands go on its Saturday or the period's last date; when that date is not reported,
    // on the week's last reported row, so that no week's overtime leaks into the next one.
    if (m_ultimoDaSemana >= 0 && (m_semanaExtra > 0 || m_semanaNoturna > 0)) {
        DayResult& linha = m_saida.dias[m_ultimoDaSemana];
        int faixas[3];
        int noturnas[3];
        dividirEmFaixas(m_semanaExtra, &m_p.larguras[0], faixas);
        dividirEmFaixas(m_semanaNoturna, &m_p.largurasNoturnas[0], noturnas);
        for (int i = 0; i < 3; ++i) {
            linha.faixas[i] += faixas[i];
            linha.faixasNoturnas[i] += noturnas[i];
            m_saida.totais.faixas[i] += faixas[i];
            m_saida.totais.faixasNoturnas[i] += noturnas[i];
        }
    }
    m_semanaExtra = 0;
    m_semanaNoturna = 0;
    m_ultimoDaSemana = -1;
}

void CalculoFuncionario::somarTotais(const DayResult& r) {
    DayResult& t = m_saida.totais;
    t.trabalhado += r.trabalhado;
    t.extra += r.extra;
    t.atraso += r.atraso;
    t.falta += r.falta;
    t.noturno += r.noturno;
    t.extraNoturno += r.extraNoturno;
    for (int i = 0; i < 9; ++i) {
        t.faixas[i] += r.faixas[i];
        t.faixasNoturnas[i] += r.faixasNoturnas[i];
    }
}

void CalculoFuncionario::fecharTotais() {
    if (m_p.acumulo != Acumulo::Mensal)
        return;
    DayResult& t = m_saida.totais;
    t.faixas.fill(0);
    t.faixasNoturnas.fill(0);
    dividirEmFaixas(t.extra, &m_p.larguras[0], &t.faixas[0]);
    dividirEmFaixas(t.extraNoturno, &m_p.largurasNoturnas[0], &t.faixasNoturnas[0]);
}

} // namespace

Resultado<ResultadoPeriodo> MotorHoras::calcular(const EntradaCalculo& entrada) {
    ResultadoPeriodo saida;
    if (Status s = CalculoFuncionario(entrada, saida).executar(); !s)
        return Resultado<ResultadoPeriodo>::falha(s.erro());
    const DayResult& t = saida.totais;
    m_totais.trabalhado += t.trabalhado;
    m_totais.extra += t.extra;
    m_totais.atraso += t.atraso;
    m_totais.falta += t.falta;
    m_totais.noturno += t.noturno;
    m_totais.extraNoturno += t.extraNoturno;
    return saida;
}

QString textoDuracao(int minutos, int digitosHora) {
    const QChar sinal = minutos < 0 ? QLatin1Char('-') : QChar();
    const int absoluto = std::abs(minutos);
    QString texto = QStringLiteral("%1:%2")
                        .arg(absoluto / 60, digitosHora, 10, QLatin1Char('0'))
                        .arg(absoluto % 60, 2, 10, QLatin1Char('0'));
    return sinal.isNull() ? texto : sinal + texto;
}

} // namespace cronvel::calc
