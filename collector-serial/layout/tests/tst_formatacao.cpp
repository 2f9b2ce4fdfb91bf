/*
 * Checks how punches become text. FormatarCampo masks and pads one value, FormatarLinha places
 * each visible item at its column, and textoPrevisao builds the editor ruler. LerLinhaNormal
 * parses a normal-layout line, and converterArquivo appends reformatted lines to a file. The
 * expected strings are traced from the default layouts and the punch from batida.
 */
#include "layout.h"
#include "qstring_gtest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cronvel::layout;

namespace {

struct CasoCampo {
    const char* regra;
    const char* mascara;
    const char* preencher;
    const char* valor;
    bool esquerda;
    int tamanho;
    const char* esperado;
};

class FormatarCampoTeste : public testing::TestWithParam<CasoCampo> {};

TEST_P(FormatarCampoTeste, formataValor) {
    const CasoCampo& c = GetParam();
    EXPECT_EQ(FormatarCampo(QString::fromUtf8(c.mascara), QString::fromUtf8(c.preencher),
                            QString::fromUtf8(c.valor), c.esquerda, c.tamanho),
              QString::fromUtf8(c.esperado));
}

// Missing value digits become "0" ("5" in "@@" gives "05"), and an empty value shows the mask
// itself. Extra characters are dropped from the left, and non-"@" mask characters are copied. An
// empty fill counts as a blank, and the result is cut from the left to the width. Names are built
// from the case index because gtest names cannot hold spaces.
INSTANTIATE_TEST_SUITE_P(
    Casos, FormatarCampoTeste,
    testing::Values(
        CasoCampo{"falta de digito vira zero e completa a direita", "@@", "/", "5", false, 3, "05/"},
        CasoCampo{"ano de quatro digitos e um branco", "@@@@", " ", "2007", false, 5, "2007 "},
        CasoCampo{"valor vazio mostra a mascara", "@@", "0", "", false, 2, "@@"},
        CasoCampo{"valor maior que a mascara guarda a direita", "@@", "0", "123", false, 2, "23"},
        CasoCampo{"mascara vazia so completa", "", "*", "123", false, 3, "***"},
        CasoCampo{"preenchimento vazio conta como branco", "@", "", "7", false, 3, "7  "},
        CasoCampo{"preenchimento a esquerda", "@@", "-", "5", true, 4, "--05"},
        CasoCampo{"caracteres da mascara sao copiados", "@@h@@", " ", "0830", false, 5, "08h30"},
        CasoCampo{"corta pela esquerda ao tamanho", "@@@@", " ", "2007", false, 2, "07"},
        CasoCampo{"preenchimento longo inteiro enquanto cabe", "@", "ab", "1", false, 6, "1ababb"},
        CasoCampo{"preenchimento longo a esquerda usa os primeiros", "@", "ab", "1", true, 4, "aab1"},
        CasoCampo{"tamanho zero da texto vazio", "@@", " ", "12", false, 0, ""}),
    [](const testing::TestParamInfo<CasoCampo>& info) { return "caso" + std::to_string(info.index); });

// An entry punch with a 14-digit badge and clock 01; empresa stays empty.
TRegistros batida() {
    TRegistros r;
    r.ano = "2007";
    r.matricula = "00000000000139";
    r.numRelogio = "01";
    r.dia = "05";
    r.mes = "12";
    r.hora = "08";
    r.minuto = "30";
    r.acesso = 0;
    return r;
}

// The result equals the "linha padrao" input of LerLinhaNormal, so the default nine-item layout
// and the normal layout agree column by column.
TEST(FormatarLinha, layoutInicializadoDaLinhaPadraoDe35Caracteres) {
    const QString linha = FormatarLinha(batida(), layoutInicializado(FormaLayout::NoveItens));
    EXPECT_EQ(linha, "05/12/2007 08:30 00000000000139 01E");
    ASSERT_EQ(linha.size(), 35);
    EXPECT_EQ(linha[31], u' ') << "coluna 32 (Empresa sem mascara) fica em branco";
}

TEST(FormatarLinha, saidaMarcadaComS) {
    TRegistros r = batida();
    r.acesso = 1;
    EXPECT_TRUE(FormatarLinha(r, layoutInicializado(FormaLayout::NoveItens)).endsWith("01S"));
}

TEST(FormatarLinha, diaZeroNaoDaLinha) {
    TRegistros r = batida();
    r.dia = "00";
    EXPECT_TRUE(FormatarLinha(r, layoutInicializado(FormaLayout::NoveItens)).isEmpty());
}

// With only Ano visible, width 2 cuts "2007" from the left to "07". A two-character mask at width
// 3 keeps "07" plus the blank fill.
TEST(FormatarLinha, anoMenorQueQuatroMostraOsDoisUltimosDigitos) {
    struct Caso {
        int tamanho;
        const char* mascara;
        const char* esperado;
    };
    for (const Caso& c : {Caso{2, "@@@@", "07"}, Caso{3, "@@", "07 "}, Caso{4, "@@@@", "2007"}}) {
        SCOPED_TRACE(c.tamanho);
        Layout layout = layoutInicializado(FormaLayout::NoveItens);
        retirarItens(layout);
        layout.itens[Ano].posicao = 1;
        layout.itens[Ano].tamanho = static_cast<quint8>(c.tamanho);
        layout.itens[Ano].valorDesejado[0] = c.mascara;
        EXPECT_EQ(FormatarLinha(batida(), layout), c.esperado);
    }
}

// With badge 00123456000139, origem 1 takes characters 1-4 ("0012") and 0 acts like 1. Origem 11
// takes "0139", while 13 leaves only "39", which the four-character mask pads to "0039".
TEST(FormatarLinha, empresaTomaDigitosDaMatriculaDesdeAOrigem) {
    struct Caso {
        int origem;
        const char* esperado;
    };
    for (const Caso& c : {Caso{1, "0012"}, Caso{0, "0012"}, Caso{11, "0139"}, Caso{13, "0039"}}) {
        SCOPED_TRACE(c.origem);
        Layout layout = layoutVazio(FormaLayout::NoveItens);
        TCampos& empresa = layout.itens[Empresa];
        empresa.posicao = 1;
        empresa.tamanho = 4;
        empresa.posicaoOrigem = static_cast<quint8>(c.origem);
        empresa.valorDesejado[0] = "@@@@";
        empresa.preencher[0] = " ";
        TRegistros r = batida();
        r.matricula = "00123456000139";
        EXPECT_EQ(FormatarLinha(r, layout), c.esperado);
    }
}

// The hidden Matricula leaves 14 blank columns, which with Empresa's blank make 15. Acesso without
// a mask prints only its blank fill.
TEST(FormatarLinha, itensOcultosOuSemMascaraFicamFora) {
    Layout layout = layoutInicializado(FormaLayout::NoveItens);
    layout.itens[Matricula].posicao = 0;
    layout.itens[Acesso].valorDesejado[0].clear();
    EXPECT_EQ(FormatarLinha(batida(), layout), "05/12/2007 08:30 " + QString(15, u' ') + "01 ");
}

// The seven-item line ends at Empresa in column 32, and Mes takes that form's blank fill instead
// of "/".
TEST(FormatarLinha, seteItensPreencheMesComBranco) {
    EXPECT_EQ(FormatarLinha(batida(), layoutInicializado(FormaLayout::SeteItens)),
              "05/12 2007 08:30 00000000000139 ");
}

// Mes moved to 11 leaves columns 4-10 blank. The ruler runs to column 13, the last one used, and
// the values show the masks because they are empty.
TEST(TextoPrevisao, reguaEValoresVazios) {
    Layout layout = layoutVazio(FormaLayout::NoveItens);
    inicializarItem(layout, Dia);
    inicializarItem(layout, Mes);
    layout.itens[Mes].posicao = 11;
    EXPECT_EQ(textoPrevisao(layout), "1234567890123\n@@/       @@/");
}

struct CasoLinhaNormal {
    const char* regra;
    const char* linha;
    bool valida;
    const char* dia;
    const char* mes;
    const char* ano;
    const char* hora;
    const char* minuto;
    const char* matricula;
};

// Two-digit years gain "20", and the badge runs to the next blank or the end of the line. A failed
// line leaves dia "00"; the other fields are checked only on valid lines.
TEST(LerLinhaNormal, camposDaLinha) {
    const CasoLinhaNormal casos[] = {
        {"linha padrao", "05/12/2007 08:30 00000000000139 01E", true, "05", "12", "2007", "08", "30",
         "00000000000139"},
        {"ano de dois digitos ganha 20", "05/12/07 08:30 123 01E", true, "05", "12", "2007", "08", "30",
         "123"},
        {"matricula ate o fim sem branco depois", "05/12/2007 08:30 00000000000139", true, "05", "12", "2007",
         "08", "30", "00000000000139"},
        {"linha vazia", "", false, "00", "", "", "", "", ""},
        {"sem hora", "05/12/2007 0830 123 01E", false, "00", "", "", "", "", ""},
        {"texto qualquer", "isto nao e uma batida", false, "00", "", "", "", "", ""},
    };
    for (const CasoLinhaNormal& c : casos) {
        SCOPED_TRACE(c.regra);
        TRegistros r;
        EXPECT_EQ(LerLinhaNormal(c.linha, r), c.valida);
        EXPECT_EQ(r.dia, c.dia);
        if (c.valida) {
            EXPECT_EQ(r.mes, c.mes);
            EXPECT_EQ(r.ano, c.ano);
            EXPECT_EQ(r.hora, c.hora);
            EXPECT_EQ(r.minuto, c.minuto);
            EXPECT_EQ(r.matricula, c.matricula);
        }
    }
}

// Each test gets its own temporary folder, removed with the fixture, and a fresh default layout.
class ConversaoTeste : public testing::Test {
protected:
    QString caminho(const char* nome) const { return pasta.filePath(nome); }

    // ASSERT inside a void helper returns only from the helper, not from the test.
    void escrever(const char* nome, const QByteArray& conteudo) const {
        QFile f(caminho(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }

    // An unreadable file reads as empty.
    QByteArray ler(const char* nome) const {
        QFile f(caminho(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir pasta;
    Layout layout = layoutInicializado(FormaLayout::NoveItens);
};

// Lines are appended after "antes", and column 15 is a blank gap between Matricula and Dia.
TEST_F(ConversaoTeste, acrescentaLinhasNoLayoutEscolhido) {
    escrever("origem.txt", "05/12/2007 08:30 00000000000139 01E\r\n06/12/2007 17:45 00000000000140 01S\r\n");
    escrever("destino.txt", "antes\r\n");
    retirarItens(layout);
    layout.itens[Matricula].posicao = 1;
    layout.itens[Dia].posicao = 16;
    layout.itens[Acesso].posicao = 19;
    const ResultadoConversao r = converterArquivo(caminho("origem.txt"), caminho("destino.txt"), layout);
    EXPECT_TRUE(r.erro.isEmpty());
    EXPECT_EQ(r.linhasGravadas, 2);
    EXPECT_EQ(ler("destino.txt"), "antes\r\n00000000000139 05/E\r\n00000000000140 06/S\r\n");
}

// The normal layout has no clock number, so NumRelogio's mask "@@" shows. A missing destination is
// created, and an LF-only source is accepted.
TEST_F(ConversaoTeste, campoQueOPadraoNormalNaoTrazFicaVazio) {
    escrever("origem.txt", "05/12/2007 08:30 00000000000139 01E\n");
    const ResultadoConversao r = converterArquivo(caminho("origem.txt"), caminho("destino.txt"), layout);
    EXPECT_EQ(r.linhasGravadas, 1);
    EXPECT_EQ(ler("destino.txt"), "05/12/2007 08:30 00000000000139 @@E\r\n");
}

// The empty second line stops the conversion; the first line stays written and the third is not
// reached.
TEST_F(ConversaoTeste, linhaInvalidaParaEGuardaAsAnteriores) {
    escrever("origem.txt",
             "05/12/2007 08:30 00000000000139 01E\r\n\r\n06/12/2007 17:45 00000000000140 01S\r\n");
    const ResultadoConversao r = converterArquivo(caminho("origem.txt"), caminho("destino.txt"), layout);
    EXPECT_EQ(r.erro, "Arquivo de origem inválido! Deve ser o Padrão Normal.");
    EXPECT_EQ(r.linhasGravadas, 1);
    EXPECT_EQ(ler("destino.txt"), "05/12/2007 08:30 00000000000139 @@E\r\n");
}

// A day of "00" ends the conversion silently, even though a valid line follows.
TEST_F(ConversaoTeste, diaZeroEncerraSemMensagem) {
    escrever("origem.txt", "00/12/2007 08:30 00000000000139 01E\r\n06/12/2007 17:45 00000000000140 01S\r\n");
    const ResultadoConversao r = converterArquivo(caminho("origem.txt"), caminho("destino.txt"), layout);
    EXPECT_TRUE(r.erro.isEmpty());
    EXPECT_EQ(r.linhasGravadas, 0);
}

// A destination inside a missing folder fails before any line is written.
TEST_F(ConversaoTeste, origemAusenteEDestinoImpossivelSaoRecusados) {
    EXPECT_FALSE(converterArquivo(caminho("nao-existe.txt"), caminho("destino.txt"), layout).erro.isEmpty());
    escrever("origem.txt", "05/12/2007 08:30 00000000000139 01E\r\n");
    const ResultadoConversao r =
        converterArquivo(caminho("origem.txt"), caminho("sem-pasta/destino.txt"), layout);
    EXPECT_TRUE(r.erro.startsWith("O Arquivo ")) << r.erro.toStdString();
    EXPECT_EQ(r.linhasGravadas, 0);
}

} // namespace
