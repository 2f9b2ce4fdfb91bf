/*
 * Runs a time-report period and writes its results to TBTEMP. executarRelatorio checks the typed
 * period and selects the employees. It then re-creates the table and prepares a
 * CarregadorDaExecucao, which reads holidays, treated days and every punch of the period once. For
 * each employee in turn, carregar builds the engine input, MotorHoras computes it, and
 * valoresTbtemp flattens each day row and the totals row into the field order of
 * camposTbtempEspelho. All of this happens inside one transaction, and an optional listener is
 * told of each step. textoCsvTbtemp reads the rows back in insertion order.
 */
#include "execucao.h"

#include "carregador.h"
#include "duracoes.h"

#include "core/datas.h"
#include "core/storage/catalogue.h"

#include <map>

namespace cronvel::calc {

using storage::Banco;

namespace {

// identity and texts, six durations, 18 bands and 18 labels, the labour-law columns
constexpr int camposDoEspelho = 5 + 6 + 36 + quantasColunasLegais;

// Minutes as a fraction of a day, the unit TBTEMP stores: 90 minutes give 90 / 1440 = 0.0625.
double emDias(int minutos) { return minutos / (24.0 * 60.0); }

// The table definition is the catalogue's TBTEMP cut to its first camposDoEspelho fields. The
// created table, the insert field list and the CSV therefore share one field order. It
// dereferences the lookup directly, so the catalogue must hold a TBTEMP entry in Lugar::Temp.
storage::Tabela definicaoTbtemp() {
    storage::Tabela def = *storage::tabela(QStringLiteral("TBTEMP"), storage::Lugar::Temp);
    def.campos = def.campos.mid(0, camposDoEspelho);
    return def;
}

// The four fields compared are exactly the ones the punch query selects, so equal here means a
// repeated row.
bool mesmaBatida(const storage::Registro& a, const storage::Registro& b) {
    for (const char* campo : {"MATRICULA", "DIA", "HORABATIDA", "CONTROLE"})
        if (a.valor(QString::fromLatin1(campo)) != b.valor(QString::fromLatin1(campo)))
            return false;
    return true;
}

/// The inputs of every employee of one run. Parameter sets, schedules, holidays and the mirror option are
/// read once; the punches of all employees come from one ordered read of the period, cheaper than a query
/// per employee.
class CarregadorDaExecucao {
public:
    CarregadorDaExecucao(Banco& empresa, QDate inicio, QDate fim, DiasRelatorio dias)
        : m_carregador(empresa), m_banco(empresa), m_inicio(inicio), m_fim(fim), m_dias(dias) {}

    // Must run before carregar: it fills the holidays, the treated days and the punches of every
    // employee, which carregar only hands out. Holidays, treated days and punches all reach the
    // day after the period.
    Status preparar() {
        auto feriados = m_carregador.feriados(m_inicio, m_fim.addDays(1));
        if (!feriados)
            return Status::falha(feriados.erro());
        m_feriados = std::move(feriados.valor());
        m_noturnoNoHorario = m_carregador.noturnoNoHorario();
        // Read once for the whole run: the punches of the day after the period may close its last night.
        auto tratados = diasTratados(m_banco, m_inicio, m_fim.addDays(1));
        if (!tratados)
            return Status::falha(tratados.erro());
        m_tratados = std::move(tratados.valor());
        const auto linhas = m_banco.consulta(
            QStringLiteral("PONTOS"),
            QStringLiteral("SELECT MATRICULA, DIA, HORABATIDA, CONTROLE FROM PONTOS WHERE DIA BETWEEN :inicio "
                           "AND :ate ORDER BY MATRICULA, DIA, HORABATIDA, CONTROLE"),
            {{QStringLiteral("inicio"), m_inicio}, {QStringLiteral("ate"), m_fim.addDays(1)}});
        if (!linhas)
            return Status::falha(linhas.erro());
        // Rows repeated in every field count once; in this order they are next to each other, which
        // costs less here than asking the database for distinct rows.
        const storage::Registro* anterior = nullptr;
        for (const storage::Registro& r : linhas.valor()) {
            // The comparison is with the previous row as read, even when that row was skipped, so
            // a run of three equal rows keeps only the first.
            const bool repetida = anterior && mesmaBatida(*anterior, r);
            anterior = &r;
            if (repetida)
                continue;
            QString hora = r.texto(QStringLiteral("HORABATIDA"));
            const auto minuto = lerMinutos(hora);
            if (!minuto)
                continue; // a time that cannot be read cannot be placed on the day
            const QString matricula = r.texto(QStringLiteral("MATRICULA"));
            const QDate dia = r.data(QStringLiteral("DIA"));
            // The inserted-time lookup uses the time as read, before the mark is added. The
            // isEmpty test avoids building a key when no day was treated.
            if (!m_tratados.isEmpty() && m_tratados.value(chaveDia(matricula, dia)).inseridas.contains(hora))
                hora += marcaInserida();
            // Rows arrive ordered by MATRICULA, DIA, HORABATIDA and CONTROLE, so each employee's
            // list keeps date, time and control order.
            m_batidas[matricula].append({dia, *minuto, hora});
        }
        return {};
    }

    QHash<QString, DiaTratado> tratados() const { return m_tratados; }

    // Parameter sets and schedules are cached by code together with a failed result. An unknown
    // code is therefore looked up once, and every later employee naming it gets the same error.
    Resultado<EntradaCalculo> carregar(const Funcionario& f) {
        auto p = m_parametros.find(f.parametro);
        if (p == m_parametros.end())
            p = m_parametros.emplace(f.parametro, m_carregador.parametros(f.parametro)).first;
        const Resultado<Parametros>& parametros = p->second;
        if (!parametros)
            return Resultado<EntradaCalculo>::falha(parametros.erro());
        auto h = m_horarios.find(f.horario);
        if (h == m_horarios.end())
            h = m_horarios.emplace(f.horario, m_carregador.horario(f.horario)).first;
        const Resultado<HorarioTrabalho>& horario = h->second;
        if (!horario)
            return Resultado<EntradaCalculo>::falha(horario.erro());
        // Shifts reach the day after the period, like the punches, while observations stop at the
        // period's last day.
        auto turnos = m_carregador.turnos(f.matricula, m_inicio, m_fim.addDays(1));
        auto observacoes = m_carregador.observacoes(f.matricula, m_inicio, m_fim);
        // Both reads are done before either error is checked. When both fail, the shift error is
        // the one returned.
        for (const QString& erro : {turnos.erro(), observacoes.erro()})
            if (!erro.isEmpty())
                return Resultado<EntradaCalculo>::falha(erro);

        // Each employee gets a new resolver, built from the cached schedule and parameters, that
        // holds its own shifts and the run's holidays.
        auto resolvedor = std::make_shared<ResolvedorHorario>(horario.valor(), parametros.valor(), m_dias);
        resolvedor->definirTurnos(std::move(turnos.valor()));
        resolvedor->definirFeriados(m_feriados);
        EntradaCalculo e;
        e.funcionario = f;
        e.parametros = parametros.valor();
        e.horarios = std::move(resolvedor);
        // take moves the punches out of the run's table. An employee with no punches gets an empty
        // list, and a second carregar for the same matrícula also gets none.
        e.batidas = m_batidas.take(f.matricula);
        e.observacoes = std::move(observacoes.valor());
        e.noturnoNoHorario = m_noturnoNoHorario;
        e.inicio = m_inicio;
        e.fim = m_fim;
        return e;
    }

private:
    CarregadorCalculo m_carregador;
    const Banco& m_banco;
    QDate m_inicio;
    QDate m_fim;
    DiasRelatorio m_dias;
    QSet<QDate> m_feriados;
    bool m_noturnoNoHorario = false;
    QHash<QString, DiaTratado> m_tratados;
    QHash<QString, QList<Batida>> m_batidas;
    std::map<QString, Resultado<Parametros>> m_parametros;
    std::map<QString, Resultado<HorarioTrabalho>> m_horarios;
};

// Shows the message only when there is one. The returned result keeps its default Recusado outcome
// either way.
ExecucaoRelatorio recusada(Dialogo& dialogo, const QString& mensagem) {
    if (!mensagem.isEmpty())
        dialogo.avisa(mensagem);
    return {};
}

} // namespace

QString textoProgressoExecucao(int atual, int total, const Funcionario& funcionario) {
    return QStringLiteral("Número de Funcionários a serem processados: %1/%2\n"
                          "Processando funcionário nº.: %3\n"
                          "Nome do Funcionário: %4")
        .arg(atual)
        .arg(total)
        .arg(funcionario.matricula, funcionario.nome);
}

// Built on the first call from the cut definition, then shared by the batch insert and the CSV
// read.
const QStringList& camposTbtempEspelho() {
    static const QStringList campos = [] {
        QStringList nomes;
        for (const storage::Campo& c : definicaoTbtemp().campos)
            nomes << c.nome;
        return nomes;
    }();
    return campos;
}

// The order must match camposTbtempEspelho: matrícula, date, note, punch text and marker; the six
// durations; the day and night bands; nine day and nine night labels; then the labour-law columns.
// A totals row stores a null date. A row without labels stores empty strings in all eighteen label
// fields.
QVariantList valoresTbtemp(const DayResult& r) {
    QVariantList v;
    v.reserve(camposDoEspelho);
    v << r.matricula << (r.ehTotais() ? QVariant() : QVariant(r.data)) << r.nota << r.ponto
      << (r.marcador.isNull() ? QString() : QString(r.marcador));
    for (int minutos : {r.trabalhado, r.extra, r.atraso, r.falta, r.noturno, r.extraNoturno})
        v << emDias(minutos);
    for (int minutos : r.faixas)
        v << emDias(minutos);
    for (int minutos : r.faixasNoturnas)
        v << emDias(minutos);
    for (int i = 0; i < 9; ++i)
        v << (r.rotulos ? r.rotulos->extra[i] : QString());
    for (int i = 0; i < 9; ++i)
        v << (r.rotulos ? r.rotulos->extraNoturna[i] : QString());
    // Each legal column points to a minutes member of DayResult. It is read here with .* and
    // stored in days.
    for (const ColunaLegal& c : colunasLegais())
        v << emDias(r.*c.minutos);
    return v;
}

// Both dates are read before either is checked, so a blank end gives the incomplete-period message
// even when the start is valid.
Resultado<Periodo> lerPeriodoDigitado(const QString& inicio, const QString& fim) {
    const auto de = lerData(inicio.trimmed());
    const auto ate = lerData(fim.trimmed());
    if (!de || !ate)
        return Resultado<Periodo>::falha(mensagemPeriodoIncompleto());
    if (*ate < *de)
        return Resultado<Periodo>::falha(mensagemPeriodoInvertido());
    // The count includes both ends: 01/01 to 31/12 of a leap year is 365 + 1 = 366 days and
    // passes, while a period one day longer is refused.
    if (de->daysTo(*ate) + 1 > diasMaximosDoPeriodo)
        return Resultado<Periodo>::falha(mensagemPeriodoLongo());
    return Periodo{*de, *ate};
}

ExecucaoRelatorio executarRelatorio(Banco& empresa, Banco& temp, const OpcoesExecucao& opcoes, Dialogo& dialogo) {
    const auto periodo = lerPeriodoDigitado(opcoes.inicio, opcoes.fim);
    if (!periodo)
        return recusada(dialogo, periodo.erro());

    const auto selecionados = selecionarFuncionarios(empresa, opcoes.selecao, dialogo);
    // A refused selection returns a Recusado result with no message from this function.
    if (!selecionados)
        return {};

    // The table is re-created before any loading, so a run that fails from here on leaves the new,
    // empty TBTEMP.
    if (const Status criada = temp.criarTabela(definicaoTbtemp()); !criada)
        return recusada(dialogo, criada.erro());

    ExecucaoRelatorio execucao;
    execucao.periodo = periodo.valor();
    execucao.textoInicio = opcoes.inicio.trimmed();
    execucao.textoFim = opcoes.fim.trimmed();

    CarregadorDaExecucao carregador(empresa, periodo->inicio, periodo->fim, opcoes.dias);
    if (const Status preparado = carregador.preparar(); !preparado)
        return recusada(dialogo, preparado.erro());
    MotorHoras motor;
    // The grand totals gather across every employee this engine computes, so they are cleared
    // before the first one.
    motor.zerarTotaisGerais();
    if (opcoes.ouvinte) {
        if (const Status iniciado = opcoes.ouvinte->iniciar(periodo.valor(), opcoes.dias); !iniciado)
            return recusada(dialogo, iniciado.erro());
    }

    // One transaction for the whole run: a cancelled or failed run leaves the re-created table empty
    // rather than half written, so nothing reads a partial run.
    storage::Transacao transacao(temp);
    storage::InsercaoLote insercao(temp, QStringLiteral("TBTEMP"), camposTbtempEspelho());
    if (!insercao.preparacao())
        return recusada(dialogo, insercao.preparacao().erro());

    const int total = int(selecionados->size());
    const auto progresso = dialogo.progresso(tituloProgressoExecucao(), total, true);
    for (int i = 0; i < total; ++i) {
        const FuncionarioSelecionado& f = (*selecionados)[i];
        progresso->avancar(i + 1, textoProgressoExecucao(i + 1, total, f.dados));
        // The cancel check comes after the progress names the employee about to be computed. That
        // employee and every later one are left out, and desfazer drops the rows already written.
        if (progresso->cancelado()) {
            transacao.desfazer();
            execucao.desfecho = Desfecho::Cancelado;
            return execucao;
        }
        // A blank schedule only lists the employee, and one warning is given after the run. A
        // blank parameter, checked next, ends the whole run instead.
        if (f.dados.horario.trimmed().isEmpty()) {
            execucao.semHorario << f.dados.matricula;
            continue;
        }
        if (f.dados.parametro.trimmed().isEmpty())
            return recusada(dialogo, mensagemExisteSemParametro());

        auto entrada = carregador.carregar(f.dados);
        if (!entrada) {
            // Load errors are told apart only by comparing their message text.
            if (entrada.erro() == mensagemSemHorario()) {
                // a schedule code that names no schedule leaves the employee out like an empty one
                execucao.semHorario << f.dados.matricula;
                continue;
            }
            if (entrada.erro() == mensagemSemParametro())
                return recusada(dialogo, mensagemExisteSemParametro());
            // Any other load error is shown and ends the run as Recusado, without calling
            // confirmar on the transaction.
            dialogo.erro(entrada.erro());
            return {};
        }
        // preparar may change the input before calcular sees it.
        if (opcoes.ouvinte)
            opcoes.ouvinte->preparar(entrada.valor());
        const auto resultado = motor.calcular(entrada.valor());
        if (!resultado) {
            dialogo.erro(resultado.erro());
            return {};
        }
        // Day rows go first and the totals row last, so each employee's rows are contiguous in
        // rowid order, which textoCsvTbtemp relies on.
        for (const DayResult& dia : resultado->dias) {
            const auto gravado = insercao.inserir(valoresTbtemp(dia));
            if (!gravado.ok()) {
                dialogo.erro(gravado.mensagem);
                return {};
            }
        }
        const auto gravado = insercao.inserir(valoresTbtemp(resultado->totais));
        if (!gravado.ok()) {
            dialogo.erro(gravado.mensagem);
            return {};
        }
        if (opcoes.ouvinte) {
            if (const Status ouvido = opcoes.ouvinte->calculado(entrada.valor(), resultado.valor()); !ouvido) {
                dialogo.erro(ouvido.erro());
                return {};
            }
        }
        // Counts the day rows plus the totals row: 31 reported dates give 32 rows.
        execucao.linhas += int(resultado->dias.size()) + 1;
        execucao.funcionarios << f;
    }
    progresso->avancar(total);
    if (opcoes.ouvinte) {
        if (const Status concluido = opcoes.ouvinte->concluir(); !concluido) {
            dialogo.erro(concluido.erro());
            return {};
        }
    }
    // Confirmed only after the listener's concluir succeeded. A failing concluir returns before
    // this, leaving the rows unconfirmed.
    if (!transacao.confirmar())
        return recusada(dialogo, QStringLiteral("Não foi possível gravar o resultado do relatório."));

    execucao.totais = motor.totaisGerais();
    execucao.tratados = carregador.tratados();
    // The no-schedule warning comes after the commit, so it never stops a finished run.
    if (!execucao.semHorario.isEmpty())
        dialogo.avisa(mensagemExisteSemHorario());
    execucao.desfecho = Desfecho::Concluido;
    return execucao;
}

// Selects the fields by name in catalogue order and reads rows by rowid, which is insertion order.
// Every Numero field prints as a duration with at least three hour digits. Each Data field goes
// through textoData. Any other text has ";" replaced by "," so it cannot split a line into extra
// fields.
Resultado<QString> textoCsvTbtemp(const storage::Banco& temp) {
    const QStringList& campos = camposTbtempEspelho();
    const auto linhas = temp.consulta(QStringLiteral("TBTEMP"),
                                      QStringLiteral("SELECT %1 FROM TBTEMP ORDER BY rowid").arg(campos.join(QLatin1Char(','))));
    if (!linhas)
        return Resultado<QString>::falha(linhas.erro());
    const storage::Tabela def = definicaoTbtemp();
    QString texto = campos.join(QLatin1Char(';')) + QLatin1Char('\n');
    for (const storage::Registro& r : linhas.valor()) {
        QStringList valores;
        for (const storage::Campo& c : def.campos) {
            if (c.tipo == storage::TipoCampo::Numero)
                valores << textoDuracaoDias(r.numero(c.nome));
            else if (c.tipo == storage::TipoCampo::Data)
                valores << textoData(r.data(c.nome));
            else
                valores << r.texto(c.nome).replace(QLatin1Char(';'), QLatin1Char(','));
        }
        texto += valores.join(QLatin1Char(';')) + QLatin1Char('\n');
    }
    return texto;
}

} // namespace cronvel::calc
