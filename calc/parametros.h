#pragma once

#include "core/storage/registro.h"
#include "core/storage/resultado.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace cronvel::calc {

/// Nine values of a type-and-band family, type 1 band 1 first, then type 1 band 2 ... type 3 band 3.
template <typename T> using PorTipoEFaixa = std::array<T, 9>;

/// Index of band `faixa` (1..3) of overtime type `tipo` (1..3) in a PorTipoEFaixa.
constexpr int indiceFaixa(int tipo, int faixa) { return (tipo - 1) * 3 + (faixa - 1); }

/// How overtime is accumulated before it is divided into bands (TIPOACUMULOEXTRAS).
enum class Acumulo { Diario, Semanal, Mensal };

/// Where a weekday or the holiday row sits in arrays indexed by day: Sunday 0 ... Saturday 6, holiday 7.
enum DiaSemana { Domingo = 0, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado };

/// The night window of JANELANOTURNA: urban 22:00-05:00 (CLT art. 73), rural agriculture 21:00-05:00 and
/// rural livestock 20:00-04:00 (Lei 5.889/73).
enum class JanelaNoturna { Urbana = 0, Lavoura = 1, Pecuaria = 2 };

/// The percentage labels of the overtime bands, copied into every computed row for printing.
struct RotulosFaixas {
    PorTipoEFaixa<QString> extra;
    PorTipoEFaixa<QString> extraNoturna;
};

/// A calculation parameter set as the computation reads it: durations in whole minutes.
struct Parametros {
    QString codigo;
    int toleraFalta = 0;
    int toleraExtra = 0;
    int intervaloDuasBatidas = 0;
    bool extraAntes = false;
    bool extraEntre = false;
    bool extraDepois = false;
    bool compensarFaltaComExtra = false;
    bool separarNoturna = false;
    int horasFim = 0; ///< QTD_HORAS_FIM
    std::array<int, 4> tolerancias{}; ///< TEMPOAPROX1..4
    std::array<int, 8> tipoExtra{1, 1, 1, 1, 1, 1, 1, 1}; ///< by DiaSemana, holiday last
    Acumulo acumulo = Acumulo::Diario;
    PorTipoEFaixa<int> larguras{};         ///< EXTRATIPOtFb
    PorTipoEFaixa<int> largurasNoturnas{}; ///< EXTRANOTURNATIPOtFb
    RotulosFaixas rotulos;
    bool horaNoturnaReduzida = false; ///< HORANOTURNAREDUZIDA: a night minute counts 8/7 (urban window only)
    JanelaNoturna janelaNoturna = JanelaNoturna::Urbana; ///< JANELANOTURNA
    bool prorrogarNoturno = false; ///< PRORROGANOTURNO: work past a fully worked night window is night work
    int toleranciaMarcacao = 0; ///< TOLERANCIAMARCACAO: per-mark tolerance in minutes, 0 when off
    int toleranciaDiaria = 10;  ///< TOLERANCIADIARIA: the most the per-mark differences may add up to
    bool dsr = false;           ///< DSR: a week with an unexcused absence loses its weekly rest (H_dsr)
    bool dsrAtraso = false;     ///< DSRATRASO: a day with punches that still owes time loses it too
    bool dsrFeriado = false;    ///< DSRFERIADO: the week's holidays are lost with it
    bool intervaloMinimo = false; ///< INTERVALOMINIMO: minutes missing from the day's break go to H_intervalo
    bool interjornada = false; ///< INTERJORNADA: minutes missing from 11 hours between days go to H_interjornada

    /// Start and end of the night window in minutes of the day (the end falls on the next date).
    int inicioNoite() const;
    int fimNoite() const;
    /// Whether night minutes count 60/52.5: asked for and the window is the urban one.
    bool reduzHoraNoturna() const { return horaNoturnaReduzida && janelaNoturna == JanelaNoturna::Urbana; }
    /// Whether the per-mark tolerance replaces the snapping tolerances and the day tolerances.
    bool toleranciaPorMarcacao() const { return toleranciaMarcacao > 0; }
};

/// Minutes of a band width "hh:mm" whose hour part may exceed 23; 0 when it cannot be read.
int lerLarguraFaixa(const QString& texto);
/// Minutes of a plain "hh:mm" time (00:00 to 23:59); nothing when it cannot be read.
std::optional<int> lerMinutos(const QString& texto);
/// Overtime type of a stored TIPOEXTRA... value: "2" and "3" as such, anything else 1.
int lerTipoExtra(const QString& texto);

/// Reads a PARAMETR row by the computation's rules. Fails only on an unreadable QTD_HORAS_FIM.
Resultado<Parametros> lerParametros(const storage::Registro& linha);

/// Field names of a type-and-band family, e.g. "EXTRATIPO%1F%2".
QStringList camposPorTipoEFaixa(const QString& modelo);
/// TIPOEXTRA... field of each DiaSemana, holiday last.
const std::array<QString, 8>& camposTipoExtra();

/// The first free three-digit code from "001" upward among `existentes`; empty when all 999 are taken.
QString primeiroCodigoLivre(const QStringList& existentes);

/// The fields a new parameter set starts with: `codigo` and the defaults.
storage::Registro parametrosPadrao(const QString& codigo);

} // namespace cronvel::calc
