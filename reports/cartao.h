#pragma once

#include "documento.h"
#include "funcionarioimpresso.h"

#include "calc/cartao.h"

#include "core/sessao.h"

#include <QList>
#include <QString>

namespace cronvel::relatorios {

/// One employee of the time card: the heading fields and the rows of the card in date order.
struct SecaoCartao {
    FuncionarioImpresso funcionario;
    QList<calc::LinhaCartao> linhas;
};

/// Everything the time card prints.
struct DadosCartao {
    CabecalhoEmpresa empresa;
    QString inicio; ///< the period as typed
    QString fim;
    QList<SecaoCartao> secoes;
    /// The days whose marks a person treated, by chaveDia: their disregarded originals are listed under
    /// the day and the page carries the legend of the marks.
    QHash<QString, DiaTratado> tratados;
};

/// The time card ("Cartão de ponto"), portrait, one employee per page: the company and the title on
/// every page, the employee's heading and schedule, per date the punches under "PERIODO 1",
/// "PERIODO 2" and "EXTRAS", and a signature line.
Documento montarCartao(const DadosCartao& dados);

/// The time card of the run just finished, with the company's heading and each printed employee's
/// heading read from the company.
Documento montarCartaoDaExecucao(const Sessao& sessao, const calc::ExecucaoCartao& execucao);

} // namespace cronvel::relatorios
