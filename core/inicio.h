#pragma once

#include "dialogo.h"
#include "pastaprograma.h"
#include "sessao.h"

#include <QString>

#include <memory>
#include <optional>

namespace cronvel {

/// The windows and services the start-up sequence drives; the real program shows the splash, the
/// password window and the company list, tests answer from a script.
class JanelasInicio {
public:
    virtual ~JanelasInicio() = default;
    /// The status line of the splash window.
    virtual void mostrarStatus(const QString& texto) = 0;
    /// Runs the password window; its result decides whether the program runs.
    virtual NivelOperador pedirSenha(const Senhas& senhas) = 0;
    /// Runs the company list; nothing when it was closed without choosing a company.
    virtual std::optional<Empresa> escolherEmpresa(Sessao& sessao) = 0;
    /// Starts a program without waiting for it; false when it could not start.
    virtual bool iniciarPrograma(const QString& caminho) = 0;
};

/// The setup program that a fresh installation runs once, in the program folder.
QString caminhoInstalador(const QString& pastaPrograma);

/// Runs the start-up sequence up to the open company. Nothing when the program must end: the engine
/// could not start (after "Problemas ao acessar DBEngine"), the login was cancelled, or no company
/// was chosen.
std::unique_ptr<Sessao> iniciar(const Caminhos& caminhos, JanelasInicio& janelas, Dialogo& dialogo);

extern const QString mensagemFalhaMotor;

} // namespace cronvel
