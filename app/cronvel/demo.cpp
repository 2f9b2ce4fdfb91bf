/*
 * Builds the demonstration company: finds or creates it in the program folder, opens its session
 * and runs every demonstration step on it in order. A failing step ends the run with that step's
 * message, and the later steps do not run. A rerun reuses the company it finds by name.
 */
#include "demo.h"

#include "core/empresas.h"
#include "core/pastaprograma.h"

#include <QDate>

namespace cronvel::app {

const QString razaoDemonstracao = QStringLiteral("EMPRESA DEMONSTRAÇÃO LTDA");

namespace {

/// The report windows open on last month, the last whole month of the demonstration punches, unless a
/// period is already remembered.
Status demoPeriodo(Sessao& sessao) {
    // A remembered start date wins; otherwise the period runs from the first day of last month to
    // the day before the first of this month.
    if (!sessao.configuracao().ini().lerTexto(QStringLiteral("DATAS"), QStringLiteral("DATAINICIO")).isEmpty())
        return {};
    const QDate hoje = QDate::currentDate();
    const QDate esteMes(hoje.year(), hoje.month(), 1);
    sessao.lembrarPeriodo({esteMes.addMonths(-1), esteMes.addDays(-1)});
    return {};
}

/// The parts of the demonstration, in the order their data depends on one another.
QList<PassoDemo> passosDaDemo() {
    return {
        demoCadastros,
        demoCalculo,
        demoPontos,
        demoExportacao,
        demoAfd,
        demoPeriodo,
    };
}

Resultado<QString> empresaDemo(const QString& pastaPrograma) {
    auto banco = pasta::abrirPreparada(pastaPrograma);
    if (!banco)
        return Resultado<QString>::falha(banco.erro());
    Empresas empresas(banco.valor(), pastaPrograma);
    // Matching by company name makes reruns reuse the same company instead of creating another.
    for (const Empresa& e : empresas.listar())
        if (e.razao == razaoDemonstracao)
            return e.codigo;
    Empresa demo;
    demo.razao = razaoDemonstracao;
    demo.cgc = QStringLiteral("12.345.678/0001-95");
    demo.endereco = QStringLiteral("RUA DAS PALMEIRAS, 1500");
    demo.cidade = QStringLiteral("CAMPINAS - SP");
    demo.atividade = QStringLiteral("INDÚSTRIA DE EMBALAGENS");
    QString codigo;
    const auto g = empresas.criar(demo, &codigo);
    // An empty result means no free code is left; a result that is not ok carries its own message.
    if (!g)
        return Resultado<QString>::falha(QStringLiteral("Todos os códigos de empresa (001 a 999) estão ocupados."));
    if (!g->ok())
        return Resultado<QString>::falha(g->mensagem);
    return codigo;
}

} // namespace

Resultado<QString> criarDemo(const Caminhos& caminhos) {
    const auto codigo = empresaDemo(caminhos.pastaPrograma);
    if (!codigo)
        return codigo;
    auto sessao = abrirSessao(caminhos, codigo.valor());
    if (!sessao)
        return Resultado<QString>::falha(sessao.erro());
    for (const PassoDemo& passo : passosDaDemo())
        if (Status s = passo(*sessao.valor()); !s)
            return Resultado<QString>::falha(s.erro());
    return codigo;
}

} // namespace cronvel::app
