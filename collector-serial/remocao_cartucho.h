#pragma once

#include <QString>

#include <memory>

namespace cronvel::coletor {

/// The safe removal of the USB cartridge adapter.
class RemocaoCartucho {
public:
    virtual ~RemocaoCartucho() = default;
    /// Asks the system to let go of the adapter; `removido` tells whether it was removed. Returns
    /// 0 on success, another status code on failure.
    virtual int RemoverCartuchoKovra(bool& removido) = 0;
};

/// Safe removal through the kernel's USB device tree under `raizSysfs`: the adapter's device is
/// found by its USB identity and de-authorized, which detaches its driver. Removing nothing (no
/// adapter plugged in) is a success with `removido` false.
std::unique_ptr<RemocaoCartucho>
criarRemocaoCartuchoDoSistema(const QString& raizSysfs = QStringLiteral("/sys"));

} // namespace cronvel::coletor
