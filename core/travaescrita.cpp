#include "travaescrita.h"

#include <QDir>
#include <QFileInfo>

namespace cronvel {

int TravaEscrita::esperaPadraoMs() {
    bool ok = false;
    const int ambiente = qEnvironmentVariableIntValue("CRONVEL_ESPERA_ESCRITA", &ok);
    return ok && ambiente >= 0 ? ambiente : 30000;
}

QString quemTrava(const QLockFile& trava) {
    qint64 pid = 0;
    QString maquina, programa;
    if (!trava.getLockInfo(&pid, &maquina, &programa))
        return QStringLiteral("outro programa");
    return QStringLiteral("%1 (processo %2 em %3)")
        .arg(programa.isEmpty() ? QStringLiteral("outro programa") : programa)
        .arg(pid)
        .arg(maquina.isEmpty() ? QStringLiteral("outra máquina") : maquina);
}

Resultado<std::unique_ptr<TravaEscrita>> TravaEscrita::adquirir(const QString& pastaEmpresa, const QString& codigo,
                                                               int esperaMs) {
    using R = Resultado<std::unique_ptr<TravaEscrita>>;
    auto trava = std::make_unique<QLockFile>(QDir(pastaEmpresa).filePath(QStringLiteral("escrita.lck")));
    // A lock left by a program that died is taken over at once; a live holder is waited for.
    trava->setStaleLockTime(0);
    if (trava->tryLock(esperaMs))
        return R(std::make_unique<TravaEscrita>(std::move(trava)));
    if (trava->error() != QLockFile::LockFailedError)
        return R::falha(QStringLiteral("Não foi possível reservar a empresa %1 para gravação na pasta %2.")
                            .arg(codigo, QDir::toNativeSeparators(pastaEmpresa)));
    return R::falha(QStringLiteral("A empresa %1 está sendo alterada por %2. Tente novamente quando ele terminar.")
                        .arg(codigo, quemTrava(*trava)));
}

Resultado<std::unique_ptr<TravaEscrita>> TravaEscrita::daEmpresa(const storage::Banco& banco, int esperaMs) {
    const QString pasta = banco.pasta();
    return adquirir(pasta, QDir(pasta).dirName().mid(1), esperaMs);
}

} // namespace cronvel
