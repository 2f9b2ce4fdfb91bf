/*
 * EditorPeriodo loads one employee's punches (PONTOS) and occurrences (OBSS) for a date range into
 * DiaPeriodo rows, and mirrors them into a TEMP work table. It lets callers edit row by row, then
 * writes the open days back to the company database in one transaction. carregar must succeed
 * before editing. Each edit checks the row and the closing date, changes m_dias, and then rewrites
 * that TEMP row through gravarLinha. A sorted text picture of the period taken at load, m_retrato,
 * is rebuilt at save time so the save can be refused when the stored period changed. The closing
 * date is compared the same way.
 */
#include "editorperiodo.h"

#include "core/fechamento.h"

#include "core/datas.h"
#include "core/travaescrita.h"
#include "core/storage/catalogue.h"

#include <QSqlError>

namespace cronvel::intake {

using storage::Banco;
using storage::Gravacao;
using storage::Registro;
using storage::Transacao;

namespace {

const QString temp = QStringLiteral("TEMP");

// A masked date such as "  /  /    " becomes empty once slashes and blanks are gone. Such a field
// counts as incomplete rather than as an invalid date.
bool vazio(const QString& textoData) {
    QString resto = textoData;
    resto.remove(QLatin1Char('/'));
    return resto.trimmed().isEmpty();
}

// Shows the message as a warning and returns a failure carrying the same text.
Status recusar(Dialogo& dialogo, const QString& mensagem) {
    dialogo.avisa(mensagem);
    return Status::falha(mensagem);
}

// Maps a day to the TEMP columns: the four punch slots become Ponto1..Ponto4 and their marks
// become altera1..altera4. Punches beyond four are not part of the work row.
Registro linhaTrabalho(const QString& matricula, const DiaPeriodo& d) {
    Registro r{{QStringLiteral("Matricula"), matricula}, {QStringLiteral("Data"), d.data}, {QStringLiteral("Dia"), d.dia},
               {QStringLiteral("CODOBS"), d.codobs},     {QStringLiteral("Obs"), d.obs},   {QStringLiteral("Abono"), d.abono},
               {QStringLiteral("Horas"), d.horas},       {QStringLiteral("FALTAS"), d.faltas}};
    for (int i = 0; i < 4; ++i) {
        r.define(QStringLiteral("Ponto%1").arg(i + 1), d.pontos[i]);
        r.define(QStringLiteral("altera%1").arg(i + 1), d.altera[i]);
    }
    return r;
}

} // namespace

EditorPeriodo::EditorPeriodo(std::shared_ptr<Banco> empresa, std::shared_ptr<Banco> temp, Dialogo& dialogo,
                             Autor autor)
    : m_empresa(std::move(empresa)), m_temp(std::move(temp)), m_dialogo(dialogo), m_autor(std::move(autor)) {}

Status EditorPeriodo::carregar(const QString& matricula, const QString& textoInicio, const QString& textoFim) {
    if (vazio(textoInicio))
        return recusar(m_dialogo, QStringLiteral("Período inicial incompleto!"));
    if (vazio(textoFim))
        return recusar(m_dialogo, QStringLiteral("Período final incompleto!"));
    const auto inicio = lerData(textoInicio);
    const auto fim = lerData(textoFim);
    // The message names the end text only when the start parsed, so an unreadable start is
    // reported first.
    if (!inicio || !fim) {
        const QString mensagem = mensagemNaoData(inicio ? textoFim : textoInicio);
        m_dialogo.erro(mensagem);
        return Status::falha(mensagem);
    }
    if (*fim < *inicio)
        return recusar(m_dialogo, QStringLiteral("Período inicial superior ao final!"));
    if (matricula.isEmpty())
        return recusar(m_dialogo, QStringLiteral("Selecione um funcionário!"));

    // Results are built in locals and copied into the members only after every query succeeds. A
    // load that fails before recriarTrabalho therefore leaves the previous load intact.
    QList<DiaPeriodo> dias;
    QStringList diasCheios;
    // The range is inclusive, and each day costs one PONTOS query and one OBSS query.
    for (QDate data = *inicio; data <= *fim; data = data.addDays(1)) {
        DiaPeriodo d;
        d.data = data;
        d.dia = nomeDiaSemana(data);
        const QVariantMap p{{QStringLiteral("MAT"), matricula}, {QStringLiteral("DATA"), data}};
        const auto pontos = m_empresa->consulta(
            QStringLiteral("PONTOS"),
            QStringLiteral("SELECT DISTINCT MATRICULA, DIA, HORABATIDA, CONTROLE FROM PONTOS "
                           "WHERE MATRICULA = :MAT AND DIA = :DATA ORDER BY DIA, HORABATIDA"),
            p);
        if (!pontos) {
            m_dialogo.erro(pontos.erro());
            return Status::falha(pontos.erro());
        }
        // Punches come ordered by time. The first four fill the slots and the rest go to
        // excedentes, so a day with six punches shows four and keeps two aside, and its date joins
        // the warning list.
        for (int i = 0; i < pontos.valor().size(); ++i) {
            const Registro& b = pontos.valor().at(i);
            if (i < 4) {
                d.pontos[i] = b.texto(QStringLiteral("HORABATIDA"));
                d.altera[i] = b.texto(QStringLiteral("CONTROLE"));
            } else {
                d.excedentes << std::pair{b.texto(QStringLiteral("HORABATIDA")), b.texto(QStringLiteral("CONTROLE"))};
            }
        }
        if (!d.excedentes.isEmpty())
            diasCheios << textoData(data);
        const auto obs = m_empresa->consulta(QStringLiteral("OBSS"),
                                             QStringLiteral("SELECT * FROM OBSS WHERE MATRICULA = :MAT AND DIA = :DATA"), p);
        // Only the first OBSS row of the day is read. codobs is not filled from it.
        if (obs && !obs.valor().isEmpty()) {
            const Registro& o = obs.valor().first();
            d.obs = o.texto(QStringLiteral("OBS"));
            d.abono = o.flag(QStringLiteral("ABONA"));
            d.horas = o.texto(QStringLiteral("HORAS"));
            d.faltas = o.texto(QStringLiteral("FALTAS"));
        }
        dias << d;
    }
    if (!diasCheios.isEmpty())
        m_dialogo.avisa(mensagemDiasComMaisDeQuatro(diasCheios));
    const auto retrato = retratoDoPeriodo(matricula, *inicio, *fim);
    if (!retrato)
        return recusar(m_dialogo, retrato.erro());
    const auto fechamento = dataFechamento(*m_empresa);
    if (!fechamento)
        return recusar(m_dialogo, fechamento.erro());
    m_fechamento = fechamento.valor();
    m_retrato = retrato.valor();
    m_matricula = matricula;
    m_inicio = *inicio;
    m_fim = *fim;
    m_dias = dias;
    // If the work table cannot be rebuilt, the editor is emptied so no edit can reach rows without
    // a valid rowid.
    if (Status s = recriarTrabalho(); !s) {
        fechar();
        m_dialogo.erro(s.erro());
        return s;
    }
    m_carregado = true;
    m_alterado = false;
    return {};
}

// Creates TEMP from its catalogue definition and inserts every day in one transaction. Each day's
// rowid is stored so gravarLinha can later rewrite that exact row.
Status EditorPeriodo::recriarTrabalho() {
    if (Status s = m_temp->criarTabela(*storage::tabela(temp, storage::Lugar::Temp)); !s)
        return s;
    Transacao transacao(*m_temp);
    for (DiaPeriodo& d : m_dias) {
        const Gravacao g = m_temp->inserir(temp, linhaTrabalho(m_matricula, d));
        if (!g.ok())
            return Status::falha(g.mensagem);
        d.rowid = g.rowid;
    }
    return transacao.confirmar() ? Status() : Status::falha(transacao.erro());
}

// Clears the days and both flags, which makes gravar and perguntarSalvar do nothing. The snapshot
// and the TEMP table are left as they are.
void EditorPeriodo::fechar() {
    m_dias.clear();
    m_carregado = false;
    m_alterado = false;
}

// Callers validate `linha` before calling. Setting m_alterado is what makes perguntarSalvar(true)
// ask before discarding changes.
void EditorPeriodo::gravarLinha(int linha) {
    m_alterado = true;
    m_temp->editar(temp, m_dias[linha].rowid, linhaTrabalho(m_matricula, m_dias[linha]));
}

// One date gets the singular sentence. Several dates are joined with ", " into the plural one, and
// both end with the same note about the extra punches.
QString mensagemDiasComMaisDeQuatro(const QStringList& dias) {
    const QString resto = QStringLiteral("Somente as quatro primeiras são mostradas; as demais serão mantidas ao gravar.");
    if (dias.size() == 1)
        return QStringLiteral("O dia %1 tem mais de quatro batidas. %2").arg(dias.first(), resto);
    return QStringLiteral("Os dias %1 têm mais de quatro batidas. %2").arg(dias.join(QStringLiteral(", ")), resto);
}

namespace {
/// A time accepted by conferirHora as the table keeps it: "hh:mm", or empty.
QString horaGuardada(const QString& digitada) {
    // Normalises any accepted typed time to textoHora's form. Text that does not parse, including
    // empty text, is stored as empty.
    const auto lida = lerHoraDigitada(digitada);
    return lida ? textoHora(*lida) : QString();
}
} // namespace

Status EditorPeriodo::conferirHora(int linha, const QString& texto) {
    if (linha < 0 || linha >= m_dias.size())
        return Status::falha(QStringLiteral("Linha %1 fora do período.").arg(linha));
    // Empty text is accepted so a time can be cleared. An out-of-range row fails without any
    // dialog.
    if (!texto.trimmed().isEmpty() && !lerHoraDigitada(texto))
        return recusar(m_dialogo, mensagemHoraIncorreta(texto));
    return conferirDiaAberto(linha);
}

Status EditorPeriodo::conferirDiaAberto(int linha) {
    if (linha < 0 || linha >= m_dias.size())
        return Status::falha(QStringLiteral("Linha %1 fora do período.").arg(linha));
    // Days up to the closing date are read-only; the refusal shows the closing message.
    if (diaFechado(m_fechamento, m_dias[linha].data))
        return recusar(m_dialogo, mensagemPeriodoFechado(m_fechamento));
    return {};
}

Status EditorPeriodo::definirPonto(int linha, int coluna, const QString& hora) {
    if (coluna < 0 || coluna > 3)
        return Status::falha(QStringLiteral("Coluna %1 não é de batida.").arg(coluna));
    if (Status s = conferirHora(linha, hora); !s)
        return s;
    m_dias[linha].pontos[coluna] = horaGuardada(hora);
    // The mark "*" is set even when the punch is cleared, and gravar writes only the slots that
    // are not empty.
    m_dias[linha].altera[coluna] = QStringLiteral("*");
    gravarLinha(linha);
    return {};
}

Status EditorPeriodo::escolherOcorrencia(int linha, const QString& texto) {
    if (Status s = conferirDiaAberto(linha); !s)
        return s;
    DiaPeriodo& d = m_dias[linha];
    // Takes the text before the first '-' and drops trailing spaces, so "12 - Falta" becomes "12".
    // This is the reverse of the "code - description" form built by opcoesOcorrencia.
    QString codigo = texto.section(QLatin1Char('-'), 0, 0);
    while (codigo.endsWith(QLatin1Char(' ')))
        codigo.chop(1);
    if (const auto o = buscarOcorrencia(*m_empresa, codigo)) {
        d.codobs = codigo;
        d.obs = o->descricao;
        d.abono = o->abona;
        d.horas = o->horas;
        d.faltas = o->faltas;
    } else {
        d.codobs.clear();
        d.obs.clear();
        d.horas.clear();
        d.faltas.clear();
        d.abono = false;
    }
    gravarLinha(linha);
    return {};
}

Status EditorPeriodo::alternarAbono(int linha) {
    if (Status s = conferirDiaAberto(linha); !s)
        return s;
    m_dias[linha].abono = !m_dias[linha].abono;
    // After a toggle the hours field is never empty; "00:00" fills it when nothing was there.
    if (m_dias[linha].horas.isEmpty())
        m_dias[linha].horas = QStringLiteral("00:00");
    gravarLinha(linha);
    return {};
}

Status EditorPeriodo::definirHoras(int linha, const QString& horas) {
    if (Status s = conferirHora(linha, horas); !s)
        return s;
    // Empty input stores an empty value, which clears the hours.
    m_dias[linha].horas = horaGuardada(horas);
    gravarLinha(linha);
    return {};
}

Status EditorPeriodo::definirFaltas(int linha, const QString& faltas) {
    if (Status s = conferirHora(linha, faltas); !s)
        return s;
    m_dias[linha].faltas = horaGuardada(faltas);
    gravarLinha(linha);
    return {};
}

QStringList EditorPeriodo::opcoesOcorrencia() const {
    // "Nenhum" comes first, followed by "code - description" for each occurrence, in the form
    // escolherOcorrencia parses.
    QStringList opcoes{QStringLiteral("Nenhum")};
    for (const Ocorrencia& o : ocorrencias(*m_empresa))
        opcoes << o.codigo + QStringLiteral(" - ") + o.descricao;
    return opcoes;
}

// Returns true when the caller may go on and discard the load. With `soSeAlterado` an unchanged
// load passes without asking. "Sim" passes only if the save succeeds.
bool EditorPeriodo::perguntarSalvar(bool soSeAlterado) {
    if (!m_carregado || (soSeAlterado && !m_alterado))
        return true;
    switch (m_dialogo.perguntaOuCancela(
        QStringLiteral("Esse processo eliminará as informações não salvas.\n\nDeseja salvar agora?"))) {
    case Dialogo::Resposta::Cancelar:
        return false; // back to the grid, changes kept
    case Dialogo::Resposta::Nao:
        return true;
    case Dialogo::Resposta::Sim:
        break;
    }
    return gravar().ok();
}

// Declining the confirmation returns success with nothing written.
Status EditorPeriodo::gravarConfirmando() {
    if (!m_dialogo.pergunta(QStringLiteral("Confirma o lançamento?")))
        return {};
    return gravar();
}

Status EditorPeriodo::gravar() {
    if (!m_carregado)
        return {};
    auto falhar = [this](const QString& mensagem) {
        m_dialogo.erro(mensagem);
        return Status::falha(mensagem);
    };
    // The closed days are neither deleted nor written again: only the open days are rewritten.
    const QVariantMap periodo{{QStringLiteral("MAT"), m_matricula}, {QStringLiteral("dini"), m_inicio},
                              {QStringLiteral("dfim"), m_fim}, {QStringLiteral("fechamento"), fimDoFechado(m_fechamento)}};
    QList<Tratamento> tratamentos = tratamentosDoPeriodo();
    if (exigeMotivo(tratamentos)) {
        const auto motivo = perguntarMotivo(m_dialogo, *m_empresa);
        // Cancelling the reason fails with an empty message, so nothing is shown. No database work
        // has started at this point.
        if (!motivo)
            return Status::falha(QString());
        for (Tratamento& t : tratamentos)
            t.motivo = *motivo;
    }
    // The period is written back whole: a punch that an import or another workstation stored after it
    // was loaded would be lost, so the save is refused when the period no longer holds what was loaded.
    const auto trava = TravaEscrita::daEmpresa(*m_empresa);
    if (!trava)
        return falhar(trava.erro());
    // All the checks and writes below run inside this transaction; only confirmar at the end
    // commits them.
    Transacao transacao(*m_empresa);
    const auto agora = retratoDoPeriodo(m_matricula, m_inicio, m_fim);
    if (!agora)
        return falhar(agora.erro());
    // The loaded picture and the current one are both sorted text lists, so any added, removed or
    // changed punch or occurrence row in the range makes them differ.
    if (agora.valor() != m_retrato)
        return falhar(storage::Banco::mensagemAlteradoEmOutraEstacao());
    const auto fechamento = dataFechamento(*m_empresa);
    if (!fechamento)
        return falhar(fechamento.erro());
    if (fechamento.valor() != m_fechamento)
        return falhar(QStringLiteral("O fechamento de período mudou desde que o período foi carregado. "
                                     "Carregue o período novamente."));
    for (const char* tabela : {"PONTOS", "OBSS"}) {
        const Gravacao g = m_empresa->executa(
            QString::fromLatin1(tabela),
            QStringLiteral("DELETE FROM %1 WHERE MATRICULA = :MAT AND DIA BETWEEN :dini AND :dfim AND DIA > :fechamento")
                .arg(QString::fromLatin1(tabela)),
            periodo);
        if (!g.ok())
            return falhar(g.mensagem);
    }
    storage::InsercaoLote pontos(*m_empresa, QStringLiteral("PONTOS"),
                                 {QStringLiteral("MATRICULA"), QStringLiteral("DIA"), QStringLiteral("HORABATIDA"),
                                  QStringLiteral("CONTROLE")});
    for (const DiaPeriodo& d : std::as_const(m_dias)) {
        if (diaFechado(m_fechamento, d.data))
            continue;
        QList<std::pair<QString, QString>> batidas;
        // Empty slots are skipped. The four slots go first, then the punches beyond four, with
        // their marks unchanged.
        for (int i = 0; i < 4; ++i)
            if (!d.pontos[i].isEmpty())
                batidas << std::pair{d.pontos[i], d.altera[i]};
        batidas << d.excedentes;
        for (const auto& [hora, marca] : std::as_const(batidas))
            if (const Gravacao g = pontos.inserir({m_matricula, d.data, hora, marca}); !g.ok())
                return falhar(g.mensagem.isEmpty() ? QStringLiteral("Batida inválida em %1.").arg(textoData(d.data))
                                                   : g.mensagem);
        // A day without an occurrence text gets no OBSS row, even if hours or an abono were set.
        if (d.obs.isEmpty())
            continue;
        const Gravacao g = m_empresa->inserir(
            QStringLiteral("OBSS"), {{QStringLiteral("MATRICULA"), m_matricula}, {QStringLiteral("DIA"), d.data},
                                     {QStringLiteral("OBS"), d.obs}, {QStringLiteral("ABONA"), d.abono},
                                     {QStringLiteral("HORAS"), d.horas}, {QStringLiteral("FALTAS"), d.faltas}});
        if (!g.ok())
            return falhar(g.mensagem);
    }
    // The treatments are recorded in the same transaction, so they commit together with the
    // punches.
    if (Status s = registrarTratamentos(*m_empresa, m_autor, tratamentos); !s)
        return falhar(s.erro());
    if (!transacao.confirmar())
        return falhar(transacao.erro());
    const auto gravado = retratoDoPeriodo(m_matricula, m_inicio, m_fim);
    // If re-reading fails the snapshot becomes empty. The next save of a period that holds any row
    // is then refused until it is loaded again.
    m_retrato = gravado ? gravado.valor() : QStringList();
    m_alterado = false;
    m_dialogo.informa(QStringLiteral("Processo concluído!"));
    return {};
}

// Compares, for each day, the punch times in the load-time picture with the current ones, four
// slots plus the ones beyond. tratamentosDoDia turns each comparison into a list of treatments.
QList<Tratamento> EditorPeriodo::tratamentosDoPeriodo() const {
    // The punches as loaded are those of the picture taken then ("P|day|time|mark"), repeats included.
    QHash<QDate, QStringList> carregadas;
    for (const QString& linha : m_retrato)
        if (linha.startsWith(QLatin1String("P|")))
            carregadas[QDate::fromString(linha.section(QLatin1Char('|'), 1, 1), Qt::ISODate)]
                << linha.section(QLatin1Char('|'), 2, 2);
    QList<Tratamento> tratamentos;
    for (const DiaPeriodo& d : m_dias) {
        QStringList atuais;
        for (const QString& hora : d.pontos)
            if (!hora.isEmpty())
                atuais << hora;
        for (const auto& [hora, marca] : d.excedentes)
            atuais << hora;
        // A day with no loaded punches gets an empty list from value().
        tratamentos << tratamentosDoDia(m_matricula, d.data, carregadas.value(d.data), atuais, QString());
    }
    return tratamentos;
}

// Builds one text line per PONTOS and OBSS row in the range, closed days included. It fails if
// either query fails.
Resultado<QStringList> EditorPeriodo::retratoDoPeriodo(const QString& matricula, const QDate& inicio,
                                                        const QDate& fim) const {
    const QVariantMap p{{QStringLiteral("MAT"), matricula}, {QStringLiteral("dini"), inicio}, {QStringLiteral("dfim"), fim}};
    const auto pontos = m_empresa->consulta(
        QStringLiteral("PONTOS"),
        QStringLiteral("SELECT DIA, HORABATIDA, CONTROLE FROM PONTOS WHERE MATRICULA = :MAT AND DIA BETWEEN :dini AND :dfim"), p);
    const auto obs = m_empresa->consulta(
        QStringLiteral("OBSS"),
        QStringLiteral("SELECT DIA, OBS, ABONA, HORAS, FALTAS FROM OBSS WHERE MATRICULA = :MAT AND DIA BETWEEN :dini AND :dfim"), p);
    if (!pontos || !obs)
        return Resultado<QStringList>::falha(!pontos ? pontos.erro() : obs.erro());
    QStringList linhas;
    for (const Registro& b : pontos.valor())
        linhas << QStringLiteral("P|%1|%2|%3").arg(b.data(QStringLiteral("DIA")).toString(Qt::ISODate),
                                                  b.texto(QStringLiteral("HORABATIDA")), b.texto(QStringLiteral("CONTROLE")));
    for (const Registro& o : obs.valor())
        linhas << QStringLiteral("O|%1|%2|%3|%4|%5")
                      .arg(o.data(QStringLiteral("DIA")).toString(Qt::ISODate), o.texto(QStringLiteral("OBS")))
                      .arg(o.flag(QStringLiteral("ABONA")))
                      .arg(o.texto(QStringLiteral("HORAS")), o.texto(QStringLiteral("FALTAS")));
    // Sorting makes the picture independent of the order the database returns rows in, so gravar
    // can compare two pictures with !=.
    linhas.sort();
    return linhas;
}

QString EditorPeriodo::ajudaDaColuna(const QString& campo) {
    // The match ignores case, and any PONTO-prefixed field gets the punch help. An unknown field
    // returns an empty text.
    const QString c = campo.toUpper();
    if (c == QLatin1String("DATA"))
        return QStringLiteral("Data da ocorrência");
    if (c == QLatin1String("DIA"))
        return QStringLiteral("Dia da semana");
    if (c.startsWith(QLatin1String("PONTO")))
        return QStringLiteral("Batida do funcionário");
    if (c == QLatin1String("CODOBS"))
        return QStringLiteral("Código da ocorrência. Digite o código, ou mesmo selecione a ocorrência na lista");
    if (c == QLatin1String("OBS"))
        return QStringLiteral("Ocorrência do dia. Escolha a ocorrência, clicando na lista");
    if (c == QLatin1String("ABONO"))
        return QStringLiteral("Ativando SIM, todas as horas de falta do funcionário serão anuladas");
    if (c == QLatin1String("HORAS"))
        return QStringLiteral("Horas a serem abonadas");
    if (c == QLatin1String("FALTAS"))
        return QStringLiteral("Horas a serem anuladas parcialmente");
    return {};
}

} // namespace cronvel::intake
