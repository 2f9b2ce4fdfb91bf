/*
 * Picks the employees of a report run from ARQUIVO and maps filter kinds to field, register and
 * command-line names. selecionarFuncionarios builds one SELECT whose WHERE clause depends on the
 * SelecaoFuncionarios state, reads it through Banco::consulta, converts each row with daLinha, and
 * for a single chosen employee applies the checks that ExigenciasSelecao switches on. Each stop is
 * reported through Dialogo before nullopt is returned, so a caller only has to end the run. The
 * two SelecaoFuncionarios methods keep that state consistent while it is edited.
 */
#include "selecao.h"

#include "carregador.h"

namespace cronvel::calc {

using storage::Registro;

// Switching off changes nothing else. Switching on empties the chosen matrícula, the filter kind
// and its code, so no leftover single or filtered choice stays set while SELECIONADO drives the
// run.
void SelecaoFuncionarios::ativarMultiSelecao(bool ativa) {
    multiSelecao = ativa;
    if (ativa) {
        matricula.clear();
        filtro = FiltroRelatorio::Nenhum;
        codigoFiltro.clear();
    }
}

// Setting the same kind keeps the code. Any other kind, Nenhum included, drops it, so a code meant
// for one register is never compared against another field.
void SelecaoFuncionarios::trocarFiltro(FiltroRelatorio novo) {
    if (novo != filtro)
        codigoFiltro.clear();
    filtro = novo;
}

// Nenhum gives an empty string, which selecionarFuncionarios reads as "no filter clause".
QString campoDoFiltro(FiltroRelatorio filtro) {
    switch (filtro) {
    case FiltroRelatorio::Depto: return QStringLiteral("DEPTO");
    case FiltroRelatorio::Setor: return QStringLiteral("SETOR");
    case FiltroRelatorio::CCusto: return QStringLiteral("CCUSTO");
    case FiltroRelatorio::Cargo: return QStringLiteral("CARGO");
    case FiltroRelatorio::Horario: return QStringLiteral("FAIXAHORARIO");
    case FiltroRelatorio::Nenhum: break;
    }
    return {};
}

QString tabelaDoFiltro(FiltroRelatorio filtro) {
    switch (filtro) {
    case FiltroRelatorio::Depto: return QStringLiteral("DEPTOS");
    case FiltroRelatorio::Setor: return QStringLiteral("SETORES");
    case FiltroRelatorio::CCusto: return QStringLiteral("CCUSTOS");
    case FiltroRelatorio::Cargo: return QStringLiteral("CARGOS");
    case FiltroRelatorio::Horario: return QStringLiteral("HORATRAB");
    case FiltroRelatorio::Nenhum: break;
    }
    return {};
}

// Trimming and lowercasing make " Depto " and "SETOR" match. The unaccented "horario" is the only
// word for the schedule filter. An empty or unknown word gives nullopt.
std::optional<FiltroRelatorio> filtroDaPalavra(const QString& palavra) {
    const QString p = palavra.trimmed().toLower();
    if (p == QLatin1String("depto"))
        return FiltroRelatorio::Depto;
    if (p == QLatin1String("setor"))
        return FiltroRelatorio::Setor;
    if (p == QLatin1String("ccusto"))
        return FiltroRelatorio::CCusto;
    if (p == QLatin1String("cargo"))
        return FiltroRelatorio::Cargo;
    if (p == QLatin1String("horario"))
        return FiltroRelatorio::Horario;
    return std::nullopt;
}

namespace {

// The five columns read here are exactly the five named in the SELECT of selecionarFuncionarios; a
// column added to one must be added to the other.
FuncionarioSelecionado daLinha(const Registro& r) {
    return {Funcionario{r.texto(QStringLiteral("DES_DOCTO")), r.texto(QStringLiteral("NOM_USER")),
                        r.texto(QStringLiteral("FAIXAHORARIO")), r.texto(QStringLiteral("PARAMETRO"))},
            r.flag(QStringLiteral("ATIVO"))};
}

// Both results begin with a space, so the clause can be appended straight after a WHERE condition.
QString clausulaOrdem(OrdemRelatorio ordem) {
    // The matrícula as the tie-break keeps namesakes in a stable order.
    return ordem == OrdemRelatorio::Nome
               ? QStringLiteral(" ORDER BY %1, DES_DOCTO").arg(storage::ordenadoComoNome(QStringLiteral("NOM_USER")))
               : QStringLiteral(" ORDER BY DES_DOCTO");
}

} // namespace

std::optional<QList<FuncionarioSelecionado>> selecionarFuncionarios(const storage::Banco& empresa,
                                                                  const SelecaoFuncionarios& selecao,
                                                                  Dialogo& dialogo,
                                                                  const ExigenciasSelecao& exigencias) {
    const QString campos = QStringLiteral("SELECT DES_DOCTO, NOM_USER, FAIXAHORARIO, PARAMETRO, ATIVO FROM ARQUIVO");
    QString sql;
    QVariantMap parametros;
    // A blank or whitespace-only matrícula counts as no choice, and the run falls through to the
    // all-active branch.
    const bool umFuncionario = !selecao.multiSelecao && !selecao.matricula.trimmed().isEmpty();
    if (selecao.multiSelecao) {
        // Only rows marked SELECIONADO that are also active are taken; a marked inactive employee
        // is left out.
        sql = campos + QStringLiteral(" WHERE SELECIONADO = 1 AND ATIVO = 1") + clausulaOrdem(selecao.ordem);
    } else if (umFuncionario) {
        // There is no ATIVO condition here, so an inactive chosen employee is still found and the
        // inactive check below decides. There is no ORDER BY because only the first row is kept.
        sql = campos + QStringLiteral(" WHERE DES_DOCTO = :matricula");
        parametros.insert(QStringLiteral("matricula"), selecao.matricula.trimmed());
    } else {
        sql = campos + QStringLiteral(" WHERE ATIVO = 1");
        const QString campo = campoDoFiltro(selecao.filtro);
        // The clause is added only when both a field and a non-blank code exist. A code with
        // Nenhum, or a kind with a blank code, selects every active employee. The field name comes
        // from campoDoFiltro's fixed list; the code is bound as a parameter.
        if (!campo.isEmpty() && !selecao.codigoFiltro.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND %1 = :codigo").arg(campo);
            parametros.insert(QStringLiteral("codigo"), selecao.codigoFiltro.trimmed());
        }
        sql += clausulaOrdem(selecao.ordem);
    }

    const auto linhas = empresa.consulta(QStringLiteral("ARQUIVO"), sql, parametros);
    if (!linhas) {
        dialogo.erro(linhas.erro());
        return std::nullopt;
    }
    // An unknown matrícula, or a filter code that matches nobody, ends here with the "no employee"
    // warning.
    if (linhas->isEmpty()) {
        dialogo.avisa(mensagemNenhumFuncionario());
        return std::nullopt;
    }
    QList<FuncionarioSelecionado> selecionados;
    selecionados.reserve(linhas->size());
    for (const Registro& r : linhas.valor())
        selecionados << daLinha(r);

    if (umFuncionario) {
        const FuncionarioSelecionado& f = selecionados.first();
        // Without a preset answer the question is asked and No ends the run. A preset false warns
        // with the question's text and ends. A preset true goes on.
        if (!f.ativo && exigencias.perguntarInativo) {
            if (!selecao.incluirInativo.has_value()) {
                if (!dialogo.pergunta(mensagemInativo()))
                    return std::nullopt;
            } else if (!*selecao.incluirInativo) {
                dialogo.avisa(mensagemInativo());
                return std::nullopt;
            }
        }
        // The parameter set is checked before the schedule, so an employee missing both is told
        // only about the parameter.
        if (exigencias.parametroEHorario && f.dados.parametro.trimmed().isEmpty()) {
            dialogo.avisa(mensagemSemParametro());
            return std::nullopt;
        }
        if (exigencias.parametroEHorario && f.dados.horario.trimmed().isEmpty()) {
            dialogo.avisa(mensagemSemHorario());
            return std::nullopt;
        }
        selecionados = {f};
    }
    return selecionados;
}

} // namespace cronvel::calc
