/*
 * Closes and reopens bank months. fecharMes picks the employees whose parameter set has the bank
 * on, works out the span of dates their months cover, and runs the report for that span through an
 * ApuracaoBanco so DIABANCO is up to date. Then, holding the write lock and inside a transaction,
 * it closes each employee's month and keeps a per-employee refusal when the month was already
 * closed. reabrirMes undoes each employee's latest closing of the month, restores the balance of
 * the closing before it, and records a reopening treatment. It does all of this in one
 * transaction.
 */
#include "fechamento.h"

#include "apuracao.h"

#include "calc/execucao.h"
#include "core/datas.h"
#include "core/fechamento.h"
#include "core/travaescrita.h"

#include <QMap>

#include <algorithm>
#include <optional>

namespace cronvel::hourbank {

using storage::Registro;

// An empty matricula means every employee; otherwise only that employee is closed, and it must
// exist.
Resultado<QList<FechamentoFuncionario>> fecharMes(storage::Banco& empresa, storage::Banco& temp,
                                                  const MesBanco& mes, const QDateTime& agora,
                                                  Dialogo& dialogo, const QString& matricula) {
    using R = Resultado<QList<FechamentoFuncionario>>;
    LivroBanco livro(empresa);
    QString sql = QStringLiteral("SELECT DES_DOCTO, NOM_USER, PARAMETRO, ATIVO FROM ARQUIVO");
    QVariantMap p;
    if (!matricula.isEmpty()) {
        sql += QStringLiteral(" WHERE DES_DOCTO = :m");
        p.insert(QStringLiteral("m"), matricula);
    }
    const auto funcionarios =
        empresa.consulta(QStringLiteral("ARQUIVO"), sql + QStringLiteral(" ORDER BY DES_DOCTO"), p);
    if (!funcionarios)
        return R::falha(funcionarios.erro());
    if (!matricula.isEmpty() && funcionarios->isEmpty())
        return R::falha(mensagemFuncionarioNaoEncontrado(matricula));

    struct ComBanco {
        QString matricula;
        QString nome;
        RegraBanco regra;
    };
    QList<ComBanco> comBanco;
    QDate de;
    QDate ate;
    bool algumAtivo = false;
    for (const Registro& f : funcionarios.valor()) {
        const auto regra = livro.regra(f.texto(QStringLiteral("PARAMETRO")));
        // A failure to read any one employee's rule stops the whole closing.
        if (!regra)
            return R::falha(regra.erro());
        if (!regra->ativo)
            continue;
        comBanco.append(
            {f.texto(QStringLiteral("DES_DOCTO")), f.texto(QStringLiteral("NOM_USER")), regra.valor()});
        // The report is run again only when at least one employee with the bank is flagged ATIVO.
        algumAtivo = algumAtivo || f.flag(QStringLiteral("ATIVO"));
        const QDate inicio = inicioDoMes(mes, regra->diaFechamento);
        const QDate fim = fimDoMes(mes, regra->diaFechamento);
        // Rules with different closing days cover different dates for the same month. de and ate
        // span all of them, from the earliest start to the latest end.
        de = de.isValid() ? std::min(de, inicio) : inicio;
        ate = ate.isValid() ? std::max(ate, fim) : fim;
    }
    if (comBanco.isEmpty())
        return R::falha(mensagemSemBanco());

    // The month's dates computed again, so that the closing sees every punch and observation as they are.
    if (algumAtivo) {
        // The listener takes its own lock and transaction during the run, and its concluir
        // releases that lock before the lock below is taken.
        ApuracaoBanco ouvinte(empresa, dialogo);
        calc::OpcoesExecucao opcoes;
        opcoes.inicio = textoData(de);
        opcoes.fim = textoData(ate);
        opcoes.selecao.matricula = matricula;
        // Inactive employees are included so that their months also see recomputed dates.
        opcoes.selecao.incluirInativo = true;
        opcoes.ouvinte = &ouvinte;
        const calc::ExecucaoRelatorio execucao = calc::executarRelatorio(empresa, temp, opcoes, dialogo);
        if (!execucao.concluido())
            return R::falha(
                QStringLiteral("O fechamento do banco de horas foi interrompido: o cálculo do mês não "
                               "terminou."));
    }

    // The lock is taken only after the report run has finished.
    const auto trava = TravaEscrita::daEmpresa(empresa);
    if (!trava)
        return R::falha(trava.erro());
    storage::Transacao transacao(empresa);
    LivroBanco lote(empresa);
    if (Status s = lote.prepararLote(ate); !s)
        return R::falha(s.erro());
    QList<FechamentoFuncionario> resultado;
    bool algumFechado = false;
    for (const ComBanco& f : comBanco) {
        FechamentoFuncionario r{f.matricula, f.nome, {}, {}};
        // A month that is already closed is kept as that employee's refusal; any other error
        // aborts the closing.
        const auto fechados = lote.fechar(f.matricula, f.regra, mes, agora);
        if (fechados) {
            r.meses = fechados.valor();
            algumFechado = true;
        } else if (fechados.erro() == mensagemMesFechado(mes)) {
            r.recusa = fechados.erro();
        } else {
            return R::falha(fechados.erro());
        }
        resultado << r;
    }
    // When every employee refused, nothing is confirmed and the refusal message is returned.
    if (!algumFechado)
        return R::falha(mensagemMesFechado(mes));
    if (!transacao.confirmar())
        return R::falha(QStringLiteral("Não foi possível gravar o fechamento do banco de horas: %1")
                            .arg(transacao.erro()));
    return resultado;
}

Resultado<QStringList> reabrirMes(storage::Banco& empresa, const MesBanco& mes, const QString& motivo,
                                  const Autor& autor, const QString& matricula) {
    using R = Resultado<QStringList>;
    // A blank reason fails before the lock or any query.
    if (motivo.trimmed().isEmpty())
        return R::falha(mensagemSemMotivoReabertura());
    const auto trava = TravaEscrita::daEmpresa(empresa);
    if (!trava)
        return R::falha(trava.erro());
    // A bank month inside the company's closed period stays closed with it: its payout was exported.
    const auto fechamento = dataFechamento(empresa);
    if (!fechamento)
        return R::falha(fechamento.erro());
    QString sql =
        QStringLiteral("SELECT rowid, MATRICULA, PERIODO, SALDO, SITUACAO, INICIO, FIM FROM BHORAS");
    QVariantMap p;
    if (!matricula.isEmpty()) {
        sql += QStringLiteral(" WHERE MATRICULA = :m");
        p.insert(QStringLiteral("m"), matricula);
    }
    const auto linhas =
        empresa.consulta(QStringLiteral("BHORAS"), sql + QStringLiteral(" ORDER BY MATRICULA, PERIODO"), p);
    if (!linhas)
        return R::falha(linhas.erro());
    // Each employee's closings in month order: the month reopens where it is the last one.
    QMap<QString, QList<Registro>> porFuncionario;
    for (const Registro& l : linhas.valor())
        porFuncionario[l.texto(QStringLiteral("MATRICULA"))] << l;

    storage::Transacao transacao(empresa);
    LivroBanco livro(empresa);
    QStringList reabertos;
    std::optional<MesBanco> posterior;
    for (auto it = porFuncionario.cbegin(); it != porFuncionario.cend(); ++it) {
        const QList<Registro>& meses = it.value();
        const Registro& ultimo = meses.last();
        const MesBanco mesUltimo = lerMesBanco(ultimo.texto(QStringLiteral("PERIODO")));
        // When the month is closed for an employee but a later month is closed after it, the
        // latest such month is kept to explain the refusal.
        if (mesUltimo != mes) {
            const bool temOMes = std::any_of(meses.cbegin(), meses.cend(), [&](const Registro& r) {
                return lerMesBanco(r.texto(QStringLiteral("PERIODO"))) == mes;
            });
            if (temOMes && (!posterior || mesUltimo > *posterior))
                posterior = mesUltimo;
            continue;
        }
        // One closing inside the company's closed period fails the whole reopening, including
        // employees already handled, because the transaction is never confirmed.
        if (diaFechado(fechamento.valor(), ultimo.data(QStringLiteral("FIM"))))
            return R::falha(mensagemPeriodoFechado(fechamento.valor()));
        const QString& m = it.key();
        if (Status s = livro.desfazerFechamento(m, ultimo.data(QStringLiteral("INICIO")),
                                                ultimo.data(QStringLiteral("FIM")));
            !s)
            return R::falha(s.erro());
        if (const auto g = empresa.excluir(QStringLiteral("BHORAS"), ultimo.rowid()); !g.ok())
            return R::falha(g.mensagem);
        // With no earlier closing, balance, status and date become null.
        QVariantMap saldo{{QStringLiteral("saldo"), QVariant()},
                          {QStringLiteral("situacao"), QVariant()},
                          {QStringLiteral("data"), QVariant()},
                          {QStringLiteral("m"), m}};
        if (meses.size() > 1) {
            const Registro& anterior = meses.at(meses.size() - 2);
            saldo[QStringLiteral("saldo")] = anterior.texto(QStringLiteral("SALDO"));
            saldo[QStringLiteral("situacao")] = anterior.texto(QStringLiteral("SITUACAO"));
            saldo[QStringLiteral("data")] = anterior.data(QStringLiteral("FIM"));
        }
        const auto g = empresa.executa(
            QStringLiteral("ARQUIVO"),
            QStringLiteral(
                "UPDATE ARQUIVO SET SALDOATUAL = :saldo, SITUACAO = :situacao, DATAULTIMOSALDO = :data "
                "WHERE DES_DOCTO = :m"),
            saldo);
        if (!g.ok())
            return R::falha(g.mensagem);
        // The treatment is dated at the end of the closing it undoes.
        const Tratamento reabertura{
            m,  ultimo.data(QStringLiteral("FIM")), {},
            {}, TipoTratamento::Reabertura,         motivoReaberturaBanco(mes, motivo)};
        if (Status s = registrarTratamentos(empresa, autor, {reabertura}); !s)
            return R::falha(s.erro());
        reabertos << m;
    }
    // When nothing was reopened, the message names the later closed month if one was found;
    // otherwise it says the month is not closed.
    if (reabertos.isEmpty())
        return R::falha(posterior ? mensagemReabrirPosterior(mes, *posterior) : mensagemMesNaoFechado(mes));
    if (!transacao.confirmar())
        return R::falha(QStringLiteral("Não foi possível gravar a reabertura do banco de horas: %1")
                            .arg(transacao.erro()));
    return reabertos;
}

} // namespace cronvel::hourbank
