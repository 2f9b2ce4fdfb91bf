// Headless commands of the storage engine: moving a program folder between SQLite and PostgreSQL.

#include "comandos.h"

#include "core/migracao.h"

namespace cronvel::app {

namespace {

// Reads --para and resolves the engine by name; an empty or unknown name is bad usage. For
// PostgreSQL the server, user, database (default "cronvel") and port (default 5432) come from the
// options, while SQLite needs nothing more.
int comandoMigrar(const Argumentos& args, QTextStream& saida) {
    const QString nome = args.opcao(QStringLiteral("para"));
    const auto motor = storage::ConfiguracaoBase::motorPeloNome(nome);
    if (nome.isEmpty() || !motor)
        return usoIncorreto(QStringLiteral("Informe o destino com --para postgresql ou --para sqlite."));
    storage::ConfiguracaoBase para;
    para.motor = *motor;
    if (para.motor == storage::TipoMotor::PostgreSQL) {
        para.servidor = args.opcao(QStringLiteral("servidor"));
        para.usuario = args.opcao(QStringLiteral("usuario"));
        para.banco = args.tem(QStringLiteral("banco")) ? args.opcao(QStringLiteral("banco")) : QStringLiteral("cronvel");
        bool ok = true;
        // `ok` stays true when --porta is absent, so only a given port can fail: "abc" fails the
        // conversion, and "0" or "70000" fall outside 1..65535.
        para.porta = args.tem(QStringLiteral("porta")) ? args.opcao(QStringLiteral("porta")).toInt(&ok) : 5432;
        if (!ok || para.porta <= 0 || para.porta > 65535)
            return usoIncorreto(QStringLiteral("Porta inválida: %1").arg(args.opcao(QStringLiteral("porta"))));
    }
    // Each progress line from the migration is written as it arrives and flushed by Qt::endl.
    const Status feito =
        migrarPastaPrograma(caminhosDe(args), para, [&saida](const QString& linha) { saida << linha << Qt::endl; });
    if (!feito)
        return recusar(feito.erro());
    // The success message names the server through descricao() for PostgreSQL and just says
    // "arquivos SQLite" otherwise.
    saida << QStringLiteral("Migração concluída: a pasta do programa agora usa %1.")
                 .arg(para.motor == storage::TipoMotor::PostgreSQL ? para.descricao() : QStringLiteral("arquivos SQLite"))
          << Qt::endl;
    return Sucesso;
}

} // namespace

QList<Comando> comandosDeBase() {
    return {
        {{QStringLiteral("migrar")},
         {QStringLiteral("para"), QStringLiteral("servidor"), QStringLiteral("porta"), QStringLiteral("banco"),
          QStringLiteral("usuario")},
         comandoMigrar,
         QStringLiteral("migrar --para postgresql|sqlite [--servidor HOST] [--porta N] [--banco NOME] [--usuario NOME]")},
    };
}

} // namespace cronvel::app
