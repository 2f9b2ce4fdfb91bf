#pragma once

#include "conversor_registros.h"
#include "enlace_serial.h"
#include "porta_serial.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace cronvel::coletor {

/// Byte commands of the USB cartridge adapter.
namespace comandoUsb {
inline constexpr quint8 sondarBloco = 0x90;
inline constexpr quint8 lerBloco = 0x91;
inline constexpr quint8 apagarBloco = 0x81;
} // namespace comandoUsb

/// Pauses of the USB link; the defaults give the adapter and the cartridge the time they need.
struct TemposUsb {
    int antesDeAbrirMs = 200;
    int depoisDeFecharMs = 100;
    int aposSondagemMs = 100;
    int antesDeLerMs = 1000;
    int aposBlocoMs = 50;
    int aposApagarMs = 8000;
    int limiteRecepcaoMs = 1000; ///< longest silence inside a reply
    /// Waits `ms` letting window events run; a plain pause when not set.
    std::function<void(int ms)> esperar;
};

/// Progress of the USB link for its window: the current block, and all blocks.
struct ObservadorUsb {
    std::function<void(int feito, int total)> progressoBloco;
    std::function<void(int feito, int total)> progressoGeral;
};

/// The USB cartridge adapter, a serial port at 57600 baud: block probe, block read, block erase.
class EnlaceUsb {
public:
    static constexpr qint32 baud = 57600;
    static constexpr int tamanhoBloco = 65536;
    static constexpr int registrosPorBloco = 5957;
    static constexpr int maximoBlocos = 8;

    EnlaceUsb(PortaSerial& porta, QString nomePorta, EnlaceSerial::TextoDaChave texto, TemposUsb tempos = {},
              ObservadorUsb observador = {});

    const QString& estadoOperacao() const { return estado_; }
    void definirEstado(const QString& estado) { estado_ = estado; }
    /// Replaces what the link tells its window while it works.
    void definirObservador(ObservadorUsb observador) { observador_ = std::move(observador); }
    /// Whether the next step may run: the last one succeeded or is under way.
    bool podeExecutar() const { return estado_ == estadoOk || estado_ == marcaExecutando; }

    /// Opens the adapter's port and closes it again; true when it opened.
    bool conectado();
    /// How many blocks, from block 0 on, answer the probe (at most 8).
    int contarBlocos();
    /// Converts the cartridge's blocks into the converter's output; the records converted, or -1
    /// when nothing was converted (no block, or a failure before the first record).
    int coletar(ConversorRegistros& conversor);
    /// Erases every block the probe finds.
    void apagar();

    /// The status of an erase reply: "OK. " or the text of its error key.
    static QString estadoDoApagar(const QByteArray& resposta, const EnlaceSerial::TextoDaChave& texto);

private:
    bool abrir();
    void fechar();
    void enviar(const QByteArray& bytes);
    QByteArray receber(int quantidade);
    void esperar(int ms, bool contarNoBloco = false);

    PortaSerial& porta_;
    QString nomePorta_;
    EnlaceSerial::TextoDaChave texto_;
    TemposUsb tempos_;
    ObservadorUsb observador_;
    QString estado_ = estadoOk;
};

/// Record slots of `imagem` up to the last one in use (neither all 0xFF nor all 0x00), out of
/// the first `capacidade`.
int registrosOcupados(const QByteArray& imagem, int capacidade);

/// One tick of the USB window's timer: checks the adapter, shows "conectado" or the text of
/// "NÃO CONECTADO" and, when connected, runs `operacao`. True when the operation ran.
bool passoUsb(EnlaceUsb& enlace, const std::function<void(EnlaceUsb&)>& operacao,
              const EnlaceSerial::TextoDaChave& texto,
              const std::function<void(const QString&)>& barraStatus);

/// Name of the USB adapter's serial port: the variable CRONVEL_PORTA_USB when set, else the port
/// of the adapter's USB identity; empty when nothing is found.
QString localizarPortaUsb();

} // namespace cronvel::coletor
