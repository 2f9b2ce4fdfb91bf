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
