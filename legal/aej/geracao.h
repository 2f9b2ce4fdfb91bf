#pragma once

#include "legal/aej.h"
#include "legal/aej/montagem.h"

#include <optional>

namespace cronvel::aej {

/// An A1 certificate for the signature: the PKCS#12 file and the password typed for this run only.
struct Certificado {
    QString arquivo;
    QString senha;
};

/// What a generation left on disk.
struct AejGerado {
    QString arquivo;
    QString assinatura; ///< the ".p7s" beside it; empty when the file went unsigned
    ContagemAej contagem;
    AvisosAej avisos;
};

/// The environment variable that may hold the certificate's password for the headless command.
inline const char* variavelSenhaCertificado() {
    return "CRONVEL_CERT_SENHA";
}

/// Writes the company's journey file of [inicio, fim] to `arquivo` (the clocks of our own origins first
/// get their rows in the register) and, with a certificate, its detached signature `arquivo` + ".p7s".
/// Nothing is left on disk when it fails: neither a half file nor an unsigned one in place of a signed one.
Resultado<AejGerado> gerarAej(storage::Banco& empresa, const storage::Banco& programa, const Empresa& dados,
                              const QDate& inicio, const QDate& fim, const QString& arquivo,
                              const std::optional<Certificado>& certificado);

/// The message that tells the operator what was written (and whether it was signed).
QString mensagemAejGerado(const AejGerado& gerado);

} // namespace cronvel::aej
