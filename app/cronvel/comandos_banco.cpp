/*
 * Headless hour-bank commands: closing and reopening a month, manual adjustments and compensation
 * days off, overtime authorisation, and the analytic and total bank reports. Each body first turns
 * its options into typed values. It opens the company's session only when all of them are good,
 * then passes the work to the hourbank library. It prints tab-separated lines per employee or one
 * confirmation sentence. Usage errors return UsoIncorreto before anything is opened, and failures
 * from the session or the library return Recusado.
 */
#include "comandos.h"

#include "calc/motorhoras.h"
#include "core/datas.h"
#include "core/dialogoconsole.h"
#include "hourbank/apuracao.h"
#include "hourbank/fechamento.h"
#include "hourbank/livro.h"
#include "hourbank/relatorios.h"
#include "saidarelatorio.h"

#include <QDateTime>
#include <QRegularExpression>

#include <optional>
#include <variant>

namespace cronvel::app {

namespace {

using namespace cronvel::hourbank;

// Puts "-" before textoSaldo's text for a negative balance. Zero and positive balances get no sign
// at all, not "+".
QString textoSaldoComSinal(int minutos) {
    return (minutos < 0 ? QStringLiteral("-") : QString()) + textoSaldo(minutos);
}

// Closes the month given as MM/AAAA. --funcionario is passed through as given, and is empty when
// absent.
int fechar(const Argumentos& args, QTextStream& saida) {
    const MesBanco mes = lerMesBanco(args.opcao(QStringLiteral("mes")));
    if (!mes.valido())
        return usoIncorreto(QStringLiteral("Informe o mês do banco com --mes MM/AAAA."));
    auto sessao = sessaoDaEmpresa(args);
    if (!sessao)
        return recusar(sessao.erro());
    // The console dialog stands in for the window's dialog during the close.
    DialogoConsole dialogo;
    const auto fechados =
        fecharMes(*sessao.valor()->bancoEmpresa(), *sessao.valor()->bancoTemp(), mes,
                  QDateTime::currentDateTime(), dialogo, args.opcao(QStringLiteral("funcionario")));
    if (!fechados)
        return recusar(fechados.erro());
    for (const FechamentoFuncionario& f : fechados.valor()) {
        // A refused employee prints its reason in place of balances, and the loop goes on with the
        // others.
        if (!f.recusa.isEmpty()) {
            saida << f.matricula << '\t' << f.nome << '\t' << f.recusa << '\n';
            continue;
        }
        // Only the last month in f.meses is printed. Every employee not refused is taken to carry
        // at least one month.
        const SaldoMes& s = f.meses.last();
        saida << f.matricula << '\t' << f.nome << '\t' << s.mes.texto() << '\t'
              << QStringLiteral("anterior %1  créditos %2  débitos %3  saldo %4")
                     .arg(textoSaldoComSinal(s.saldoInicial), textoSaldo(s.creditos),
                          textoSaldo(s.debitos + s.folgas), textoSaldoComSinal(s.saldoFinal))
              << '\n';
    }
    // These lines end with '\n' rather than Qt::endl, so the stream is flushed once here.
    saida.flush();
    return Sucesso;
}

int reabrir(const Argumentos& args, QTextStream& saida) {
    const MesBanco mes = lerMesBanco(args.opcao(QStringLiteral("mes")));
    if (!mes.valido())
        return usoIncorreto(QStringLiteral("Informe o mês do banco com --mes MM/AAAA."));
    // A reason made only of spaces counts as none, and the usage message for it comes from the
    // hourbank library.
    const QString motivo = args.opcao(QStringLiteral("motivo")).trimmed();
    if (motivo.isEmpty())
        return usoIncorreto(mensagemSemMotivoReabertura());
    auto sessao = sessaoDaEmpresa(args);
    if (!sessao)
        return recusar(sessao.erro());
    const auto reabertos =
        reabrirMes(*sessao.valor()->bancoEmpresa(), mes, motivo, Autor::local(NivelOperador::Supervisor),
                   args.opcao(QStringLiteral("funcionario")));
    if (!reabertos)
        return recusar(reabertos.erro());
    // One line is printed for each matricula that reabrirMes reports as reopened.
    for (const QString& matricula : reabertos.valor())
        saida << matricula << '\t' << QStringLiteral("mês %1 reaberto").arg(mes.texto()) << '\n';
    saida.flush();
    return Sucesso;
}

/// The employee, date and minutes of `lancar` and `folga`, or the exit status of bad usage.
struct Lancamento {
    QString matricula;
    QDate dia;
    int minutos = 0;
};

// Returns either the parsed entry or, as the int alternative, the UsoIncorreto status whose
// message was already printed.
std::variant<Lancamento, int> lancamentoDe(const Argumentos& args) {
    Lancamento l;
    l.matricula = args.opcao(QStringLiteral("funcionario"));
    if (l.matricula.isEmpty())
        return usoIncorreto(QStringLiteral("Informe o funcionário com --funcionario MATRÍCULA."));
    const auto dia = lerData(args.opcao(QStringLiteral("dia")));
    if (!dia)
        return usoIncorreto(QStringLiteral("Informe o dia com --dia DD/MM/AAAA."));
    l.dia = *dia;
    const auto minutos = lerMinutosComSinal(args.opcao(QStringLiteral("minutos")));
    if (!minutos)
        return usoIncorreto(QStringLiteral("Informe os minutos com --minutos [+-]N ou [+-]hh:mm."));
    l.minutos = *minutos;
    return l;
}

/// `lancar` (a manual adjustment with its reason) and `folga` (a compensation day off) on the company's bank.
int lancarNoBanco(const Argumentos& args, QTextStream& saida, bool folga) {
    const auto lido = lancamentoDe(args);
    // The usage message was already printed by lancamentoDe, so only its status is passed back.
    if (const int* saidaUso = std::get_if<int>(&lido))
        return *saidaUso;
    const Lancamento& l = std::get<Lancamento>(lido);
    auto sessao = sessaoDaEmpresa(args);
    if (!sessao)
        return recusar(sessao.erro());
    LivroBanco livro(*sessao.valor()->bancoEmpresa());
    // Only an adjustment carries --motivo. A day off takes no reason, and the folga command does
    // not accept that option.
    const Status feito = folga ? livro.lancarFolga(l.matricula, l.dia, l.minutos)
                               : livro.lancarAjuste(l.matricula, l.dia, l.minutos, args.opcao(QStringLiteral("motivo")));
    if (!feito)
        return recusar(feito.erro());
    // A day off is shown without a sign, while an adjustment shows "-" when it is negative.
    const QString texto = folga ? QStringLiteral("Folga compensatória de %1 em %2 gravada para o funcionário %3.")
                                      .arg(textoSaldo(l.minutos), textoData(l.dia), l.matricula)
                                : QStringLiteral("Lançamento de %1 em %2 gravado para o funcionário %3.")
                                      .arg(textoSaldoComSinal(l.minutos), textoData(l.dia), l.matricula);
    saida << texto << Qt::endl;
    return Sucesso;
}

int autorizar(const Argumentos& args, QTextStream& saida) {
    const QString matricula = args.opcao(QStringLiteral("funcionario"));
    const auto dia = lerData(args.opcao(QStringLiteral("dia")));
    const auto horas = lerMinutosComSinal(args.opcao(QStringLiteral("horas")));
    // --horas must be non-negative and written with a colon. A plain count such as "90", which
    // lerMinutosComSinal accepts, is refused here, and "-01:00" is refused by the sign check.
    if (matricula.isEmpty() || !dia || !horas || *horas < 0 ||
        !args.opcao(QStringLiteral("horas")).contains(QLatin1Char(':')))
        return usoIncorreto(
            QStringLiteral("Informe --funcionario MATRÍCULA --dia DD/MM/AAAA --horas hh:mm."));
    auto sessao = sessaoDaEmpresa(args);
    if (!sessao)
        return recusar(sessao.erro());
    if (Status s = autorizarExtras(*sessao.valor()->bancoEmpresa(), matricula, *dia, *horas,
                                   args.opcao(QStringLiteral("motivo")));
        !s)
        return recusar(s.erro());
    saida << QStringLiteral("Extras de %1 autorizadas em %2 para o funcionário %3.")
                 .arg(calc::textoDuracao(*horas), textoData(*dia), matricula)
          << Qt::endl;
    return Sucesso;
}

/// "banco-analitico" and "banco-total": the bank of the period as PDF and CSV; the CSV goes to the standard
/// output when no file is named.
int relatorioBanco(const Argumentos& args, QTextStream& saida, bool analitico) {
    const auto inicio = lerData(args.opcao(QStringLiteral("inicio")));
    const auto fim = lerData(args.opcao(QStringLiteral("fim")));
    if (!inicio || !fim)
        return usoIncorreto(QStringLiteral("Período incompleto !"));
    // Checked only after both dates parse. An equal start and end is accepted as a one-day period.
    if (*fim < *inicio)
        return recusar(QStringLiteral("Período final menor que período inicial!"));
    auto sessao = sessaoDaEmpresa(args);
    if (!sessao)
        return recusar(sessao.erro());
    Sessao& s = *sessao.valor();
    const auto funcionarios =
        lerBancoDoPeriodo(*s.bancoEmpresa(), *inicio, *fim, args.opcao(QStringLiteral("funcionario")));
    if (!funcionarios)
        return recusar(funcionarios.erro());
    const QString periodo = QStringLiteral("Período: %1 a %2").arg(textoData(*inicio), textoData(*fim));
    const QString pdf = args.opcao(QStringLiteral("pdf"));
    const QString csv = args.opcao(QStringLiteral("csv"));
    // The PDF is written first. If writing it fails, its status is returned and no CSV is written.
    if (!pdf.isEmpty()) {
        const auto documento = analitico ? montarBancoAnalitico(s.cabecalho(), periodo, funcionarios.valor(),
                                                                QDateTime::currentDateTime())
                                         : montarBancoTotal(s.cabecalho(), periodo, funcionarios.valor(),
                                                            QDateTime::currentDateTime());
        if (const int r = gravarPdf(documento, pdf); r != Sucesso)
            return r;
    }
    // The CSV text is built every time, even when only the PDF is wanted.
    const QString texto =
        analitico ? csvBancoAnalitico(funcionarios.valor()) : csvBancoTotal(funcionarios.valor());
    if (!csv.isEmpty()) {
        if (const int r = gravarTexto(csv, texto); r != Sucesso)
            return r;
    } else if (pdf.isEmpty()) {
        saida << texto;
    }
    saida.flush();
    return Sucesso;
}

} // namespace

QList<Comando> comandosDeBanco() {
    // Option names shared by several entries below.
    const QString empresa = QStringLiteral("empresa");
    const QString funcionario = QStringLiteral("funcionario");
    return {
        {{QStringLiteral("banco-horas"), QStringLiteral("fechar")},
         {empresa, QStringLiteral("mes"), funcionario},
         fechar,
         QStringLiteral("banco-horas fechar --empresa CÓDIGO --mes MM/AAAA [--funcionario MATRÍCULA]")},
        {{QStringLiteral("banco-horas"), QStringLiteral("reabrir")},
         {empresa, QStringLiteral("mes"), QStringLiteral("motivo"), funcionario},
         reabrir,
         QStringLiteral(
             "banco-horas reabrir --empresa CÓDIGO --mes MM/AAAA --motivo TEXTO [--funcionario MATRÍCULA]")},
        {{QStringLiteral("banco-horas"), QStringLiteral("lancar")},
         {empresa, funcionario, QStringLiteral("dia"), QStringLiteral("minutos"), QStringLiteral("motivo")},
         [](const Argumentos& args, QTextStream& saida) { return lancarNoBanco(args, saida, false); },
         QStringLiteral("banco-horas lancar --empresa CÓDIGO --funcionario MATRÍCULA --dia DD/MM/AAAA "
                        "--minutos [+-]N --motivo TEXTO")},
        {{QStringLiteral("banco-horas"), QStringLiteral("folga")},
         {empresa, funcionario, QStringLiteral("dia"), QStringLiteral("minutos")},
         [](const Argumentos& args, QTextStream& saida) { return lancarNoBanco(args, saida, true); },
         QStringLiteral(
             "banco-horas folga --empresa CÓDIGO --funcionario MATRÍCULA --dia DD/MM/AAAA --minutos N")},
        {{QStringLiteral("banco-horas"), QStringLiteral("autorizar")},
         {empresa, funcionario, QStringLiteral("dia"), QStringLiteral("horas"), QStringLiteral("motivo")},
         autorizar,
         QStringLiteral(
             "banco-horas autorizar --empresa CÓDIGO --funcionario MATRÍCULA --dia DD/MM/AAAA --horas hh:mm "
             "[--motivo TEXTO]")},
        {{QStringLiteral("relatorio"), QStringLiteral("banco-analitico")},
         {empresa, funcionario, QStringLiteral("inicio"), QStringLiteral("fim"), QStringLiteral("pdf"),
          QStringLiteral("csv")},
         [](const Argumentos& args, QTextStream& saida) { return relatorioBanco(args, saida, true); },
         QStringLiteral("relatorio banco-analitico --empresa CÓDIGO --inicio DD/MM/AAAA --fim DD/MM/AAAA "
                        "[--funcionario MATRÍCULA] [--pdf ARQUIVO] [--csv ARQUIVO]")},
        {{QStringLiteral("relatorio"), QStringLiteral("banco-total")},
         {empresa, funcionario, QStringLiteral("inicio"), QStringLiteral("fim"), QStringLiteral("pdf"),
          QStringLiteral("csv")},
         [](const Argumentos& args, QTextStream& saida) { return relatorioBanco(args, saida, false); },
         QStringLiteral("relatorio banco-total --empresa CÓDIGO --inicio DD/MM/AAAA --fim DD/MM/AAAA "
                        "[--funcionario MATRÍCULA] [--pdf ARQUIVO] [--csv ARQUIVO]")},
    };
}

} // namespace cronvel::app
