#include "comandos.h"

#include "core/pastaprograma.h"

#include <QCoreApplication>

namespace cronvel::app {

namespace {

QTextStream& erros() {
    static QTextStream err(stderr);
    return err;
}

const QList<Comando>& comandos() {
    static const QList<Comando> lista = [] {
        QList<Comando> todos;
        todos << comandosDeEmpresa();
        todos << comandosDeCalculo();
        todos << comandosDeRelatorio();
        todos << comandosDeEspelho();
        todos << comandosDeGrade();
        todos << comandosDeIntake();
        todos << comandosDeExportacao();
        todos << comandosDeListagens();
        todos << comandosDeCartao();
        todos << comandosDeColeta();
        return todos;
    }();
    return lista;
}

} // namespace

Caminhos caminhosDe(const Argumentos& args) {
    return Caminhos::resolver(args.opcao(QStringLiteral("home")), args.opcao(QStringLiteral("ini")),
                              QCoreApplication::applicationDirPath());
}

Resultado<std::unique_ptr<Sessao>> sessaoDaEmpresa(const Argumentos& args) {
    const QString codigo = args.opcao(QStringLiteral("empresa"));
    if (codigo.isEmpty())
        return Resultado<std::unique_ptr<Sessao>>::falha(QStringLiteral("Informe a empresa com --empresa CÓDIGO."));
    return abrirSessao(caminhosDe(args), codigo);
}

int recusar(const QString& mensagem) {
    erros() << mensagem << Qt::endl;
    return Recusado;
}

int usoIncorreto(const QString& mensagem) {
    erros() << mensagem << Qt::endl << textoUso();
    return UsoIncorreto;
}

QString textoUso() {
    QString uso = QStringLiteral("Uso:\n  cronvel [--home PASTA] [--ini ARQUIVO]   abre a janela do programa\n");
    for (const Comando& c : comandos())
        uso += QStringLiteral("  cronvel ") + c.uso + QLatin1Char('\n');
    return uso + QStringLiteral("Todos os comandos aceitam --home (pasta do programa) e --ini (arquivo CRONVEL.INI).\n");
}

bool ehComando(const Argumentos& args) { return !args.palavras.isEmpty(); }

int executarComando(const Argumentos& args, QTextStream& saida) {
    if (!args.erro.isEmpty())
        return usoIncorreto(args.erro);
    for (const Comando& c : comandos()) {
        if (args.palavras != c.palavras)
            continue;
        const QString desconhecida =
            args.opcaoDesconhecida(c.opcoes + QStringList{QStringLiteral("home"), QStringLiteral("ini")});
        if (!desconhecida.isEmpty())
            return usoIncorreto(QStringLiteral("Opção desconhecida: --%1").arg(desconhecida));
        return c.executar(args, saida);
    }
    return usoIncorreto(QStringLiteral("Comando desconhecido: %1").arg(args.palavras.join(QLatin1Char(' '))));
}

} // namespace cronvel::app
