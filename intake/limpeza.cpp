/*
 * Cleans punch data: it drops punches that repeat within a tolerance, deletes punches between two
 * moments, deletes movements up to a date, and deletes abnormality records up to a date. The three
 * operations on the company database share one order of steps: parse the operator's texts, take
 * the company write lock, read the closing date, collect the trail rows for the punches to be
 * removed, then write every change and the trail inside one Transacao that is confirmed at the
 * end. Punch deletions never reach days of the closed period, and a notice about the closing may
 * follow a successful confirm. Every failure goes through falhar, so the operator sees the message
 * and the caller gets it back as a failed Status.
 */
#include "limpeza.h"

#include "manutencao.h"

#include "core/travaescrita.h"

#include "core/datas.h"
#include "core/fechamento.h"
#include "core/storage/catalogue.h"

#include <QSqlError>

namespace cronvel::intake {

using storage::Banco;
using storage::Gravacao;
using storage::Transacao;

namespace {

// Shows the message and returns it as the failure, so each error reaches the operator once, where
// it happens.
Status falhar(Dialogo& dialogo, const QString& mensagem) {
    dialogo.erro(mensagem);
    return Status::falha(mensagem);
}

/// Minutes since midnight of a stored punch time, or nothing when it is not a time.
std::optional<int> minutos(const QString& hora) {
    // A time of 08:05 gives 485.
    const auto t = lerHora(hora);
    return t ? std::optional<int>(t->hour() * 60 + t->minute()) : std::nullopt;
}

/// "yyyy/mm/dd hh:mm": the typed "dd/mm/yyyy hh:mm" in a form whose text order is time order.
QString chaveOrdenavel(const QDateTime& momento) { return momento.toString(QStringLiteral("yyyy/MM/dd HH:mm")); }

// On a failed confirm the error is shown and stored in `status`; callers return that status, which
// stays default-built on success.
bool confirmarTransacao(Transacao& transacao, Dialogo& dialogo, Status& status) {
    if (transacao.confirmar())
        return true;
    status = falhar(dialogo, transacao.erro());
    return false;
}

/// Trail rows for the punches of PONTOS that `filtro` (with `parametros`) is about to delete.
Resultado<QList<Tratamento>> pontosDesconsiderados(const Banco& banco, const QString& filtro,
                                                   const QVariantMap& parametros, const QString& motivo) {
    // The caller's filter is wrapped in parentheses after fixed conditions, so only punches with a
    // matrícula, a day and a non-empty time get a trail row; rows lacking any of these can still
    // be deleted by the caller's statement, without a trail row.
    const auto linhas = banco.consulta(
        QStringLiteral("PONTOS"),
        QStringLiteral("SELECT MATRICULA, DIA, HORABATIDA FROM PONTOS WHERE MATRICULA IS NOT NULL AND DIA IS NOT NULL "
                       "AND HORABATIDA IS NOT NULL AND HORABATIDA <> '' AND (%1)")
            .arg(filtro),
        parametros);
    if (!linhas)
        return Resultado<QList<Tratamento>>::falha(linhas.erro());
    QList<Tratamento> tratamentos;
    // Each trail row keeps matrícula, day and time, leaves the fourth field empty, and is marked
    // Desconsiderada with the given reason.
    for (const storage::Registro& r : linhas.valor())
        tratamentos.append({r.texto(QStringLiteral("MATRICULA")), r.data(QStringLiteral("DIA")),
                            r.texto(QStringLiteral("HORABATIDA")), QString(), TipoTratamento::Desconsiderada, motivo});
    return tratamentos;
}

} // namespace

Status eliminarSequencia(Banco& banco, Dialogo& dialogo, const Autor& autor, const QString& textoTolerancia) {
    // The tolerance is typed as a time of day: "00:02" means two minutes.
    const auto tolerancia = lerHora(textoTolerancia);
    if (!tolerancia)
        return falhar(dialogo, mensagemHoraIncorreta(textoTolerancia));
    const int toleranciaMinutos = tolerancia->hour() * 60 + tolerancia->minute();

    // Taken before the punches are read, so that no other writer changes them between reading and rewriting.
    const auto trava = TravaEscrita::daEmpresa(banco);
    if (!trava)
        return falhar(dialogo, trava.erro());
    const auto lido = dataFechamento(banco);
    if (!lido)
        return falhar(dialogo, lido.erro());
    const QDate fechamento = lido.valor();
    // Only the days after the closing are cleaned; the closed ones stay as they are.
    const QVariantMap aposFechamento{{QStringLiteral("fechamento"), fimDoFechado(fechamento)}};
    // The sort by matrícula, day and then time text makes each employee's day one run of
    // increasing times for the loop below. Rows with no day are included because they belong to no
    // closed period.
    const auto pontos = banco.consulta(QStringLiteral("PONTOS"),
                                       QStringLiteral("SELECT MATRICULA, DIA, HORABATIDA, CONTROLE FROM PONTOS "
                                                      "WHERE HORABATIDA <> '' AND (DIA IS NULL OR DIA > :fechamento) "
                                                      "ORDER BY MATRICULA, DIA, HORABATIDA"),
                                       aposFechamento);
    if (!pontos)
        return falhar(dialogo, pontos.erro());
    const QString motivo =
        QStringLiteral("Eliminação de marcações em sequência (tolerância %1)").arg(textoHora(*tolerancia));
    QList<Tratamento> eliminadas;
    Transacao transacao(banco);
    // TEMP is created inside the transaction and receives the kept punches in sorted order before
    // PONTOS is emptied and refilled from it.
    if (Status s = banco.criarTabela(*storage::tabela(QStringLiteral("TEMP"), storage::Lugar::Empresa)); !s)
        return falhar(dialogo, s.erro());
    const QStringList campos{QStringLiteral("MATRICULA"), QStringLiteral("DIA"), QStringLiteral("HORABATIDA"),
                             QStringLiteral("CONTROLE")};
    {
        // The batch insert and the progress exist only in this block, which ends before PONTOS is
        // rewritten from TEMP.
        storage::InsercaoLote temp(banco, QStringLiteral("TEMP"), campos);
        const auto progresso = dialogo.progresso(QStringLiteral("Eliminação de pontos em sequência"),
                                                 int(pontos.valor().size()), false);
        // The last punch kept; it points into the result list, which does not change during the
        // loop.
        const storage::Registro* mantido = nullptr;
        std::optional<int> limite;
        int feitos = 0;
        for (const storage::Registro& p : pontos.valor()) {
            // Progress advances every 1024 rows, and once more after the loop with the full count.
            if ((++feitos & 1023) == 0)
                progresso->avancar(feitos);
            const bool mesmoDia = mantido && p.texto(campos[0]) == mantido->texto(campos[0]) &&
                                  p.data(campos[1]) == mantido->data(campos[1]);
            const auto agora = minutos(p.texto(campos[2]));
            // The limit is counted from the last kept punch, not the last one seen. With tolerance
            // 2, punches at 08:00, 08:01, 08:02 and 08:03 keep 08:00 (limit 08:02), drop 08:01 and
            // 08:02, and keep 08:03. A punch whose time is unreadable is always kept and then sets
            // no limit, so the punch after it is kept too.
            if (mesmoDia && limite && agora && *agora <= *limite) {
                eliminadas.append({p.texto(campos[0]), p.data(campos[1]), p.texto(campos[2]), QString(),
                                   TipoTratamento::Desconsiderada, motivo});
                continue;
            }
            mantido = &p;
            limite = agora ? std::optional<int>(*agora + toleranciaMinutos) : std::nullopt;
            const Gravacao g = temp.inserir({p.texto(campos[0]), p.data(campos[1]), p.texto(campos[2]), p.texto(campos[3])});
            if (!g.ok())
                return falhar(dialogo, g.mensagem);
        }
        progresso->avancar(feitos);
    }
    // Removes every punch after the closing; the INSERT then puts back the kept ones from TEMP in
    // insertion order, so the open period is replaced by its cleaned copy.
    if (Gravacao g = banco.executa(QStringLiteral("PONTOS"),
                                   QStringLiteral("DELETE FROM PONTOS WHERE DIA IS NULL OR DIA > :fechamento"),
                                   aposFechamento);
        !g.ok())
        return falhar(dialogo, g.mensagem);
    if (Gravacao g = banco.executa(QStringLiteral("PONTOS"),
                                   QStringLiteral("INSERT INTO PONTOS (DIA, HORABATIDA, CONTROLE, MATRICULA) "
                                                  "SELECT DIA, HORABATIDA, CONTROLE, MATRICULA FROM TEMP ORDER BY rowid"));
        !g.ok())
        return falhar(dialogo, g.mensagem);
    // The trail of dropped punches is written in the same transaction, before the confirm.
    if (Status s = registrarTratamentos(banco, autor, eliminadas); !s)
        return falhar(dialogo, s.erro());
    Status status;
    if (!confirmarTransacao(transacao, dialogo, status))
        return status;
    // The notice is shown whenever a closing date exists, whether or not any punch was dropped.
    if (fechamento.isValid())
        dialogo.avisa(avisoLimpezaAposFechamento(fechamento));
    dialogo.informa(QStringLiteral("Processo concluído!"));
    return {};
}

Status excluirPontosNoIntervalo(Banco& banco, Dialogo& dialogo, const Autor& autor, const QString& textoInicio,
                                const QString& textoFim) {
    // Any answer not starting with S or s, including a cancelled prompt, returns success without
    // changing anything.
    const QString resposta =
        dialogo.entrada(QStringLiteral("Atenção"), QStringLiteral("Deseja excluir os Pontos ?"), QStringLiteral("N"))
            .value_or(QString());
    if (!resposta.startsWith(QLatin1Char('S'), Qt::CaseInsensitive))
        return {};
    const auto inicio = lerDataHora(textoInicio);
    if (!inicio)
        return falhar(dialogo, mensagemNaoData(textoInicio));
    const auto fim = lerDataHora(textoFim);
    if (!fim)
        return falhar(dialogo, mensagemNaoData(textoFim));
    const auto trava = TravaEscrita::daEmpresa(banco);
    if (!trava)
        return falhar(dialogo, trava.erro());
    const auto lido = dataFechamento(banco);
    if (!lido)
        return falhar(dialogo, lido.erro());
    const QDate fechamento = lido.valor();
    // An end inside the closed period refuses the whole deletion; a start inside it is moved to
    // 00:00 of the day after the closing.
    if (diaFechado(fechamento, fim->date()))
        return falhar(dialogo, mensagemPeriodoFechado(fechamento));
    // The deletion stops before the closing: it starts, at the earliest, on the first open day.
    const bool cortado = diaFechado(fechamento, inicio->date());
    const QDateTime desde = cortado ? QDateTime(fechamento.addDays(1), QTime(0, 0)) : *inicio;
    const QString chaveInicio = chaveOrdenavel(desde);
    const QString chaveFim = chaveOrdenavel(*fim);
    // A punch is inside when its day and then its time text fall between the two moments, the way the
    // key "yyyy/mm/dd hh:mm" built from them would compare as text.
    const QString dentro = QStringLiteral("(DIA > :diaIni OR (DIA = :diaIni AND HORABATIDA >= :horaIni)) "
                                          "AND (DIA < :diaFim OR (DIA = :diaFim AND HORABATIDA <= :horaFim))");
    // The time bounds are the "HH:mm" part of each key, from character 11 on, compared as text
    // with HORABATIDA; both ends are inclusive.
    const QVariantMap intervalo{{QStringLiteral("diaIni"), desde.date()},
                                {QStringLiteral("horaIni"), chaveInicio.mid(11)},
                                {QStringLiteral("diaFim"), fim->date()},
                                {QStringLiteral("horaFim"), chaveFim.mid(11)}};
    // The trail is read under the lock taken above, before the transaction opens, with the same
    // filter and parameters as the DELETE below.
    const auto excluidas = pontosDesconsiderados(
        banco, dentro, intervalo,
        QStringLiteral("Exclusão de pontos de %1 a %2").arg(textoDataHora(desde), textoDataHora(*fim)));
    if (!excluidas)
        return falhar(dialogo, excluidas.erro());
    Transacao transacao(banco);
    const Gravacao pontos = banco.executa(QStringLiteral("PONTOS"), QStringLiteral("DELETE FROM PONTOS WHERE ") + dentro,
                                          intervalo);
    if (!pontos.ok())
        return falhar(dialogo, pontos.mensagem);
    // TURNOS is cleared by whole days: the "yyyy/MM/dd" part of each key is compared as text with
    // DATA, so the flexible schedules of the start and end days are deleted even when the times
    // stop short of the whole day.
    const Gravacao turnos = banco.executa(QStringLiteral("TURNOS"),
                                          QStringLiteral("DELETE FROM TURNOS WHERE DATA BETWEEN :inicio AND :fim"),
                                          {{QStringLiteral("inicio"), chaveInicio.left(10)},
                                           {QStringLiteral("fim"), chaveFim.left(10)}});
    if (!turnos.ok())
        return falhar(dialogo, turnos.mensagem);
    if (Status s = registrarTratamentos(banco, autor, excluidas.valor()); !s)
        return falhar(dialogo, s.erro());
    Status status;
    // The closing notice follows only a successful confirm of a cut interval; on failure `status`
    // holds the error already shown. No completion message is shown here.
    if (confirmarTransacao(transacao, dialogo, status) && cortado)
        dialogo.avisa(avisoLimpezaAposFechamento(fechamento));
    return status;
}

Status excluirMovimentos(Banco& banco, Dialogo& dialogo, const Autor& autor, const QString& textoLimite,
                         const MovimentosAExcluir& movimentos) {
    const auto limite = lerData(textoLimite);
    if (!limite)
        return falhar(dialogo, mensagemNaoData(textoLimite));
    // The date is checked before the question, so a bad date stops the operation without asking
    // for confirmation.
    if (!dialogo.pergunta(QStringLiteral("Confirma a exclusão de movimentos?")))
        return {};
    const auto trava = TravaEscrita::daEmpresa(banco);
    if (!trava)
        return falhar(dialogo, trava.erro());
    const auto lido = dataFechamento(banco);
    if (!lido)
        return falhar(dialogo, lido.erro());
    const QDate fechamento = lido.valor();
    // Punches, observations and flexible schedules of the closed period stay: the deletion stops there.
    const QDate fechado = fimDoFechado(fechamento);
    // One row per table. Holidays are deleted up to the limit whatever the closing; observations,
    // punches and flexible schedules are deleted only on days after it. TURNOS takes its bounds as
    // "yyyy/MM/dd" texts, the others as dates.
    const struct {
        bool marcado;
        const char* tabela;
        const char* sql;
        QVariant periodo;
        QVariant fechamento;
    } exclusoes[] = {
        {movimentos.feriados, "FERIADOS", "DELETE FROM FERIADOS WHERE DIA <= :PERIODO", *limite, {}},
        {movimentos.observacoes, "OBSS", "DELETE FROM OBSS WHERE DIA <= :PERIODO AND DIA > :FECHAMENTO", *limite,
         fechado},
        {movimentos.pontos, "PONTOS", "DELETE FROM PONTOS WHERE DIA <= :PERIODO AND DIA > :FECHAMENTO", *limite,
         fechado},
        {movimentos.horarioMovel, "TURNOS", "DELETE FROM TURNOS WHERE DATA <= :PERIODO AND DATA > :FECHAMENTO",
         limite->toString(QStringLiteral("yyyy/MM/dd")), fechado.toString(QStringLiteral("yyyy/MM/dd"))},
    };
    QList<Tratamento> excluidas;
    // The trail uses the same bounds as the PONTOS statement and is read only when punches are
    // marked.
    if (movimentos.pontos) {
        const auto pontos = pontosDesconsiderados(
            banco, QStringLiteral("DIA <= :PERIODO AND DIA > :FECHAMENTO"),
            {{QStringLiteral("PERIODO"), *limite}, {QStringLiteral("FECHAMENTO"), fechado}},
            QStringLiteral("Exclusão de movimentos até %1").arg(textoData(*limite)));
        if (!pontos)
            return falhar(dialogo, pontos.erro());
        excluidas = pontos.valor();
    }
    Transacao transacao(banco);
    // Statements run in table order; the first failure returns before the trail is written or the
    // transaction confirmed.
    for (const auto& e : exclusoes) {
        if (!e.marcado)
            continue;
        QVariantMap parametros{{QStringLiteral("PERIODO"), e.periodo}};
        // FERIADOS carries an empty fechamento, so its statement gets only :PERIODO.
        if (e.fechamento.isValid())
            parametros.insert(QStringLiteral("FECHAMENTO"), e.fechamento);
        const Gravacao g = banco.executa(QString::fromLatin1(e.tabela), QString::fromLatin1(e.sql), parametros);
        if (!g.ok())
            return falhar(dialogo, g.mensagem);
    }
    if (Status s = registrarTratamentos(banco, autor, excluidas); !s)
        return falhar(dialogo, s.erro());
    Status status;
    if (!confirmarTransacao(transacao, dialogo, status))
        return status;
    // Holidays alone bring no notice, since their deletion ignores the closing.
    if (fechamento.isValid() && (movimentos.pontos || movimentos.observacoes || movimentos.horarioMovel))
        dialogo.avisa(avisoLimpezaAposFechamento(fechamento));
    dialogo.informa(QStringLiteral("Processo de exclusão concluído!"));
    return {};
}

// Works on the program database, takes neither the company lock nor the closing date, and asks for
// no confirmation. With limit day D, records up to D 00:00 are deleted and one at D 08:00 stays.
Status excluirAnormalidades(Banco& bancoPrograma, Dialogo& dialogo, const QString& textoLimite) {
    const auto limite = lerData(textoLimite);
    if (!limite)
        return falhar(dialogo, mensagemNaoData(textoLimite));
    // A date limit is midnight of that day, as a date compares with a date and time.
    const Gravacao g = bancoPrograma.executa(QStringLiteral("ANORMAL"),
                                             QStringLiteral("DELETE FROM ANORMAL WHERE DATAHORA <= :DATA"),
                                             {{QStringLiteral("DATA"), QDateTime(*limite, QTime(0, 0))}});
    if (!g.ok())
        return falhar(dialogo, g.mensagem);
    dialogo.informa(QStringLiteral("Processo concluído!"));
    return {};
}

} // namespace cronvel::intake
