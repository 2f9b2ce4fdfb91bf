#pragma once

#include "documento.h"

#include "calc/grade.h"
#include "core/sessao.h"

#include <QDateTime>

namespace cronvel::relatorios {

/// Title of a printed grid: "Presenças e faltas analítico" or "Escala de Revezamento".
QString tituloImpressoGrade(calc::TipoGrade tipo);
/// The legal reference printed under the rotation grid's title.
inline QString linhaPortariaRevezamento() {
    return QStringLiteral("Portaria Ministerial   nº  103  de 31 de Agosto de 1951");
}

/// The printed grid: the company heading and title (with the legal reference on the rotation grid),
/// columns "Nome", "Matrícula" and 30 day columns headed by the day of the month of start, start + 1 ...
/// start + 29; one line per employee, day columns beyond the grid's dates empty. Landscape unless the
/// operator chose portrait ("Impressão"), where the columns narrow so that the 30 days still fit.
Documento montarGrade(const CabecalhoEmpresa& empresa, const calc::Grade& grade, const QDateTime& emitidoEm,
                      Orientacao orientacao = Orientacao::Paisagem);

} // namespace cronvel::relatorios
