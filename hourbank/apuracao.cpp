/*
 * Reads and writes overtime authorisations in EXTRAUTO and subtracts them from the days of the
 * overtime report. ApuracaoBanco listens to a report run and is meant to be called in this order:
 * iniciar, then preparar and calculado for each employee, then concluir. iniciar holds the company
 * write lock and loads the data the run needs: closing dates, existing DIABANCO movements and
 * authorisations. It then opens one transaction, which concluir confirms. When any step in iniciar
 * declines or fails, m_ativa stays false and the other methods do nothing.
 */
#include "apuracao.h"

#include "core/fechamento.h"
#include "core/travaescrita.h"

#include <QRegularExpression>

#include <algorithm>

namespace cronvel::hourbank {

using storage::Registro;

// Accepts optional spaces around hours of one or two digits, a colon and minutes from 00 to 59.
// "7:30" gives 450, "24:00" gives 1440, and "7h30" or an empty text gives 0.
int lerAutorizadas(const QString& horas) {
    static const QRegularExpression formato(QStringLiteral("^\\s*(\\d{1,2}):([0-5]\\d)\\s*$"));
    const QRegularExpressionMatch m = formato.match(horas);
    return m.hasMatch() ? m.captured(1).toInt() * 60 + m.captured(2).toInt() : 0;
}

// When the same employee and date appear more than once, the last row read overwrites the earlier
// ones in the hash.
Resultado<QHash<QString, QHash<QDate, int>>> extrasAutorizadas(const storage::Banco& empresa, const QDate& de,
                                                               const QDate& ate) {
    using R = Resultado<QHash<QString, QHash<QDate, int>>>;
    const auto linhas =
        empresa.consulta(QStringLiteral("EXTRAUTO"),
                         QStringLiteral("SELECT MATRICULA, DATA, HORAS FROM EXTRAUTO WHERE DATA BETWEEN "
                                        ":de AND :ate"),
                         {{QStringLiteral("de"), de}, {QStringLiteral("ate"), ate}});
    if (!linhas)
        return R::falha(linhas.erro());
    QHash<QString, QHash<QDate, int>> r;
    for (const Registro& l : linhas.valor())
        r[l.texto(QStringLiteral("MATRICULA"))][l.data(QStringLiteral("DATA"))] =
            lerAutorizadas(l.texto(QStringLiteral("HORAS")));
    return r;
}

Resultado<QList<ExtraAutorizada>> listarExtrasAutorizadas(const storage::Banco& empresa,
                                                          const QString& matricula) {
    using R = Resultado<QList<ExtraAutorizada>>;
    const auto linhas = empresa.consulta(
        QStringLiteral("EXTRAUTO"),
        QStringLiteral("SELECT DATA, HORAS, MOTIVO FROM EXTRAUTO WHERE MATRICULA = :m ORDER BY DATA"),
        {{QStringLiteral("m"), matricula}});
    if (!linhas)
        return R::falha(linhas.erro());
    QList<ExtraAutorizada> r;
    for (const Registro& l : linhas.valor())
        r.append({l.data(QStringLiteral("DATA")), lerAutorizadas(l.texto(QStringLiteral("HORAS"))),
                  l.texto(QStringLiteral("MOTIVO"))});
    return r;
}

QList<calc::DiaOcorrencia> semExtrasAutorizadas(const QList<calc::DiaOcorrencia>& dias,
                                                const QHash<QString, QHash<QDate, int>>& autorizadas) {
    // Report values are fractions of a day. For example, 0.0625 days rounds to 90 minutes.
    constexpr double minutoEmDias = 1.0 / (24 * 60);
    QList<calc::DiaOcorrencia> r;
    // d is a copy, so the input list is never changed. Days with no authorisation pass through
    // exactly as they were.
    for (calc::DiaOcorrencia d : dias) {
        int autorizado = autorizadas.value(d.matricula).value(d.data);
        if (autorizado > 0) {
            const int extra = qRound(d.extra / minutoEmDias);
            const int noturna = qRound(d.extraNoturno / minutoEmDias);
            // Example: 120 minutes authorised against 90 of overtime and 60 of night overtime. The
            // overtime takes 90, leaving 30 for the night hours, so the day stays with 30 minutes
            // of night overtime. With 150 authorised, both drop to 0 and the day is left out.
            const int tiradoDaExtra = std::min(extra, autorizado);
            autorizado -= tiradoDaExtra;
            const int tiradoDaNoturna = std::min(noturna, autorizado);
            d.extra = (extra - tiradoDaExtra) * minutoEmDias;
            d.extraNoturno = (noturna - tiradoDaNoturna) * minutoEmDias;
            if (extra - tiradoDaExtra <= 0 && noturna - tiradoDaNoturna <= 0)
                continue;
        }
        r << d;
    }
    return r;
}

Status autorizarExtras(storage::Banco& empresa, const QString& matricula, const QDate& dia, int minutos,
                       const QString& motivo) {
    // The allowed range is 0 to 1439 minutes, which is 00:00 to 23:59.
    if (minutos < 0 || minutos >= 24 * 60)
        return Status::falha(QStringLiteral("Informe as horas autorizadas entre 00:00 e 23:59."));
    const auto funcionario = empresa.consulta(
        QStringLiteral("ARQUIVO"), QStringLiteral("SELECT DES_DOCTO FROM ARQUIVO WHERE DES_DOCTO = :m"),
        {{QStringLiteral("m"), matricula}});
    if (!funcionario)
        return Status::falha(funcionario.erro());
    if (funcionario->isEmpty())
        return Status::falha(mensagemFuncionarioNaoEncontrado(matricula));
    // Any early return after this point leaves the transaction unconfirmed.
    storage::Transacao transacao(empresa);
    const QVariantMap chave{{QStringLiteral("m"), matricula}, {QStringLiteral("d"), dia}};
    // Deleting the date's row first keeps at most one authorisation per employee and date,
    // whatever was there before.
    const auto apagado =
        empresa.executa(QStringLiteral("EXTRAUTO"),
                        QStringLiteral("DELETE FROM EXTRAUTO WHERE MATRICULA = :m AND DATA = :d"), chave);
    if (!apagado.ok())
        return Status::falha(apagado.mensagem);
    // With 0 minutes the delete alone is the change: the authorisation is removed.
    if (minutos > 0) {
        const auto g = empresa.inserir(QStringLiteral("EXTRAUTO"),
                                       Registro{{QStringLiteral("DATA"), dia},
                                                {QStringLiteral("MATRICULA"), matricula},
                                                {QStringLiteral("HORAS"), calc::textoDuracao(minutos)},
                                                {QStringLiteral("MOTIVO"), motivo.trimmed()}});
        if (!g.ok())
            return Status::falha(g.mensagem);
    }
    if (!transacao.confirmar())
        return Status::falha(transacao.erro());
    return {};
}

ApuracaoBanco::ApuracaoBanco(storage::Banco& empresa, Dialogo& dialogo)
    : m_banco(empresa), m_dialogo(dialogo), m_livro(empresa) {}

ApuracaoBanco::~ApuracaoBanco() = default;

Status ApuracaoBanco::iniciar(const Periodo& periodo, const calc::DiasRelatorio& dias) {
    // Both flags are reset first, so a run that declines leaves no trace of the previous run.
    m_ativa = false;
    m_concluida = false;
    // A single false entry means a day type is missing from the report. The bank is then left
    // alone, and this counts as success, not failure.
    if (std::find(dias.begin(), dias.end(), false) != dias.end())
        return {};
    const auto comBanco = m_banco.consulta(
        QStringLiteral("PARAMETR"), QStringLiteral("SELECT CODIGO FROM PARAMETR WHERE BANCOHORAS = :sim"),
        {{QStringLiteral("sim"), true}});
    if (!comBanco)
        return Status::falha(comBanco.erro());
    if (comBanco->isEmpty())
        return {};

    // The run goes on without the bank when another program is writing the company: the report is
    // still right, and the next run brings the bank up to date.
    auto trava = TravaEscrita::daEmpresa(m_banco);
    // A refused lock only warns, and the run still returns success with the bank inactive.
    if (!trava) {
        m_dialogo.avisa(
            QStringLiteral("O banco de horas não foi atualizado por este relatório: %1").arg(trava.erro()));
        return {};
    }
    // The lock is held until concluir resets it.
    m_trava = std::move(trava.valor());

    // Days of a closed company period were paid as they stood: the bank keeps what it had for them.
    const auto fechamento = dataFechamento(m_banco);
    if (!fechamento)
        return Status::falha(fechamento.erro());
    m_fechamentoEmpresa = fechamento.valor();

    const auto fechados =
        m_banco.consulta(QStringLiteral("BHORAS"),
                         QStringLiteral("SELECT MATRICULA, MAX(FIM) AS FIM FROM BHORAS GROUP BY MATRICULA"));
    if (!fechados)
        return Status::falha(fechados.erro());
    // Gives the end of each employee's latest bank closing. calculado starts its dates after it.
    for (const Registro& l : fechados.valor())
        m_fechados.insert(l.texto(QStringLiteral("MATRICULA")), l.data(QStringLiteral("FIM")));

    // A bank month starts at most 31 days before a date: enough to know what the month already credited.
    const auto existentes = m_banco.consulta(
        QStringLiteral("DIABANCO"),
        QStringLiteral(
            "SELECT rowid, * FROM DIABANCO WHERE DATA BETWEEN :de AND :ate ORDER BY MATRICULA, DATA"),
        {{QStringLiteral("de"), periodo.inicio.addDays(-31)}, {QStringLiteral("ate"), periodo.fim}});
    if (!existentes)
        return Status::falha(existentes.erro());
    // The query orders rows by employee and date, so each employee's list is in date order.
    for (const Registro& l : existentes.valor())
        m_existentes[l.texto(QStringLiteral("MATRICULA"))] << movimentoDaLinha(l);

    auto autorizadas = extrasAutorizadas(m_banco, periodo.inicio, periodo.fim);
    if (!autorizadas)
        return Status::falha(autorizadas.erro());
    m_autorizadas = std::move(autorizadas.valor());

    // The transaction is opened only after every read has succeeded. m_ativa becomes true only if
    // prepararLote also succeeds.
    m_transacao.emplace(m_banco);
    if (Status s = m_livro.prepararLote(); !s)
        return s;
    m_ativa = true;
    return {};
}

// The note is added only for dates inside the entry's range that have a day off (folga above 0)
// and no observation yet. An observation already on the date wins.
void ApuracaoBanco::preparar(calc::EntradaCalculo& entrada) {
    if (!m_ativa)
        return;
    const auto regra = m_livro.regra(entrada.funcionario.parametro);
    if (!regra || !regra->ativo)
        return;
    for (const MovimentoDia& m : m_existentes.value(entrada.funcionario.matricula))
        if (m.folga > 0 && m.data >= entrada.inicio && m.data <= entrada.fim &&
            !entrada.observacoes.contains(m.data))
            entrada.observacoes.insert(m.data, calc::Observacao{notaFolga(), true, 0});
}

Status ApuracaoBanco::calculado(const calc::EntradaCalculo& entrada,
                                const calc::ResultadoPeriodo& resultado) {
    if (!m_ativa)
        return {};
    const auto regra = m_livro.regra(entrada.funcionario.parametro);
    if (!regra)
        return Status::falha(regra.erro());
    if (!regra->ativo)
        return {};
    const QString& matricula = entrada.funcionario.matricula;
    QDate de = entrada.inicio;
    // The start moves past both the employee's last closing and the company's closing. Example:
    // the entry starts on the 1st, the bank is closed to the 10th and the company to the 15th, so
    // de becomes the 16th.
    for (const QDate& fechado : {m_fechados.value(matricula), m_fechamentoEmpresa})
        if (fechado.isValid())
            de = std::max(de, fechado.addDays(1));
    const QDate ate = entrada.fim;
    if (de > ate)
        return {};
    const QList<MovimentoDia> existentes = m_existentes.value(matricula);
    const QHash<QDate, int> autorizadas = m_autorizadas.value(matricula);

    QHash<QString, int> creditadoNoMes;
    // For each bank month, this sums the credits already stored from the month's start up to the
    // day before de, and does so once per month. It returns a reference, so the credits the run
    // adds in date order are counted against the monthly limit.
    auto jaCreditado = [&](const MesBanco& mes) -> int& {
        const QString chave = mes.chave();
        if (!creditadoNoMes.contains(chave)) {
            int antes = 0;
            const QDate inicioMes = inicioDoMes(mes, regra->diaFechamento);
            for (const MovimentoDia& m : existentes)
                if (m.data >= inicioMes && m.data < de)
                    antes += m.credito;
            creditadoNoMes.insert(chave, antes);
        }
        return creditadoNoMes[chave];
    };

    QMap<QDate, ApuracaoDia> apurados;
    auto apurar = [&](const calc::DayResult& dia) {
        if (dia.data < de || dia.data > ate)
            return;
        const MesBanco mes = mesDaData(dia.data, regra->diaFechamento);
        int& usado = jaCreditado(mes);
        // -1 means no limit, when limiteMes is 0 or less. Otherwise the value never goes below 0;
        // for example, a limit of 600 with 450 used leaves 150.
        const int restante = regra->limiteMes > 0 ? std::max(0, regra->limiteMes - usado) : -1;
        const ApuracaoDia a = apurarDia(regra.valor(), dia, restante, autorizadas.value(dia.data));
        usado += a.credito;
        // Only days with a credit or a debit reach gravarApuracao.
        if (a.credito || a.debito)
            apurados.insert(dia.data, a);
    };
    // With monthly accumulation the bands exist only on the totals row: they belong to the last date.
    const bool mensal = entrada.parametros.acumulo == calc::Acumulo::Mensal;
    for (const calc::DayResult& dia : resultado.dias) {
        // Only the day equal to ate gets the totals' bands. The other days of a monthly run keep
        // their own bands.
        if (mensal && dia.data == ate) {
            calc::DayResult ultimo = dia;
            ultimo.faixas = resultado.totais.faixas;
            ultimo.faixasNoturnas = resultado.totais.faixasNoturnas;
            apurar(ultimo);
        } else {
            apurar(dia);
        }
    }
    // The existing movements are passed along with the new ones, so gravarApuracao can see what
    // the run is replacing.
    if (Status s = m_livro.gravarApuracao(matricula, regra.valor(), de, ate, apurados, existentes); !s)
        return s;
    ++m_apurados;
    return {};
}

Status ApuracaoBanco::concluir() {
    if (!m_ativa)
        return {};
    // m_ativa is cleared first, so a second call returns success without touching the transaction
    // again. The error is read before the transaction is reset, and the lock is released whether
    // or not the commit worked.
    m_ativa = false;
    const bool ok = m_transacao->confirmar();
    const QString erro = m_transacao->erro();
    m_transacao.reset();
    m_trava.reset();
    m_concluida = ok;
    return ok ? Status()
              : Status::falha(QStringLiteral("Não foi possível gravar o banco de horas: %1").arg(erro));
}

} // namespace cronvel::hourbank
