/*
 * Lays out the time card: executarCartao checks the period, selects employees, creates the work
 * table Temp and, inside one transaction, writes one row per employee and date built by
 * calcularFuncionario and preencherDiaCartao. LeituraCartao caches parameter sets and schedules by
 * code across a run's employees, and its CarregadorCalculo supplies each employee's punches,
 * flexible schedules and observations. After the commit the employees to print are selected anew
 * and their rows are read back from Temp in the run's order. Each failure ends the run through
 * recusada, which tells the dialog and returns an unfinished ExecucaoCartao.
 */
#include "cartao.h"

#include "carregador.h"
#include "execucao.h"

#include "core/storage/catalogue.h"

#include <QHash>
#include <QSet>

#include <map>

namespace cronvel::calc {

using storage::Banco;
using storage::Registro;

namespace {

// Name of the work table; the read-back query in lerCartoes spells TEMP out in its SQL.
const QString tabelaCartao = QStringLiteral("TEMP");

/// A mark without any digit (empty, or the blank edit mask "  :  ") is no mark.
bool semMarca(const QString& marca) {
    for (QChar c : marca)
        if (c.isDigit())
            return false;
    return true;
}

/// The parameter sets and schedules of a run, each read once per code.
class LeituraCartao {
public:
    explicit LeituraCartao(Banco& empresa) : m_carregador(empresa) {}

    // Failures are cached too, so a code without a row is queried once; the returned reference
    // stays valid because std::map nodes do not move on later insertions.
    const Resultado<Parametros>& parametros(const QString& codigo) {
        auto p = m_parametros.find(codigo);
        if (p == m_parametros.end())
            p = m_parametros.emplace(codigo, m_carregador.parametros(codigo)).first;
        return p->second;
    }

    /// The schedule `codigo`; a code that names none gives a schedule without work days or marks, so
    /// that the employee's dates are still laid out.
    Resultado<HorarioTrabalho> horario(const QString& codigo) {
        // The cache keeps the real failure; only the missing-schedule message is turned into an
        // empty schedule, on each call, and other failures such as a failed query are returned.
        auto h = m_horarios.find(codigo);
        if (h == m_horarios.end())
            h = m_horarios.emplace(codigo, m_carregador.horario(codigo)).first;
        if (!h->second && h->second.erro() == mensagemSemHorario())
            return HorarioTrabalho{};
        return h->second;
    }

    const CarregadorCalculo& carregador() const { return m_carregador; }

private:
    CarregadorCalculo m_carregador;
    std::map<QString, Resultado<Parametros>> m_parametros;
    std::map<QString, Resultado<HorarioTrabalho>> m_horarios;
};

/// Puts marcaInserida() beside each inserted punch of the first four, in the column it was printed in
/// (the fourth moves to the end of the overtime interval when the day was split).
void marcarInseridas(ColunasCartao& c, const DiaCartao& dia, bool dividida) {
    // Only the first four punches are printed, so only they can be marked; index 3 goes to column
    // 5 when preencherDiaCartao moved that punch to Extra_Fim.
    for (qsizetype i = 0; i < 4 && i < dia.batidas.size(); ++i)
        if (dia.inseridas.contains(dia.batidas[i]))
            c[i == 3 && dividida ? 5 : i] += marcaInserida();
}

// Returns a default ExecucaoCartao, so concluido is false; `erro` picks an error dialog over a
// warning.
ExecucaoCartao recusada(Dialogo& dialogo, const QString& mensagem, bool erro = false) {
    if (erro)
        dialogo.erro(mensagem);
    else
        dialogo.avisa(mensagem);
    return {};
}

/// The rows of one employee's period, one per date.
Resultado<QList<LinhaCartao>> calcularFuncionario(LeituraCartao& leitura, const Funcionario& f,
                                                  const Parametros& parametros,
                                                  const HorarioTrabalho& horario, const QSet<QDate>& feriados,
                                                  const Periodo& periodo,
                                                  const QHash<QString, DiaTratado>& tratados) {
    using R = Resultado<QList<LinhaCartao>>;
    const CarregadorCalculo& c = leitura.carregador();
    // Unlike carregar, these reads stop at the period's last date.
    const auto batidas = c.batidas(f.matricula, periodo.inicio, periodo.fim);
    const auto turnos = c.turnos(f.matricula, periodo.inicio, periodo.fim);
    const auto observacoes = c.observacoes(f.matricula, periodo.inicio, periodo.fim);
    for (const QString& erro : {batidas.erro(), turnos.erro(), observacoes.erro()})
        if (!erro.isEmpty())
            return R::falha(erro);

    QList<LinhaCartao> linhas;
    qsizetype k = 0;
    const QList<Batida>& todas = batidas.valor();
    // k only moves forward: punches come ordered by day and time, so each date consumes its own
    // run of punches and the whole list is walked once.
    for (QDate d = periodo.inicio; d <= periodo.fim; d = d.addDays(1)) {
        DiaCartao dia;
        dia.data = d;
        if (const auto t = turnos->constFind(d); t != turnos->constEnd())
            dia.turno = *t;
        dia.feriado = feriados.contains(d);
        while (k < todas.size() && todas[k].dia < d)
            ++k;
        // Reset per date; a punch is dropped only when its minute equals the one just before it,
        // so with 08:00 read twice only the first text is kept.
        int anterior = -1;
        for (; k < todas.size() && todas[k].dia == d; ++k) {
            if (todas[k].minuto != anterior) // the same time punched twice is one punch
                dia.batidas << todas[k].hora;
            anterior = todas[k].minuto;
        }
        if (const auto o = observacoes->constFind(d); o != observacoes->constEnd())
            dia.observacao = o->texto;
        // The per-date lookup is skipped when no day of the period was treated.
        if (!tratados.isEmpty())
            dia.inseridas = tratados.value(chaveDia(f.matricula, d)).inseridas;
        // Every date of the period gets a row even without punches, so an N-day period writes N
        // rows per employee.
        linhas << LinhaCartao{f.matricula, d, preencherDiaCartao(dia, horario, parametros)};
    }
    return linhas;
}

/// The matrículas the card prints: the marked active employees, the chosen one when active, or the
/// active employees with a schedule within the filter.
Resultado<QSet<QString>> funcionariosImpressos(const Banco& empresa, const SelecaoFuncionarios& selecao) {
    // Every branch keeps ATIVO = 1, so an inactive employee computed by the run is never printed.
    QString sql = QStringLiteral("SELECT DES_DOCTO FROM ARQUIVO WHERE ATIVO = 1");
    QVariantMap parametros;
    if (selecao.multiSelecao) {
        sql += QStringLiteral(" AND SELECIONADO = 1");
    } else if (!selecao.matricula.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND DES_DOCTO = :matricula");
        parametros.insert(QStringLiteral("matricula"), selecao.matricula.trimmed());
    } else {
        sql += QStringLiteral(" AND TRIM(FAIXAHORARIO) <> ''");
        // The column name from campoDoFiltro is pasted into the SQL while the code is bound; the
        // filter applies only when both are non-blank, otherwise every active employee with a
        // schedule is printed.
        const QString campo = campoDoFiltro(selecao.filtro);
        if (!campo.isEmpty() && !selecao.codigoFiltro.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND %1 = :codigo").arg(campo);
            parametros.insert(QStringLiteral("codigo"), selecao.codigoFiltro.trimmed());
        }
    }
    const auto linhas = empresa.consulta(QStringLiteral("ARQUIVO"), sql, parametros);
    if (!linhas)
        return Resultado<QSet<QString>>::falha(linhas.erro());
    QSet<QString> matriculas;
    for (const Registro& r : linhas.valor())
        matriculas.insert(r.texto(QStringLiteral("DES_DOCTO")));
    return matriculas;
}

/// The rows of Temp of each printed employee, in date order, the employees in the run's order.
Resultado<QList<CartaoFuncionario>> lerCartoes(const Banco& temp, const QStringList& calculados,
                                               const QSet<QString>& impressos) {
    using R = Resultado<QList<CartaoFuncionario>>;
    // rowid keeps the insertion order among rows of the same date.
    const auto linhas =
        temp.consulta(tabelaCartao, QStringLiteral("SELECT * FROM TEMP ORDER BY Data, rowid"));
    if (!linhas)
        return R::falha(linhas.erro());
    QHash<QString, QList<LinhaCartao>> porFuncionario;
    for (const Registro& r : linhas.valor()) {
        LinhaCartao l{r.texto(QStringLiteral("Matricula")), r.data(QStringLiteral("Data")), {}};
        // The offset 2 skips Matricula and Data in camposCartao, leaving the six card columns in
        // order.
        for (int i = 0; i < 6; ++i)
            l.colunas[i] = r.texto(camposCartao()[i + 2]);
        porFuncionario[l.matricula] << l;
    }
    QList<CartaoFuncionario> cartoes;
    // Order follows calculados, not the query; a printed employee with no rows gets an empty list
    // from value().
    for (const QString& matricula : calculados)
        if (impressos.contains(matricula))
            cartoes << CartaoFuncionario{matricula, porFuncionario.value(matricula)};
    return cartoes;
}

} // namespace

QString palavraDiaSemana(const QDate& data) {
    static const char* const palavras[7] = {"DOMINGO", "SEGUNDA", "TERCA", "QUARTA",
                                            "QUINTA",  "SEXTA",   "SABADO"};
    // The table is indexed by diaSemana's result, index 0 giving DOMINGO.
    return QString::fromLatin1(palavras[diaSemana(data)]);
}

// The order is the contract: executarCartao binds matrícula, date and the six columns by position,
// and lerCartoes reads the columns at offset 2.
const QStringList& camposCartao() {
    static const QStringList campos{QStringLiteral("Matricula"),    QStringLiteral("Data"),
                                    QStringLiteral("Periodo1_Ini"), QStringLiteral("Periodo1_Fim"),
                                    QStringLiteral("Periodo2_Ini"), QStringLiteral("Periodo2_Fim"),
                                    QStringLiteral("Extra_Ini"),    QStringLiteral("Extra_Fim")};
    return campos;
}

ColunasCartao preencherDiaCartao(const DiaCartao& dia, const HorarioTrabalho& horario,
                                 const Parametros& parametros) {
    const int semana = diaSemana(dia.data);
    Marcas marcas;
    bool trabalho = false;
    QString palavraDia;
    // Precedence: a flexible-schedule entry beats the holiday row, which beats the weekday;
    // palavraDia stays empty on a flexible-schedule date.
    if (dia.turno) {
        marcas = dia.turno->marcas;
        trabalho = dia.turno->trabalho;
    } else if (dia.feriado) {
        marcas = horario.marcas[Feriado];
        trabalho = horario.trabalha[Feriado];
        palavraDia = palavraFeriado();
    } else {
        marcas = horario.marcas[semana];
        trabalho = horario.trabalha[semana];
        palavraDia = palavraDiaSemana(dia.data);
    }

    ColunasCartao c;
    QString preenchimento;
    // With no punches the filler is FALTA where trabalha says the holiday or weekday works, else
    // FERIADO or the weekday word.
    if (dia.batidas.isEmpty()) {
        // The schedule's own flag decides, even on a flexible-schedule date.
        if (horario.trabalha[dia.feriado ? Feriado : semana])
            preenchimento = palavraFalta();
        else
            preenchimento = dia.feriado ? palavraFeriado() : palavraDiaSemana(dia.data);
    } else {
        for (qsizetype i = 0; i < 4 && i < dia.batidas.size(); ++i)
            c[i] = dia.batidas[i];
    }
    // An observation replaces any filler, cut to 9 characters, even on a day with punches.
    if (dia.observacao)
        preenchimento = dia.observacao->left(9);

    // A day off fills every blank column with the filler or the day word and is never split.
    // Example: a Sunday off without punches prints DOMINGO in the first four columns.
    if (!trabalho) {
        const QString palavra = preenchimento.isEmpty() ? palavraDia : preenchimento;
        for (int i = 0; i < 4; ++i)
            if (c[i].isEmpty())
                c[i] = palavra;
        marcarInseridas(c, dia, false);
        return c;
    }
    // Blanks take the filler first; with punches and no observation it is empty, leaving those
    // columns to the next step.
    for (int i = 0; i < 4; ++i)
        if (c[i].isEmpty())
            c[i] = preenchimento;
    // A still-blank column becomes FALTA only where the schedule has a mark. Example: punches
    // 08:00 and 12:00 against marks 08:00, 12:00, 13:00, 18:00 give FALTA in columns 2 and 3.
    for (int i = 0; i < 4; ++i)
        if (c[i].isEmpty() && !semMarca(marcas[i]))
            c[i] = palavraFalta();

    const QString& fimHorario = marcas[3];
    bool dividida = false;
    // The third character ':' keeps words such as FALTA or an observation from being split.
    if (parametros.extraDepois && !semMarca(fimHorario) && c[3].size() > 2 && c[3][2] == QLatin1Char(':')) {
        const auto fim = lerMinutos(fimHorario);
        const auto batida = lerMinutos(c[3]);
        // Example: end mark read as 1080, punch as 1110, tolerance 10: 1110 > 1090, so
        // Periodo2_Fim and Extra_Ini show the end mark and Extra_Fim the punch.
        if (fim && batida && *batida > *fim + parametros.toleraExtra) {
            c[5] = c[3];
            c[3] = fimHorario;
            c[4] = fimHorario;
            dividida = true;
        }
    }
    marcarInseridas(c, dia, dividida);
    return c;
}

ExecucaoCartao executarCartao(Banco& empresa, Banco& temp, const OpcoesCartao& opcoes, Dialogo& dialogo) {
    // A period that cannot be read is refused as a warning, before any table is touched.
    const auto periodo = lerPeriodoDigitado(opcoes.inicio, opcoes.fim);
    if (!periodo)
        return recusada(dialogo, periodo.erro());
    const QDate inicio = periodo->inicio;
    const QDate fim = periodo->fim;

    const auto selecionados =
        selecionarFuncionarios(empresa, opcoes.selecao, dialogo, ExigenciasSelecao{false, false});
    // A failed selection ends the run without recusada, so no message is added here.
    if (!selecionados)
        return {};

    ExecucaoCartao execucao;
    execucao.periodo = periodo.valor();
    execucao.textoInicio = opcoes.inicio.trimmed();
    execucao.textoFim = opcoes.fim.trimmed();

    // Temp is created before any employee is read; a failure here is shown as an error, not a
    // warning.
    if (const Status criada = temp.criarTabela(storage::tabelaDeTrabalho(tabelaCartao, camposCartao())); !criada)
        return recusada(dialogo, criada.erro(), true);
    LeituraCartao leitura(empresa);
    const auto feriados = leitura.carregador().feriados(inicio, fim);
    if (!feriados)
        return recusada(dialogo, feriados.erro(), true);
    auto tratados = diasTratados(empresa, inicio, fim);
    if (!tratados)
        return recusada(dialogo, tratados.erro(), true);
    execucao.tratados = std::move(tratados.valor());

    // One transaction: a run ended by an employee without parameter set leaves Temp empty, so that
    // nothing of it is printed.
    storage::Transacao transacao(temp);
    storage::InsercaoLote insercao(temp, tabelaCartao, camposCartao());
    if (!insercao.preparacao())
        return recusada(dialogo, insercao.preparacao().erro(), true);

    const int total = int(selecionados->size());
    const auto progresso = dialogo.progresso(tituloProgressoCartao(), total, false);
    for (int i = 0; i < total; ++i) {
        const Funcionario& f = (*selecionados)[i].dados;
        progresso->avancar(i + 1, textoProgressoExecucao(i + 1, total, f));
        // A blank code is refused as a warning with the run-level message, without consulting the
        // cache.
        if (f.parametro.trimmed().isEmpty())
            return recusada(dialogo, mensagemExisteSemParametro());
        const Resultado<Parametros>& parametros = leitura.parametros(f.parametro);
        if (!parametros) {
            // a code that names no parameter set is refused like an empty one
            const bool semParametro = parametros.erro() == mensagemSemParametro();
            // Only a missing set is a warning; any other failure, such as a failed query, is shown
            // as an error.
            return recusada(dialogo, semParametro ? mensagemExisteSemParametro() : parametros.erro(),
                            !semParametro);
        }
        const auto horario = leitura.horario(f.horario);
        if (!horario)
            return recusada(dialogo, horario.erro(), true);
        const auto linhas = calcularFuncionario(leitura, f, parametros.valor(), horario.valor(),
                                                feriados.valor(), execucao.periodo, execucao.tratados);
        if (!linhas)
            return recusada(dialogo, linhas.erro(), true);
        // Values are bound in camposCartao order: matrícula, date, then the six columns.
        for (const LinhaCartao& l : linhas.valor()) {
            QVariantList valores{l.matricula, l.data};
            for (const QString& coluna : l.colunas)
                valores << coluna;
            const storage::Gravacao g = insercao.inserir(valores);
            if (!g.ok())
                return recusada(dialogo, g.mensagem, true);
        }
        execucao.linhas += int(linhas->size());
        execucao.calculados << f.matricula;
    }
    // Only a run that reached this point commits its rows.
    if (!transacao.confirmar())
        return recusada(dialogo, QStringLiteral("Não foi possível gravar o cartão de ponto."), true);

    // The printed set is chosen after writing and can be narrower than the computed one: an
    // inactive chosen employee is computed but not printed.
    const auto impressos = funcionariosImpressos(empresa, opcoes.selecao);
    if (!impressos)
        return recusada(dialogo, impressos.erro(), true);
    auto cartoes = lerCartoes(temp, execucao.calculados, impressos.valor());
    if (!cartoes)
        return recusada(dialogo, cartoes.erro(), true);
    execucao.cartoes = std::move(cartoes.valor());
    execucao.concluido = true;
    return execucao;
}

} // namespace cronvel::calc
