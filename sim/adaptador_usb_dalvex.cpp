/*
 * Simulates the cartridge's USB adapter. Bytes from the collector gather in a buffer and are
 * parsed into probe, read and erase commands, each answered from a list of 64 KB blocks. Public
 * fields let tests cut reads short and replace erase replies, and they record the blocks read, the
 * erase requests and the blocks erased.
 */
#include "adaptador_usb_dalvex.h"

namespace cronvel::sim {

namespace {

constexpr quint8 sondar = 0x90;
constexpr quint8 lerBloco = 0x91;
constexpr quint8 apagarBloco = 0x81;

} // namespace

AdaptadorUsbDalvex::AdaptadorUsbDalvex(int quantidadeBlocos, quint8 numeroRelogio) {
    // Every block starts erased, with the clock number in its last byte.
    for (int i = 0; i < quantidadeBlocos; ++i) {
        QByteArray b(tamanhoBloco, static_cast<char>(apagado));
        b[tamanhoBloco - 1] = static_cast<char>(numeroRelogio);
        blocos_.append(b);
    }
}

void AdaptadorUsbDalvex::gravarRegistros(int bloco, const QByteArray& registros) {
    // Only the first registros.size() bytes change; the rest of the block, including the clock
    // byte, is kept unless the data reaches it.
    blocos_[bloco].replace(0, registros.size(), registros);
}

QByteArray AdaptadorUsbDalvex::receber(const QByteArray& bytes) {
    // A command may arrive split across calls; unfinished bytes wait in pendente_ for the next
    // call.
    pendente_.append(bytes);
    QByteArray saida;
    for (;;) {
        if (pendente_.isEmpty())
            return saida;
        const auto comando = static_cast<quint8>(pendente_[0]);
        // An erase takes 2 bytes and a probe or read takes 4; only the second byte is used, as the
        // block number. For example, 0x91 0x02 followed by two more bytes reads block 2.
        const int tamanho = comando == apagarBloco ? 2 : (comando == sondar || comando == lerBloco) ? 4 : 1;
        if (tamanho == 1) { // not a command: the adapter drops the byte
            pendente_.remove(0, 1);
            continue;
        }
        // An incomplete command waits for more bytes, and the answers gathered so far are
        // returned.
        if (pendente_.size() < tamanho)
            return saida;
        const int bloco = static_cast<quint8>(pendente_[1]);
        pendente_.remove(0, tamanho);
        saida += responder(comando, bloco);
    }
}

QByteArray AdaptadorUsbDalvex::responder(quint8 comando, int bloco) {
    // The block number comes from one unsigned byte, so it is never negative.
    const bool existe = bloco < blocos_.size();
    switch (comando) {
    case sondar:
        // A missing block leaves the line silent.
        return existe ? QByteArray("V\0", 2) : QByteArray();
    case lerBloco: {
        if (!existe)
            return {};
        lidos.append(bloco);
        const QByteArray& b = blocos_[bloco];
        // lidos already includes this read. With leiturasCompletas = 1, the first read counts 1
        // and is sent whole; the second counts 2 and is cut to limiteLeitura bytes when that is
        // set.
        const bool completa = lidos.size() <= leiturasCompletas;
        return completa || !limiteLeitura ? b : b.left(*limiteLeitura);
    }
    case apagarBloco: {
        pedidosApagar.append(bloco);
        // A request for a missing block is still recorded in pedidosApagar, but not in apagados.
        if (!existe)
            return QByteArray("E\x01", 2);
        // A replacement reply leaves the block unchanged and out of apagados.
        if (respostaApagar)
            return *respostaApagar;
        apagados.append(bloco);
        // The clock number at the end of the block belongs to the clock, not to the punches.
        const QByteArray vazio(tamanhoBloco - 1, static_cast<char>(apagado));
        blocos_[bloco].replace(0, vazio.size(), vazio);
        return QByteArray("E\0", 2);
    }
    default:
        return {};
    }
}

} // namespace cronvel::sim
