/*
 * Carries out the day-view and justification edits on an employee's punches (PONTOS) and day
 * observations (OBSS), plus the Consiste rebuild of PONTOS. Each punch edit follows the same
 * order. It reads and normalises the typed time, refuses a day of the closed period and gets a
 * reason. It then writes the row and its trail entry through registrarTratamentos inside one
 * Transacao, so both are confirmed together or not at all. The grid edits ask for the reason
 * through Dialogo. incluirMarcacao and desconsiderarMarcacao take it as an argument and share
 * their checks in horaDoTratamento. An empty error means the operator called the dialog off.
 */
#include "manutencao.h"

#include "core/travaescrita.h"

#include "core/datas.h"
#include "core/fechamento.h"
#include "core/storage/catalogue.h"

#include <QSqlError>

namespace cronvel::intake {

using storage::Banco;
using storage::Gravacao;
using storage::Registro;
using storage::Transacao;

namespace {

// Table names passed to Banco with each statement; OBSS holds the observation or justification of
// an employee's day as read by observacaoDoDia.
const QString obss = QStringLiteral("OBSS");
const QString pontos = QStringLiteral("PONTOS");

// Succeeds when at least one ARQUIVO row has DES_DOCTO equal to the matricula; a failed query is
// passed on as its own error rather than as an unknown employee.
Status conferirFuncionario(const Banco& banco, const QString& matricula) {
    const auto linhas = banco.consulta(QStringLiteral("ARQUIVO"),
                                       QStringLiteral("SELECT 1 AS N FROM ARQUIVO WHERE DES_DOCTO = :mat"),
                                       {{QStringLiteral("mat"), matricula}});
    if (!linhas)
        return Status::falha(linhas.erro());
    if (linhas.valor().isEmpty())
        return Status::falha(QStringLiteral("Funcionário %1 não cadastrado.").arg(matricula));
    return {};
}

// Bound to the :mat and :dia placeholders shared by the per-day OBSS and PONTOS queries.
QVariantMap parametros(const QString& matricula, const QDate& dia) {
    return {{QStringLiteral("mat"), matricula}, {QStringLiteral("dia"), dia}};
}

/// The OBSS row of an employee and day; empty when there is none.
Registro observacaoDoDia(const Banco& banco, const QString& matricula, const QDate& dia) {
    const auto linhas = banco.consulta(
        obss, QStringLiteral("SELECT rowid, * FROM OBSS WHERE MATRICULA = :mat AND DIA = :dia"), parametros(matricula, dia));
    // A failed query and a day with no row both give an empty Registro, so callers treat a read
    // error as no observation; with several rows only the first is used.
    return linhas && !linhas.valor().isEmpty() ? linhas.valor().first() : Registro();
}

// Turns a failed write into the operator's text: a missing required field names the field, a
// duplicate key gets a fixed message, and anything else keeps the storage layer's own message.
QString mensagemGravacao(const Gravacao& g) {
    if (g.erro == storage::ErroGravacao::CampoObrigatorio)
        return QStringLiteral("Campo obrigatório não preenchido: %1.").arg(g.campo);
    if (g.erro == storage::ErroGravacao::ChaveDuplicada)
        return QStringLiteral("Registro duplicado.");
    return g.mensagem;
}

/// Edits or creates the OBSS row of one employee and day with the justification's settings.
Gravacao justificarDia(Banco& banco, const QString& matricula, const QDate& dia, const Justificativa& j) {
    // Only these four fields are written to an existing row, so its MATRICULA and DIA stay; the
    // description is cut to its first 50 characters.
    Registro valores{{QStringLiteral("HORAS"), j.horas},
                     {QStringLiteral("OBS"), j.descricao.left(50)},
                     {QStringLiteral("ABONA"), j.abona},
                     {QStringLiteral("FALTAS"), j.faltas}};
    const Registro existente = observacaoDoDia(banco, matricula, dia);
    if (!existente.vazio())
        return banco.editar(obss, existente.rowid(), valores);
    // The key fields are added only when a new row is inserted.
    valores.define(QStringLiteral("MATRICULA"), matricula);
    valores.define(QStringLiteral("DIA"), dia);
    return banco.inserir(obss, valores);
}

/// Both dates of a period typed in a window, or the standard message of the first that is not one.
Resultado<std::pair<QDate, QDate>> lerPeriodo(const QString& textoInicio, const QString& textoFim) {
    // The start is read first, so when both texts are bad the message names the start.
    const auto inicio = lerData(textoInicio);
    if (!inicio)
        return Resultado<std::pair<QDate, QDate>>::falha(mensagemNaoData(textoInicio));
    const auto fim = lerData(textoFim);
    if (!fim)
        return Resultado<std::pair<QDate, QDate>>::falha(mensagemNaoData(textoFim));
    return std::pair{*inicio, *fim};
}

// Shows the message and returns it as the failure, so the caller's Status and the dialog carry the
// same text.
Status falhar(Dialogo& dialogo, const QString& mensagem) {
    dialogo.erro(mensagem);
    return Status::falha(mensagem);
}

} // namespace

QString mensagemNaoData(const QString& texto) { return texto + QStringLiteral(" não é uma data válida!"); }

QString mensagemHoraIncorreta(const QString& texto) {
    return QLatin1Char('"') + texto + QStringLiteral("\" não é uma hora correta!");
}

QString nomeDiaSemana(const QDate& dia) {
    static const char* const nomes[] = {"Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado", "Domingo"};
    // Qt numbers weekdays 1 (Monday) to 7 (Sunday), so dayOfWeek() - 1 indexes this Monday-first
    // table; an invalid date gives an empty name instead of reading out of range.
    return dia.isValid() ? QString::fromUtf8(nomes[dia.dayOfWeek() - 1]) : QString();
}

// When the typed day is not a date only erroData is filled, and the weekday and observation stay
// empty; otherwise erroData stays empty.
EstadoDia estadoDoDia(const Banco& banco, const QString& matricula, const QString& textoDia) {
    EstadoDia estado;
    estado.dia = lerData(textoDia);
    if (!estado.dia) {
        estado.erroData = mensagemNaoData(textoDia);
        return estado;
    }
    estado.diaSemana = nomeDiaSemana(*estado.dia);
    // A day without an OBSS row shows an empty observation.
    estado.observacao = observacaoDoDia(banco, matricula, *estado.dia).texto(QStringLiteral("OBS"));
    return estado;
}

Resultado<QList<Registro>> pontosDoDia(const Banco& banco, const QString& matricula, const QDate& dia) {
    return banco.consulta(QStringLiteral("PONTOS"),
                          QStringLiteral("SELECT rowid, * FROM PONTOS WHERE MATRICULA = :mat AND DIA = :dia"),
                          parametros(matricula, dia));
}

// One query answers both questions: whether any punch falls on hoje, and the latest DIA in the
// table. Example: with no punch today and the latest punch three days back, the view opens three
// days back. A failed query, a punch today, or an empty table (MAX gives NULL, so the parsed date
// is invalid) all fall back to hoje.
QDate diaInicialDaVisao(const Banco& banco, const QDate& hoje) {
    const auto linhas = banco.consulta(
        QStringLiteral("PONTOS"),
        QStringLiteral("SELECT EXISTS(SELECT 1 FROM PONTOS WHERE DIA = :hoje) AS HOJE, MAX(DIA) AS ULTIMO FROM PONTOS"),
        {{QStringLiteral("hoje"), hoje}});
    if (!linhas || linhas->isEmpty() || linhas->first().inteiro(QStringLiteral("HOJE")) != 0)
        return hoje;
    const QDate ultimo = QDate::fromString(linhas->first().texto(QStringLiteral("ULTIMO")), Qt::ISODate);
    return ultimo.isValid() ? ultimo : hoje;
}

Resultado<qint64> gravarBatida(Banco& banco, Dialogo& dialogo, const Autor& autor, qint64 rowid,
                               const QString& matricula, const QDate& dia, const QString& digitada,
                               const QString& horaLida) {
    using R = Resultado<qint64>;
    // The typed text is normalised before anything else, so a bad time stops the call without
    // asking a reason or touching the table.
    const auto lida = lerHoraDigitada(digitada);
    if (!lida)
        return R::falha(mensagemHoraIncorreta(digitada));
    const QString hora = textoHora(*lida);
    if (Status s = conferirPeriodoAberto(banco, dia); !s)
        return R::falha(s.erro());
    // The previous time feeds both the no-change test and the trail: empty for a new punch, the
    // grid's shown time when one is given, else the time read back from the row.
    const QString anterior =
        rowid == 0 ? QString()
                   : (horaLida.isNull() ? banco.ler(pontos, rowid).texto(QStringLiteral("HORABATIDA")) : horaLida);
    // Typing the same time again changes nothing, so there is nothing to justify.
    if (rowid != 0 && anterior == hora)
        return rowid;
    // Asked only after every check has passed; a cancelled dialog returns an empty error so the
    // caller can tell it apart from a refusal.
    const auto motivo = perguntarMotivo(dialogo, banco);
    if (!motivo)
        return R::falha(QString());

    // The write and its trail entry share this transaction; each early return below leaves without
    // confirming it.
    Transacao transacao(banco);
    const Registro mostrada{{QStringLiteral("MATRICULA"), matricula}, {QStringLiteral("DIA"), dia},
                            {QStringLiteral("HORABATIDA"), horaLida}};
    const Registro alteracao{{QStringLiteral("HORABATIDA"), hora}};
    // An edit with a shown time also hands editar the row as the grid showed it (employee, day,
    // shown time); a new punch is inserted with an empty CONTROLE.
    const Gravacao g = rowid != 0 ? (horaLida.isNull() ? banco.editar(pontos, rowid, alteracao)
                                                       : banco.editar(pontos, rowid, alteracao, mostrada))
                                  : banco.inserir(pontos, {{QStringLiteral("MATRICULA"), matricula},
                                                           {QStringLiteral("DIA"), dia},
                                                           {QStringLiteral("HORABATIDA"), hora},
                                                           {QStringLiteral("CONTROLE"), QString()}});
    if (!g.ok())
        return R::falha(mensagemGravacao(g));
    // An edit is recorded as Alterada with the old and new time; an insert has no old time and is
    // recorded as Inserida.
    const Tratamento tratamento = rowid != 0
                                      ? Tratamento{matricula, dia, anterior, hora, TipoTratamento::Alterada, *motivo}
                                      : Tratamento{matricula, dia, QString(), hora, TipoTratamento::Inserida, *motivo};
    if (Status s = registrarTratamentos(banco, autor, {tratamento}); !s)
        return R::falha(s.erro());
    if (!transacao.confirmar())
        return R::falha(transacao.erro());
    // A new punch returns the rowid the insert produced, so the grid can address it afterwards; an
    // edit returns the rowid it was given.
    return rowid != 0 ? rowid : g.rowid;
}

Status excluirBatida(Banco& banco, Dialogo& dialogo, const Autor& autor, qint64 rowid) {
    // A row that cannot be read back is reported as changed at another workstation.
    const Registro ponto = banco.ler(pontos, rowid);
    if (ponto.vazio())
        return Status::falha(Banco::mensagemAlteradoEmOutraEstacao());
    // The closed-period check uses the day stored in the row, not a day from the caller.
    const QDate dia = ponto.data(QStringLiteral("DIA"));
    if (Status s = conferirPeriodoAberto(banco, dia); !s)
        return s;
    const auto motivo = perguntarMotivo(dialogo, banco);
    if (!motivo)
        return Status::falha(QString());
    Transacao transacao(banco);
    // The row is deleted before its trail entry is written; the entry keeps the former time as the
    // old value and no new one, as Desconsiderada.
    if (const Gravacao g = banco.excluir(pontos, rowid); !g.ok())
        return Status::falha(mensagemGravacao(g));
    const QString matricula = ponto.texto(QStringLiteral("MATRICULA"));
    const QString hora = ponto.texto(QStringLiteral("HORABATIDA"));
    if (Status s = registrarTratamentos(banco, autor,
                                        {{matricula, dia, hora, QString(), TipoTratamento::Desconsiderada, *motivo}});
        !s)
        return s;
    if (!transacao.confirmar())
        return Status::falha(transacao.erro());
    return {};
}

namespace {

/// The time of a headless treatment as stored ("hh:mm"), or why it is refused: a wrong time, no reason,
/// an unknown employee, a closed day.
Resultado<QString> horaDoTratamento(const Banco& banco, const QString& matricula, const QDate& dia,
                                    const QString& digitada, const QString& motivo) {
    using R = Resultado<QString>;
    const auto lida = lerHoraDigitada(digitada);
    if (!lida)
        return R::falha(mensagemHoraIncorreta(digitada));
    // Checked after the time, so a bad time is reported first; a reason made only of spaces counts
    // as missing.
    if (motivo.trimmed().isEmpty())
        return R::falha(mensagemMotivoObrigatorio());
    // Unlike the grid edits, these reason-as-argument calls also require the employee to exist in
    // ARQUIVO.
    if (Status s = conferirFuncionario(banco, matricula); !s)
        return R::falha(s.erro());
    if (Status s = conferirPeriodoAberto(banco, dia); !s)
        return R::falha(s.erro());
    return textoHora(*lida);
}

} // namespace

Status incluirMarcacao(Banco& banco, const Autor& autor, const QString& matricula, const QDate& dia,
                       const QString& digitada, const QString& motivo) {
    const auto conferida = horaDoTratamento(banco, matricula, dia, digitada, motivo);
    if (!conferida)
        return Status::falha(conferida.erro());
    const QString hora = conferida.valor();
    Transacao transacao(banco);
    const Gravacao g = banco.inserir(pontos, {{QStringLiteral("MATRICULA"), matricula},
                                              {QStringLiteral("DIA"), dia},
                                              {QStringLiteral("HORABATIDA"), hora},
                                              {QStringLiteral("CONTROLE"), QString()}});
    if (!g.ok())
        return Status::falha(mensagemGravacao(g));
    // The trail keeps the trimmed reason; the check above only made sure it was not blank.
    if (Status s = registrarTratamentos(banco, autor,
                                        {{matricula, dia, QString(), hora, TipoTratamento::Inserida, motivo.trimmed()}});
        !s)
        return s;
    if (!transacao.confirmar())
        return Status::falha(transacao.erro());
    return {};
}

Status desconsiderarMarcacao(Banco& banco, const Autor& autor, const QString& matricula, const QDate& dia,
                             const QString& digitada, const QString& motivo) {
    const auto conferida = horaDoTratamento(banco, matricula, dia, digitada, motivo);
    if (!conferida)
        return Status::falha(conferida.erro());
    const QString hora = conferida.valor();
    Transacao transacao(banco);
    // A punch stored twice is one mark: every copy of it leaves the day.
    const Gravacao g = banco.executa(
        pontos, QStringLiteral("DELETE FROM PONTOS WHERE MATRICULA = :mat AND DIA = :dia AND HORABATIDA = :hora"),
        {{QStringLiteral("mat"), matricula}, {QStringLiteral("dia"), dia}, {QStringLiteral("hora"), hora}});
    if (!g.ok())
        return Status::falha(mensagemGravacao(g));
    // g.linhas counts every deleted copy; zero means the day held no punch at that time, and the
    // transaction is left unconfirmed. Even when several copies went, a single Desconsiderada
    // entry is recorded.
    if (g.linhas == 0)
        return Status::falha(QStringLiteral("Não há marcação às %1 de %2 em %3.").arg(hora, matricula, textoData(dia)));
    if (Status s = registrarTratamentos(
            banco, autor, {{matricula, dia, hora, QString(), TipoTratamento::Desconsiderada, motivo.trimmed()}});
        !s)
        return s;
    if (!transacao.confirmar())
        return Status::falha(transacao.erro());
    return {};
}

Status salvarObservacao(Banco& banco, const QString& matricula, const QDate& dia, const QString& texto) {
    if (Status s = conferirPeriodoAberto(banco, dia); !s)
        return s;
    // Unlike justificarDia, only OBS is written, so HORAS, ABONA and FALTAS of an existing row are
    // kept. An empty text deletes an existing row; with no row and an empty text nothing is
    // written and the default Gravacao gives the result. There is no transaction, as at most one
    // write happens.
    const Registro existente = observacaoDoDia(banco, matricula, dia);
    Gravacao g;
    if (!existente.vazio())
        g = texto.isEmpty() ? banco.excluir(obss, existente.rowid())
                            : banco.editar(obss, existente.rowid(), {{QStringLiteral("OBS"), texto}});
    else if (!texto.isEmpty())
        g = banco.inserir(obss, {{QStringLiteral("MATRICULA"), matricula},
                                 {QStringLiteral("DIA"), dia},
                                 {QStringLiteral("OBS"), texto}});
    return g.ok() ? Status() : Status::falha(mensagemGravacao(g));
}

namespace {

// The fixed reason recorded for each copy that Consiste leaves out.
QString motivoConsistencia() { return QStringLiteral("Consistência: marcação repetida"); }

/// One trail row for each copy of a punch that Consiste leaves out (days after `fechamento`).
Resultado<QList<Tratamento>> repetidasAEliminar(const Banco& banco, const QDate& fechamento) {
    const auto linhas = banco.consulta(
        pontos,
        QStringLiteral("SELECT MATRICULA, DIA, HORABATIDA, COUNT(*) AS N FROM PONTOS "
                       "WHERE MATRICULA IS NOT NULL AND DIA > :fechamento AND HORABATIDA IS NOT NULL "
                       "GROUP BY MATRICULA, DIA, HORABATIDA HAVING COUNT(*) > 1"),
        {{QStringLiteral("fechamento"), fechamento}});
    if (!linhas)
        return Resultado<QList<Tratamento>>::falha(linhas.erro());
    QList<Tratamento> tratamentos;
    // A group of N equal punches gives N - 1 trail rows, one per copy not copied back: three
    // copies of one time on one day give two Desconsiderada rows with no new time. Days up to the
    // closing and rows with a null key field are not counted.
    for (const Registro& r : linhas.valor())
        for (int copia = 1; copia < r.inteiro(QStringLiteral("N")); ++copia)
            tratamentos.append({r.texto(QStringLiteral("MATRICULA")), r.data(QStringLiteral("DIA")),
                                r.texto(QStringLiteral("HORABATIDA")), QString(), TipoTratamento::Desconsiderada,
                                motivoConsistencia()});
    return tratamentos;
}

} // namespace

Status ConsistePontos(Banco& banco, Dialogo& dialogo, const Autor& autor) {
    const QString fim = QStringLiteral("Fim de Processamento !");
    // The company's write lock is obtained first; a failure stops before PONTOS is read.
    const auto trava = TravaEscrita::daEmpresa(banco);
    if (!trava) {
        dialogo.erro(QStringLiteral("Os pontos não foram alterados: %1").arg(trava.erro()));
        return Status::falha(trava.erro());
    }
    const auto fechamento = dataFechamento(banco);
    if (!fechamento) {
        dialogo.erro(QStringLiteral("Os pontos não foram alterados: %1").arg(fechamento.erro()));
        return Status::falha(fechamento.erro());
    }
    // Before the first day anyone could punch: the whole table is open when nothing is closed.
    const QDate aberto = fechamento.valor().isValid() ? fechamento.valor() : QDate(1, 1, 1);
    const auto progresso = dialogo.progresso(QStringLiteral("Consiste"), 0, false);
    progresso->avancar(0, QStringLiteral("Verificando pontos repetidos..."));
    // The copies to record are counted before the rename, with the same `aberto` limit the copy
    // below uses.
    const auto repetidas = repetidasAEliminar(banco, aberto);
    if (!repetidas) {
        dialogo.erro(QStringLiteral("Os pontos não foram alterados: %1").arg(repetidas.erro()));
        return Status::falha(repetidas.erro());
    }
    Transacao transacao(banco);
    // A PONTOS_ left by an earlier run is dropped first, inside the transaction, so the rename can
    // take that name.
    Status status = banco.excluirTabela(QStringLiteral("PONTOS_"));
    if (status)
        status = banco.renomearTabela(pontos, QStringLiteral("PONTOS_"));
    if (!status) {
        // PONTOS could not be set aside: nothing is rebuilt.
        transacao.desfazer();
        dialogo.informa(fim);
        return status;
    }
    // The new PONTOS is created from the catalogue's definition of the company table, then filled
    // from PONTOS_ in two inserts.
    status = banco.criarTabela(*storage::tabela(pontos, storage::Lugar::Empresa));
    if (status) {
        // The closed period's punches come back exactly as they were; after it, rows are copied in key
        // order, one per (MATRICULA, DIA, HORABATIDA), without their mark.
        const QVariantMap limite{{QStringLiteral("fechamento"), aberto}};
        const Gravacao fechados = banco.executa(
            pontos,
            QStringLiteral("INSERT INTO PONTOS (MATRICULA, DIA, HORABATIDA, CONTROLE) "
                           "SELECT MATRICULA, DIA, HORABATIDA, CONTROLE FROM PONTOS_ "
                           "WHERE MATRICULA IS NOT NULL AND DIA <= :fechamento AND HORABATIDA IS NOT NULL "
                           "ORDER BY rowid"),
            limite);
        // The second insert runs only when the first succeeded, otherwise the first's failure is
        // carried on. Rows with a null MATRICULA, DIA or HORABATIDA are copied by neither insert
        // and so leave the table.
        const Gravacao abertos =
            fechados.ok() ? banco.executa(pontos,
                                          QStringLiteral("INSERT INTO PONTOS (MATRICULA, DIA, HORABATIDA, CONTROLE) "
                                                         "SELECT DISTINCT MATRICULA, DIA, HORABATIDA, '' FROM PONTOS_ "
                                                         "WHERE MATRICULA IS NOT NULL AND DIA > :fechamento "
                                                         "AND HORABATIDA IS NOT NULL "
                                                         "ORDER BY MATRICULA, DIA, HORABATIDA"),
                                          limite)
                          : fechados;
        // Only this Gravacao is checked; it already holds the first insert's failure when that one
        // failed.
        if (!abertos.ok())
            status = Status::falha(abertos.mensagem);
    }
    // The trail rows are written after the rebuild in the same transaction, so a failed rebuild
    // records no disregard.
    if (status)
        status = registrarTratamentos(banco, autor, repetidas.valor());
    if (status && !transacao.confirmar())
        status = Status::falha(transacao.erro());
    // Any failure after the rename rolls back and shows its error; the end message follows in
    // every case.
    if (!status) {
        transacao.desfazer();
        dialogo.erro(QStringLiteral("Os pontos não foram alterados: %1").arg(status.erro()));
    }
    dialogo.informa(fim);
    return status;
}

// A query failure reads as not found; with repeated codes the first row returned is used.
std::optional<Ocorrencia> buscarOcorrencia(const Banco& banco, const QString& codigo) {
    const auto linhas = banco.consulta(QStringLiteral("OCORRE"),
                                       QStringLiteral("SELECT * FROM OCORRE WHERE CODIGO = :c"),
                                       {{QStringLiteral("c"), codigo}});
    if (!linhas || linhas.valor().isEmpty())
        return std::nullopt;
    const Registro& r = linhas.valor().first();
    return Ocorrencia{r.texto(QStringLiteral("CODIGO")), r.texto(QStringLiteral("DESCRICAO")),
                      r.flag(QStringLiteral("ABONA")), r.texto(QStringLiteral("HORAS")),
                      r.texto(QStringLiteral("FALTAS"))};
}

// A failed query gives an empty list, the same as an empty OCORRE.
QList<Ocorrencia> ocorrencias(const Banco& banco) {
    QList<Ocorrencia> lista;
    const auto linhas = banco.consulta(QStringLiteral("OCORRE"), QStringLiteral("SELECT * FROM OCORRE ORDER BY CODIGO"));
    if (linhas)
        for (const Registro& r : linhas.valor())
            lista << Ocorrencia{r.texto(QStringLiteral("CODIGO")), r.texto(QStringLiteral("DESCRICAO")),
                                r.flag(QStringLiteral("ABONA")), r.texto(QStringLiteral("HORAS")),
                                r.texto(QStringLiteral("FALTAS"))};
    return lista;
}

Status lancarJustificativas(Banco& banco, Dialogo& dialogo, const Justificativa& j) {
    // An empty description stands for no occurrence chosen, and it is checked before the dates are
    // read.
    if (j.descricao.isEmpty()) {
        dialogo.avisa(QStringLiteral("Selecione a ocorrência!"));
        return Status::falha(QStringLiteral("Selecione a ocorrência!"));
    }
    const auto periodo = lerPeriodo(j.textoInicio, j.textoFim);
    if (!periodo)
        return falhar(dialogo, periodo.erro());
    QStringList matriculas{j.matricula};
    if (j.matricula.isEmpty()) {
        // Called off, the dialog falls back to N. Only n or N stops here, with success and no
        // write; any other answer, even an empty one, goes on for every employee.
        const QString resposta = dialogo.entrada(QStringLiteral("Atenção"), QStringLiteral("Lançar para TODOS os funcionários?"),
                                                 QStringLiteral("N"))
                                     .value_or(QStringLiteral("N"));
        if (resposta.compare(QLatin1String("n"), Qt::CaseInsensitive) == 0)
            return {};
        matriculas.clear();
        // Each ARQUIVO row becomes one matricula from its DES_DOCTO.
        const auto todos = banco.consulta(QStringLiteral("ARQUIVO"), QStringLiteral("SELECT DES_DOCTO FROM ARQUIVO"));
        if (!todos)
            return falhar(dialogo, todos.erro());
        for (const Registro& f : todos.valor())
            matriculas << f.texto(QStringLiteral("DES_DOCTO"));
    }
    // Only the first day of the period is checked against the closing.
    if (Status s = conferirPeriodoAberto(banco, periodo->first); !s)
        return falhar(dialogo, s.erro());
    Transacao transacao(banco);
    // Each employee gets one OBSS write per day from start to end, both included; the first failed
    // write returns without confirming. An end before the start writes nothing and still reports
    // success.
    for (const QString& matricula : std::as_const(matriculas))
        for (QDate dia = periodo->first; dia <= periodo->second; dia = dia.addDays(1))
            if (const Gravacao g = justificarDia(banco, matricula, dia, j); !g.ok())
                return falhar(dialogo, mensagemGravacao(g));
    if (!transacao.confirmar())
        return falhar(dialogo, transacao.erro());
    // The plural message is shown when the run was for every employee.
    dialogo.informa(j.matricula.isEmpty() ? QStringLiteral("Lançamentos de justificativas concluído!")
                                          : QStringLiteral("Lançamento de justificativas concluído!"));
    return {};
}

Status eliminarJustificativas(Banco& banco, Dialogo& dialogo, const QString& matricula, const QString& textoInicio,
                              const QString& textoFim) {
    if (matricula.isEmpty()) {
        dialogo.avisa(QStringLiteral("Selecione o funcionário desejado!"));
        return Status::falha(QStringLiteral("Selecione o funcionário desejado!"));
    }
    const auto periodo = lerPeriodo(textoInicio, textoFim);
    if (!periodo)
        return falhar(dialogo, periodo.erro());
    if (Status s = conferirPeriodoAberto(banco, periodo->first); !s)
        return falhar(dialogo, s.erro());
    // A single DELETE outside any Transacao removes every OBSS row of the employee with DIA from
    // start to end inclusive; deleting no row still succeeds.
    const Gravacao g = banco.executa(
        obss, QStringLiteral("DELETE FROM OBSS WHERE MATRICULA = :mat AND DIA BETWEEN :ini AND :fim"),
        {{QStringLiteral("mat"), matricula}, {QStringLiteral("ini"), periodo->first}, {QStringLiteral("fim"), periodo->second}});
    if (!g.ok())
        return falhar(dialogo, mensagemGravacao(g));
    dialogo.informa(QStringLiteral("Processo Concluído"));
    return {};
}

} // namespace cronvel::intake
