/*
 * Drives a cartridge collection through TIOComp: Coletar counts memories, reads the header, checks
 * the clock version, reads the records into one buffer, writes a dump and then the output file. It
 * fills ResultadoColeta only when every step succeeds; each early exit shows a message and returns
 * the result as default-constructed. coletarEApagar runs Coletar and, once the user confirms,
 * erases the records read; limparCartucho asks and then wipes the whole cartridge through
 * apagarCartuchoInteiro. Progress and the refused count live on io and are shared by these calls.
 */
#include "coleta_zumbel.h"
#include "saida_cartucho.h"

#include <new>

namespace cronvel::cartucho {

ResultadoColeta Coletar(TIOComp& io, const QString& arquivoSaida, const QString& arquivoLayout,
                        const AmbienteColeta& ambiente, DialogoMensagem& dialogo,
                        ProgressoCartucho& progresso) {
    ResultadoColeta resultado;
    io.definirProgresso(&progresso);
    // Resetting the refused count keeps a previous collection's value from remaining when this one
    // stops early.
    io.rejeitados = 0;
    io.Inicializar();
    const int memorias = io.ContarMemorias();
    if (memorias == 0) {
        dialogo.informar(texto::conecteCartucho());
        return resultado;
    }
    if (!io.LerCabecalho()) {
        dialogo.informar(texto::semRegistros());
        return resultado;
    }
    if (io.versaoRelogio < versaoMinimaRelogio) {
        dialogo.erro(texto::versaoIncorreta());
        return resultado;
    }

    QByteArray buffer;
    try {
        // The buffer holds tamanhoMemoria bytes per memory, e.g. four memories need four times
        // that; a failed allocation is reported instead of propagating bad_alloc.
        buffer = QByteArray(qsizetype(TIOComp::tamanhoMemoria) * memorias, '\0');
    } catch (const std::bad_alloc&) {
        dialogo.informar(texto::falhaMemoria());
        return resultado;
    }
    const int lidos = io.LerRegistros(buffer, memorias);
    if (lidos == 0) {
        dialogo.informar(texto::semRegistros());
        return resultado;
    }

    progresso.definirModo(ModoProgresso::GerandoSaida);
    const QString dump = GravarDump(buffer, lidos, ambiente.pastaDump, ambiente.agora());
    ResultadoSaida saida;
    // The output file is written only when the dump returned a path.
    if (!dump.isEmpty())
        saida = gravarArquivoSaida(buffer, lidos, arquivoLayout, arquivoSaida, ambiente.pastaPrograma,
                                   io.numeroRelogio, progresso);
    // Progress closes before any final message is shown.
    progresso.fechar();
    if (!saida.gravado) {
        dialogo.informar(texto::falhaMemoria());
        return resultado;
    }
    io.rejeitados = saida.rejeitados;
    resultado.lidos = lidos;
    // Refused records are subtracted here, e.g. 120 read with 5 refused gives 115 collected, while
    // lidos keeps 120 for erasing.
    resultado.coletados = lidos - saida.rejeitados;
    resultado.linhas = saida.linhas;
    resultado.arquivoSaida = saida.arquivo;
    resultado.arquivoDump = dump;
    return resultado;
}

ResultadoColeta coletarEApagar(TIOComp& io, const QString& arquivoSaida, const QString& arquivoLayout,
                               const AmbienteColeta& ambiente, DialogoMensagem& dialogo,
                               ProgressoCartucho& progresso) {
    const ResultadoColeta resultado = Coletar(io, arquivoSaida, arquivoLayout, ambiente, dialogo, progresso);
    // Nothing is erased when nothing was collected or when the user declines.
    if (resultado.coletados == 0 || !dialogo.perguntar(texto::perguntaApagar(resultado.coletados)))
        return resultado;
    // The cartridge can only be erased from its start. Erasing fewer than all records read (the
    // count shown, which leaves out the refused ones) would leave records already written behind
    // an erased gap, where the next collection either never reaches them or writes them again.
    io.ApagarRegistros(resultado.lidos);
    // Pages left unconfirmed after erasing are reported as an incomplete erase instead of success.
    if (io.paginasNaoConfirmadas > 0)
        dialogo.erro(texto::apagamentoIncompleto());
    else
        dialogo.informar(texto::registrosApagados());
    return resultado;
}

bool limparCartucho(TIOComp& io, DialogoMensagem& dialogo, ProgressoCartucho& progresso) {
    return dialogo.perguntar(texto::perguntaLimpar()) && apagarCartuchoInteiro(io, dialogo, progresso);
}

bool apagarCartuchoInteiro(TIOComp& io, DialogoMensagem& dialogo, ProgressoCartucho& progresso) {
    io.definirProgresso(&progresso);
    // A return of 0 from ApagarCartucho is taken as no cartridge connected.
    if (io.ApagarCartucho() == 0) {
        dialogo.informar(texto::conecteCartucho());
        return false;
    }
    if (io.paginasNaoConfirmadas > 0) {
        dialogo.erro(texto::apagamentoIncompleto());
        return false;
    }
    dialogo.informar(texto::cartuchoApagado());
    return true;
}

} // namespace cronvel::cartucho
