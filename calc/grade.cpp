/*
 * Builds one-line-per-employee grids with one cell per date and writes them to TBTEMP.
 * periodoDaGrade turns the typed dates into a start and a count, and camposGrade names the fields.
 * gerarGrade selects the employees and re-creates the table. A LeitorGrade, prepared once with the
 * period's holidays, then reads either the punch dates or the working flags of each employee.
 * celulaPresenca and celulaRevezamento decide each cell from the ticked box of its date. All rows
 * are written in one transaction.
 */
#include "grade.h"

#include "carregador.h"
#include "execucao.h"

#include "core/datas.h"
#include "core/storage/catalogue.h"

#include <QSet>

#include <map>

namespace cronvel::calc {

using storage::Banco;

// The array is value-initialised to all false, so the presence default leaves the weekend and
// Feriado unticked. The loop assumes Segunda to Sexta are consecutive DiaSemana values.
DiasRelatorio diasPadraoGrade(TipoGrade tipo) {
    if (tipo == TipoGrade::Revezamento)
        return todosOsDias();
    DiasRelatorio dias{};
    for (int d = Segunda; d <= Sexta; ++d)
        dias[d] = true;
    return dias;
}

// An end before the start is reported first, and only when both dates read. The count is daysTo,
// so the end date is left out: 01/03 to 31/03 gives 30 dates, from 01/03 to 30/03, and passes.
// 01/03 to 01/04 gives 31 and is refused. Equal dates give zero dates.
Resultado<PeriodoGrade> periodoDaGrade(const QString& inicio, const QString& fim) {
    const auto primeiro = lerData(inicio.trimmed());
    const auto ultimo = lerData(fim.trimmed());
    if (primeiro && ultimo && *ultimo < *primeiro)
        return Resultado<PeriodoGrade>::falha(mensagemPeriodoInvertido());
    if (!primeiro || !ultimo)
        return Resultado<PeriodoGrade>::falha(mensagemPeriodoIncompleto());
    const qint64 dias = primeiro->daysTo(*ultimo);
    if (dias > maximoDiasGrade)
        return Resultado<PeriodoGrade>::falha(mensagemPeriodoSuperior());
    return PeriodoGrade{*primeiro, int(dias)};
}

// Field k names the k-th date, counting from 1: three dates give Matricula, DIA1, DIA2 and DIA3.
QStringList camposGrade(int dias) {
    QStringList campos{QStringLiteral("Matricula")};
    for (int k = 1; k <= dias; ++k)
        campos << QStringLiteral("DIA%1").arg(k);
    return campos;
}

QString celulaPresenca(bool caixaMarcada, bool temBatida) {
    return caixaMarcada && !temBatida ? QStringLiteral("F") : QStringLiteral(".");
}

// A working day marked with Trabalho, or a day off marked with Folga, gives "X". An unknown day or
// an unticked box stays blank.
QString celulaRevezamento(bool caixaMarcada, std::optional<bool> trabalho, MarcarDias marcar) {
    if (!caixaMarcada || !trabalho)
        return {};
    return *trabalho == (marcar == MarcarDias::Trabalho) ? QStringLiteral("X") : QString();
}

QString tituloGrade(TipoGrade tipo) {
    return tipo == TipoGrade::Revezamento ? QStringLiteral("Escala de revezamento")
                                          : QStringLiteral("Presenças e faltas");
}

namespace {

/// What one employee's cells are decided from; read per employee through the (MATRICULA, DIA) and
/// (MATRICULA, DATA) indexes, so a grid of one employee never reads anybody else's rows.
class LeitorGrade {
public:
    LeitorGrade(Banco& empresa, PeriodoGrade periodo)
        : m_banco(empresa), m_carregador(empresa), m_periodo(periodo) {}

    // A period of zero dates skips the holiday read, since ultimaData would then be the day before
    // the start.
    Status preparar() {
        if (m_periodo.quantidade == 0)
            return {};
        auto feriados = m_carregador.feriados(m_periodo.inicio, ultimaData());
        if (!feriados)
            return Status::falha(feriados.erro());
        m_feriados = std::move(feriados.valor());
        return {};
    }

    bool ehFeriado(const QDate& data) const { return m_feriados.contains(data); }

    /// The dates of the period on which `matricula` has at least one punch.
    Resultado<QSet<QDate>> diasComBatida(const QString& matricula) const {
        const auto linhas =
            m_banco.consulta(QStringLiteral("PONTOS"),
                             QStringLiteral("SELECT DISTINCT DIA FROM PONTOS WHERE MATRICULA = :matricula "
                                            "AND DIA BETWEEN :inicio AND :ultimo"),
                             {{QStringLiteral("matricula"), matricula},
                              {QStringLiteral("inicio"), m_periodo.inicio},
                              {QStringLiteral("ultimo"), ultimaData()}});
        if (!linhas)
            return Resultado<QSet<QDate>>::falha(linhas.erro());
        QSet<QDate> dias;
        for (const storage::Registro& r : linhas.valor())
            dias.insert(r.data(QStringLiteral("DIA")));
        return dias;
    }

    /// Whether `f` works on each date of the period: the TURNOS row of the date, else the schedule's
    /// holiday or weekday flag. A date neither decides (no TURNOS row and no schedule) stays unknown.
    Resultado<QList<std::optional<bool>>> trabalhoPorData(const Funcionario& f) {
        using R = Resultado<QList<std::optional<bool>>>;
        // Shifts are read per employee, and a read failure ends the grid.
        const auto turnos = m_carregador.turnos(f.matricula, m_periodo.inicio, ultimaData());
        if (!turnos)
            return R::falha(turnos.erro());
        // Schedules are cached by code together with a failed result. An unknown schedule code
        // (mensagemSemHorario) is not an error here: dates without a shift stay unknown. Any other
        // schedule error ends the grid.
        auto h = m_horarios.find(f.horario);
        if (h == m_horarios.end())
            h = m_horarios.emplace(f.horario, m_carregador.horario(f.horario)).first;
        const Resultado<HorarioTrabalho>& horario = h->second;
        if (!horario && horario.erro() != mensagemSemHorario())
            return R::falha(horario.erro());
        QList<std::optional<bool>> trabalho;
        trabalho.reserve(m_periodo.quantidade);
        for (int k = 0; k < m_periodo.quantidade; ++k) {
            const QDate data = m_periodo.data(k);
            // A TURNOS row for the date takes precedence over the schedule's weekday or holiday
            // flag.
            if (const auto t = turnos->find(data); t != turnos->end())
                trabalho << t->trabalho;
            else if (horario)
                trabalho << horario->trabalha[caixaDaData(data, ehFeriado(data))];
            else
                trabalho << std::nullopt;
        }
        return trabalho;
    }

private:
    // Index quantidade - 1, used as the inclusive upper bound of the reads: a start of 01/03 with
    // 30 dates gives 30/03.
    QDate ultimaData() const { return m_periodo.data(m_periodo.quantidade - 1); }

    Banco& m_banco;
    CarregadorCalculo m_carregador;
    PeriodoGrade m_periodo;
    QSet<QDate> m_feriados;
    std::map<QString, Resultado<HorarioTrabalho>> m_horarios;
};

// aviso selects a warning instead of an error; only the period refusal uses it.
std::optional<Grade> recusada(Dialogo& dialogo, const QString& mensagem, bool aviso = false) {
    if (aviso)
        dialogo.avisa(mensagem);
    else
        dialogo.erro(mensagem);
    return std::nullopt;
}

} // namespace

std::optional<Grade> gerarGrade(Banco& empresa, Banco& temp, const OpcoesGrade& opcoes, Dialogo& dialogo) {
    const auto periodo = periodoDaGrade(opcoes.inicio, opcoes.fim);
    if (!periodo)
        return recusada(dialogo, periodo.erro(), true);

    SelecaoFuncionarios selecao = opcoes.selecao;
    // The copy drops multi-selection, which grids do not offer, without changing the caller's
    // options.
    selecao.multiSelecao = false;
    const auto selecionados =
        selecionarFuncionarios(empresa, selecao, dialogo, ExigenciasSelecao{true, false});
    if (!selecionados)
        return std::nullopt;

    const int n = periodo->quantidade;
    // The table is re-created for each run because its width follows the period: 30 dates give 31
    // fields.
    const QStringList campos = camposGrade(n);
    if (const Status criada = temp.criarTabela(storage::tabelaDeTrabalho(QStringLiteral("TBTEMP"), campos));
        !criada)
        return recusada(dialogo, criada.erro());

    LeitorGrade leitor(empresa, periodo.valor());
    if (const Status preparado = leitor.preparar(); !preparado)
        return recusada(dialogo, preparado.erro());

    // All rows in one transaction: a cancelled or failed run leaves the re-created table empty.
    storage::Transacao transacao(temp);
    storage::InsercaoLote insercao(temp, QStringLiteral("TBTEMP"), campos);
    if (!insercao.preparacao())
        return recusada(dialogo, insercao.preparacao().erro());

    Grade grade{opcoes.tipo, periodo.valor(), {}};
    // Progress counts cells, not employees: 3 employees over 30 dates give 90 steps.
    const int totalCelulas = int(selecionados->size()) * n;
    const auto progresso = dialogo.progresso(tituloGrade(opcoes.tipo), totalCelulas, true);
    int feitas = 0;
    for (const FuncionarioSelecionado& f : selecionados.value()) {
        LinhaGrade linha{f.dados.matricula, f.dados.nome, {}};
        linha.celulas.reserve(n);
        // Only the data of the chosen grid kind is read. The other container stays empty and is
        // never indexed, because the cell choice below follows the same flag.
        const bool presencas = opcoes.tipo == TipoGrade::Presencas;
        QSet<QDate> batidas;
        QList<std::optional<bool>> trabalho;
        if (presencas) {
            auto lidas = leitor.diasComBatida(f.dados.matricula);
            if (!lidas)
                return recusada(dialogo, lidas.erro());
            batidas = std::move(lidas.valor());
        } else {
            auto lido = leitor.trabalhoPorData(f.dados);
            if (!lido)
                return recusada(dialogo, lido.erro());
            trabalho = std::move(lido.valor());
        }
        for (int k = 0; k < n; ++k) {
            const QDate data = periodo->data(k);
            // On a holiday the Feriado box decides the cell, whatever the weekday.
            const bool caixa = opcoes.dias[caixaDaData(data, leitor.ehFeriado(data))];
            linha.celulas << (presencas ? celulaPresenca(caixa, batidas.contains(data))
                                        : celulaRevezamento(caixa, trabalho.at(k), opcoes.marcar));
            progresso->avancar(++feitas);
            // Checked after each cell. A cancel drops every row written so far and returns
            // nothing, with no message.
            if (progresso->cancelado()) {
                transacao.desfazer();
                return std::nullopt;
            }
        }
        QVariantList valores{linha.matricula};
        for (const QString& celula : std::as_const(linha.celulas))
            valores << celula;
        if (const storage::Gravacao g = insercao.inserir(valores); !g.ok())
            return recusada(dialogo, g.mensagem);
        // A line is kept in the returned grid only after its row was written.
        grade.linhas << linha;
    }
    // A failed commit is reported as an error and yields no grid.
    if (!transacao.confirmar())
        return recusada(dialogo, QStringLiteral("Não foi possível gravar a grade."));
    return grade;
}

} // namespace cronvel::calc
