/*
 * Turns command-line options into report settings without opening any database. diasDoRelatorio
 * maps the --dias words to the flags of DiasRelatorio. selecaoDe fills a SelecaoFuncionarios from
 * the employee options. When an option is bad, diasDoRelatorio returns nothing and selecaoDe
 * returns the message to show.
 */
#include "opcoescalculo.h"

namespace cronvel::app {

using namespace cronvel::calc;

std::optional<DiasRelatorio> diasDoRelatorio(const Argumentos& args) {
    if (!args.tem(QStringLiteral("dias")))
        return todosOsDias();
    static const QStringList nomes{QStringLiteral("dom"), QStringLiteral("seg"), QStringLiteral("ter"),
                                   QStringLiteral("qua"), QStringLiteral("qui"), QStringLiteral("sex"),
                                   QStringLiteral("sab"), QStringLiteral("fer")};
    // The flags start out false and are indexed like nomes; for example "seg,fer" sets indexes 1
    // and 7. A repeated word just sets the same flag again, and a value made only of commas
    // reports no day.
    DiasRelatorio dias{};
    for (const QString& parte : args.opcao(QStringLiteral("dias")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Words are trimmed and lowercased first, so " SEG" is accepted.
        const qsizetype i = nomes.indexOf(parte.trimmed().toLower());
        if (i < 0)
            return std::nullopt;
        dias[i] = true;
    }
    return dias;
}

Resultado<SelecaoFuncionarios> selecaoDe(const Argumentos& args) {
    SelecaoFuncionarios selecao;
    // With --multi, both --funcionario and --filtro are ignored.
    selecao.ativarMultiSelecao(args.tem(QStringLiteral("multi")));
    if (!selecao.multiSelecao)
        selecao.matricula = args.opcao(QStringLiteral("funcionario"));
    if (args.tem(QStringLiteral("filtro")) && !selecao.multiSelecao) {
        const QString filtro = args.opcao(QStringLiteral("filtro"));
        const qsizetype igual = filtro.indexOf(QLatin1Char('='));
        // Without "=", left(-1) returns the whole text; the igual < 0 test rejects it whatever
        // that word is.
        const auto tipo = filtroDaPalavra(filtro.left(igual));
        if (igual < 0 || !tipo)
            return Resultado<SelecaoFuncionarios>::falha(
                QStringLiteral("Filtro inválido: use --filtro depto|setor|ccusto|cargo|horario=CÓDIGO."));
        selecao.filtro = *tipo;
        selecao.codigoFiltro = filtro.mid(igual + 1);
    }
    // Comparison ignores case; an absent --ordem or "nome" leaves the order that
    // SelecaoFuncionarios already has.
    const QString ordem = args.opcao(QStringLiteral("ordem")).toLower();
    if (ordem == QLatin1String("matricula"))
        selecao.ordem = OrdemRelatorio::Matricula;
    else if (!ordem.isEmpty() && ordem != QLatin1String("nome"))
        return Resultado<SelecaoFuncionarios>::falha(QStringLiteral("Ordem inválida: use --ordem nome|matricula."));
    selecao.incluirInativo = args.tem(QStringLiteral("incluir-inativo"));
    return selecao;
}

} // namespace cronvel::app
