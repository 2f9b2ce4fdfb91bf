#pragma once

#include "travaempresa.h"

#include "storage/banco.h"
#include "storage/resultado.h"

#include <QString>

#include <memory>

namespace cronvel {

/// The right to run a batch write (an import, a consistency pass, a clean-up) on one company, held by
/// one program at a time: the window and the headless commands of every copy of the program take it
/// before such a write, so two of them never interleave their work on the same tables. It is the lock
/// file "escrita.lck" of the company folder, released when the object goes, or by the system when its
/// process ends.
class TravaEscrita {
public:
    static constexpr const char* nomeArquivo = "escrita.lck";

    /// How long a writer waits for another to finish before giving up, unless the environment
    /// variable CRONVEL_ESPERA_ESCRITA gives it in milliseconds.
    static int esperaPadraoMs();

    /// Takes the right to write company `codigo`, whose data folder is `pastaEmpresa`, waiting up to
    /// `esperaMs`; refused with a message naming the program that holds it.
    static Resultado<std::unique_ptr<TravaEmpresa>> adquirir(const QString& pastaEmpresa, const QString& codigo,
                                                            int esperaMs = esperaPadraoMs());
    /// The same for the company whose database is `banco` (its folder "E" + code).
    static Resultado<std::unique_ptr<TravaEmpresa>> daEmpresa(const storage::Banco& banco,
                                                             int esperaMs = esperaPadraoMs());
};

} // namespace cronvel
