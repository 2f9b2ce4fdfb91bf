#pragma once

#include "motorhoras.h"

#include "core/dialogo.h"
#include "core/storage/banco.h"

#include <QList>
#include <QString>

#include <optional>

namespace cronvel::calc {

/// Kind of the "Relatório por:" filter of a report run.
enum class FiltroRelatorio { Nenhum, Depto, Setor, CCusto, Cargo, Horario };
/// "Ordem" of a report run: by NOM_USER or by DES_DOCTO.
enum class OrdemRelatorio { Nome, Matricula };

/// Which employees a report run covers. Multi-selection comes first, then one chosen employee, then
/// all active employees, restricted by the filter when it has a code.
struct SelecaoFuncionarios {
    bool multiSelecao = false;
    QString matricula; ///< the chosen employee; empty when none
    FiltroRelatorio filtro = FiltroRelatorio::Nenhum;
    QString codigoFiltro;
    OrdemRelatorio ordem = OrdemRelatorio::Nome;
    /// Answer given beforehand to the question about an inactive chosen employee (headless runs): Yes
    /// goes on, No ends the run telling the question's text. Nothing: the question is asked.
    std::optional<bool> incluirInativo;

    /// Switching multi-selection on clears the chosen employee and the filter.
    void ativarMultiSelecao(bool ativa);
    /// Changing the filter kind clears its code.
    void trocarFiltro(FiltroRelatorio novo);
};

/// What a run asks of a chosen employee before going on. The hours runs ask both; the presence grids
/// and listings only the question; the time card neither (it computes an inactive employee and leaves
/// him out of the print).
struct ExigenciasSelecao {
    bool perguntarInativo = true;  ///< "Funcionário INATIVO, exibir relatório?"
    bool parametroEHorario = true; ///< refuse a chosen employee without parameter set or schedule
};

/// One selected employee with the fields the run and the printed reports need.
struct FuncionarioSelecionado {
    Funcionario dados;
    bool ativo = true;
};

/// The ARQUIVO field a filter compares (DEPTO, SETOR, CCUSTO, CARGO, FAIXAHORARIO); empty for none.
QString campoDoFiltro(FiltroRelatorio filtro);
/// The register holding the codes of a filter (DEPTOS, SETORES, CCUSTOS, CARGOS, HORATRAB); empty for none.
QString tabelaDoFiltro(FiltroRelatorio filtro);
/// The filter kind of a command-line word (depto, setor, ccusto, cargo, horario).
std::optional<FiltroRelatorio> filtroDaPalavra(const QString& palavra);

/// Messages of the selection.
inline QString mensagemInativo() { return QStringLiteral("Funcionário INATIVO, exibir relatório?"); }
inline QString mensagemNenhumFuncionario() { return QStringLiteral("Nenhum funcionário a processar!"); }

/// The employees of a run in their order. Nothing when the run ends here: every reason has already
/// been told through `dialogo` (no employee, a chosen inactive employee answered No, a chosen employee
/// without parameter set or schedule, a read failure), as far as `exigencias` asks.
std::optional<QList<FuncionarioSelecionado>> selecionarFuncionarios(const storage::Banco& empresa,
                                                                  const SelecaoFuncionarios& selecao,
                                                                  Dialogo& dialogo,
                                                                  const ExigenciasSelecao& exigencias = {});

} // namespace cronvel::calc
