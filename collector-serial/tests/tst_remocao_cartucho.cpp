// Safe removal of the USB adapter through a device tree laid out like the kernel's.
#include "remocao_cartucho.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cronvel::coletor;

namespace {

// A fake USB device: its folder name, idVendor, idProduct, and whether its authorized entry is a
// writable file.
struct Dispositivo {
    const char* nome;
    const char* fabricante;
    const char* produto;
    bool autorizadoGravavel;
};

// Lays out bus/usb/devices/<nome> under `raiz`, with newline-ended idVendor and idProduct files as
// in sysfs.
void criar(const QDir& raiz, const Dispositivo& d) {
    const QDir pasta(raiz.filePath(QStringLiteral("bus/usb/devices/") + d.nome));
    ASSERT_TRUE(QDir().mkpath(pasta.path()));
    const auto escrever = [&](const char* nome, const QByteArray& conteudo) {
        QFile f(pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    };
    escrever("idVendor", QByteArray(d.fabricante) + '\n');
    escrever("idProduct", QByteArray(d.produto) + '\n');
    if (d.autorizadoGravavel)
        escrever("authorized", "1\n");
    else // a folder in its place cannot be written, whoever runs the test
        ASSERT_TRUE(QDir().mkpath(pasta.filePath("authorized")));
}

// Returns "?" when the authorized entry cannot be read, which is the case for the folder put in
// its place.
QByteArray autorizado(const QDir& raiz, const char* nome) {
    QFile f(raiz.filePath(QStringLiteral("bus/usb/devices/%1/authorized").arg(nome)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
}

// The adapter is vendor 0451, product 3410, at 1-1. A device with the same product and another
// vendor must be left alone. The status is 0 on success or when there is no adapter, and 1 when
// the write fails.
TEST(RemocaoCartucho, PelaArvoreDeDispositivos) {
    const struct {
        const char* regra;
        QList<Dispositivo> dispositivos;
        int status;
        bool removido;
        QByteArray autorizadoDoAdaptador;
    } casos[] = {
        {"adaptador encontrado e desautorizado",
         {{"1-1", "0451", "3410", true}, {"1-2", "1234", "3410", true}},
         0,
         true,
         "0\n"},
        {"nenhum adaptador: sucesso sem remocao", {{"1-2", "1234", "3410", true}}, 0, false, ""},
        {"sem permissao de escrita: falha", {{"1-1", "0451", "3410", false}}, 1, false, ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        QTemporaryDir sysfs;
        ASSERT_TRUE(sysfs.isValid());
        const QDir raiz(sysfs.path());
        for (const Dispositivo& d : caso.dispositivos)
            criar(raiz, d);
        // removido starts as the opposite of the expected value, so the check shows the call set
        // it.
        bool removido = !caso.removido;
        // The temporary folder stands in as the root of the device tree.
        EXPECT_EQ(criarRemocaoCartuchoDoSistema(sysfs.path())->RemoverCartuchoKovra(removido), caso.status);
        EXPECT_EQ(removido, caso.removido);
        if (caso.removido) {
            EXPECT_EQ(autorizado(raiz, "1-1"), caso.autorizadoDoAdaptador);
        }
        for (const Dispositivo& d : caso.dispositivos) {
            // Every device with another vendor keeps "1\n" in authorized.
            if (QByteArray(d.fabricante) != "0451") {
                EXPECT_EQ(autorizado(raiz, d.nome), QByteArray("1\n")) << "other devices stay authorized";
            }
        }
    }
}

} // namespace
