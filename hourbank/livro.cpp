/*
 * Reads and writes an employee's hour bank ledger: daily rows in DIABANCO, closed months in BHORAS
 * and the current balance in ARQUIVO, with parameter sets from PARAMETR cached by code. Manual
 * entries (lancarAjuste, lancarFolga) and computed days (gravarApuracao) all pass through
 * gravarLinha, which deletes, edits or inserts a row. prepararLote switches to batch mode: it
 * loads rows up to a date and each employee's last closed end, and later inserts use prepared
 * batch insertions. fechar reproduces the ledger month by month, writes expiries and payouts back
 * to the daily rows and records each month's totals.
 */
#include "livro.h"

#include <algorithm>

namespace cronvel::hourbank {

using storage::Registro;

namespace {

// Table names used by every query and write below.
const QString DIABANCO = QStringLiteral("DIABANCO");
const QString BHORAS = QStringLiteral("BHORAS");

Registro camposDoMovimento(const MovimentoDia& m) {
    // HORAS and SITUACAO both come from the net minutes, so a row's text balance and its sign stay
    // in step with its numbers. An invalid expiry is written as null.
    const int liquido = m.liquido();
    return Registro{
        {QStringLiteral("HORAS"), textoSaldo(liquido)},
        {QStringLiteral("SITUACAO"), situacaoSaldo(liquido)},
        {QStringLiteral("CREDITO"), m.credito},
        {QStringLiteral("DEBITO"), m.debito},
        {QStringLiteral("AJUSTE"), m.ajuste},
        {QStringLiteral("MOTIVO"), m.motivo},
        {QStringLiteral("FOLGA"), m.folga},
        {QStringLiteral("VENCIDO"), m.vencido},
        {QStringLiteral("PAGO"), m.pago},
        {QStringLiteral("DESCONTADO"), m.descontado},
        {QStringLiteral("VENCIMENTO"), m.vencimento.isValid() ? QVariant(m.vencimento) : QVariant()},
        {QStringLiteral("FAIXAS"), textoComposicao(m.composicao)}};
}

// Column order of the batch insert into DIABANCO, with MATRICULA and DATA first. The value list in
// gravarLinha must follow exactly this order.
const QStringList& camposDiabanco() {
    static const QStringList campos{
        QStringLiteral("MATRICULA"),  QStringLiteral("DATA"),    QStringLiteral("HORAS"),
        QStringLiteral("SITUACAO"),   QStringLiteral("CREDITO"), QStringLiteral("DEBITO"),
        QStringLiteral("AJUSTE"),     QStringLiteral("MOTIVO"),  QStringLiteral("FOLGA"),
        QStringLiteral("VENCIDO"),    QStringLiteral("PAGO"),    QStringLiteral("DESCONTADO"),
        QStringLiteral("VENCIMENTO"), QStringLiteral("FAIXAS")};
    return campos;
}

Status falhaDe(const storage::Gravacao& g) {
    // A failed write reports its message, or the field's name when the message is empty.
    return g.ok() ? Status() : Status::falha(g.mensagem.isEmpty() ? g.campo : g.mensagem);
}

/// The expiry of a date's own credit, known without the ledger: the credit plus a positive adjustment.
QDate vencimentoProprio(const MovimentoDia& m, int validadeMeses) {
    // Only positive minutes expire. Credit 0 with an adjustment of -30 gives 0 and no expiry.
    // Credit 0 with an adjustment of 45 gives an expiry validadeMeses months after the date.
    // Debits and rest days never set one.
    return m.credito + std::max(0, m.ajuste) > 0 ? m.data.addMonths(validadeMeses) : QDate();
}

// Rebuilds a month's totals from a BHORAS row. SALDO and SITUACAO, which repeat SALDOFINAL as
// text, are not read.
SaldoMes saldoDaLinha(const Registro& r) {
    SaldoMes s;
    s.mes = lerMesBanco(r.texto(QStringLiteral("PERIODO")));
    s.inicio = r.data(QStringLiteral("INICIO"));
    s.fim = r.data(QStringLiteral("FIM"));
    s.saldoInicial = r.inteiro(QStringLiteral("SALDOINICIAL"));
    s.creditos = r.inteiro(QStringLiteral("CREDITOS"));
    s.debitos = r.inteiro(QStringLiteral("DEBITOS"));
    s.ajustes = r.inteiro(QStringLiteral("AJUSTES"));
    s.folgas = r.inteiro(QStringLiteral("FOLGAS"));
    s.vencidos = r.inteiro(QStringLiteral("VENCIDOS"));
    s.pagos = r.inteiro(QStringLiteral("PAGOS"));
    s.descontados = r.inteiro(QStringLiteral("DESCONTADOS"));
    s.saldoFinal = r.inteiro(QStringLiteral("SALDOFINAL"));
    return s;
}

} // namespace

// rowid is read too, so the queries that feed this function select rowid. A row built elsewhere
// has rowid 0, which gravarLinha takes as not yet stored.
MovimentoDia movimentoDaLinha(const Registro& r) {
    MovimentoDia m;
    m.data = r.data(QStringLiteral("DATA"));
    m.credito = r.inteiro(QStringLiteral("CREDITO"));
    m.debito = r.inteiro(QStringLiteral("DEBITO"));
    m.ajuste = r.inteiro(QStringLiteral("AJUSTE"));
    m.motivo = r.texto(QStringLiteral("MOTIVO"));
    m.folga = r.inteiro(QStringLiteral("FOLGA"));
    m.vencido = r.inteiro(QStringLiteral("VENCIDO"));
    m.pago = r.inteiro(QStringLiteral("PAGO"));
    m.descontado = r.inteiro(QStringLiteral("DESCONTADO"));
    m.vencimento = r.data(QStringLiteral("VENCIMENTO"));
    m.composicao = lerComposicao(r.texto(QStringLiteral("FAIXAS")));
    m.rowid = r.rowid();
    return m;
}

Resultado<RegraBanco> LivroBanco::regra(const QString& codigo) {
    // Each code is read from PARAMETR once per LivroBanco. An unknown code caches a
    // default-constructed RegraBanco, while a failed query caches nothing and is tried again on
    // the next call.
    if (const auto it = m_regras.constFind(codigo); it != m_regras.cend())
        return *it;
    const auto linhas = m_banco.consulta(QStringLiteral("PARAMETR"),
                                         QStringLiteral("SELECT * FROM PARAMETR WHERE CODIGO = :codigo"),
                                         {{QStringLiteral("codigo"), codigo}});
    if (!linhas)
        return Resultado<RegraBanco>::falha(linhas.erro());
    const RegraBanco r = linhas->isEmpty() ? RegraBanco{} : lerRegraBanco(linhas->first());
    m_regras.insert(codigo, r);
    return r;
}

Resultado<RegraBanco> LivroBanco::regraDoFuncionario(const QString& matricula) {
    const auto linhas = m_banco.consulta(QStringLiteral("ARQUIVO"),
                                         QStringLiteral("SELECT PARAMETRO FROM ARQUIVO WHERE DES_DOCTO = :m"),
                                         {{QStringLiteral("m"), matricula}});
    if (!linhas)
        return Resultado<RegraBanco>::falha(linhas.erro());
    // An employee missing from ARQUIVO is a failure, not a default rule.
    if (linhas->isEmpty())
        return Resultado<RegraBanco>::falha(mensagemFuncionarioNaoEncontrado(matricula));
    return regra(linhas->first().texto(QStringLiteral("PARAMETRO")));
}

Resultado<QList<QPair<QString, QString>>> LivroBanco::funcionariosComBanco() {
    using R = Resultado<QList<QPair<QString, QString>>>;
    const auto linhas = m_banco.consulta(
        QStringLiteral("ARQUIVO"),
        QStringLiteral("SELECT DES_DOCTO, NOM_USER, PARAMETRO FROM ARQUIVO ORDER BY NOM_USER"));
    if (!linhas)
        return R::falha(linhas.erro());
    QList<QPair<QString, QString>> r;
    for (const Registro& l : linhas.valor()) {
        // Parameter sets repeat across employees, so the cache keeps this to one PARAMETR read per
        // code. A failure on any code fails the whole list, which holds (matrícula, name) pairs in
        // NOM_USER order.
        const auto regraDoSet = regra(l.texto(QStringLiteral("PARAMETRO")));
        if (!regraDoSet)
            return R::falha(regraDoSet.erro());
        if (regraDoSet->ativo)
            r.append({l.texto(QStringLiteral("DES_DOCTO")), l.texto(QStringLiteral("NOM_USER"))});
    }
    return r;
}

Status LivroBanco::prepararLote(const QDate& ate) {
    // Batch mode is set even when the date is invalid or a query fails. Later inserts still go
    // through InsercaoLote; only the cache is skipped.
    m_lote = true;
    if (!ate.isValid())
        return {};
    const auto linhas = m_banco.consulta(
        DIABANCO, QStringLiteral("SELECT rowid, * FROM DIABANCO WHERE DATA <= :ate ORDER BY MATRICULA, DATA"),
        {{QStringLiteral("ate"), ate}});
    if (!linhas)
        return Status::falha(linhas.erro());
    const auto fechados = m_banco.consulta(
        BHORAS, QStringLiteral("SELECT MATRICULA, MAX(FIM) AS FIM FROM BHORAS GROUP BY MATRICULA"));
    if (!fechados)
        return Status::falha(fechados.erro());
    // The old cache is cleared only after both queries succeeded, so a failure leaves it as it
    // was.
    m_movimentos.clear();
    m_fechados.clear();
    m_releitura.clear();
    for (const Registro& l : linhas.valor())
        m_movimentos[l.texto(QStringLiteral("MATRICULA"))] << movimentoDaLinha(l);
    for (const Registro& l : fechados.valor())
        m_fechados.insert(l.texto(QStringLiteral("MATRICULA")), l.data(QStringLiteral("FIM")));
    m_carregadoAte = ate;
    return {};
}

Resultado<QList<MovimentoDia>> LivroBanco::movimentos(const QString& matricula, const QDate& ate) const {
    // The cache serves only dates it covers and employees that fechar has not written since
    // loading. An invalid `ate` asks for the whole ledger and always goes to the database.
    if (m_carregadoAte.isValid() && ate.isValid() && ate <= m_carregadoAte &&
        !m_releitura.contains(matricula)) {
        QList<MovimentoDia> r;
        // An employee with no row in the cache gets an empty list.
        for (const MovimentoDia& m : m_movimentos.value(matricula))
            if (m.data <= ate)
                r << m;
        return r;
    }
    QString sql = QStringLiteral("SELECT rowid, * FROM DIABANCO WHERE MATRICULA = :m");
    QVariantMap p{{QStringLiteral("m"), matricula}};
    if (ate.isValid()) {
        sql += QStringLiteral(" AND DATA <= :ate");
        p.insert(QStringLiteral("ate"), ate);
    }
    const auto linhas = m_banco.consulta(DIABANCO, sql + QStringLiteral(" ORDER BY DATA"), p);
    if (!linhas)
        return Resultado<QList<MovimentoDia>>::falha(linhas.erro());
    QList<MovimentoDia> r;
    r.reserve(linhas->size());
    for (const Registro& l : linhas.valor())
        r << movimentoDaLinha(l);
    return r;
}

Resultado<QDate> LivroBanco::fimFechado(const QString& matricula) const {
    // Once loaded, the cache answers for every employee, including one closed afterwards, because
    // fechar updates m_fechados.
    if (m_carregadoAte.isValid())
        return m_fechados.value(matricula);
    const auto linhas =
        m_banco.consulta(BHORAS, QStringLiteral("SELECT MAX(FIM) AS FIM FROM BHORAS WHERE MATRICULA = :m"),
                         {{QStringLiteral("m"), matricula}});
    if (!linhas)
        return Resultado<QDate>::falha(linhas.erro());
    return linhas->isEmpty() ? QDate() : linhas->first().data(QStringLiteral("FIM"));
}

Resultado<QList<SaldoMes>> LivroBanco::saldosFechados(const QString& matricula) const {
    const auto linhas =
        m_banco.consulta(BHORAS, QStringLiteral("SELECT * FROM BHORAS WHERE MATRICULA = :m ORDER BY PERIODO"),
                         {{QStringLiteral("m"), matricula}});
    if (!linhas)
        return Resultado<QList<SaldoMes>>::falha(linhas.erro());
    QList<SaldoMes> r;
    for (const Registro& l : linhas.valor())
        r << saldoDaLinha(l);
    return r;
}

Status LivroBanco::gravarLinha(const QString& matricula, const MovimentoDia& m) {
    // A row with no movement and no expiry is not kept. A stored one is deleted, and an unstored
    // one is simply skipped.
    if (!m.temMovimento() && m.vencido == 0)
        return m.rowid ? falhaDe(m_banco.excluir(DIABANCO, m.rowid)) : Status();
    // A stored row is edited in place, and MATRICULA and DATA are left as they are.
    if (m.rowid)
        return falhaDe(m_banco.editar(DIABANCO, m.rowid, camposDoMovimento(m)));
    if (m_lote) {
        // The batch insertion is prepared at the first new row and reused for every later one of
        // this LivroBanco.
        if (!m_insercao) {
            m_insercao = std::make_unique<storage::InsercaoLote>(m_banco, DIABANCO, camposDiabanco());
            if (!m_insercao->preparacao())
                return m_insercao->preparacao();
        }
        const int liquido = m.liquido();
        // The values follow camposDiabanco's order.
        return falhaDe(m_insercao->inserir(
            {matricula, m.data, textoSaldo(liquido), situacaoSaldo(liquido), m.credito, m.debito, m.ajuste,
             m.motivo, m.folga, m.vencido, m.pago, m.descontado,
             m.vencimento.isValid() ? QVariant(m.vencimento) : QVariant(), textoComposicao(m.composicao)}));
    }
    // Outside batch mode the row is inserted alone. It gets the key fields that the edit path
    // leaves out.
    Registro r = camposDoMovimento(m);
    r.define(QStringLiteral("MATRICULA"), matricula);
    r.define(QStringLiteral("DATA"), m.data);
    return falhaDe(m_banco.inserir(DIABANCO, r));
}

Status LivroBanco::gravarApuracao(const QString& matricula, const RegraBanco& regra, const QDate& de,
                                  const QDate& ate, const QMap<QDate, ApuracaoDia>& apurados,
                                  const QList<MovimentoDia>& existentes) {
    // Merges the stored rows and the computed days of `de`..`ate` by date. Dates outside that
    // range are left untouched.
    QMap<QDate, MovimentoDia> linhas;
    for (const MovimentoDia& m : existentes)
        if (m.data >= de && m.data <= ate)
            linhas.insert(m.data, m);
    for (auto it = apurados.cbegin(); it != apurados.cend(); ++it) {
        if (it.key() < de || it.key() > ate)
            continue;
        // A computed day with no credit and no debit gets a row only if one is already stored, so
        // idle days add nothing.
        if (!linhas.contains(it.key()) && it->credito == 0 && it->debito == 0)
            continue;
        linhas[it.key()].data = it.key();
    }
    for (MovimentoDia m : linhas) {
        // A stored date that is no longer among the computed days reads a default ApuracaoDia. Its
        // credit, debit and bands are replaced by those defaults, while its adjustment, rest and
        // payouts stay.
        const ApuracaoDia a = apurados.value(m.data);
        // Stored rows whose computed values are unchanged are not rewritten. New rows, with rowid
        // 0, always are.
        if (m.rowid && m.credito == a.credito && m.debito == a.debito && m.composicao == a.composicao)
            continue;
        m.credito = a.credito;
        m.debito = a.debito;
        m.composicao = a.composicao;
        // The expiry is recomputed because the credit may have changed.
        m.vencimento = vencimentoProprio(m, regra.validadeMeses);
        if (Status s = gravarLinha(matricula, m); !s)
            return s;
    }
    return {};
}

Resultado<MovimentoDia> LivroBanco::linhaDoDia(const QString& matricula, const QDate& dia) const {
    const auto linhas = m_banco.consulta(
        DIABANCO, QStringLiteral("SELECT rowid, * FROM DIABANCO WHERE MATRICULA = :m AND DATA = :d"),
        {{QStringLiteral("m"), matricula}, {QStringLiteral("d"), dia}});
    if (!linhas)
        return Resultado<MovimentoDia>::falha(linhas.erro());
    // A date with no row yields an unstored row for that date, which gravarLinha inserts.
    if (linhas->isEmpty()) {
        MovimentoDia m;
        m.data = dia;
        return m;
    }
    return movimentoDaLinha(linhas->first());
}

Status LivroBanco::conferirAberto(const QString& matricula, const QDate& dia) {
    const auto regraFuncionario = regraDoFuncionario(matricula);
    if (!regraFuncionario)
        return Status::falha(regraFuncionario.erro());
    const auto fechado = fimFechado(matricula);
    if (!fechado)
        return Status::falha(fechado.erro());
    // Any date on or before the last closed end is refused, and the message names the bank month
    // of that date.
    if (fechado->isValid() && dia <= fechado.valor())
        return Status::falha(mensagemMesFechado(mesDaData(dia, regraFuncionario->diaFechamento)));
    return {};
}

Status LivroBanco::lancarAjuste(const QString& matricula, const QDate& dia, int minutos,
                                const QString& motivo) {
    // A reason is required only for a non-zero adjustment. Zero clears both the adjustment and its
    // reason.
    if (minutos != 0 && motivo.trimmed().isEmpty())
        return Status::falha(mensagemSemMotivo());
    if (Status s = conferirAberto(matricula, dia); !s)
        return s;
    auto linha = linhaDoDia(matricula, dia);
    if (!linha)
        return Status::falha(linha.erro());
    MovimentoDia m = linha.valor();
    // The adjustment replaces the date's previous one instead of adding to it.
    m.ajuste = minutos;
    m.motivo = minutos == 0 ? QString() : motivo.trimmed();
    m.vencimento = vencimentoProprio(m, regraDoFuncionario(matricula)->validadeMeses);
    return gravarLinha(matricula, m);
}

Status LivroBanco::lancarFolga(const QString& matricula, const QDate& dia, int minutos) {
    if (minutos < 0)
        return Status::falha(QStringLiteral("A folga compensatória é informada em minutos positivos."));
    if (Status s = conferirAberto(matricula, dia); !s)
        return s;
    auto linha = linhaDoDia(matricula, dia);
    if (!linha)
        return Status::falha(linha.erro());
    MovimentoDia m = linha.valor();
    // Replaces the date's rest minutes; zero clears them.
    m.folga = minutos;
    return gravarLinha(matricula, m);
}

Status LivroBanco::desfazerFechamento(const QString& matricula, const QDate& inicio, const QDate& fim) {
    // Reads from the start of the ledger up to `fim`, and rows before `inicio` are skipped below.
    const auto lidos = movimentos(matricula, fim);
    if (!lidos)
        return Status::falha(lidos.erro());
    for (MovimentoDia m : lidos.valor()) {
        // Only rows a closing touched are rewritten. A row with no other movement left is then
        // deleted by gravarLinha.
        if (m.data < inicio || (m.pago == 0 && m.descontado == 0 && m.vencido == 0))
            continue;
        m.pago = 0;
        m.descontado = 0;
        m.vencido = 0;
        if (Status s = gravarLinha(matricula, m); !s)
            return s;
    }
    return {};
}

Resultado<QList<SaldoMes>> LivroBanco::fechar(const QString& matricula, const RegraBanco& regra,
                                              const MesBanco& mes, const QDateTime& agora) {
    using R = Resultado<QList<SaldoMes>>;
    const auto fechado = fimFechado(matricula);
    if (!fechado)
        return R::falha(fechado.erro());
    // limite is the last date of `mes`. The month counts as closed once the last closed end
    // reaches it.
    const QDate limite = fimDoMes(mes, regra.diaFechamento);
    if (fechado->isValid() && limite <= fechado.valor())
        return R::falha(mensagemMesFechado(mes));
    const auto lidos = movimentos(matricula, limite);
    if (!lidos)
        return R::falha(lidos.erro());
    QMap<QDate, MovimentoDia> linhas;
    for (const MovimentoDia& m : lidos.valor())
        linhas.insert(m.data, m);

    // The first month to close is the one after the last closed end. When nothing was ever closed,
    // it is the month of the earliest stored row if that is earlier than `mes`, and otherwise
    // `mes` alone. So all open months up to `mes` close together, in order.
    MesBanco primeiro = mes;
    if (fechado->isValid())
        primeiro = mesDaData(fechado->addDays(1), regra.diaFechamento);
    else if (!linhas.isEmpty() && linhas.firstKey() < limite)
        primeiro = std::min(mes, mesDaData(linhas.firstKey(), regra.diaFechamento));

    QList<SaldoMes> fechados;
    for (MesBanco m = primeiro; m <= mes; m = m.seguinte()) {
        const QDate fim = fimDoMes(m, regra.diaFechamento);
        // Each month reproduces the ledger from its start up to the month's end, using linhas.
        // linhas keeps the payouts of months closed earlier in this loop, so each month starts
        // from the balance the previous one left.
        QList<MovimentoDia> reproduzidos = reproduzir(regra, linhas.values(), fim);
        SaldoMes saldo = resumirMes(regra, reproduzidos, m);
        // With zeroing, the remaining balance leaves on the month's last date. 90 minutes left
        // become pago 90, and -40 becomes descontado 40. Reproducing again lets the month's totals
        // include it.
        if (regra.zerarNoFechamento && saldo.saldoFinal != 0) {
            // linhas[fim] creates the row when the last date has none. That row has rowid 0 and is
            // inserted below.
            MovimentoDia& noFechamento = linhas[fim];
            noFechamento.data = fim;
            if (saldo.saldoFinal > 0)
                noFechamento.pago += saldo.saldoFinal;
            else
                noFechamento.descontado += -saldo.saldoFinal;
            reproduzidos = reproduzir(regra, linhas.values(), fim);
            saldo = resumirMes(regra, reproduzidos, m);
        }
        // The month's rows as the ledger settles them, expiries on their own dates.
        for (MovimentoDia r : reproduzidos) {
            // Only the month's own dates are written; earlier dates belong to months already
            // closed.
            if (r.data < saldo.inicio)
                continue;
            // guardado is the row as read, or as placed in linhas for the payout. Its rowid
            // decides between edit and insert.
            const MovimentoDia guardado = linhas.value(r.data);
            r.rowid = guardado.rowid;
            r.vencimento = vencimentoProprio(r, regra.validadeMeses);
            // Most rows are already as the closing leaves them: only expiries and payouts change them.
            if (r.rowid && guardado.vencido == r.vencido && guardado.pago == r.pago &&
                guardado.descontado == r.descontado && guardado.vencimento == r.vencimento)
                continue;
            if (Status s = gravarLinha(matricula, r); !s)
                return R::falha(s.erro());
        }
        // This record's field list fixes the batch insertion's columns on first use, and its
        // values are taken below in that same order.
        const Registro linha{{QStringLiteral("MATRICULA"), matricula},
                             {QStringLiteral("PERIODO"), m.chave()},
                             {QStringLiteral("SALDO"), textoSaldo(saldo.saldoFinal)},
                             {QStringLiteral("SITUACAO"), situacaoSaldo(saldo.saldoFinal)},
                             {QStringLiteral("INICIO"), saldo.inicio},
                             {QStringLiteral("FIM"), saldo.fim},
                             {QStringLiteral("SALDOINICIAL"), saldo.saldoInicial},
                             {QStringLiteral("CREDITOS"), saldo.creditos},
                             {QStringLiteral("DEBITOS"), saldo.debitos},
                             {QStringLiteral("AJUSTES"), saldo.ajustes},
                             {QStringLiteral("FOLGAS"), saldo.folgas},
                             {QStringLiteral("VENCIDOS"), saldo.vencidos},
                             {QStringLiteral("PAGOS"), saldo.pagos},
                             {QStringLiteral("DESCONTADOS"), saldo.descontados},
                             {QStringLiteral("SALDOFINAL"), saldo.saldoFinal},
                             {QStringLiteral("FECHAMENTO"), agora}};
        if (m_lote) {
            if (!m_insercaoSaldos) {
                m_insercaoSaldos = std::make_unique<storage::InsercaoLote>(m_banco, BHORAS, linha.campos());
                if (!m_insercaoSaldos->preparacao())
                    return R::falha(m_insercaoSaldos->preparacao().erro());
            }
            QVariantList valores;
            for (const QString& campo : linha.campos())
                valores << linha.valor(campo);
            if (Status s = falhaDe(m_insercaoSaldos->inserir(valores)); !s)
                return R::falha(s.erro());
        } else if (Status s = falhaDe(m_banco.inserir(BHORAS, linha)); !s) {
            return R::falha(s.erro());
        }
        fechados << saldo;
    }
    // The employee's current balance is the last month closed here, and its end becomes
    // DATAULTIMOSALDO.
    const SaldoMes& ultimo = fechados.last();
    const auto g = m_banco.executa(
        QStringLiteral("ARQUIVO"),
        QStringLiteral(
            "UPDATE ARQUIVO SET SALDOATUAL = :saldo, SITUACAO = :situacao, DATAULTIMOSALDO = :data "
            "WHERE DES_DOCTO = :m"),
        {{QStringLiteral("saldo"), textoSaldo(ultimo.saldoFinal)},
         {QStringLiteral("situacao"), situacaoSaldo(ultimo.saldoFinal)},
         {QStringLiteral("data"), ultimo.fim},
         {QStringLiteral("m"), matricula}});
    if (!g.ok())
        return R::falha(g.mensagem);
    // In batch mode the cache is corrected so that later calls see this closing.
    if (m_carregadoAte.isValid()) {
        m_movimentos.remove(matricula);
        m_fechados.insert(matricula, ultimo.fim);
        // Rows this closing wrote are not in the cache: the employee is read again if asked for.
        m_releitura << matricula;
    }
    return fechados;
}

} // namespace cronvel::hourbank
