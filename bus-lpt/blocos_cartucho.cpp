/*
 * Maps block numbers onto chips of the two-wire bus and runs checked reads and page-sized writes
 * through a `TIOComp` held by reference, so the bus state it leaves is shared with every other
 * user of that object. Reads go in stretches of `trechoLeitura` bytes, each followed by a probe of
 * the chip's write address; writes go in pieces that never cross a page boundary. Each `ler` and
 * `gravar` clears `falha_` first and sets it through `falhou` on the failure that stops it.
 */
#include "blocos_cartucho.h"

#include <algorithm>

namespace cronvel::cartucho {

namespace {

quint8 enderecoEscrita(int bloco) {
    // Block 0 gives 0xA0 and block 3 gives 0xA6; the low bit stays clear, which selects writing.
    return static_cast<quint8>(0xA0 + 2 * bloco);
}

} // namespace

BlocosCartucho::BlocosCartucho(TIOComp& io) : io_(io) {}

bool BlocosCartucho::responde(int bloco) {
    // `Inicializar` reloads the shadow control bits from the port, so the probe starts from the
    // lines as they really are; the result is the chip's acknowledge of its address.
    io_.Inicializar();
    io_.condicaoInicio();
    const bool reconhecido = io_.enviarByte(enderecoEscrita(bloco));
    io_.condicaoParada();
    return reconhecido;
}

bool BlocosCartucho::falhou(int bloco, int endereco) {
    // Always false, so `gravar` can return its result directly.
    falha_ = FalhaBarramento{bloco, endereco};
    return false;
}

int BlocosCartucho::contarBlocos() {
    int blocos = 0;
    // A gap ends the count: with chips 0 and 2 answering and 1 silent, the result is 1.
    while (blocos < TIOComp::maximoMemorias && responde(blocos))
        ++blocos;
    return blocos;
}

bool BlocosCartucho::presente(int bloco) {
    return bloco >= 0 && bloco < TIOComp::maximoMemorias && responde(bloco);
}

std::optional<QByteArray> BlocosCartucho::ler(int bloco, int endereco, int quantidade) {
    falha_.reset();
    // A `quantidade` of 0 at a valid address passes, skips the loop and returns an empty array
    // rather than nothing.
    if (bloco < 0 || bloco >= TIOComp::maximoMemorias || endereco < 0 || quantidade < 0 ||
        endereco + quantidade > tamanhoBloco) {
        falhou(bloco, endereco);
        return std::nullopt;
    }
    QByteArray dados;
    dados.reserve(quantidade);
    int inicioTrecho = endereco;
    while (inicioTrecho < endereco + quantidade) {
        // With `endereco` 100 and `quantidade` 600 the stretches are 256, 256 and 88 bytes, each
        // addressed afresh.
        const int tamanho = std::min(trechoLeitura, endereco + quantidade - inicioTrecho);
        if (!io_.EnderecarLeitura(bloco, inicioTrecho)) {
            io_.condicaoParada();
            falhou(bloco, inicioTrecho);
            return std::nullopt;
        }
        // The last byte of a stretch is not acknowledged, which tells the chip to stop sending
        // before the stop condition.
        dados += io_.receberBytes(tamanho, false);
        io_.condicaoParada();
        // A chip that let go of the bus mid-way leaves the idle line's 0xFF in what was read and
        // no longer answers its address: the read of that stretch does not count.
        if (!responde(bloco)) {
            falhou(bloco, inicioTrecho);
            return std::nullopt;
        }
        inicioTrecho += tamanho;
    }
    return dados;
}

bool BlocosCartucho::gravar(int bloco, int endereco, const QByteArray& bytes) {
    falha_.reset();
    if (bloco < 0 || bloco >= TIOComp::maximoMemorias || endereco < 0 ||
        endereco + bytes.size() > tamanhoBloco)
        return falhou(bloco, endereco);
    qsizetype feito = 0;
    while (feito < bytes.size()) {
        const int atual = endereco + int(feito);
        // A page write wraps inside its page: each piece stops at the page's end.
        const int tamanho =
            int(std::min<qsizetype>(tamanhoPagina - atual % tamanhoPagina, bytes.size() - feito));
        // With `endereco` 60 and 10 bytes the pieces are 4 bytes up to 64, then 6; an empty
        // `bytes` writes nothing and returns true.
        if (!io_.gravarPaginaDados(bloco, atual, bytes.mid(feito, tamanho)))
            return falhou(bloco, atual);
        // `gravarPaginaDados` ends its acknowledge poll without a stop; this one closes it.
        io_.condicaoParada();
        feito += tamanho;
    }
    return true;
}

// Acknowledges of the two address bytes and the value are ignored, and the call returns without
// waiting for the chip's write cycle; `falha_` is left untouched.
BlocosCartucho::Acesso BlocosCartucho::gravarByte(int bloco, int endereco, quint8 valor) {
    io_.Inicializar();
    io_.condicaoInicio();
    if (!io_.enviarByte(enderecoEscrita(bloco))) {
        io_.condicaoParada();
        return Acesso::Ocupada;
    }
    io_.enviarByte(static_cast<quint8>((endereco >> 8) & 0xFF));
    io_.enviarByte(static_cast<quint8>(endereco & 0xFF));
    io_.enviarByte(valor);
    io_.condicaoParada();
    return Acesso::Feito;
}

BlocosCartucho::Acesso BlocosCartucho::lerByte(int bloco, int endereco, quint8& valor) {
    if (!io_.EnderecarLeitura(bloco, endereco)) {
        io_.condicaoParada();
        return Acesso::Ocupada;
    }
    // One byte with no acknowledge, so the chip lets go of the data line before the stop.
    valor = io_.receberByte(false);
    io_.condicaoParada();
    return Acesso::Feito;
}

} // namespace cronvel::cartucho
