#pragma once

#include "selecao.h"

#include "core/configuracao.h"
#include "core/tratamentos.h"

#include <QStringList>
#include <QVariantList>

namespace cronvel::calc {

/// Told of each employee a report run computes, inside the run, so that what is kept from a computation
/// (the hour bank) follows it: `iniciar` before the first employee, `preparar` and `calculado` around each,
/// `concluir`
/// once every employee was written. A run that is cancelled or fails never calls `concluir`, and the
/// listener keeps nothing of it. A failure it returns ends the run.
class OuvinteExecucao {
public:
    virtual ~OuvinteExecucao() = default;
    virtual Status iniciar(const Periodo& periodo, const DiasRelatorio& dias) = 0;
    /// Before an employee is computed: what the listener keeps may add to the inputs (the bank's days off
    /// become observations that excuse their dates).
    virtual void preparar(EntradaCalculo& entrada) { Q_UNUSED(entrada); }
    virtual Status calculado(const EntradaCalculo& entrada, const ResultadoPeriodo& resultado) = 0;
    virtual Status concluir() = 0;
};

/// The choices of a report run: the period as typed, the employees and the reported weekdays.
struct OpcoesExecucao {
    QString inicio; ///< "dd/mm/yyyy" as typed
    QString fim;
    SelecaoFuncionarios selecao;
    DiasRelatorio dias = todosOsDias();
    OuvinteExecucao* ouvinte = nullptr; ///< optional, not owned
};

/// How a report run ended.
enum class Desfecho {
    Concluido, ///< TBTEMP holds the run; the output may be produced
    Recusado,  ///< a check or a failure ended it; the reason was told
    Cancelado, ///< the operator stopped it; nothing is output
};

/// What a finished run leaves besides TBTEMP: the period, the employees written (in order), the grand
/// totals of the engine and the employees left out for want of a schedule.
struct ExecucaoRelatorio {
    Desfecho desfecho = Desfecho::Recusado;
    Periodo periodo;
    QString textoInicio; ///< as typed, for the printed title
    QString textoFim;
    QList<FuncionarioSelecionado> funcionarios;
    QStringList semHorario; ///< matrículas left out
    TotaisGerais totais;
    int linhas = 0; ///< rows written to TBTEMP
    /// The days of the period and of the day after it whose marks a person treated, by chaveDia; their
    /// inserted times are already marked in TBTEMP's punch text.
    QHash<QString, DiaTratado> tratados;

    bool concluido() const { return desfecho == Desfecho::Concluido; }
};

/// Messages of a run.
inline QString mensagemPeriodoIncompleto() { return QStringLiteral("Período incompleto !"); }
inline QString mensagemPeriodoInvertido() { return QStringLiteral("Período final menor que período inicial!"); }
inline QString mensagemExisteSemParametro() { return QStringLiteral("Existe funcionário sem parâmetro associado!"); }
inline QString mensagemExisteSemHorario() { return QStringLiteral("Existe funcionário sem horário de trabalho!"); }
inline QString tituloProgressoExecucao() { return QStringLiteral("Espelho de Ponto"); }
/// The longest period a report computes: a year, leap day included.
constexpr int diasMaximosDoPeriodo = 366;
inline QString mensagemPeriodoLongo() {
    return QStringLiteral("Período superior a %1 dias! Escolha um período de até um ano.").arg(diasMaximosDoPeriodo);
}

/// The period typed in a report window: "Período incompleto !" when a date is blank or not a date,
/// "Período final menor que período inicial!" when the end comes before the start, and
/// `mensagemPeriodoLongo()` when it is longer than a year.
Resultado<Periodo> lerPeriodoDigitado(const QString& inicio, const QString& fim);

/// The progress text shown while employee `atual` of `total` is computed.
QString textoProgressoExecucao(int atual, int total, const Funcionario& funcionario);

/// The TBTEMP fields of a report run, in their order (the first fields of the catalogue's TBTEMP).
const QStringList& camposTbtempEspelho();
/// The values of a TBTEMP row in the order of camposTbtempEspelho(); the same row as linhaTbtemp().
QVariantList valoresTbtemp(const DayResult& resultado);

/// A report run: checks the period, selects the employees, re-creates TBTEMP in `temp` and writes, for
/// each employee in order, one row per reported date and the TOTAIS row. Shows the progress once per
/// employee and stops before the next employee when cancelled; a cancelled or refused run leaves TBTEMP
/// empty.
ExecucaoRelatorio executarRelatorio(storage::Banco& empresa, storage::Banco& temp, const OpcoesExecucao& opcoes,
                                    Dialogo& dialogo);

/// TBTEMP as text for spreadsheets: a header line of field names, then one line per row in order;
/// fields separated by ";", dates "dd/mm/yyyy", durations "hhh:mm".
Resultado<QString> textoCsvTbtemp(const storage::Banco& temp);

} // namespace cronvel::calc
