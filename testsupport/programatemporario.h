#pragma once

#include "baseteste.h"

#include "core/empresas.h"
#include "core/pastaprograma.h"

#include <QTemporaryDir>

#include <memory>

namespace cronvel::teste {

/// A program folder in a temporary directory, prepared by the product's own code, with its own
/// CRONVEL.INI beside it, on the engine of this run of the suite (BaseDeTeste). Removed when the object goes.
class ProgramaTemporario {
public:
    ProgramaTemporario();

    bool valido() const { return m_valido; }
    QString pasta() const { return m_dir.path() + QStringLiteral("/programa"); }
    QString arquivoIni() const { return m_dir.path() + QStringLiteral("/CRONVEL.INI"); }
    Caminhos caminhos() const { return {pasta(), arquivoIni()}; }

    std::shared_ptr<storage::Banco> bancoPrograma();
    Empresas empresas();
    /// Registers a company through the register's rules and returns its code.
    QString criarEmpresa(const QString& razao);

private:
    QTemporaryDir m_dir;
    BaseDeTeste m_base;
    bool m_valido = false;
    std::shared_ptr<storage::Banco> m_bancoPrograma;
};

} // namespace cronvel::teste
