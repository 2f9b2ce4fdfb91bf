#include "motorhoras.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace cronvel::calc {

namespace {

constexpr int umDia = 24 * 60;
constexpr int meioDia = 12 * 60;

/// Day time is summed in sevenths of a minute, so that a reduced night minute (60/52.5 = 8/7 of a
/// minute) adds exactly 8 and every other minute 7; a column is rounded once, half up, per day.
constexpr int setimos = 7;
int arredondarSetimos(int valor) {
    return (2 * valor + setimos) / (2 * setimos);
}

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
          m_rotulos(std::make_shared<const RotulosFaixas>(entrada.parametros.rotulos)),
          m_inicioNoite(m_p.inicioNoite()), m_fimNoite(m_p.fimNoite()),
          m_fatorNoite(m_p.reduzHoraNoturna() ? 8 : setimos),
          m_medirNoite(m_p.separarNoturna || m_p.reduzHoraNoturna()),
          m_porMarcacao(m_p.toleranciaPorMarcacao()), m_prorrogar(m_medirNoite && m_p.prorrogarNoturno) {}

    Status executar();

private:
    void calcularDia(const DaySchedule& dia, bool primeiroDia);
    void tomarBatidas(const DaySchedule& dia, bool primeiroDia);
    void registrarBatida(const Batida& batida, int base, const DaySchedule& dia);
    bool repetida(int t) const;
    void parear(int t, const QString& hora, const DaySchedule& dia);
    void compararComMarcas(const DaySchedule& dia);
    void dividirIntervalo(int entrada, int saida, const DaySchedule& dia);
    void prorrogarNoite(const DaySchedule& dia);
    void somarPedaco(int x, int y, bool extra);
    void fecharColunas();
    void conferirIntervalo();
    void conferirInterjornada(const QDate& data);
    int previsto(const DaySchedule& dia) const;
    void semBatidas(const DaySchedule& dia);
    void faltaComBatidas(const DaySchedule& dia);
    void observacaoECompensacao(const DaySchedule& dia);
    void aplicarTolerancias();
    void dividirFaixas(const DaySchedule& dia);
    void emitir(const DaySchedule& dia);
    void fecharSemana();
    void avaliarDescanso(const DaySchedule& dia);
    void fecharDescanso();
    void somarTotais(const DayResult& r);
    void fecharTotais();

    const EntradaCalculo& m_e;
    const Parametros& m_p;
    ResultadoPeriodo& m_saida;
    std::shared_ptr<const RotulosFaixas> m_rotulos;
    const int m_inicioNoite;
    const int m_fimNoite;
    const int m_fatorNoite; ///< sevenths of a minute a night minute is worth
    const bool m_medirNoite;
    const bool m_porMarcacao;
    /// With the per-mark tolerance, the accepted punches of the day wait here until all are known.
    struct Aceita {
        int t;
        const QString* hora;
    };
    QList<Aceita> m_aceitas;
    const bool m_prorrogar;
    /// With the night extension, the day's pairs and their windows wait here until all are known.
    struct Par {
        int entrada, saida, janelaInicio, janelaFim;
    };
    QList<Par> m_pares;
    qsizetype m_proxima = 0; ///< next unconsumed punch

    // Working state of one date.
    DayResult m_dia;
    bool m_aguardandoSaida = false;
    int m_anterior = 0;
    int m_entrada = 0;
    int m_janelaInicio = 0;
    int m_janelaFim = 0;
    // The day's worked, night worked, overtime and night overtime in sevenths of a minute.
    int m_trabalhado7 = 0;
    int m_noturno7 = 0;
    int m_extra7 = 0;
    int m_extraNoturno7 = 0;
    int m_jornada = 0;        ///< clock minutes of the day's closed pairs
    int m_maiorIntervalo = 0; ///< the longest break between two of the day's pairs
    int m_ultimaSaida = 0;    ///< exit of the day's last closed pair, when m_temSaida
    bool m_temSaida = false;
    int m_primeiraEntrada = 0; ///< entry of the day's first closed pair, when m_temSaida
    qint64 m_saidaAnterior = -1; ///< last exit of the latest day with work, in minutes of the Julian calendar

    int m_semanaExtra = 0;
    int m_semanaNoturna = 0;
    qsizetype m_ultimoDaSemana = -1; ///< last reported row of the running week
    int m_dsrDia = 0;                ///< a day's rest: the schedule's weekly minutes over its work days
    bool m_semanaPerdeDsr = false;
    int m_semanaFeriados = 0;
};

Status CalculoFuncionario::executar() {
    m_saida.totais.matricula = m_e.funcionario.matricula;
    m_saida.totais.ponto = QStringLiteral("TOTAIS");
    m_saida.totais.rotulos = m_rotulos;
    if (m_p.dsr)
        m_dsrDia = m_e.horarios->descansoSemanal();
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
        if (m_p.dsr)
            avaliarDescanso(dia.valor());
        if (diaSemana(d) == Sabado || d == m_e.fim) {
            if (m_p.dsr)
                fecharDescanso();
            if (m_p.acumulo == Acumulo::Semanal)
                fecharSemana();
            m_ultimoDaSemana = -1;
        }
    }
    fecharTotais();
    return {};
}

void CalculoFuncionario::calcularDia(const DaySchedule& dia, bool primeiroDia) {
    m_dia = DayResult{};
    m_dia.ponto.reserve(48);
    m_aguardandoSaida = false;
    m_trabalhado7 = m_noturno7 = m_extra7 = m_extraNoturno7 = 0;
    m_jornada = m_maiorIntervalo = 0;
    m_temSaida = false;

    while (m_proxima < m_e.batidas.size() && m_e.batidas[m_proxima].dia < dia.data)
        ++m_proxima; // punches before the period's dates belong to no day
    if (m_proxima < m_e.batidas.size() && m_e.batidas[m_proxima].dia == dia.data) {
        tomarBatidas(dia, primeiroDia);
        fecharColunas();
        if (m_p.intervaloMinimo)
            conferirIntervalo();
        if (m_p.interjornada)
            conferirInterjornada(dia.data);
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
    m_aceitas.clear();
    m_pares.clear();
    while (m_proxima < batidas.size() && batidas[m_proxima].dia == dia.data)
        registrarBatida(batidas[m_proxima++], 0, dia);
    if (alcancaProximo) {
        const QDate seguinte = dia.data.addDays(1);
        while (m_proxima < batidas.size() && batidas[m_proxima].dia == seguinte &&
               batidas[m_proxima].minuto <= limite)
            registrarBatida(batidas[m_proxima++], umDia, dia);
    }
    if (m_porMarcacao)
        compararComMarcas(dia);
    if (m_prorrogar)
        prorrogarNoite(dia);
}

void CalculoFuncionario::registrarBatida(const Batida& batida, int base, const DaySchedule& dia) {
    int t = base + batida.minuto;
    if (m_porMarcacao) {
        // Duplicates go by the punched time; the parity they leave is the one pairing will see.
        if (!repetida(t)) {
            m_aceitas.append({t, &batida.hora});
            m_aguardandoSaida = !m_aguardandoSaida;
            m_anterior = t;
        }
        return;
    }
    for (int i = 0; i < 4; ++i) {
        const int marca = dia.minutosMarca[i];
        if (marca >= 0 && batida.minuto >= marca - m_p.tolerancias[i] && batida.minuto <= marca + m_p.tolerancias[i])
            t = base + marca;
    }
    if (!repetida(t))
        parear(t, batida.hora, dia);
}

bool CalculoFuncionario::repetida(int t) const {
    return m_aguardandoSaida && t - m_anterior <= m_p.intervaloDuasBatidas;
}

void CalculoFuncionario::parear(int t, const QString& hora, const DaySchedule& dia) {
    m_dia.ponto += QLatin1String(" - ");
    m_dia.ponto += hora;
    if (m_aguardandoSaida) {
        // The pair takes the night window of the night before the date when it touches it.
        const bool janelaCedo = t >= m_inicioNoite - umDia && m_entrada <= m_fimNoite;
        m_janelaInicio = janelaCedo ? m_inicioNoite - umDia : m_inicioNoite;
        m_janelaFim = janelaCedo ? m_fimNoite : m_fimNoite + umDia;
        if (m_prorrogar)
            m_pares.append({m_entrada, t, m_janelaInicio, m_janelaFim});
        else
            dividirIntervalo(m_entrada, t, dia);
        m_jornada += t - m_entrada;
        if (!m_temSaida)
            m_primeiraEntrada = m_entrada;
        m_ultimaSaida = t;
        m_temSaida = true;
    } else {
        if (m_temSaida)
            m_maiorIntervalo = std::max(m_maiorIntervalo, t - m_ultimaSaida);
        m_entrada = t;
    }
    m_aguardandoSaida = !m_aguardandoSaida;
    m_anterior = t;
}

void CalculoFuncionario::compararComMarcas(const DaySchedule& dia) {
    // CLT art. 58 §1: when each punch is within the per-mark tolerance of its mark and the differences
    // add up to no more than the daily limit, the day counts as punched on its marks; otherwise every
    // difference counts in full. A day whose punches do not match its marks one to one has nothing
    // to compare, so it counts in full too.
    const Periodos& p = dia.periodos;
    const int marcas[4] = {p.s1, p.e1, p.s2, p.e2};
    const qsizetype quantas = dia.trabalho ? (p.doisPeriodos ? 4 : 2) : 0;
    bool tolerado = quantas > 0 && m_aceitas.size() == quantas;
    int soma = 0;
    for (qsizetype i = 0; tolerado && i < quantas; ++i) {
        const int diferenca = std::abs(m_aceitas[i].t - marcas[i]);
        soma += diferenca;
        tolerado = diferenca <= m_p.toleranciaMarcacao && soma <= m_p.toleranciaDiaria;
    }
    m_aguardandoSaida = false;
    for (qsizetype i = 0; i < m_aceitas.size(); ++i)
        parear(tolerado ? marcas[i] : m_aceitas[i].t, *m_aceitas[i].hora, dia);
}

void CalculoFuncionario::prorrogarNoite(const DaySchedule& dia) {
    // Súmula 60 TST: when the day's work covers its whole night window, the work that goes on past the
    // window's end without a break is night work too.
    for (const Par& par : m_pares) {
        m_janelaInicio = par.janelaInicio;
        m_janelaFim = par.janelaFim;
        if (par.entrada <= par.janelaFim && par.saida > par.janelaFim) {
            int coberto = 0;
            for (const Par& outro : m_pares)
                coberto += sobreposicao(outro.entrada, outro.saida, par.janelaInicio, par.janelaFim);
            if (coberto == par.janelaFim - par.janelaInicio)
                m_janelaFim = par.saida;
        }
        dividirIntervalo(par.entrada, par.saida, dia);
    }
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
    const int noite = m_medirNoite ? sobreposicao(x, y, m_janelaInicio, m_janelaFim) : 0;
    const int diurno = setimos * (y - x - noite);
    const int noturno = m_fatorNoite * noite;
    // Without night separation the night part stays in its own column, reduced when asked.
    if (extra) {
        m_extra7 += diurno + (m_p.separarNoturna ? 0 : noturno);
        m_extraNoturno7 += m_p.separarNoturna ? noturno : 0;
    } else if (m_p.separarNoturna && m_e.noturnoNoHorario) {
        m_trabalhado7 += diurno;
        m_noturno7 += noturno; // WN for now; night overtime is added when the row is emitted
    } else {
        m_trabalhado7 += diurno + noturno;
    }
}

void CalculoFuncionario::fecharColunas() {
    m_dia.trabalhado = arredondarSetimos(m_trabalhado7);
    m_dia.noturno = arredondarSetimos(m_noturno7);
    m_dia.extra = arredondarSetimos(m_extra7);
    m_dia.extraNoturno = arredondarSetimos(m_extraNoturno7);
}

int CalculoFuncionario::previsto(const DaySchedule& dia) const {
    return jornadaPrevista(dia, m_p);
}

void CalculoFuncionario::semBatidas(const DaySchedule& dia) {
    if (dia.trabalho) {
        m_dia.ponto = QStringLiteral("Falta");
        m_dia.falta = previsto(dia);
    } else {
        m_dia.ponto = dia.feriado ? QStringLiteral("Feriado") : nomeDoDia(diaSemana(dia.data));
    }
}

void CalculoFuncionario::faltaComBatidas(const DaySchedule& dia) {
    const int planejado = previsto(dia);
    if (m_dia.trabalhado < planejado) {
        const int feito = m_dia.trabalhado + (m_p.separarNoturna ? m_dia.noturno : 0);
        m_dia.falta = std::max(0, planejado - feito);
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
    if (m_porMarcacao)
        return; // the per-mark tolerance already decided what the day forgives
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
}

void CalculoFuncionario::avaliarDescanso(const DaySchedule& dia) {
    // Lei 605/49 art. 6: an absence the observations did not excuse costs the week's rest; a day with
    // punches that still owes time (a delay or an early exit) costs it only when DSRATRASO says so.
    const bool tolerada = !m_porMarcacao && m_dia.falta <= m_p.toleraFalta;
    if (m_dia.falta > 0 && !tolerada && (m_p.dsrAtraso || m_dia.ponto == QLatin1String("Falta")))
        m_semanaPerdeDsr = true;
    if (dia.feriado)
        ++m_semanaFeriados;
}

void CalculoFuncionario::fecharDescanso() {
    // The lost rest goes on the week's closing row, like the weekly bands.
    if (m_semanaPerdeDsr && m_ultimoDaSemana >= 0) {
        const int perdido = m_dsrDia * (1 + (m_p.dsrFeriado ? m_semanaFeriados : 0));
        m_saida.dias[m_ultimoDaSemana].dsr += perdido;
        m_saida.totais.dsr += perdido;
    }
    m_semanaPerdeDsr = false;
    m_semanaFeriados = 0;
}

void CalculoFuncionario::conferirIntervalo() {
    // CLT art. 71: more than 6 hours of work ask for a break of an hour, more than 4 for one of 15
    // minutes; a break cannot be made of pieces, so the longest one is what the day had (§4, as of
    // Lei 13.467/2017: only the missing minutes are owed).
    const int devido = m_jornada > 6 * 60 ? 60 : m_jornada > 4 * 60 ? 15 : 0;
    m_dia.intervalo = std::max(0, devido - m_maiorIntervalo);
}

void CalculoFuncionario::conferirInterjornada(const QDate& data) {
    // CLT art. 66 and OJ 355 TST: 11 hours must separate two working days; the missing minutes are owed
    // on the later day.
    if (!m_temSaida)
        return;
    const qint64 zero = data.toJulianDay() * umDia;
    if (m_saidaAnterior >= 0) {
        const qint64 descanso = zero + m_primeiraEntrada - m_saidaAnterior;
        m_dia.interjornada = int(std::max<qint64>(0, 11 * 60 - descanso));
    }
    m_saidaAnterior = zero + m_ultimaSaida;
}

void CalculoFuncionario::somarTotais(const DayResult& r) {
    DayResult& t = m_saida.totais;
    for (const ColunaLegal& c : colunasLegais())
        t.*c.minutos += r.*c.minutos;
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

const std::array<ColunaLegal, quantasColunasLegais>& colunasLegais() {
    static const std::array<ColunaLegal, quantasColunasLegais> colunas{{
        {"H_dsr", "DSR descontado", &DayResult::dsr},
        {"H_intervalo", "Intervalo suprimido", &DayResult::intervalo},
        {"H_interjornada", "Interjornada", &DayResult::interjornada},
    }};
    return colunas;
}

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

int jornadaPrevista(const DaySchedule& dia, const Parametros& parametros) {
    const int fatorNoite = parametros.reduzHoraNoturna() ? 8 : setimos;
    if (fatorNoite == setimos || !dia.trabalho)
        return dia.previsto;
    // The planned time is reduced like the worked time, so that a night shift worked exactly owes nothing.
    const Periodos& p = dia.periodos;
    int noite = 0;
    for (int k = -1; k <= 1; ++k) {
        const int inicio = k * umDia + parametros.inicioNoite();
        const int fim = (k + 1) * umDia + parametros.fimNoite();
        noite += sobreposicao(p.s1, p.e1, inicio, fim);
        if (p.doisPeriodos)
            noite += sobreposicao(p.s2, p.e2, inicio, fim);
    }
    return arredondarSetimos(setimos * (dia.previsto - noite) + fatorNoite * noite);
}

} // namespace cronvel::calc
