#include "comandos.h"

#include "calc/execucao.h"
#include "core/dialogoconsole.h"
#include "reports/espelho.h"
#include "reports/renderizador.h"

#include <QFile>

namespace cronvel::app {

namespace {

using namespace cronvel::calc;

/// The reported weekdays of --dias ("dom,seg,ter,qua,qui,sex,sab,fer"); all when absent.
std::optional<DiasRelatorio> diasDoRelatorio(const Argumentos& args) {
    if (!args.tem(QStringLiteral("dias")))
        return todosOsDias();
    static const QStringList nomes{QStringLiteral("dom"), QStringLiteral("seg"), QStringLiteral("ter"),
                                   QStringLiteral("qua"), QStringLiteral("qui"), QStringLiteral("sex"),
                                   QStringLiteral("sab"), QStringLiteral("fer")};
    DiasRelatorio dias{};
    for (const QString& parte : args.opcao(QStringLiteral("dias")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype i = nomes.indexOf(parte.trimmed().toLower());
        if (i < 0)
            return std::nullopt;
        dias[i] = true;
    }
    return dias;
}

/// The selection of the command line; the error text of a bad option otherwise.
Resultado<SelecaoFuncionarios> selecaoDe(const Argumentos& args) {
    SelecaoFuncionarios selecao;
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
    const QString ordem = args.opcao(QStringLiteral("ordem")).toLower();
    if (ordem == QLatin1String("matricula"))
        selecao.ordem = OrdemRelatorio::Matricula;
    else if (!ordem.isEmpty() && ordem != QLatin1String("nome"))
        return Resultado<SelecaoFuncionarios>::falha(QStringLiteral("Ordem inválida: use --ordem nome|matricula."));
    selecao.incluirInativo = args.tem(QStringLiteral("incluir-inativo"));
    return selecao;
}

int espelho(const Argumentos& args, QTextStream& saida) {
    const auto dias = diasDoRelatorio(args);
    if (!dias)
        return usoIncorreto(QStringLiteral("Dias inválidos em --dias: use dom,seg,ter,qua,qui,sex,sab,fer."));
    const auto selecao = selecaoDe(args);
    if (!selecao)
        return usoIncorreto(selecao.erro());
    const QString pdf = args.opcao(QStringLiteral("pdf"));
    const QString csv = args.opcao(QStringLiteral("csv"));

    auto sessao = sessaoDaEmpresa(args);
    if (!sessao)
        return recusar(sessao.erro());
    Sessao& s = *sessao.valor();
    OpcoesExecucao opcoes;
    const Periodo lembrado = s.periodoLembrado();
    opcoes.inicio = args.tem(QStringLiteral("inicio")) ? args.opcao(QStringLiteral("inicio"))
                                                       : Configuracao::formatarData(lembrado.inicio);
    opcoes.fim = args.tem(QStringLiteral("fim")) ? args.opcao(QStringLiteral("fim"))
                                                 : Configuracao::formatarData(lembrado.fim);
    opcoes.selecao = selecao.valor();
    opcoes.dias = *dias;

    DialogoConsole dialogo;
    const ExecucaoRelatorio execucao = executarRelatorio(*s.bancoEmpresa(), *s.bancoTemp(), opcoes, dialogo);
    if (!execucao.concluido())
        return Recusado;

    if (!pdf.isEmpty()) {
        relatorios::ApresentacaoEspelho apresentacao;
        apresentacao.mensagem = s.configuracao().mensagemRelatorio();
        const auto documento = relatorios::montarEspelhoDaExecucao(s, execucao, apresentacao);
        if (!documento)
            return recusar(documento.erro());
        if (const Status gravado = relatorios::imprimirPdf(documento.valor(), pdf); !gravado)
            return recusar(gravado.erro());
    }
    if (!csv.isEmpty()) {
        const auto texto = textoCsvTbtemp(*s.bancoTemp());
        if (!texto)
            return recusar(texto.erro());
        QFile arquivo(csv);
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(texto->toUtf8()) < 0)
            return recusar(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(csv));
    }
    saida << QStringLiteral("Funcionários: %1  Linhas: %2").arg(execucao.funcionarios.size()).arg(execucao.linhas)
          << Qt::endl;
    return Sucesso;
}

} // namespace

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
    };
}

} // namespace cronvel::app
