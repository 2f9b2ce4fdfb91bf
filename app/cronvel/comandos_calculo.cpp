#include "comandos.h"

#include "calc/carregador.h"
#include "calc/motorhoras.h"
#include "core/datas.h"

namespace cronvel::app {

namespace {

using namespace cronvel::calc;

/// The report's weekday choices of --dias ("dom,seg,ter,qua,qui,sex,sab,fer"); all when absent.
std::optional<DiasRelatorio> lerDias(const Argumentos& args) {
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

void escreverLinha(QTextStream& saida, const QString& data, const DayResult& r) {
    const QString marcador = r.marcador.isNull() ? QString() : QString(r.marcador);
    saida << data << '\t' << marcador << '\t' << (r.ehTotais() ? QString() : r.ponto) << '\t' << r.nota;
    for (int minutos : {r.trabalhado, r.extra, r.atraso, r.falta, r.noturno, r.extraNoturno})
        saida << '\t' << textoDuracao(minutos);
    for (int minutos : r.faixas)
        saida << '\t' << textoDuracao(minutos);
    for (int minutos : r.faixasNoturnas)
        saida << '\t' << textoDuracao(minutos);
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
    if (*fim < *inicio)
        return recusar(QStringLiteral("Período final menor que período inicial!"));
    const auto dias = lerDias(args);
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
