/*
 * Tests the time-card mirror (espelho) and the analytic mirror built from DadosEspelho. The checks
 * cover columns chosen by OpcoesEspelho, day lines, page and employee headings, the summary with
 * its overtime bands, the difference and signature lines, the DSR and interval lines, one employee
 * per sheet, and per-employee page numbering. The fixture gives two employees with the same days
 * and totals, with durations stored as fractions of a day. Two tests use a temporary company: one
 * runs the real calculation over three days and reads the sections back with lerSecoesEspelho; the
 * other reads the column options from the ESPELHO table, where no row means every column is shown.
 */
#include "calc/execucao.h"
#include "calc/horarios.h"
#include "calc/parametros.h"
#include "core/dialogoroteiro.h"
#include "reports/espelho.h"
#include "testsupport/empresatemporaria.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace cronvel;
using namespace cronvel::relatorios;
using storage::Registro;

namespace {

QString s(const char* texto) { return QString::fromUtf8(texto); }
// Minutes to a fraction of a day, the unit the rows store: 480 gives one third.
double dias(int minutos) { return minutos / 1440.0; }

// Every row gets matrícula 00001, whichever section it is placed in.
Registro linhaDia(const QDate& data, const char* ponto, int trab, int noturno, int extra, int extraNot, int falta) {
    return Registro{{s("Matricula"), s("00001")},   {s("Data"), data},           {s("Tipo"), QString()},
                    {s("Ponto"), s(ponto)},         {s("HORARIO"), QString()},   {s("H_trab"), dias(trab)},
                    {s("H_trab_an"), dias(noturno)}, {s("H_extra"), dias(extra)}, {s("H_extra_an"), dias(extraNot)},
                    {s("H_falta"), dias(falta)}};
}

SecaoEspelho secao(const char* matricula, const char* nome) {
    SecaoEspelho sec;
    sec.funcionario = {s(matricula), s(nome), s("123/45"), s("ANALISTA"), s("VENDAS"), s("LOJA"), s("BALCÃO"),
                       s("LOJAS"), s("08:00  12:00  13:00  17:00"), s("52998224725"), QDate(2001, 1, 2), s("001"),
                       s("COMERCIAL"), s("Seg a Sex 08:00-12:00 13:00-17:00 (08:00); Sab e Dom folga")};
    // The first day has 8 h of work and 2 h of overtime. The second is an absence of 210 minutes,
    // which prints as 003:30.
    sec.dias << linhaDia(QDate(2007, 3, 5), " - 08:00 - 19:00", 480, 0, 120, 0, 0)
             << linhaDia(QDate(2007, 3, 6), "Falta", 0, 0, 0, 0, 210);
    // The totals row adds up the two days: 480 minutes of work, 120 of overtime and 210 of
    // absence. Its date is cleared afterwards.
    sec.totais = linhaDia(QDate(), "TOTAIS", 480, 0, 120, 0, 210);
    sec.totais.define(s("Data"), QVariant());
    // Overtime bands: band 1, tier 1 at 50 % with 60 minutes, and the night band 2, tier 3 at 100
    // % with zero minutes.
    sec.totais.define(s("vextra1t1"), s("50"));
    sec.totais.define(s("extra1t1"), dias(60));
    sec.totais.define(s("vextra2t3not"), s("100"));
    sec.totais.define(s("extra2t3not"), dias(0));
    return sec;
}

DadosEspelho dados() {
    DadosEspelho d;
    d.empresa = {s("EMPRESA MODELO LTDA"), s("12.345.678/0001-90"), s("RUA A, 1"), s("CAMPINAS")};
    d.inicio = s("01/03/2007");
    d.fim = s("31/03/2007");
    d.secoes << secao("00001", "ANA") << secao("00002", "BRUNO");
    return d;
}

ApresentacaoEspelho apresentacao() {
    ApresentacaoEspelho a;
    a.mensagem = s("Reconheço para os devidos fins");
    return a;
}

/// The band whose first text is `primeiro`, over all pages; empty when none.
Faixa faixaQueComeca(const Documento& doc, Faixa::Tipo tipo, const QString& primeiro) {
    for (const Faixa& f : doc.faixas(tipo))
        if (!f.celulas.isEmpty() && f.celulas.first().texto.startsWith(primeiro))
            return f;
    return {};
}

QStringList todosOsTextos(const Documento& doc) {
    QStringList t;
    for (const Pagina& p : doc.paginas)
        for (const Faixa& f : p.faixas)
            t << f.textos();
    return t;
}

TEST(Espelho, colunasFechamAEsquerdaConformeAsOpcoes) {
    struct Caso {
        const char* regra;
        OpcoesEspelho opcoes;
        QStringList titulos;
        QStringList valores; ///< of the first day, after date, marker, punches and note
    };
    // The first five OpcoesEspelho fields turn on HT, AN, EX, EN and FA, in that order. Zero
    // durations print as "    -" and 480 minutes as "008:00".
    const Caso casos[] = {
        {"todas", OpcoesEspelho{}, {s("HT"), s("AN"), s("EX"), s("EN"), s("FA")},
         {s("008:00"), s("    -"), s("002:00"), s("    -"), s("    -")}},
        {"sem noturnas: HT, EX e FA fecham", OpcoesEspelho{true, false, true, false, true, true},
         {s("HT"), s("EX"), s("FA")}, {s("008:00"), s("002:00"), s("    -")}},
        {"só faltas", OpcoesEspelho{false, false, false, false, true, true}, {s("FA")}, {s("    -")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        const Documento doc = montarEspelho(dados(), c.opcoes, apresentacao());
        const Faixa titulos = doc.faixas(Faixa::Tipo::TituloColunas).first();
        const QStringList textos = titulos.textos();
        // The first three titles are fixed columns and the durations start at index 3. On the day
        // line they start at index 4 because it also has a marker cell.
        EXPECT_EQ(textos.mid(3), c.titulos);
        const Faixa dia = doc.faixas(Faixa::Tipo::Detalhe).first();
        EXPECT_EQ(dia.textos().mid(4), c.valores);
        // the first duration column sits at the same place whatever is hidden
        EXPECT_DOUBLE_EQ(titulos.celulas[3].x, dia.celulas[4].x);
        EXPECT_DOUBLE_EQ(titulos.celulas[3].x, montarEspelho(dados(), OpcoesEspelho{}, apresentacao())
                                                   .faixas(Faixa::Tipo::TituloColunas)
                                                   .first()
                                                   .celulas[3]
                                                   .x);
    }
}

TEST(Espelho, linhaDoDiaTemDataComDiaDaSemanaEPonto) {
    const Documento doc = montarEspelho(dados(), OpcoesEspelho{}, apresentacao());
    const QList<Faixa> detalhes = doc.faixas(Faixa::Tipo::Detalhe);
    ASSERT_EQ(detalhes.size(), 4); // two days of each employee; the TOTAIS row is not a day line
    // The date carries its short weekday name. The empty second cell is the marker.
    EXPECT_EQ(detalhes[0].textos().mid(0, 3), (QStringList{s("05/03/2007 Seg"), QString(), s(" - 08:00 - 19:00")}));
    EXPECT_EQ(detalhes[1].textos()[0], s("06/03/2007 Ter"));
    EXPECT_EQ(detalhes[1].textos()[2], s("Falta"));
    // The last column is FA: 210 minutes gives "003:30".
    EXPECT_EQ(detalhes[1].textos().last(), s("003:30"));
}

TEST(Espelho, cabecalhosDaPaginaEDoFuncionario) {
    const Documento doc = montarEspelho(dados(), OpcoesEspelho{}, apresentacao());
    const QStringList textos = todosOsTextos(doc);
    for (const char* t : {"Cronvel", "Apuração de Ponto de Funcionários", "Empresa:", "EMPRESA MODELO LTDA",
                          "CNPJ:", "Endereço:", "Cidade:", "CAMPINAS", "Matrícula:", "Nome:", "C. T. P. S. :",
                          "Cargo:", "ANALISTA", "Depto:", "VENDAS", "Setor:", "LOJA", "Horário de trabalho:",
                          "08:00  12:00  13:00  17:00"})
        EXPECT_TRUE(textos.contains(s(t))) << t;
    // Spaced title with the period built from `inicio` and `fim`.
    EXPECT_TRUE(textos.contains(s("C A R T Ã O  D E  P O N T O  -  Período: 01/03/2007 a 31/03/2007")));
}

TEST(Espelho, resumoComAsDezoitoFaixasERotulos) {
    // The night columns are turned off, which should also take AN and EN out of the summary.
    const Documento doc = montarEspelho(dados(), OpcoesEspelho{true, false, true, false, true, true}, apresentacao());
    EXPECT_EQ(faixaQueComeca(doc, Faixa::Tipo::Resumo, s("HT  -  Horas Trabalhadas")).textos(),
              (QStringList{s("HT  -  Horas Trabalhadas"), s("008:00")}));
    EXPECT_EQ(faixaQueComeca(doc, Faixa::Tipo::Resumo, s("FA  -  Faltas")).textos(),
              (QStringList{s("FA  -  Faltas"), s("003:30")}));
    EXPECT_TRUE(faixaQueComeca(doc, Faixa::Tipo::Resumo, s("AN  -  ")).celulas.isEmpty());
    EXPECT_TRUE(faixaQueComeca(doc, Faixa::Tipo::Resumo, s("EN  -  ")).celulas.isEmpty());
    EXPECT_EQ(faixaQueComeca(doc, Faixa::Tipo::Resumo, s("Extra 1 faixa 1")).textos(),
              (QStringList{s("Extra 1 faixa 1"), s("50%"), s("001:00"), s("Extra noturna 1 faixa 1"), s("%"),
                           s("000:00")}));
    EXPECT_EQ(faixaQueComeca(doc, Faixa::Tipo::Resumo, s("Extra 2 faixa 3")).textos().mid(3),
              (QStringList{s("Extra noturna 2 faixa 3"), s("100%"), s("000:00")}));
    int faixas = 0;
    for (const Faixa& f : doc.paginas.first().faixas)
        for (const Celula& c : f.celulas)
            if (c.texto.startsWith(s("Extra ")) && c.texto.contains(s(" faixa ")))
                ++faixas;
    // Each summary line carries a day label and a night label, and both count here, all on the
    // first page.
    EXPECT_EQ(faixas, 18);
}

TEST(Espelho, diferencaEAssinatura) {
    const Documento doc = montarEspelho(dados(), OpcoesEspelho{}, apresentacao());
    // 120 minutes of overtime minus 210 of absence is −90, printed as "-001:30".
    EXPECT_EQ(faixaQueComeca(doc, Faixa::Tipo::Resumo, s("Diferença")).textos(),
              QStringList{s("Diferença (Extras - Faltas): -001:30")});
    EXPECT_EQ(faixaQueComeca(doc, Faixa::Tipo::Resumo, s("Reconheço")).textos(),
              QStringList{s("Reconheço para os devidos fins")});
    EXPECT_FALSE(faixaQueComeca(doc, Faixa::Tipo::Resumo, s("Assinatura")).celulas.isEmpty());

    ApresentacaoEspelho sem = apresentacao();
    // Turning off the summary and the difference also drops the message, the signature and the
    // "Resumo:" lines.
    sem.resumo = false;
    sem.diferenca = false;
    const Documento curto = montarEspelho(dados(), OpcoesEspelho{}, sem);
    for (const char* t : {"Diferença", "Reconheço", "Assinatura", "Resumo:", "Extra 1 faixa 1"})
        EXPECT_TRUE(faixaQueComeca(curto, Faixa::Tipo::Resumo, s(t)).celulas.isEmpty()) << t;
}

TEST(Espelho, linhaDoDsrNoResumoSoQuandoHaDesconto) {
    const Documento sem = montarEspelho(dados(), OpcoesEspelho{}, apresentacao());
    for (const char* legenda : {"DSR descontado", "Intervalo suprimido", "Interjornada"})
        EXPECT_TRUE(faixaQueComeca(sem, Faixa::Tipo::Resumo, s(legenda)).celulas.isEmpty()) << legenda;
    DadosEspelho d = dados();
    // 440 minutes gives "007:20" and 20 gives "000:20". The default data has neither field and
    // prints neither line.
    d.secoes.first().totais.define(s("H_dsr"), dias(440));
    d.secoes.first().totais.define(s("H_intervalo"), dias(20));
    const Documento com = montarEspelho(d, OpcoesEspelho{}, apresentacao());
    EXPECT_EQ(faixaQueComeca(com, Faixa::Tipo::Resumo, s("DSR descontado")).textos(),
              (QStringList{s("DSR descontado"), s("007:20")}));
    EXPECT_EQ(faixaQueComeca(com, Faixa::Tipo::Resumo, s("Intervalo suprimido")).textos(),
              (QStringList{s("Intervalo suprimido"), s("000:20")}));
}

TEST(Espelho, umPorFolha) {
    ApresentacaoEspelho a = apresentacao();
    a.resumo = false; // both short sections then fit on one page
    const Documento separado = montarEspelho(dados(), OpcoesEspelho{}, a);
    ASSERT_EQ(separado.paginas.size(), 2);
    // Band 4 of the second page holds the second employee's heading with matrícula 00002.
    EXPECT_TRUE(QStringList(separado.paginas[1].faixas[4].textos()).contains(s("00002")));
    // Without one employee per sheet, both short sections share one page.
    a.umPorFolha = false;
    const Documento junto = montarEspelho(dados(), OpcoesEspelho{}, a);
    EXPECT_EQ(junto.paginas.size(), 1);
}

/// The texts of one page, band after band.
QStringList textosDaPagina(const Pagina& p) {
    QStringList t;
    for (const Faixa& f : p.faixas)
        t << f.textos();
    return t;
}

TEST(Espelho, cadaPaginaDoFuncionarioTemSeuCabecalhoEColunasENumeroNaSecao) {
    // ANA with every day of March: her section takes two pages; BRUNO follows on the second.
    DadosEspelho d = dados();
    SecaoEspelho& ana = d.secoes[0];
    ana.dias.clear();
    // Thirty-one days push ANA's section onto a second page.
    for (int dia = 1; dia <= 31; ++dia)
        ana.dias << linhaDia(QDate(2007, 3, dia), " - 08:00 - 17:00", 480, 0, 0, 0, 0);
    const Documento doc = montarEspelho(d, OpcoesEspelho{}, apresentacao());
    ASSERT_GE(doc.paginas.size(), 2);
    const QStringList segunda = textosDaPagina(doc.paginas[1]);
    for (const char* t : {"Apuração de Ponto de Funcionários", "Página:  2", "Matrícula:", "00001", "ANA", "Data",
                          "Batidas", "Observação", "HT", "Página 2 de 2"})
        EXPECT_TRUE(segunda.contains(s(t))) << t;
    // The continued heading comes before the day lines of the page.
    const qsizetype primeiroDia = segunda.indexOf(QRegularExpression(s("\\d\\d/03/2007 .*"))); // whole-text match
    ASSERT_GE(primeiroDia, 0);
    EXPECT_LT(segunda.indexOf(s("Data")), primeiroDia);
    const QStringList primeira = textosDaPagina(doc.paginas[0]);
    EXPECT_TRUE(primeira.contains(s("Página 1 de 2")));
    // The employee heading appears once on the first page.
    EXPECT_EQ(primeira.count(s("Matrícula:")), 1);
    // Every employee numbers its own pages; BRUNO's one page is his 1 of 1.
    const QStringList todos = todosOsTextos(doc);
    // Each count is exactly one, so every section numbers its own pages.
    EXPECT_EQ(todos.count(s("Página 1 de 1")), 1);
    EXPECT_EQ(todos.count(s("Página 2 de 2")), 1);
    EXPECT_EQ(todos.count(s("Página 1 de 2")), 1);
}

/// A real run read back from TBTEMP: sections per employee, joined to the register.
TEST(Espelho, secoesLidasDoResultadoDaExecucao) {
    teste::EmpresaTemporaria empresa;
    ASSERT_TRUE(empresa.valido());
    auto banco = empresa.banco();
    Registro horario = calc::horarioPadrao(s("001"));
    // The weekday punch fields are set through campoMarcaDia. The INI/FIM fields below are the
    // times the mirror shows as the schedule.
    for (int dia = calc::Segunda; dia <= calc::Sexta; ++dia) {
        const char* marcas[4] = {"08:00", "12:00", "13:00", "17:00"};
        for (int i = 0; i < 4; ++i)
            horario.define(calc::campoMarcaDia(dia, i), s(marcas[i]));
    }
    const char* exibido[4][2] = {{"INI1", "08:00"}, {"FIM1", "12:00"}, {"INI2", "13:00"}, {"FIM2", "17:00"}};
    for (const auto& [campo, hora] : exibido)
        horario.define(s(campo), s(hora));
    ASSERT_TRUE(banco->inserir(s("HORATRAB"), horario).ok());
    ASSERT_TRUE(banco->inserir(s("PARAMETR"), calc::parametrosPadrao(s("001"))).ok());
    ASSERT_TRUE(banco->inserir(s("CARGOS"), Registro{{s("CODIGO"), s("007")}, {s("DESCRICAO"), s("OPERADOR")}}).ok());
    // BRUNO is inserted first with 00001 and ANA second with 00002. The sections come back with
    // ANA first, so the order is by name, not by matrícula or insertion.
    for (const char* nome : {"BRUNO", "ANA"}) {
        const Registro f{{s("NOM_USER"), s(nome)},
                         {s("DES_DOCTO"), s(nome) == s("ANA") ? s("00002") : s("00001")},
                         {s("FAIXAHORARIO"), s("001")},
                         {s("PARAMETRO"), s("001")},
                         {s("CARGO"), s("007")},
                         {s("ATIVO"), true}};
        ASSERT_TRUE(banco->inserir(s("ARQUIVO"), f).ok());
    }
    DialogoRoteiro dialogo;
    // A three-day run, so each employee has three day rows.
    calc::OpcoesExecucao opcoes{s("05/03/2007"), s("07/03/2007"), {}, calc::todosOsDias()};
    ASSERT_TRUE(calc::executarRelatorio(*banco, *empresa.sessao().bancoTemp(), opcoes, dialogo).concluido());
    const auto secoes = lerSecoesEspelho(*banco, *empresa.sessao().bancoTemp());
    ASSERT_TRUE(secoes.ok());
    ASSERT_EQ(secoes->size(), 2);
    EXPECT_EQ(secoes.valor()[0].funcionario.nome, s("ANA"));
    // The job code 007 is resolved to its description from CARGOS.
    EXPECT_EQ(secoes.valor()[0].funcionario.cargo, s("OPERADOR"));
    EXPECT_EQ(secoes.valor()[0].funcionario.horario, s("08:00  12:00  13:00  17:00"));
    EXPECT_EQ(secoes.valor()[0].dias.size(), 3);
    EXPECT_EQ(secoes.valor()[0].totais.texto(s("Ponto")), s("TOTAIS"));
    EXPECT_EQ(secoes.valor()[1].funcionario.matricula, s("00001"));
}

TEST(Espelho, semLinhaDeOpcoesMostraTodasAsColunas) {
    teste::EmpresaTemporaria empresa;
    ASSERT_TRUE(empresa.valido());
    // With ESPELHO empty, every column is shown.
    const OpcoesEspelho todas = lerOpcoesEspelho(*empresa.banco());
    EXPECT_TRUE(todas.trabalhado && todas.noturno && todas.extra && todas.extraNoturno && todas.falta);
    // A row with the night options false turns only those columns off.
    ASSERT_TRUE(empresa.banco()
                    ->inserir(s("ESPELHO"), Registro{{s("Espelho_trab"), true}, {s("Espelho_extra"), true},
                                                     {s("Espelho_falta"), true}, {s("Espelho_trabAdN"), false},
                                                     {s("Espelho_extraAdN"), false}})
                    .ok());
    const OpcoesEspelho lidas = lerOpcoesEspelho(*empresa.banco());
    EXPECT_TRUE(lidas.trabalhado && lidas.extra && lidas.falta);
    EXPECT_FALSE(lidas.noturno || lidas.extraNoturno);
}

} // namespace

/// The analytic mirror prints every column whatever the options, and each "Permitir" item takes its
/// total out of the summary.
TEST(Espelho, analiticoTodasAsColunasEPermitirRetiraTotaisDoResumo) {
    const struct {
        const char* regra;
        PermitirAnalitico permitir;
        QStringList noResumo;
    } casos[] = {
        {"nada marcado: os cinco totais", {}, {s("HT"), s("AN"), s("EX"), s("EN"), s("FA")}},
        {"Lançar trabalho e Lançar H. Falta", {true, true, false, false, false}, {s("AN"), s("EX"), s("EN")}},
        {"Lançar H. Extras, Ad. Not e Ext. Not", {false, false, true, true, true}, {s("HT"), s("FA")}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        const Documento doc = montarEspelhoAnalitico(dados(), caso.permitir, apresentacao());
        EXPECT_EQ(doc.titulo, s("Espelho de ponto analítico"));
        // The analytic mirror always prints all five columns, whatever is checked.
        EXPECT_EQ(doc.faixas(Faixa::Tipo::TituloColunas).first().textos().mid(3),
                  (QStringList{s("HT"), s("AN"), s("EX"), s("EN"), s("FA")}));
        QStringList noResumo;
        for (const char* sigla : {"HT", "AN", "EX", "EN", "FA"})
            if (!faixaQueComeca(doc, Faixa::Tipo::Resumo, s(sigla) + s("  -  ")).celulas.isEmpty())
                noResumo << s(sigla);
        EXPECT_EQ(noResumo, caso.noResumo);
        // The difference line keeps its overtime-minus-absence value whatever is left out of the summary.
        EXPECT_EQ(faixaQueComeca(doc, Faixa::Tipo::Resumo, s("Diferença")).textos(),
                  QStringList{s("Diferença (Extras - Faltas): -001:30")});
    }
}
