/*
 * Exercises the AFD reader against files built in memory for the three layouts. The local Afd
 * builder is used as a chain: cabecalho first when wanted, then records, each followed by its
 * check digits or, for type 7, by its SHA-256 link to the previous record. texto() then adds a
 * trailer whose per-type counts come from the builder's own tally and, outside Portaria 1510, a
 * line of 100 'S'. lerAfd's result is checked for header fields, marks read, damaged records,
 * other types, hash-chain counts and trailer agreement; other tests cover the 12-character person
 * field, the REP kind taken from a file name and a round trip through EscritorAfd671.
 */
#include "legal/afd.h"
#include "legal/digitos.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace cronvel;

namespace {

enum class Verificador { Nenhum, Kermit, Modbus };

// Pads with spaces to the width, and with the third argument true it also cuts longer text, so
// every field is exactly largura bytes.
QByteArray campo(const QByteArray& texto, int largura) {
    return texto.leftJustified(largura, ' ', true);
}

QByteArray nsr(int n) {
    // The nine-digit sequence number: nsr(4) gives "000000004".
    return QByteArray::number(n).rightJustified(9, '0');
}

// Writes small AFD files of each layout, with the check digits and trailer counts a device would write.
class Afd {
public:
    // The layout picks the field forms and the trailer's length; crc picks which check digits the
    // records get, and Nenhum leaves them bare.
    Afd(LeiauteAfd leiaute, Verificador crc) : m_leiaute(leiaute), m_crc(crc) {}

    Afd& cabecalho(const QByteArray& cnpj, const QByteArray& identificacao) {
        // Sequence number zero followed by record type 1, then a '1' and the CNPJ zero-padded to
        // 14 digits.
        QByteArray r = "0000000001"
                       "1" +
                       cnpj.rightJustified(14, '0');
        // Portaria 671 takes ISO dates and a generation time with its offset; the older layouts
        // take day-month-year dates and a separate hour and minute.
        if (novo()) {
            r += QByteArray(14, '0') + campo("EMPRESA DE TESTE LTDA", 150) + campo(identificacao, 17) +
                 "2026-11-01"
                 "2026-11-30"
                 "2026-12-01T08:00:00-0300"
                 "003"
                 "1" +
                 QByteArray(14, '1') + campo("MODELO", 30);
        } else {
            r += QByteArray(12, '0') + campo("EMPRESA DE TESTE LTDA", 150) + campo(identificacao, 17) +
                 "01112026"
                 "30112026"
                 "01122026"
                 "0800";
        }
        m_linhas.append(comCrc(r));
        return *this;
    }

    // data "2026-11-03", hora "07:58", pessoa: the 12 characters as written.
    Afd& marcacao(int n, const QByteArray& data, const QByteArray& hora, const QByteArray& pessoa) {
        QByteArray r = nsr(n) + "3";
        // The older layouts rearrange the ISO inputs into day, month, year, hour and minute run
        // together as twelve digits; "07:58", for instance, becomes "0758".
        if (novo())
            r += data + "T" + hora + ":00-0300" + pessoa;
        else
            r += data.mid(8, 2) + data.mid(5, 2) + data.left(4) + hora.left(2) + hora.mid(3, 2) + pessoa;
        m_linhas.append(comCrc(r));
        // Each mark is tallied under type 3 for the trailer.
        ++m_contagem[3];
        return *this;
    }

    Afd& marcacaoRepP(int n, const QByteArray& data, const QByteArray& hora, const QByteArray& cpf) {
        // The REP-P mark: type 7, the date-time, the CPF zero-padded to 12, the date-time again
        // and two fixed fields; these records get no CRC.
        const QByteArray campos = nsr(n) + "7" + data + "T" + hora + ":00-0300" +
                                  cpf.rightJustified(12, '0') + data + "T" + hora + ":00-0300" + "01" + "0";
        // The hash covers this record's fields followed by the previous record's hex hash, which
        // is empty for the first record; its 64 hex characters end the line and become the link
        // that the next record hashes.
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(campos);
        h.addData(m_hashAnterior);
        m_hashAnterior = h.result().toHex();
        m_linhas.append(campos + m_hashAnterior);
        ++m_contagem[7];
        return *this;
    }

    // A record of type 2, 4, 5 or 6 of the layout's length, blank in its body.
    Afd& outro(int n, char tipo, int tamanho) {
        // Type 6 records never get check digits; when a CRC is used, the body is four characters
        // shorter, so the four hex digits bring the line to tamanho.
        const bool temCrc = m_crc != Verificador::Nenhum && tipo != '6';
        QByteArray r = campo(nsr(n) + tipo, temCrc ? tamanho - 4 : tamanho);
        m_linhas.append(temCrc ? comCrc(r) : r);
        // tipo - '0' turns the type character into its digit, which indexes the tally.
        ++m_contagem[tipo - '0'];
        return *this;
    }

    // The last record written gets one character changed after its check digits were computed.
    Afd& danificarUltimo(int posicao) {
        QByteArray& r = m_linhas.last();
        // The character always changes: a '5' becomes '6' and any other becomes '5'; this happens
        // after comCrc, so the stored check digits no longer match the record.
        r[posicao] = r[posicao] == '5' ? '6' : '5';
        return *this;
    }

    // A line written as given; tipo is the record type the device meant it to be (counted in the trailer).
    Afd& linha(const QByteArray& texto, int tipo = 0) {
        m_linhas.append(texto);
        // Counting the intended type keeps the trailer in agreement even when the line itself is
        // malformed, so the reader reports the bad record and not the trailer.
        if (tipo)
            ++m_contagem[tipo];
        return *this;
    }

    // ajusteTipo3 is added to the type 3 count, to make the trailer disagree with the file on
    // purpose.
    QByteArray texto(int ajusteTipo3 = 0) const {
        QByteArray trailer = "999999999";
        // The trailer counts run from type 2 to the layout's last type (7 for Portaria 671, 6 for
        // INMETRO 595, 5 for Portaria 1510), nine digits each, between nine 9s and a final 9.
        const int ultimoTipo = novo() ? 7 : m_leiaute == LeiauteAfd::Inmetro595 ? 6 : 5;
        for (int t = 2; t <= ultimoTipo; ++t)
            trailer += QByteArray::number(m_contagem[t] + (t == 3 ? ajusteTipo3 : 0)).rightJustified(9, '0');
        trailer += "9";
        // The trailer itself is written without check digits.
        QList<QByteArray> linhas = m_linhas;
        linhas.append(trailer);
        // Only the two layouts other than Portaria 1510 get the closing line of 100 'S'.
        if (m_leiaute != LeiauteAfd::Portaria1510)
            linhas.append(QByteArray(100, 'S'));
        // INMETRO 595 lines are joined with bare LF and the others with CRLF; the last line always
        // ends in CRLF.
        return linhas.join(m_leiaute == LeiauteAfd::Inmetro595 ? "\n" : "\r\n") + "\r\n";
    }

private:
    bool novo() const { return m_leiaute == LeiauteAfd::Portaria671; }

    QByteArray comCrc(const QByteArray& r) const {
        switch (m_crc) {
        case Verificador::Kermit:
            return r + crcEmHex(crc16Kermit(r.constData(), r.size()));
        case Verificador::Modbus:
            return r + crcEmHex(crc16Modbus(r.constData(), r.size()));
        default:
            return r;
        }
    }

    LeiauteAfd m_leiaute;
    Verificador m_crc;
    QList<QByteArray> m_linhas;
    // Indexed by the record type digit, 0 to 9; only types 2 up to the layout's last type reach
    // the trailer.
    int m_contagem[10] = {};
    // The hex hash of the last REP-P record, empty until the first one is written.
    QByteArray m_hashAnterior;
};

const QByteArray kPis = "12056412545"; // valid PIS
const QByteArray kCpf = "52998224725"; // valid CPF

// The expected outcome for each built file: marks read, damaged records, records of other types,
// REP-P links verified, and the first mark's person digits and offset text.
struct CasoLeiaute {
    const char* regra;
    QByteArray arquivo;
    LeiauteAfd leiaute;
    TipoRep tipo;
    int marcacoes;
    int danificados;
    int outros;
    int cadeiaVerificada;
    QString primeiraPessoa;
    QString fuso;
};

std::vector<CasoLeiaute> casosDeLeiaute() {
    std::vector<CasoLeiaute> casos;
    // The type 3 line at NSR 4 has a full date and time but an 11-digit PIS where 12 characters
    // are due, so it counts as damaged yet is tallied for the trailer: 2 marks, 1 damaged, and
    // types 2, 4 and 5 as 3 others.
    casos.push_back({"Portaria 1510 com PIS, uma marcação de tamanho errado",
                     Afd(LeiauteAfd::Portaria1510, Verificador::Nenhum)
                         .cabecalho("11222333000181", "00004004330001234")
                         .outro(1, '2', 299)
                         .marcacao(2, "2026-11-03", "07:58", "0" + kPis)
                         .marcacao(3, "2026-11-03", "12:01", kPis + " ")
                         .linha(nsr(4) + "3031120261300" + kPis, 3) // one character short
                         .outro(5, '4', 34)
                         .outro(6, '5', 87)
                         .texto(),
                     LeiauteAfd::Portaria1510, TipoRep::RepC, 2, 1, 3, 0, QString::fromLatin1(kPis),
                     QString()});
    // Position 20 lies in the second mark's time (9 NSR + 1 type + 8 date = 18, so the time spans
    // 18 to 21), so its Kermit digits fail and 1 mark remains; types 2, 4, 5 and 6 make 4 others.
    casos.push_back({"INMETRO 595 com CRC, um registro de CRC errado",
                     Afd(LeiauteAfd::Inmetro595, Verificador::Kermit)
                         .cabecalho("11222333000181", "00004004330001234")
                         .outro(1, '2', 317)
                         .marcacao(2, "2026-11-03", "07:58", "0" + kPis)
                         .marcacao(3, "2026-11-03", "12:01", "0" + kPis)
                         .danificarUltimo(20)
                         .outro(4, '4', 49)
                         .outro(5, '5', 106)
                         .outro(6, '6', 24)
                         .texto(),
                     LeiauteAfd::Inmetro595, TipoRep::RepC, 1, 1, 4, 0, QString::fromLatin1(kPis),
                     QString()});
    // Position 40 falls in the 12-character person field, which spans 34 to 45 after the 9+1+24
    // characters of NSR, type and date-time; the MODBUS digits catch the change and 2 of the 3
    // marks remain.
    casos.push_back({"Portaria 671 REP-C com CRC MODBUS",
                     Afd(LeiauteAfd::Portaria671, Verificador::Modbus)
                         .cabecalho("11222333000181", "00004004330001234")
                         .outro(1, '2', 331)
                         .marcacao(2, "2026-11-03", "07:58", "0" + kCpf)
                         .marcacao(3, "2026-11-03", "12:01", "0" + kCpf)
                         .danificarUltimo(40)
                         .marcacao(4, "2026-11-03", "13:00", "0" + kCpf)
                         .outro(5, '4', 73)
                         .outro(6, '5', 118)
                         .outro(7, '6', 36)
                         .texto(),
                     LeiauteAfd::Portaria671, TipoRep::RepC, 2, 1, 4, 0, QString::fromLatin1(kCpf),
                     QStringLiteral("-0300")});
    // The mark's check digits start at 46 (9 + 1 + 24 + 12), so position 47 lands in them; this
    // identification with Kermit digits is expected as REP-A, and no other types are written.
    casos.push_back({"Portaria 671 REP-A com CRC KERMIT",
                     Afd(LeiauteAfd::Portaria671, Verificador::Kermit)
                         .cabecalho("11222333000181", "99999999999999999")
                         .marcacao(1, "2026-11-03", "07:58", "0" + kCpf)
                         .marcacao(2, "2026-11-03", "12:01", "0" + kCpf)
                         .danificarUltimo(47) // inside the check digits themselves
                         .marcacao(3, "2026-11-03", "13:00", "0" + kCpf)
                         .texto(),
                     LeiauteAfd::Portaria671, TipoRep::RepA, 2, 1, 0, 0, QString::fromLatin1(kCpf),
                     QStringLiteral("-0300")});
    // The three chained type 7 records all verify; the fourth, with hour 25 and a zero-filled
    // tail, counts as damaged but still as type 7 in the trailer, and the type 6 record is the one
    // other type.
    casos.push_back({"Portaria 671 REP-P com tipo 7 e cadeia de hash",
                     Afd(LeiauteAfd::Portaria671, Verificador::Kermit)
                         .cabecalho("11222333000181", "BR512020000123")
                         .marcacaoRepP(1, "2026-11-03", "07:58", kCpf)
                         .marcacaoRepP(2, "2026-11-03", "12:01", kCpf)
                         .marcacaoRepP(3, "2026-11-03", "13:00", kCpf)
                         .linha(nsr(4) + "7" + "2026-11-03T25:00:00-0300" + QByteArray(103, '0'), 7)
                         .outro(5, '6', 36)
                         .texto(),
                     LeiauteAfd::Portaria671, TipoRep::RepP, 3, 1, 1, 3, QString::fromLatin1(kCpf),
                     QStringLiteral("-0300")});
    return casos;
}

} // namespace

TEST(LeituraAfd, CadaLeiauteLidoComSeuDanificado) {
    for (const CasoLeiaute& c : casosDeLeiaute()) {
        SCOPED_TRACE(c.regra);
        const LeituraAfd r = lerAfd(c.arquivo);
        ASSERT_TRUE(r.temCabecalho);
        EXPECT_EQ(r.cabecalho.leiaute, c.leiaute);
        EXPECT_EQ(r.cabecalho.documentoEmpregador, QStringLiteral("11222333000181"));
        EXPECT_EQ(r.tipoRep(), c.tipo);
        EXPECT_EQ(int(r.marcacoes.size()), c.marcacoes);
        EXPECT_EQ(r.danificados, c.danificados);
        EXPECT_EQ(r.outrosTipos, c.outros);
        EXPECT_EQ(r.cadeiaVerificada, c.cadeiaVerificada);
        EXPECT_EQ(r.cadeiaQuebrada, 0);
        EXPECT_TRUE(r.temTrailer);
        EXPECT_TRUE(r.trailerConfere) << r.divergenciaTrailer.toStdString();
        // Each damaged record gives one warning and the trailer gives none, since the builder
        // counts damaged lines too.
        EXPECT_EQ(r.avisos.size(), c.danificados);
        ASSERT_FALSE(r.marcacoes.empty());
        const MarcacaoAfd& m = r.marcacoes.front();
        EXPECT_EQ(m.data, QDate(2026, 11, 3));
        EXPECT_EQ(m.hora(), QStringLiteral("07:58"));
        EXPECT_EQ(m.pessoa.digitos, c.primeiraPessoa);
        // The older layouts carry no offset, so fuso stays empty for them.
        EXPECT_EQ(m.fuso, c.fuso);
    }
}

TEST(LeituraAfd, IdentificacaoDoRelogioNaPosicaoDeCadaLeiaute) {
    // The identification sits at a different offset in each layout's header, yet both headers give
    // back the same text.
    const LeituraAfd antigo = lerAfd(Afd(LeiauteAfd::Portaria1510, Verificador::Nenhum)
                                         .cabecalho("11222333000181", "00004004330001234")
                                         .texto());
    EXPECT_EQ(antigo.cabecalho.identificacao, QStringLiteral("00004004330001234"));
    EXPECT_EQ(antigo.cabecalho.razaoSocial, QStringLiteral("EMPRESA DE TESTE LTDA"));
    const LeituraAfd novo = lerAfd(Afd(LeiauteAfd::Portaria671, Verificador::Modbus)
                                       .cabecalho("11222333000181", "00004004330001234")
                                       .texto());
    EXPECT_EQ(novo.cabecalho.identificacao, QStringLiteral("00004004330001234"));
    EXPECT_EQ(novo.cabecalho.razaoSocial, QStringLiteral("EMPRESA DE TESTE LTDA"));
}

TEST(LeituraAfd, CadaFormaDoCampoPessoa) {
    struct Caso {
        QByteArray campo;
        PessoaAfd::Forma forma;
        QString digitos;
        const char* regra;
    };
    const QString pis = QString::fromLatin1(kPis), cpf = QString::fromLatin1(kCpf);
    // The field holds 12 characters. A PIS may carry a leading zero or a trailing space; a CPF may
    // carry a leading 0, 9 or space, or a trailing space; "8" prefixes ten CPF digits and a PIS
    // check digit. A CPF right-aligned without its leading zero gets it back, while nine digits,
    // blanks, letters or an unknown prefix give no digits.
    const Caso casos[] = {
        {"0" + kPis, PessoaAfd::Forma::Pis, pis, "zero + PIS"},
        {kPis + " ", PessoaAfd::Forma::Pis, pis, "PIS + espaço"},
        {"9" + kCpf, PessoaAfd::Forma::Cpf, cpf, "nove + CPF"},
        {"8" + kCpf.left(10) + QByteArray::number(digitoPis(cpf.left(10))), PessoaAfd::Forma::Cpf10,
         cpf.left(10), "oito + 10 dígitos do CPF + dígito de PIS"},
        {"8" + kCpf.left(10) + QByteArray::number((digitoPis(cpf.left(10)) + 1) % 10),
         PessoaAfd::Forma::Invalida, QString(), "oito + 10 dígitos com dígito de PIS errado"},
        {kCpf + " ", PessoaAfd::Forma::Cpf, cpf, "CPF + espaço"},
        {" " + kCpf, PessoaAfd::Forma::Cpf, cpf, "espaço + CPF"},
        {"0" + kCpf, PessoaAfd::Forma::Cpf, cpf, "CPF alinhado à direita com zero"},
        {"   012345678", PessoaAfd::Forma::Invalida, QString(), "nove dígitos não formam CPF nem PIS"},
        {"  1234567890", PessoaAfd::Forma::Cpf, QStringLiteral("01234567890"),
         "CPF alinhado à direita sem o zero inicial"},
        {"            ", PessoaAfd::Forma::Invalida, QString(), "campo em branco"},
        {"0120564125A5", PessoaAfd::Forma::Invalida, QString(), "letra no campo"},
        {"712056412545", PessoaAfd::Forma::Invalida, QString(), "doze dígitos com prefixo desconhecido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        const PessoaAfd p = lerCampoPessoa(c.campo);
        EXPECT_EQ(p.digitos, c.digitos);
        EXPECT_EQ(p.forma, c.forma);
    }
}

TEST(LeituraAfd, TrailerDivergenteEAvisadoEMarcacoesLidas) {
    // texto(+1) makes the trailer claim one more type 3 record; the mismatch is reported in words
    // and the two marks are still read.
    const LeituraAfd r = lerAfd(Afd(LeiauteAfd::Portaria671, Verificador::Kermit)
                                    .cabecalho("11222333000181", "99999999999999999")
                                    .marcacao(1, "2026-11-03", "07:58", "0" + kCpf)
                                    .marcacao(2, "2026-11-03", "12:00", "0" + kCpf)
                                    .texto(+1));
    EXPECT_FALSE(r.trailerConfere);
    EXPECT_EQ(r.divergenciaTrailer,
              QStringLiteral("registros do tipo 3: o trailer informa 3, o arquivo tem 2"));
    EXPECT_EQ(r.marcacoes.size(), 2u);
}

TEST(LeituraAfd, CadeiaQuebradaEAvisadaSemRecusar) {
    Afd afd(LeiauteAfd::Portaria671, Verificador::Kermit);
    afd.cabecalho("11222333000181", "BR512020000123")
        .marcacaoRepP(1, "2026-11-03", "07:58", kCpf)
        .marcacaoRepP(2, "2026-11-03", "12:01", kCpf)
        .danificarUltimo(30) // the time is changed after the hash was computed
        .marcacaoRepP(3, "2026-11-03", "13:00", kCpf);
    // Record 2 was changed after its hash was taken, so its link fails, while record 3 hashed the
    // hash as written; type 7 has no CRC, so nothing counts as damaged.
    const LeituraAfd r = lerAfd(afd.texto());
    EXPECT_EQ(r.marcacoes.size(), 3u);
    EXPECT_EQ(r.cadeiaVerificada, 2); // the first record and the third, which follows the hash written
    EXPECT_EQ(r.cadeiaQuebrada, 1);
    EXPECT_EQ(r.danificados, 0);
}

TEST(LeituraAfd, CadeiaQueComecaAntesDoArquivoNaoEQuebrada) {
    Afd afd(LeiauteAfd::Portaria671, Verificador::Kermit);
    afd.marcacaoRepP(1, "2026-11-03", "07:58", kCpf).marcacaoRepP(2, "2026-11-03", "12:01", kCpf);
    QByteArray texto = afd.texto();
    texto = texto.mid(texto.indexOf('\n') + 1); // the file starts at the second record of the chain
    // Record 2's previous hash is not in the file, so its link counts as neither verified nor
    // broken; the builder wrote no header either.
    const LeituraAfd r = lerAfd(texto);
    EXPECT_EQ(r.marcacoes.size(), 1u);
    EXPECT_EQ(r.cadeiaVerificada, 0);
    EXPECT_EQ(r.cadeiaQuebrada, 0);
    EXPECT_FALSE(r.temCabecalho);
}

TEST(LeituraAfd, ArquivoSemTrailerEAvisado) {
    // An old-layout type 3 record with a zero-prefixed PIS, ending in LF, with no trailer after
    // it.
    const QByteArray texto = "000000001"
                             "3"
                             "03112026"
                             "0758"
                             "0" +
                             kPis + "\n";
    const LeituraAfd r = lerAfd(texto);
    EXPECT_FALSE(r.temTrailer);
    EXPECT_EQ(r.marcacoes.size(), 1u);
    EXPECT_TRUE(r.avisos.contains(QStringLiteral("Arquivo sem registro final (trailer).")));
}

TEST(LeituraAfd, NomeLegalDizOTipoDeRep) {
    // Names are matched regardless of case, and a name without the pattern gives an unknown kind.
    EXPECT_EQ(tipoRepPeloNome(QStringLiteral("AFD00004004330001234112223330001810REP_C.txt")), TipoRep::RepC);
    EXPECT_EQ(tipoRepPeloNome(QStringLiteral("afd11222333000181rep_a.txt")), TipoRep::RepA);
    EXPECT_EQ(tipoRepPeloNome(QStringLiteral("pontos.txt")), TipoRep::Desconhecido);
}

TEST(LeituraAfd, EscritorProduzArquivoQueOLeitorAceita) {
    for (const bool modbus : {false, true}) {
        SCOPED_TRACE(modbus ? "MODBUS" : "KERMIT");
        // The 13-digit identification comes back zero-filled to 17; with 41 given, the second
        // mark's NSR is 42, so the first mark takes 41.
        EscritorAfd671 escritor(QStringLiteral("11222333000181"), QStringLiteral("EMPRESA"),
                                QStringLiteral("4004330001234"), 41, modbus);
        escritor.marcacao(QDate(2026, 11, 3), 7 * 60 + 58, QStringLiteral("-0300"),
                          QString::fromLatin1(kCpf));
        escritor.marcacao(QDate(2026, 11, 3), 12 * 60, QStringLiteral("-0300"), QString::fromLatin1(kCpf));
        const LeituraAfd r = lerAfd(escritor.texto(QDate(2026, 11, 1), QDate(2026, 11, 30),
                                                   QDateTime(QDate(2026, 12, 1), QTime(8, 0))));
        EXPECT_TRUE(r.temCabecalho);
        EXPECT_EQ(r.cabecalho.identificacao, QStringLiteral("00004004330001234"));
        EXPECT_EQ(r.danificados, 0);
        EXPECT_TRUE(r.trailerConfere);
        // MODBUS digits pair with REP-C and Kermit with REP-A, as in the built cases.
        EXPECT_EQ(r.tipoRep(), modbus ? TipoRep::RepC : TipoRep::RepA);
        ASSERT_EQ(r.marcacoes.size(), 2u);
        EXPECT_EQ(r.marcacoes[1].nsr, 42u);
        EXPECT_EQ(r.marcacoes[1].hora(), QStringLiteral("12:00"));
        EXPECT_EQ(r.marcacoes[1].pessoa.digitos, QString::fromLatin1(kCpf));
    }
}
