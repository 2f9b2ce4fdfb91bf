#pragma once

#include "layout.h"
#include "registros.h"

#include <optional>

namespace cronvel::cartucho {

/// Size of a punch record in the cartridge.
inline constexpr int tamanhoRegistroCartucho = 4;

/// The date, time and card of a cartridge record, unpacked from its bit fields.
struct CamposCartucho {
    int dia = 0;
    int mes = 0;
    int ano = 0; ///< 2000 to 2015
    int hora = 0;
    int minuto = 0;
    int cartao = 0; ///< 1 to 256
};

/// Unpacks the bit fields of the four bytes at `registro`.
CamposCartucho camposDoRegistro(const quint8* registro);

/// The normalized record of the four cartridge bytes at `registro`; nothing when the month is not
/// 1 to 12, the day not 1 to 31, the hour above 24 or the minute above 60. The card number goes
/// into the last badge digits in decimal, up to three digits.
std::optional<coletor::RegistroNormalizado> ConverterRegistro(const quint8* registro);

/// The text fields of a normalized cartridge record; nothing when it has no card or no day.
std::optional<layout::TRegistros> MontarRegistro(const coletor::RegistroNormalizado& registro);

/// The clock number written after each line: `numeroRelogio` + 1 in two digits (the last two).
QString textoNumeroRelogio(int numeroRelogio);

} // namespace cronvel::cartucho
