#pragma once

#include "configuracao.h"
#include "empresas.h"
#include "pastaprograma.h"
#include "senhas.h"
#include "storage/banco.h"

#include <QString>

#include <memory>

namespace cronvel {

/// The chosen company's data printed in report headers, each cut to its width.
struct CabecalhoEmpresa {
    QString razao;
    QString cgc;
    QString endereco;
    QString cidade;

    static CabecalhoEmpresa de(const Empresa& empresa);
};

/// The reseller note of REPRE.TXT: first line the name, second the address.
struct Revendedor {
    QString nome;
    QString endereco;

    /// Reads `arquivo`; a missing or unreadable file gives two blank lines.
    static Revendedor ler(const QString& arquivo);
};

/// The run state that every window reads: folders, configuration, operator level, remembered period
/// and the open company with its databases.
class Sessao {
public:
    Sessao(QString pastaPrograma, std::unique_ptr<Configuracao> configuracao,
           std::shared_ptr<storage::Banco> bancoPrograma, std::shared_ptr<storage::Banco> bancoTemp);

    QString pastaPrograma() const { return m_pastaPrograma; }
    QString pastaTemp() const;
    QString pastaEmpresa() const;
    QString pastaFotos() const { return m_pastaFotos; }
    Configuracao& configuracao() { return *m_configuracao; }
    std::shared_ptr<storage::Banco> bancoPrograma() const { return m_bancoPrograma; }
    std::shared_ptr<storage::Banco> bancoTemp() const { return m_bancoTemp; }
    /// The open company's database; null before a company is opened.
    std::shared_ptr<storage::Banco> bancoEmpresa() const { return m_bancoEmpresa; }

    NivelOperador nivel() const { return m_nivel; }
    void definirNivel(NivelOperador nivel) { m_nivel = nivel; }
    Revendedor revendedor() const { return m_revendedor; }
    void definirRevendedor(const Revendedor& r) { m_revendedor = r; }
    bool usarProgKovra() const { return m_usarProgKovra; }

    QString codigoEmpresa() const { return m_codigoEmpresa; }
    const CabecalhoEmpresa& cabecalho() const { return m_cabecalho; }
    /// Points the run at the company's data folder and opens its database.
    Status abrirEmpresa(const Empresa& empresa);
    /// Number of employees of the open company.
    int contarFuncionarios() const;

    /// The remembered report period, as read at start-up or written by the last period window.
    Periodo periodoLembrado() const { return m_periodo; }
    /// Keeps the period of a closing period window, in memory and in [DATAS].
    void lembrarPeriodo(const Periodo& periodo);

private:
    QString m_pastaPrograma;
    std::unique_ptr<Configuracao> m_configuracao;
    std::shared_ptr<storage::Banco> m_bancoPrograma;
    std::shared_ptr<storage::Banco> m_bancoTemp;
    std::shared_ptr<storage::Banco> m_bancoEmpresa;
    NivelOperador m_nivel = NivelOperador::Cancelado;
    Revendedor m_revendedor;
    bool m_usarProgKovra = true;
    QString m_codigoEmpresa;
    CabecalhoEmpresa m_cabecalho;
    Periodo m_periodo;
    QString m_pastaFotos;
};

/// A session on company `codigo` of the program folder, as the window opens it after the login; for
/// headless commands and the demonstration data.
Resultado<std::unique_ptr<Sessao>> abrirSessao(const Caminhos& caminhos, const QString& codigo,
                                               NivelOperador nivel = NivelOperador::Supervisor);

} // namespace cronvel
