#pragma once

#include "selecao.h"

#include "core/storage/banco.h"
#include "core/storage/resultado.h"

#include <QList>
#include <QString>

namespace cronvel::calc {

/// One employee of the general hours total: the sums of the TOTAIS row, in days.
struct TotalFuncionario {
    QString matricula;
    double trabalho = 0;
    double trabalhoNoturno = 0;
    double extra = 0;
    double extraNoturno = 0;
    double atraso = 0;
    double falta = 0;
};

/// The general hours total after a report run: keeps in TBTEMP only the TOTAIS rows and returns them in
/// TBTEMP order.
Resultado<QList<TotalFuncionario>> gerarTotalGeral(storage::Banco& temp);

/// The sums of every employee of the run.
TotalFuncionario somarTotais(const QList<TotalFuncionario>& totais);

/// The heading line of the general hours total: "Período: " start " a " end, then the employee's name
/// when one was chosen, else the filter's kind and description, else "   Total Geral"; then
/// "   Nr. de Funcionários: " and the number of employees of the run.
QString textoCabecalhoTotalGeral(const QString& inicio, const QString& fim, const SelecaoFuncionarios& selecao,
                                 const QString& nomeFuncionario, const QString& descricaoFiltro, int funcionarios);

/// A duration column of the general hours total: "   -" where the duration text is "000:00".
QString textoColunaTotalGeral(double dias);

} // namespace cronvel::calc
