#pragma once

#include "argumentos.h"

#include "core/pastaprograma.h"
#include "core/sessao.h"

#include <QList>
#include <QTextStream>

#include <functional>

namespace cronvel::app {

/// Exit status of a headless command.
enum Saida { Sucesso = 0, Recusado = 1, UsoIncorreto = 2 };

/// One headless sub-command: its words, the options it accepts besides --home and --ini, and its body.
struct Comando {
    QStringList palavras;
    QStringList opcoes;
    std::function<int(const Argumentos&, QTextStream&)> executar;
    QString uso; ///< one line of the usage text
    bool criaPastaPrograma = false; ///< may run on a folder that holds no program folder yet, making one
};

/// The sub-commands of each room, gathered by `executarComando`.
QList<Comando> comandosDeEmpresa();
QList<Comando> comandosDeCalculo();
QList<Comando> comandosDeRelatorio();
QList<Comando> comandosDeEspelho();
QList<Comando> comandosDeGrade();
QList<Comando> comandosDeIntake();
QList<Comando> comandosDeExportacao();
QList<Comando> comandosDeListagens();
QList<Comando> comandosDeCartao();
QList<Comando> comandosDeBackup();
QList<Comando> comandosDeColeta();
QList<Comando> comandosDeBase();
QList<Comando> comandosDeFechamento();
QList<Comando> comandosDeBanco();
QList<Comando> comandosDeAej();

/// Program folder and CRONVEL.INI of the command line (--home, --ini) or their defaults.
Caminhos caminhosDe(const Argumentos& args);
/// A session opened on the company of --empresa, as the window would open it after login.
Resultado<std::unique_ptr<Sessao>> sessaoDaEmpresa(const Argumentos& args);

/// Message to stderr, exit status Recusado.
int recusar(const QString& mensagem);
/// Message and usage to stderr, exit status UsoIncorreto.
int usoIncorreto(const QString& mensagem);

/// Whether the command line names a headless sub-command rather than the window.
bool ehComando(const Argumentos& args);

/// Runs the headless sub-command of `args`, printing results to `saida` and messages to stderr.
int executarComando(const Argumentos& args, QTextStream& saida);

/// The usage text of the headless commands.
QString textoUso();

} // namespace cronvel::app
