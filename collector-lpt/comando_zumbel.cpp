/*
 * Runs the collector from the command line with no window. It picks the erase or the collect
 * action from the arguments and hands the port layer a progress sink. Every operator message goes
 * through a console dialog that writes to the error stream and answers No to any question. The
 * exit status comes from the usage checks, the dialog's error flag and the cartridge's chip count.
 */
#include "comando_zumbel.h"

#include "coleta_zumbel.h"
#include "mensagens_zumbel.h"

#include <QDir>

namespace cronvel::cartucho {

namespace {

/// Prints every message, remembers whether one was an error, and answers No to every question.
class DialogoConsoleZumbel : public DialogoMensagem {
public:
    explicit DialogoConsoleZumbel(QTextStream& erros) : erros_(erros) {}
    // Writes the text with a prefix and keeps the error flag sticky: once an Erro message has been
    // seen, later messages of other kinds do not clear it. It returns the No bit whatever buttons
    // were offered, so `perguntar` always yields false.
    int mostrar(const QString& texto, TipoMensagem tipo, int) override {
        erros_ << "mzumbel: " << texto << Qt::endl;
        houveErro = houveErro || tipo == TipoMensagem::Erro;
        return botao::nao;
    }
    bool houveErro = false;

private:
    QTextStream& erros_;
};

// Takes the argument right after the first occurrence of `opcao`. The result is empty when the
// option is absent or is the last argument: {"--coletar"} gives an empty string, which the caller
// treats as bad usage.
QString valorDe(const QStringList& argumentos, const QString& opcao) {
    const qsizetype i = argumentos.indexOf(opcao);
    return i >= 0 && i + 1 < argumentos.size() ? argumentos[i + 1] : QString();
}

} // namespace

bool ehComandoSemJanela(const QStringList& argumentos) {
    return argumentos.contains(QStringLiteral("--coletar")) ||
           argumentos.contains(QStringLiteral("--apagar-registros"));
}

int executarSemJanela(const QStringList& argumentos, TIOComp& io, const QString& pastaPrograma,
                      QTextStream& saida, QTextStream& erros) {
    DialogoConsoleZumbel dialogo(erros);
    ProgressoCartucho progresso;
    // Registered before any cartridge access, so the progress reports of the calls below reach
    // this object.
    io.definirProgresso(&progresso);
    // When both options are given, erasing wins and the collect option is ignored.
    if (argumentos.contains(QStringLiteral("--apagar-registros"))) {
        bool ok = false;
        const int registros = valorDe(argumentos, QStringLiteral("--apagar-registros")).toInt(&ok);
        // toInt fails on a missing or non-numeric value. Zero is accepted, and a negative count is
        // refused with status 2.
        if (!ok || registros < 0) {
            erros << "uso: mzumbel --apagar-registros QUANTIDADE" << Qt::endl;
            return 2;
        }
        io.Inicializar();
        // No chip answering means no cartridge: the run returns status 1 and erases nothing.
        if (io.ContarMemorias() == 0) {
            dialogo.informar(texto::conecteCartucho());
            return 1;
        }
        io.ApagarRegistros(registros);
        // Pages the cartridge did not confirm mean the erase may not have happened, so this run
        // reports an error with status 1 rather than success.
        if (io.paginasNaoConfirmadas > 0) {
            dialogo.erro(texto::apagamentoIncompleto());
            return 1;
        }
        dialogo.informar(texto::registrosApagados());
        return 0;
    }
    const QString arquivo = valorDe(argumentos, QStringLiteral("--coletar"));
    if (arquivo.isEmpty()) {
        erros << "uso: mzumbel --coletar ARQUIVO [--layout LAYOUT]" << Qt::endl;
        return 2;
    }
    AmbienteColeta ambiente;
    ambiente.pastaPrograma = pastaPrograma;
    ambiente.pastaDump = QDir::currentPath();
    const ResultadoColeta resultado =
        Coletar(io, arquivo, valorDe(argumentos, QStringLiteral("--layout")), ambiente, dialogo, progresso);
    // An empty cartridge is no failure; a missing one, an unreadable header or a refused version are.
    if (resultado.lidos == 0 && (dialogo.houveErro || io.ContarMemorias() == 0))
        return 1;
    // An empty cartridge still gets here, printing "lidos 0" with status 0.
    saida << "lidos " << resultado.lidos << Qt::endl;
    return 0;
}

} // namespace cronvel::cartucho
