/*
 * Registers the headless "exportar" command, which writes a payroll file for a period. exportar
 * checks --inicio, --fim and the employee selection, forces matrícula order, opens the company
 * session and checks the output file when one is given. It then passes the company, temp and
 * program databases, together with a BancoDaFolha built on the same console dialog, to
 * intake::exportarParaFolha. Only the Gerado outcome counts as success, and in that case the file
 * path is printed. comandosDeExportacao pairs the command word with its accepted options, handler
 * and usage text.
 */
#include "comandos.h"
#include "saidarelatorio.h"
#include "opcoescalculo.h"

#include "calc/execucao.h"
#include "core/dialogoconsole.h"
#include "hourbank/folha.h"
#include "intake/exportacao.h"

namespace cronvel::app {

namespace {

using namespace cronvel::calc;

int exportar(const Argumentos& args, QTextStream& saida) {
    if (!args.tem(QStringLiteral("inicio")) || !args.tem(QStringLiteral("fim")))
        return usoIncorreto(QStringLiteral("Informe o período com --inicio DD/MM/AAAA e --fim DD/MM/AAAA."));
    // selecaoDe reads the employee choice (--funcionario, --multi, --filtro, --incluir-inativo); a
    // bad option becomes a usage error before any database is opened.
    auto selecao = selecaoDe(args);
    if (!selecao)
        return usoIncorreto(selecao.erro());
    selecao.valor().ordem = OrdemRelatorio::Matricula; // the payroll file always goes by matrícula
    auto sessao = sessaoDaEmpresa(args);
    if (!sessao)
        return recusar(sessao.erro());
    Sessao& s = *sessao.valor();

    OpcoesExecucao opcoes;
    opcoes.inicio = args.opcao(QStringLiteral("inicio"));
    opcoes.fim = args.opcao(QStringLiteral("fim"));
    opcoes.selecao = selecao.valor();
    DialogoConsole dialogo;
    const QString arquivo = args.opcao(QStringLiteral("arquivo"));
    // The check always runs, but the command refuses only when a path was given; with no --arquivo
    // the empty name goes on to exportarParaFolha unchanged.
    if (Status pode = conferirArquivoDeSaida(arquivo); !arquivo.isEmpty() && !pode)
        return recusar(pode.erro());
    // BancoDaFolha shares the company database and the dialog with the export call below, and it
    // is handed in by address.
    hourbank::BancoDaFolha banco(*s.bancoEmpresa(), dialogo);
    const auto desfecho =
        intake::exportarParaFolha(*s.bancoEmpresa(), *s.bancoTemp(), *s.bancoPrograma(), opcoes, arquivo,
                                  dialogo, QDateTime::currentDateTime(), &banco);
    // Any outcome other than Gerado ends with Recusado, and this function prints no text of its
    // own.
    if (desfecho != intake::DesfechoExportacao::Gerado)
        return Recusado;
    // The path is echoed exactly as given on the command line.
    saida << arquivo << Qt::endl;
    return Sucesso;
}

} // namespace

QList<Comando> comandosDeExportacao() {
    return {
        {{QStringLiteral("exportar")},
         {QStringLiteral("empresa"), QStringLiteral("inicio"), QStringLiteral("fim"),
          QStringLiteral("arquivo"), QStringLiteral("funcionario"), QStringLiteral("multi"),
          QStringLiteral("filtro"), QStringLiteral("incluir-inativo")},
         exportar,
         QStringLiteral(
             "exportar --empresa CÓDIGO --inicio DD/MM/AAAA --fim DD/MM/AAAA --arquivo ARQUIVO "
             "[--funcionario MATRÍCULA | --multi | --filtro depto|setor|ccusto|cargo|horario=CÓDIGO] "
             "[--incluir-inativo]")},
    };
}

} // namespace cronvel::app
