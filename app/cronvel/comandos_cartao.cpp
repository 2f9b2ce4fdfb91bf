/*
 * Prints time cards for a selection of employees of one company, optionally to PDF and CSV. The
 * period defaults to the one the session remembers when --inicio or --fim is missing.
 * executarCartao does the work against the company and temporary databases through a console
 * dialog. The PDF is then built from its result and the CSV from the temporary TEMP table, and a
 * final line reports computed employees, printed cards and lines.
 */
#include "comandos.h"
#include "opcoescalculo.h"
#include "saidarelatorio.h"

#include "calc/cartao.h"
#include "core/dialogoconsole.h"
#include "reports/cartao.h"

namespace cronvel::app {

namespace {

using namespace cronvel::calc;

int cartao(const Argumentos& args, QTextStream& saida) {
    const auto selecao = selecaoDe(args);
    if (!selecao)
        return usoIncorreto(selecao.erro());
    auto sessao = sessaoDaEmpresa(args);
    if (!sessao)
        return recusar(sessao.erro());
    Sessao& s = *sessao.valor();
    // Each bound falls back on its own, so giving only --inicio keeps the remembered end.
    const Periodo lembrado = s.periodoLembrado();
    const OpcoesCartao opcoes{args.tem(QStringLiteral("inicio"))
                                  ? args.opcao(QStringLiteral("inicio"))
                                  : Configuracao::formatarData(lembrado.inicio),
                              args.tem(QStringLiteral("fim")) ? args.opcao(QStringLiteral("fim"))
                                                              : Configuracao::formatarData(lembrado.fim),
                              selecao.valor()};
    DialogoConsole dialogo;
    const ExecucaoCartao execucao = executarCartao(*s.bancoEmpresa(), *s.bancoTemp(), opcoes, dialogo);
    // A run that did not conclude returns Recusado without writing files or printing counts.
    if (!execucao.concluido)
        return Recusado;

    if (const QString pdf = args.opcao(QStringLiteral("pdf")); !pdf.isEmpty()) {
        // An inactive chosen employee is computed but has no card: there is nothing to print.
        if (execucao.cartoes.isEmpty())
            dialogo.avisa(QStringLiteral("Nenhum cartão a imprimir; %1 não foi gravado.").arg(pdf));
        else if (const int r = gravarPdf(relatorios::montarCartaoDaExecucao(s, execucao), pdf); r != Sucesso)
            return r;
    }
    // The CSV comes from the TEMP table that the run filled in the temporary database, with the
    // columns of camposCartao(). It is written even when no card was printed.
    if (const QString csv = args.opcao(QStringLiteral("csv")); !csv.isEmpty()) {
        if (const int r = gravarCsv(*s.bancoTemp(), QStringLiteral("TEMP"), camposCartao(), csv);
            r != Sucesso)
            return r;
    }
    saida << QStringLiteral("Funcionários: %1  Impressos: %2  Linhas: %3")
                 .arg(execucao.calculados.size())
                 .arg(execucao.cartoes.size())
                 .arg(execucao.linhas)
          << Qt::endl;
    return Sucesso;
}

} // namespace

QList<Comando> comandosDeCartao() {
    return {
        {{QStringLiteral("relatorio"), QStringLiteral("cartao")},
         {QStringLiteral("empresa"), QStringLiteral("inicio"), QStringLiteral("fim"),
          QStringLiteral("funcionario"), QStringLiteral("multi"), QStringLiteral("filtro"),
          QStringLiteral("pdf"), QStringLiteral("csv")},
         cartao,
         QStringLiteral(
             "relatorio cartao --empresa CÓDIGO [--inicio DD/MM/AAAA --fim DD/MM/AAAA] "
             "[--funcionario MATRÍCULA | --multi | --filtro depto|setor|ccusto|cargo|horario=CÓDIGO] "
             "[--pdf ARQUIVO] [--csv ARQUIVO]")},
    };
}

} // namespace cronvel::app
