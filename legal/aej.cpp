/*
 * Builds an AEJ file as bytes from an ArquivoAej. Employer, period, program, clocks, links and
 * schedules are checked before anything is written, and the first problem found is returned as a
 * refusal message. Records 01 to 08 are then written in that order, each gathered by a Linha,
 * followed by a 99 record of per-type counts and an optional signature line. Punches, the 06
 * records and absences are checked while they are written, so a refusal there discards the partial
 * buffer. Date-times carry the zone offset of their own date, cached per date by Fusos.
 */
#include "legal/aej.h"

#include "legal/digitos.h"

#include <QHash>
#include <QSet>

namespace cronvel {

namespace {

/// One record being written: fields joined by "|", the last one closed by CR LF.
class Linha {
public:
    // The constructor writes the type code and the destructor writes CR LF, so a record ends when
    // its Linha is destroyed. A temporary ends with its statement and a named one with its block,
    // which is why the 01, 04, 05, 07, 08 and 99 records have scopes of their own.
    explicit Linha(QByteArray& saida, const char* tipo) : m_saida(saida) { m_saida.append(tipo); }
    Linha& campo(const QByteArray& valor) {
        m_saida.append('|');
        m_saida.append(valor);
        return *this;
    }
    Linha& campo(const QString& valor) { return campo(valor.toLatin1()); }
    // Numbers are written in decimal with no padding: 7 gives "7".
    Linha& numero(qint64 valor) { return campo(QByteArray::number(valor)); }
    ~Linha() { m_saida.append("\r\n"); }

private:
    QByteArray& m_saida;
};

/// A text field: no separator, no line break, no surrounding blanks, at most `maximo` characters. What
/// ISO-8859-1 cannot hold becomes "?".
QString texto(const QString& valor, int maximo) {
    QString t = valor;
    // Separators and line breaks become spaces before trimming, so "Ana|\tSilva " gives "Ana
    // Silva", with the inner double space kept.
    for (QChar& c : t)
        if (c == u'|' || c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    return t.trimmed().left(maximo);
}

bool soDigitos(const QString& valor, int tamanho) {
    // Length must match exactly and only ASCII digits count: for size 4, "1234" passes, while
    // "123" and "12a4" fail.
    if (valor.size() != tamanho)
        return false;
    for (const QChar c : valor)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

/// "1" for a valid CNPJ, "2" for a valid CPF, 0 otherwise.
int tipoDocumento(const QString& documento) {
    // CNPJ is tried first; a document accepted by neither check gives 0, which the callers refuse.
    if (cnpjValido(documento))
        return 1;
    if (cpfValido(documento))
        return 2;
    return 0;
}

QString hhmm(const QString& hora) {
    QString h = hora;
    // Every colon is removed and nothing is checked here: "08:30" gives "0830", and "8:30" gives
    // "830", which horaValida then refuses.
    h.remove(u':');
    return h;
}

bool horaValida(const QString& hhmm) {
    // "2359" passes, "2400" fails on the hour and "0860" fails on the minutes.
    return soDigitos(hhmm, 4) && hhmm.left(2).toInt() < 24 && hhmm.mid(2).toInt() < 60;
}

/// The zone offset of each date, asked of the zone once per date.
class Fusos {
public:
    explicit Fusos(const QTimeZone& fuso) : m_fuso(fuso) {}
    // The first request for a date asks the zone; later requests for that date reuse the cached
    // text.
    const QByteArray& de(const QDate& dia) {
        auto it = m_cache.constFind(dia);
        if (it == m_cache.constEnd())
            it = m_cache.insert(dia, textoFuso(dia));
        return *it;
    }

private:
    QByteArray textoFuso(const QDate& dia) const {
        // Noon is never inside a daylight-saving change, so the date's offset is read there.
        const int segundos = m_fuso.offsetFromUtc(QDateTime(dia, QTime(12, 0), m_fuso));
        // The sign is taken before the absolute value. For example, -10800 s gives 180 minutes and
        // "-0300", and 19800 s gives 330 minutes and "+0530".
        const int minutos = std::abs(segundos) / 60;
        return (segundos < 0 ? "-" : "+") + QByteArray::number(minutos / 60).rightJustified(2, '0') +
               QByteArray::number(minutos % 60).rightJustified(2, '0');
    }
    QTimeZone m_fuso;
    QHash<QDate, QByteArray> m_cache;
};

QByteArray dataHora(Fusos& fusos, const QDate& dia, int minuto) {
    // minuto counts minutes from midnight: 510 gives the ISO date, then "T08:30:00", then that
    // date's offset.
    QByteArray t = dia.toString(Qt::ISODate).toLatin1();
    t.append('T');
    t.append(QByteArray::number(minuto / 60).rightJustified(2, '0'));
    t.append(':');
    t.append(QByteArray::number(minuto % 60).rightJustified(2, '0'));
    t.append(":00");
    t.append(fusos.de(dia));
    return t;
}

Resultado<QByteArray> recusa(const QString& mensagem) {
    return Resultado<QByteArray>::falha(mensagem);
}

} // namespace

QString linhaAssinaturaDestacada() {
    return QStringLiteral("ASSINATURA_DIGITAL_EM_ARQUIVO_P7S");
}

QString dataHoraAej(const QDate& dia, int minuto, const QTimeZone& fuso) {
    // Each call builds its own Fusos, so no cache is shared between calls.
    Fusos fusos(fuso);
    return QString::fromLatin1(dataHora(fusos, dia, minuto));
}

Resultado<QByteArray> escreverAej(const ArquivoAej& a, const QString& assinatura, ContagemAej* contagem) {
    const EmpregadorAej& e = a.empregador;
    const int tipoEmpregador = tipoDocumento(e.documento);
    // An empty document is named "em branco" in the message rather than left blank.
    if (tipoEmpregador == 0)
        return recusa(QStringLiteral("O CNPJ/CPF da empresa (%1) não é válido: corrija-o no cadastro da "
                                     "empresa antes de gerar o AEJ.")
                          .arg(e.documento.isEmpty() ? QStringLiteral("em branco") : e.documento));
    // CAEPF and CNO are optional, but when given they must be exactly 14 and 12 digits.
    if (!e.caepf.isEmpty() && !soDigitos(e.caepf, 14))
        return recusa(QStringLiteral("O CAEPF da empresa deve ter 14 dígitos."));
    if (!e.cno.isEmpty() && !soDigitos(e.cno, 12))
        return recusa(QStringLiteral("O CNO da empresa deve ter 12 dígitos."));
    // The check runs on the cleaned text, so a name made only of blanks or separators counts as
    // missing.
    if (texto(e.razao, 150).isEmpty())
        return recusa(QStringLiteral("A empresa não tem razão social."));
    // Equal start and end are accepted, giving a single-day file.
    if (!a.inicio.isValid() || !a.fim.isValid() || a.fim < a.inicio)
        return recusa(QStringLiteral("Período inválido para o AEJ."));
    const ProgramaAej& p = a.programa;
    const int tipoDesenvolvedor = tipoDocumento(p.documento);
    if (texto(p.nome, 150).isEmpty() || texto(p.versao, 8).isEmpty() || tipoDesenvolvedor == 0 ||
        texto(p.razao, 150).isEmpty() || texto(p.email, 50).isEmpty())
        return recusa(
            QStringLiteral("Preencha a identificação do programa para o AEJ: nome, versão, CNPJ/CPF "
                           "válido, razão social e e-mail do desenvolvedor."));

    QSet<int> reps;
    for (const RepAej& r : a.reps) {
        // Clock ids must lie in 1 to 999999999 and be unique. The set built here is what the punch
        // checks later rely on.
        if (r.id <= 0 || r.id > 999999999 || reps.contains(r.id))
            return recusa(
                QStringLiteral("Identificador de relógio repetido ou inválido no AEJ: %1.").arg(r.id));
        if (!soDigitos(r.numero, 17))
            return recusa(QStringLiteral("O relógio %1 não tem uma identificação de 17 dígitos (\"%2\").")
                              .arg(r.id)
                              .arg(r.numero));
        reps.insert(r.id);
    }
    QSet<int> vinculos;
    // Counts links per CPF; only people with two or more links get 06 records.
    QHash<QString, int> porCpf;
    for (const VinculoAej& v : a.vinculos) {
        if (v.id <= 0 || v.id > 999999999 || vinculos.contains(v.id))
            return recusa(
                QStringLiteral("Identificador de vínculo repetido ou inválido no AEJ: %1.").arg(v.id));
        if (!cpfValido(v.cpf))
            return recusa(QStringLiteral("O funcionário %1 (%2) não tem um CPF válido: corrija o cadastro "
                                         "antes de gerar o AEJ.")
                              .arg(v.matricula, v.nome));
        if (texto(v.nome, 150).isEmpty())
            return recusa(QStringLiteral("O funcionário %1 não tem nome.").arg(v.matricula));
        vinculos.insert(v.id);
        ++porCpf[v.cpf];
    }
    QSet<QString> horarios;
    for (const HorarioAej& h : a.horarios) {
        const QString codigo = texto(h.codigo, 30);
        // The code must come through texto unchanged, because the 04 record writes it raw. A code
        // with surrounding blanks, a separator or more than 30 characters is refused rather than
        // altered, keeping 04 and the punches' codes equal.
        if (codigo.isEmpty() || codigo != h.codigo || horarios.contains(codigo))
            return recusa(
                QStringLiteral("Código de horário contratual inválido ou repetido: \"%1\".").arg(h.codigo));
        if (h.pares.isEmpty() || h.duracao < 0)
            return recusa(QStringLiteral("O horário contratual %1 não tem entradas e saídas.").arg(h.codigo));
        for (const auto& [entrada, saida] : h.pares)
            if (!horaValida(hhmm(entrada)) || !horaValida(hhmm(saida)))
                return recusa(QStringLiteral("Hora inválida no horário contratual %1.").arg(h.codigo));
        horarios.insert(codigo);
    }

    QByteArray saida;
    saida.reserve(256 + a.marcacoes.size() * 64 + a.ausencias.size() * 40 + a.vinculos.size() * 80);
    Fusos fusos(a.fuso);
    ContagemAej n;

    {
        Linha l(saida, "01");
        l.numero(tipoEmpregador).campo(e.documento).campo(e.caepf).campo(e.cno).campo(texto(e.razao, 150));
        l.campo(a.inicio.toString(Qt::ISODate)).campo(a.fim.toString(Qt::ISODate));
        // The generation time is moved to the file's zone so its offset matches the punches';
        // seconds are dropped.
        const QDateTime geracao = a.geracao.toTimeZone(a.fuso);
        l.campo(dataHora(fusos, geracao.date(), geracao.time().hour() * 60 + geracao.time().minute()));
        l.campo(QByteArrayLiteral("001"));
        // registros holds one count per record type, 01 to 08 in order, which the 99 record writes
        // out in turn.
        ++n.registros[0];
    }
    for (const RepAej& r : a.reps) {
        Linha(saida, "02").numero(r.id).numero(static_cast<int>(r.tipo)).campo(r.numero);
        ++n.registros[1];
    }
    for (const VinculoAej& v : a.vinculos) {
        Linha(saida, "03").numero(v.id).campo(v.cpf).campo(texto(v.nome, 150));
        ++n.registros[2];
    }
    for (const HorarioAej& h : a.horarios) {
        Linha l(saida, "04");
        l.campo(h.codigo).numero(h.duracao);
        for (const auto& [entrada, saidaPar] : h.pares)
            l.campo(hhmm(entrada)).campo(hhmm(saidaPar));
        ++n.registros[3];
    }
    for (const MarcacaoAej& m : a.marcacoes) {
        // Punches are checked as they are written, so the first bad one refuses the whole file.
        if (!vinculos.contains(m.vinculo))
            return recusa(QStringLiteral("Marcação de um vínculo que o AEJ não lista (%1).").arg(m.vinculo));
        // A rep of 0 means no clock and is written as an empty field; it is allowed except for an
        // original punch.
        if (m.rep != 0 && !reps.contains(m.rep))
            return recusa(QStringLiteral("Marcação de um relógio que o AEJ não lista (%1).").arg(m.rep));
        if (m.fonte == MarcacaoAej::Fonte::Original && m.rep == 0)
            return recusa(
                QStringLiteral("Marcação original sem relógio em %1.").arg(m.dia.toString(Qt::ISODate)));
        // The sequence must lie in 1 to 999 and the minute in 0 to 1439.
        if (m.sequencia < 1 || m.sequencia > 999 || m.minuto < 0 || m.minuto >= 24 * 60 || !m.dia.isValid())
            return recusa(QStringLiteral("Marcação inválida em %1.").arg(m.dia.toString(Qt::ISODate)));
        const QString motivo = texto(m.motivo, 150);
        // A discarded or included punch needs a reason that is not empty once cleaned.
        if ((m.tipo == MarcacaoAej::Tipo::Desconsiderada || m.fonte == MarcacaoAej::Fonte::Incluida) &&
            motivo.isEmpty())
            return recusa(
                QStringLiteral("A marcação de %1 às %2 do vínculo %3 foi incluída ou desconsiderada "
                               "sem motivo.")
                    .arg(m.dia.toString(QStringLiteral("dd/MM/yyyy")))
                    .arg(QTime(0, 0).addSecs(m.minuto * 60).toString(QStringLiteral("hh:mm")))
                    .arg(m.vinculo));
        // Only the first entry of the day must carry a listed schedule, and only it writes the
        // code. Another punch may still name a schedule, as long as it is listed, but its field is
        // written empty.
        const bool primeiraEntrada = m.tipo == MarcacaoAej::Tipo::Entrada && m.sequencia == 1;
        if (primeiraEntrada && !horarios.contains(m.horario))
            return recusa(QStringLiteral("A primeira entrada de %1 do vínculo %2 não tem horário contratual.")
                              .arg(m.dia.toString(QStringLiteral("dd/MM/yyyy")))
                              .arg(m.vinculo));
        if (!m.horario.isEmpty() && !horarios.contains(m.horario))
            return recusa(QStringLiteral("Marcação com um horário contratual que o AEJ não lista (%1).")
                              .arg(m.horario));
        Linha l(saida, "05");
        l.numero(m.vinculo).campo(dataHora(fusos, m.dia, m.minuto));
        l.campo(m.rep ? QByteArray::number(m.rep) : QByteArray());
        // Type and source are written as the single character their enum value holds.
        l.campo(QByteArray(1, static_cast<char>(m.tipo)));
        l.numero(m.sequencia);
        l.campo(QByteArray(1, static_cast<char>(m.fonte)));
        l.campo(primeiraEntrada ? m.horario : QString());
        l.campo(motivo);
        ++n.registros[4];
    }
    for (const VinculoAej& v : a.vinculos) {
        // A CPF not in the hash counts as 0, so people with a single link are skipped.
        if (porCpf.value(v.cpf) < 2)
            continue;
        const QString matricula = texto(v.matricula, 30);
        if (matricula.isEmpty())
            return recusa(
                QStringLiteral("O vínculo %1 de uma pessoa com mais de um vínculo não tem matrícula.")
                    .arg(v.id));
        Linha(saida, "06").numero(v.id).campo(matricula);
        ++n.registros[5];
    }
    for (const AusenciaAej& au : a.ausencias) {
        if (!vinculos.contains(au.vinculo))
            return recusa(QStringLiteral("Ausência de um vínculo que o AEJ não lista (%1).").arg(au.vinculo));
        const bool banco = au.tipo == AusenciaAej::Tipo::BancoHoras;
        // Every absence needs a valid date; a bank-of-hours one also needs minutes of at least 0
        // and a movement.
        if (!au.data.isValid() ||
            (banco && (au.minutos < 0 || au.movimento == AusenciaAej::Movimento::Nenhum)))
            return recusa(QStringLiteral("Movimento do banco de horas sem minutos ou sem tipo (vínculo %1).")
                              .arg(au.vinculo));
        Linha l(saida, "07");
        l.numero(au.vinculo).numero(static_cast<int>(au.tipo)).campo(au.data.toString(Qt::ISODate));
        // Negative minutes and a Nenhum movement are both written as empty fields.
        l.campo(au.minutos >= 0 ? QByteArray::number(au.minutos) : QByteArray());
        l.campo(au.movimento != AusenciaAej::Movimento::Nenhum
                    ? QByteArray::number(static_cast<int>(au.movimento))
                    : QByteArray());
        ++n.registros[6];
    }
    {
        Linha l(saida, "08");
        l.campo(texto(p.nome, 150)).campo(texto(p.versao, 8)).numero(tipoDesenvolvedor).campo(p.documento);
        l.campo(texto(p.razao, 150)).campo(texto(p.email, 50));
        ++n.registros[7];
    }
    {
        Linha l(saida, "99");
        for (int quantidade : n.registros)
            l.numero(quantidade);
    }
    // The signature is written after 99 as a bare line, with no type code or separators, cleaned
    // and cut to 100 characters.
    if (!assinatura.isEmpty())
        saida.append(texto(assinatura, 100).toLatin1()).append("\r\n");
    // The counts are handed out only once the whole file has been built.
    if (contagem)
        *contagem = n;
    return saida;
}

} // namespace cronvel
