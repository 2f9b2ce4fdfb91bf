/*
 * Implements RemocaoCartucho by walking the USB device directories under the given sysfs root and
 * writing "0" to the authorized attribute of each device whose idVendor and idProduct match.
 * Attributes are compared trimmed and lower-cased; an unreadable one reads as empty and so never
 * matches.
 */
#include "remocao_cartucho.h"

#include <QDir>
#include <QFile>

namespace cronvel::coletor {

namespace {

constexpr int sucesso = 0;
constexpr int semPermissao = 1;

QByteArray lerAtributo(const QDir& dispositivo, const char* nome) {
    QFile f(dispositivo.filePath(QString::fromLatin1(nome)));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLower() : QByteArray();
}

class RemocaoSysfs : public RemocaoCartucho {
public:
    explicit RemocaoSysfs(QString raiz) : raiz_(std::move(raiz)) {}

    int RemoverCartuchoKovra(bool& removido) override {
        removido = false;
        const QDir dispositivos(raiz_ + QStringLiteral("/bus/usb/devices"));
        const auto nomes = dispositivos.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
        for (const QString& nome : nomes) {
            const QDir dispositivo(dispositivos.filePath(nome));
            if (lerAtributo(dispositivo, "idVendor") != "0451" ||
                lerAtributo(dispositivo, "idProduct") != "3410")
                continue;
            // An already de-authorized adapter is skipped and does not set removido.
            if (lerAtributo(dispositivo, "authorized") == "0")
                continue; // already let go of
            QFile autorizado(dispositivo.filePath(QStringLiteral("authorized")));
            const bool escrito = autorizado.open(QIODevice::WriteOnly) && autorizado.write("0\n") == 2;
            // The first failed write returns semPermissao at once. Devices handled before it stay
            // de-authorized, and removido may already be true.
            if (!escrito || !autorizado.flush())
                return semPermissao;
            removido = true;
        }
        return sucesso;
    }

private:
    QString raiz_;
};

} // namespace

std::unique_ptr<RemocaoCartucho> criarRemocaoCartuchoDoSistema(const QString& raizSysfs) {
    return std::make_unique<RemocaoSysfs>(raizSysfs);
}

} // namespace cronvel::coletor
