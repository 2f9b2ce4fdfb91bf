/*
 * Grants a company's write right as a TravaEmpresa on "escrita.lck", so the same file and server
 * locks guard batch writes, with a wait time that the environment can set.
 */
#include "travaescrita.h"

#include <QDir>

namespace cronvel {

int TravaEscrita::esperaPadraoMs() {
    bool ok = false;
    const int ambiente = qEnvironmentVariableIntValue("CRONVEL_ESPERA_ESCRITA", &ok);
    // A missing, non-numeric or negative value falls back to 30000 ms; 0 is accepted and means a
    // single try with no wait.
    return ok && ambiente >= 0 ? ambiente : 30000;
}

Resultado<std::unique_ptr<TravaEmpresa>> TravaEscrita::adquirir(const QString& pastaEmpresa, const QString& codigo,
                                                               int esperaMs) {
    using R = Resultado<std::unique_ptr<TravaEmpresa>>;
    auto trava = std::make_unique<TravaEmpresa>(pastaEmpresa, QLatin1String(nomeArquivo));
    if (Status s = trava->adquirir(esperaMs); !s)
        return R::falha(QStringLiteral("A empresa %1 está sendo alterada por outro programa; tente novamente quando "
                                       "ele terminar. %2")
                            .arg(codigo, s.erro()));
    return R(std::move(trava));
}

Resultado<std::unique_ptr<TravaEmpresa>> TravaEscrita::daEmpresa(const storage::Banco& banco, int esperaMs) {
    const QString pasta = banco.pasta();
    // The code is the folder name without its first character, so a folder named E042 gives 042.
    return adquirir(pasta, QDir(pasta).dirName().mid(1), esperaMs);
}

} // namespace cronvel
