/*
 * Implements the two timetable listing commands of the command line and registers them. Each
 * handler checks its arguments, opens the company's session, builds the listing, then writes the
 * PDF and the CSV that were asked for, PDF first, and prints a short count. A usage error returns
 * usoIncorreto and a failure to open or build is refused. The first output that cannot be written
 * ends the command with its code, so the count is printed only when every requested file was
 * written.
 */
#include "comandos.h"
#include "opcoescalculo.h"
#include "saidarelatorio.h"

#include "calc/listagenshorario.h"
#include "core/dialogoconsole.h"
#include "reports/listagenshorario.h"

#include <QDateTime>

namespace cronvel::app {

namespace {

using namespace cronvel::calc;

int horarioMovel(const Argumentos& args, QTextStream& saida) {
    const auto selecao = selecaoDe(args);
    if (!selecao)
        return usoIncorreto(selecao.erro());
    // The listing filters by department, sector, cost centre or position only.
    if (selecao->filtro == FiltroRelatorio::Horario)
        return usoIncorreto(QStringLiteral("Filtro inválido: use --filtro depto|setor|ccusto|cargo=CÓDIGO."));
    auto sessao = sessaoDaEmpresa(args);
    if (!sessao)
        return recusar(sessao.erro());
    Sessao& s = *sessao.valor();
    // Each end of the period falls back on the remembered period separately, so --inicio alone is
    // paired with the remembered end.
    const Periodo lembrado = s.periodoLembrado();
    const QString inicio = args.tem(QStringLiteral("inicio")) ? args.opcao(QStringLiteral("inicio"))
                                                              : Configuracao::formatarData(lembrado.inicio);
    const QString fim = args.tem(QStringLiteral("fim")) ? args.opcao(QStringLiteral("fim"))
                                                        : Configuracao::formatarData(lembrado.fim);
    DialogoConsole dialogo;
    const auto listagem = listarHorarioMovel(*s.bancoEmpresa(), selecao.valor(), inicio, fim, dialogo);
    // A failed listing returns Recusado without printing any message here.
    if (!listagem)
        return Recusado;
    if (const QString pdf = args.opcao(QStringLiteral("pdf")); !pdf.isEmpty()) {
        const auto documento =
            relatorios::montarHorarioMovel(s.cabecalho(), *listagem, QDateTime::currentDateTime());
        if (const int r = gravarPdf(documento, pdf); r != Sucesso)
            return r;
    }
    if (const QString csv = args.opcao(QStringLiteral("csv")); !csv.isEmpty()) {
        if (const int r = gravarTexto(csv, textoCsvHorarioMovel(*listagem)); r != Sucesso)
            return r;
    }
    saida << QStringLiteral("Funcionários: %1  Linhas: %2")
                 .arg(listagem->funcionarios.size())
                 .arg(listagem->linhas())
          << Qt::endl;
    return Sucesso;
}

int quadro(const Argumentos& args, QTextStream& saida) {
    auto sessao = sessaoDaEmpresa(args);
    if (!sessao)
        return recusar(sessao.erro());
    Sessao& s = *sessao.valor();
    // The board is built for today's date from the session alone; this command takes no period.
    const auto documento = relatorios::quadroDeHorarios(s, QDate::currentDate());
    if (!documento)
        return recusar(documento.erro());
    if (const QString pdf = args.opcao(QStringLiteral("pdf")); !pdf.isEmpty()) {
        if (const int r = gravarPdf(documento, pdf); r != Sucesso)
            return r;
    }
    if (const QString csv = args.opcao(QStringLiteral("csv")); !csv.isEmpty()) {
        // The CSV is written from the TEMP table of the session's temporary database, not from the
        // document.
        if (const int r = gravarCsv(*s.bancoTemp(), QStringLiteral("TEMP"), camposQuadroHorarios(), csv);
            r != Sucesso)
            return r;
    }
    // The count is the number of detail bands of the document.
    saida
        << QStringLiteral("Funcionários: %1").arg(documento->faixas(relatorios::Faixa::Tipo::Detalhe).size())
        << Qt::endl;
    return Sucesso;
}

} // namespace

// Each entry pairs the command words with its option names, its handler and its usage text.
QList<Comando> comandosDeListagens() {
    return {
        {{QStringLiteral("relatorio"), QStringLiteral("horario-movel")},
         {QStringLiteral("empresa"), QStringLiteral("inicio"), QStringLiteral("fim"),
          QStringLiteral("funcionario"), QStringLiteral("filtro"), QStringLiteral("pdf"),
          QStringLiteral("csv"), QStringLiteral("incluir-inativo")},
         horarioMovel,
         QStringLiteral(
             "relatorio horario-movel --empresa CÓDIGO [--inicio DD/MM/AAAA --fim DD/MM/AAAA] "
             "[--funcionario MATRÍCULA | --filtro depto|setor|ccusto|cargo=CÓDIGO] [--pdf ARQUIVO] "
             "[--csv ARQUIVO] [--incluir-inativo]")},
        {{QStringLiteral("relatorio"), QStringLiteral("quadro")},
         {QStringLiteral("empresa"), QStringLiteral("pdf"), QStringLiteral("csv")},
         quadro,
         QStringLiteral("relatorio quadro --empresa CÓDIGO [--pdf ARQUIVO] [--csv ARQUIVO]")},
    };
}

} // namespace cronvel::app
