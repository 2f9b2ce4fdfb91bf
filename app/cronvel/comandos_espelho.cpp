/*
 * Report commands that run the shared report engine: mirror, Portaria 671 mirror, analytic,
 * general totals and occurrences, plus the daily attendance. Except for attendance, each goes
 * through executarDoComando. It checks usage before the company opens, opens the session and
 * builds OpcoesExecucao with the remembered period as default. It then attaches the hour bank's
 * ApuracaoBanco as listener and runs executarRelatorio over the company and temporary databases.
 * Each command then builds its PDF from the run, can write a CSV from the temporary tables and
 * prints counts. presencas opens its session itself and works on one day.
 */
#include "comandos.h"
#include "opcoescalculo.h"
#include "saidarelatorio.h"

#include "calc/duracoes.h"
#include "calc/execucao.h"
#include "calc/ocorrencias.h"
#include "calc/presencas.h"
#include "calc/totalgeral.h"
#include "core/cadastros.h"
#include "core/dialogoconsole.h"
#include "hourbank/apuracao.h"
#include "hourbank/relatorios.h"
#include "reports/espelho.h"
#include "reports/resumos.h"

#include <QDateTime>

namespace cronvel::app {

namespace {

using namespace cronvel::calc;

/// The options of a report run on the command line; the error text of a bad option otherwise.
Resultado<OpcoesExecucao> opcoesDe(const Argumentos& args, const Sessao& s) {
    // Same checks as usoDoRelatorio, which executarDoComando runs first, so a failure here is
    // reported as bad usage too.
    const auto dias = diasDoRelatorio(args);
    if (!dias)
        return Resultado<OpcoesExecucao>::falha(
            QStringLiteral("Dias inválidos em --dias: use dom,seg,ter,qua,qui,sex,sab,fer."));
    const auto selecao = selecaoDe(args);
    if (!selecao)
        return Resultado<OpcoesExecucao>::falha(selecao.erro());
    OpcoesExecucao opcoes;
    const Periodo lembrado = s.periodoLembrado();
    // Each bound falls back on its own to the remembered period, as formatted text; parsing the
    // dates is left to the run.
    opcoes.inicio = args.tem(QStringLiteral("inicio")) ? args.opcao(QStringLiteral("inicio"))
                                                       : Configuracao::formatarData(lembrado.inicio);
    opcoes.fim = args.tem(QStringLiteral("fim")) ? args.opcao(QStringLiteral("fim"))
                                                 : Configuracao::formatarData(lembrado.fim);
    opcoes.selecao = selecao.valor();
    opcoes.dias = *dias;
    return opcoes;
}

/// Checks the run options before a company is opened, so that bad usage is told as such.
std::optional<int> usoDoRelatorio(const Argumentos& args) {
    if (!diasDoRelatorio(args))
        return usoIncorreto(QStringLiteral("Dias inválidos em --dias: use dom,seg,ter,qua,qui,sex,sab,fer."));
    if (const auto selecao = selecaoDe(args); !selecao)
        return usoIncorreto(selecao.erro());
    return std::nullopt;
}

/// The open company and the finished report run of the command line, or the exit status that ends the
/// command (bad usage, unknown company, refused run).
struct ExecucaoDoComando {
    // Owns the opened session, so callers keep using its databases after the run; it stays null
    // when the command ended before the session opened.
    std::unique_ptr<Sessao> sessao;
    ExecucaoRelatorio execucao;
    // Sucesso only when the run concluded; callers return this value otherwise.
    int saida = Sucesso;
};

ExecucaoDoComando executarDoComando(const Argumentos& args) {
    ExecucaoDoComando r;
    if (const auto uso = usoDoRelatorio(args)) {
        r.saida = *uso;
        return r;
    }
    auto sessao = sessaoDaEmpresa(args);
    if (!sessao) {
        r.saida = recusar(sessao.erro());
        return r;
    }
    r.sessao = std::move(sessao.valor());
    const auto opcoes = opcoesDe(args, *r.sessao);
    if (!opcoes) {
        r.saida = usoIncorreto(opcoes.erro());
        return r;
    }
    DialogoConsole dialogo;
    // `banco` and `comBanco` are local, and the listener pointer is handed only to this
    // executarRelatorio call.
    hourbank::ApuracaoBanco banco(*r.sessao->bancoEmpresa(), dialogo);
    OpcoesExecucao comBanco = opcoes.valor();
    comBanco.ouvinte = &banco;
    r.execucao = executarRelatorio(*r.sessao->bancoEmpresa(), *r.sessao->bancoTemp(), comBanco, dialogo);
    // A run that did not conclude still returns its session and partial result, marked Recusado.
    if (!r.execucao.concluido())
        r.saida = Recusado;
    return r;
}

/// TBTEMP of the run written for spreadsheets.
int gravarCsvTbtemp(const Sessao& s, const QString& csv) {
    // Builds the CSV text from TBTEMP in the temporary database; an error becomes a refusal.
    const auto texto = textoCsvTbtemp(*s.bancoTemp());
    if (!texto)
        return recusar(texto.erro());
    return gravarTexto(csv, texto.valor());
}

/// The presentation of the mirrors printed from the command line: the configured acknowledgement and the
/// hour bank's lines of each employee's summary.
Resultado<relatorios::ApresentacaoEspelho> apresentacaoDoEspelho(Sessao& s,
                                                                 const ExecucaoRelatorio& execucao) {
    relatorios::ApresentacaoEspelho apresentacao;
    // Adds the configured report message and the hour bank's summary for the run's period.
    apresentacao.mensagem = s.configuracao().mensagemRelatorio();
    const auto banco =
        hourbank::resumoDoEspelho(*s.bancoEmpresa(), execucao.periodo.inicio, execucao.periodo.fim);
    if (!banco)
        return Resultado<relatorios::ApresentacaoEspelho>::falha(banco.erro());
    apresentacao.resumoAdicional = banco.valor();
    return apresentacao;
}

/// The end of every mirror command: the run's work table as CSV when --csv names a file, then the counts.
int concluirExecucao(const Argumentos& args, const ExecucaoDoComando& run, QTextStream& saida) {
    // A failed CSV write returns its status, and the counts are not printed.
    if (const QString csv = args.opcao(QStringLiteral("csv")); !csv.isEmpty())
        if (const int r = gravarCsvTbtemp(*run.sessao, csv); r != Sucesso)
            return r;
    saida << QStringLiteral("Funcionários: %1  Linhas: %2")
                 .arg(run.execucao.funcionarios.size())
                 .arg(run.execucao.linhas)
          << Qt::endl;
    return Sucesso;
}

int espelho(const Argumentos& args, QTextStream& saida) {
    const QString pdf = args.opcao(QStringLiteral("pdf"));
    const ExecucaoDoComando run = executarDoComando(args);
    if (run.saida != Sucesso)
        return run.saida;
    Sessao& s = *run.sessao;
    const ExecucaoRelatorio& execucao = run.execucao;

    // Without --pdf the run still happens, for the CSV and the counts.
    if (!pdf.isEmpty()) {
        const auto apresentacao = apresentacaoDoEspelho(s, execucao);
        if (!apresentacao)
            return recusar(apresentacao.erro());
        const auto documento = relatorios::montarEspelhoDaExecucao(s, execucao, apresentacao.valor());
        if (const int r = gravarPdf(documento, pdf); r != Sucesso)
            return r;
    }
    return concluirExecucao(args, run, saida);
}

/// The mirror of Portaria 671: every date of the period, so no --dias; the PDF is what it is run for.
int espelho671(const Argumentos& args, QTextStream& saida) {
    const QString pdf = args.opcao(QStringLiteral("pdf"));
    // --pdf is required and checked before the run, so no company is opened without it.
    if (pdf.isEmpty())
        return usoIncorreto(QStringLiteral("Informe o arquivo do espelho com --pdf ARQUIVO."));
    const ExecucaoDoComando run = executarDoComando(args);
    if (run.saida != Sucesso)
        return run.saida;
    Sessao& s = *run.sessao;
    // Reads the mirror data from the run, adds the presentation and builds the document with the
    // company's mirror options and the current time.
    const auto dados = relatorios::lerDadosEspelho(s, run.execucao);
    if (!dados)
        return recusar(dados.erro());
    const auto apresentacao = apresentacaoDoEspelho(s, run.execucao);
    if (!apresentacao)
        return recusar(apresentacao.erro());
    const auto documento =
        relatorios::montarEspelho671(dados.valor(), relatorios::lerOpcoesEspelho(*s.bancoEmpresa()),
                                     apresentacao.valor(), QDateTime::currentDateTime());
    if (const int r = gravarPdf(documento, pdf); r != Sucesso)
        return r;
    return concluirExecucao(args, run, saida);
}

/// The "Permitir" items of --permitir (trabalho,falta,extras,adnot,extnot); nothing when a word is unknown.
std::optional<relatorios::PermitirAnalitico> permitirDe(const Argumentos& args) {
    relatorios::PermitirAnalitico permitir;
    // Maps each accepted word to the flag it sets in PermitirAnalitico.
    const std::pair<const char*, bool relatorios::PermitirAnalitico::*> itens[] = {
        {"trabalho", &relatorios::PermitirAnalitico::trabalho},
        {"falta", &relatorios::PermitirAnalitico::falta},
        {"extras", &relatorios::PermitirAnalitico::extras},
        {"adnot", &relatorios::PermitirAnalitico::noturno},
        {"extnot", &relatorios::PermitirAnalitico::extraNoturno},
    };
    const QString lista = args.opcao(QStringLiteral("permitir"));
    // Each comma-separated word is trimmed and lower-cased. "Falta, extras" sets falta and extras,
    // empty items such as in "falta,,extras" are skipped, and "horas" gives nullopt. Without
    // --permitir every flag stays false; a repeated word only sets its flag again.
    for (const QString& palavra : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool conhecida = false;
        for (const auto& [nome, campo] : itens)
            if (palavra.trimmed().toLower() == QLatin1String(nome)) {
                permitir.*campo = true;
                conhecida = true;
            }
        if (!conhecida)
            return std::nullopt;
    }
    return permitir;
}

int analitico(const Argumentos& args, QTextStream& saida) {
    // --permitir is parsed before the run, so a bad word is told without opening a company.
    const auto permitir = permitirDe(args);
    if (!permitir)
        return usoIncorreto(QStringLiteral("Itens inválidos em --permitir: use trabalho,falta,extras,adnot,extnot."));
    const ExecucaoDoComando run = executarDoComando(args);
    if (run.saida != Sucesso)
        return run.saida;
    Sessao& s = *run.sessao;
    if (const QString pdf = args.opcao(QStringLiteral("pdf")); !pdf.isEmpty()) {
        const auto dados = relatorios::lerDadosEspelho(s, run.execucao);
        if (!dados)
            return recusar(dados.erro());
        // The analytic presentation carries only the message, without the hour bank's summary that
        // espelho adds.
        relatorios::ApresentacaoEspelho apresentacao;
        apresentacao.mensagem = s.configuracao().mensagemRelatorio();
        if (const int r = gravarPdf(relatorios::montarEspelhoAnalitico(dados.valor(), *permitir, apresentacao), pdf);
            r != Sucesso)
            return r;
    }
    return concluirExecucao(args, run, saida);
}

/// The heading of the general hours total for the selection of the command line.
QString cabecalhoTotais(const Sessao& s, const ExecucaoRelatorio& execucao, const SelecaoFuncionarios& selecao) {
    QString nome;
    // A name is shown only when one matricula was selected and the run has an employee; the first
    // one's name is used.
    if (!selecao.matricula.isEmpty() && !execucao.funcionarios.isEmpty())
        nome = execucao.funcionarios.first().dados.nome;
    // The filter's description is looked up in the registry table that matches the filter.
    const QString descricao =
        descricaoCadastro(*s.bancoEmpresa(), tabelaDoFiltro(selecao.filtro), selecao.codigoFiltro);
    return textoCabecalhoTotalGeral(execucao.textoInicio, execucao.textoFim, selecao, nome, descricao,
                                    int(execucao.funcionarios.size()));
}

int totais(const Argumentos& args, QTextStream& saida) {
    const ExecucaoDoComando run = executarDoComando(args);
    if (run.saida != Sucesso)
        return run.saida;
    Sessao& s = *run.sessao;
    // The totals are read from the temporary database that the run filled.
    const auto totais = gerarTotalGeral(*s.bancoTemp());
    if (!totais)
        return recusar(totais.erro());
    if (const QString pdf = args.opcao(QStringLiteral("pdf")); !pdf.isEmpty()) {
        const auto nomes = relatorios::nomesFuncionarios(*s.bancoEmpresa());
        if (!nomes)
            return recusar(nomes.erro());
        const auto documento = relatorios::montarTotalGeral(
            s.cabecalho(), cabecalhoTotais(s, run.execucao, selecaoDe(args).valor()), totais.valor(), nomes.valor(),
            relatorios::lerOpcoesEspelho(*s.bancoEmpresa()), QDateTime::currentDateTime());
        if (const int r = gravarPdf(documento, pdf); r != Sucesso)
            return r;
    }
    if (const QString csv = args.opcao(QStringLiteral("csv")); !csv.isEmpty())
        if (const int r = gravarCsvTbtemp(s, csv); r != Sucesso)
            return r;
    const TotalFuncionario soma = somarTotais(totais.valor());
    // Extras add day and night overtime, and each duration is formatted with textoDuracaoDias at
    // width 5.
    saida << QStringLiteral("Funcionários: %1  Trabalho: %2  Extras: %3  Faltas: %4")
                 .arg(totais->size())
                 .arg(textoDuracaoDias(soma.trabalho, 5), textoDuracaoDias(soma.extra + soma.extraNoturno, 5),
                      textoDuracaoDias(soma.falta, 5))
          << Qt::endl;
    return Sucesso;
}

int ocorrencias(const Argumentos& args, QTextStream& saida) {
    const ExecucaoDoComando run = executarDoComando(args);
    if (run.saida != Sucesso)
        return run.saida;
    Sessao& s = *run.sessao;
    const auto dias = gerarOcorrencias(*s.bancoTemp());
    if (!dias)
        return recusar(dias.erro());
    if (const QString pdf = args.opcao(QStringLiteral("pdf")); !pdf.isEmpty()) {
        const auto nomes = relatorios::nomesFuncionarios(*s.bancoEmpresa());
        if (!nomes)
            return recusar(nomes.erro());
        // The occurrence PDF always puts one employee per sheet.
        const bool umPorFolha = true;
        const auto documento = relatorios::montarOcorrencias(s.cabecalho(), dias.valor(), nomes.valor(), umPorFolha,
                                                             QDateTime::currentDateTime());
        if (const int r = gravarPdf(documento, pdf); r != Sucesso)
            return r;
    }
    if (const QString csv = args.opcao(QStringLiteral("csv")); !csv.isEmpty()) {
        // The CSV comes from TBTEMPOC with its three columns.
        if (const int r = gravarCsv(*s.bancoTemp(), QStringLiteral("TBTEMPOC"),
                                    {QStringLiteral("Matricula"), QStringLiteral("Data"), QStringLiteral("OCORRENCIA")},
                                    csv);
            r != Sucesso)
            return r;
    }
    // Sums the occurrences of every day for the summary line.
    int total = 0;
    for (const DiaOcorrencia& d : dias.valor())
        total += int(d.ocorrencias.size());
    saida << QStringLiteral("Dias: %1  Ocorrências: %2").arg(dias->size()).arg(total) << Qt::endl;
    return Sucesso;
}

int presencas(const Argumentos& args, QTextStream& saida) {
    // A missing or malformed --dia gives an invalid date and bad usage.
    const auto dia = QDate::fromString(args.opcao(QStringLiteral("dia")), QStringLiteral("dd/MM/yyyy"));
    if (!dia.isValid())
        return usoIncorreto(QStringLiteral("Informe o dia com --dia DD/MM/AAAA."));
    // An empty --ordem is accepted and leads to matricula order.
    const QString ordem = args.opcao(QStringLiteral("ordem")).toLower();
    if (!ordem.isEmpty() && ordem != QLatin1String("nome") && ordem != QLatin1String("matricula"))
        return usoIncorreto(QStringLiteral("Ordem inválida: use --ordem nome|matricula."));
    const QString exibir = args.opcao(QStringLiteral("exibir")).toLower();
    ExibirPresenca mostrar = ExibirPresenca::Todos;
    if (exibir == QLatin1String("ausentes"))
        mostrar = ExibirPresenca::SoAusentes;
    else if (exibir == QLatin1String("presentes"))
        mostrar = ExibirPresenca::SoPresentes;
    else if (!exibir.isEmpty() && exibir != QLatin1String("todos"))
        return usoIncorreto(QStringLiteral("Exibição inválida: use --exibir todos|ausentes|presentes."));

    auto sessao = sessaoDaEmpresa(args);
    if (!sessao)
        return recusar(sessao.erro());
    Sessao& s = *sessao.valor();
    // The generation fills TBTEMP in the temporary database, which the CSV below reads.
    const auto linhas = gerarPresencasDiario(*s.bancoEmpresa(), *s.bancoTemp(), dia,
                                             ordem == QLatin1String("nome") ? OrdemRelatorio::Nome
                                                                            : OrdemRelatorio::Matricula,
                                             mostrar);
    if (!linhas)
        return recusar(linhas.erro());
    if (const QString pdf = args.opcao(QStringLiteral("pdf")); !pdf.isEmpty()) {
        if (const int r = gravarPdf(relatorios::montarPresencas(s.cabecalho(), dia, linhas.valor(),
                                                                QDateTime::currentDateTime()),
                                    pdf);
            r != Sucesso)
            return r;
    }
    if (const QString csv = args.opcao(QStringLiteral("csv")); !csv.isEmpty()) {
        if (const int r = gravarCsv(*s.bancoTemp(), QStringLiteral("TBTEMP"),
                                    {QStringLiteral("MATRICULA"), QStringLiteral("NOME"), QStringLiteral("PRESENTE"),
                                     QStringLiteral("Batidas")},
                                    csv);
            r != Sucesso)
            return r;
    }
    int presentes = 0;
    for (const LinhaPresenca& l : linhas.valor())
        presentes += l.presente ? 1 : 0;
    // Ausentes is the line count minus the present ones: 10 lines with 7 present prints
    // "Presentes: 7  Ausentes: 3".
    saida << QStringLiteral("Presentes: %1  Ausentes: %2").arg(presentes).arg(linhas->size() - presentes)
          << Qt::endl;
    return Sucesso;
}

} // namespace

// Registers the report commands with their accepted options: espelho671 takes no --dias, analitico
// takes --permitir instead, and presencas takes no employee selection.
QList<Comando> comandosDeEspelho() {
    return {
        {{QStringLiteral("relatorio"), QStringLiteral("espelho")},
         {QStringLiteral("empresa"), QStringLiteral("inicio"), QStringLiteral("fim"), QStringLiteral("funcionario"),
          QStringLiteral("multi"), QStringLiteral("filtro"), QStringLiteral("ordem"), QStringLiteral("dias"),
          QStringLiteral("pdf"), QStringLiteral("csv"), QStringLiteral("incluir-inativo")},
         espelho,
         QStringLiteral("relatorio espelho --empresa CÓDIGO [--inicio DD/MM/AAAA --fim DD/MM/AAAA] "
                        "[--funcionario MATRÍCULA | --multi | --filtro depto|setor|ccusto|cargo|horario=CÓDIGO] "
                        "[--ordem nome|matricula] [--dias dom,seg,ter,qua,qui,sex,sab,fer] [--pdf ARQUIVO] "
                        "[--csv ARQUIVO] [--incluir-inativo]")},
        {{QStringLiteral("relatorio"), QStringLiteral("espelho671")},
         {QStringLiteral("empresa"), QStringLiteral("inicio"), QStringLiteral("fim"), QStringLiteral("funcionario"),
          QStringLiteral("multi"), QStringLiteral("filtro"), QStringLiteral("ordem"), QStringLiteral("pdf"),
          QStringLiteral("csv"), QStringLiteral("incluir-inativo")},
         espelho671,
         QStringLiteral("relatorio espelho671 --empresa CÓDIGO [--inicio DD/MM/AAAA --fim DD/MM/AAAA] "
                        "[--funcionario MATRÍCULA | --multi | --filtro depto|setor|ccusto|cargo|horario=CÓDIGO] "
                        "[--ordem nome|matricula] --pdf ARQUIVO [--csv ARQUIVO] [--incluir-inativo]")},
        {{QStringLiteral("relatorio"), QStringLiteral("analitico")},
         {QStringLiteral("empresa"), QStringLiteral("inicio"), QStringLiteral("fim"), QStringLiteral("funcionario"),
          QStringLiteral("multi"), QStringLiteral("filtro"), QStringLiteral("ordem"), QStringLiteral("permitir"),
          QStringLiteral("pdf"), QStringLiteral("csv"), QStringLiteral("incluir-inativo")},
         analitico,
         QStringLiteral("relatorio analitico --empresa CÓDIGO [--inicio DD/MM/AAAA --fim DD/MM/AAAA] "
                        "[--funcionario MATRÍCULA | --multi | --filtro depto|setor|ccusto|cargo|horario=CÓDIGO] "
                        "[--ordem nome|matricula] [--permitir trabalho,falta,extras,adnot,extnot] [--pdf ARQUIVO] "
                        "[--csv ARQUIVO] [--incluir-inativo]")},
        {{QStringLiteral("relatorio"), QStringLiteral("totais")},
         {QStringLiteral("empresa"), QStringLiteral("inicio"), QStringLiteral("fim"), QStringLiteral("funcionario"),
          QStringLiteral("multi"), QStringLiteral("filtro"), QStringLiteral("ordem"), QStringLiteral("dias"),
          QStringLiteral("pdf"), QStringLiteral("csv"), QStringLiteral("incluir-inativo")},
         totais,
         QStringLiteral("relatorio totais --empresa CÓDIGO [--inicio DD/MM/AAAA --fim DD/MM/AAAA] "
                        "[--funcionario MATRÍCULA | --multi | --filtro depto|setor|ccusto|cargo|horario=CÓDIGO] "
                        "[--ordem nome|matricula] [--dias dom,seg,ter,qua,qui,sex,sab,fer] [--pdf ARQUIVO] "
                        "[--csv ARQUIVO] [--incluir-inativo]")},
        {{QStringLiteral("relatorio"), QStringLiteral("ocorrencias")},
         {QStringLiteral("empresa"), QStringLiteral("inicio"), QStringLiteral("fim"), QStringLiteral("funcionario"),
          QStringLiteral("multi"), QStringLiteral("filtro"), QStringLiteral("ordem"), QStringLiteral("dias"),
          QStringLiteral("pdf"), QStringLiteral("csv"), QStringLiteral("incluir-inativo")},
         ocorrencias,
         QStringLiteral("relatorio ocorrencias --empresa CÓDIGO [--inicio DD/MM/AAAA --fim DD/MM/AAAA] "
                        "[--funcionario MATRÍCULA | --multi | --filtro depto|setor|ccusto|cargo|horario=CÓDIGO] "
                        "[--ordem nome|matricula] [--dias dom,seg,ter,qua,qui,sex,sab,fer] [--pdf ARQUIVO] "
                        "[--csv ARQUIVO] [--incluir-inativo]")},
        {{QStringLiteral("relatorio"), QStringLiteral("presencas")},
         {QStringLiteral("empresa"), QStringLiteral("dia"), QStringLiteral("ordem"), QStringLiteral("exibir"),
          QStringLiteral("pdf"), QStringLiteral("csv")},
         presencas,
         QStringLiteral("relatorio presencas --empresa CÓDIGO --dia DD/MM/AAAA [--ordem matricula|nome] "
                        "[--exibir todos|ausentes|presentes] [--pdf ARQUIVO] [--csv ARQUIVO]")},
    };
}

} // namespace cronvel::app
