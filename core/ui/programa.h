#pragma once

#include "core/inicio.h"

#include <QApplication>

#include <functional>
#include <memory>

namespace cronvel {

/// The application of the windowed program: an error that no handler caught is shown in the
/// standard error box and the program keeps running; hints stay on screen for a minute.
/// Puts Qt's own texts (file, print and preview dialogs, the fields' context menu) and dates in
/// Brazilian Portuguese: installs Qt's pt_BR translations from its translations folder and makes pt_BR
/// the default locale. False when the translations are not installed (the texts stay in English).
bool instalarPortuguesDoQt(QCoreApplication& aplicacao);

class AplicacaoCronvel : public QApplication {
public:
    AplicacaoCronvel(int& argc, char** argv);
    bool notify(QObject* objeto, QEvent* evento) override;
};

class TfmPrincipal;
class TfmSplash;

/// The start-up windows of the real program: the splash status line, the password window, the
/// company list (with the company register and the general settings) and the setup program launch.
class JanelasInicioGui : public JanelasInicio {
public:
    JanelasInicioGui(Dialogo& dialogo, TfmSplash* splash);
    void mostrarStatus(const QString& texto) override;
    NivelOperador pedirSenha(const Senhas& senhas) override;
    std::optional<Empresa> escolherEmpresa(Sessao& sessao) override;
    bool iniciarPrograma(const QString& caminho) override;

private:
    Dialogo& m_dialogo;
    TfmSplash* m_splash;
};

/// Runs the company list of the session (with its register and settings); nothing when closed
/// without a choice.
std::optional<Empresa> escolherEmpresa(Sessao& sessao, Dialogo& dialogo, QWidget* parent);

/// Builds the main window of a started session with every window of the program plugged in.
std::unique_ptr<TfmPrincipal> criarJanelaPrincipal(Sessao& sessao, Dialogo& dialogo);

/// Plugs the windows of the other rooms into a new main window (menu commands, tabs).
using PlugarJanelas = std::function<void(TfmPrincipal& principal)>;

/// Runs the windowed program on `caminhos` until it ends; returns the exit status. Expects an
/// AplicacaoCronvel to exist.
int executarPrograma(const Caminhos& caminhos, const PlugarJanelas& plugar = {});

} // namespace cronvel
