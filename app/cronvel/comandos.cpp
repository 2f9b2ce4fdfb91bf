#include "comandos.h"

#include "demo.h"

#include "core/empresas.h"
#include "core/pastaprograma.h"

#include <QCoreApplication>
#include <QDir>

#include <functional>

namespace cronvel::app {

namespace {

QTextStream& erros() {
    static QTextStream err(stderr);
    return err;
}

int recusar(const QString& mensagem) {
    erros() << mensagem << Qt::endl;
    return Recusado;
}

Caminhos caminhosDe(const Argumentos& args) {
    return Caminhos::resolver(args.opcao(QStringLiteral("home")), args.opcao(QStringLiteral("ini")),
                              QCoreApplication::applicationDirPath());
}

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
    if (razao.isEmpty()) {
        erros() << QStringLiteral("Informe a razão social com --razao.") << Qt::endl;
        return UsoIncorreto;
    }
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
    const auto codigo = criarDemo(caminhosDe(args).pastaPrograma);
    if (!codigo)
        return recusar(codigo.erro());
    saida << codigo.valor() << Qt::endl;
    return Sucesso;
}

struct Comando {
    QStringList palavras;
    QStringList opcoes;
    std::function<int(const Argumentos&, QTextStream&)> executar;
};

const QList<Comando>& comandos() {
    static const QList<Comando> lista = {
        {{QStringLiteral("empresa"), QStringLiteral("criar")},
         {QStringLiteral("razao"), QStringLiteral("cgc"), QStringLiteral("endereco"), QStringLiteral("cidade"),
          QStringLiteral("atividade")},
         empresaCriar},
        {{QStringLiteral("empresa"), QStringLiteral("listar")}, {}, empresaListar},
        {{QStringLiteral("demo")}, {}, demo},
    };
    return lista;
}

} // namespace

QString textoUso() {
    return QStringLiteral(
        "Uso:\n"
        "  cronvel [--home PASTA] [--ini ARQUIVO]            abre a janela do programa\n"
        "  cronvel empresa criar --razao TEXTO [--cgc T] [--endereco T] [--cidade T] [--atividade T]\n"
        "  cronvel empresa listar\n"
        "  cronvel demo --home PASTA\n"
        "Todos os comandos aceitam --home (pasta do programa) e --ini (arquivo CRONVEL.INI).\n");
}

bool ehComando(const Argumentos& args) { return !args.palavras.isEmpty(); }

int executarComando(const Argumentos& args, QTextStream& saida) {
    if (!args.erro.isEmpty()) {
        erros() << args.erro << Qt::endl << textoUso();
        return UsoIncorreto;
    }
    for (const Comando& c : comandos()) {
        if (args.palavras != c.palavras)
            continue;
        const QString desconhecida =
            args.opcaoDesconhecida(c.opcoes + QStringList{QStringLiteral("home"), QStringLiteral("ini")});
        if (!desconhecida.isEmpty()) {
            erros() << QStringLiteral("Opção desconhecida: --%1").arg(desconhecida) << Qt::endl << textoUso();
            return UsoIncorreto;
        }
        return c.executar(args, saida);
    }
    erros() << QStringLiteral("Comando desconhecido: %1").arg(args.palavras.join(QLatin1Char(' '))) << Qt::endl
            << textoUso();
    return UsoIncorreto;
}

} // namespace cronvel::app
