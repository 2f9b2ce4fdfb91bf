/*
 * Builds the general hours total from the TBTEMP table of a report run, and formats its heading
 * and its cells. gerarTotalGeral first deletes every TBTEMP row whose Ponto is not 'TOTAIS'. It
 * then reads the remaining rows in rowid order, one TotalFuncionario per row. somarTotais folds
 * that list into a single grand total. The two text helpers do not touch the table: one composes
 * the heading from the period and the employee selection, the other turns a day count into a
 * column cell.
 */
#include "totalgeral.h"

#include "duracoes.h"

namespace cronvel::calc {

Resultado<QList<TotalFuncionario>> gerarTotalGeral(storage::Banco& temp) {
    using R = Resultado<QList<TotalFuncionario>>;
    // The delete is destructive: after this call TBTEMP holds only the TOTAIS rows, so anything
    // that needs the other rows must read them before calling.
    const storage::Gravacao filtrado =
        temp.executa(QStringLiteral("TBTEMP"), QStringLiteral("DELETE FROM TBTEMP WHERE Ponto <> 'TOTAIS'"));
    if (!filtrado.ok())
        return R::falha(filtrado.mensagem);
    // Ordering by rowid keeps the rows in the order they were inserted into TBTEMP.
    const auto linhas = temp.consulta(QStringLiteral("TBTEMP"),
                                      QStringLiteral("SELECT Matricula, H_trab, H_trab_an, H_extra, H_extra_an, "
                                                     "H_atraso, H_falta FROM TBTEMP ORDER BY rowid"));
    // A failed delete or a failed query both return the storage message, and no partial list is
    // returned.
    if (!linhas)
        return R::falha(linhas.erro());
    QList<TotalFuncionario> totais;
    for (const storage::Registro& r : linhas.valor())
        totais << TotalFuncionario{r.texto(QStringLiteral("Matricula")), r.numero(QStringLiteral("H_trab")),
                                   r.numero(QStringLiteral("H_trab_an")), r.numero(QStringLiteral("H_extra")),
                                   r.numero(QStringLiteral("H_extra_an")), r.numero(QStringLiteral("H_atraso")),
                                   r.numero(QStringLiteral("H_falta"))};
    return totais;
}

TotalFuncionario somarTotais(const QList<TotalFuncionario>& totais) {
    // Starts from a default TotalFuncionario, so the matricula of the sum stays empty and an empty
    // list gives all durations zero.
    TotalFuncionario soma;
    for (const TotalFuncionario& t : totais) {
        soma.trabalho += t.trabalho;
        soma.trabalhoNoturno += t.trabalhoNoturno;
        soma.extra += t.extra;
        soma.extraNoturno += t.extraNoturno;
        soma.atraso += t.atraso;
        soma.falta += t.falta;
    }
    return soma;
}

namespace {

QString rotuloDoFiltro(FiltroRelatorio filtro) {
    switch (filtro) {
    case FiltroRelatorio::Depto: return QStringLiteral("   Depto: ");
    case FiltroRelatorio::Setor: return QStringLiteral("   Setor: ");
    case FiltroRelatorio::CCusto: return QStringLiteral("   C. Custo: ");
    case FiltroRelatorio::Cargo: return QStringLiteral("   Cargo: ");
    case FiltroRelatorio::Horario: return QStringLiteral("   Faixa de Horário: ");
    case FiltroRelatorio::Nenhum: break;
    }
    // Nenhum, and any value outside the listed cases, yields an empty label.
    return {};
}

} // namespace

QString textoCabecalhoTotalGeral(const QString& inicio, const QString& fim, const SelecaoFuncionarios& selecao,
                                 const QString& nomeFuncionario, const QString& descricaoFiltro, int funcionarios) {
    QString texto = QStringLiteral("Período: ") + inicio + QStringLiteral(" a ") + fim;
    // The branches are tried in order: a chosen employee wins over a filter, and multi-selection
    // skips both and falls back to "Total Geral". A matrícula or code made only of spaces counts
    // as none.
    if (!selecao.multiSelecao && !selecao.matricula.trimmed().isEmpty())
        texto += QStringLiteral("   Funcionário: ") + nomeFuncionario;
    else if (!selecao.multiSelecao && selecao.filtro != FiltroRelatorio::Nenhum &&
             !selecao.codigoFiltro.trimmed().isEmpty())
        texto += rotuloDoFiltro(selecao.filtro) + descricaoFiltro;
    else
        texto += QStringLiteral("   Total Geral");
    return texto + QStringLiteral("   Nr. de Funcionários: ") + QString::number(funcionarios);
}

QString textoColunaTotalGeral(double dias) {
    const QString texto = textoDuracaoDias(dias);
    // Only the exact text "000:00" is replaced by the dash; any other text is returned unchanged.
    if (texto == QLatin1String("000:00"))
        return QStringLiteral("   -");
    return texto;
}

} // namespace cronvel::calc
