#pragma once

#include <QByteArray>

#include <map>
#include <vector>

namespace cronvel::sim {

/// One serial EEPROM of 32 768 bytes in 64-byte pages, seen bit by bit on the two-wire bus.
/// Times are virtual nanoseconds handed in by the bus.
class MemoriaI2c {
public:
    static constexpr int tamanho = 32768;
    static constexpr int tamanhoPagina = 64;

    /// A chip whose device-select pins read `selecao` (0 to 7): it answers 0xA0 + 2·selecao.
    explicit MemoriaI2c(int selecao);

    int selecao;
    QByteArray dados;                   ///< the memory, zero when erased
    bool conectada = true;              ///< false: the chip neither drives nor answers the bus
    qint64 tempoGravacaoNs = 5'000'000; ///< the internal write cycle after a stop
    bool gravacaoSemFim = false;        ///< the write cycle never ends (and stores nothing)
    std::map<int, int> leiturasFalhas;  ///< address -> times it is sent with the line released
    int bytesAteDesligar = -1;          ///< disconnects after sending this many bytes (-1: never)

    int ciclosGravacao = 0;            ///< write cycles started (a stop after data bytes)
    int bytesEnviados = 0;             ///< bytes the chip began to send on the bus
    int enderecosRecusadosOcupada = 0; ///< own address bytes left unanswered while writing

    /// True while the chip pulls the data line low.
    bool puxaDados() const { return puxando_; }
    /// A start condition (data falls while the clock is high).
    void inicio();
    /// A stop condition (data rises while the clock is high) at `ns`.
    void parada(qint64 ns);
    /// The clock rises with the data line at `sda`.
    void subida(bool sda);
    /// The clock falls at `ns`.
    void descida(qint64 ns);

private:
    enum class Estado { Ocioso, Dispositivo, EnderecoAlto, EnderecoBaixo, Recebendo, Transmitindo };

    void byteRecebido(qint64 ns);
    void carregarByte();
    bool ocupada(qint64 ns) const { return gravacaoSemFimAtiva_ || ns < ocupadaAte_; }

    Estado estado_ = Estado::Ocioso;
    Estado depoisDoReconhecimento_ = Estado::Ocioso;
    int bit_ = 0; ///< clock rises of the byte so far: 8 data bits, then the acknowledge
    quint8 registrador_ = 0;
    quint8 saindo_ = 0; ///< byte being sent
    bool reconhecimentoMestre_ = false;
    bool puxando_ = false;
    int ponteiro_ = 0;
    int enderecoAlto_ = 0;
    std::map<int, quint8> pendentes_; ///< bytes of the page write in progress
    qint64 ocupadaAte_ = 0;
    bool gravacaoSemFimAtiva_ = false;
};

/// The two-wire bus of a cartridge: the master's two lines and up to eight EEPROMs on them.
/// The data line is open drain: high unless the master or a chip pulls it low.
class BarramentoI2c {
public:
    static constexpr qint64 altoMinimoNs = 4000;  ///< shortest clock-high time the chips accept
    static constexpr qint64 baixoMinimoNs = 4700; ///< shortest clock-low time the chips accept

    std::vector<MemoriaI2c> memorias;

    /// The master sets its lines at `ns`: `scl` the clock level, `sdaLiberada` false to pull data low.
    void mestre(bool scl, bool sdaLiberada, qint64 ns);
    /// The level of the data line now.
    bool sda() const { return sda_; }
    /// The level of the clock line now.
    bool scl() const { return scl_; }

    int violacoesTempo = 0;  ///< clock phases shorter than the chips accept
    qint64 menorFaseNs = -1; ///< shortest clock phase seen during a transfer (-1: none yet)
    int condicoesInicio = 0; ///< start conditions seen on the bus
    int condicoesParada = 0; ///< stop conditions seen on the bus

private:
    bool nivelDados(bool sdaLiberada) const;

    bool scl_ = true;
    bool sda_ = true;
    bool sdaMestre_ = true;
    qint64 ultimaBordaRelogio_ = -1;
};

} // namespace cronvel::sim
