#pragma once

#include "documento.h"

#include "calc/listagenshorario.h"

#include "core/empresas.h"
#include "core/sessao.h"

#include <QDate>
#include <QDateTime>

namespace cronvel::relatorios {

/// Text of an empty entry mark in the flexible-schedule listing.
inline QString textoEntradaVazia() {
    return QStringLiteral("   -");
}

/// The flexible-schedule listing ("Horário Móvel"): the company heading with the period; per employee
/// "Nome:" and "Matrícula:", then per row the date, "Entrada", "Saída", "Entrada", "Saída" and
/// "Trabalho" ("Trabalho" or "Folga").
Documento montarHorarioMovel(const CabecalhoEmpresa& empresa, const calc::ListagemHorarioMovel& listagem,
                             const QDateTime& emitidoEm);

/// The legal schedule board ("Horário de trabalho (Maiores)"), landscape: the legal reference and the
/// employer's block on every page, one line per employee, then the place and date line of `hoje` and
/// the employer's signature.
Documento montarQuadroHorarios(const Empresa& empresa, const QList<calc::LinhaQuadroHorarios>& linhas,
                               const QDate& hoje);

/// The board of the session's company: re-creates TEMP and lays it out, dated `hoje`.
Resultado<Documento> quadroDeHorarios(Sessao& sessao, const QDate& hoje);

} // namespace cronvel::relatorios
