#pragma once

#include "documento.h"

#include "core/cadastros.h"
#include "core/relfunc.h"
#include "core/sessao.h"

namespace cronvel::relatorios {

/// The employee list: "Funcionários" with the filter label under the heading, columns "MATRÍCULA",
/// "NOME", "PIS/CPF", "CARGO", "HORÁRIO", "SITUAÇÃO", one line per employee.
Documento documentoFuncionarios(const CabecalhoRelatorio& cabecalho, const QList<LinhaRelFunc>& linhas);
/// A simple register's list: "Código" and "Descrição" under the register's name.
Documento documentoCadastro(const CabecalhoRelatorio& cabecalho, const QList<ItemCadastro>& itens);
/// The occurrence list: "Código", "Descrição", "Qtde. Abono", "Anular Faltas", "Qtde. Faltas".
Documento documentoOcorrencias(const CabecalhoRelatorio& cabecalho, const QList<LinhaOcorrencia>& linhas);

/// The employee report of the open company, printed at `emitidoEm`.
Resultado<Documento> relatorioFuncionarios(const Sessao& sessao, const OpcoesRelFunc& opcoes,
                                           const QDateTime& emitidoEm);
/// The printed list of a register of the open company: CARGOS, DEPTOS, SETORES, SECOES, CCUSTOS, OCORRE,
/// FERIADOS (day and description) or HORATRAB (code, description and the periods the mirror shows).
Resultado<Documento> relatorioCadastro(const Sessao& sessao, const QString& tabela, const QDateTime& emitidoEm);

} // namespace cronvel::relatorios
