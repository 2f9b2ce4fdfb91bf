/*
 * Finds the closing in force, checks dates against it, closes a period and reopens one, all over
 * the FECHAMENTOS table. The closing in force is the latest row not marked REABERTO; the readers
 * `dataFechamento`, `conferirPeriodoAberto` and `primeiroDiaAberto` all go through `vigente`.
 * Closing inserts a row and reopening only marks the current row as reopened, so the earlier row
 * holds again. Both writers take the company's write lock before they read the current closing,
 * then write the FECHAMENTOS change and its trail entry in one transaction, confirmed only when
 * both succeed.
 */
#include "fechamento.h"

#include "datas.h"
#include "travaescrita.h"

namespace cronvel {

using storage::Banco;
using storage::Gravacao;

namespace {

const QString FECHAMENTOS = QStringLiteral("FECHAMENTOS");

/// The closing in force: the latest one not reopened (rowid 0 when none).
struct FechamentoVigente {
    qint64 rowid = 0;
    QDate ate;
};

// Rows with a NULL REABERTO count as not reopened. Ordering by ATE and then by rowid picks the
// latest date, and between two rows of the same date the later row.
Resultado<FechamentoVigente> vigente(const Banco& banco) {
    const auto linhas = banco.consulta(
        FECHAMENTOS,
        QStringLiteral("SELECT rowid, ATE FROM FECHAMENTOS WHERE REABERTO IS NULL OR REABERTO = :nao "
                       "ORDER BY ATE DESC, rowid DESC LIMIT 1"),
        {{QStringLiteral("nao"), false}});
    if (!linhas)
        return Resultado<FechamentoVigente>::falha(linhas.erro());
    // No closing gives rowid 0 and a null date; `diaFechado` treats a null date as closing
    // nothing.
    if (linhas.valor().isEmpty())
        return FechamentoVigente{};
    const auto& r = linhas.valor().first();
    return FechamentoVigente{r.rowid(), r.data(QStringLiteral("ATE"))};
}

} // namespace

Resultado<QDate> dataFechamento(const Banco& banco) {
    const auto atual = vigente(banco);
    if (!atual)
        return Resultado<QDate>::falha(atual.erro());
    return atual.valor().ate;
}

QString mensagemPeriodoFechado(const QDate& fechamento) {
    return QStringLiteral("Período fechado até %1: marcações, observações e horários até essa data não podem "
                          "ser alterados. Peça ao supervisor que reabra o período.")
        .arg(textoData(fechamento));
}

QString mensagemMarcacoesEmPeriodoFechado(int quantidade, const QDate& fechamento) {
    return QStringLiteral("%1 marcação(ões) com data no período fechado até %2 foram recusadas: ficam guardadas "
                          "nas marcações originais, mas não entram nos pontos.")
        .arg(quantidade)
        .arg(textoData(fechamento));
}

QString avisoLimpezaAposFechamento(const QDate& fechamento) {
    return QStringLiteral("Marcações, observações e horários até %1 (período fechado) não foram alterados.")
        .arg(textoData(fechamento));
}

Status conferirPeriodoAberto(const Banco& banco, const QDate& dia) {
    const auto fechamento = dataFechamento(banco);
    if (!fechamento)
        return Status::falha(fechamento.erro());
    if (diaFechado(fechamento.valor(), dia))
        return Status::falha(mensagemPeriodoFechado(fechamento.valor()));
    return {};
}

Resultado<QDate> primeiroDiaAberto(const Banco& banco) {
    const auto fechamento = dataFechamento(banco);
    if (!fechamento)
        return fechamento;
    // A closing through 2024-03-31 gives 2024-04-01; a null closing stays null rather than
    // becoming a day.
    return fechamento.valor().isValid() ? fechamento.valor().addDays(1) : QDate();
}

Status fecharPeriodo(Banco& banco, const QDate& ate, const Autor& autor, const QDate& hoje) {
    if (!ate.isValid())
        return Status::falha(mensagemDataInvalida());
    // Closing through today itself is accepted; only a later date is refused.
    if (ate > hoje)
        return Status::falha(QStringLiteral("Não é possível fechar um período que ainda não terminou (%1).")
                                 .arg(textoData(ate)));
    // A batch write that found the period open must finish before it closes, and none may start meanwhile.
    const auto trava = TravaEscrita::daEmpresa(banco);
    if (!trava)
        return Status::falha(trava.erro());
    // Read only after the lock is taken, so the check below compares against any closing written
    // before it.
    const auto atual = dataFechamento(banco);
    if (!atual)
        return Status::falha(atual.erro());
    // With a closing through 31 March, closing through 31 March or 15 March is refused and 1 April
    // is accepted.
    if (atual.valor().isValid() && ate <= atual.valor())
        return Status::falha(QStringLiteral("O período já está fechado até %1.").arg(textoData(atual.valor())));

    storage::Transacao transacao(banco);
    const Gravacao g = banco.inserir(FECHAMENTOS, {{QStringLiteral("ATE"), ate},
                                                   {QStringLiteral("DATAHORA"), QDateTime::currentDateTime()},
                                                   {QStringLiteral("REABERTO"), false}});
    // Returning here skips `confirmar`, so neither the FECHAMENTOS row nor the trail entry is
    // confirmed.
    if (!g.ok())
        return Status::falha(g.mensagem);
    // The trail entry carries the closing date with an empty first field, typed as a closing.
    if (Status s = registrarTratamentos(banco, autor, {{QString(), ate, {}, {}, TipoTratamento::Fechamento, {}}}); !s)
        return s;
    if (!transacao.confirmar())
        return Status::falha(transacao.erro());
    return {};
}

Status reabrirPeriodo(Banco& banco, const QString& motivo, const Autor& autor) {
    if (motivo.trimmed().isEmpty())
        return Status::falha(QStringLiteral("Informe o motivo da reabertura do período."));
    const auto trava = TravaEscrita::daEmpresa(banco);
    if (!trava)
        return Status::falha(trava.erro());
    // `vigente` is used instead of `dataFechamento` because the rowid of the row to mark is
    // needed.
    const auto atual = vigente(banco);
    if (!atual)
        return Status::falha(atual.erro());
    if (atual.valor().rowid == 0)
        return Status::falha(QStringLiteral("Nenhum período está fechado."));

    storage::Transacao transacao(banco);
    // The row is kept and only flagged. The next `vigente` then passes over it to the latest row
    // still in force, or to none.
    const Gravacao g = banco.editar(FECHAMENTOS, atual.valor().rowid, {{QStringLiteral("REABERTO"), true}});
    if (!g.ok())
        return Status::falha(g.mensagem);
    // The trail keeps the date that was reopened and the trimmed reason.
    const Tratamento reabertura{QString(), atual.valor().ate, {}, {}, TipoTratamento::Reabertura, motivo.trimmed()};
    if (Status s = registrarTratamentos(banco, autor, {reabertura}); !s)
        return s;
    if (!transacao.confirmar())
        return Status::falha(transacao.erro());
    return {};
}

} // namespace cronvel
