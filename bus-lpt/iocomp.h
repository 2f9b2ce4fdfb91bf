#pragma once

#include "lpt1_2_lib.h"
#include "progresso_cartucho.h"
#include "tempo_lpt.h"

#include <QByteArray>

#include <vector>

namespace cronvel::cartucho {

/// The cartridge's EEPROMs reached bit by bit over the parallel port: line primitives, two-wire bus
/// conditions and bytes, and the cartridge operations (count, header, records, erase).
class TIOComp {
public:
    static constexpr int tamanhoMemoria = 0x8000;    ///< bytes per chip
    static constexpr int registrosPorMemoria = 8192; ///< four-byte slots per chip
    static constexpr int maximoMemorias = 4;
    static constexpr int tentativasGravacao = 201; ///< polls for the end of a page write
    static constexpr int releiturasFalhas = 3;     ///< re-reads of a byte that keeps reading 0xFF
    static constexpr quint8 valorDados = 0xEA;     ///< what `Inicializar` writes to the data register
    static constexpr quint32 ticksPadrao = 1100;   ///< ticks per microsecond when calibration fails

    static constexpr quint8 bitDados = 0x01;     ///< control: data line, set = low
    static constexpr quint8 bitLeitura = 0x02;   ///< control: read enable, set = on
    static constexpr quint8 bitRelogio = 0x08;   ///< control: clock line, set = low
    static constexpr quint8 bitDadosLido = 0x08; ///< status: data line as read back

    /// Takes the port and the time services (both must outlive it), `Inicializar`, then `Calibrar`.
    TIOComp(PortaParalela& porta, TempoLpt& tempo);

    /// Sets the progress window the operations report to (nullptr: none).
    void definirProgresso(ProgressoCartucho* progresso);

    /// Writes 0xEA to the data register and loads the control shadow from the port.
    void Inicializar();
    /// Measures the fine counter's ticks per microsecond against a 500 ms sleep.
    void Calibrar();
    /// Waits `microssegundos` measured on the fine counter, sleeping between its readings.
    void esperarMicrossegundos(int microssegundos);

    /// Sets the data line (1 high, 0 low).
    void definirDados(bool nivel);
    /// Sets the clock line and holds it 20 µs.
    void definirRelogio(bool nivel);
    /// Switches the read enable on or off.
    void definirLeitura(bool ligada);
    /// Reads the data line back through the status register.
    bool lerDados();
    /// Clock high, then low.
    void pulsoRelogio();
    /// Start condition.
    void condicaoInicio();
    /// Stop condition.
    void condicaoParada();
    /// Sends `byte`, most significant bit first; true when the chip acknowledged.
    bool enviarByte(quint8 byte);
    /// Reads the acknowledge bit; true when the line was pulled low.
    bool lerReconhecimento();
    /// Receives one byte, then answers acknowledge (`reconhecer`) or no acknowledge.
    quint8 receberByte(bool reconhecer);
    /// Receives `quantidade` bytes, acknowledging each but the last, which answers `reconhecerUltimo`.
    /// A port that takes sequences gets them all at once.
    QByteArray receberBytes(int quantidade, bool reconhecerUltimo);

    /// How many chips answer their write address, 0 to 4.
    int ContarMemorias();
    /// Sets chip `chip` to send from `endereco` on; false when it did not answer its write address.
    bool EnderecarLeitura(int chip, int endereco);
    /// Reads the four header bytes; true when any is non-zero. Sets the clock's version and number.
    bool LerCabecalho();
    /// Reads the records of `memorias` chips into `buffer` (grown to 32 768 bytes per chip when
    /// smaller); the number of records read.
    int LerRegistros(QByteArray& buffer, int memorias);
    /// The address of the first non-zero byte of chip `chip` at or after `endereco` (0x8001 when
    /// none; `endereco` itself when the chip does not answer).
    int ProcurarDados(int chip, int endereco);
    /// Writes `quantidade` bytes `valor` to chip `chip` from `endereco` on, as one page write, and
    /// waits for the chip to finish; true when it accepted and finished the write.
    bool GravarPagina(int chip, int endereco, quint8 valor, int quantidade);
    /// Writes `bytes` to chip `chip` from `endereco` on as one page write (the same way).
    bool gravarPaginaDados(int chip, int endereco, const QByteArray& bytes);
    /// Erases the header slot and the first `registros` records collected.
    void ApagarRegistros(int registros);
    /// Erases every non-zero page of every chip; the number of chips found (0: nothing was erased).
    int ApagarCartucho();

    /// Sleeps `ms` milliseconds, the port's lines as last written.
    void dormir(int ms);

    /// The fine counter's ticks per microsecond.
    quint32 ticksPorMicrossegundo() const { return ticksPorMicrossegundo_; }
    /// The control shadow as last written.
    quint8 sombraControle() const { return controle_; }
    /// Result of the last acknowledge read.
    bool ultimoReconhecimento() const { return ultimoReconhecimento_; }

    int versaoRelogio = 0;         ///< clock firmware version from the header; 0 without signature
    int numeroRelogio = 0;         ///< fourth header byte (the clock number less one)
    int rejeitados = 0;            ///< records refused by the last collection
    int paginasNaoConfirmadas = 0; ///< page writes of data that the last erase saw no chip finish

private:
    void escreverControle();
    void encerrarLeitura();
    void escreverPorta(int deslocamento, quint8 valor);

    PortaParalela& porta_;
    TempoLpt& tempo_;
    ProgressoCartucho semProgresso_;
    ProgressoCartucho* progresso_ = &semProgresso_;
    quint32 alvoEspera_ = 0;
    quint32 ticksPorMicrossegundo_ = ticksPadrao;
    quint8 controle_ = 0;
    quint8 status_ = 0;
    const int faixa_ = 0; // always the first parallel port
    bool ultimoReconhecimento_ = false;
    std::vector<AcessoPorta>* lote_ = nullptr; ///< accesses gathered to be sent at once
};

} // namespace cronvel::cartucho
