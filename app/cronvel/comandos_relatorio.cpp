#include "comandos.h"
#include "saidarelatorio.h"

#include "core/cadastros.h"
#include "core/relfunc.h"
#include "reports/relatorioscadastro.h"

#include <QDateTime>

#include <algorithm>

#include <optional>

namespace cronvel::app {

namespace {

using Opcoes = OpcoesRelFunc;

std::optional<Opcoes::Filtro> filtroDoTexto(const QString& texto) {
    static const QList<QPair<QString, Opcoes::Filtro>> filtros = {{QStringLiteral("depto"), Opcoes::Filtro::Depto},
                                                                  {QStringLiteral("setor"), Opcoes::Filtro::Setor},
                                                                  {QStringLiteral("ccusto"), Opcoes::Filtro::CCusto},
                                                                  {QStringLiteral("cargo"), Opcoes::Filtro::Cargo}};
    for (const auto& [nome, filtro] : filtros)
        if (nome == texto)
            return filtro;
    return std::nullopt;
}

/// Reads --ordem, --tipo and --filtro into the report's choices; the reason when an option is wrong.
std::optional<QString> lerOpcoes(const Argumentos& args, Opcoes& opcoes) {
    const QString ordem = args.opcao(QStringLiteral("ordem")).toLower();
    if (ordem == QLatin1String("matricula"))
        opcoes.ordem = Opcoes::Ordem::Matricula;
    else if (!ordem.isEmpty() && ordem != QLatin1String("nome"))
        return QStringLiteral("--ordem deve ser nome ou matricula.");

    const QString tipo = args.opcao(QStringLiteral("tipo")).toLower();
    if (tipo == QLatin1String("ativos"))
        opcoes.tipo = Opcoes::Tipo::Ativos;
    else if (tipo == QLatin1String("inativos"))
        opcoes.tipo = Opcoes::Tipo::Inativos;
    else if (!tipo.isEmpty() && tipo != QLatin1String("todos"))
        return QStringLiteral("--tipo deve ser todos, ativos ou inativos.");

    const QString filtro = args.opcao(QStringLiteral("filtro"));
    if (filtro.isEmpty())
        return std::nullopt;
    const qsizetype igual = filtro.indexOf(QLatin1Char('='));
    const auto tipoFiltro = filtroDoTexto(filtro.left(igual).toLower());
    if (igual < 1 || !tipoFiltro || filtro.mid(igual + 1).isEmpty() || filtro.mid(igual + 1).size() > 3)
        return QStringLiteral("--filtro deve ser depto, setor, ccusto ou cargo seguido de = e um código de até 3 caracteres.");
    opcoes.filtro = *tipoFiltro;
    opcoes.codigo = filtro.mid(igual + 1);
    return std::nullopt;
}

int gravarPdfMostrando(const Resultado<relatorios::Documento>& documento, const QString& arquivo, QTextStream& saida) {
    const int r = gravarPdf(documento, arquivo);
    if (r == Sucesso)
        saida << arquivo << Qt::endl;
    return r;
}

int relatorioFuncionarios(const Argumentos& args, QTextStream& saida) {
    const QString arquivo = args.opcao(QStringLiteral("pdf"));
    if (arquivo.isEmpty())
        return usoIncorreto(QStringLiteral("Informe o arquivo do relatório com --pdf ARQUIVO."));
    Opcoes opcoes;
    if (const auto erro = lerOpcoes(args, opcoes))
        return usoIncorreto(*erro);
    auto sessao = sessaoDaEmpresa(args);
    if (!sessao)
        return recusar(sessao.erro());
    if (!opcoes.codigo.isEmpty()) {
        // As in the window, only a code of the lookup table filters; its description goes to the heading.
        const QString tabela = tabelaDoFiltro(opcoes.filtro);
        const auto itens = itensCadastro(*sessao.valor()->bancoEmpresa(), tabela);
        const auto item = std::find_if(itens.begin(), itens.end(),
                                       [&opcoes](const ItemCadastro& i) { return i.codigo == opcoes.codigo; });
        if (item == itens.end())
            return recusar(QStringLiteral("Código %1 não cadastrado em %2.").arg(opcoes.codigo, tabela));
        opcoes.descricao = item->descricao;
    }
    return gravarPdfMostrando(relatorios::relatorioFuncionarios(*sessao.valor(), opcoes, QDateTime::currentDateTime()),
                     arquivo, saida);
}

int relatorioCadastros(const Argumentos& args, QTextStream& saida) {
    const QString arquivo = args.opcao(QStringLiteral("pdf"));
    if (arquivo.isEmpty())
        return usoIncorreto(QStringLiteral("Informe o arquivo do relatório com --pdf ARQUIVO."));
    const QString tabela = args.opcao(QStringLiteral("tabela")).toUpper();
    const QStringList outras = {QStringLiteral("OCORRE"), QStringLiteral("FERIADOS"), QStringLiteral("HORATRAB")};
    if (!cadastroSimples(tabela) && !outras.contains(tabela))
        return usoIncorreto(
            QStringLiteral("--tabela deve ser cargos, deptos, setores, secoes, ccustos, ocorre, feriados ou horatrab."));
    auto sessao = sessaoDaEmpresa(args);
    if (!sessao)
        return recusar(sessao.erro());
    return gravarPdfMostrando(relatorios::relatorioCadastro(*sessao.valor(), tabela, QDateTime::currentDateTime()), arquivo,
                     saida);
}

} // namespace

QList<Comando> comandosDeRelatorio() {
    return {
        {{QStringLiteral("relatorio"), QStringLiteral("funcionarios")},
         {QStringLiteral("empresa"), QStringLiteral("ordem"), QStringLiteral("filtro"), QStringLiteral("tipo"),
          QStringLiteral("pdf")},
         relatorioFuncionarios,
         QStringLiteral("relatorio funcionarios --empresa CÓDIGO [--ordem nome|matricula] "
                        "[--filtro depto|setor|ccusto|cargo=CÓDIGO] [--tipo todos|ativos|inativos] --pdf ARQUIVO")},
        {{QStringLiteral("relatorio"), QStringLiteral("cadastros")},
         {QStringLiteral("empresa"), QStringLiteral("tabela"), QStringLiteral("pdf")},
         relatorioCadastros,
         QStringLiteral("relatorio cadastros --empresa CÓDIGO --tabela cargos|deptos|setores|secoes|ccustos|ocorre|feriados|horatrab "
                        "--pdf ARQUIVO")},
    };
}

} // namespace cronvel::app
