#pragma once

#include "documento.h"

#include "calc/ocorrencias.h"
#include "calc/presencas.h"
#include "calc/totalgeral.h"
#include "espelho.h"

#include "core/sessao.h"

#include <QDate>
#include <QHash>

namespace cronvel::relatorios {

/// The occurrences report ("Ocorrências"): the company heading; per employee its name and number (a new
/// page per employee when `umPorFolha`), per day the date and the punch text, under it each occurrence
/// with "Ocorrência:", "Extras:", "Extras noturnas:" and "Faltas:" as duration texts, and a signature
/// line closing the employee. `nomes` maps matrículas to names. When a punch text shows a time a person
/// inserted, the document ends with what its mark means.
Documento montarOcorrencias(const CabecalhoEmpresa& empresa, const QList<calc::DiaOcorrencia>& dias,
                            const QHash<QString, QString>& nomes, bool umPorFolha,
                            const QDateTime& emitidoEm);

/// The names of the employees of the company by matrícula.
Resultado<QHash<QString, QString>> nomesFuncionarios(const storage::Banco& empresa);

/// The daily presence list ("Presenças/Faltas"): per row the number, the name, "Presente" or "Ausente"
/// and the punches.
Documento montarPresencas(const CabecalhoEmpresa& empresa, const QDate& dia,
                          const QList<calc::LinhaPresenca>& linhas, const QDateTime& emitidoEm);

/// The general hours total ("Total geral de horas"): the heading line of the run, one line per employee
/// with "Funcionário", "Matrícula" and the duration columns the mirror options turn on, and the closing
/// line with the run's grand totals of those columns (hours with five digits).
Documento montarTotalGeral(const CabecalhoEmpresa& empresa, const QString& cabecalhoTotal,
                           const QList<calc::TotalFuncionario>& totais, const QHash<QString, QString>& nomes,
                           const OpcoesEspelho& opcoes, const QDateTime& emitidoEm);

/// The closing line of the general hours total: "   Trabalho: 00038:07" and so on for the printed columns.
QString textoFechamentoTotalGeral(const calc::TotalFuncionario& soma, const OpcoesEspelho& opcoes);

/// The non-authorised overtime ("Extras não autorizadas"): per day with overtime, the employee, the date,
/// the punches and the overtime and night overtime, under the period of the run; the meaning of the mark
/// of an inserted time at the end when a day shows one.
Documento montarExtrasNaoAutorizadas(const CabecalhoEmpresa& empresa, const QString& periodo,
                                     const QList<calc::DiaOcorrencia>& dias, const QHash<QString, QString>& nomes,
                                     const QDateTime& emitidoEm);

} // namespace cronvel::relatorios
