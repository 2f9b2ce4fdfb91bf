/*
 * Tests for the payroll export. The pure functions are checked first: how a layout's mask builds a
 * line, the date patterns in the header, which events give lines, Windows-1252 text with CR LF,
 * the 20-character preview, and how the chosen file name is completed. The fixtures then build a
 * small company with schedules, parameters, employees and punches, store a layout in the program
 * database, and run `exportarParaFolha` over a period. Those tests compare the written file byte
 * for byte and cover the labour-law events, an hour bank that adjusts the totals, and refusals
 * that leave no file.
 */
#include "intake/exportacao.h"

#include "calc/horarios.h"
#include "calc/parametros.h"
#include "core/dialogoroteiro.h"
#include "testsupport/empresatemporaria.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cronvel;
using namespace cronvel::intake;
using storage::Registro;

namespace {

// Turns UTF-8 literals, such as the accented test texts, into QString.
QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

/// The layout of the worked example: mask 1;2;7;8, matrícula 6 wide filled with "0" on the left, name
/// 10 wide, hours and minutes with ":" and at least 3 whole digits filled with "0".
LayoutExportacao layoutDoExemplo() {
    LayoutExportacao l;
    l.matriTam = 6;
    l.matriBrancos = s("0");
    l.matriAlign = s("D");
    l.nomeTam = 10;
    l.decimalHora = s("H");
    l.separador = s(":");
    l.casasInteiro = 3;
    l.preenchimento = s("0");
    l.mascara = s("1;2;7;8");
    return l;
}

// Totals are kept as fractions of a day, so dias(160, 0) is 9600 / 1440 ≈ 6.667 days, written as
// 160:00.
double dias(int horas, double minutos) {
    return (horas * 60 + minutos) / (24.0 * 60.0);
}

// The fixed export moment that the date positions and headers in these cases are built from.
const QDateTime marco2024(QDate(2024, 3, 15), QTime(9, 5, 7));

// Each case changes the worked example's layout through `ajuste`. The cases show what the mask
// digits write: 1 matrícula, 2 name, 3 company, 4 the fourth value of DadosLinha, 5 and 6 the two
// contents, 7 code, 8 hours, 9 and 0 the moment in the formats dataIni and dataFim.
TEST(Exportacao, linhaMontadaDaMascara) {
    struct Caso {
        const char* regra;
        std::function<void(LayoutExportacao&)> ajuste;
        DadosLinha dados;
        const char* esperado;
    };
    const DadosLinha ana{s("00123"), s("ANA"), s("01"), s("001"), dias(160, 0)};
    const Caso casos[] = {
        {"exemplo: matrícula com zeros à esquerda, nome com brancos, código e horas",
         [](LayoutExportacao&) {}, ana, "000123;ANA       ;001;160:00"},
        {"10 h 50 min em horas e minutos",
         [](LayoutExportacao&) {},
         {s("1"), s("B"), s("01"), s("9"), dias(10, 50)},
         "000001;B         ;9;010:50"},
        {"7 h 59,6 min arredonda para a hora seguinte",
         [](LayoutExportacao&) {},
         {s("1"), s("B"), s("01"), s("9"), dias(7, 59.6)},
         "000001;B         ;9;008:00"},
        {"meio minuto arredonda para o par (para baixo)",
         [](LayoutExportacao&) {},
         {s("1"), s("B"), s("01"), s("9"), dias(7, 58.5)},
         "000001;B         ;9;007:58"},
        {"meio minuto arredonda para o par (para cima)",
         [](LayoutExportacao&) {},
         {s("1"), s("B"), s("01"), s("9"), dias(7, 57.5)},
         "000001;B         ;9;007:58"},
        {"10 h 50 min em decimal, cortado e não arredondado",
         [](LayoutExportacao& l) {
             l.decimalHora = s("D");
             l.separador = s(".");
             l.casasInteiro = 2;
             l.casasDecimal = 2;
         },
         {s("1"), s("B"), s("01"), s("9"), dias(10, 50)},
         "000001;B         ;9;10.83"},
        {"decimal completado com zeros à direita, sem separador, preenchimento em branco",
         [](LayoutExportacao& l) {
             l.decimalHora = s("D");
             l.separador.clear();
             l.preenchimento.clear();
             l.casasInteiro = 4;
             l.casasDecimal = 3;
         },
         {s("1"), s("B"), s("01"), s("9"), dias(8, 0)},
         "000001;B         ;9;   8000"},
        {"matrícula maior que Matri_tam é cortada",
         [](LayoutExportacao&) {},
         {s("12345678"), s("CARLOS"), s("01"), s("1"), dias(1, 0)},
         "123456;CARLOS    ;1;001:00"},
        {"nome maior que Nome_tam é cortado; alinhamento à esquerda com brancos",
         [](LayoutExportacao& l) {
             l.matriAlign = s("E");
             l.matriBrancos.clear();
         },
         {s("42"), s("MARIA APARECIDA"), s("01"), s("1"), dias(1, 0)},
         "42    ;MARIA APAR;1;001:00"},
        {"alinhamento diferente de E alinha à direita",
         [](LayoutExportacao& l) { l.matriAlign = s("X"); },
         {s("42"), s("M"), s("01"), s("1"), dias(1, 0)},
         "000042;M         ;1;001:00"},
        {"todas as posições, repetidas e fora de ordem; outros caracteres copiados",
         [](LayoutExportacao& l) {
             l.mascara = s("[3|4|5|6|7|9|0|1]1");
             l.empresa = s("EMP");
             l.conteudo5 = s("C5");
             l.conteudo6 = s("C6");
             l.dataIni = s("DDMMYYYY");
             l.dataFim = s("HH:MM:SS");
         },
         {s("7"), s("N"), s("L1"), s("COD"), dias(1, 0)},
         "[EMP|L1|C5|C6|COD|15032024|09:05:07|000007]000007"},
        {"máscara sem posições escreve o mesmo texto", [](LayoutExportacao& l) { l.mascara = s("FIXO;"); },
         ana, "FIXO;"},
        {"preenchimento da matrícula limitado a 70 caracteres",
         [](LayoutExportacao& l) {
             l.matriTam = 80;
             l.mascara = s("1");
         },
         {s("1"), s("N"), s("L"), s("C"), dias(1, 0)},
         nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        LayoutExportacao l = layoutDoExemplo();
        c.ajuste(l);
        // A null expected text stands for the capped case: an 80-wide matrícula gets only 70 zeros
        // before "1".
        const std::string esperado =
            c.esperado ? std::string(c.esperado) : (QString(70, QLatin1Char('0')) + s("1")).toStdString();
        EXPECT_EQ(montarLinha(l, c.dados, marco2024).toStdString(), esperado);
    }
}

TEST(Exportacao, cabecalhoComPadraoDeData) {
    struct Caso {
        const char* regra;
        const char* cabecalho;
        const char* esperado;
    };
    // Text between braces is a date pattern applied to the moment, in either case, with YY as two
    // digits. Empty braces disappear, and a brace that is never closed is kept as text.
    const Caso casos[] = {
        {"mês e ano de março de 2024", "Folha {MM/YYYY} fim", "Folha 03/2024 fim"},
        {"data e hora completas", "{DD/MM/YYYY HH:MM:SS}", "15/03/2024 09:05:07"},
        {"sem chaves, escrito como está", "FOLHA DE PONTO", "FOLHA DE PONTO"},
        {"chaves vazias somem", "A{}B", "AB"},
        {"chave sem fechamento, escrito como está", "A{DD", "A{DD"},
        {"minúsculas e ano com dois dígitos", "{dd-mm-yy}", "15-03-24"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        EXPECT_EQ(montarCabecalho(s(c.cabecalho), marco2024).toStdString(), std::string(c.esperado));
    }
}

TEST(Exportacao, linhasDosEventos) {
    LayoutExportacao l = layoutDoExemplo();
    l.mascara = s("1;7;8");
    l.cabecalho = s("Folha {MM/YYYY} fim");
    l.eventos[0] = {true, s("001"), s("T")};  // Trabalho
    l.eventos[1] = {true, s(""), s("N")};     // Adicional noturno: no code
    l.eventos[2] = {true, s("003"), s("E")};  // Extras
    l.eventos[4] = {false, s("005"), s("F")}; // Faltas: disabled
    l.eventos[22] = {true, s("099"), s("X")}; // Extra noturna 3 faixa 3
    // Totals hold a matrícula, a name and one day fraction per event.
    TotaisExportacao semExtras{s("1"), s("A"), {}};
    semExtras.dias[0] = dias(8, 0);
    semExtras.dias[1] = dias(2, 0);
    semExtras.dias[4] = dias(8, 0);
    TotaisExportacao comExtras{s("2"), s("B"), {}};
    comExtras.dias[2] = dias(1, 30);
    comExtras.dias[22] = dias(0, 15);
    // A line comes only from an event that is enabled, has a code and has a nonzero total.
    // Trabalho's 8 h gives a line; the night hours without a code and the disabled absences give
    // none. The header comes first, then each employee's lines in event order.
    const QStringList esperado{s("Folha 03/2024 fim"), s("000001;001;008:00"), s("000002;003;001:30"),
                               s("000002;099;000:15")};
    EXPECT_EQ(linhasExportacao(l, {semExtras, comExtras}, marco2024), esperado);
}

TEST(Exportacao, cabecalhoEDatasVemDoPeriodoNaoDoDiaDaExportacao) {
    // November exported on 12 December: the file is November's.
    LayoutExportacao l = layoutDoExemplo();
    l.mascara = s("1;9;0;7");
    l.dataIni = s("DDMMYYYY");
    l.dataFim = s("DD/MM/YY");
    l.cabecalho = s("Folha {MM/YYYY HH:MM} fim");
    l.eventos[0] = {true, s("001"), s("T")};
    TotaisExportacao ana{s("1"), s("ANA"), {}};
    ana.dias[0] = dias(8, 0);
    // The header's month and the date positions 9 and 0 come from the period's start and end. The
    // moment gives only the clock time, 09:05.
    const DatasExportacao datas(QDate(2026, 11, 1), QDate(2026, 11, 30), QDateTime(QDate(2026, 12, 12), QTime(9, 5)));
    EXPECT_EQ(linhasExportacao(l, {ana}, datas),
              QStringList({s("Folha 11/2026 09:05 fim"), s("000001;01112026;30/11/26;001")}));
}

TEST(Exportacao, textoEmWindows1252ComCrLf) {
    // É, €, “ and ” map to their single Windows-1252 bytes, and ✓, which has none, becomes "?". An
    // empty string still gives an empty CR LF line, and the last line ends in CR LF too.
    const QByteArray esperado("JOS\xc9 \x80 \x93x\x94 ?\r\n\r\nFIM\r\n");
    EXPECT_EQ(textoWindows1252({s("JOSÉ € “x” ✓"), QString(), s("FIM")}), esperado);
}

TEST(Exportacao, previaComLimitesDeVinteCaracteres) {
    struct Caso {
        const char* regra;
        std::function<void(LayoutExportacao&)> ajuste;
        const char* esperado;
    };
    // The preview fills the layout with a fixed sample: matrícula 525, code 001 and 10 h 50 min 18
    // s.
    const Caso casos[] = {
        {"amostra: 525, código 001, 10 h 50 min 18 s", [](LayoutExportacao& l) { l.mascara = s("1;4;7;8"); },
         "000525;01;001;010:50"},
        {"amostra em decimal",
         [](LayoutExportacao& l) {
             l.mascara = s("8");
             l.decimalHora = s("D");
             l.separador = s(",");
             l.casasDecimal = 4;
         },
         "010,8384"},
        {"no máximo 20 caracteres antes da primeira posição",
         [](LayoutExportacao& l) { l.mascara = s("ABCDEFGHIJKLMNOPQRSTUVWXYZ1"); },
         "ABCDEFGHIJKLMNOPQRST000525"},
        {"no máximo 20 caracteres a partir da primeira posição",
         [](LayoutExportacao& l) { l.mascara = s("X7abcdefghijklmnopqrstuvwxyz"); },
         "X001abcdefghijklmnopqrs"},
        {"parte inteira das horas com no máximo 20 caracteres",
         [](LayoutExportacao& l) {
             l.mascara = s("8");
             l.casasInteiro = 30;
         },
         "00000000000000000010:50"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        LayoutExportacao l = layoutDoExemplo();
        c.ajuste(l);
        EXPECT_EQ(previaLayout(l, marco2024).toStdString(), std::string(c.esperado));
    }
}

TEST(Exportacao, nomeDoArquivoEscolhido) {
    struct Caso {
        const char* escolhido;
        const char* esperado;
    };
    // The name is kept as typed: on a case-sensitive disk another case is another file.
    const Caso casos[] = {{"/tmp/pasta/folha", "/tmp/pasta/folha.TXT"},
                          {"/tmp/Pasta/folha.txt", "/tmp/Pasta/folha.txt"},
                          {"/tmp/x/Marco.dat", "/tmp/x/Marco.dat"},
                          {"/tmp/x/FOLHA", "/tmp/x/FOLHA.TXT"}};
    for (const Caso& c : casos)
        EXPECT_EQ(nomeArquivoExportacao(s(c.escolhido)).toStdString(), std::string(c.esperado))
            << c.escolhido;
}

/// A small company computed end to end: the day shift 08:00-12:00/13:00-17:00 on weekdays as schedule
/// "001", parameters "001" with overtime bands of 01:00, 01:00 and 99:00, and two employees.
class ExportacaoDeEmpresa : public ::testing::Test {
protected:
    // ANA's Tuesday exit at 18:30 gives 1 h 30 min of overtime. The first band takes 01:00 and the
    // second the remaining 30 min. JOSÉ has no punch, so both days count as absences.
    void SetUp() override {
        ASSERT_TRUE(empresa.valido());
        banco = empresa.banco();
        Registro horario = calc::horarioPadrao(s("001"));
        for (int dia = calc::Segunda; dia <= calc::Sexta; ++dia) {
            const char* marcas[4] = {"08:00", "12:00", "13:00", "17:00"};
            for (int i = 0; i < 4; ++i)
                horario.define(calc::campoMarcaDia(dia, i), s(marcas[i]));
        }
        ASSERT_TRUE(banco->inserir(s("HORATRAB"), horario).ok());
        Registro p = calc::parametrosPadrao(s("001"));
        p.define(s("EXTRATIPO1F1"), s("01:00"));
        p.define(s("EXTRATIPO1F2"), s("01:00"));
        p.define(s("EXTRATIPO1F3"), s("99:00"));
        ASSERT_TRUE(banco->inserir(s("PARAMETR"), p).ok());
        funcionario("ANA", "00123");
        funcionario("JOSÉ", "7");
        // Monday 4 and Tuesday 5 March 2024: ANA works both days, staying until 18:30 on Tuesday;
        // JOSÉ does not come.
        bater("00123", QDate(2024, 3, 4), {s("08:00"), s("12:00"), s("13:00"), s("17:00")});
        bater("00123", QDate(2024, 3, 5), {s("08:00"), s("12:00"), s("13:00"), s("18:30")});

        LayoutExportacao l = layoutDoExemplo();
        l.mascara = s("1;2;7;8");
        l.cabecalho = s("Folha {MM/YYYY} fim");
        l.eventos[0] = {true, s("001"), s("01")}; // Trabalho
        l.eventos[1] = {true, s("002"), s("02")}; // Adicional noturno (no night hours: no line)
        l.eventos[2] = {true, s("003"), s("03")}; // Extras
        l.eventos[4] = {true, s("005"), s("05")}; // Faltas
        l.eventos[5] = {true, s("010"), s("10")}; // Extra 1 faixa 1
        l.eventos[6] = {true, s("011"), s("11")}; // Extra 1 faixa 2
        // Band 3 has no code, so it would give no line; ANA's overtime never reaches it anyway.
        l.eventos[7] = {true, s(""), s("12")};    // Extra 1 faixa 3: no code
        // The layout goes into the program database, which is where `exportarParaFolha` is given
        // it from.
        ASSERT_TRUE(gravarLayoutExportacao(*empresa.sessao().bancoPrograma(), l).ok());
    }

    void funcionario(const char* nome, const char* matricula) {
        const Registro f{{s("NOM_USER"), s(nome)},
                         {s("DES_DOCTO"), s(matricula)},
                         {s("FAIXAHORARIO"), s("001")},
                         {s("PARAMETRO"), s("001")},
                         {s("ATIVO"), true}};
        ASSERT_TRUE(banco->inserir(s("ARQUIVO"), f).ok());
    }

    void bater(const char* matricula, const QDate& dia, const QStringList& horas) {
        for (const QString& hora : horas)
            ASSERT_TRUE(banco
                            ->inserir(s("PONTOS"), Registro{{s("MATRICULA"), s(matricula)},
                                                            {s("DIA"), dia},
                                                            {s("HORABATIDA"), hora}})
                            .ok());
    }

    DesfechoExportacao exportar(const QString& arquivo, const char* inicio = "04/03/2024",
                                const char* fim = "05/03/2024") {
        calc::OpcoesExecucao opcoes;
        opcoes.inicio = s(inicio);
        opcoes.fim = s(fim);
        // In matrícula order "00123" is written before "7", as the expected files show.
        opcoes.selecao.ordem = calc::OrdemRelatorio::Matricula;
        Sessao& sessao = empresa.sessao();
        return exportarParaFolha(*banco, *sessao.bancoTemp(), *sessao.bancoPrograma(), opcoes, arquivo,
                                 dialogo, marco2024);
    }

    teste::EmpresaTemporaria empresa;
    std::shared_ptr<storage::Banco> banco;
    DialogoRoteiro dialogo;
    QTemporaryDir pasta;
};

TEST_F(ExportacaoDeEmpresa, arquivoByteAByte) {
    const QString arquivo = pasta.filePath(s("FOLHA.TXT"));
    {
        QFile antigo(arquivo);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        // 500 bytes of "x" already there: the expected file proves the export replaces the file
        // rather than appending to it.
        antigo.write(QByteArray(500, 'x')); // replaced, not appended to
    }
    ASSERT_EQ(exportar(arquivo), DesfechoExportacao::Gerado);
    QFile lido(arquivo);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    // ANA: 16 h worked, 1 h 30 min overtime split 1 h + 30 min in the bands of type 1; JOSÉ (É as 0xC9):
    // two absent days.
    const QByteArray esperado("Folha 03/2024 fim\r\n"
                              "000123;ANA       ;001;016:00\r\n"
                              "000123;ANA       ;003;001:30\r\n"
                              "000123;ANA       ;010;001:00\r\n"
                              "000123;ANA       ;011;000:30\r\n"
                              "000007;JOS\xc9      ;005;016:00\r\n");
    EXPECT_EQ(lido.readAll(), esperado);
    ASSERT_FALSE(dialogo.mensagens().isEmpty());
    EXPECT_EQ(dialogo.mensagens().last().texto, s("Arquivo gerado com Sucesso!"));
}

/// The labour-law events: parameters "001" with DSR, rest interval and rest between days on, and CAIO on
/// schedule "002" (Monday 14:00-18:00/18:40-22:00, other weekdays 07:00-11:00/12:00-16:00) punching it
/// exactly: Monday's 7 h 20 min with a 40-minute break owe 20 minutes of interval; Tuesday's entry at
/// 07:00, 9 hours after Monday's exit, owes 120 minutes of rest; JOSÉ's absences cost the week's rest, a
/// working day of schedule "001" (40 h over 5 days: 8 h).
class ExportacaoLegal : public ExportacaoDeEmpresa {
protected:
    void SetUp() override {
        ExportacaoDeEmpresa::SetUp();
        // An ASSERT in the base SetUp returns only from that call, so this check stops this SetUp
        // from going on over a broken company.
        if (HasFatalFailure())
            return;
        const auto parametros = banco->consulta(s("PARAMETR"), s("SELECT rowid FROM PARAMETR"));
        // The fixture inserted exactly one parameters row, and it is edited through its rowid.
        ASSERT_TRUE(parametros && parametros->size() == 1);
        ASSERT_TRUE(banco
                        ->editar(s("PARAMETR"), parametros->first().rowid(),
                                 {{s("DSR"), true}, {s("INTERVALOMINIMO"), true}, {s("INTERJORNADA"), true}})
                        .ok());
        Registro horario = calc::horarioPadrao(s("002"));
        for (int dia = calc::Segunda; dia <= calc::Sexta; ++dia) {
            const char* segunda[4] = {"14:00", "18:00", "18:40", "22:00"};
            const char* outros[4] = {"07:00", "11:00", "12:00", "16:00"};
            for (int i = 0; i < 4; ++i)
                horario.define(calc::campoMarcaDia(dia, i), s(dia == calc::Segunda ? segunda[i] : outros[i]));
        }
        ASSERT_TRUE(banco->inserir(s("HORATRAB"), horario).ok());
        ASSERT_TRUE(banco
                        ->inserir(s("ARQUIVO"), Registro{{s("NOM_USER"), s("CAIO")},
                                                         {s("DES_DOCTO"), s("9")},
                                                         {s("FAIXAHORARIO"), s("002")},
                                                         {s("PARAMETRO"), s("001")},
                                                         {s("ATIVO"), true}})
                        .ok());
        bater("9", QDate(2024, 3, 4), {s("14:00"), s("18:00"), s("18:40"), s("22:00")});
        bater("9", QDate(2024, 3, 5), {s("07:00"), s("11:00"), s("12:00"), s("16:00")});
    }

    // EXPECT rather than ASSERT, because this helper returns the bytes it read.
    QByteArray exportado() {
        const QString arquivo = pasta.filePath(s("FOLHA.TXT"));
        EXPECT_EQ(exportar(arquivo), DesfechoExportacao::Gerado);
        QFile lido(arquivo);
        EXPECT_TRUE(lido.open(QIODevice::ReadOnly));
        return lido.readAll();
    }

    /// The file of the fixture's layout, which enables none of the labour-law events.
    static QByteArray semEventosLegais() {
        // CAIO's 7 h 20 min on each of the two days gives 015:20 of work.
        return QByteArray("Folha 03/2024 fim\r\n"
                          "000123;ANA       ;001;016:00\r\n"
                          "000123;ANA       ;003;001:30\r\n"
                          "000123;ANA       ;010;001:00\r\n"
                          "000123;ANA       ;011;000:30\r\n"
                          "000007;JOS\xc9      ;005;016:00\r\n"
                          "000009;CAIO      ;001;015:20\r\n");
    }
};

TEST_F(ExportacaoLegal, eventosLegaisLigadosEscrevemSuasLinhas) {
    storage::Banco& programa = *empresa.sessao().bancoPrograma();
    auto layout = lerLayoutExportacao(programa);
    ASSERT_TRUE(layout.ok());
    LayoutExportacao l = layout->layout;
    // Enabled with codes, the three labour-law events give JOSÉ's 8 h of lost rest and CAIO's 20
    // min of interval and 120 min of rest between days.
    l.eventos[23] = {true, s("020"), s("20")}; // DSR descontado
    l.eventos[24] = {true, s("021"), s("21")}; // Intervalo suprimido
    l.eventos[25] = {true, s("022"), s("22")}; // Interjornada
    ASSERT_TRUE(gravarLayoutExportacao(programa, l).ok());
    // Each employee's lines in the events' order: the labour-law ones after the bands.
    EXPECT_EQ(exportado(), QByteArray("Folha 03/2024 fim\r\n"
                                      "000123;ANA       ;001;016:00\r\n"
                                      "000123;ANA       ;003;001:30\r\n"
                                      "000123;ANA       ;010;001:00\r\n"
                                      "000123;ANA       ;011;000:30\r\n"
                                      "000007;JOS\xc9      ;005;016:00\r\n"
                                      "000007;JOS\xc9      ;020;008:00\r\n"
                                      "000009;CAIO      ;001;015:20\r\n"
                                      "000009;CAIO      ;021;000:20\r\n"
                                      "000009;CAIO      ;022;002:00\r\n"));

    // An event is written only as the others are: enabled and with a code.
    l.eventos[23].ativo = false;
    l.eventos[25].codigo.clear();
    ASSERT_TRUE(gravarLayoutExportacao(programa, l).ok());
    EXPECT_EQ(exportado(), QByteArray(semEventosLegais()).replace("000009;CAIO      ;001;015:20\r\n",
                                                                  "000009;CAIO      ;001;015:20\r\n"
                                                                  "000009;CAIO      ;021;000:20\r\n"));
}

TEST_F(ExportacaoLegal, leiauteGravadoAntesDosEventosLegaisExportaComoAntes) {
    // A layout stored before the labour-law events had no fields for them: the table gains them, unset,
    // when the program folder is opened again, and the file stays as it was.
    storage::Banco& programa = *empresa.sessao().bancoPrograma();
    // Drops the columns of every event from index 23 on, the way a layout table looked before
    // those events existed.
    for (int i = 23; i < quantidadeEventos; ++i) {
        const EventoFolha& e = eventosFolha()[i];
        for (const QString& campo : {e.campoFlag, e.campoCodigo, e.campoLinha}) {
            QSqlQuery q(programa.conexao());
            ASSERT_TRUE(q.exec(s("ALTER TABLE LAYOUTAR DROP COLUMN %1").arg(programa.citar(campo))))
                << q.lastError().text().toStdString();
        }
    }
    ASSERT_FALSE(programa.colunas(s("LAYOUTAR")).contains(s("Interjornada"), Qt::CaseInsensitive));
    // Reopening adds the missing columns back, unset.
    const Status completado = programa.completarCatalogo();
    ASSERT_TRUE(completado.ok()) << completado.erro().toStdString();
    ASSERT_TRUE(programa.colunas(s("LAYOUTAR")).contains(s("Interjornada"), Qt::CaseInsensitive));

    const auto layout = lerLayoutExportacao(programa);
    ASSERT_TRUE(layout.ok());
    for (int i = 23; i < quantidadeEventos; ++i) {
        EXPECT_FALSE(layout->layout.eventos[i].ativo) << i;
        EXPECT_TRUE(layout->layout.eventos[i].codigo.isEmpty()) << i;
    }
    // Unset fields read as disabled with no code, so the file matches the one without the
    // labour-law events.
    EXPECT_EQ(exportado(), semEventosLegais());
}

TEST_F(ExportacaoDeEmpresa, cabecalhoDoMesDoPeriodo) {
    // February's export run in March is headed with February.
    const QString arquivo = pasta.filePath(s("folha.txt"));
    // February's period gives a February header, even though the moment is in March.
    ASSERT_EQ(exportar(arquivo, "26/02/2024", "27/02/2024"), DesfechoExportacao::Gerado);
    QFile lido(arquivo);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readLine(), QByteArray("Folha 02/2024 fim\r\n"));
}

/// A stand-in for the hour bank: it counts the employees the run tells it of, and settles the totals by
/// taking ANA's 30 minutes of band 2 into the bank and paying 45 minutes of band 1 from it, or refuses.
class BancoDeTeste : public BancoNaFolha, public calc::OuvinteExecucao {
public:
    calc::OuvinteExecucao& ouvinte() override { return *this; }
    Status iniciar(const Periodo&, const calc::DiasRelatorio&) override { return {}; }
    Status calculado(const calc::EntradaCalculo&, const calc::ResultadoPeriodo&) override {
        ++calculados;
        return {};
    }
    Status concluir() override { return {}; }
    // Refuses with `recusa` when it is set. Otherwise it moves ANA's overtime: 30 min off the
    // extras, band 2 cleared, and 45 min paid from band 1 of the bank.
    Status ajustar(const Periodo& periodo, QList<TotaisExportacao>& totais) override {
        if (!recusa.isEmpty())
            return Status::falha(recusa);
        EXPECT_EQ(periodo.inicio, QDate(2024, 3, 4));
        for (TotaisExportacao& t : totais) {
            if (t.matricula != QLatin1String("00123"))
                continue;
            // 30 / 1440 is 30 minutes as a fraction of a day, so ANA's 1 h 30 min of extras
            // becomes 1 h.
            t.dias[eventoExtras] -= 30 / 1440.0;
            t.dias[eventoFaixa(false, 1, 2)] = 0;
            t.dias[eventoBancoPago(false, 1, 1)] = 45 / 1440.0;
        }
        return {};
    }
    int calculados = 0;
    QString recusa;
};

TEST_F(ExportacaoDeEmpresa, bancoDeHorasSegueAExecucaoEAcertaOsTotais) {
    LayoutExportacao l = lerLayoutExportacao(*empresa.sessao().bancoPrograma())->layout;
    // Enables the paid-from-bank event with code 101; without a code its total would give no line.
    l.eventos[eventoBancoPago(false, 1, 1)] = {true, s("101"), s("")};
    ASSERT_TRUE(gravarLayoutExportacao(*empresa.sessao().bancoPrograma(), l).ok());
    const QString arquivo = pasta.filePath(s("FOLHA.TXT"));
    calc::OpcoesExecucao opcoes;
    opcoes.inicio = s("04/03/2024");
    opcoes.fim = s("05/03/2024");
    opcoes.selecao.ordem = calc::OrdemRelatorio::Matricula;
    Sessao& sessao = empresa.sessao();
    BancoDeTeste bancoDeHoras;
    ASSERT_EQ(exportarParaFolha(*banco, *sessao.bancoTemp(), *sessao.bancoPrograma(), opcoes, arquivo,
                                dialogo, marco2024, &bancoDeHoras),
              DesfechoExportacao::Gerado);
    // Two calls, one for ANA and one for JOSÉ: the bank hears each employee that the export's
    // calculation computes.
    EXPECT_EQ(bancoDeHoras.calculados, 2) << "the bank follows the export's run";
    QFile lido(arquivo);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    // Band 2's line is gone because its total is now zero, and the 45 min appear on code 101.
    EXPECT_EQ(lido.readAll(), QByteArray("Folha 03/2024 fim\r\n"
                                         "000123;ANA       ;001;016:00\r\n"
                                         "000123;ANA       ;003;001:00\r\n"
                                         "000123;ANA       ;010;001:00\r\n"
                                         "000123;ANA       ;101;000:45\r\n"
                                         "000007;JOS\xc9      ;005;016:00\r\n"));

    // A bank that cannot settle the totals leaves no file.
    QFile::remove(arquivo);
    // With a refusal the export ends as Recusado, shows the bank's message as an error and writes
    // no file.
    bancoDeHoras.recusa = s("banco indisponível");
    EXPECT_EQ(exportarParaFolha(*banco, *sessao.bancoTemp(), *sessao.bancoPrograma(), opcoes, arquivo,
                                dialogo, marco2024, &bancoDeHoras),
              DesfechoExportacao::Recusado);
    EXPECT_EQ(dialogo.erros().last(), s("banco indisponível"));
    EXPECT_FALSE(QFile::exists(arquivo));
}

TEST_F(ExportacaoDeEmpresa, recusasSemArquivo) {
    struct Caso {
        const char* regra;
        bool semMascara;
        QString arquivo;
        const char* mensagem;
    };
    // The empty layout stays stored once saved, so that case runs last and cannot stop the earlier
    // cases at the mask check.
    const Caso casos[] = {
        {"sem nome de arquivo", false, QString(), "Nome do arquivo não definido!"},
        {"período invertido", false, pasta.filePath(s("B.TXT")), "Período final menor que período inicial!"},
        {"máscara vazia (por último: apaga a máscara)", true, pasta.filePath(s("A.TXT")),
         "Arquivo não gerado.\nDefinir formato do arquivo na Opção:\nCadastro / Formato p/ Exportação"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        dialogo.limpar();
        if (c.semMascara) {
            LayoutExportacao vazio;
            ASSERT_TRUE(gravarLayoutExportacao(*empresa.sessao().bancoPrograma(), vazio).ok());
        }
        calc::OpcoesExecucao opcoes;
        opcoes.inicio = s("05/03/2024");
        // The empty-mask case uses the same start and end date, so only the mask can refuse it.
        opcoes.fim = c.semMascara ? s("05/03/2024") : s("04/03/2024");
        Sessao& sessao = empresa.sessao();
        EXPECT_EQ(exportarParaFolha(*banco, *sessao.bancoTemp(), *sessao.bancoPrograma(), opcoes, c.arquivo,
                                    dialogo),
                  DesfechoExportacao::Recusado);
        ASSERT_FALSE(dialogo.mensagens().isEmpty());
        EXPECT_EQ(dialogo.mensagens().last().texto.toStdString(), std::string(c.mensagem));
        // The case with no name has no path to check.
        if (!c.arquivo.isEmpty()) {
            EXPECT_FALSE(QFile::exists(c.arquivo));
        }
    }
}

} // namespace
