/*
 * Sets up a temporary program folder on this run's engine and opens its program database on first
 * use.
 */
#include "programatemporario.h"

namespace cronvel::teste {

// m_dir is declared before m_base, so the paths built from it exist when m_base is constructed.
ProgramaTemporario::ProgramaTemporario() : m_base(pasta(), arquivoIni()) {
    m_valido = m_dir.isValid() && m_base.valida() && pasta::preparar(pasta()).ok();
}

std::shared_ptr<storage::Banco> ProgramaTemporario::bancoPrograma() {
    if (!m_bancoPrograma) {
        // The open is cached; one that fails is tried again on the next call.
        auto aberto = storage::Banco::abrir(pasta(), storage::Lugar::Programa);
        if (aberto)
            m_bancoPrograma = aberto.valor();
    }
    return m_bancoPrograma;
}

Empresas ProgramaTemporario::empresas() { return Empresas(bancoPrograma(), pasta()); }

QString ProgramaTemporario::criarEmpresa(const QString& razao) {
    Empresa e;
    e.razao = razao;
    QString codigo;
    const auto g = empresas().criar(e, &codigo);
    // An empty code means the register refused the company or gave no result.
    return g && g->ok() ? codigo : QString();
}

} // namespace cronvel::teste
