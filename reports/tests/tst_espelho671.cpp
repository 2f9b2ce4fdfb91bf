/*
 * Tests for the Portaria 671 time mirror, built from a temporary company seeded with one employee,
 * one schedule and two days of punches. The fixture stores the company data, schedule, parameters,
 * job title, employee, raw and adjusted punches and two treatments, and SetUp must finish before
 * dadosDaSemana runs the report over the week. One test prints the document to PDF and reads it
 * back with pdftotext; the others inspect the Documento's bands directly or compare it with the
 * monthly mirror. Standalone tests cover how employer and worker documents are labelled and how
 * the contractual week is summarised.
 */
#include "calc/execucao.h"
#include "calc/horarios.h"
#include "calc/parametros.h"
#include "core/dialogoroteiro.h"
#include "core/tratamentos.h"
#include "reports/espelho.h"
#include "reports/renderizador.h"
#include "testsupport/empresatemporaria.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cronvel;
using namespace cronvel::relatorios;
using storage::Registro;

namespace {

// Converts UTF-8 literals, which the expected texts need for their accented characters.
QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

/// Painting a PDF needs the fonts of a GUI application; one, offscreen, for the whole program.
void garantirAplicacao() {
    // One application per process: later calls, one per test, reuse the instance already made.
    if (QGuiApplication::instance())
        return;
    // Static storage keeps argc and argv valid for as long as the application lives, which
    // QGuiApplication requires.
    static int argc = 1;
    static char nome[] = "tst_espelho671";
    static char* argv[] = {nome, nullptr};
    static QGuiApplication aplicacao(argc, argv);
}

/// The text of `documento` written to a PDF, as pdftotext lays it out, with ligatures undone and runs of
/// blanks made one.
QString textoDoPdf(const Documento& documento, const QTemporaryDir& pasta) {
    // Returns an empty string when printing fails, when pdftotext fails or when it takes more than
    // 30 seconds, so callers can assert on isEmpty.
    garantirAplicacao();
    const QString arquivo = pasta.filePath(s("espelho671.pdf"));
    if (!imprimirPdf(documento, arquivo))
        return {};
    QProcess p;
    // -layout keeps each table row on one line, and "-" sends the text to standard output.
    p.start(s("pdftotext"), {s("-layout"), arquivo, s("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    // Collapsing the blanks lets later checks look for single-spaced fragments such as " 007:00 ",
    // whatever column spacing the PDF had.
    return QString::fromUtf8(p.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC)
        .replace(QRegularExpression(s("[ \t]+")), s(" "));
}

// Flattens the texts of every band on every page, in page order, so membership checks ignore
// layout.
QStringList textos(const Documento& doc) {
    QStringList t;
    for (const Pagina& p : doc.paginas)
        for (const Faixa& f : p.faixas)
            t << f.textos();
    return t;
}

// Fixed days and issue time make the period, day-line prefixes and "Emitido em" text predictable.
const QDate segunda(2007, 3, 5);
const QDate terca(2007, 3, 6);
const QDateTime emissao(QDate(2007, 4, 2), QTime(9, 30));

/// EMPRESA 671 LTDA (CNPJ 11.222.333/0001-81). ANA PAULA (00001, CPF 529.982.247-25, admitted on
/// 1 February 2005 as ANALISTA DE RH) works the schedule 001 "COMERCIAL" 08:00-12:00/13:00-17:00 from
/// Monday to Friday. On Monday 5 March 2007 the clock gave 08:00, 12:00, 13:00 and 17:00; a person
/// disregarded 17:00 and inserted 16:00 (she left early). Tuesday's marks were left as punched.
class Espelho671 : public ::testing::Test {
protected:
    // The company is given its CNPJ, address and city and then reopened in the session, so the
    // reports read the updated record. The database handle is taken only after that.
    void SetUp() override {
        ASSERT_TRUE(empresa.valido());
        Empresas empresas = empresa.programa().empresas();
        const auto cadastrada = empresas.buscar(empresa.codigo());
        ASSERT_TRUE(cadastrada.has_value());
        Empresa e = *cadastrada;
        e.cgc = s("11.222.333/0001-81");
        e.endereco = s("RUA DAS FLORES, 10");
        e.cidade = s("CAMPINAS - SP");
        ASSERT_TRUE(empresas.alterar(e).ok());
        ASSERT_TRUE(empresa.sessao().abrirEmpresa(e).ok());
        banco = empresa.banco();

        // The display marks INI1..FIM2 and the marks of each day from Segunda to Sexta get the
        // same four times. Days outside the loop keep what horarioPadrao gives, which the expected
        // summary prints as rest.
        Registro horario = calc::horarioPadrao(s("001"));
        horario.define(s("DESCRICAO"), s("COMERCIAL"));
        const char* marcas[4] = {"08:00", "12:00", "13:00", "17:00"};
        const char* exibidas[4] = {"INI1", "FIM1", "INI2", "FIM2"};
        for (int i = 0; i < 4; ++i)
            horario.define(s(exibidas[i]), s(marcas[i]));
        // Relies on calc::Segunda through calc::Sexta being consecutive integers.
        for (int dia = calc::Segunda; dia <= calc::Sexta; ++dia)
            for (int i = 0; i < 4; ++i)
                horario.define(calc::campoMarcaDia(dia, i), s(marcas[i]));
        ASSERT_TRUE(banco->inserir(s("HORATRAB"), horario).ok());
        // Parameters, job title and schedule all use code 001, matching PARAMETRO, CARGO and
        // FAIXAHORARIO in the employee row.
        ASSERT_TRUE(banco->inserir(s("PARAMETR"), calc::parametrosPadrao(s("001"))).ok());
        ASSERT_TRUE(banco
                        ->inserir(s("CARGOS"),
                                  Registro{{s("CODIGO"), s("001")}, {s("DESCRICAO"), s("ANALISTA DE RH")}})
                        .ok());
        // The document is stored as 11 bare digits; the mirror is expected to print it punctuated
        // as a CPF.
        ASSERT_TRUE(banco
                        ->inserir(s("ARQUIVO"), Registro{{s("NOM_USER"), s("ANA PAULA")},
                                                         {s("DES_DOCTO"), s("00001")},
                                                         {s("PISCPF"), s("52998224725")},
                                                         {s("DTA_CADASTRO"), QDate(2005, 2, 1)},
                                                         {s("CARGO"), s("001")},
                                                         {s("FAIXAHORARIO"), s("001")},
                                                         {s("PARAMETRO"), s("001")},
                                                         {s("ATIVO"), true}})
                        .ok());
        // ORIGINAIS keeps what the clock gave for both days. PONTOS keeps the marks after
        // treatment, with Monday's 17:00 already replaced by 16:00.
        for (const QDate& dia : {segunda, terca})
            for (const char* hora : marcas)
                marcar(s("ORIGINAIS"), dia, hora);
        for (const char* hora : {"08:00", "12:00", "13:00", "16:00"})
            marcar(s("PONTOS"), segunda, hora);
        for (const char* hora : marcas)
            marcar(s("PONTOS"), terca, hora);
        // A disregarded entry carries only the original hour; an inserted one carries only the new
        // hour. Each has a reason, which the mirror prints next to the mark.
        ASSERT_TRUE(registrarTratamentos(
            *banco, Autor{s("Supervisor"), s("ana"), s("rh-01")},
            {{s("00001"), segunda, s("17:00"), {}, TipoTratamento::Desconsiderada, s("Marcação indevida")},
             {s("00001"),
              segunda,
              {},
              s("16:00"),
              TipoTratamento::Inserida,
              s("Saída antecipada autorizada")}}));
    }

    // ASSERT inside a void helper only leaves the helper, so the calling SetUp carries on after a
    // failed insert.
    void marcar(const QString& tabela, const QDate& dia, const char* hora) {
        ASSERT_TRUE(
            banco
                ->inserir(tabela,
                          Registro{{s("MATRICULA"), s("00001")}, {s("DIA"), dia}, {s("HORABATIDA"), s(hora)}})
                .ok());
    }

    /// The data of the run over the week of the treated day, every date reported.
    DadosEspelho dadosDaSemana() {
        DialogoRoteiro dialogo;
        // The period covers Monday to Friday with every weekday selected. The three days without
        // punches still appear in the mirror.
        calc::OpcoesExecucao opcoes{s("05/03/2007"), s("09/03/2007"), {}, calc::todosOsDias()};
        const auto execucao = calc::executarRelatorio(*banco, *empresa.sessao().bancoTemp(), opcoes, dialogo);
        // EXPECT rather than ASSERT because the function returns a value. On failure it returns
        // empty data, so the caller's own checks fail.
        EXPECT_TRUE(execucao.concluido());
        auto dados = lerDadosEspelho(empresa.sessao(), execucao);
        EXPECT_TRUE(dados.ok());
        return dados.ok() ? dados.valor() : DadosEspelho{};
    }

    // Declaration order matters: banco is destroyed before empresa, and pasta, together with the
    // PDF, is removed first.
    teste::EmpresaTemporaria empresa;
    std::shared_ptr<storage::Banco> banco;
    QTemporaryDir pasta;
};

} // namespace

/// Every item the mirror of Portaria 671 must carry, read back from the PDF.
TEST_F(Espelho671, pdfTrazCadaItemExigido) {
    // Default mirror options with an empty third argument. An empty text means printing or
    // conversion failed, so nothing further is checked.
    const QString texto = textoDoPdf(montarEspelho671(dadosDaSemana(), OpcoesEspelho{}, {}, emissao), pasta);
    ASSERT_FALSE(texto.isEmpty());
    // Each expected fragment has a short description, printed with the whole PDF text when it is
    // missing.
    const struct {
        const char* item;
        const char* esperado;
    } itens[] = {
        {"título", "Espelho de Ponto - Portaria 671"},
        {"nome do empregador", "Empregador: EMPRESA DE TESTE"},
        {"CNPJ do empregador", "CNPJ: 11.222.333/0001-81"},
        {"endereço", "Endereço: RUA DAS FLORES, 10"},
        {"nome do empregado", "Nome: ANA PAULA"},
        {"CPF do empregado", "CPF: 529.982.247-25"},
        {"admissão", "Admissão: 01/02/2005"},
        {"função", "Função: ANALISTA DE RH"},
        {"período", "Período: 05/03/2007 a 09/03/2007"},
        {"horário contratual", "Horário contratual: 001 - COMERCIAL"},
        {"jornada contratual", "Jornada contratual: Seg a Sex 08:00-12:00 13:00-17:00 (08:00); Sab e Dom folga"},
        {"marcação incluída com a marca", "08:00 - 12:00 - 13:00 - 16:00i"},
        {"marcações sem tratamento", "08:00 - 12:00 - 13:00 - 17:00"},
        {"desconsiderada com o motivo", "Desconsideradas: 17:00 (Marcação indevida)"},
        {"legenda das marcas", "i = marcação incluída pelo empregador"},
        {"data de emissão", "Emitido em: 02/04/2007 09:30"},
    };
    for (const auto& i : itens)
        EXPECT_TRUE(texto.contains(s(i.esperado))) << i.item << ": " << i.esperado << "\n"
                                                   << texto.toStdString();

    // The worked hours of each day, on the day's own line, and of the period: 7 h on the treated Monday,
    // 8 h on Tuesday, nothing on the three days without marks.
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    // Returns the first trimmed line that starts with the prefix, or an empty string, so a check
    // on a missing line fails instead of crashing.
    const auto linhaQueComeca = [&](const QString& inicio) {
        for (const QString& l : linhas)
            if (l.trimmed().startsWith(inicio))
                return l.trimmed();
        return QString();
    };
    // Monday after treatment: 08:00-12:00 is 4 h plus 13:00-16:00 is 3 h, shown as 007:00 with
    // three hour digits. Tuesday: 4 h + 4 h gives 008:00.
    EXPECT_TRUE(linhaQueComeca(s("05/03/2007 Seg")).contains(s(" 007:00 "))) << texto.toStdString();
    EXPECT_TRUE(linhaQueComeca(s("06/03/2007 Ter")).contains(s(" 008:00 "))) << texto.toStdString();
    // The first total column is HT: 7 h + 8 h gives 015:00.
    EXPECT_TRUE(linhaQueComeca(s("Total do período")).startsWith(s("Total do período 015:00 ")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(s("HT = Horas Trabalhadas"))) << texto.toStdString();
}

/// The worked hours are a required item: the column stays when the company's mirror options hide it, and
/// the period's totals follow the same columns (absences: the hour Monday left early and three whole
/// days). The monthly mirror keeps its own heading and options.
TEST_F(Espelho671, horasTrabalhadasMesmoComAColunaDesligadaNoEspelhoMensal) {
    // Both the worked-hours and night-hours columns are switched off in the company's options.
    const DadosEspelho dados = dadosDaSemana();
    OpcoesEspelho semTrabalho;
    semTrabalho.trabalhado = false;
    semTrabalho.noturno = false;

    const Documento doc671 = montarEspelho671(dados, semTrabalho, {}, emissao);
    const QList<Faixa> titulos = doc671.faixas(Faixa::Tipo::TituloColunas);
    ASSERT_FALSE(titulos.isEmpty());
    // The first three column titles are skipped; the four after them must still include HT.
    EXPECT_EQ(titulos.first().textos().mid(3), (QStringList{s("HT"), s("EX"), s("EN"), s("FA")}));
    QStringList total;
    // Takes the last summary band whose first text is the period total.
    for (const Faixa& f : doc671.faixas(Faixa::Tipo::Resumo))
        if (f.textos().value(0) == s("Total do período"))
            total = f.textos();
    // FA is 1 h on Monday (left at 16:00 instead of 17:00) plus three 8 h days without marks: 1 +
    // 24 gives 025:00.
    EXPECT_EQ(total,
              (QStringList{s("Total do período"), s("015:00"), s("000:00"), s("000:00"), s("025:00")}));

    // Same data and options for the monthly layout: HT is dropped, and there is no period total
    // and no issue line, but the CTPS label is present.
    const Documento mensal = montarEspelho(dados, semTrabalho, {});
    EXPECT_EQ(mensal.faixas(Faixa::Tipo::TituloColunas).first().textos().mid(3),
              (QStringList{s("EX"), s("EN"), s("FA")}));
    const QStringList doMensal = textos(mensal);
    EXPECT_FALSE(doMensal.contains(s("Total do período")));
    EXPECT_FALSE(doMensal.contains(s("Emitido em: 02/04/2007 09:30")));
    EXPECT_TRUE(doMensal.contains(s("C. T. P. S. :")));
    EXPECT_TRUE(textos(doc671).contains(s("Emitido em: 02/04/2007 09:30")));
}

/// Every page of a section names the employee, with the employer and the issue date in the page heading.
TEST_F(Espelho671, cadaPaginaIdentificaEmpregadorEmpregadoEEmissao) {
    DadosEspelho dados = dadosDaSemana();
    // The single employee yields exactly one section.
    ASSERT_EQ(dados.secoes.size(), 1);
    // Five weeks of the same lines take more than one landscape page.
    SecaoEspelho& secao = dados.secoes.first();
    // The copy is taken before appending, so each of the six passes adds the original five days,
    // leaving 35 day rows.
    const QList<Registro> semana = secao.dias;
    for (int i = 0; i < 6; ++i)
        secao.dias << semana;
    const Documento doc = montarEspelho671(dados, OpcoesEspelho{}, {}, emissao);
    ASSERT_GE(doc.paginas.size(), 2);
    // Every page must carry the employer's name and CNPJ, the issue line and the employee's name,
    // CPF, admission date and job title. SCOPED_TRACE reports which page failed.
    for (const Pagina& p : doc.paginas) {
        QStringList daPagina;
        for (const Faixa& f : p.faixas)
            daPagina << f.textos();
        SCOPED_TRACE(p.numero);
        for (const char* item : {"EMPRESA DE TESTE", "11.222.333/0001-81", "Emitido em: 02/04/2007 09:30",
                                 "ANA PAULA", "529.982.247-25", "01/02/2005", "ANALISTA DE RH"})
            EXPECT_TRUE(daPagina.contains(s(item))) << item;
    }
}

// identificacaoEmpregador returns a label and a printed text. A CNPJ is printed punctuated even
// when typed as digits, a CPF gets its own label, and other text is only trimmed under the
// combined label.
TEST(IdentificacaoEspelho671, empregadorETrabalhador) {
    const struct {
        const char* regra;
        const char* cadastro;
        const char* rotulo;
        const char* impresso;
    } empregador[] = {
        {"CNPJ digitado com pontuação", "11.222.333/0001-81", "CNPJ:", "11.222.333/0001-81"},
        {"CNPJ só com dígitos", "11222333000181", "CNPJ:", "11.222.333/0001-81"},
        {"empregador pessoa física", "529.982.247-25", "CPF:", "529.982.247-25"},
        {"texto que não é CNPJ nem CPF fica como digitado", " 123-4 ", "CNPJ/CPF:", "123-4"},
        {"sem documento", "", "CNPJ/CPF:", ""},
    };
    for (const auto& c : empregador) {
        SCOPED_TRACE(c.regra);
        const auto [rotulo, impresso] = identificacaoEmpregador(s(c.cadastro));
        EXPECT_EQ(rotulo, s(c.rotulo));
        EXPECT_EQ(impresso, s(c.impresso));
    }
    // For the worker, a valid CPF is formatted whether or not it was typed punctuated. Anything
    // else is shown raw under PIS/CPF.
    const struct {
        const char* regra;
        const char* cadastro;
        const char* rotulo;
        const char* impresso;
    } trabalhador[] = {
        {"CPF válido", "52998224725", "CPF:", "529.982.247-25"},
        {"CPF com pontuação", "529.982.247-25", "CPF:", "529.982.247-25"},
        {"PIS não é mostrado como CPF", "12056412545", "PIS/CPF:", "12056412545"},
        {"sem documento", "", "PIS/CPF:", ""},
    };
    for (const auto& c : trabalhador) {
        SCOPED_TRACE(c.regra);
        const auto [rotulo, impresso] = identificacaoTrabalhador(s(c.cadastro));
        EXPECT_EQ(rotulo, s(c.rotulo));
        EXPECT_EQ(impresso, s(c.impresso));
    }
}

// semanaContratual joins consecutive days with equal marks into "X a Y", or "X e Y" for two days,
// each with its daily length in parentheses. Rest days come last. A shift of 22:00-06:00 crosses
// midnight and counts 8 h, and an unreadable mark prints "horário inválido".
TEST(SemanaContratual, diasIguaisSeguidosJuntosEFolgas) {
    using calc::Marcas;
    const Marcas comercial{s("08:00"), s("12:00"), s("13:00"), s("17:00")};
    const Marcas manha{s("08:00"), s("12:00"), {}, {}};
    const Marcas vazio{};
    struct Caso {
        const char* regra;
        std::array<bool, 8> trabalha; ///< Dom, Seg ... Sab, Fer
        std::array<Marcas, 8> marcas;
        Marcas exibicao;
        const char* esperado;
    };
    // In the fourth case every day's marks are empty, so the working days fall back to the display
    // marks.
    const Caso casos[] = {
        {"segunda a sexta, fim de semana de folga",
         {false, true, true, true, true, true, false, false},
         {vazio, comercial, comercial, comercial, comercial, comercial, vazio, vazio},
         vazio,
         "Seg a Sex 08:00-12:00 13:00-17:00 (08:00); Sab e Dom folga"},
        {"sábado de meio período",
         {false, true, true, true, true, true, true, false},
         {vazio, comercial, comercial, comercial, comercial, comercial, manha, vazio},
         vazio,
         "Seg a Sex 08:00-12:00 13:00-17:00 (08:00); Sab 08:00-12:00 (04:00); Dom folga"},
        {"jornada noturna que passa da meia-noite",
         {false, true, true, true, true, true, false, false},
         {vazio, Marcas{s("22:00"), s("06:00"), {}, {}}, Marcas{s("22:00"), s("06:00"), {}, {}},
          Marcas{s("22:00"), s("06:00"), {}, {}}, Marcas{s("22:00"), s("06:00"), {}, {}},
          Marcas{s("22:00"), s("06:00"), {}, {}}, vazio, vazio},
         vazio,
         "Seg a Sex 22:00-06:00 (08:00); Sab e Dom folga"},
        {"dia de trabalho sem marcas segue o horário de exibição",
         {false, true, true, true, true, true, true, false},
         {},
         Marcas{s("07:00"), s("11:00"), s("12:00"), s("16:00")},
         "Seg a Sab 07:00-11:00 12:00-16:00 (08:00); Dom folga"},
        {"um dia diferente separa a sequência",
         {false, true, true, true, true, true, false, false},
         {vazio, comercial, comercial, manha, comercial, comercial, vazio, vazio},
         vazio,
         "Seg e Ter 08:00-12:00 13:00-17:00 (08:00); Qua 08:00-12:00 (04:00); "
         "Qui e Sex 08:00-12:00 13:00-17:00 (08:00); Sab e Dom folga"},
        {"marca ilegível num dia de trabalho",
         {false, true, false, false, false, false, false, false},
         {vazio, Marcas{s("25:00"), s("12:00"), {}, {}}, vazio, vazio, vazio, vazio, vazio, vazio},
         vazio,
         "Seg horário inválido; Ter a Dom folga"},
    };
    // A fresh schedule per case, so no field leaks from one case into the next.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        calc::HorarioTrabalho h;
        h.codigo = s("001");
        h.trabalha = c.trabalha;
        h.marcas = c.marcas;
        h.exibicao = c.exibicao;
        EXPECT_EQ(semanaContratual(h), s(c.esperado));
    }
}
