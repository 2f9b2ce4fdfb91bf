#pragma once

#include "programatemporario.h"

#include "core/sessao.h"

#include <memory>

namespace cronvel::teste {

/// A temporary program folder with one company made by the register's rules and a session opened on
/// it, as the main window has it after the login.
class EmpresaTemporaria {
public:
    explicit EmpresaTemporaria(const QString& razao = QStringLiteral("EMPRESA DE TESTE"));

    bool valido() const { return m_sessao != nullptr; }
    ProgramaTemporario& programa() { return m_programa; }
    Sessao& sessao() { return *m_sessao; }
    std::shared_ptr<storage::Banco> banco() const { return m_sessao->bancoEmpresa(); }
    QString codigo() const { return m_codigo; }

private:
    ProgramaTemporario m_programa;
    QString m_codigo;
    std::unique_ptr<Sessao> m_sessao;
};

} // namespace cronvel::teste
