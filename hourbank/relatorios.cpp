/*
 * Builds each hour-bank employee's statement for a period, then lays the statements out as the
 * analytic and total reports and as CSV text. lerBancoDoPeriodo does all the reading. For each
 * employee with the bank on, it replays the ledger up to the period's end and splits it into an
 * opening balance, the period's dated rows and totals. resumoDoEspelho, the two report builders
 * and the two CSV writers only format that list, with times written as signed "hhh:mm" by
 * textoMinutos.
 */
#include "relatorios.h"

#include "core/datas.h"

#include <algorithm>

namespace cronvel::hourbank {

using relatorios::Alinhamento;
using relatorios::Coluna;

namespace {

QString textoOuTraco(int minutos) {
    // Zero prints as a dash, so dates without a given movement stand apart in the analytic report.
    return minutos == 0 ? QStringLiteral("    -") : textoMinutos(minutos);
}

QString pagoOuDescontado(const MovimentoDia& m) {
    // The Pago column holds either value: a discount takes precedence and is marked " desc.",
    // otherwise the payout shows, or a dash when it is zero.
    return m.descontado ? textoMinutos(m.descontado) + QStringLiteral(" desc.") : textoOuTraco(m.pago);
}

QString limpo(QString texto) {
    // A semicolon inside text would add a CSV field, so each one becomes a comma.
    return texto.replace(QLatin1Char(';'), QLatin1Char(','));
}

} // namespace

QString textoMinutos(int minutos) {
    // Unlike textoSaldo, the value keeps its sign and is not capped: -75 gives "-001:15", and
    // 60000 gives "1000:00".
    const int absoluto = std::abs(minutos);
    return (minutos < 0 ? QStringLiteral("-") : QString()) + QStringLiteral("%1:%2")
                                                                 .arg(absoluto / 60, 3, 10, QLatin1Char('0'))
                                                                 .arg(absoluto % 60, 2, 10, QLatin1Char('0'));
}

Resultado<QList<BancoFuncionario>> lerBancoDoPeriodo(storage::Banco& empresa, const QDate& de,
                                                     const QDate& ate, const QString& matricula) {
    using R = Resultado<QList<BancoFuncionario>>;
    QString sql = QStringLiteral("SELECT DES_DOCTO, NOM_USER, PARAMETRO FROM ARQUIVO");
    QVariantMap p;
    // An empty matrícula reads every employee, in name order.
    if (!matricula.isEmpty()) {
        sql += QStringLiteral(" WHERE DES_DOCTO = :m");
        p.insert(QStringLiteral("m"), matricula);
    }
    const auto funcionarios =
        empresa.consulta(QStringLiteral("ARQUIVO"), sql + QStringLiteral(" ORDER BY NOM_USER"), p);
    if (!funcionarios)
        return R::falha(funcionarios.erro());
    LivroBanco livro(empresa);
    QList<BancoFuncionario> r;
    for (const storage::Registro& f : funcionarios.valor()) {
        // Rules are read from each employee's parameter set; a failure for any employee ends the
        // whole read with that error.
        const auto regra = livro.regra(f.texto(QStringLiteral("PARAMETRO")));
        if (!regra)
            return R::falha(regra.erro());
        // Employees whose rule is off get no statement at all.
        if (!regra->ativo)
            continue;
        BancoFuncionario b;
        b.matricula = f.texto(QStringLiteral("DES_DOCTO"));
        b.nome = f.texto(QStringLiteral("NOM_USER"));
        const auto movimentos = livro.movimentos(b.matricula, ate);
        if (!movimentos)
            return R::falha(movimentos.erro());
        // Both the read and the replay stop at `ate`, so rows after the period never enter the
        // balances.
        const QList<MovimentoDia> reproduzidos = reproduzir(regra.valor(), movimentos.valor(), ate);
        // A second ledger is fed the replayed rows again, added expiry rows included, so the lots
        // still open at `ate` can then be asked what falls due next.
        Razao razao(regra->validadeMeses);
        for (MovimentoDia m : reproduzidos) {
            razao.lancar(m);
            // Rows before `de` only carry the balance: the last one's saldo becomes the opening
            // balance, which stays 0 when there is none.
            if (m.data < de) {
                b.saldoInicial = m.saldo;
                continue;
            }
            // Positive adjustments and closing discounts count as credits. Uncovered debit, days
            // off, negative adjustments, payouts and expiries count as debits. Together these are
            // the same parts that make up each row's liquido.
            b.creditos += m.credito + std::max(0, m.ajuste) + m.descontado;
            b.debitos += m.debitoDescoberto() + m.folga + std::max(0, -m.ajuste) + m.pago + m.vencido;
            b.dias << m;
        }
        razao.vencerAte(ate);
        // A period with no rows keeps the opening balance as its closing balance.
        b.saldoFinal = b.dias.isEmpty() ? b.saldoInicial : b.dias.last().saldo;
        // Counts credit falling due within diasAVencer days after the period's end, with `ate`
        // itself excluded.
        b.aVencer = razao.vencendoEntre(ate.addDays(1), ate.addDays(diasAVencer));
        r << b;
    }
    return r;
}

Resultado<QHash<QString, QList<QPair<QString, QString>>>> resumoDoEspelho(storage::Banco& empresa,
                                                                          const QDate& de, const QDate& ate) {
    using R = Resultado<QHash<QString, QList<QPair<QString, QString>>>>;
    // Each employee's summary is four label and value pairs keyed by matrícula; employees without
    // the bank get no entry.
    const auto funcionarios = lerBancoDoPeriodo(empresa, de, ate);
    if (!funcionarios)
        return R::falha(funcionarios.erro());
    QHash<QString, QList<QPair<QString, QString>>> r;
    for (const BancoFuncionario& f : funcionarios.valor())
        r.insert(f.matricula,
                 {{QStringLiteral("BH  -  Banco de horas: saldo anterior"), textoMinutos(f.saldoInicial)},
                  {QStringLiteral("BH  -  Créditos no período"), textoMinutos(f.creditos)},
                  {QStringLiteral("BH  -  Débitos no período"), textoMinutos(f.debitos)},
                  {QStringLiteral("BH  -  Saldo do banco de horas"), textoMinutos(f.saldoFinal)}});
    return r;
}

relatorios::Documento montarBancoAnalitico(const CabecalhoEmpresa& empresa, const QString& periodo,
                                           const QList<BancoFuncionario>& funcionarios,
                                           const QDateTime& emitidoEm) {
    const relatorios::CabecalhoRelatorio cabecalho{QStringLiteral("Banco de horas - Analítico"),
                                                   empresa.razao, emitidoEm, periodo};
    const QList<Coluna> colunas{{QStringLiteral("Data"), 24},
                                {QStringLiteral("Crédito"), 20, Alinhamento::Direita},
                                {QStringLiteral("Débito"), 20, Alinhamento::Direita},
                                {QStringLiteral("Ajuste"), 20, Alinhamento::Direita},
                                {QStringLiteral("Folga"), 20, Alinhamento::Direita},
                                {QStringLiteral("Vencido"), 20, Alinhamento::Direita},
                                {QStringLiteral("Pago"), 26, Alinhamento::Direita},
                                {QStringLiteral("Saldo"), 22, Alinhamento::Direita},
                                {QStringLiteral("Motivo"), 105}};
    QList<QStringList> linhas;
    for (const BancoFuncionario& f : funcionarios) {
        // Each employee block is a one-cell heading row, the opening balance in the Saldo column,
        // the dated rows, the closing balance, an optional to-expire line, and an empty row as
        // separator.
        linhas << QStringList{QStringLiteral("%1 - %2").arg(f.matricula, f.nome)};
        linhas << QStringList{QStringLiteral("Saldo anterior"), {}, {}, {}, {}, {}, {},
                              textoMinutos(f.saldoInicial)};
        for (const MovimentoDia& m : f.dias)
            linhas << QStringList{textoData(m.data),      textoOuTraco(m.credito), textoOuTraco(m.debito),
                                  textoOuTraco(m.ajuste), textoOuTraco(m.folga),   textoOuTraco(m.vencido),
                                  pagoOuDescontado(m),    textoMinutos(m.saldo),   m.motivo};
        linhas << QStringList{QStringLiteral("Saldo final"), {}, {}, {}, {}, {}, {},
                              textoMinutos(f.saldoFinal)};
        // The to-expire line appears only when some credit falls due in that window.
        if (f.aVencer > 0)
            linhas << QStringList{
                QStringLiteral("A vencer em %1 dias: %2").arg(diasAVencer).arg(textoMinutos(f.aVencer))};
        linhas << QStringList{};
    }
    return relatorios::montarListagem(cabecalho, relatorios::Orientacao::Paisagem, colunas, linhas);
}

relatorios::Documento montarBancoTotal(const CabecalhoEmpresa& empresa, const QString& periodo,
                                       const QList<BancoFuncionario>& funcionarios,
                                       const QDateTime& emitidoEm) {
    const relatorios::CabecalhoRelatorio cabecalho{QStringLiteral("Banco de horas - Total geral"),
                                                   empresa.razao, emitidoEm, periodo};
    const QList<Coluna> colunas{{QStringLiteral("Funcionário"), 80},
                                {QStringLiteral("Matrícula"), 25},
                                {QStringLiteral("Saldo anterior"), 30, Alinhamento::Direita},
                                {QStringLiteral("Créditos"), 25, Alinhamento::Direita},
                                {QStringLiteral("Débitos"), 25, Alinhamento::Direita},
                                {QStringLiteral("Saldo"), 25, Alinhamento::Direita},
                                {QStringLiteral("Situação"), 20}};
    QList<QStringList> linhas;
    // A BancoFuncionario serves as the accumulator; only its four balance fields are summed.
    BancoFuncionario total;
    for (const BancoFuncionario& f : funcionarios) {
        // A zero balance is listed as Credor.
        linhas << QStringList{f.nome,
                              f.matricula,
                              textoMinutos(f.saldoInicial),
                              textoMinutos(f.creditos),
                              textoMinutos(f.debitos),
                              textoMinutos(f.saldoFinal),
                              f.saldoFinal < 0 ? QStringLiteral("Devedor") : QStringLiteral("Credor")};
        total.saldoInicial += f.saldoInicial;
        total.creditos += f.creditos;
        total.debitos += f.debitos;
        total.saldoFinal += f.saldoFinal;
    }
    // The company total row has no matrícula and no situation.
    linhas << QStringList{QStringLiteral("Total da empresa"), {},
                          textoMinutos(total.saldoInicial),   textoMinutos(total.creditos),
                          textoMinutos(total.debitos),        textoMinutos(total.saldoFinal)};
    return relatorios::montarListagem(cabecalho, relatorios::Orientacao::Paisagem, colunas, linhas);
}

QString csvBancoAnalitico(const QList<BancoFuncionario>& funcionarios) {
    // The header names twelve columns, and every row keeps that count. The opening balance row
    // leaves the date and movement fields empty and carries "Saldo anterior" in Motivo.
    QString texto =
        QStringLiteral("Matricula;Nome;Data;Credito;Debito;Ajuste;Folga;Vencido;Pago;Descontado;Saldo;"
                       "Motivo\n");
    for (const BancoFuncionario& f : funcionarios) {
        texto += QStringLiteral("%1;%2;;;;;;;;;%3;Saldo anterior\n")
                     .arg(f.matricula, limpo(f.nome), textoMinutos(f.saldoInicial));
        for (const MovimentoDia& m : f.dias) {
            QStringList campos{f.matricula, limpo(f.nome), textoData(m.data)};
            // Every movement is written, zeros as "000:00", with payout and discount in separate
            // columns, unlike the printed report.
            for (int minutos :
                 {m.credito, m.debito, m.ajuste, m.folga, m.vencido, m.pago, m.descontado, m.saldo})
                campos << textoMinutos(minutos);
            campos << limpo(m.motivo);
            texto += campos.join(QLatin1Char(';')) + QLatin1Char('\n');
        }
    }
    return texto;
}

QString csvBancoTotal(const QList<BancoFuncionario>& funcionarios) {
    // Situacao here holds situacaoSaldo's "C" or "D" rather than the printed report's words.
    QString texto = QStringLiteral("Matricula;Nome;SaldoAnterior;Creditos;Debitos;Saldo;Situacao\n");
    for (const BancoFuncionario& f : funcionarios)
        texto += QStringList{f.matricula,
                             limpo(f.nome),
                             textoMinutos(f.saldoInicial),
                             textoMinutos(f.creditos),
                             textoMinutos(f.debitos),
                             textoMinutos(f.saldoFinal),
                             situacaoSaldo(f.saldoFinal)}
                     .join(QLatin1Char(';')) +
                 QLatin1Char('\n');
    return texto;
}

} // namespace cronvel::hourbank
