#include "comandos.h"

#include "calc/execucao.h"
#include "core/dialogoconsole.h"
#include "intake/exportacao.h"

namespace cronvel::app {

namespace {

using namespace cronvel::calc;

/// The employees of the command line; the export always orders by matrícula.
Resultado<SelecaoFuncionarios> selecaoDaExportacao(const Argumentos& args) {
    SelecaoFuncionarios selecao;
    selecao.ordem = OrdemRelatorio::Matricula;
    selecao.ativarMultiSelecao(args.tem(QStringLiteral("multi")));
    if (!selecao.multiSelecao)
        selecao.matricula = args.opcao(QStringLiteral("funcionario"));
    if (args.tem(QStringLiteral("filtro")) && !selecao.multiSelecao) {
        const QString filtro = args.opcao(QStringLiteral("filtro"));
        const qsizetype igual = filtro.indexOf(QLatin1Char('='));
        const auto tipo = filtroDaPalavra(filtro.left(igual));
        if (igual < 0 || !tipo)
            return Resultado<SelecaoFuncionarios>::falha(
                QStringLiteral("Filtro inválido: use --filtro depto|setor|ccusto|cargo|horario=CÓDIGO."));
        selecao.filtro = *tipo;
        selecao.codigoFiltro = filtro.mid(igual + 1);
    }
    selecao.incluirInativo = args.tem(QStringLiteral("incluir-inativo"));
    return selecao;
}

int exportar(const Argumentos& args, QTextStream& saida) {
    if (!args.tem(QStringLiteral("inicio")) || !args.tem(QStringLiteral("fim")))
        return usoIncorreto(QStringLiteral("Informe o período com --inicio DD/MM/AAAA e --fim DD/MM/AAAA."));
    const auto selecao = selecaoDaExportacao(args);
    if (!selecao)
        return usoIncorreto(selecao.erro());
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
    const auto desfecho = intake::exportarParaFolha(*s.bancoEmpresa(), *s.bancoTemp(), *s.bancoPrograma(),
                                                    opcoes, arquivo, dialogo);
    if (desfecho != intake::DesfechoExportacao::Gerado)
        return Recusado;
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
