/*
 * Drives the USB cartridge adapter over a serial port: it probes how many blocks answer, reads
 * each block's image into a `ConversorRegistros`, or erases the blocks. Each exchange opens the
 * port, sends a short command, pauses, receives and closes, with every pause taken from
 * `TemposUsb`. The status string `estado_` links the steps: any failure puts a language text
 * there, and `podeExecutar` then stops the block loops. `passoUsb` wraps one operation by checking
 * the connection and reporting the status before and after it.
 */
#include "enlace_usb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

namespace cronvel::coletor {

namespace {

constexpr int tamanhoSlot = 11;
constexpr int passoEsperaMs = 20;

quint8 byteEm(const QByteArray& bytes, qsizetype i) {
    return static_cast<quint8>(bytes[i]);
}

QByteArray comandoDeBloco(quint8 comando, int bloco, int tamanho) {
    QByteArray c(tamanho, '\0');
    c[0] = static_cast<char>(comando);
    c[1] = static_cast<char>(bloco);
    return c;
}

} // namespace

EnlaceUsb::EnlaceUsb(PortaSerial& porta, QString nomePorta, EnlaceSerial::TextoDaChave texto,
                     TemposUsb tempos, ObservadorUsb observador)
    : porta_(porta), nomePorta_(std::move(nomePorta)), texto_(std::move(texto)), tempos_(std::move(tempos)),
      observador_(std::move(observador)) {}

// With a waiting function set and no block progress wanted, the whole pause goes to it. Otherwise
// the pause runs in short steps: up to 100 ms through the waiting function, or events plus a 1–20
// ms sleep. Each step reports the elapsed time as block progress, so an 8000 ms erase pause moves
// the block bar as it goes.
void EnlaceUsb::esperar(int ms, bool contarNoBloco) {
    if (ms <= 0)
        return;
    if (tempos_.esperar && !contarNoBloco) {
        tempos_.esperar(ms);
        return;
    }
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < ms) {
        const int falta = int(ms - relogio.elapsed());
        if (tempos_.esperar)
            tempos_.esperar(std::min(falta, passoEsperaMs * 5));
        else {
            QCoreApplication::processEvents();
            QThread::msleep(static_cast<unsigned long>(std::clamp(falta, 1, passoEsperaMs)));
        }
        if (contarNoBloco && observador_.progressoBloco)
            observador_.progressoBloco(int(std::min<qint64>(relogio.elapsed(), ms)), ms);
    }
}

bool EnlaceUsb::abrir() {
    esperar(tempos_.antesDeAbrirMs);
    // Opening discards whatever the adapter left waiting on the line.
    if (porta_.abrir(nomePorta_, baud))
        return true;
    // Any text other than "OK. " or the running mark makes `podeExecutar` false, which ends the
    // callers' block loops.
    estado_ = texto_(QStringLiteral("ERRO_NAO_ABRIU_USB"));
    return false;
}

void EnlaceUsb::fechar() {
    porta_.fechar();
    esperar(tempos_.depoisDeFecharMs);
}

// Leaves the port closed, so the operation that follows has to open it again.
bool EnlaceUsb::conectado() {
    const bool abriu = porta_.abrir(nomePorta_, baud);
    porta_.fechar();
    return abriu;
}

void EnlaceUsb::enviar(const QByteArray& bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i)
        porta_.enviarByte(byteEm(bytes, i));
}

// Ends after `quantidade` bytes or after `limiteRecepcaoMs` of silence, whichever comes first. The
// result can be short, or empty if nothing arrived. The silence timer restarts only after a burst
// of bytes, and block progress is reported once per burst.
QByteArray EnlaceUsb::receber(int quantidade) {
    QByteArray recebidos;
    recebidos.reserve(quantidade);
    QElapsedTimer ocioso;
    ocioso.start();
    while (recebidos.size() < quantidade) {
        if (porta_.bytesEsperando() > 0) {
            while (recebidos.size() < quantidade && porta_.bytesEsperando() > 0) {
                // A read that times out adds nothing; the inner loop keeps going while the port
                // still reports bytes waiting.
                if (const auto byte = porta_.lerByte(passoEsperaMs))
                    recebidos.append(static_cast<char>(*byte));
            }
            if (observador_.progressoBloco)
                observador_.progressoBloco(int(recebidos.size()), quantidade);
            ocioso.restart();
            continue;
        }
        if (ocioso.elapsed() >= tempos_.limiteRecepcaoMs)
            break;
        porta_.aguardar(passoEsperaMs);
    }
    return recebidos;
}

int EnlaceUsb::contarBlocos() {
    // Closing first makes `abrir` start from a freshly opened port, whatever state the port was
    // in.
    porta_.fechar();
    if (!abrir())
        return 0;
    int blocos = 0;
    for (int bloco = 0; bloco < maximoBlocos; ++bloco) {
        estado_ = marcaExecutando;
        // Probe of block `bloco`: four bytes, the command, the block number and two zeros.
        enviar(comandoDeBloco(comandoUsb::sondarBloco, bloco, 4));
        esperar(tempos_.aposSondagemMs);
        const QByteArray resposta = receber(2);
        // The count stops at the first block that is silent or whose reply does not start with
        // 'V', so blocks after a gap are never counted.
        if (resposta.isEmpty() || resposta[0] != 'V')
            break;
        ++blocos;
    }
    fechar();
    return blocos;
}

int registrosOcupados(const QByteArray& imagem, int capacidade) {
    // Scans backwards from the last whole 11-byte slot. For example, if slots 0 to 9 hold data and
    // everything after is 0xFF, the result is 10. A slot that mixes 0xFF and 0x00 bytes counts as
    // in use.
    for (int slot = std::min<int>(capacidade, int(imagem.size() / tamanhoSlot)) - 1; slot >= 0; --slot) {
        const QByteArray registro = imagem.mid(qsizetype(slot) * tamanhoSlot, tamanhoSlot);
        const bool vazio = registro.count('\xFF') == tamanhoSlot || registro.count('\0') == tamanhoSlot;
        if (!vazio)
            return slot + 1;
    }
    return 0;
}

int EnlaceUsb::coletar(ConversorRegistros& conversor) {
    const int blocos = contarBlocos();
    if (blocos == 0) {
        estado_ = texto_(QStringLiteral("ERRO_NO_CHIP_USB_FOUND"));
        return -1;
    }
    // Stays at -1 until a block either yields no records (it becomes 0) or converts successfully
    // (its count is added).
    int resultado = -1;
    for (int bloco = 0; bloco < blocos && podeExecutar(); ++bloco) {
        if (!abrir())
            break;
        esperar(tempos_.antesDeLerMs);
        enviar(comandoDeBloco(comandoUsb::lerBloco, bloco, 4));
        const QByteArray imagem = receber(tamanhoBloco);
        fechar();
        esperar(tempos_.aposBlocoMs);
        // A short image means the adapter went silent mid-block. The error status ends the loop,
        // and `resultado` keeps the counts from earlier blocks.
        if (imagem.size() < tamanhoBloco) {
            estado_ = texto_(QStringLiteral("ERRO_DADOS_INCOMPLETOS"));
            break;
        }
        const int quantidade = conversor.FiltrarRegistros(imagem);
        const int ocupados = registrosOcupados(imagem, registrosPorBloco);
        if (quantidade == 0) {
            resultado = std::max(resultado, 0);
            estado_ = estadoOk;
        } else {
            // The clock number is the block's last byte, at index 65535.
            const int relogio = byteEm(imagem, tamanhoBloco - 1);
            // The dump keeps every slot in use, so that a damaged record early in the block does
            // not push good ones at its end out of the dump.
            conversor.GravarDump(imagem, ocupados, relogio);
            if (conversor.ConverterLista(relogio)) {
                // For example, 5957 records from block 0 give 5957, and 100 more from block 1 give
                // 6057.
                resultado = std::max(resultado, 0) + quantidade;
                estado_ = estadoOk;
            } else {
                estado_ = texto_(QStringLiteral("ERRO_COLETA"));
            }
        }
        if (observador_.progressoGeral)
            observador_.progressoGeral(bloco + 1, blocos);
        // A block whose last slot is free is the last one written; a full block with a damaged
        // record is not, so later blocks are still read.
        if (ocupados < registrosPorBloco)
            break;
    }
    return resultado;
}

QString EnlaceUsb::estadoDoApagar(const QByteArray& resposta, const EnlaceSerial::TextoDaChave& texto) {
    // A reply needs two bytes. 'R' and 'V' mean success whatever the second byte is. For 'E', the
    // second byte picks the outcome: for example 'E' followed by byte 2 gives the text of
    // `ERRO_COMANDO`.
    if (resposta.size() < 2)
        return texto(QStringLiteral("ERRO_CABECALHO"));
    switch (resposta[0]) {
    case 'R':
    case 'V':
        return estadoOk;
    case 'E':
        switch (byteEm(resposta, 1)) {
        case 0:
            return estadoOk;
        case 1:
            return texto(QStringLiteral("ERRO_CARTUCHO_SEM_RESPOSTA"));
        case 2:
            return texto(QStringLiteral("ERRO_COMANDO"));
        case 3:
            return texto(QStringLiteral("ERRO_GRAVA_BYTE"));
        default:
            break;
        }
        break;
    default:
        break;
    }
    return texto(QStringLiteral("ERRO_STATUS"));
}

void EnlaceUsb::apagar() {
    const int blocos = contarBlocos();
    // `contarBlocos` has already opened and closed the port, so this opens it once more for every
    // erase.
    if (!abrir())
        return;
    esperar(tempos_.antesDeLerMs);
    if (blocos == 0)
        estado_ = texto_(QStringLiteral("ERRO_NO_CHIP_USB_FOUND"));
    for (int bloco = 0; bloco < blocos && podeExecutar(); ++bloco) {
        enviar(comandoDeBloco(comandoUsb::apagarBloco, bloco, 2));
        esperar(tempos_.aposApagarMs, true);
        // The status of each block's reply decides whether the next block is erased.
        estado_ = estadoDoApagar(receber(2), texto_);
        if (observador_.progressoGeral)
            observador_.progressoGeral(bloco + 1, blocos);
    }
    fechar();
}

bool passoUsb(EnlaceUsb& enlace, const std::function<void(EnlaceUsb&)>& operacao,
              const EnlaceSerial::TextoDaChave& texto,
              const std::function<void(const QString&)>& barraStatus) {
    // This check opens and closes the port, so `operacao` has to open it again itself.
    const bool conectado = enlace.conectado();
    barraStatus(conectado ? QStringLiteral("conectado") : texto(QStringLiteral("NÃO CONECTADO")));
    if (!conectado)
        return false;
    barraStatus(enlace.estadoOperacao());
    operacao(enlace);
    // The status is shown both before and after the operation, so the bar ends with the
    // operation's outcome.
    barraStatus(enlace.estadoOperacao());
    return true;
}

} // namespace cronvel::coletor
