#include "demo.h"

#include "core/empresas.h"
#include "core/pastaprograma.h"

namespace cronvel::app {

const QString razaoDemonstracao = QStringLiteral("EMPRESA DEMONSTRAÇÃO LTDA");

namespace {

/// The parts of the demonstration, in the order their data depends on one another.
QList<PassoDemo> passosDaDemo() {
    return {
        demoCadastros,
        demoCalculo,
        demoPontos,
        demoExportacao,
    };
}

Resultado<QString> empresaDemo(const QString& pastaPrograma) {
    auto banco = pasta::abrirPreparada(pastaPrograma);
    if (!banco)
        return Resultado<QString>::falha(banco.erro());
    Empresas empresas(banco.valor(), pastaPrograma);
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
