#pragma once

#include "enlace_serial.h"

#include <QString>

#include <array>
#include <optional>

namespace cronvel::coletor {

/// Date and time of a clock with its daylight-saving period, as the exchange file writes them
/// (years of the century; daylight-saving fields all 0 when off).
struct DataHoraRelogio {
    int dia = 0, mes = 0, ano = 0, hora = 0, minuto = 0;
    int veraoInicioDia = 0, veraoInicioMes = 0, veraoInicioAno = 0, veraoInicioHora = 0;
    int veraoFimDia = 0, veraoFimMes = 0, veraoFimAno = 0, veraoFimHora = 0;
    bool operator==(const DataHoraRelogio&) const = default;
};

/// One operation schedule entry: day set and the start and end times.
struct HorarioOperacao {
    int dias = 0, horaInicio = 0, minutoInicio = 0, horaFim = 0, minutoFim = 0;
    bool operator==(const HorarioOperacao&) const = default;
};

/// One siren schedule entry: day set, time and ring time in seconds.
struct HorarioSirene {
    int dias = 0, hora = 0, minuto = 0, tempo = 0;
    bool operator==(const HorarioSirene&) const = default;
};

inline constexpr int quantidadeHorarios = 50;
inline constexpr int maiorConjuntoDias = 26;
using HorariosOperacao = std::array<HorarioOperacao, quantidadeHorarios>;
using HorariosSirene = std::array<HorarioSirene, quantidadeHorarios>;

/// Language keys of the day sets, by code (00 "NENHUM DIA" .. 26 "TERQUISAB").
const std::array<QString, maiorConjuntoDias + 1>& chavesConjuntosDias();

/// Exchange file names of clock `numeroRelogio`: NNN + "DataHora.txt", "Operacao.txt", "Sirene.txt".
QString nomeArquivoDataHora(int numeroRelogio);
QString nomeArquivoOperacao(int numeroRelogio);
QString nomeArquivoSirene(int numeroRelogio);

/// The first line of a date/time file; nothing when it is short, not numeric or not a date.
std::optional<DataHoraRelogio> lerTextoDataHora(const QString& texto);
/// The 50 lines of an operation schedule file; nothing when one is missing, short or not numeric.
std::optional<HorariosOperacao> lerTextoOperacao(const QString& texto);
/// The 50 lines of a siren schedule file; nothing when one is missing, short or not numeric.
std::optional<HorariosSirene> lerTextoSirene(const QString& texto);

QString textoDataHora(const DataHoraRelogio& dataHora);
QString textoOperacao(const HorariosOperacao& horarios);
QString textoSirene(const HorariosSirene& horarios);

/// Whether the daylight-saving period is on: a valid start before a valid end.
bool horarioVeraoLigado(const DataHoraRelogio& dataHora);

/// Payload of the set-date-and-time command: hours and minutes limited, weekday of the date,
/// daylight-saving bytes only when on.
QByteArray payloadDataHora(DataHoraRelogio dataHora);
/// Date and time from a read-date-and-time reply (weekday ignored).
DataHoraRelogio dataHoraDaResposta(const QByteArray& resposta);

/// Payload of the write-operation-block command for block `bloco` (0..9), values limited.
QByteArray payloadBlocoOperacao(const HorariosOperacao& horarios, int bloco);
/// Payload of the write-siren-block command for block `bloco` (0..9), values limited.
QByteArray payloadBlocoSirene(const HorariosSirene& horarios, int bloco);
/// Stores the five entries of a block reply into `horarios`.
void lerBlocoOperacao(const QByteArray& resposta, HorariosOperacao& horarios);
void lerBlocoSirene(const QByteArray& resposta, HorariosSirene& horarios);

/// Where the exchange files of a run live.
struct PastasTroca {
    QString leituraDataHora; ///< folder the date/time file to send is read from
    QString arquivos;        ///< folder of every other exchange file
};

/// Operations 4 to 9: each sets the link's status and leaves its files.
void enviarDataHora(EnlaceSerial& enlace, const PastasTroca& pastas);
void receberDataHora(EnlaceSerial& enlace, const PastasTroca& pastas);
void enviarHorariosOperacao(EnlaceSerial& enlace, const PastasTroca& pastas);
void receberHorariosOperacao(EnlaceSerial& enlace, const PastasTroca& pastas);
void enviarHorariosSirene(EnlaceSerial& enlace, const PastasTroca& pastas);
void receberHorariosSirene(EnlaceSerial& enlace, const PastasTroca& pastas);

} // namespace cronvel::coletor
