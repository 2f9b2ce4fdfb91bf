/*
 * Holds the operator-facing texts of the collector: the program title, the title of each message
 * kind, the button captions indexed by bit position, and every fixed message in Brazilian
 * Portuguese. Two of the messages take a number through QString::arg.
 */
#include "mensagens_zumbel.h"

#include <array>

namespace cronvel::cartucho {

QString tituloPrograma() {
    return QStringLiteral("Zumbel");
}

// `Programa` falls out of the switch to the program title, and a value outside the enum does the
// same.
QString tituloMensagem(TipoMensagem tipo) {
    switch (tipo) {
    case TipoMensagem::Aviso:
        return QStringLiteral("Aviso");
    case TipoMensagem::Erro:
        return QStringLiteral("Erro");
    case TipoMensagem::Informacao:
        return QStringLiteral("Informação");
    case TipoMensagem::Confirmacao:
        return QStringLiteral("Confirmação");
    case TipoMensagem::Programa:
        break;
    }
    return tituloPrograma();
}

QString textoBotao(int indice) {
    // Captions are in bit order: index i is the button whose bit is `1 << i`. The array length
    // must therefore equal `botao::quantidade` and its order must follow the bit constants. The
    // ampersand marks the keyboard accelerator.
    static const std::array<const char16_t*, botao::quantidade> textos{
        u"&Sim",     u"&Não",  u"&Ok",   u"&Cancelar", u"A&bortar", u"&Tentar novamente",
        u"&Ignorar", u"&Tudo", u"&Ajuda"};
    // An index that is negative or 9 and up gives an empty caption instead of reading past the
    // array.
    return indice >= 0 && indice < botao::quantidade ? QString::fromUtf16(textos[indice]) : QString();
}

namespace texto {

QString semDriver() {
    return QStringLiteral("Não foi possível abrir o driver de comunicação.");
}

QString conecteCartucho() {
    return QStringLiteral("Conecte o cartucho ao computador e tente novamente.");
}

QString semRegistros() {
    return QStringLiteral("Não há registros no cartucho");
}

QString versaoIncorreta() {
    return QStringLiteral("Versão incorreta do relógio.");
}

QString falhaMemoria() {
    return QStringLiteral("Não foi possível alocar memória para recolher os dados.");
}

QString perguntaApagar(int registros) {
    return QStringLiteral("Foram coletados %1 registros do cartucho. Deseja apagá-los?").arg(registros);
}

QString registrosApagados() {
    return QStringLiteral("Os registros foram apagados.");
}

QString perguntaLimpar() {
    return QStringLiteral("Deseja apagar todos os registros do cartucho?");
}

QString cartuchoApagado() {
    return QStringLiteral("O cartucho de memória foi completamente apagado.");
}

QString apagamentoIncompleto() {
    return QStringLiteral("O cartucho não confirmou a gravação de todas as páginas; "
                          "os registros podem não ter sido apagados.");
}

QString portaIndisponivel(int porta) {
    return QStringLiteral("Porta LPT%1 não disponível.").arg(porta);
}

} // namespace texto

} // namespace cronvel::cartucho
