#include "comandos.h"
#include "demo.h"

#include "core/empresas.h"

namespace cronvel::app {

namespace {

/// The program folder prepared and its database open, or the reason it could not be.
Resultado<Empresas> empresasDe(const Argumentos& args) {
    const QString pasta = caminhosDe(args).pastaPrograma;
    auto banco = pasta::abrirPreparada(pasta);
    if (!banco)
        return Resultado<Empresas>::falha(banco.erro());
    return Empresas(banco.valor(), pasta);
}

int empresaCriar(const Argumentos& args, QTextStream& saida) {
    const QString razao = args.opcao(QStringLiteral("razao")).trimmed().toUpper();
    if (razao.isEmpty())
        return usoIncorreto(QStringLiteral("Informe a razão social com --razao."));
    auto empresas = empresasDe(args);
    if (!empresas)
        return recusar(empresas.erro());
    Empresa e;
    e.razao = razao;
    e.cgc = args.opcao(QStringLiteral("cgc"));
    e.endereco = args.opcao(QStringLiteral("endereco"));
    e.cidade = args.opcao(QStringLiteral("cidade"));
    e.atividade = args.opcao(QStringLiteral("atividade"));
    QString codigo;
    const auto g = empresas.valor().criar(e, &codigo);
    if (!g)
        return recusar(QStringLiteral("Todos os códigos de empresa (001 a 999) estão ocupados."));
    if (!g->ok())
        return recusar(g->erro == storage::ErroGravacao::Falha ? g->mensagem
                                                              : QStringLiteral("Não foi possível gravar a empresa."));
    saida << codigo << Qt::endl;
    return Sucesso;
}

int empresaListar(const Argumentos& args, QTextStream& saida) {
    auto empresas = empresasDe(args);
    if (!empresas)
        return recusar(empresas.erro());
    for (const Empresa& e : empresas.valor().listar())
        saida << e.codigo << '\t' << e.razao << Qt::endl;
    return Sucesso;
}

int demo(const Argumentos& args, QTextStream& saida) {
    const auto codigo = criarDemo(caminhosDe(args));
    if (!codigo)
        return recusar(codigo.erro());
    saida << codigo.valor() << Qt::endl;
    return Sucesso;
}

} // namespace

QList<Comando> comandosDeEmpresa() {
    return {
        {{QStringLiteral("empresa"), QStringLiteral("criar")},
         {QStringLiteral("razao"), QStringLiteral("cgc"), QStringLiteral("endereco"), QStringLiteral("cidade"),
          QStringLiteral("atividade")},
         empresaCriar,
         QStringLiteral("empresa criar --razao TEXTO [--cgc T] [--endereco T] [--cidade T] [--atividade T]")},
        {{QStringLiteral("empresa"), QStringLiteral("listar")}, {}, empresaListar, QStringLiteral("empresa listar")},
        {{QStringLiteral("demo")}, {}, demo, QStringLiteral("demo --home PASTA")},
    };
}

} // namespace cronvel::app
