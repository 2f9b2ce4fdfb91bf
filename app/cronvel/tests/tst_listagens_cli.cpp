/*
 * Runs the cronvel program through its command line against a temporary company that SetUp fills
 * with three employees and their flexible-schedule rows. It then checks the "horario-movel" and
 * "quadro" listings: the summary line printed, the text pulled from the PDF, and the exact CSV
 * lines. It also checks the options and employees each listing refuses, with their exit codes and
 * messages. Each test builds its arguments, either through horarioMovel or by hand, and runs them
 * through executar. The output files are written into the program folder at the paths arquivo
 * gives.
 */
#include "linhadecomando.h"

#include "testsupport/empresatemporaria.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace cronvel;

namespace {

QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

// Returns no lines when the file cannot be opened, so a missing CSV shows up in the comparison as
// an empty list. SkipEmptyParts drops the empty piece after the final newline, so the header and
// data rows are all that remain.
QStringList linhasDe(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

/// A bakery in Olinda: ANA (00001, position ANALISTA, schedule 08:00-12:00/13:00-17:00, rest day DOMINGO)
/// and BRUNO (00002, Depto 002, no schedule) active, CARLOS (00003) inactive; flexible-schedule rows in
/// March 2026.
class ListagensPelaLinhaDeComando : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(empresa.valido());
        // City and activity are set because the quadro prints them: "PANIFICAÇÃO" after ATIVIDADE,
        // and "Olinda" opening the place-and-date line.
        Empresas empresas = empresa.programa().empresas();
        Empresa dados = *empresas.buscar(empresa.codigo());
        dados.cidade = s("Olinda");
        dados.atividade = s("PANIFICAÇÃO");
        ASSERT_TRUE(empresas.alterar(dados).ok());
        auto& b = *empresa.banco();
        ASSERT_TRUE(b.inserir(s("CARGOS"), {{s("CODIGO"), s("001")}, {s("DESCRICAO"), s("ANALISTA")}}).ok());
        ASSERT_TRUE(b.inserir(s("HORATRAB"), {{s("CODIGO"), s("001")},
                                              {s("INI1"), s("08:00")},
                                              {s("FIM1"), s("12:00")},
                                              {s("INI2"), s("13:00")},
                                              {s("FIM2"), s("17:00")}})
                        .ok());
        ASSERT_TRUE(b.inserir(s("PARAMETR"), {{s("CODIGO"), s("001")}, {s("Dia_DSR"), s("DOMINGO")}}).ok());
        // BRUNO's empty FAIXAHORARIO leaves E1 to S2 blank in the quadro CSV. CARLOS's ATIVO false
        // keeps him out of every count unless --incluir-inativo is given.
        for (const auto& [nome, matricula, depto, horario, ativo] :
             {std::tuple{"ANA", "00001", "001", "001", true}, std::tuple{"BRUNO", "00002", "002", "", true},
              std::tuple{"CARLOS", "00003", "001", "001", false}})
            ASSERT_TRUE(b.inserir(s("ARQUIVO"), {{s("NOM_USER"), s(nome)},
                                                 {s("DES_DOCTO"), s(matricula)},
                                                 {s("DEPTO"), s(depto)},
                                                 {s("CARGO"), s("001")},
                                                 {s("CTPS"), s("123/45")},
                                                 {s("FAIXAHORARIO"), s(horario)},
                                                 {s("PARAMETRO"), s("001")},
                                                 {s("ATIVO"), ativo}})
                            .ok());
        // Of these rows, March holds four, but CARLOS is inactive, which leaves ANA's two and
        // BRUNO's one: "Funcionários: 2  Linhas: 3". ANA's April row is reached only through the
        // remembered-period test. Her empty E1 on 02/03 prints as "-" in the PDF and as an empty
        // field in the CSV.
        for (const auto& [matricula, data, e1] :
             {std::tuple{"00001", "2026/03/01", "08:00"}, std::tuple{"00001", "2026/03/02", ""},
              std::tuple{"00002", "2026/03/31", "22:00"}, std::tuple{"00003", "2026/03/05", "06:00"},
              std::tuple{"00001", "2026/04/01", "08:00"}})
            ASSERT_TRUE(b.inserir(s("TURNOS"), {{s("MATRICULA"), s(matricula)},
                                                {s("DATA"), s(data)},
                                                {s("TRAB"), true},
                                                {s("E1"), s(e1)},
                                                {s("S1"), s("12:00")}})
                            .ok());
    }

    // The program folder and ini file are those of the temporary company, so the child process
    // sees the rows written in SetUp.
    teste::Execucao executar(QStringList args) {
        return teste::executarCronvel(empresa.programa().pasta(), empresa.programa().arquivoIni(),
                                      std::move(args));
    }
    QString arquivo(const char* nome) { return empresa.programa().pasta() + "/" + nome; }
    // Puts the fixed command words and the company code in front, so each test passes only its own
    // options.
    QStringList horarioMovel(const QStringList& extra) const {
        return QStringList{"relatorio", "horario-movel", "--empresa", empresa.codigo()} + extra;
    }

    // Built before SetUp runs; its name is the "PADARIA CENTRAL" looked for in the PDF headers.
    teste::EmpresaTemporaria empresa{s("PADARIA CENTRAL")};
};

TEST_F(ListagensPelaLinhaDeComando, horarioMovelEmPdfECsv) {
    const auto r = executar(horarioMovel({"--inicio", "01/03/2026", "--fim", "31/03/2026", "--pdf",
                                          arquivo("movel.pdf"), "--csv", arquivo("movel.csv")}));
    ASSERT_EQ(r.saida, 0) << r.erros.toStdString();
    EXPECT_EQ(r.texto.trimmed(), s("Funcionários: 2  Linhas: 3"));
    const QString texto = teste::textoDoPdf(arquivo("movel.pdf"));
    for (const char* esperado :
         {"Horário Móvel", "PADARIA CENTRAL", "Nome: ANA", "Matrícula: 00001", "01/03/2026 08:00 12:00",
          "02/03/2026 - 12:00", "31/03/2026 22:00", "Trabalho"})
        EXPECT_TRUE(texto.contains(s(esperado))) << esperado << "\n" << texto.toStdString();
    // CARLOS has a row on 05/03, inside the period, and is left out only because he is inactive.
    EXPECT_FALSE(texto.contains(s("CARLOS")));
    EXPECT_EQ(linhasDe(arquivo("movel.csv")),
              QStringList({"MATRICULA;NOME;DATA;TRAB;E1;S1;E2;S2", "00001;ANA;01/03/2026;1;08:00;12:00;;",
                           "00001;ANA;02/03/2026;1;;12:00;;", "00002;BRUNO;31/03/2026;1;22:00;12:00;;"}));
}

// With neither --inicio nor --fim, the period remembered by the session is used. Here that is
// April 2026, which matches only ANA's 01/04 row. value(1) is the first line after the CSV header.
TEST_F(ListagensPelaLinhaDeComando, horarioMovelSemPeriodoUsaOLembrado) {
    empresa.sessao().lembrarPeriodo({QDate(2026, 4, 1), QDate(2026, 4, 30)});
    const auto r = executar(horarioMovel({"--csv", arquivo("abril.csv")}));
    ASSERT_EQ(r.saida, 0) << r.erros.toStdString();
    EXPECT_EQ(linhasDe(arquivo("abril.csv")).value(1), s("00001;ANA;01/04/2026;1;08:00;12:00;;"));
}

TEST_F(ListagensPelaLinhaDeComando, horarioMovelRecusas) {
    // The first two cases are options this listing does not accept and exit with 2. The last two
    // are refusals of the request itself and exit with 1. Each case must also print the given text
    // to the error output.
    const struct {
        const char* regra;
        QStringList extra;
        int saida;
        const char* mensagem;
    } casos[] = {
        {"filtro por horário não existe nesta listagem", {"--filtro", "horario=001"}, 2, "--filtro"},
        {"multi-seleção não existe nesta listagem", {"--multi"}, 2, "--multi"},
        {"período invertido",
         {"--inicio", "31/03/2026", "--fim", "01/03/2026"},
         1,
         "Período final menor que período inicial!"},
        {"inativo sem --incluir-inativo",
         {"--inicio", "01/03/2026", "--fim", "31/03/2026", "--funcionario", "00003"},
         1,
         "Funcionário INATIVO, exibir relatório?"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        const auto r = executar(horarioMovel(c.extra));
        EXPECT_EQ(r.saida, c.saida);
        EXPECT_TRUE(r.erros.contains(s(c.mensagem))) << r.erros.toStdString();
    }
    // The same inactive employee is listed once --incluir-inativo is given. That is his single
    // March row: 1 employee, 1 line.
    const auto inativo = executar(horarioMovel(
        {"--inicio", "01/03/2026", "--fim", "31/03/2026", "--funcionario", "00003", "--incluir-inativo"}));
    EXPECT_EQ(inativo.saida, 0) << inativo.erros.toStdString();
    EXPECT_EQ(inativo.texto.trimmed(), s("Funcionários: 1  Linhas: 1"));
    // A department filter is accepted here even though a schedule filter is not. depto=002 keeps
    // only BRUNO and his row on 31/03.
    const auto filtro =
        executar(horarioMovel({"--inicio", "01/03/2026", "--fim", "31/03/2026", "--filtro", "depto=002"}));
    EXPECT_EQ(filtro.texto.trimmed(), s("Funcionários: 1  Linhas: 1"));
}

// The quadro takes no period and lists the active employees, ANA and BRUNO. BRUNO's schedule
// columns are empty, but he still gets the rest day from the shared PARAMETR row.
TEST_F(ListagensPelaLinhaDeComando, quadroEmPdfECsv) {
    const auto r = executar({"relatorio", "quadro", "--empresa", empresa.codigo(), "--pdf",
                             arquivo("quadro.pdf"), "--csv", arquivo("quadro.csv")});
    ASSERT_EQ(r.saida, 0) << r.erros.toStdString();
    EXPECT_EQ(r.texto.trimmed(), s("Funcionários: 2"));
    const QString texto = teste::textoDoPdf(arquivo("quadro.pdf"));
    // Only the part up to the day of the month is matched, so the month name the report writes
    // after "de" is not checked.
    const QString hoje = QString("Olinda, %1 de ").arg(QDate::currentDate().day());
    for (const QString& esperado :
         {s("Horário de trabalho (Maiores)"), s("Modelo Portaria Nº SCm 576 De 06/01/41 - MTB"),
          s("EMPREGADOR:"), s("PADARIA CENTRAL"), s("ATIVIDADE:"), s("PANIFICAÇÃO"), s("Nome do Empregado"),
          s("Visto do Fiscal"), s("08:00 Hs"), s("12:00 às 13:00 Hs"), s("17:00 Hs"), s("DOMINGO"), hoje,
          s("Assinatura do empregador ou seu representante legal")})
        // pdftotext's text comes in compatibility form, where "º" reads "o".
        EXPECT_TRUE(texto.contains(esperado.normalized(QString::NormalizationForm_KC)))
            << esperado.toStdString() << "\n"
            << texto.toStdString();
    EXPECT_EQ(
        linhasDe(arquivo("quadro.csv")),
        QStringList({"NOME;CARGO;CTPS;E1;S1;E2;S2;DSR", "ANA;ANALISTA;123/45;08:00;12:00;13:00;17:00;DOMINGO",
                     "BRUNO;ANALISTA;123/45;;;;;DOMINGO"}));
    // An unknown company code is refused with exit code 1.
    EXPECT_EQ(executar({"relatorio", "quadro", "--empresa", "999"}).saida, 1);
}

} // namespace
