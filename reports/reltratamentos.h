#pragma once

#include "documento.h"

#include "core/configuracao.h"
#include "core/sessao.h"
#include "core/storage/banco.h"
#include "core/storage/resultado.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace cronvel::relatorios {

/// One row of the trail of treatments as the report "Tratamentos de marcações" prints it.
struct LinhaTratamento {
    QDate dia; ///< the day of the mark (the closing date for a closing or a reopening)
    QString matricula;
    QString nome; ///< NOM_USER; empty when the number is not in the register
    QString antes;
    QString depois;
    QString tipo; ///< the kind in words: "Inclusão", "Desconsideração", ...
    QString motivo;
    QString nivel;
    QString usuario;
    QString estacao;
    QDateTime quando; ///< when the change was made

    bool operator==(const LinhaTratamento&) const = default;
};

/// The kind of a trail row in words ("I" Inclusão, "D" Desconsideração, "A" Alteração, "P"
/// Pré-assinalação, "F" Fechamento, "R" Reabertura); an unknown letter stays as it is.
QString textoTipoTratamento(const QString& letra);

/// The trail rows whose day lies in [inicio, fim], by day, employee and the moment they were written,
/// with the employee's name.
Resultado<QList<LinhaTratamento>> lerTratamentos(const storage::Banco& empresa, const QDate& inicio,
                                                 const QDate& fim);

/// The period typed for the report: "Período incompleto !" when a date is blank or not a date,
/// "Período final menor que período inicial!" when the end comes before the start.
Resultado<Periodo> lerPeriodoTratamentos(const QString& inicio, const QString& fim);

/// The report as text for spreadsheets: the header line
/// "DIA;MATRICULA;NOME;ANTES;DEPOIS;TIPO;MOTIVO;NIVEL;USUARIO;ESTACAO;DATAHORA", then one line per row;
/// dates "dd/mm/yyyy", DATAHORA "dd/mm/yyyy hh:mm:ss"; a ";" or a line break inside a text becomes ",".
QString textoCsvTratamentos(const QList<LinhaTratamento>& linhas);

/// textoCsvTratamentos written to `caminho` (UTF-8); the failure with the file's name otherwise.
Status gravarCsvTratamentos(const QString& caminho, const QList<LinhaTratamento>& linhas);

/// The report "Tratamentos de marcações", landscape: the company and the period on every page, one line
/// per row (day, number, name, before, after, kind, reason, level, user, workstation, when) and the count.
Documento montarTratamentos(const CabecalhoEmpresa& empresa, const QString& inicio, const QString& fim,
                            const QList<LinhaTratamento>& linhas, const QDateTime& emitidoEm);

} // namespace cronvel::relatorios
