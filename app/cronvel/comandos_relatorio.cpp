/*
 * Implements the register report commands: employees, lookup tables and the trail of punch
 * treatments. The first two write a PDF; the last writes a PDF, a CSV or both. Every handler
 * rejects bad usage before it opens the company session, so a wrong option never touches the
 * database, while a session or data problem is refused. lerOpcoes turns the text options into
 * OpcoesRelFunc, using filtroDoTexto for the filter name, and gravarPdfMostrando prints the
 * written path on success.
 */
#include "comandos.h"
#include "saidarelatorio.h"

#include "core/cadastros.h"
#include "core/relfunc.h"
#include "reports/relatorioscadastro.h"
#include "reports/reltratamentos.h"

#include <QDateTime>

#include <algorithm>

#include <optional>

namespace cronvel::app {

namespace {

using Opcoes = OpcoesRelFunc;

// Maps a lowercase filter name to its filter by exact match; any other text, empty included, gives
// nullopt.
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
    // Compared after toLower; an empty value or "nome" leaves opcoes.ordem as it came in, and only
    // "matricula" changes it.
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
    // Without '=' indexOf gives -1 and left(-1) returns the whole text, so "depto" alone can match
    // a name; the igual < 1 test then rejects it, as it rejects a leading '='. The code must have
    // 1 to 3 characters and keeps its case: "Setor=12" gives igual 5, filter Setor and code "12".
    const qsizetype igual = filtro.indexOf(QLatin1Char('='));
    const auto tipoFiltro = filtroDoTexto(filtro.left(igual).toLower());
    if (igual < 1 || !tipoFiltro || filtro.mid(igual + 1).isEmpty() || filtro.mid(igual + 1).size() > 3)
        return QStringLiteral("--filtro deve ser depto, setor, ccusto ou cargo seguido de = e um código de até 3 caracteres.");
    opcoes.filtro = *tipoFiltro;
    opcoes.codigo = filtro.mid(igual + 1);
    return std::nullopt;
}

// Prints the file path only when the PDF was written; the result code passes through unchanged.
int gravarPdfMostrando(const Resultado<relatorios::Documento>& documento, const QString& arquivo, QTextStream& saida) {
    const int r = gravarPdf(documento, arquivo);
    if (r == Sucesso)
        saida << arquivo << Qt::endl;
    return r;
}

// Order: the --pdf path, then the options, then the session, so usage errors are reported without
// opening the company.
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
        // The code must exactly match an item of the table the filter names; otherwise the command
        // is refused, naming the code and the table.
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
    // The table name is upper-cased, so --tabela cargos and CARGOS are the same; it must be a
    // simple register or one of the three listed.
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

/// "Tratamentos de marcações": the trail rows of the period, to PDF and CSV. A period that is missing
/// or not a period is bad usage; an unknown company or a file that cannot be written is refused.
int relatorioTratamentos(const Argumentos& args, QTextStream& saida) {
    // Both ends are required here, unlike the listing commands, which fall back on the remembered
    // period.
    if (!args.tem(QStringLiteral("inicio")) || !args.tem(QStringLiteral("fim")))
        return usoIncorreto(QStringLiteral("Informe o período com --inicio DD/MM/AAAA --fim DD/MM/AAAA."));
    // The trimmed texts are kept for the PDF heading; the parsed period drives the query.
    const QString inicio = args.opcao(QStringLiteral("inicio")).trimmed();
    const QString fim = args.opcao(QStringLiteral("fim")).trimmed();
    const auto periodo = relatorios::lerPeriodoTratamentos(inicio, fim);
    if (!periodo)
        return usoIncorreto(periodo.erro());
    const QString pdf = args.opcao(QStringLiteral("pdf"));
    const QString csv = args.opcao(QStringLiteral("csv"));
    // Both output paths are checked before the session is opened, so a bad CSV path stops the
    // command before any PDF is written.
    for (const QString& arquivo : {pdf, csv})
        if (!arquivo.isEmpty())
            if (const Status s = conferirArquivoDeSaida(arquivo); !s)
                return recusar(s.erro());
    auto sessao = sessaoDaEmpresa(args);
    if (!sessao)
        return recusar(sessao.erro());
    const Sessao& s = *sessao.valor();
    const auto linhas = relatorios::lerTratamentos(*s.bancoEmpresa(), periodo->inicio, periodo->fim);
    if (!linhas)
        return recusar(linhas.erro());
    // A PDF that cannot be written ends the command before the CSV.
    if (!pdf.isEmpty())
        if (const int r = gravarPdf(relatorios::montarTratamentos(s.cabecalho(), inicio, fim, linhas.valor(),
                                                                  QDateTime::currentDateTime()),
                                    pdf);
            r != Sucesso)
            return r;
    if (!csv.isEmpty())
        if (const int r = gravarTexto(csv, relatorios::textoCsvTratamentos(linhas.valor())); r != Sucesso)
            return r;
    // The count is printed even when neither --pdf nor --csv was given, since the rows are read
    // regardless.
    saida << QStringLiteral("Tratamentos: %1").arg(linhas->size()) << Qt::endl;
    return Sucesso;
}

} // namespace

// Registers the three report commands with their option names, handlers and usage texts.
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
        {{QStringLiteral("relatorio"), QStringLiteral("tratamentos")},
         {QStringLiteral("empresa"), QStringLiteral("inicio"), QStringLiteral("fim"), QStringLiteral("pdf"),
          QStringLiteral("csv")},
         relatorioTratamentos,
         QStringLiteral("relatorio tratamentos --empresa CÓDIGO --inicio DD/MM/AAAA --fim DD/MM/AAAA "
                        "[--pdf ARQUIVO] [--csv ARQUIVO]")},
    };
}

} // namespace cronvel::app
