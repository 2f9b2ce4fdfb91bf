/*
 * Collects and erases a cartridge through BibliotecaCartuchoParalelo. Both operations count the
 * blocks first and let semCartucho turn a missing library or cartridge into a status. coletar
 * reads each block whole, then filters, dumps and converts it with ConversorRegistros. apagar
 * writes zeros over each block's record area. `estado_` holds `marcaExecutando` while running and,
 * afterwards, `estadoOk` or a text from `texto_`.
 */
#include "enlace_paralelo.h"

#include "enlace_usb.h"

namespace cronvel::coletor {

EnlaceParalelo::EnlaceParalelo(BibliotecaCartuchoParalelo& biblioteca, int endereco,
                               EnlaceSerial::TextoDaChave texto)
    : biblioteca_(biblioteca), endereco_(endereco), texto_(std::move(texto)) {}

bool EnlaceParalelo::semCartucho(int blocos) {
    // A missing library is reported before the block count is looked at.
    if (!biblioteca_.disponivel()) {
        estado_ = texto_(QStringLiteral("ERRO_ENLACE_INDISPONIVEL"));
        return true;
    }
    if (blocos <= 0) {
        const QString motivo = biblioteca_.motivoPorta();
        // With no blocks, the port's reason is shown when the library gives one; otherwise it is
        // reported as no reply.
        estado_ = motivo.isEmpty() ? texto_(QStringLiteral("ERRO_CARTUCHO_SEM_RESPOSTA"))
                                   : texto_(QStringLiteral("ERRO_PORTA_PARALELA")) + u' ' + motivo;
        return true;
    }
    return false;
}

QString EnlaceParalelo::comPontoFalha(const QString& texto) const {
    const std::optional<PontoFalha> ponto = biblioteca_.pontoFalha();
    if (!ponto)
        return texto;
    // The block is shown 1-based and the address as 0x plus four uppercase hex digits, so block 0
    // at address 26 reads as "1" and "0x001A".
    return texto + u' ' +
           texto_(QStringLiteral("FALHA_BLOCO_ENDERECO"))
               .arg(ponto->bloco + 1)
               .arg(QStringLiteral("0x") + QString::number(ponto->endereco, 16).toUpper().rightJustified(4, u'0'));
}

bool EnlaceParalelo::coletar(ConversorRegistros& conversor) {
    total_ = 0;
    estado_ = marcaExecutando;
    const int blocos = biblioteca_.disponivel() ? biblioteca_.CountChip(endereco_) : 0;
    if (semCartucho(blocos))
        return false;
    QString erroConversao;
    for (int bloco = 0; bloco < blocos; ++bloco) {
        // The whole block: the last record slot that fits whole ends before the clock number.
        if (biblioteca_.RecebeBuffer(endereco_, bloco, 0, tamanhoBloco) != 0) {
            // A read failure ends the collection at once; blocks already converted stay in the
            // output and in `total_`.
            estado_ = comPontoFalha(texto_(QStringLiteral("ERRO_DADOS_INCOMPLETOS")));
            return false;
        }
        QByteArray imagem(tamanhoBloco, '\0');
        for (int i = 0; i < tamanhoBloco; ++i)
            imagem[i] = static_cast<char>(biblioteca_.PegaByte());
        const int quantidade = conversor.FiltrarRegistros(imagem);
        // The first block with no record passing the filter ends the collection, and later blocks
        // are not read.
        if (quantidade == 0)
            break;
        // The clock number is the block's last byte.
        const int relogio = static_cast<quint8>(imagem[posicaoRelogio]);
        // The dump's record count comes from registrosOcupados, not from the filtered count.
        conversor.GravarDump(imagem, registrosOcupados(imagem, registrosPorBloco), relogio);
        // Only blocks that convert add to the total. A conversion failure is remembered and the
        // collection still returns true.
        if (conversor.ConverterLista(relogio))
            total_ += quantidade;
        else
            erroConversao = texto_(QStringLiteral("ERRO_COLETA"));
    }
    estado_ = erroConversao.isEmpty() ? estadoOk : erroConversao;
    return true;
}

void EnlaceParalelo::apagar() {
    estado_ = marcaExecutando;
    const int blocos = biblioteca_.disponivel() ? biblioteca_.CountChip(endereco_) : 0;
    if (semCartucho(blocos))
        return;
    for (int bloco = 0; bloco < blocos; ++bloco) {
        // The last byte is the clock number, which belongs to the clock and is left as it is.
        biblioteca_.SetQuantBytesEnvio(posicaoRelogio);
        for (int i = 0; i < posicaoRelogio; ++i)
            biblioteca_.EnviaByte(0);
        // A write failure stops the erase; the blocks before it are already cleared.
        if (biblioteca_.EnviaBuffer64(endereco_, bloco, 0) != 0) {
            estado_ = comPontoFalha(texto_(QStringLiteral("ERRO_GRAVA_BYTE")));
            return;
        }
    }
    estado_ = estadoOk;
}

} // namespace cronvel::coletor
