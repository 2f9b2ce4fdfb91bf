#pragma once

#include "dialogo.h"
#include "storage/banco.h"

#include <QString>

#include <functional>

namespace cronvel {

/// Result of one password check.
enum class NivelOperador { Cancelado, Operador, Supervisor };

/// Text of a level as the status bar shows it.
QString textoNivel(NivelOperador nivel);

/// The two passwords of the installation (CONTROL, program folder). They are kept as Argon2id hashes;
/// the salted SHA-256 of older installations and a value that is not a hash (filled by other means,
/// compared as plain text) are still accepted and stored anew as Argon2id when their owner logs in.
/// An empty value is the empty password.
class Senhas {
public:
    explicit Senhas(std::shared_ptr<storage::Banco> bancoPrograma);

    /// Whether `entrada` (turned to upper case, as the field does) is the supervisor password.
    bool ehSupervisor(const QString& entrada) const;
    bool ehOperador(const QString& entrada) const;
    /// Supervisor first, so equal passwords give Supervisor; Cancelado when neither matches.
    NivelOperador conferir(const QString& entrada) const;

    /// Makes sure CONTROL has its one row, adding an empty one.
    Status garantirLinha();
    /// Stores a new supervisor password (upper case, at most 8 characters).
    Status trocarSupervisor(const QString& nova);
    Status trocarOperador(const QString& nova);

    static QString normalizar(const QString& entrada);
    static QString codificar(const QString& senha);
    static bool confere(const QString& armazenada, const QString& entrada);
    /// Whether a stored value is of an older, faster kind that is replaced at the next login.
    static bool formaAntiga(const QString& armazenada);

private:
    storage::Registro linha() const;
    /// Checks `entrada` against `campo` and, when it matches a value of an older kind, stores it anew.
    bool confereERenova(const QString& campo, const QString& entrada) const;
    Status gravar(const QString& campo, const QString& nova);
    std::shared_ptr<storage::Banco> m_banco;
};

/// The check of the password window: three wrong entries show "Senha Inválida" each, the fourth
/// closes the window as cancelled.
class ConferenciaSenha {
public:
    enum class Passo { Supervisor, Operador, TenteNovamente, Cancelado };

    ConferenciaSenha(const Senhas& senhas, Dialogo& dialogo) : m_senhas(senhas), m_dialogo(dialogo) {}
    Passo tentar(const QString& entrada);
    int erros() const { return m_erros; }

    static constexpr int errosPermitidos = 3;

private:
    const Senhas& m_senhas;
    Dialogo& m_dialogo;
    int m_erros = 0;
};

/// Guards an operation reserved to the supervisor: asks the password through `pedirSenha`; a
/// Supervisor result allows it, an Operador result is refused with its message, a cancel does nothing.
bool autorizarSupervisor(Dialogo& dialogo, const std::function<NivelOperador()>& pedirSenha);

extern const QString mensagemOperadorNaoAutorizado;
extern const QString mensagemSenhaInvalida;

} // namespace cronvel
