#pragma once

#include "core/storage/resultado.h"

#include <QByteArray>
#include <QString>

namespace cronvel {

/// Signs `dados` with the key and certificate of a PKCS#12 file (an "A1" certificate) opened with
/// `senha`: the DER bytes of a detached CAdES-BES signature (CMS SignedData with the signing-certificate
/// attribute, SHA-256), to be written as a ".p7s" file beside the signed one. The password is used only
/// here and kept nowhere.
Resultado<QByteArray> assinarDestacado(const QByteArray& dados, const QString& arquivoPkcs12,
                                       const QString& senha);

/// The holder's name (the certificate's subject common name) of a PKCS#12 file, to show who signs.
Resultado<QString> titularDoCertificado(const QString& arquivoPkcs12, const QString& senha);

} // namespace cronvel
