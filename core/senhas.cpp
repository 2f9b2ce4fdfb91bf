/*
 * Checks and stores the supervisor and operator passwords kept in the row of table CONTROL. Every
 * entry is cut to eight characters and uppercased before it is hashed or checked. New values are
 * hashed with libsodium's Argon2id. The older salted SHA-256 form and unprefixed values are still
 * accepted and are rehashed after a successful login. conferir tries the supervisor field before
 * the operator one, ConferenciaSenha counts failed tries, and autorizarSupervisor turns a level
 * into a yes or no.
 */
#include "senhas.h"

#include <QCryptographicHash>

#include <sodium.h>

namespace cronvel {

const QString mensagemOperadorNaoAutorizado = QStringLiteral("Operador não autorizado a usar esta opção!");
const QString mensagemSenhaInvalida = QStringLiteral("Senha Inválida");

namespace {
const QString CONTROL = QStringLiteral("CONTROL");
const QString S_MASTER = QStringLiteral("S_MASTER");
const QString S_OPERADOR = QStringLiteral("S_OPERADOR");
const QString prefixoHash = QStringLiteral("$cv1$");
constexpr int tamanhoSenha = 8;

const QString prefixoArgon = QStringLiteral("$argon2id$");

/// The salted SHA-256 of the first installations, still accepted until its owner logs in again.
QString resumoAntigo(const QString& sal, const QString& senha) {
    return QString::fromLatin1(
        QCryptographicHash::hash((sal + QLatin1Char(':') + senha).toUtf8(), QCryptographicHash::Sha256).toHex());
}

// A value without the $cv1$ prefix is compared to the entry as it is, so an empty stored field
// matches an empty entry. A prefixed value holds sal$hex-digest, and the digest is recomputed here
// from the entry.
bool confereAntigo(const QString& armazenada, const QString& entrada) {
    if (!armazenada.startsWith(prefixoHash))
        return armazenada == entrada;
    const QString resto = armazenada.mid(prefixoHash.size());
    const QString sal = resto.section(QLatin1Char('$'), 0, 0);
    return resto.section(QLatin1Char('$'), 1) == resumoAntigo(sal, entrada);
}

bool iniciarSodium() {
    // The function-local static runs sodium_init once, on first use, and returns that result to
    // every later call.
    static const bool iniciado = sodium_init() >= 0;
    return iniciado;
}
} // namespace

QString textoNivel(NivelOperador nivel) {
    switch (nivel) {
    case NivelOperador::Supervisor:
        return QStringLiteral("Supervisor");
    case NivelOperador::Operador:
        return QStringLiteral("Operador");
    case NivelOperador::Cancelado:
        break;
    }
    // Cancelado, and any value outside the switch, gets the Master caption.
    return QStringLiteral("Master");
}

Senhas::Senhas(std::shared_ptr<storage::Banco> bancoPrograma) : m_banco(std::move(bancoPrograma)) {}

// For example, segredo123 becomes SEGREDO1.
QString Senhas::normalizar(const QString& entrada) { return entrada.left(tamanhoSenha).toUpper(); }

QString Senhas::codificar(const QString& senha) {
    // An empty password gives an empty string, as does a failure of libsodium to start or to hash.
    if (senha.isEmpty() || !iniciarSodium())
        return {};
    // Argon2id, slow and memory-hard on purpose: a stolen cronvel.db does not give its passwords away.
    char texto[crypto_pwhash_STRBYTES];
    const QByteArray bytes = senha.toUtf8();
    if (crypto_pwhash_str(texto, bytes.constData(), quint64(bytes.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(texto);
}

bool Senhas::confere(const QString& armazenada, const QString& entrada) {
    // Only values that start with $argon2id$ go to libsodium; anything else takes the legacy
    // check.
    if (!armazenada.startsWith(prefixoArgon))
        return confereAntigo(armazenada, entrada);
    const QByteArray texto = armazenada.toLatin1();
    const QByteArray bytes = entrada.toUtf8();
    return iniciarSodium() &&
           crypto_pwhash_str_verify(texto.constData(), bytes.constData(), quint64(bytes.size())) == 0;
}

bool Senhas::formaAntiga(const QString& armazenada) {
    return !armazenada.isEmpty() && !armazenada.startsWith(prefixoArgon);
}

storage::Registro Senhas::linha() const {
    const auto linhas = m_banco->consulta(CONTROL, QStringLiteral("SELECT rowid, * FROM CONTROL LIMIT 1"));
    // A failed query or an empty table gives an empty Registro.
    return linhas && !linhas.valor().isEmpty() ? linhas.valor().first() : storage::Registro();
}

bool Senhas::ehSupervisor(const QString& entrada) const { return confereERenova(S_MASTER, normalizar(entrada)); }

bool Senhas::ehOperador(const QString& entrada) const { return confereERenova(S_OPERADOR, normalizar(entrada)); }

bool Senhas::confereERenova(const QString& campo, const QString& entrada) const {
    const storage::Registro r = linha();
    const QString armazenada = r.texto(campo);
    // The entry arrives already normalized, so the renewed hash covers the same eight uppercase
    // characters that gravar would store. The login succeeds whatever the edit returns.
    if (!confere(armazenada, entrada))
        return false;
    // A password kept the old way is stored anew, the slow way, now that its owner has typed it.
    if (formaAntiga(armazenada) && !r.vazio())
        m_banco->editar(CONTROL, r.rowid(), {{campo, codificar(entrada)}});
    return true;
}

NivelOperador Senhas::conferir(const QString& entrada) const {
    // The supervisor field is tried first, so an entry that matches both fields counts as a
    // supervisor. Each check reads the row again.
    if (ehSupervisor(entrada))
        return NivelOperador::Supervisor;
    if (ehOperador(entrada))
        return NivelOperador::Operador;
    return NivelOperador::Cancelado;
}

Status Senhas::garantirLinha() {
    // An existing row is left as it is; only a missing one is inserted, with both fields empty.
    if (!linha().vazio())
        return {};
    const auto g = m_banco->inserir(CONTROL, {{S_MASTER, QString()}, {S_OPERADOR, QString()}});
    return g.ok() ? Status() : Status::falha(g.mensagem);
}

Status Senhas::gravar(const QString& campo, const QString& nova) {
    if (Status s = garantirLinha(); !s)
        return s;
    // The row is read again after garantirLinha, so that the rowid of a just-inserted row is used.
    const auto g = m_banco->editar(CONTROL, linha().rowid(), {{campo, codificar(normalizar(nova))}});
    return g.ok() ? Status() : Status::falha(g.mensagem);
}

Status Senhas::trocarSupervisor(const QString& nova) { return gravar(S_MASTER, nova); }
Status Senhas::trocarOperador(const QString& nova) { return gravar(S_OPERADOR, nova); }

ConferenciaSenha::Passo ConferenciaSenha::tentar(const QString& entrada) {
    switch (m_senhas.conferir(entrada)) {
    case NivelOperador::Supervisor:
        return Passo::Supervisor;
    case NivelOperador::Operador:
        return Passo::Operador;
    case NivelOperador::Cancelado:
        break;
    }
    // Once m_erros has reached errosPermitidos, the next failure cancels without a message. Before
    // that, each failure is counted and reported.
    if (m_erros >= errosPermitidos)
        return Passo::Cancelado;
    ++m_erros;
    m_dialogo.erro(mensagemSenhaInvalida);
    return Passo::TenteNovamente;
}

bool autorizarSupervisor(Dialogo& dialogo, const std::function<NivelOperador()>& pedirSenha) {
    switch (pedirSenha()) {
    case NivelOperador::Supervisor:
        return true;
    case NivelOperador::Operador:
        dialogo.erro(mensagemOperadorNaoAutorizado);
        return false;
    case NivelOperador::Cancelado:
        break;
    }
    // A cancelled entry gives false without a message; only an operator is told that it is not
    // authorized.
    return false;
}

} // namespace cronvel
