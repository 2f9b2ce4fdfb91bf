#pragma once

#include "core/storage/banco.h"
#include "core/storage/resultado.h"
#include "reports/documento.h"

#include <QStringList>

namespace cronvel::app {

/// Whether a report can be written to `caminho`, told before anything is computed: its folder exists
/// and the file can be created or replaced. Nothing is left behind by the check.
Status conferirArquivoDeSaida(const QString& caminho);

/// Writes `texto` to `caminho`; Sucesso, or the failure told on stderr (Recusado).
int gravarTexto(const QString& caminho, const QString& texto);

/// Writes the report `documento` to the PDF file `pdf`; a failure to build or to write it is told on
/// stderr (Recusado).
int gravarPdf(const Resultado<relatorios::Documento>& documento, const QString& pdf);

/// A work table as text for spreadsheets: a header line of the field names, then its rows in the order
/// they were written, separated by ";"; dates "dd/mm/yyyy", flags 1/0.
Resultado<QString> textoCsv(const storage::Banco& temp, const QString& tabela, const QStringList& campos);

/// textoCsv written to `arquivo`.
int gravarCsv(const storage::Banco& temp, const QString& tabela, const QStringList& campos, const QString& arquivo);

} // namespace cronvel::app
