#pragma once

#include "core/storage/banco.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace cronvel::intake::ui {

/// Runs a pick list over ARQUIVO ordered by name; the chosen employee, or nothing when cancelled.
std::optional<storage::Registro> escolherFuncionario(std::shared_ptr<storage::Banco> banco, QWidget* pai,
                                                     const QString& ordem = QStringLiteral(""));
/// Runs a pick list over OCORRE ordered by code; the chosen occurrence, or nothing when cancelled.
std::optional<storage::Registro> escolherOcorrencia(std::shared_ptr<storage::Banco> banco, QWidget* pai);

} // namespace cronvel::intake::ui
