/*
 * Reads the inputs of an hours computation from the company tables through m_banco, binding every
 * value as a named parameter. Each reader turns a failed query into a failed Resultado carrying
 * the query's message, and converts rows into employee, parameter, schedule, punch,
 * flexible-schedule, holiday and observation values. carregar calls the readers in a fixed order,
 * parameters and schedule first, and bundles their results with a shared ResolvedorHorario into
 * one EntradaCalculo.
 */
#include "carregador.h"

namespace cronvel::calc {

using storage::Registro;

// Month and day are zero padded, so the text order of TURNOS.DATA matches date order and BETWEEN
// on these strings selects the right range.
QString dataTurno(const QDate& data) { return data.toString(QStringLiteral("yyyy/MM/dd")); }

// Only the first matching row is used; a query failure passes its own message through, while no
// row gives a refusal naming the matrícula.
Resultado<Funcionario> CarregadorCalculo::funcionario(const QString& matricula) const {
    const auto linhas = m_banco.consulta(QStringLiteral("ARQUIVO"),
                                         QStringLiteral("SELECT DES_DOCTO, NOM_USER, FAIXAHORARIO, PARAMETRO "
                                                        "FROM ARQUIVO WHERE DES_DOCTO = :matricula"),
                                         {{QStringLiteral("matricula"), matricula}});
    if (!linhas)
        return Resultado<Funcionario>::falha(linhas.erro());
    if (linhas->isEmpty())
        return Resultado<Funcionario>::falha(QStringLiteral("Funcionário %1 não cadastrado.").arg(matricula));
    const Registro& r = linhas->first();
    return Funcionario{r.texto(QStringLiteral("DES_DOCTO")), r.texto(QStringLiteral("NOM_USER")),
                       r.texto(QStringLiteral("FAIXAHORARIO")), r.texto(QStringLiteral("PARAMETRO"))};
}

// A blank code is refused before querying, with the same message as a code without a row, so
// callers can recognise both by comparing against mensagemSemParametro().
Resultado<Parametros> CarregadorCalculo::parametros(const QString& codigo) const {
    if (codigo.trimmed().isEmpty())
        return Resultado<Parametros>::falha(mensagemSemParametro());
    const auto linhas = m_banco.consulta(QStringLiteral("PARAMETR"),
                                         QStringLiteral("SELECT * FROM PARAMETR WHERE CODIGO = :codigo"),
                                         {{QStringLiteral("codigo"), codigo}});
    if (!linhas)
        return Resultado<Parametros>::falha(linhas.erro());
    if (linhas->isEmpty())
        return Resultado<Parametros>::falha(mensagemSemParametro());
    return lerParametros(linhas->first());
}

// Same shape as parametros: a blank code and a missing row both give mensagemSemHorario(), which
// LeituraCartao in the card compares against.
Resultado<HorarioTrabalho> CarregadorCalculo::horario(const QString& codigo) const {
    if (codigo.trimmed().isEmpty())
        return Resultado<HorarioTrabalho>::falha(mensagemSemHorario());
    const auto linhas = m_banco.consulta(QStringLiteral("HORATRAB"),
                                         QStringLiteral("SELECT * FROM HORATRAB WHERE CODIGO = :codigo"),
                                         {{QStringLiteral("codigo"), codigo}});
    if (!linhas)
        return Resultado<HorarioTrabalho>::falha(linhas.erro());
    if (linhas->isEmpty())
        return Resultado<HorarioTrabalho>::falha(mensagemSemHorario());
    return HorarioTrabalho::de(linhas->first());
}

// A failed query, an empty table and a cleared flag all read as false; only the first row is
// looked at, and no error reaches the caller.
bool CarregadorCalculo::noturnoNoHorario() const {
    const auto linhas = m_banco.consulta(QStringLiteral("ESPELHO"), QStringLiteral("SELECT * FROM ESPELHO LIMIT 1"));
    return linhas && !linhas->isEmpty() && linhas->first().flag(QStringLiteral("Espelho_trabAdN"));
}

// The ordering by DIA then HORABATIDA lets callers walk the punches day by day with one cursor;
// DISTINCT drops only rows identical in all four columns.
Resultado<QList<Batida>> CarregadorCalculo::batidas(const QString& matricula, const QDate& inicio, const QDate& ate) const {
    const auto linhas = m_banco.consulta(
        QStringLiteral("PONTOS"),
        QStringLiteral("SELECT DISTINCT MATRICULA, DIA, HORABATIDA, CONTROLE FROM PONTOS "
                       "WHERE MATRICULA = :matricula AND DIA BETWEEN :inicio AND :ate ORDER BY DIA, HORABATIDA"),
        {{QStringLiteral("matricula"), matricula}, {QStringLiteral("inicio"), inicio}, {QStringLiteral("ate"), ate}});
    if (!linhas)
        return Resultado<QList<Batida>>::falha(linhas.erro());
    QList<Batida> batidas;
    // An upper bound: rows whose time cannot be read are skipped below.
    batidas.reserve(linhas->size());
    for (const Registro& r : linhas.valor()) {
        const QString hora = r.texto(QStringLiteral("HORABATIDA"));
        const auto minuto = lerMinutos(hora);
        if (!minuto)
            continue; // a time that cannot be read cannot be placed on the day
        // The original text is kept beside the minute value; the card prints this text.
        batidas.append({r.data(QStringLiteral("DIA")), *minuto, hora});
    }
    return batidas;
}

// TURNOS.DATA is text, so the bounds go through dataTurno, unlike the other tables whose dates
// bind as QDate.
Resultado<QHash<QDate, Turno>> CarregadorCalculo::turnos(const QString& matricula, const QDate& inicio, const QDate& ate) const {
    const auto linhas = m_banco.consulta(
        QStringLiteral("TURNOS"),
        QStringLiteral("SELECT * FROM TURNOS WHERE MATRICULA = :matricula AND DATA BETWEEN :inicio AND :ate"),
        {{QStringLiteral("matricula"), matricula},
         {QStringLiteral("inicio"), dataTurno(inicio)},
         {QStringLiteral("ate"), dataTurno(ate)}});
    if (!linhas)
        return Resultado<QHash<QDate, Turno>>::falha(linhas.erro());
    QHash<QDate, Turno> turnos;
    for (const Registro& r : linhas.valor()) {
        // A DATA that does not parse in that form is skipped rather than failing the read.
        const QDate data = QDate::fromString(r.texto(QStringLiteral("DATA")), QStringLiteral("yyyy/MM/dd"));
        if (!data.isValid())
            continue;
        // QHash::insert replaces, so when two rows share a date the later one read wins.
        turnos.insert(data, Turno{r.flag(QStringLiteral("TRAB")),
                                  {r.texto(QStringLiteral("E1")), r.texto(QStringLiteral("S1")),
                                   r.texto(QStringLiteral("E2")), r.texto(QStringLiteral("S2"))}});
    }
    return turnos;
}

// Holidays are read for everyone: there is no matrícula filter.
Resultado<QSet<QDate>> CarregadorCalculo::feriados(const QDate& inicio, const QDate& ate) const {
    const auto linhas = m_banco.consulta(QStringLiteral("FERIADOS"),
                                         QStringLiteral("SELECT DIA FROM FERIADOS WHERE DIA BETWEEN :inicio AND :ate"),
                                         {{QStringLiteral("inicio"), inicio}, {QStringLiteral("ate"), ate}});
    if (!linhas)
        return Resultado<QSet<QDate>>::falha(linhas.erro());
    QSet<QDate> dias;
    for (const Registro& r : linhas.valor())
        dias.insert(r.data(QStringLiteral("DIA")));
    return dias;
}

Resultado<QHash<QDate, Observacao>> CarregadorCalculo::observacoes(const QString& matricula, const QDate& inicio,
                                                        const QDate& ate) const {
    const auto linhas = m_banco.consulta(
        QStringLiteral("OBSS"),
        QStringLiteral("SELECT * FROM OBSS WHERE MATRICULA = :matricula AND DIA BETWEEN :inicio AND :ate"),
        {{QStringLiteral("matricula"), matricula}, {QStringLiteral("inicio"), inicio}, {QStringLiteral("ate"), ate}});
    if (!linhas)
        return Resultado<QHash<QDate, Observacao>>::falha(linhas.erro());
    QHash<QDate, Observacao> obs;
    // An empty or unreadable FALTAS counts as 0 minutes; as with turnos, a later row for the same
    // day replaces an earlier one.
    for (const Registro& r : linhas.valor())
        obs.insert(r.data(QStringLiteral("DIA")),
                   Observacao{r.texto(QStringLiteral("OBS")), r.flag(QStringLiteral("ABONA")),
                              lerMinutos(r.texto(QStringLiteral("FALTAS"))).value_or(0)});
    return obs;
}

Resultado<EntradaCalculo> CarregadorCalculo::carregar(const Funcionario& funcionario, const QDate& inicio,
                                                      const QDate& fim, const DiasRelatorio& dias) const {
    // Parameters and schedule are checked first and stop the load before any period query runs.
    auto parametros = this->parametros(funcionario.parametro);
    if (!parametros)
        return Resultado<EntradaCalculo>::falha(parametros.erro());
    auto horario = this->horario(funcionario.horario);
    if (!horario)
        return Resultado<EntradaCalculo>::falha(horario.erro());

    // Flexible schedules, holidays and punches are read through the day after fim, observations
    // only through fim.
    const QDate ate = fim.addDays(1);
    auto turnos = this->turnos(funcionario.matricula, inicio, ate);
    auto feriados = this->feriados(inicio, ate);
    auto batidas = this->batidas(funcionario.matricula, inicio, ate);
    auto observacoes = this->observacoes(funcionario.matricula, inicio, fim);
    // All four queries run before any check; the loop treats an empty erro() as success, and the
    // first error in this order is the one returned.
    for (const QString& erro : {turnos.erro(), feriados.erro(), batidas.erro(), observacoes.erro()})
        if (!erro.isEmpty())
            return Resultado<EntradaCalculo>::falha(erro);

    // The resolver is shared and takes the flexible schedules and holidays by move, since the
    // local results are not used again.
    auto resolvedor = std::make_shared<ResolvedorHorario>(horario.valor(), parametros.valor(), dias);
    resolvedor->definirTurnos(std::move(turnos.valor()));
    resolvedor->definirFeriados(std::move(feriados.valor()));

    EntradaCalculo e;
    e.funcionario = funcionario;
    e.parametros = parametros.valor();
    e.horarios = std::move(resolvedor);
    e.batidas = std::move(batidas.valor());
    e.observacoes = std::move(observacoes.valor());
    // Read separately; a failure here silently leaves the option off.
    e.noturnoNoHorario = noturnoNoHorario();
    e.inicio = inicio;
    e.fim = fim;
    return e;
}

} // namespace cronvel::calc
