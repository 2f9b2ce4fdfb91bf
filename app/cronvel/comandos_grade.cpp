/*
 * Registers two grid reports, presencas-analitico and revezamento, which share one option list,
 * usage text and handler and differ only in their TipoGrade. opcoesDaGrade turns the command line
 * into OpcoesGrade, or into the text of the first bad option. executarGrade opens the company
 * session and has gerarGrade build the grid against the company and temp databases. It then
 * optionally writes a PDF and a CSV, and ends with a one-line summary that counts the marked
 * cells.
 */
#include "comandos.h"
#include "opcoescalculo.h"
#include "saidarelatorio.h"

#include "calc/grade.h"
#include "core/dialogoconsole.h"
#include "reports/grade.h"

#include <QDateTime>

namespace cronvel::app {

namespace {

using namespace cronvel::calc;

/// The grid choices of the command line, or the text of a bad option. Without --dias the boxes the
/// window ticks when it opens apply.
Resultado<OpcoesGrade> opcoesDaGrade(const Argumentos& args, TipoGrade tipo) {
    using R = Resultado<OpcoesGrade>;
    if (!args.tem(QStringLiteral("inicio")) || !args.tem(QStringLiteral("fim")))
        return R::falha(QStringLiteral("Informe o período com --inicio DD/MM/AAAA --fim DD/MM/AAAA."));
    OpcoesGrade opcoes;
    opcoes.tipo = tipo;
    opcoes.inicio = args.opcao(QStringLiteral("inicio"));
    opcoes.fim = args.opcao(QStringLiteral("fim"));
    // The per-type default is set first, so --dias only replaces it and never merges with it.
    opcoes.dias = diasPadraoGrade(tipo);
    if (args.tem(QStringLiteral("dias"))) {
        const auto dias = diasDoRelatorio(args);
        if (!dias)
            return R::falha(
                QStringLiteral("Dias inválidos em --dias: use dom,seg,ter,qua,qui,sex,sab,fer."));
        opcoes.dias = *dias;
    }
    // Lowercased, so "Trabalho" also matches; an empty value or "folga" leaves marcar at the
    // default of OpcoesGrade, and anything else is rejected.
    const QString marcar = args.opcao(QStringLiteral("marcar")).toLower();
    if (marcar == QLatin1String("trabalho"))
        opcoes.marcar = MarcarDias::Trabalho;
    else if (!marcar.isEmpty() && marcar != QLatin1String("folga"))
        return R::falha(QStringLiteral("Marcação inválida: use --marcar folga|trabalho."));
    // The selection is read last, so a bad period, --dias or --marcar is reported before a bad
    // selection.
    const auto selecao = selecaoDe(args);
    if (!selecao)
        return R::falha(selecao.erro());
    opcoes.selecao = selecao.valor();
    return opcoes;
}

// Option errors become usage errors and a failed session becomes a refusal; after gerarGrade the
// outputs are written in a fixed order: PDF, CSV, summary.
int executarGrade(const Argumentos& args, QTextStream& saida, TipoGrade tipo) {
    const auto opcoes = opcoesDaGrade(args, tipo);
    if (!opcoes)
        return usoIncorreto(opcoes.erro());
    auto sessao = sessaoDaEmpresa(args);
    if (!sessao)
        return recusar(sessao.erro());
    Sessao& s = *sessao.valor();
    DialogoConsole dialogo;
    const auto grade = gerarGrade(*s.bancoEmpresa(), *s.bancoTemp(), opcoes.valor(), dialogo);
    // An empty result from gerarGrade ends in Recusado with nothing printed here.
    if (!grade)
        return Recusado;
    // A failed PDF write returns its code at once, so the CSV and the summary are skipped.
    if (const QString pdf = args.opcao(QStringLiteral("pdf")); !pdf.isEmpty()) {
        const auto documento =
            relatorios::montarGrade(s.cabecalho(), grade.value(), QDateTime::currentDateTime());
        if (const int r = gravarPdf(documento, pdf); r != Sucesso)
            return r;
    }
    if (const QString csv = args.opcao(QStringLiteral("csv")); !csv.isEmpty()) {
        // The CSV is read from table TBTEMP of the temp database, the same one gerarGrade was
        // given, with one column set per day of the period.
        if (const int r = gravarCsv(*s.bancoTemp(), QStringLiteral("TBTEMP"),
                                    camposGrade(grade->periodo.quantidade), csv);
            r != Sucesso)
            return r;
    }
    // Presence grids count "F" cells, reported as Faltas; revezamento counts "X" cells. For
    // example, rows ["F","","F"], ["","",""] and ["F","",""] over 3 days print "Funcionários: 3
    // Dias: 3  Faltas: 3".
    const QString marca = tipo == TipoGrade::Presencas ? QStringLiteral("F") : QStringLiteral("X");
    int marcadas = 0;
    for (const LinhaGrade& l : grade->linhas)
        marcadas += int(l.celulas.count(marca));
    saida << QStringLiteral("Funcionários: %1  Dias: %2  %3: %4")
                 .arg(grade->linhas.size())
                 .arg(grade->periodo.quantidade)
                 .arg(tipo == TipoGrade::Presencas ? QStringLiteral("Faltas") : QStringLiteral("Marcados"))
                 .arg(marcadas)
          << Qt::endl;
    return Sucesso;
}

// Both grid commands accept this same list.
QStringList opcoesDeGrade() {
    return {QStringLiteral("empresa"),     QStringLiteral("inicio"),         QStringLiteral("fim"),
            QStringLiteral("funcionario"), QStringLiteral("filtro"),         QStringLiteral("ordem"),
            QStringLiteral("dias"),        QStringLiteral("marcar"),         QStringLiteral("pdf"),
            QStringLiteral("csv"),         QStringLiteral("incluir-inativo")};
}

// The word is placed right after "relatorio", so each command shows its own two-word form.
QString usoDeGrade(const QString& palavra) {
    return QStringLiteral("relatorio %1 --empresa CÓDIGO --inicio DD/MM/AAAA --fim DD/MM/AAAA "
                          "[--funcionario MATRÍCULA | --filtro depto|setor|ccusto|cargo|horario=CÓDIGO] "
                          "[--ordem nome|matricula] [--dias dom,seg,ter,qua,qui,sex,sab,fer] "
                          "[--marcar folga|trabalho] [--pdf ARQUIVO] [--csv ARQUIVO] [--incluir-inativo]")
        .arg(palavra);
}

} // namespace

// Each entry is keyed by two words, "relatorio" plus the report name, and the lambdas only fix the
// grid type.
QList<Comando> comandosDeGrade() {
    return {
        {{QStringLiteral("relatorio"), QStringLiteral("presencas-analitico")},
         opcoesDeGrade(),
         [](const Argumentos& args, QTextStream& saida) {
             return executarGrade(args, saida, TipoGrade::Presencas);
         },
         usoDeGrade(QStringLiteral("presencas-analitico"))},
        {{QStringLiteral("relatorio"), QStringLiteral("revezamento")},
         opcoesDeGrade(),
         [](const Argumentos& args, QTextStream& saida) {
             return executarGrade(args, saida, TipoGrade::Revezamento);
         },
         usoDeGrade(QStringLiteral("revezamento"))},
    };
}

} // namespace cronvel::app
