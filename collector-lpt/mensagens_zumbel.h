#pragma once

#include <QList>
#include <QString>

namespace cronvel::cartucho {

/// Kinds of the collector's message dialog; each has its title and icon (the program's kind none).
enum class TipoMensagem { Aviso = 0, Erro = 1, Informacao = 2, Confirmacao = 3, Programa = 4 };

/// Buttons of the message dialog, one bit each, in the order the dialog shows them.
namespace botao {
constexpr int sim = 1 << 0;
constexpr int nao = 1 << 1;
constexpr int ok = 1 << 2;
constexpr int cancelar = 1 << 3;
constexpr int abortar = 1 << 4;
constexpr int tentarNovamente = 1 << 5;
constexpr int ignorar = 1 << 6;
constexpr int tudo = 1 << 7;
constexpr int ajuda = 1 << 8;
constexpr int quantidade = 9;
} // namespace botao

/// The title of the program, also the title of its messages of kind `Programa`.
QString tituloPrograma();
/// The title of a message of kind `tipo`.
QString tituloMensagem(TipoMensagem tipo);
/// The caption of the button whose bit is `1 << indice` ("&Sim" ... "&Ajuda").
QString textoBotao(int indice);

/// How the collector talks to the operator: a modal message with a row of buttons.
class DialogoMensagem {
public:
    virtual ~DialogoMensagem() = default;
    /// Shows `texto` as a message of kind `tipo` with the buttons of `botoes`; the button pressed
    /// (one of the `botao` bits), 0 when none was.
    virtual int mostrar(const QString& texto, TipoMensagem tipo, int botoes) = 0;

    /// Information with Ok.
    void informar(const QString& texto) { mostrar(texto, TipoMensagem::Informacao, botao::ok); }
    /// Error with Ok.
    void erro(const QString& texto) { mostrar(texto, TipoMensagem::Erro, botao::ok); }
    /// A warning question with Sim and Não; true on Sim.
    bool perguntar(const QString& texto) {
        return mostrar(texto, TipoMensagem::Aviso, botao::sim | botao::nao) == botao::sim;
    }
};

/// Keeps every message and answers from a list (then 0, which no question takes as Sim); for tests.
class DialogoGravado : public DialogoMensagem {
public:
    /// One message as it was shown.
    struct Mensagem {
        QString texto;
        TipoMensagem tipo;
        int botoes;
    };

    int mostrar(const QString& texto, TipoMensagem tipo, int botoes) override {
        mensagens.append({texto, tipo, botoes});
        return respostas.isEmpty() ? 0 : respostas.takeFirst();
    }

    QList<Mensagem> mensagens;
    QList<int> respostas;
};

/// The operator's texts of the cartridge collector.
namespace texto {
QString semDriver();
QString conecteCartucho();
QString semRegistros();
QString versaoIncorreta();
QString falhaMemoria();
QString perguntaApagar(int registros);
QString registrosApagados();
QString perguntaLimpar();
QString cartuchoApagado();
QString apagamentoIncompleto();
QString portaIndisponivel(int porta);
} // namespace texto

} // namespace cronvel::cartucho
