/*
 * Keeps the flexible-schedule grid and moves it between the window, ".AHM" files, the temp work
 * table and the company's TURNOS table. ProgramacaoTurnos holds one DiaProgramado per date in a
 * QMap, so a write by date replaces a row and every listing comes out in date order. adicionar,
 * projetar, lerAhm and carregar merge into that map rather than clearing it. The free functions
 * pick the active employees, then write or delete their TURNOS rows inside one transaction,
 * refusing closed-period dates, and list the rows back for the view.
 */
#include "horariomovel.h"

#include "carregador.h"
#include "core/datas.h"
#include "core/fechamento.h"

#include <QFile>
#include <QSaveFile>

namespace cronvel::calc {

using storage::Registro;

namespace {

// Only the first two characters, the hours, decide: "" and "  :  " are blank, while " 8:  " is
// not.
bool horaEmBranco(const QString& hora) { return hora.left(2).trimmed().isEmpty(); }

} // namespace

QString abreviaturaDia(const QDate& data) {
    static const char* const nomes[7] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};
    // diaSemana counts Sunday as 0, which matches the order of the names.
    return QString::fromLatin1(nomes[diaSemana(data)]);
}

Status ProgramacaoTurnos::adicionar(const QDate& inicio, const QDate& fim, bool trabalho, const Marcas& horas) {
    // A day off may come with no times at all; only a working day needs at least one.
    if (trabalho && std::all_of(horas.begin(), horas.end(), horaEmBranco))
        return Status::falha(mensagemHorarioNaoDefinido());
    // The range is inclusive, and with inicio after fim nothing is written.
    for (QDate d = inicio; d <= fim; d = d.addDays(1)) {
        // operator[] creates an empty row for a new date, so its blank times stay empty. An
        // existing row keeps its old times where the new ones are blank, but its working flag is
        // always replaced.
        DiaProgramado& dia = m_dias[d];
        dia.data = d;
        dia.trabalho = trabalho;
        for (int i = 0; i < 4; ++i)
            if (!horaEmBranco(horas[i]))
                dia.marcas[i] = horas[i];
    }
    return {};
}

Status ProgramacaoTurnos::projetar(const QDate& inicial, const QDate& final) {
    if (m_dias.isEmpty())
        return Status::falha(mensagemPeriodoSemInformacoes());
    // Example: a grid of day 1 (work) and day 2 (off) projected onto days 3 to 6 gives
    // deslocamento 2 and quantidade 3. The walk copies day 1 to 3 and day 2 to 4, then the new day
    // 3 to 5 and day 4 to 6, so the two-day cycle repeats.
    const qint64 deslocamento = m_dias.firstKey().daysTo(inicial);
    const qint64 quantidade = inicial.daysTo(final);
    QDate atual = m_dias.firstKey();
    // Rows written by the walk are visited too, so a cycle of n days repeats itself every n days.
    for (qint64 visitados = 0; visitados <= quantidade; ++visitados) {
        const QDate destino = atual.addDays(deslocamento);
        // Keys only grow, so once a target lands one day past final, no later key can fall inside
        // the range.
        if (destino == final.addDays(1))
            break;
        if (destino <= final) {
            DiaProgramado copia = m_dias.value(atual);
            copia.data = destino;
            m_dias.insert(destino, copia);
        }
        // Walking by map key skips dates missing from the grid rather than stepping one calendar
        // day at a time.
        const auto proxima = m_dias.upperBound(atual);
        if (proxima == m_dias.end())
            break;
        atual = proxima.key();
    }
    return {};
}

QString ProgramacaoTurnos::textoAhm() const {
    QString texto;
    for (const DiaProgramado& d : m_dias) {
        const QStringList campos{textoData(d.data), abreviaturaDia(d.data),
                                 d.trabalho ? QStringLiteral("1") : QStringLiteral("0"),
                                 d.marcas[0], d.marcas[1], d.marcas[2], d.marcas[3]};
        // Rows end in CRLF, and lerAhm reads this same layout back.
        texto += campos.join(QLatin1Char('%')) + QStringLiteral("\r\n");
    }
    return texto;
}

Status ProgramacaoTurnos::lerAhm(const QString& texto) {
    // Splitting on '\n' and chopping a trailing '\r' accepts both CRLF and LF files. Blank lines,
    // including the empty piece after the last line break, are skipped.
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < linhas.size(); ++n) {
        QString linha = linhas[n];
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        if (linha.trimmed().isEmpty())
            continue;
        const QStringList campos = linha.split(QLatin1Char('%'));
        // A line with fewer than seven fields is reported as an invalid date, naming its first
        // field and its 1-based line number.
        const auto data = campos.size() >= 7 ? lerData(campos[0]) : std::nullopt;
        if (!data)
            return Status::falha(QStringLiteral("Linha %1 do arquivo: \"%2\" não é uma data válida.")
                                     .arg(n + 1)
                                     .arg(campos.first().trimmed()));
        // Only the exact text "1" marks a working day. The last mark is cut to its first five
        // characters, and an existing row for the date is replaced.
        m_dias.insert(*data, DiaProgramado{*data, campos[2] == QLatin1String("1"),
                                           {campos[3], campos[4], campos[5], campos[6].left(5)}});
    }
    return {};
}

Status ProgramacaoTurnos::salvar(const QString& arquivo) const {
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
    // write leaves the old file in place. The text is Latin-1 here and in carregar.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return Status::falha(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
    f.write(textoAhm().toLatin1());
    if (!f.commit())
        return Status::falha(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
    return {};
}

Status ProgramacaoTurnos::carregar(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return Status::falha(QStringLiteral("Não foi possível abrir o arquivo %1.").arg(arquivo));
    // The file's rows are merged into the current grid, which is not cleared first.
    return lerAhm(QString::fromLatin1(f.readAll()));
}

Status ProgramacaoTurnos::gravarGrade(storage::Banco& temp) const {
    // The work table takes the column definition of PROGTURN under the name "ProgTurn".
    storage::Tabela definicao = *storage::tabela(QStringLiteral("PROGTURN"), storage::Lugar::Temp);
    definicao.nome = QStringLiteral("ProgTurn");
    storage::Transacao transacao(temp);
    // Every failure returns before confirmar, leaving the transaction unconfirmed.
    if (Status s = temp.criarTabela(definicao); !s)
        return s;
    for (const DiaProgramado& d : m_dias) {
        const Registro linha{{QStringLiteral("Data"), d.data},         {QStringLiteral("DiaS"), abreviaturaDia(d.data)},
                             {QStringLiteral("Trab"), d.trabalho},    {QStringLiteral("E1"), d.marcas[0]},
                             {QStringLiteral("S1"), d.marcas[1]},     {QStringLiteral("E2"), d.marcas[2]},
                             {QStringLiteral("S2"), d.marcas[3]}};
        if (const auto g = temp.inserir(definicao.nome, linha); !g.ok())
            return Status::falha(g.mensagem);
    }
    return transacao.confirmar() ? Status() : Status::falha(QStringLiteral("Não foi possível gravar a programação."));
}

Resultado<QStringList> funcionariosAlvo(storage::Banco& empresa, const QString& matricula, FiltroFuncionarios filtro,
                                        const QString& codigoFiltro) {
    QString sql = QStringLiteral("SELECT DES_DOCTO FROM ARQUIVO WHERE ATIVO = :ativo");
    QVariantMap parametros{{QStringLiteral("ativo"), true}};
    // A chosen employee overrides the filter; with neither, every active employee is returned,
    // ordered by number.
    if (!matricula.isEmpty()) {
        sql += QStringLiteral(" AND DES_DOCTO = :matricula");
        parametros.insert(QStringLiteral("matricula"), matricula);
    } else if (filtro != FiltroFuncionarios::Nenhum) {
        // This table is indexed by the FiltroFuncionarios value, so its order must match the enum,
        // and the empty entry for Nenhum is never used. Only the column name comes from this
        // table; the code itself is bound as a parameter.
        static const char* const campos[] = {"", "DEPTO", "SETOR", "CCUSTO", "CARGO", "FAIXAHORARIO"};
        sql += QStringLiteral(" AND %1 = :codigo").arg(QString::fromLatin1(campos[int(filtro)]));
        parametros.insert(QStringLiteral("codigo"), codigoFiltro);
    }
    const auto linhas = empresa.consulta(QStringLiteral("ARQUIVO"), sql + QStringLiteral(" ORDER BY DES_DOCTO"),
                                         parametros);
    if (!linhas)
        return Resultado<QStringList>::falha(linhas.erro());
    QStringList matriculas;
    for (const Registro& r : linhas.valor())
        matriculas << r.texto(QStringLiteral("DES_DOCTO"));
    return matriculas;
}

Status registrarTurnos(storage::Banco& empresa, const QStringList& matriculas, const ProgramacaoTurnos& grade) {
    if (grade.vazia())
        return Status::falha(mensagemHorarioNaoDefinido());
    const auto fechamento = dataFechamento(empresa);
    if (!fechamento)
        return Status::falha(fechamento.erro());
    // Every date is checked before anything is written, so one closed day refuses the whole grid
    // and leaves TURNOS untouched.
    for (const DiaProgramado& d : grade.dias())
        if (diaFechado(fechamento.valor(), d.data))
            return Status::falha(mensagemPeriodoFechado(fechamento.valor()));
    const QString turnos = QStringLiteral("TURNOS");
    storage::Transacao transacao(empresa);
    for (const QString& matricula : matriculas) {
        for (const DiaProgramado& d : grade.dias()) {
            // Deleting and then inserting for each employee and date replaces any existing row, so
            // registering twice does not duplicate.
            const QVariantMap chave{{QStringLiteral("m"), matricula}, {QStringLiteral("d"), dataTurno(d.data)}};
            if (const auto g = empresa.executa(turnos, QStringLiteral("DELETE FROM TURNOS WHERE MATRICULA = :m AND DATA = :d"),
                                               chave);
                !g.ok())
                return Status::falha(g.mensagem);
            const Registro linha{{QStringLiteral("MATRICULA"), matricula}, {QStringLiteral("DATA"), dataTurno(d.data)},
                                 {QStringLiteral("TRAB"), d.trabalho},      {QStringLiteral("E1"), d.marcas[0]},
                                 {QStringLiteral("S1"), d.marcas[1]},       {QStringLiteral("E2"), d.marcas[2]},
                                 {QStringLiteral("S2"), d.marcas[3]}};
            if (const auto g = empresa.inserir(turnos, linha); !g.ok())
                return Status::falha(g.mensagem.isEmpty() ? QStringLiteral("Não foi possível gravar o horário móvel.")
                                                          : g.mensagem);
        }
    }
    return transacao.confirmar() ? Status() : Status::falha(QStringLiteral("Não foi possível gravar o horário móvel."));
}

Status excluirTurnos(storage::Banco& empresa, const QStringList& matriculas, const QDate& inicio, const QDate& fim) {
    // Only the earlier of the two dates is checked against the closing.
    if (Status s = conferirPeriodoAberto(empresa, std::min(inicio, fim)); !s)
        return s;
    storage::Transacao transacao(empresa);
    for (const QString& matricula : matriculas) {
        const auto g = empresa.executa(
            QStringLiteral("TURNOS"),
            QStringLiteral("DELETE FROM TURNOS WHERE MATRICULA = :m AND DATA BETWEEN :inicio AND :fim"),
            {{QStringLiteral("m"), matricula}, {QStringLiteral("inicio"), dataTurno(inicio)},
             {QStringLiteral("fim"), dataTurno(fim)}});
        if (!g.ok())
            return Status::falha(g.mensagem);
    }
    return transacao.confirmar() ? Status() : Status::falha(QStringLiteral("Não foi possível excluir o horário móvel."));
}

Resultado<QList<TurnoGravado>> turnosDoFuncionario(const storage::Banco& empresa, const QString& matricula) {
    const auto linhas = empresa.consulta(QStringLiteral("TURNOS"),
                                         QStringLiteral("SELECT DATA, TRAB, E1, S1, E2, S2 FROM TURNOS "
                                                        "WHERE MATRICULA = :m ORDER BY DATA"),
                                         {{QStringLiteral("m"), matricula}});
    if (!linhas)
        return Resultado<QList<TurnoGravado>>::falha(linhas.erro());
    QList<TurnoGravado> turnos;
    for (const Registro& r : linhas.valor()) {
        const QString guardada = r.texto(QStringLiteral("DATA"));
        // DATA is stored as text and read with the "yyyy/MM/dd" pattern before it is shown.
        const QDate data = QDate::fromString(guardada, QStringLiteral("yyyy/MM/dd"));
        // A row written by other means still shows, with its date as stored, so it can be seen and removed.
        turnos.append(TurnoGravado{data.isValid() ? textoData(data) : guardada,
                                   data.isValid() ? abreviaturaDia(data) : QString(),
                                   r.flag(QStringLiteral("TRAB")),
                                   {r.texto(QStringLiteral("E1")), r.texto(QStringLiteral("S1")),
                                    r.texto(QStringLiteral("E2")), r.texto(QStringLiteral("S2"))}});
    }
    return turnos;
}

} // namespace cronvel::calc
