/*
 * Parses the text of an AFD into a LeituraAfd and writes 671-layout files back. lerAfd splits the
 * bytes into lines and hands each one to a Leitor. The Leitor identifies every record by the type
 * digit at offset 9 and by its length, looked up in the kLeiautes table. It checks the NSR digits
 * and, where the layout carries them, the CRC-16 check digits. It then sends headers, trailers,
 * type 3 punches and hash-chained type 7 punches to their own parsers. All findings go into the
 * one LeituraAfd the Leitor references, and lines after the trailer are ignored. EscritorAfd671
 * builds its records in memory and adds the header and trailer only in texto, producing text the
 * reader accepts as the 671 layout.
 */
#include "legal/afd.h"

#include "legal/digitos.h"

#include <QCryptographicHash>

#include <string_view>

namespace cronvel {

namespace {

// Cap on the stored warning texts; warnings beyond it only increment avisosOmitidos.
constexpr int kMaxAvisos = 50;

// Length of each record kind in each layout (0: the kind does not exist there).
struct Tamanhos {
    LeiauteAfd leiaute;
    int cabecalho, tipo2, tipo3, tipo4, tipo5, tipo6, tipo7, trailer;
    bool temCrc;
};

// Within each column the lengths differ between rows, so a record's type plus its length picks at
// most one row. Zero entries never match, because only lines of 10 or more characters reach the
// lookup.
constexpr Tamanhos kLeiautes[] = {
    {LeiauteAfd::Portaria1510, 232, 299, 34, 34, 87, 0, 0, 46, false},
    {LeiauteAfd::Inmetro595, 236, 317, 38, 49, 106, 24, 0, 55, true},
    {LeiauteAfd::Portaria671, 302, 331, 50, 73, 118, 36, 137, 64, true},
};

// Maps a type digit to its column. '1' and any other character give 0, so a type 1 line without
// the 0000000001 prefix ends up as damaged.
int tamanhoDoTipo(const Tamanhos& t, char tipo) {
    switch (tipo) {
    case '2':
        return t.tipo2;
    case '3':
        return t.tipo3;
    case '4':
        return t.tipo4;
    case '5':
        return t.tipo5;
    case '6':
        return t.tipo6;
    case '7':
        return t.tipo7;
    default:
        return 0;
    }
}

// The row whose length for this type equals the line length, or nullptr when there is none.
const Tamanhos* leiauteDoRegistro(char tipo, qsizetype tamanho) {
    for (const Tamanhos& t : kLeiautes)
        if (tamanhoDoTipo(t, tipo) == tamanho)
            return &t;
    return nullptr;
}

// True when the n characters at p are all ASCII digits; n of 0 gives true.
bool digitos(const char* p, int n) {
    for (int i = 0; i < n; ++i)
        if (p[i] < '0' || p[i] > '9')
            return false;
    return true;
}

// Decimal value of characters already checked with digitos; callers pass at most 9 digits, which
// fits in int.
int numero(const char* p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (p[i] - '0');
    return v;
}

// Value of one hex digit of either case, or -1 for any other character.
int hexa(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// 0: the check digits match neither algorithm; 1: KERMIT; 2: MODBUS.
int conferirCrc(const char* linha, qsizetype tamanho) {
    // The last four characters are the check digits in hex. The CRC is computed over everything
    // before them and compared first as KERMIT, then as MODBUS; a 50-character record, for
    // example, is checked over its first 46 characters.
    const char* campo = linha + tamanho - 4;
    int escrito = 0;
    for (int i = 0; i < 4; ++i) {
        const int h = hexa(campo[i]);
        if (h < 0)
            return 0;
        escrito = escrito * 16 + h;
    }
    if (crc16Kermit(linha, tamanho - 4) == escrito)
        return 1;
    if (crc16Modbus(linha, tamanho - 4) == escrito)
        return 2;
    return 0;
}

// "ddmmaaaa" + "hhmm".
bool lerDataHoraAntiga(const char* p, QDate& data, int& minuto) {
    // Twelve digits: day, month, year, hour, minute. An hour of 08 and minute of 30 give minuto 8
    // * 60 + 30 = 510.
    if (!digitos(p, 12))
        return false;
    // QDate takes year, month, day, hence the reordered offsets. An impossible day or month leaves
    // it invalid, and the check below rejects it.
    data = QDate(numero(p + 4, 4), numero(p + 2, 2), numero(p, 2));
    const int h = numero(p + 8, 2), m = numero(p + 10, 2);
    if (!data.isValid() || h > 23 || m > 59)
        return false;
    minuto = h * 60 + m;
    return true;
}

// "AAAA-MM-ddThh:mm:00ZZZZZ".
bool lerDataHora671(const char* p, QDate& data, int& minuto, QString& fuso) {
    // Fixed 24-character form: separators at offsets 4, 7, 10, 13 and 16, the zone sign at 19 and
    // four zone digits from 20.
    if (p[4] != '-' || p[7] != '-' || p[10] != 'T' || p[13] != ':' || p[16] != ':')
        return false;
    // The seconds at offset 17 must be digits, but their value is not used.
    if (!digitos(p, 4) || !digitos(p + 5, 2) || !digitos(p + 8, 2) || !digitos(p + 11, 2) ||
        !digitos(p + 14, 2) || !digitos(p + 17, 2) || (p[19] != '-' && p[19] != '+') || !digitos(p + 20, 4))
        return false;
    data = QDate(numero(p, 4), numero(p + 5, 2), numero(p + 8, 2));
    const int h = numero(p + 11, 2), m = numero(p + 14, 2);
    if (!data.isValid() || h > 23 || m > 59)
        return false;
    minuto = h * 60 + m;
    // The zone is kept as the five characters written, such as "-0300"; it does not shift the
    // wall-clock minute.
    fuso = QString::fromLatin1(p + 19, 5);
    return true;
}

// Parser for one file. linha must be called for each non-empty line in order and fim once at the
// end, because the trailer is compared against counts gathered from all earlier lines.
class Leitor {
public:
    explicit Leitor(LeituraAfd& r) : m_r(r) {}

    void linha(const char* p, qsizetype n, int numeroLinha) {
        m_linha = numeroLinha;
        if (m_depoisDoTrailer)
            return; // the digital signature line(s)
        // A line starting with nine 9s is tried as a trailer first. If its length or final '9' fit
        // no layout, trailer returns false and the line is parsed as an ordinary record.
        if (n >= 10 && std::string_view(p, 9) == "999999999" && trailer(p, n))
            return;
        if (n < 10) {
            danificado(QStringLiteral("registro curto demais"));
            return;
        }
        // NSR 000000000 with type 1 marks the header, which is not counted in registrosPorTipo.
        if (std::string_view(p, 10) == "0000000001") {
            cabecalho(p, n);
            return;
        }
        const char tipo = p[9];
        // Counted before any validation, so damaged records still enter the totals the trailer is
        // compared with.
        if (tipo >= '0' && tipo <= '9')
            ++m_r.registrosPorTipo[tipo - '0'];
        const Tamanhos* t = leiauteDoRegistro(tipo, n);
        if (!t) {
            danificado(QStringLiteral("tipo \"%1\" com %2 caracteres não pertence a nenhum leiaute")
                           .arg(QChar::fromLatin1(tipo))
                           .arg(n));
            return;
        }
        if (!digitos(p, 9)) {
            danificado(QStringLiteral("NSR não numérico"));
            return;
        }
        // In layouts with check digits only types 1 to 5 carry them; types 6 and 7 are accepted
        // without a CRC check.
        const bool crcDoTipo = t->temCrc && tipo >= '1' && tipo <= '5';
        if (crcDoTipo && !crc(p, n))
            return;
        // Types 2, 4, 5 and 6 are only counted; their fields are not read.
        if (tipo == '3')
            marcacao(p, *t);
        else if (tipo == '7')
            marcacaoRepP(p);
        else
            ++m_r.outrosTipos;
    }

    // A missing trailer only adds a warning; it is not counted as damage.
    void fim() {
        if (!m_r.temTrailer)
            aviso(QStringLiteral("Arquivo sem registro final (trailer)."));
    }

private:
    void aviso(const QString& texto) {
        if (m_r.avisos.size() < kMaxAvisos)
            m_r.avisos.append(texto);
        else
            ++m_r.avisosOmitidos;
    }

    void danificado(const QString& motivo) {
        ++m_r.danificados;
        aviso(QStringLiteral("Linha %1: registro danificado (%2).").arg(m_linha).arg(motivo));
    }

    // Counts which algorithm matched, for tipoRep to infer the device kind; a mismatch counts the
    // record as damaged.
    bool crc(const char* p, qsizetype n) {
        switch (conferirCrc(p, n)) {
        case 1:
            ++m_r.crcKermit;
            return true;
        case 2:
            ++m_r.crcModbus;
            return true;
        default:
            danificado(QStringLiteral("CRC não confere"));
            return false;
        }
    }

    void cabecalho(const char* p, qsizetype n) {
        const Tamanhos* t = nullptr;
        // The header length alone picks the layout stored in cabecalho.leiaute; later records are
        // still identified one by one.
        for (const Tamanhos& l : kLeiautes)
            if (l.cabecalho == n)
                t = &l;
        if (!t) {
            danificado(QStringLiteral("cabeçalho com %1 caracteres").arg(n));
            return;
        }
        if (t->temCrc && !crc(p, n))
            return;
        CabecalhoAfd& c = m_r.cabecalho;
        c.leiaute = t->leiaute;
        c.tipoEmpregador = p[10] - '0';
        c.documentoEmpregador = QString::fromLatin1(p + 11, 14).trimmed();
        const bool novo = t->leiaute == LeiauteAfd::Portaria671;
        // In the 671 layout the employer document is followed by 14 characters instead of 12, so
        // later fields start at 39 and 189 instead of 37 and 187.
        c.razaoSocial = QString::fromLatin1(p + (novo ? 39 : 37), 150).trimmed();
        c.identificacao = QString::fromLatin1(p + (novo ? 189 : 187), 17).trimmed();
        m_r.temCabecalho = true;
    }

    bool trailer(const char* p, qsizetype n) {
        const Tamanhos* t = nullptr;
        for (const Tamanhos& l : kLeiautes)
            if (l.trailer == n && p[n - 1] == '9')
                t = &l;
        if (!t)
            return false;
        // A trailer-shaped line with non-digits still ends the reading but leaves temTrailer
        // false, so fim also warns that the trailer is missing.
        if (!digitos(p, int(n))) {
            danificado(QStringLiteral("registro final com caracteres não numéricos"));
            m_depoisDoTrailer = true;
            return true;
        }
        m_r.temTrailer = true;
        m_depoisDoTrailer = true;
        // Nine-digit counts sit between the leading nine 9s and the closing '9'. 46 characters
        // give 4 counts (types 2 to 5), 55 give 5, and 64 give 6 (types 2 to 7).
        const int quantos = int((n - 10) / 9); // counts of types 2, 3, ... after the nine 9s
        for (int i = 0; i < quantos; ++i) {
            const int tipo = 2 + i;
            const int declarado = numero(p + 9 + 9 * i, 9);
            const int lido = m_r.registrosPorTipo[tipo];
            // Only the first divergence is described and warned about.
            if (declarado != lido && m_r.trailerConfere) {
                m_r.trailerConfere = false;
                m_r.divergenciaTrailer =
                    QStringLiteral("registros do tipo %1: o trailer informa %2, o arquivo tem %3")
                        .arg(tipo)
                        .arg(declarado)
                        .arg(lido);
                aviso(QStringLiteral("Contagem do trailer não confere (%1).").arg(m_r.divergenciaTrailer));
            }
        }
        return true;
    }

    void marcacao(const char* p, const Tamanhos& t) {
        MarcacaoAfd m;
        m.nsr = std::uint32_t(numero(p, 9));
        m.linha = m_linha;
        const char* pessoa = nullptr;
        // The 671 layout has a 24-character date-time and the person field at 34; the older
        // layouts have 12 digits and the person at 22.
        if (t.leiaute == LeiauteAfd::Portaria671) {
            if (!lerDataHora671(p + 10, m.data, m.minutoDoDia, m.fuso)) {
                danificado(QStringLiteral("data e hora inválidas"));
                return;
            }
            pessoa = p + 34;
        } else {
            if (!lerDataHoraAntiga(p + 10, m.data, m.minutoDoDia)) {
                danificado(QStringLiteral("data e hora inválidas"));
                return;
            }
            pessoa = p + 22;
        }
        m.pessoa = lerCampoPessoa(QByteArray(pessoa, 12));
        m_r.marcacoes.push_back(std::move(m));
    }

    void marcacaoRepP(const char* p) {
        MarcacaoAfd m;
        m.nsr = std::uint32_t(numero(p, 9));
        m.linha = m_linha;
        m.repP = true;
        QDate gravacao;
        int minutoGravacao = 0;
        QString fusoGravacao;
        if (!lerDataHora671(p + 10, m.data, m.minutoDoDia, m.fuso) ||
            !lerDataHora671(p + 46, gravacao, minutoGravacao, fusoGravacao)) {
            danificado(QStringLiteral("data e hora inválidas"));
            // After a damaged type 7, the next type 7 is checked as if it started the chain.
            m_hashAnterior.clear();
            return;
        }
        // The 64 hex characters after the 73 hashed ones; this record's own hash is what the next
        // record chains from.
        const QByteArray hash(p + 73, 64);
        const QByteArray campos(p, 73);
        // The comparison ignores case because hashRegistroRepP returns lower-case hex. A first
        // record that does not match is counted neither as verified nor as broken.
        if (m_hashAnterior.isEmpty()) {
            // The chain may start before this file: only a first record with no predecessor can be proved.
            if (hashRegistroRepP(campos, {}).compare(hash, Qt::CaseInsensitive) == 0)
                ++m_r.cadeiaVerificada;
        } else if (hashRegistroRepP(campos, m_hashAnterior).compare(hash, Qt::CaseInsensitive) == 0) {
            ++m_r.cadeiaVerificada;
        } else {
            ++m_r.cadeiaQuebrada;
            aviso(QStringLiteral("Linha %1: o código hash não segue do registro anterior.").arg(m_linha));
        }
        // Stored even after a mismatch, so a bad hash breaks only its own link and the next record
        // is checked against this one.
        m_hashAnterior = hash;
        m.pessoa = lerCampoPessoa(QByteArray(p + 34, 12));
        m_r.marcacoes.push_back(std::move(m));
    }

    LeituraAfd& m_r;
    int m_linha = 0;
    bool m_depoisDoTrailer = false;
    QByteArray m_hashAnterior;
};

} // namespace

// minutoDoDia 510 gives "08:30".
QString MarcacaoAfd::hora() const {
    return QStringLiteral("%1:%2")
        .arg(minutoDoDia / 60, 2, 10, QChar(u'0'))
        .arg(minutoDoDia % 60, 2, 10, QChar(u'0'));
}

// The field is always kept verbatim in campo. forma stays Invalida and digitos stays empty unless
// every character left after trimming the ends is a digit, so a blank inside the field rejects it.
PessoaAfd lerCampoPessoa(const QByteArray& campo) {
    PessoaAfd p;
    p.campo = QString::fromLatin1(campo);
    const QByteArray limpo = campo.trimmed();
    const bool todosDigitos = !limpo.isEmpty() && digitos(limpo.constData(), int(limpo.size()));
    if (!todosDigitos)
        return p;
    QString d = QString::fromLatin1(limpo);
    // With twelve digits, the first is a prefix and the other 11 are the number.
    if (d.size() == 12) {
        const QChar primeiro = d.at(0);
        d = d.mid(1);
        // After "9" the 11 digits are taken as a CPF without checking its check digits.
        if (primeiro == u'9') {
            p.forma = PessoaAfd::Forma::Cpf;
            p.digitos = d;
            return p;
        }
        if (primeiro == u'8') {
            // 10 CPF digits followed by the check digit a PIS would have.
            if (digitoPis(d.left(10)) == d.at(10).unicode() - u'0') {
                p.forma = PessoaAfd::Forma::Cpf10;
                p.digitos = d.left(10);
            }
            return p;
        }
        // Only prefix "0" goes on to the PIS/CPF classification below, using the 11 digits after
        // it; any other prefix gives Invalida.
        if (primeiro != u'0')
            return p;
    } else if (d.size() < 11) {
        // A right-aligned CPF written without its leading zeros: only taken when its check digits hold.
        d = d.rightJustified(11, u'0');
        // "123456789", for example, becomes "00123456789" and is kept only if cpfValido accepts
        // it.
        if (cpfValido(d)) {
            p.forma = PessoaAfd::Forma::Cpf;
            p.digitos = d;
        }
        return p;
    } else if (d.size() != 11) {
        return p;
    }
    // Both checks run on the same 11 digits. When exactly one of them holds, forma names it;
    // otherwise forma is PisOuCpf, and digitos is set either way.
    const bool pis = pisValido(d), cpf = cpfValido(d);
    p.forma = pis && cpf ? PessoaAfd::Forma::PisOuCpf
              : pis      ? PessoaAfd::Forma::Pis
              : cpf      ? PessoaAfd::Forma::Cpf
                         : PessoaAfd::Forma::PisOuCpf;
    p.digitos = d;
    return p;
}

// Lines end at '\n', with one trailing '\r' dropped. Empty lines are skipped but still numbered,
// so linha matches the file's line numbers, and a last line without a terminator is still read.
LeituraAfd lerAfd(const QByteArray& conteudo) {
    LeituraAfd r;
    Leitor leitor(r);
    const char* dados = conteudo.constData();
    const qsizetype total = conteudo.size();
    qsizetype inicio = 0;
    int numeroLinha = 0;
    while (inicio < total) {
        qsizetype fim = inicio;
        while (fim < total && dados[fim] != '\n')
            ++fim;
        qsizetype n = fim - inicio;
        if (n > 0 && dados[inicio + n - 1] == '\r')
            --n;
        ++numeroLinha;
        if (n > 0)
            leitor.linha(dados + inicio, n, numeroLinha);
        inicio = fim + 1;
    }
    leitor.fim();
    return r;
}

// Order of precedence: any type 7 punch, then an older-layout header, then MODBUS digits, then
// KERMIT. A 671 file with both CRC kinds therefore counts as REP-C.
TipoRep LeituraAfd::tipoRep() const {
    for (const MarcacaoAfd& m : marcacoes)
        if (m.repP)
            return TipoRep::RepP;
    if (cabecalho.leiaute == LeiauteAfd::Portaria1510 || cabecalho.leiaute == LeiauteAfd::Inmetro595)
        return TipoRep::RepC;
    if (crcModbus > 0)
        return TipoRep::RepC;
    if (crcKermit > 0)
        return TipoRep::RepA;
    return TipoRep::Desconhecido;
}

// Case-insensitive substring tests in the order C, A, P, so a name containing two markers gets the
// first of them.
TipoRep tipoRepPeloNome(const QString& nomeArquivo) {
    const QString nome = nomeArquivo.toUpper();
    if (nome.contains(QLatin1String("REP_C")))
        return TipoRep::RepC;
    if (nome.contains(QLatin1String("REP_A")))
        return TipoRep::RepA;
    if (nome.contains(QLatin1String("REP_P")))
        return TipoRep::RepP;
    return TipoRep::Desconhecido;
}

QString nomeTipoRep(TipoRep tipo) {
    switch (tipo) {
    case TipoRep::RepC:
        return QStringLiteral("REP-C");
    case TipoRep::RepA:
        return QStringLiteral("REP-A");
    case TipoRep::RepP:
        return QStringLiteral("REP-P");
    default:
        return QStringLiteral("Outro");
    }
}

// Fields are fixed to header widths. The document and identification are left-padded with '0', and
// the name is right-padded with blanks. Each is cut to 14, 150 or 17 characters when longer.
EscritorAfd671::EscritorAfd671(const QString& documento, const QString& razaoSocial,
                               const QString& identificacao, std::uint32_t primeiroNsr, bool crcModbus)
    : m_documento(documento.toLatin1().rightJustified(14, '0', true)),
      m_razao(razaoSocial.toLatin1().leftJustified(150, ' ', true)),
      m_identificacao(identificacao.toLatin1().rightJustified(17, '0', true)), m_nsr(primeiroNsr),
      m_modbus(crcModbus) {}

// Appends four upper-case hex check digits computed over the whole record, using the algorithm
// chosen at construction.
QByteArray EscritorAfd671::comCrc(const QByteArray& registro) const {
    return registro + crcEmHex(m_modbus ? crc16Modbus(registro.constData(), registro.size())
                                        : crc16Kermit(registro.constData(), registro.size()));
}

// Builds a 46-character type 3 record, 50 with check digits, when fuso has five characters. The
// CPF is left-padded to 12 with '0', which the reader takes as the "0" prefix. The NSR grows by
// one per call, starting from primeiroNsr.
void EscritorAfd671::marcacao(const QDate& data, int minutoDoDia, const QString& fuso, const QString& cpf) {
    const QByteArray r = QByteArray::number(m_nsr++).rightJustified(9, '0') + '3' +
                         data.toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + 'T' +
                         QByteArray::number(minutoDoDia / 60).rightJustified(2, '0') + ':' +
                         QByteArray::number(minutoDoDia % 60).rightJustified(2, '0') + ":00" +
                         fuso.toLatin1() + cpf.toLatin1().rightJustified(12, '0', true);
    m_registros += comCrc(r);
    m_registros += "\r\n";
    // Counted for the trailer's type 3 total.
    ++m_marcacoes;
}

QByteArray EscritorAfd671::texto(const QDate& inicio, const QDate& fim, const QDateTime& geracao) const {
    // Assembled to 298 characters, so with check digits it is the 302-character 671 header. The
    // document sits at 11, the name at 39 and the identification at 189, where the reader takes
    // them.
    const QByteArray cabecalho = "0000000001"
                                 "1" +
                                 m_documento + QByteArray(14, '0') + m_razao + m_identificacao +
                                 inicio.toString(QStringLiteral("yyyy-MM-dd")).toLatin1() +
                                 fim.toString(QStringLiteral("yyyy-MM-dd")).toLatin1() +
                                 geracao.toString(QStringLiteral("yyyy-MM-ddTHH:mm:00")).toLatin1() +
                                 "-0300" + "003" + "1" + m_documento + QByteArray(30, ' ');
    QByteArray texto;
    // The 512 extra bytes cover the header, the trailer and their line ends.
    texto.reserve(m_registros.size() + 512);
    texto += comCrc(cabecalho) + "\r\n";
    texto += m_registros;
    // The 64-character trailer: a zero type 2 count, the punch count as type 3, zeros for types 4
    // to 7, and a closing '9'.
    texto += "999999999" + QByteArray(9, '0') + QByteArray::number(m_marcacoes).rightJustified(9, '0') +
             QByteArray(36, '0') + "9\r\n";
    return texto;
}

// Hex SHA-256 of the field characters followed by the previous hash's hex text as bytes; an empty
// previous hash hashes the fields alone.
QByteArray hashRegistroRepP(const QByteArray& campos1a7, const QByteArray& hashAnterior) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(campos1a7);
    h.addData(hashAnterior);
    return h.result().toHex();
}

} // namespace cronvel
