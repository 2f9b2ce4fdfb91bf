/*
 * Runs the cronvel "relatorio cartao" command as a real process against a temporary company and
 * checks its console summary, the text of the PDF it writes and the lines of the CSV. Before each
 * test, the fixture's SetUp seeds one schedule, one parameter set, two employees and ANA's Monday
 * punches through the storage layer. executar puts the report name and the company code in front
 * of every call, so each test passes only the options it is checking. In the cases below, exit
 * code 0 is success, 1 a refusal of the data and 2 a malformed command line.
 */
#include "linhadecomando.h"

#include "calc/horarios.h"
#include "calc/parametros.h"
#include "testsupport/empresatemporaria.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace cronvel;
using storage::Registro;

namespace {

QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

/// A company with the day shift 08:00-12:00/13:00-17:00 on weekdays ("001"), the default parameters
/// "001", ANA 00123 who worked until 17:40 on Monday 4 March 2024 and not on Tuesday, and JOSÉ 7
/// without parameter set.
class CartaoPelaLinhaDeComando : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(empresa.valido());
        auto banco = empresa.banco();
        Registro horario = calc::horarioPadrao(s("001"));
        // Marks 0 to 3 are filled only for Monday to Friday; Saturday and Sunday keep what
        // horarioPadrao gives them.
        for (int dia = calc::Segunda; dia <= calc::Sexta; ++dia) {
            const char* marcas[4] = {"08:00", "12:00", "13:00", "17:00"};
            for (int i = 0; i < 4; ++i)
                horario.define(calc::campoMarcaDia(dia, i), s(marcas[i]));
        }
        ASSERT_TRUE(banco->inserir(s("HORATRAB"), horario).ok());
        ASSERT_TRUE(banco->inserir(s("PARAMETR"), calc::parametrosPadrao(s("001"))).ok());
        // JOSÉ's PARAMETRO is the empty string, which the "funcionário sem parâmetro" refusal case
        // relies on.
        for (const auto& [nome, matricula, parametro] :
             {std::tuple{"ANA", "00123", "001"}, std::tuple{"JOSÉ", "7", ""}})
            ASSERT_TRUE(banco
                            ->inserir(s("ARQUIVO"), Registro{{s("NOM_USER"), s(nome)},
                                                             {s("DES_DOCTO"), s(matricula)},
                                                             {s("FAIXAHORARIO"), s("001")},
                                                             {s("PARAMETRO"), s(parametro)},
                                                             {s("ATIVO"), true}})
                            .ok());
        // All four punches fall on Monday 4 March; the last, 17:40, lies past the 17:00 end of the
        // schedule, and Tuesday gets none.
        for (const char* hora : {"08:00", "12:00", "13:00", "17:40"})
            ASSERT_TRUE(banco
                            ->inserir(s("PONTOS"), Registro{{s("MATRICULA"), s("00123")},
                                                            {s("DIA"), QDate(2024, 3, 4)},
                                                            {s("HORABATIDA"), s(hora)}})
                            .ok());
    }

    teste::Execucao executar(QStringList args) {
        return teste::executarCronvel(
            empresa.programa().pasta(), empresa.programa().arquivoIni(),
            QStringList{s("relatorio"), s("cartao"), s("--empresa"), empresa.codigo()} + args);
    }

    teste::EmpresaTemporaria empresa;
};

TEST_F(CartaoPelaLinhaDeComando, pdfECsvDoCartao) {
    QTemporaryDir saida;
    const QString pdf = saida.filePath(s("cartao.pdf"));
    const QString csv = saida.filePath(s("cartao.csv"));
    const auto r = executar({s("--funcionario"), s("00123"), s("--inicio"), s("04/03/2024"), s("--fim"),
                             s("05/03/2024"), s("--pdf"), pdf, s("--csv"), csv});
    ASSERT_EQ(r.saida, 0) << r.erros.toStdString();
    // Two lines, because the period from 04/03 to 05/03 covers two days of the one selected
    // employee.
    EXPECT_EQ(r.texto.trimmed(), s("Funcionários: 1  Impressos: 1  Linhas: 2"));

    const QString texto = teste::textoDoPdf(pdf);
    for (const char* esperado :
         {"C A R T Ã O D E P O N T O - Período: 04/03/2024 a 05/03/2024", "Empresa:", "Matrícula:", "00123",
          "Horários:", "PERIODO 1", "PERIODO 2", "EXTRAS", "Início", "17:40", "FALTA", "Assinatura"})
        EXPECT_TRUE(texto.contains(s(esperado))) << esperado << "\n" << texto.toStdString();

    QFile arquivo(csv);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QStringList linhas =
        QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Monday's extra period runs from the scheduled end, 17:00, to the last punch, 17:40. Tuesday
    // has no punches, so it shows FALTA in the four scheduled columns and leaves both extra
    // columns empty.
    EXPECT_EQ(linhas, (QStringList{s("Matricula;Data;Periodo1_Ini;Periodo1_Fim;Periodo2_Ini;Periodo2_Fim;"
                                     "Extra_Ini;Extra_Fim"),
                                   s("00123;04/03/2024;08:00;12:00;13:00;17:00;17:00;17:40"),
                                   s("00123;05/03/2024;FALTA;FALTA;FALTA;FALTA;;")}));
}

TEST_F(CartaoPelaLinhaDeComando, periodoLembradoERecusas) {
    // The next run passes neither --inicio nor --fim, so the command falls back on the period
    // remembered in the session: 1 to 10 March gives 10 lines.
    empresa.sessao().lembrarPeriodo({QDate(2024, 3, 1), QDate(2024, 3, 10)});
    const auto lembrado = executar({s("--funcionario"), s("00123")});
    ASSERT_EQ(lembrado.saida, 0) << lembrado.erros.toStdString();
    EXPECT_EQ(lembrado.texto.trimmed(), s("Funcionários: 1  Impressos: 1  Linhas: 10"));

    struct Caso {
        const char* regra;
        QStringList args;
        int saida;
        const char* mensagem;
    };
    // Refusals of the data exit with 1, while an invalid filter and an option the card report does
    // not take exit with 2.
    const Caso casos[] = {
        {"funcionário sem parâmetro",
         {s("--funcionario"), s("7")},
         1,
         "Existe funcionário sem parâmetro associado!"},
        {"período invertido",
         {s("--inicio"), s("05/03/2024"), s("--fim"), s("04/03/2024")},
         1,
         "Período final menor que período inicial!"},
        {"filtro inválido", {s("--filtro"), s("loja=1")}, 2, "Filtro inválido"},
        {"o cartão não tem ordem", {s("--ordem"), s("nome")}, 2, "Opção desconhecida: --ordem"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        const auto r = executar(c.args);
        EXPECT_EQ(r.saida, c.saida);
        EXPECT_TRUE(r.erros.contains(s(c.mensagem))) << r.erros.toStdString();
    }
}

} // namespace
