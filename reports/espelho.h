#pragma once

#include "documento.h"
#include "funcionarioimpresso.h"

#include "calc/execucao.h"

#include "core/sessao.h"
#include "core/tratamentos.h"
#include "core/storage/banco.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace cronvel::relatorios {

/// The duration columns the ESPELHO row turns on for the monthly mirror.
struct OpcoesEspelho {
    bool trabalhado = true;   ///< Espelho_trab: "HT"
    bool noturno = true;      ///< Espelho_trabAdN: "AN"
    bool extra = true;        ///< Espelho_extra: "EX"
    bool extraNoturno = true; ///< Espelho_extraAdN: "EN"
    bool falta = true;        ///< Espelho_falta: "FA"
    bool atraso = true;       ///< Espelho_atraso: the delay column of the general hours total
};

/// The ESPELHO row of the company; every column on when the table has no row.
OpcoesEspelho lerOpcoesEspelho(const storage::Banco& empresa);

/// The choices of the run window that shape the printed mirror.
struct ApresentacaoEspelho {
    bool umPorFolha = true; ///< "Um por Folha"
    bool resumo = true;     ///< "Exibir resumo/assinatura"
    bool diferenca = true;  ///< "Diferença (Extra - Falta)"
    QString mensagem;       ///< [MENSAGEM] RELATORIO, printed above the signature
    /// Lines other rooms add to an employee's summary (the hour bank): caption and value, by matrícula.
    QHash<QString, QList<QPair<QString, QString>>> resumoAdicional;
};

/// One employee of the mirror: the TBTEMP rows of its dates and its TOTAIS row.
struct SecaoEspelho {
    FuncionarioImpresso funcionario;
    QList<storage::Registro> dias;
    storage::Registro totais;
};

/// Everything the mirror prints.
struct DadosEspelho {
    CabecalhoEmpresa empresa;
    QString inicio; ///< the period as typed
    QString fim;
    QList<SecaoEspelho> secoes;
    /// The days whose marks a person treated, by chaveDia (the run's): their disregarded originals are
    /// listed under the day line and the page carries the legend of the marks.
    QHash<QString, DiaTratado> tratados;
};

/// The line under a treated day: "Desconsideradas: " and each disregarded original with its reason in
/// brackets ("13:00 (Marcação indevida)"), separated by "; "; empty when the day disregarded none.
QString textoDesconsideradas(const DiaTratado& dia);

/// Whether any of `dias` of the employee `matricula` shows a treated mark: a disregarded original of the
/// day, or an inserted punch of the day or of the day after (which may close the day's night).
bool mostraTratamento(const QHash<QString, DiaTratado>& tratados, const QString& matricula,
                      const QList<QDate>& dias);

/// Reads TBTEMP in its order, one section per employee, joined to the employee register by number.
Resultado<QList<SecaoEspelho>> lerSecoesEspelho(const storage::Banco& empresa, const storage::Banco& temp);

/// The title line of the mirror: "C A R T Ã O  D E  P O N T O  -  Período: " start " a " end.
QString tituloEspelho(const QString& inicio, const QString& fim);
/// "Dom", "Seg", ... of a date.
QString abreviaturaDia(const QDate& data);

/// The monthly mirror ("Espelho de ponto mensal"), landscape.
Documento montarEspelho(const DadosEspelho& dados, const OpcoesEspelho& opcoes, const ApresentacaoEspelho& apresentacao);

/// "Permitir" of the analytic mirror: each marked item leaves its total out of the summary.
struct PermitirAnalitico {
    bool trabalho = false;     ///< "Lançar trabalho": HT
    bool falta = false;        ///< "Lançar H. Falta": FA
    bool extras = false;       ///< "Lançar H. Extras": EX
    bool noturno = false;      ///< "Lançar Ad. Not": AN
    bool extraNoturno = false; ///< "Lançar Ext. Not": EN
};

/// The mirror a labour inspection asks for ("Espelho de ponto - Portaria 671"): the monthly mirror's
/// day lines, whose marks carry their treatment, with the employer's CNPJ/CPF, the employee's CPF,
/// admission and function, the contractual schedule, the worked hours of each day (whatever the ESPELHO
/// options say) and of the period, and the date and time it was issued (`emitidoEm`).
Documento montarEspelho671(const DadosEspelho& dados, const OpcoesEspelho& opcoes,
                           const ApresentacaoEspelho& apresentacao, const QDateTime& emitidoEm);

/// The employer's identification as the mirror of Portaria 671 prints it: "CPF:" and the CPF when the
/// register holds 11 digits, else "CNPJ:" and the CNPJ (texts that are neither stay as typed).
QPair<QString, QString> identificacaoEmpregador(const QString& cgc);
/// The employee's PISCPF: "CPF:" and the formatted CPF when it is one, else "PIS/CPF:" and the digits.
QPair<QString, QString> identificacaoTrabalhador(const QString& pisCpf);

/// The analytic mirror ("Espelho de ponto analítico"): the layout of the monthly mirror with every duration
/// column whatever the mirror options say, and the summary without the totals `permitir` marks.
Documento montarEspelhoAnalitico(const DadosEspelho& dados, const PermitirAnalitico& permitir,
                                 const ApresentacaoEspelho& apresentacao);

/// What the mirror prints of the run just finished: TBTEMP of the session's TEMP folder and the company's
/// heading.
Resultado<DadosEspelho> lerDadosEspelho(const Sessao& sessao, const calc::ExecucaoRelatorio& execucao);

/// The monthly mirror of the run just finished: TBTEMP of the session's TEMP folder, the company's
/// heading and the ESPELHO options.
Resultado<Documento> montarEspelhoDaExecucao(const Sessao& sessao, const calc::ExecucaoRelatorio& execucao,
                                             const ApresentacaoEspelho& apresentacao);

} // namespace cronvel::relatorios
