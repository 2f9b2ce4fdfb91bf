/*
 * Fills in and checks rows of the clock register. prepararNovoRelogio gives a new row its
 * defaults, and conferirRelogio applies the write rules in a fixed order and returns the first one
 * broken.
 */
#include "relogios.h"

#include "codigos.h"

#include <QRegularExpression>

namespace cronvel {

QStringList tiposDeRelogio() {
    return {QStringLiteral("REP-C"), QStringLiteral("REP-A"), QStringLiteral("REP-P"),
            QStringLiteral("Outro")};
}

void prepararNovoRelogio(storage::Registro& novo, const storage::Banco& banco) {
    const auto codigo = primeiroCodigoLivre([&banco](const QString& c) {
        const auto r = banco.consulta(QStringLiteral("RELOGIOS"),
                                      QStringLiteral("SELECT CODIGO FROM RELOGIOS WHERE CODIGO = :c"),
                                      {{QStringLiteral("c"), c}});
        // A code counts as taken when the lookup finds it or when the query fails. If no code
        // comes back, CODIGO is left unset while TIPO and ULTIMONSR are still set.
        return !r || !r.valor().isEmpty();
    });
    if (codigo)
        novo.define(QStringLiteral("CODIGO"), *codigo);
    novo.define(QStringLiteral("TIPO"), QStringLiteral("REP-C"));
    novo.define(QStringLiteral("ULTIMONSR"), 0);
}

Status conferirRelogio(const storage::Registro& relogio) {
    // The kind must match an entry of tiposDeRelogio exactly, case included.
    if (!tiposDeRelogio().contains(relogio.texto(QStringLiteral("TIPO"))))
        return Status::falha(QStringLiteral("O tipo do relógio deve ser REP-C, REP-A, REP-P ou Outro."));
    // An identification of spaces only is refused.
    if (relogio.texto(QStringLiteral("IDENTIFICACAO")).trimmed().isEmpty())
        return Status::falha(QStringLiteral("Informe a identificação do relógio (número de fabricação, do "
                                            "registro no INPI ou do acordo)."));
    // An empty CNPJ/CPF passes, because the pattern allows zero digits.
    static const QRegularExpression soDigitos(QStringLiteral("^[0-9]*$"));
    if (!soDigitos.match(relogio.texto(QStringLiteral("CNPJCPF"))).hasMatch())
        return Status::falha(QStringLiteral("O CNPJ/CPF do empregador deve ter só dígitos."));
    // Either empty, or a sign and four digits: -0300 and +0530 pass, while -03:00 and 0300 do not.
    static const QRegularExpression fuso(QStringLiteral("^([+-][0-9]{4})?$"));
    if (!fuso.match(relogio.texto(QStringLiteral("FUSO"))).hasMatch())
        return Status::falha(QStringLiteral("O fuso horário deve ser escrito como -0300."));
    return {};
}

} // namespace cronvel
