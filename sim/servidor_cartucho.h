#pragma once

#include "cartucho_paralelo.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace cronvel::sim {

/// A parallel cartridge served as a remote register port on a Unix socket:
/// "W <offset> <value>\n" writes a register, "R <offset>\n" reads one and is answered "<value>\n".
/// The bus sees a time that moves with the wall clock and by at least `passoNs` per access, so that
/// the chips' timing holds however fast the accesses come. It serves on its own thread.
class ServidorCartucho {
public:
    static constexpr qint64 passoNsPadrao = 5000;

    explicit ServidorCartucho(CartuchoParalelo cartucho = CartuchoParalelo());
    ~ServidorCartucho();
    ServidorCartucho(const ServidorCartucho&) = delete;
    ServidorCartucho& operator=(const ServidorCartucho&) = delete;

    /// Listens on `caminho` (replacing a stale socket there); false with `erro` set when it cannot.
    bool iniciar(const QString& caminho, QString* erro = nullptr);
    void parar();
    QString caminho() const;

    /// Called, under the lock, after each client leaves (to keep the memory somewhere, say).
    void aoDesconectar(std::function<void(const CartuchoParalelo&)> ouvinte);
    /// Changes the cartridge under the server's lock.
    void alterar(const std::function<void(CartuchoParalelo&)>& mudanca);
    /// A copy of the cartridge as it is now.
    CartuchoParalelo cartucho() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// A cartridge whose chips (device-select 0, 1, ...) hold the consecutive 32 768-byte pieces of
/// `imagem` (1 to 4 of them); nothing when the size is not a whole number of chips.
std::optional<CartuchoParalelo> cartuchoDaImagem(const QByteArray& imagem);
/// The chips of `cartucho` back to back, in device-select order.
QByteArray imagemDoCartucho(const CartuchoParalelo& cartucho);

} // namespace cronvel::sim
