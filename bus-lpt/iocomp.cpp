/*
 * Drives a two-wire serial bus bit by bit through a parallel port: bits of the control register
 * set the data and clock lines, inverted (a high level clears its bit), and the status register
 * returns the data line. `controle_` is a shadow of the control register that every line change
 * edits and writes whole, so `Inicializar` reloads it before a transaction. On a port that is not
 * timed, `receberBytes` gathers the accesses of a run into `lote_`, hands them to `executar` in
 * one call and decodes the status reads afterwards. Chip addressing, header and record reading,
 * page writes confirmed by polling, and erasing build on these primitives and report to
 * `progresso_`.
 */
#include "iocomp.h"

#include <algorithm>

namespace cronvel::cartucho {

namespace {

// Wait after each clock change, only on timed ports.
constexpr int microssegundosRelogio = 20;
// The measured sleep of 500 ms, expressed in microseconds.
constexpr quint32 microssegundosCalibracao = 500'000;

quint8 enderecoEscrita(int chip) {
    return static_cast<quint8>(0xA0 + 2 * chip);
}

quint8 enderecoLeitura(int chip) {
    // Same chip address with the low bit set, which selects reading.
    return static_cast<quint8>(0xA1 + 2 * chip);
}

} // namespace

// Construction sleeps about 510 ms for the calibration.
TIOComp::TIOComp(PortaParalela& porta, TempoLpt& tempo) : porta_(porta), tempo_(tempo) {
    Inicializar();
    Calibrar();
}

void TIOComp::definirProgresso(ProgressoCartucho* progresso) {
    // A null argument restores the internal no-op object, so `progresso_` is never null.
    progresso_ = progresso ? progresso : &semProgresso_;
}

void TIOComp::Inicializar() {
    escreverPorta(registro::dados, valorDados);
    controle_ = porta_.lerByte(faixa_, registro::controle);
}

void TIOComp::escreverPorta(int deslocamento, quint8 valor) {
    // While a sequence is being gathered, writes are queued instead of sent.
    if (lote_)
        lote_->push_back({deslocamento, valor});
    else
        porta_.escreverByte(faixa_, deslocamento, valor);
}

void TIOComp::dormir(int ms) {
    porta_.esvaziar();
    tempo_.dormir(ms);
}

void TIOComp::Calibrar() {
    quint32 diferenca = 0;
    {
        // A 10 ms sleep settles the timer before the measured 500 ms, both at raised priority.
        PrioridadeElevada prioridade(tempo_);
        tempo_.dormir(10);
        const quint64 inicio = tempo_.contador();
        tempo_.dormir(500);
        diferenca = static_cast<quint32>(tempo_.contador() - inicio);
    }
    // Ticks per microsecond, rounded half to even: a difference of 1 750 000 gives 3 with
    // remainder 250 000, exactly half, and 3 is odd, so 4; 1 250 000 gives 2 and stays 2.
    quint32 ticks = diferenca / microssegundosCalibracao;
    const quint32 resto = diferenca % microssegundosCalibracao;
    if (resto > microssegundosCalibracao / 2 || (resto == microssegundosCalibracao / 2 && (ticks & 1)))
        ++ticks;
    // A counter that did not move would turn every wait into none.
    ticksPorMicrossegundo_ = ticks == 0 ? ticksPadrao : ticks;
}

void TIOComp::esperarMicrossegundos(int microssegundos) {
    // The loop sleeps for the remaining microseconds plus one and measures again: 20 µs at 3 ticks
    // is a target of 60, and after 15 ticks it sleeps 16 µs.
    alvoEspera_ = static_cast<quint32>(microssegundos) * ticksPorMicrossegundo_;
    const quint64 inicio = tempo_.contador();
    quint32 passados = 0;
    while ((passados = static_cast<quint32>(tempo_.contador() - inicio)) < alvoEspera_)
        tempo_.dormirMicrossegundos(int((alvoEspera_ - passados) / ticksPorMicrossegundo_) + 1);
}

void TIOComp::escreverControle() {
    escreverPorta(registro::controle, controle_);
}

void TIOComp::definirDados(bool nivel) {
    // Inverted line: a high level clears the bit.
    if (nivel)
        controle_ &= static_cast<quint8>(~bitDados);
    else
        controle_ |= bitDados;
    escreverControle();
}

void TIOComp::definirRelogio(bool nivel) {
    if (nivel)
        controle_ &= static_cast<quint8>(~bitRelogio);
    else
        controle_ |= bitRelogio;
    escreverControle();
    // A device model keeps its own time, and a gathered sequence cannot wait between accesses.
    if (porta_.temporizada() && !lote_)
        esperarMicrossegundos(microssegundosRelogio);
}

void TIOComp::definirLeitura(bool ligada) {
    // The read bit is set while the chip drives the data line, for acknowledges and received bits.
    if (ligada)
        controle_ |= bitLeitura;
    else
        controle_ &= static_cast<quint8>(~bitLeitura);
    escreverControle();
}

bool TIOComp::lerDados() {
    if (lote_) {
        // The level is known once the sequence has run; nothing in the sequence depends on it.
        lote_->push_back({registro::status, -1});
        // Placeholder level; `receberBytes` decodes the queued status read after the sequence
        // runs.
        return false;
    }
    status_ = porta_.lerByte(faixa_, registro::status);
    return status_ & bitDadosLido;
}

void TIOComp::pulsoRelogio() {
    definirRelogio(true);
    definirRelogio(false);
}

void TIOComp::condicaoInicio() {
    // Start condition: the data line falls while the clock is high, and the clock is then brought
    // low.
    definirDados(true);
    definirRelogio(true);
    definirDados(false);
    definirRelogio(false);
}

void TIOComp::condicaoParada() {
    // Stop condition: the data line rises while the clock is high, leaving the clock high with the
    // bus idle.
    definirDados(false);
    definirRelogio(true);
    definirDados(true);
}

bool TIOComp::enviarByte(quint8 byte) {
    // Most significant bit first, each one clocked out.
    for (int bit = 7; bit >= 0; --bit) {
        definirDados(byte & (1 << bit));
        pulsoRelogio();
    }
    definirLeitura(true);
    const bool reconhecido = lerReconhecimento();
    definirLeitura(false);
    return reconhecido;
}

bool TIOComp::lerReconhecimento() {
    // The data line is released high so that the chip can pull it low; a low level sampled with
    // the clock high is the acknowledge.
    definirDados(true);
    definirRelogio(true);
    const bool nivel = lerDados();
    definirRelogio(false);
    ultimoReconhecimento_ = !nivel;
    return ultimoReconhecimento_;
}

quint8 TIOComp::receberByte(bool reconhecer) {
    // On an untimed port a single byte takes the gathered path, as a run of one.
    if (!porta_.temporizada() && !lote_)
        return static_cast<quint8>(receberBytes(1, reconhecer).at(0));
    definirLeitura(true);
    quint8 byte = 0;
    // Each bit is sampled while the clock is high, most significant bit first.
    for (int bit = 7; bit >= 0; --bit) {
        definirRelogio(true);
        if (lerDados())
            byte |= static_cast<quint8>(1 << bit);
        definirRelogio(false);
    }
    definirLeitura(false);
    // Acknowledging drives the data line low; leaving it high tells the chip to stop sending.
    definirDados(!reconhecer);
    pulsoRelogio();
    return byte;
}

QByteArray TIOComp::receberBytes(int quantidade, bool reconhecerUltimo) {
    QByteArray bytes;
    if (quantidade <= 0)
        return bytes;
    bytes.reserve(quantidade);
    if (porta_.temporizada()) {
        // A timed port needs the waits between clock changes, so bytes go one by one.
        for (int i = 0; i < quantidade; ++i)
            bytes.append(static_cast<char>(receberByte(i + 1 < quantidade || reconhecerUltimo)));
        return bytes;
    }
    // The lines a byte takes do not depend on the bits read: the whole run goes as one sequence.
    std::vector<AcessoPorta> lote;
    // A byte takes 29 accesses (two read-mode writes, 24 for its eight bits, one data write and
    // two for the acknowledge pulse), eight of them status reads; 40 leaves room.
    lote.reserve(size_t(quantidade) * 40);
    lote_ = &lote;
    for (int i = 0; i < quantidade; ++i)
        receberByte(i + 1 < quantidade || reconhecerUltimo);
    lote_ = nullptr;
    const std::vector<quint8> lidos = porta_.executar(faixa_, lote);
    for (int i = 0; i < quantidade; ++i) {
        quint8 byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
            // Byte i's bit b is the status read at i·8 + b, b = 0 being the most significant: for
            // i = 2, read 16 sets 0x80. Reads missing from `lidos` count as 0.
            const size_t posicao = size_t(i) * 8 + size_t(bit);
            if (posicao < lidos.size() && (lidos[posicao] & bitDadosLido))
                byte |= static_cast<quint8>(0x80 >> bit);
        }
        bytes.append(static_cast<char>(byte));
    }
    if (!lidos.empty())
        status_ = lidos.back();
    return bytes;
}

int TIOComp::ContarMemorias() {
    int memorias = 0;
    // Every slot is probed, so chips past a gap still count, with 1 ms between probes.
    for (int chip = 0; chip < maximoMemorias; ++chip) {
        condicaoInicio();
        if (enviarByte(enderecoEscrita(chip)))
            ++memorias;
        condicaoParada();
        dormir(1);
    }
    return memorias;
}

bool TIOComp::EnderecarLeitura(int chip, int endereco) {
    // Start, write address, address high byte then low, repeated start, read address. Only the
    // first acknowledge is checked; on false the bus is left without a stop, which callers send.
    Inicializar();
    condicaoInicio();
    if (!enviarByte(enderecoEscrita(chip)))
        return false;
    enviarByte(static_cast<quint8>((endereco >> 8) & 0xFF));
    enviarByte(static_cast<quint8>(endereco & 0xFF));
    condicaoInicio();
    enviarByte(enderecoLeitura(chip));
    return true;
}

void TIOComp::encerrarLeitura() {
    // A chip left sending drives the data line with its next bit, and a 0 there hides the next start
    // condition from every chip on the bus; one byte answered with no acknowledge lets go of it.
    receberByte(false);
    condicaoParada();
}

bool TIOComp::LerCabecalho() {
    // The header is chip 0's first four bytes, the first three acknowledged; the 0xAA 0x55 marker
    // sets both fields, otherwise only `versaoRelogio` is reset. A chip that does not answer
    // leaves all four zero, so the result is false.
    quint8 cabecalho[4] = {0, 0, 0, 0};
    if (EnderecarLeitura(0, 0)) {
        for (int i = 0; i < 4; ++i)
            cabecalho[i] = receberByte(i < 3);
        condicaoParada();
    }
    if (cabecalho[0] == 0xAA && cabecalho[1] == 0x55) {
        versaoRelogio = cabecalho[2];
        numeroRelogio = cabecalho[3];
    } else {
        versaoRelogio = 0;
    }
    return cabecalho[0] || cabecalho[1] || cabecalho[2] || cabecalho[3];
}

int TIOComp::LerRegistros(QByteArray& buffer, int memorias) {
    // The buffer is grown to hold every chip, never shrunk.
    memorias = std::clamp(memorias, 0, maximoMemorias);
    if (buffer.size() < qsizetype(tamanhoMemoria) * memorias)
        buffer.resize(qsizetype(tamanhoMemoria) * memorias, '\0');
    int registros = 0;
    bool fimDosDados = false;
    // OR of the current four-byte record's bytes; a record of all zeros ends the data.
    quint8 ouRegistro = 0;
    for (int chip = 0; chip < memorias && !fimDosDados; ++chip) {
        // The records run on from chip to chip as 8192 four-byte slots each, the header taking
        // the first slot of chip 0 only.
        int endereco = chip == 0 ? 4 : 0;
        if (!EnderecarLeitura(chip, endereco))
            break;
        bool perdida = false;
        int falhasSeguidas = 0;
        while (endereco < tamanhoMemoria && !fimDosDados) {
            // Every byte is acknowledged, so the chip keeps sending until `encerrarLeitura`.
            const quint8 byte = receberByte(true);
            // 0xFF is what the idle line reads when no chip drives it: read that byte again,
            // from a freshly addressed chip. A byte that keeps reading 0xFF is taken as it is.
            if (byte == 0xFF && falhasSeguidas < releiturasFalhas) {
                ++falhasSeguidas;
                encerrarLeitura();
                dormir(10);
                if (!EnderecarLeitura(chip, endereco)) {
                    // A chip lost while rereading ends the whole read, not just that chip.
                    perdida = true;
                    break;
                }
                continue;
            }
            falhasSeguidas = 0;
            // Address 4 of chip 0 lands at index 0, and address 0 of chip 1 at 32 764.
            buffer[qsizetype(tamanhoMemoria) * chip + endereco - 4] = static_cast<char>(byte);
            ouRegistro |= byte;
            if (endereco % 4 == 3) {
                // The all-zero record is stored in the buffer but not counted.
                if (ouRegistro == 0) {
                    fimDosDados = true;
                } else {
                    ouRegistro = 0;
                    if (registros == 0) {
                        progresso_->mostrar();
                        progresso_->definirModo(ModoProgresso::Coletando);
                    }
                    ++registros;
                    progresso_->registroLido();
                }
            }
            ++endereco;
            progresso_->processarEventos();
        }
        if (perdida)
            break;
        encerrarLeitura();
        dormir(10);
    }
    return std::min(registros, registrosPorMemoria * memorias);
}

int TIOComp::ProcurarDados(int chip, int endereco) {
    condicaoInicio();
    // A chip that does not answer returns `endereco` unchanged.
    if (!enviarByte(enderecoEscrita(chip))) {
        condicaoParada();
        return endereco;
    }
    enviarByte(static_cast<quint8>((endereco >> 8) & 0xFF));
    enviarByte(static_cast<quint8>(endereco & 0xFF));
    condicaoInicio();
    enviarByte(enderecoLeitura(chip));
    // Scans for the first nonzero byte; when only zeros remain the result is past the last
    // address. Each zero at an address ending a record reports one erased record.
    while (endereco <= tamanhoMemoria) {
        if (receberByte(true) != 0)
            break;
        if (endereco % 4 == 3)
            progresso_->registrosApagados(1);
        progresso_->processarEventos();
        ++endereco;
    }
    // One byte with no acknowledge, then a stop, so the chip lets go of the line.
    receberByte(false);
    condicaoParada();
    return endereco;
}

bool TIOComp::GravarPagina(int chip, int endereco, quint8 valor, int quantidade) {
    // A negative `quantidade` becomes a write of no data bytes.
    return gravarPaginaDados(chip, endereco, QByteArray(std::max(quantidade, 0), static_cast<char>(valor)));
}

bool TIOComp::gravarPaginaDados(int chip, int endereco, const QByteArray& bytes) {
    PrioridadeElevada prioridade(tempo_);
    condicaoInicio();
    if (!enviarByte(enderecoEscrita(chip))) {
        condicaoParada();
        return false;
    }
    enviarByte(static_cast<quint8>((endereco >> 8) & 0xFF));
    enviarByte(static_cast<quint8>(endereco & 0xFF));
    for (const char byte : bytes)
        enviarByte(static_cast<quint8>(byte));
    // The stop starts the chip's write cycle; the chip ignores its address until done, so the
    // address is sent up to `tentativasGravacao` times, 1 ms apart. Either way the call returns
    // without a stop.
    condicaoParada();
    for (int tentativa = 0; tentativa < tentativasGravacao; ++tentativa) {
        condicaoInicio();
        if (enviarByte(enderecoEscrita(chip)))
            return true;
        dormir(1);
    }
    return false;
}

void TIOComp::ApagarRegistros(int registros) {
    progresso_->mostrar();
    progresso_->definirModo(ModoProgresso::Apagando);
    paginasNaoConfirmadas = 0;
    // One slot more than the records, for the header: 10 records give 11 slots, 44 bytes on chip 0
    // in a single page.
    const int vagas = std::max(registros, 0) + 1;
    const int ultimaMemoria = std::min(vagas / registrosPorMemoria, maximoMemorias - 1);
    for (int chip = 0; chip <= ultimaMemoria; ++chip) {
        const int bytes = 4 * std::min(vagas - registrosPorMemoria * chip, registrosPorMemoria);
        // The count includes a last partial page: 200 bytes give pages of 64, 64, 64 and 8; 128
        // bytes give 64, 64 and 0.
        for (int pagina = 0; pagina <= bytes / 64; ++pagina) {
            const int tamanho = std::min(bytes - 64 * pagina, 64);
            if (EnderecarLeitura(chip, 0)) {
                receberByte(false);
                condicaoParada();
            }
            // A write of no data bytes (the end of a span that is a multiple of a page, or the
            // empty span of a chip that may be absent) changes nothing and cannot fail the erase.
            if (!GravarPagina(chip, 64 * pagina, 0, tamanho) && tamanho > 0)
                ++paginasNaoConfirmadas;
            progresso_->processarEventos();
            // Sixteen records reported per page, even for a partial one.
            progresso_->registrosApagados(16);
        }
    }
    progresso_->fechar();
}

int TIOComp::ApagarCartucho() {
    Inicializar();
    paginasNaoConfirmadas = 0;
    const int memorias = ContarMemorias();
    if (memorias == 0)
        return 0;
    progresso_->mostrar();
    progresso_->definirModo(ModoProgresso::Apagando);
    // Chips 0 to one less than the count of answering chips are erased in order.
    for (int chip = 0; chip < memorias; ++chip) {
        int endereco = 0;
        while (true) {
            // The mask keeps the address to 16 bits before the bound check.
            endereco = ProcurarDados(chip, endereco) & 0xFFFF;
            if (endereco >= tamanhoMemoria)
                break;
            // From address 100 the write clears 64 bytes wrapping over 64–127, and the search
            // resumes at 128.
            if (!GravarPagina(chip, endereco, 0, std::min(tamanhoMemoria - endereco, 64)))
                ++paginasNaoConfirmadas;
            progresso_->processarEventos();
            progresso_->registrosApagados(16);
            // The write wrapped over the whole page of `endereco`; the search goes on at the next
            // page's start, so that no byte between is left unexamined.
            endereco = (endereco & ~63) + 64;
        }
    }
    progresso_->fechar();
    return memorias;
}

} // namespace cronvel::cartucho
