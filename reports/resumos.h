#pragma once

#include "documento.h"

#include "calc/ocorrencias.h"
#include "calc/presencas.h"

#include "core/sessao.h"

#include <QDate>
#include <QHash>

namespace cronvel::relatorios {

/// The occurrences report ("Ocorrências"): the company heading; per employee its name and number (a new
/// page per employee when `umPorFolha`), per day the date and the punch text, under it each occurrence
/// with "Ocorrência:", "Extras:", "Extras noturnas:" and "Faltas:" as duration texts, and a signature
/// line closing the employee. `nomes` maps matrículas to names.
Documento montarOcorrencias(const CabecalhoEmpresa& empresa, const QList<calc::DiaOcorrencia>& dias,
                            const QHash<QString, QString>& nomes, bool umPorFolha,
                            const QDateTime& emitidoEm);

/// The names of the employees of the company by matrícula.
Resultado<QHash<QString, QString>> nomesFuncionarios(const storage::Banco& empresa);

/// The daily presence list ("Presenças/Faltas"): per row the number, the name, "Presente" or "Ausente"
/// and the punches.
Documento montarPresencas(const CabecalhoEmpresa& empresa, const QDate& dia,
                          const QList<calc::LinhaPresenca>& linhas, const QDateTime& emitidoEm);

} // namespace cronvel::relatorios
