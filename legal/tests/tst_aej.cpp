// The journey file's writer alone: the layout's rules on values, without any table.

#include "legal/aej.h"
#include "legal/digitos.h"

#include <gtest/gtest.h>

#include <functional>

using namespace cronvel;

namespace {

// Converts UTF-8 literals, so accented test texts such as "JOÃO" reach the writer as the intended
// characters.
QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

/// One employee, one clock, one schedule and one working day: the smallest complete file.
ArquivoAej minimo() {
    ArquivoAej a;
    // The employer is identified by a CNPJ with valid check digits and empty CAEPF and CNO, which
    // record 01 shows as two empty fields between the CNPJ and the name.
    a.empregador = {s("11222333000181"), {}, {}, s("PADARIA CENTRAL")};
    a.inicio = QDate(2026, 3, 2);
    a.fim = QDate(2026, 3, 2);
    // A fixed offset of three hours west, so every date-time in the output ends in -0300 whatever
    // the host's zone is.
    a.fuso = QTimeZone(-3 * 3600);
    a.geracao = QDateTime(QDate(2026, 3, 3), QTime(9, 15), a.fuso);
    a.reps = {{1, TipoRepAej::RepC, s("00004004330001234")}};
    a.vinculos = {{1, s("52998224725"), s("ANA"), s("00001")}};
    a.horarios = {{s("H1"), 240, {{s("0800"), s("1200")}}}};
    using M = MarcacaoAej;
    // The first mark is an original entry from clock 1 and carries the schedule code that a first
    // entry needs; the second is an included exit with no clock and a motive, written with empty
    // clock and schedule fields.
    a.marcacoes = {{1, a.inicio, 8 * 60, 1, M::Tipo::Entrada, 1, M::Fonte::Original, s("H1"), {}},
                   {1, a.inicio, 12 * 60, 0, M::Tipo::Saida, 1, M::Fonte::Incluida, {}, s("Esqueceu")}};
    a.programa = {s("Cronvel"), s("2.1.2"), s("11444777000161"), s("KOVRA"), s("a@b.example")};
    return a;
}

TEST(Aej, arquivoMinimo) {
    const auto bytes = escreverAej(minimo());
    ASSERT_TRUE(bytes.ok()) << bytes.erro().toStdString();
    // The trailer 99 lists how many lines of each type come before it, in record order 01 to 08:
    // one of each, two marks, and none of 06 and 07.
    EXPECT_EQ(bytes.valor(), QByteArray("01|1|11222333000181|||PADARIA CENTRAL|2026-03-02|2026-03-02|"
                                        "2026-03-03T09:15:00-0300|001\r\n"
                                        "02|1|1|00004004330001234\r\n"
                                        "03|1|52998224725|ANA\r\n"
                                        "04|H1|240|0800|1200\r\n"
                                        "05|1|2026-03-02T08:00:00-0300|1|E|1|O|H1|\r\n"
                                        "05|1|2026-03-02T12:00:00-0300||S|1|I||Esqueceu\r\n"
                                        "08|Cronvel|2.1.2|1|11444777000161|KOVRA|a@b.example\r\n"
                                        "99|1|1|1|1|2|0|0|1\r\n"));
}

TEST(Aej, textosSemSeparadorCortadosEEmLatin1) {
    ArquivoAej a = minimo();
    // The separator, the CR and the LF each become a space, and the whole text is cut to 150
    // characters: "JOÃO DA  SILVA " holds 15, which leaves 135 of the 200 X.
    a.vinculos[0].nome = s("JOÃO|DA\r\nSILVA ") + QString(200, u'X');
    a.marcacoes[1].motivo = QString(160, u'm');
    a.empregador.razao = s("PÃO ☕ LTDA");
    const auto bytes = escreverAej(a);
    ASSERT_TRUE(bytes.ok());
    // Splitting on LF leaves each line's CR at its end, and the expectations below keep it.
    const QList<QByteArray> linhas = bytes.valor().split('\n');
    EXPECT_EQ(linhas[2], "03|1|52998224725|JO\xC3O DA  SILVA " + QByteArray(150 - 15, 'X') + "\r");
    EXPECT_EQ(linhas[5].split('|').last(), QByteArray(150, 'm') + "\r");
    // Ã fits in Latin-1 as one byte, while the cup character lies outside Latin-1 and becomes a
    // question mark.
    EXPECT_TRUE(linhas[0].contains("|P\xC3O ? LTDA|"));
}

TEST(Aej, empregadorPorCpfEMatriculaDeQuemTemDoisVinculos) {
    ArquivoAej a = minimo();
    a.empregador.documento = s("52998224725");
    a.vinculos.append({2, s("52998224725"), s("ANA"), s("00009")});
    a.vinculos.append({3, s("11144477735"), s("BRUNO"), s("00002")});
    const auto bytes = escreverAej(a);
    ASSERT_TRUE(bytes.ok()) << bytes.erro().toStdString();
    // An employer given by a CPF is written with 2 in the identification-kind field, where a CNPJ
    // gets 1.
    EXPECT_TRUE(bytes.valor().startsWith("01|2|52998224725|"));
    // Record 06 lists registrations only for the CPF that holds two vínculos; the third vínculo,
    // whose CPF appears once, gets no 06 record.
    EXPECT_TRUE(bytes.valor().contains("\r\n06|1|00001\r\n06|2|00009\r\n08|"));
    // The counts now show three 03 records and two 06 records.
    EXPECT_TRUE(bytes.valor().contains("\r\n99|1|1|3|1|2|2|0|1\r\n"));
}

TEST(Aej, linhaDeAssinaturaAoFim) {
    const auto bytes = escreverAej(minimo(), linhaAssinaturaDestacada());
    ASSERT_TRUE(bytes.ok());
    // The signature line comes after the trailer and leaves the trailer's counts as they were.
    EXPECT_TRUE(bytes.valor().endsWith("\r\n99|1|1|1|1|2|0|0|1\r\nASSINATURA_DIGITAL_EM_ARQUIVO_P7S\r\n"));
}

TEST(Aej, movimentosDoBancoEAusencias) {
    ArquivoAej a = minimo();
    using A = AusenciaAej;
    a.ausencias = {{1, A::Tipo::Falta, a.inicio},
                   {1, A::Tipo::BancoHoras, a.inicio, 0, A::Movimento::Compensacao}};
    const auto bytes = escreverAej(a);
    ASSERT_TRUE(bytes.ok());
    // The absence without minutes leaves its minutes and movement fields empty, while the bank
    // entry writes its zero minutes as "0" followed by its movement code.
    EXPECT_TRUE(bytes.valor().contains("\r\n07|1|2|2026-03-02||\r\n07|1|3|2026-03-02|0|2\r\n08|"));
}

/// What the layout cannot hold is refused with its reason, and nothing is written.
TEST(Aej, recusas) {
    using M = MarcacaoAej;
    // Each case names the rule, changes one field of a fresh minimal file and gives a fragment
    // that the error text must contain.
    const struct {
        const char* regra;
        std::function<void(ArquivoAej&)> mudar;
        const char* trecho;
    } casos[] = {
        {"CNPJ do empregador inválido", [](ArquivoAej& a) { a.empregador.documento = s("11222333000182"); },
         "CNPJ/CPF da empresa"},
        {"CNPJ de dígitos repetidos", [](ArquivoAej& a) { a.empregador.documento = QString(14, u'1'); },
         "CNPJ/CPF da empresa"},
        {"CAEPF de outro tamanho", [](ArquivoAej& a) { a.empregador.caepf = s("123"); }, "CAEPF"},
        {"CNO com letras", [](ArquivoAej& a) { a.empregador.cno = s("12345678901A"); }, "CNO"},
        {"período invertido", [](ArquivoAej& a) { a.fim = a.inicio.addDays(-1); }, "Período"},
        {"desenvolvedor sem CNPJ/CPF", [](ArquivoAej& a) { a.programa.documento.clear(); },
         "identificação do programa"},
        {"desenvolvedor sem e-mail", [](ArquivoAej& a) { a.programa.email = s(" "); },
         "identificação do programa"},
        {"relógio sem 17 dígitos", [](ArquivoAej& a) { a.reps[0].numero = s("123"); }, "17 dígitos"},
        {"vínculo sem CPF válido", [](ArquivoAej& a) { a.vinculos[0].cpf = s("52998224726"); }, "CPF válido"},
        {"horário sem pares", [](ArquivoAej& a) { a.horarios[0].pares.clear(); }, "entradas e saídas"},
        {"horário com hora inválida", [](ArquivoAej& a) { a.horarios[0].pares[0].first = s("2500"); },
         "Hora inválida"},
        {"marcação de vínculo desconhecido", [](ArquivoAej& a) { a.marcacoes[0].vinculo = 7; }, "vínculo"},
        {"marcação de relógio desconhecido", [](ArquivoAej& a) { a.marcacoes[0].rep = 7; }, "relógio"},
        {"original sem relógio", [](ArquivoAej& a) { a.marcacoes[0].rep = 0; }, "sem relógio"},
        {"incluída sem motivo", [](ArquivoAej& a) { a.marcacoes[1].motivo = s(" "); }, "sem motivo"},
        {"desconsiderada sem motivo",
         [](ArquivoAej& a) {
             a.marcacoes[0].tipo = M::Tipo::Desconsiderada;
             // The schedule code is cleared along with the change of kind, so this case expects
             // the error about the motive.
             a.marcacoes[0].horario.clear();
         },
         "sem motivo"},
        {"primeira entrada sem horário", [](ArquivoAej& a) { a.marcacoes[0].horario.clear(); },
         "horário contratual"},
        {"sequência zero", [](ArquivoAej& a) { a.marcacoes[1].sequencia = 0; }, "Marcação inválida"},
        {"banco sem minutos",
         [](ArquivoAej& a) {
             // Minutes of -1 are refused for a bank-of-hours entry, while zero minutes pass in the
             // test of movements.
             a.ausencias = {
                 {1, AusenciaAej::Tipo::BancoHoras, a.inicio, -1, AusenciaAej::Movimento::Inclusao}};
         },
         "banco de horas"},
        {"banco sem tipo de movimento",
         [](ArquivoAej& a) {
             // Minutes with no movement kind are refused as well.
             a.ausencias = {{1, AusenciaAej::Tipo::BancoHoras, a.inicio, 30}};
         },
         "banco de horas"},
        {"dois vínculos da mesma pessoa, um sem matrícula",
         [](ArquivoAej& a) {
             // The same CPF in two vínculos needs a registration on each, and this one has none.
             a.vinculos.append({2, s("52998224725"), s("ANA"), {}});
         },
         "matrícula"},
    };
    // Each case starts from its own copy of the minimal file, so one change never carries over
    // into the next case.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        ArquivoAej a = minimo();
        caso.mudar(a);
        const auto bytes = escreverAej(a);
        // A case that writes bytes fails here, before its error text is read.
        ASSERT_FALSE(bytes.ok());
        EXPECT_TRUE(bytes.erro().contains(s(caso.trecho))) << bytes.erro().toStdString();
    }
}

TEST(Aej, fusoDaDataDaMarcacao) {
    const QTimeZone brasilia("America/Sao_Paulo");
    ASSERT_TRUE(brasilia.isValid());
    // Brasília kept daylight saving time until 2019: the offset is the date's own.
    EXPECT_EQ(dataHoraAej(QDate(2018, 12, 3), 8 * 60 + 5, brasilia), s("2018-12-03T08:05:00-0200"));
    // A date without daylight saving in the same zone gets -0300, and the day's last minute,
    // 23*60+59 = 1439, still falls on that date.
    EXPECT_EQ(dataHoraAej(QDate(2026, 12, 3), 23 * 60 + 59, brasilia), s("2026-12-03T23:59:00-0300"));
}

TEST(Digitos, cnpj) {
    EXPECT_TRUE(cnpjValido(s("11222333000181")));
    EXPECT_TRUE(cnpjValido(s("11444777000161")));
    EXPECT_FALSE(cnpjValido(s("11222333000180")));
    EXPECT_FALSE(cnpjValido(s("00000000000000")));
    // Fourteen zeros fall under the repeated-digit rule, and thirteen digits are refused for their
    // length.
    EXPECT_FALSE(cnpjValido(s("1122233300018")));
}

} // namespace
