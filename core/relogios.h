#pragma once

#include "storage/banco.h"
#include "storage/registro.h"
#include "storage/resultado.h"

#include <QStringList>

namespace cronvel {

/// The kinds a clock of the register may have.
QStringList tiposDeRelogio();

/// A new row of the clock register: the lowest free code, kind "REP-C", no NSR imported yet.
void prepararNovoRelogio(storage::Registro& novo, const storage::Banco& banco);

/// The rules of a clock row about to be written: a known kind, an identification, a CNPJ/CPF of
/// digits only and a time zone written "-0300" (or none). The message of the first rule broken.
Status conferirRelogio(const storage::Registro& relogio);

} // namespace cronvel
