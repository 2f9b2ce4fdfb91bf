/*
 * Makes detached CMS signatures with OpenSSL from a PKCS#12 key file and reads the certificate
 * holder's name. Both public functions first call abrirPkcs12. It reads the file, unpacks key,
 * certificate and chain with the password, and checks that key and certificate belong together,
 * failing with a Portuguese message at each step. The OpenSSL objects are held in unique_ptr
 * aliases whose deleters call the matching free functions, so every early return releases what was
 * already built.
 */
#include "legal/assinatura.h"

#include <QFile>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <memory>

namespace cronvel {

namespace {

// Turns a free function given as a template argument into a unique_ptr deleter, so each alias
// below carries its release call in its type.
template <auto liberar> struct Liberador {
    template <typename T> void operator()(T* p) const { liberar(p); }
};
using Bio = std::unique_ptr<BIO, Liberador<BIO_free>>;
using Pkcs12 = std::unique_ptr<PKCS12, Liberador<PKCS12_free>>;
using Chave = std::unique_ptr<EVP_PKEY, Liberador<EVP_PKEY_free>>;
using Certificado = std::unique_ptr<X509, Liberador<X509_free>>;
using Cms = std::unique_ptr<CMS_ContentInfo, Liberador<CMS_ContentInfo_free>>;
// Frees the stack together with every certificate in it.
void liberarPilha(STACK_OF(X509) * pilha) {
    sk_X509_pop_free(pilha, X509_free);
}
using Cadeia = std::unique_ptr<STACK_OF(X509), Liberador<liberarPilha>>;

/// The library's last error text, emptying its queue.
QString erroOpenSsl() {
    QString texto;
    // Drains the whole error queue and keeps only the text of the last entry; an empty queue gives
    // an empty string.
    while (const unsigned long codigo = ERR_get_error()) {
        char buffer[256];
        ERR_error_string_n(codigo, buffer, sizeof buffer);
        texto = QString::fromLatin1(buffer);
    }
    return texto;
}

/// The key, certificate and chain of a PKCS#12 file.
struct ConteudoPkcs12 {
    Chave chave;
    Certificado certificado;
    Cadeia cadeia;
};

Resultado<ConteudoPkcs12> abrirPkcs12(const QString& arquivo, const QString& senha) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return Resultado<ConteudoPkcs12>::falha(
            QStringLiteral("Não foi possível ler o certificado %1: %2").arg(arquivo, f.errorString()));
    const QByteArray bytes = f.readAll();
    // The memory BIO reads bytes in place, so bytes must outlive entrada, as it does within this
    // function.
    Bio entrada(BIO_new_mem_buf(bytes.constData(), static_cast<int>(bytes.size())));
    Pkcs12 p12(entrada ? d2i_PKCS12_bio(entrada.get(), nullptr) : nullptr);
    if (!p12) {
        // Errors are cleared here so that a later erroOpenSsl call does not report this stale
        // failure.
        ERR_clear_error();
        return Resultado<ConteudoPkcs12>::falha(
            QStringLiteral("O arquivo %1 não é um certificado PKCS#12 (.pfx/.p12).").arg(arquivo));
    }
    EVP_PKEY* chave = nullptr;
    X509* certificado = nullptr;
    STACK_OF(X509)* cadeia = nullptr;
    // The password is passed to PKCS12_parse as UTF-8 C text.
    const QByteArray senhaUtf8 = senha.toUtf8();
    if (!PKCS12_parse(p12.get(), senhaUtf8.constData(), &chave, &certificado, &cadeia)) {
        ERR_clear_error();
        return Resultado<ConteudoPkcs12>::falha(
            QStringLiteral("Senha incorreta ou certificado danificado: %1.").arg(arquivo));
    }
    // Ownership of the parsed objects is taken at once, so every return below frees them. The
    // chain may be null when the file has none.
    ConteudoPkcs12 c{Chave(chave), Certificado(certificado), Cadeia(cadeia)};
    if (!c.chave || !c.certificado)
        return Resultado<ConteudoPkcs12>::falha(
            QStringLiteral("O certificado %1 não traz a chave privada e o certificado do titular.")
                .arg(arquivo));
    // Rejects a file whose private key does not match the public key in the certificate.
    if (X509_check_private_key(c.certificado.get(), c.chave.get()) != 1) {
        ERR_clear_error();
        return Resultado<ConteudoPkcs12>::falha(
            QStringLiteral("A chave privada do arquivo %1 não corresponde ao certificado.").arg(arquivo));
    }
    return c;
}

} // namespace

Resultado<QByteArray> assinarDestacado(const QByteArray& dados, const QString& arquivoPkcs12,
                                       const QString& senha) {
    auto conteudo = abrirPkcs12(arquivoPkcs12, senha);
    if (!conteudo)
        return Resultado<QByteArray>::falha(conteudo.erro());
    Bio entrada(BIO_new_mem_buf(dados.constData(), static_cast<int>(dados.size())));
    // DETACHED leaves the content out of the output. BINARY signs the bytes as given, without
    // line-end translation. CADES adds the signing-certificate attribute.
    const unsigned int opcoes = CMS_DETACHED | CMS_BINARY | CMS_CADES;
    // The chain certificates go into the signature alongside the signer's certificate.
    Cms cms(CMS_sign(conteudo.valor().certificado.get(), conteudo.valor().chave.get(),
                     conteudo.valor().cadeia.get(), entrada.get(), opcoes));
    if (!cms)
        return Resultado<QByteArray>::falha(QStringLiteral("Falha ao assinar: %1").arg(erroOpenSsl()));
    Bio saida(BIO_new(BIO_s_mem()));
    if (i2d_CMS_bio(saida.get(), cms.get()) != 1)
        return Resultado<QByteArray>::falha(
            QStringLiteral("Falha ao gravar a assinatura: %1").arg(erroOpenSsl()));
    // BIO_get_mem_data points into the BIO's own buffer; the QByteArray built from it copies the
    // bytes before saida is freed.
    char* bytes = nullptr;
    const long tamanho = BIO_get_mem_data(saida.get(), &bytes);
    return QByteArray(bytes, static_cast<qsizetype>(tamanho));
}

Resultado<QString> titularDoCertificado(const QString& arquivoPkcs12, const QString& senha) {
    auto conteudo = abrirPkcs12(arquivoPkcs12, senha);
    if (!conteudo)
        return Resultado<QString>::falha(conteudo.erro());
    const X509_NAME* nome = X509_get_subject_name(conteudo.valor().certificado.get());
    char buffer[256] = {};
    // A subject without a common name gives success with an empty name, not a failure; a longer
    // name is cut to the buffer size.
    if (X509_NAME_get_text_by_NID(const_cast<X509_NAME*>(nome), NID_commonName, buffer, sizeof buffer) < 0)
        return QString();
    return QString::fromUtf8(buffer);
}

} // namespace cronvel
