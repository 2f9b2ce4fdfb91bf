/*
 * Turns a work schedule, a HORATRAB row, into the placed periods of a date. HorarioTrabalho::de
 * reads the display marks and, for seven weekdays plus holidays, a work flag and four marks, under
 * field names built from the tables below. ResolvedorHorario::resolver picks a date's day family,
 * falls back to the display marks when that family has none, and places the periods with
 * posicionarPeriodos. validarHorario applies the same fallback and checks when a row is saved, and
 * aplicarHoras and horarioPadrao fill rows for the schedule window.
 */
#include "horarios.h"

namespace cronvel::calc {

namespace {

constexpr int umDia = 24 * 60;
// Both markers sit below any minute of the day: -1 is an empty mark and -2 one that lerMinutos
// cannot read, so an unreadable mark never counts as empty.
constexpr int marcaVazia = -1;
constexpr int marcaIlegivel = -2;

// Indexed by DiaSemana, with 7 for holidays. Tuesday's flag is "TERC" while its marks start with
// "TER": campoMarcaDia(2, 2) gives "TER_P2INI" and campoFlagDia(2) gives "TERC".
const char* const prefixoMarcas[8] = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SAB", "FER"};
const char* const nomeFlags[8] = {"DOM", "SEG", "TERC", "QUA", "QUI", "SEX", "SAB", "FER"};
const char* const sufixoMarcas[4] = {"_P1INI", "_P1FIM", "_P2INI", "_P2FIM"};
const char* const camposExibicao[4] = {"INI1", "FIM1", "INI2", "FIM2"};

/// An empty mark, also as the blank edit mask leaves it ("  :  ").
bool marcaEmBranco(const QString& texto) {
    // Any character other than a space or a colon makes the mark filled, and the empty string is
    // blank.
    for (QChar c : texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char(':'))
            return false;
    return true;
}

int minutosDaMarca(const QString& texto) {
    if (marcaEmBranco(texto))
        return marcaVazia;
    return lerMinutos(texto).value_or(marcaIlegivel);
}

std::array<int, 4> minutosDasMarcas(const Marcas& marcas) {
    return {minutosDaMarca(marcas[0]), minutosDaMarca(marcas[1]), minutosDaMarca(marcas[2]),
            minutosDaMarca(marcas[3])};
}

bool todasVazias(const std::array<int, 4>& m) {
    // An unreadable mark (-2) is not empty, so it is not replaced by the display marks and is
    // reported instead.
    return m[0] == marcaVazia && m[1] == marcaVazia && m[2] == marcaVazia && m[3] == marcaVazia;
}

QString nomeDoDiaParaMensagem(int dia) {
    static const char* const nomes[9] = {"Domingo", "Segunda", "Terça",   "Quarta",
                                         "Quinta",  "Sexta",   "Sábado", "Feriado",
                                         "Horário exibido no espelho"};
    return QString::fromUtf8(nomes[dia]);
}

/// Why the marks of a work day cannot be placed, or an empty text when they can.
QString problemaDasMarcas(const std::array<int, 4>& m, const Marcas& textos) {
    // The checks run in this order, so an unreadable mark is reported before a missing first
    // period.
    for (int i = 0; i < 4; ++i)
        if (m[i] == marcaIlegivel)
            return QStringLiteral("a hora \"%1\" não é válida.").arg(textos[i]);
    if (m[0] == marcaVazia || m[1] == marcaVazia)
        return QStringLiteral("o 1º período não está preenchido.");
    // The second period is checked only when its start is filled. A second period with one empty
    // mark is treated as absent, because doisPeriodos needs both.
    if (m[0] == m[1] || (m[2] >= 0 && m[2] == m[3]))
        return QStringLiteral("o início e o fim de um período são iguais.");
    const bool doisPeriodos = m[2] >= 0 && m[3] >= 0;
    if (doisPeriodos && !posicionarPeriodos(m[0], m[1], m[2], m[3]))
        return QStringLiteral("os dois períodos não formam um horário válido.");
    return {};
}

} // namespace

QString campoFlagDia(int dia) { return QString::fromLatin1(nomeFlags[dia]); }

QString campoMarcaDia(int dia, int marca) {
    return QString::fromLatin1(prefixoMarcas[dia]) + QString::fromLatin1(sufixoMarcas[marca]);
}

QString origemDia(int dia) {
    static const char* const origens[8] = {"Dom", "Seg", "Terc", "Qua", "Qui", "Sex", "Sab", "Fer"};
    return QString::fromLatin1(origens[dia]);
}

HorarioTrabalho HorarioTrabalho::de(const storage::Registro& linha) {
    HorarioTrabalho h;
    h.codigo = linha.texto(QStringLiteral("CODIGO"));
    h.descricao = linha.texto(QStringLiteral("DESCRICAO"));
    for (int i = 0; i < 4; ++i)
        h.exibicao[i] = linha.texto(QString::fromLatin1(camposExibicao[i]));
    for (int dia = 0; dia < 8; ++dia) {
        h.trabalha[dia] = linha.flag(campoFlagDia(dia));
        for (int i = 0; i < 4; ++i)
            h.marcas[dia][i] = linha.texto(campoMarcaDia(dia, i));
    }
    return h;
}

std::optional<Periodos> posicionarPeriodos(int p1s, int p1e, int p2s, int p2e) {
    Periodos p;
    p.s1 = p1s;
    // A first period whose start is after its end finishes the next day: 22:00 to 06:00 gives s1
    // 1320 and e1 1800.
    p.e1 = p1s > p1e ? p1e + umDia : p1e;
    p.doisPeriodos = p2s >= 0 && p2e >= 0;
    if (!p.doisPeriodos) {
        // Equal start and end also set the flag, but problemaDasMarcas refuses such marks before
        // this is reached.
        p.atravessaMeiaNoite = p1s >= p1e;
        return p;
    }
    const bool depoisDoInicio2 = p2e > p2s;
    const bool depoisDoPeriodo1 = p2e > p1e && p2e > p1s;
    const bool antesDoPeriodo1 = p2e < p1e && p2e < p1s;
    // For 08:00–12:00 and 13:00–17:00, 1020 is after 780 and after both 720 and 480, so nothing
    // shifts and previsto is 480.
    if (depoisDoInicio2 && depoisDoPeriodo1) { // day shift
        p.s2 = p2s;
        p.e2 = p2e;
    } else if (p2e < p2s && antesDoPeriodo1) { // second period crosses midnight
        p.s2 = p2s;
        p.e2 = p2e + umDia;
    } else if (depoisDoInicio2 && antesDoPeriodo1) { // second period after midnight
        p.s2 = p2s + umDia;
        p.e2 = p2e + umDia;
    } else if (depoisDoInicio2 && p2e > p1e && p2e < p1s) { // first period crosses midnight
        p.s2 = p2s + umDia;
        p.e2 = p2e + umDia;
    } else {
        return std::nullopt;
    }
    // Only the day-shift layout leaves the flag false.
    p.atravessaMeiaNoite = !(depoisDoInicio2 && depoisDoPeriodo1);
    return p;
}

ResolvedorHorario::ResolvedorHorario(HorarioTrabalho horario, const Parametros& parametros, DiasRelatorio dias)
    : m_horario(std::move(horario)), m_tipoExtra(parametros.tipoExtra), m_dias(dias) {}

Resultado<DaySchedule> ResolvedorHorario::resolver(const QDate& data) const {
    DaySchedule dia;
    dia.data = data;
    // The holiday flag comes from the table even when a flexible entry wins below, and in that
    // case the weekday stays the origin.
    dia.feriado = m_feriados.contains(data);
    const int semana = diaSemana(data);
    const auto turno = m_turnos.constFind(data);
    if (turno != m_turnos.constEnd()) {
        dia.marcas = turno->marcas;
        dia.trabalho = turno->trabalho;
        dia.marcador = QLatin1Char('M');
        dia.origem = semana;
    } else if (dia.feriado) {
        dia.origem = Feriado;
        dia.marcas = m_horario.marcas[Feriado];
        dia.trabalho = m_horario.trabalha[Feriado];
        dia.marcador = QLatin1Char('F');
    } else {
        dia.origem = semana;
        dia.marcas = m_horario.marcas[semana];
        dia.trabalho = m_horario.trabalha[semana];
    }
    // tipoExtra, incluido and flagOrigem come from the day family used, which is the holiday
    // family for holiday dates without a flexible entry.
    dia.tipoExtra = m_tipoExtra[dia.origem];
    dia.incluido = m_dias[dia.origem];
    dia.flagOrigem = m_horario.trabalha[dia.origem];

    dia.minutosMarca = minutosDasMarcas(dia.marcas);
    // Four empty marks fall back to the display schedule, whose minutes are computed again after
    // the swap.
    if (todasVazias(dia.minutosMarca)) {
        dia.marcas = m_horario.exibicao;
        dia.minutosMarca = minutosDasMarcas(dia.marcas);
    }
    // This return comes before any check, so the marks of a day off are never validated.
    if (!dia.trabalho) {
        dia.marcas = {QStringLiteral("00:00"), QStringLiteral("00:00"), QString(), QString()};
        dia.minutosMarca = {0, 0, marcaVazia, marcaVazia};
        return dia; // a day off: one empty period at 00:00, all worked time is overtime "after"
    }
    const QString problema = problemaDasMarcas(dia.minutosMarca, dia.marcas);
    if (!problema.isEmpty())
        return Resultado<DaySchedule>::falha(QStringLiteral("Horário de trabalho %1 em %2: %3")
                                                 .arg(m_horario.codigo, data.toString(QStringLiteral("dd/MM/yyyy")),
                                                      problema));
    const auto& m = dia.minutosMarca;
    // The optional holds a value here: one period always places, and two periods that fit no
    // layout were refused by problemaDasMarcas.
    dia.periodos = *posicionarPeriodos(m[0], m[1], m[2], m[3]);
    dia.previsto = dia.periodos.previsto();
    return dia;
}

int ResolvedorHorario::descansoSemanal() const {
    int minutos = 0;
    int dias = 0;
    // The holiday family, index 7, is left out, and only Sunday to Saturday work days count.
    for (int semana = Domingo; semana <= Sabado; ++semana) {
        if (!m_horario.trabalha[semana])
            continue;
        Marcas marcas = m_horario.marcas[semana];
        auto m = minutosDasMarcas(marcas);
        if (todasVazias(m)) {
            marcas = m_horario.exibicao;
            m = minutosDasMarcas(marcas);
        }
        if (!problemaDasMarcas(m, marcas).isEmpty())
            continue; // such a day stops the run when it is computed; it adds nothing here
        const auto periodos = posicionarPeriodos(m[0], m[1], m[2], m[3]);
        if (!periodos)
            continue;
        minutos += periodos->previsto();
        ++dias;
    }
    // The average is rounded half up: 480, 480 and 470 minutes give (1430 + 1) / 3 = 477. With no
    // valid work day the result is 0.
    return dias == 0 ? 0 : (minutos + dias / 2) / dias;
}

Status validarHorario(const storage::Registro& linha) {
    const HorarioTrabalho h = HorarioTrabalho::de(linha);
    const auto exibicao = minutosDasMarcas(h.exibicao);
    // The display marks are checked only when filled. An empty display schedule is allowed, but a
    // work day with no marks of its own then fails.
    if (!todasVazias(exibicao)) {
        const QString problema = problemaDasMarcas(exibicao, h.exibicao);
        if (!problema.isEmpty())
            return Status::falha(nomeDoDiaParaMensagem(8) + QStringLiteral(": ") + problema);
    }
    // Day families 0 to 7 include holidays, and the first failing family stops the check with its
    // name leading the message.
    for (int dia = 0; dia < 8; ++dia) {
        if (!h.trabalha[dia])
            continue; // the marks of a day off are never read
        auto marcas = minutosDasMarcas(h.marcas[dia]);
        Marcas textos = h.marcas[dia];
        if (todasVazias(marcas)) {
            marcas = exibicao;
            textos = h.exibicao;
        }
        const QString problema = problemaDasMarcas(marcas, textos);
        if (!problema.isEmpty())
            return Status::falha(nomeDoDiaParaMensagem(dia) + QStringLiteral(": ") + problema);
    }
    return {};
}

void aplicarHoras(storage::Registro& linha) {
    for (int dia = 0; dia < 8; ++dia) {
        if (!linha.flag(campoFlagDia(dia)))
            continue;
        for (int i = 0; i < 4; ++i) {
            const QString valor = linha.texto(QString::fromLatin1(camposExibicao[i]));
            // A blank display field, judged by its first two characters, leaves that mark as it
            // was, and days off are untouched.
            if (!valor.left(2).trimmed().isEmpty())
                linha.define(campoMarcaDia(dia, i), valor);
        }
    }
}

storage::Registro horarioPadrao(const QString& codigo) {
    storage::Registro r;
    r.define(QStringLiteral("CODIGO"), codigo);
    for (int dia = 0; dia < 8; ++dia)
        r.define(campoFlagDia(dia), dia >= Segunda && dia <= Sexta);
    return r;
}

} // namespace cronvel::calc
