#pragma once

#include <QByteArray>
#include <QList>

#include <array>
#include <map>

namespace cronvel::sim {

/// Date and time as the clock keeps them, with the eight daylight-saving bytes (all 0 when off).
struct DataHoraRelogio {
    quint8 dia = 1;
    quint8 mes = 1;
    quint8 ano = 0; ///< year of the century
    quint8 hora = 0;
    quint8 minuto = 0;
    quint8 diaSemana = 0; ///< 0 Sunday .. 6 Saturday
    std::array<quint8, 8> horarioVerao{}; ///< start day, month, year, hour, end day, month, year, hour
};

/// One operation schedule entry as the clock stores it.
struct EntradaOperacao {
    quint8 dias = 0;
    quint8 horaInicio = 0;
    quint8 minutoInicio = 0;
    quint8 horaFim = 0;
    quint8 minutoFim = 0;
    bool operator==(const EntradaOperacao&) const = default;
};

/// One siren schedule entry as the clock stores it.
struct EntradaSirene {
    quint8 dias = 0;
    quint8 hora = 0;
    quint8 minuto = 0;
    quint8 tempo = 0; ///< ring time in seconds
    bool operator==(const EntradaSirene&) const = default;
};

/// How the clock misbehaves when it answers a command.
enum class Falha {
    Nenhuma,
    ErroComando,     ///< error reply, code 1
    ErroChecksum,    ///< error reply, code 2
    ErroTamanho,     ///< error reply, code 3
    SemCartucho,     ///< error reply, code 4
    ChecksumErrado,  ///< the normal reply with a wrong check byte
    Silencio,        ///< no reply at all
    RespostaPartida, ///< the normal reply, its last byte sent after a pause
};

/// One punch record as the clock stores it (11 bytes); `matricula` holds 14 digits.
QByteArray registroDalvex(int ano, int mes, int dia, int hora, int minuto, bool saida, const char* matricula);

/// `quantidade` distinct punches spread over the days of 2007, badges counting up from 1.
QByteArray registrosDeExemplo(int quantidade);

/// A reply of the clock: bytes, and a pause before the last byte (0 for none).
struct RespostaRelogio {
    QByteArray bytes;
    int pausaAntesDoUltimoMs = 0;
};

/// The Dalvex clock: its memory and settings, and its answers to the frames of the serial line.
/// No input or output; the pseudo-terminal server feeds it the bytes it receives.
class RelogioDalvex {
public:
    static constexpr int quantidadeEntradas = 50;
    static constexpr int tamanhoRegistro = 11;

    int numero = 1;
    QByteArray registros; ///< the record memory, 11 bytes per punch
    DataHoraRelogio dataHora;
    std::array<EntradaOperacao, quantidadeEntradas> operacoes{};
    std::array<EntradaSirene, quantidadeEntradas> sirenes{};
    std::map<quint8, Falha> falhas; ///< per command code
    int pausaRespostaPartidaMs = 1000;
    QList<quint8> comandosRecebidos; ///< command codes of the frames addressed to this clock, in order

    /// Takes bytes from the line and returns the replies of every frame they complete.
    QList<RespostaRelogio> receber(const QByteArray& bytes);

    /// A frame of the serial protocol: start, clock, command, length, payload, check, end.
    static QByteArray quadro(quint8 relogio, quint8 comando, quint8 tamanho, const QByteArray& payload);

private:
    RespostaRelogio responder(quint8 comando, const QByteArray& payload);
    QByteArray executar(quint8 comando, const QByteArray& payload);
    QByteArray erro(quint8 comando, quint8 codigo) const;

    QByteArray pendente_;
};

} // namespace cronvel::sim
