/*
 * Builds a temporary program folder with one registered company and a session on it; m_sessao
 * stays null when any step fails.
 */
#include "empresatemporaria.h"

namespace cronvel::teste {

EmpresaTemporaria::EmpresaTemporaria(const QString& razao) {
    if (!m_programa.valido())
        return;
    m_codigo = m_programa.criarEmpresa(razao);
    auto sessao = abrirSessao(m_programa.caminhos(), m_codigo);
    if (sessao)
        m_sessao = std::move(sessao.valor());
}

} // namespace cronvel::teste
