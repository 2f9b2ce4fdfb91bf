/*
 * Runs the program's start-up in a fixed order: the one-time setup program, the SQLite engine with
 * the program folder's databases, the session and its reseller, the password, the company choice
 * and the opening of that company. Every step that fails or is cancelled ends the sequence with
 * nullptr. An error box is shown only when the engine or the company cannot be opened.
 */
#include "inicio.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>

namespace cronvel {

const QString mensagemFalhaMotor = QStringLiteral("Problemas ao acessar DBEngine");

QString caminhoInstalador(const QString& pastaPrograma) {
    return QDir(pastaPrograma).filePath(QStringLiteral("instalador"));
}

namespace {

void executarInstaladorUmaVez(Configuracao& config, const QString& pastaPrograma, JanelasInicio& janelas) {
    // The flag is cleared even when the setup file is missing or not executable, so it is tried at
    // most once. iniciarPrograma's result is not looked at.
    if (!config.instalador())
        return;
    const QString instalador = caminhoInstalador(pastaPrograma);
    if (QFileInfo(instalador).isExecutable())
        janelas.iniciarPrograma(instalador);
    config.definirInstalador(false);
}

/// The engine and the program folder's own databases; nothing when they cannot be used.
struct Motor {
    std::shared_ptr<storage::Banco> programa;
    std::shared_ptr<storage::Banco> temp;
};

std::optional<Motor> iniciarMotor(const QString& pastaPrograma) {
    // Without the QSQLITE driver nothing is opened at all.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return std::nullopt;
    auto programa = pasta::abrirPreparada(pastaPrograma);
    auto temp = storage::Banco::abrirTrabalho(pasta::temp(pastaPrograma));
    // If either database fails, both are dropped and the caller shows its single engine message.
    if (!programa || !temp)
        return std::nullopt;
    return Motor{programa.valor(), temp.valor()};
}

} // namespace

std::unique_ptr<Sessao> iniciar(const Caminhos& caminhos, JanelasInicio& janelas, Dialogo& dialogo) {
    const QString pastaPrograma = caminhos.pastaPrograma;
    auto config = std::make_unique<Configuracao>(caminhos.arquivoIni, pastaPrograma);
    executarInstaladorUmaVez(*config, pastaPrograma, janelas);

    const auto motor = iniciarMotor(pastaPrograma);
    if (!motor) {
        dialogo.erro(mensagemFalhaMotor);
        return nullptr;
    }
    auto sessao = std::make_unique<Sessao>(pastaPrograma, std::move(config), motor->programa, motor->temp);
    sessao->definirRevendedor(Revendedor::ler(QDir(pastaPrograma).filePath(QStringLiteral("REPRE.TXT"))));

    Senhas senhas(motor->programa);
    const NivelOperador nivel = janelas.pedirSenha(senhas);
    // A cancelled login ends without any message.
    if (nivel == NivelOperador::Cancelado)
        return nullptr;
    sessao->definirNivel(nivel);

    const auto empresa = janelas.escolherEmpresa(*sessao);
    if (!empresa)
        return nullptr;
    // The status is set before abrirEmpresa, so it is on screen while the company opens.
    janelas.mostrarStatus(QStringLiteral("Abrindo banco de dados..."));
    if (Status s = sessao->abrirEmpresa(*empresa); !s) {
        dialogo.erro(s.erro());
        return nullptr;
    }
    return sessao;
}

} // namespace cronvel
