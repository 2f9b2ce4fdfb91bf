#pragma once

#include "storage/banco.h"
#include "storage/resultado.h"

#include <QLockFile>
#include <QString>

#include <memory>

namespace cronvel {

/// The right to run a batch write (an import, a consistency pass, a clean-up) on one company, held by
/// one program at a time: the window and the headless commands of every copy of the program take it
/// before such a write, so two of them never interleave their work on the same tables. Released when
/// the object goes, or by the system when its process ends.
class TravaEscrita {
public:
    /// How long a writer waits for another to finish before giving up, unless the environment
    /// variable CRONVEL_ESPERA_ESCRITA gives it in milliseconds.
    static int esperaPadraoMs();

    /// Takes the right to write company `codigo`, whose data folder is `pastaEmpresa`, waiting up to
    /// `esperaMs`; refused with a message naming the program that holds it.
    static Resultado<std::unique_ptr<TravaEscrita>> adquirir(const QString& pastaEmpresa, const QString& codigo,
                                                            int esperaMs = esperaPadraoMs());

    /// The same for the company whose database is `banco` (its folder "E" + code).
    static Resultado<std::unique_ptr<TravaEscrita>> daEmpresa(const storage::Banco& banco,
                                                             int esperaMs = esperaPadraoMs());

    explicit TravaEscrita(std::unique_ptr<QLockFile> trava) : m_trava(std::move(trava)) {}

private:
    std::unique_ptr<QLockFile> m_trava;
};

/// Who holds the lock file `trava`, as the operator reads it: "cronvel (processo 1234 em estacao)".
QString quemTrava(const QLockFile& trava);

} // namespace cronvel
