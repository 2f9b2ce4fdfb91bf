/*
 * Runs the hour calculation for one employee over a date range and prints it as tab-separated
 * text: one line per day, then a TOTAIS line. The command checks its options first and only then
 * opens the company session. CarregadorCalculo loads the employee and the period's input from the
 * company database, MotorHoras computes the days and totals, and escreverLinha writes each
 * DayResult.
 */
#include "comandos.h"
#include "opcoescalculo.h"

#include "calc/carregador.h"
#include "calc/motorhoras.h"
#include "core/datas.h"

namespace cronvel::app {

namespace {

using namespace cronvel::calc;

// Columns in order: date, marker, punch text, note, six fixed durations, then every entry of
// faixas and of faixasNoturnas, then one column per entry of colunasLegais() read through its
// member pointer. The column count therefore depends on the sizes of the two band lists.
void escreverLinha(QTextStream& saida, const QString& data, const DayResult& r) {
    // A null marker character becomes an empty field rather than a NUL character in the output.
    const QString marcador = r.marcador.isNull() ? QString() : QString(r.marcador);
    // The totals line leaves the punch column empty.
    saida << data << '\t' << marcador << '\t' << (r.ehTotais() ? QString() : r.ponto) << '\t' << r.nota;
    for (int minutos : {r.trabalhado, r.extra, r.atraso, r.falta, r.noturno, r.extraNoturno})
        saida << '\t' << textoDuracao(minutos);
    for (int minutos : r.faixas)
        saida << '\t' << textoDuracao(minutos);
    for (int minutos : r.faixasNoturnas)
        saida << '\t' << textoDuracao(minutos);
    for (const ColunaLegal& c : colunasLegais())
        saida << '\t' << textoDuracao(r.*c.minutos);
    saida << '\n';
}

int calcular(const Argumentos& args, QTextStream& saida) {
    const QString matricula = args.opcao(QStringLiteral("funcionario"));
    if (matricula.isEmpty())
        return usoIncorreto(QStringLiteral("Informe o funcionário com --funcionario MATRÍCULA."));
    const auto inicio = lerData(args.opcao(QStringLiteral("inicio")));
    const auto fim = lerData(args.opcao(QStringLiteral("fim")));
    if (!inicio || !fim)
        return usoIncorreto(QStringLiteral("Período incompleto !"));
    // Only an end before the start is refused, so an equal start and end makes a one-day period.
    if (*fim < *inicio)
        return recusar(QStringLiteral("Período final menor que período inicial!"));
    const auto dias = diasDoRelatorio(args);
    if (!dias)
        return usoIncorreto(QStringLiteral("Dias inválidos em --dias: use dom,seg,ter,qua,qui,sex,sab,fer."));

    auto sessao = sessaoDaEmpresa(args);
    if (!sessao)
        return recusar(sessao.erro());
    const CarregadorCalculo carregador(*sessao.valor()->bancoEmpresa());
    const auto funcionario = carregador.funcionario(matricula);
    if (!funcionario)
        return recusar(funcionario.erro());
    const auto entrada = carregador.carregar(funcionario.valor(), *inicio, *fim, *dias);
    if (!entrada)
        return recusar(entrada.erro());
    MotorHoras motor;
    const auto resultado = motor.calcular(entrada.valor());
    if (!resultado)
        return recusar(resultado.erro());
    for (const DayResult& dia : resultado->dias)
        escreverLinha(saida, textoData(dia.data), dia);
    escreverLinha(saida, QStringLiteral("TOTAIS"), resultado->totais);
    // Day lines end with '\n' only, so the stream is flushed before the command returns.
    saida.flush();
    return Sucesso;
}

} // namespace

QList<Comando> comandosDeCalculo() {
    return {
        {{QStringLiteral("calcular")},
         {QStringLiteral("empresa"), QStringLiteral("funcionario"), QStringLiteral("inicio"), QStringLiteral("fim"),
          QStringLiteral("dias")},
         calcular,
         QStringLiteral("calcular --empresa CÓDIGO --funcionario MATRÍCULA --inicio DD/MM/AAAA --fim DD/MM/AAAA "
                        "[--dias dom,seg,ter,qua,qui,sex,sab,fer]")},
    };
}

} // namespace cronvel::app
