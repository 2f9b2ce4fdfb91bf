/*
 * Runs the built program as a child process and checks its text output and exit codes. The
 * calcular command prints one tab-separated line per date and a TOTAIS line, and it refuses bad
 * input with exit code and message. The demo command seeds a company and can be run again over it.
 * The ComandoCalcular fixture creates a temporary program folder and company, writes a schedule, a
 * parameter set and one employee straight into the company database, and then drives the
 * executable through executar.
 */
#include "calc/horarios.h"
#include "calc/parametros.h"
#include "core/pastaprograma.h"
#include "testsupport/programatemporario.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace cronvel;
using storage::Banco;
using storage::Registro;

namespace {

struct Execucao {
    int saida;
    QString texto;
    QString erros;
};

// --home and --ini make every run use the temporary program folder instead of the real one. The
// wait is bounded at 60000 ms, and both streams are decoded as UTF-8 so accented messages compare.
Execucao executar(const teste::ProgramaTemporario& programa, QStringList args) {
    args << QStringLiteral("--home") << programa.pasta() << QStringLiteral("--ini") << programa.arquivoIni();
    QProcess p;
    p.start(QStringLiteral(CRONVEL_EXECUTAVEL), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

std::shared_ptr<Banco> bancoDaEmpresa(const teste::ProgramaTemporario& programa, const QString& codigo) {
    return Banco::abrir(pasta::empresa(programa.pasta(), codigo), storage::Lugar::Empresa).valor();
}

/// A company with the day shift 08:00-12:00/13:00-17:00, the default parameters with type 1 widths
/// 02:00, 02:00, 99:00 and the employee 00123 pointing to them.
class ComandoCalcular : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(programa.valido());
        codigo = programa.criarEmpresa(QStringLiteral("CALCULO LTDA"));
        banco = bancoDaEmpresa(programa, codigo);
        Registro horario = calc::horarioPadrao(QStringLiteral("001"));
        // Only Monday to Friday get marks; Saturday and Sunday keep what horarioPadrao gave them.
        for (int dia = calc::Segunda; dia <= calc::Sexta; ++dia) {
            const char* marcas[4] = {"08:00", "12:00", "13:00", "17:00"};
            for (int i = 0; i < 4; ++i)
                horario.define(calc::campoMarcaDia(dia, i), QString::fromLatin1(marcas[i]));
        }
        ASSERT_TRUE(banco->inserir(QStringLiteral("HORATRAB"), horario).ok());
        Registro parametros = calc::parametrosPadrao(QStringLiteral("001"));
        // F1 and F2 are 02:00 each and F3 is 99:00, so the first two hours of overtime fall in
        // band 1, the next two in band 2 and the rest in band 3.
        parametros.define(QStringLiteral("EXTRATIPO1F1"), QStringLiteral("02:00"));
        parametros.define(QStringLiteral("EXTRATIPO1F2"), QStringLiteral("02:00"));
        parametros.define(QStringLiteral("EXTRATIPO1F3"), QStringLiteral("99:00"));
        ASSERT_TRUE(banco->inserir(QStringLiteral("PARAMETR"), parametros).ok());
        funcionario(QStringLiteral("FULANO DE TAL"), QStringLiteral("00123"), QStringLiteral("001"));
    }

    void funcionario(const QString& nome, const QString& matricula, const QString& parametro) {
        const Registro f{{QStringLiteral("NOM_USER"), nome},          {QStringLiteral("DES_DOCTO"), matricula},
                         {QStringLiteral("FAIXAHORARIO"), QStringLiteral("001")},
                         {QStringLiteral("PARAMETRO"), parametro}, {QStringLiteral("ATIVO"), true}};
        ASSERT_TRUE(banco->inserir(QStringLiteral("ARQUIVO"), f).ok());
    }

    // Each hour becomes its own PONTOS row, always for matrícula 00123.
    void bater(const QDate& dia, const QStringList& horas) {
        for (const QString& hora : horas) {
            const Registro p{{QStringLiteral("MATRICULA"), QStringLiteral("00123")},
                             {QStringLiteral("DIA"), dia},
                             {QStringLiteral("HORABATIDA"), hora}};
            ASSERT_TRUE(banco->inserir(QStringLiteral("PONTOS"), p).ok());
        }
    }

    // The extra arguments follow the fixed ones.
    Execucao calcular(QStringList extra = {}) {
        return executar(programa, QStringList{QStringLiteral("calcular"), QStringLiteral("--empresa"), codigo,
                                              QStringLiteral("--funcionario"), QStringLiteral("00123")} +
                                      extra);
    }

    teste::ProgramaTemporario programa;
    QString codigo;
    std::shared_ptr<Banco> banco;
};

// One "\t00:00" per empty column, so zeros(20) stands for twenty zero columns.
QString zeros(int n) { return QStringLiteral("\t00:00").repeated(n); }

// On the Monday, punching 20 minutes before 08:00 and 30 after 17:00 gives 00:50, which appears as
// extra and again in the first band (width 02:00). On the next day, punches 08:20 and 17:00 give
// 07:40 worked. TOTAIS sums each column: 08:00 + 07:40 = 15:40 and 00:50 + 01:00 = 01:50.
TEST_F(ComandoCalcular, exemploTrabalhadoDaSegundaFeira) {
    bater(QDate(2007, 3, 5), {QStringLiteral("07:40"), QStringLiteral("12:02"), QStringLiteral("12:58"),
                              QStringLiteral("17:30")});
    bater(QDate(2007, 3, 6), {QStringLiteral("08:20"), QStringLiteral("17:00")});
    const auto r = calcular({QStringLiteral("--inicio"), QStringLiteral("05/03/2007"), QStringLiteral("--fim"),
                             QStringLiteral("06/03/2007")});
    ASSERT_EQ(r.saida, 0) << r.erros.toStdString();
    const QString esperado =
        QStringLiteral("05/03/2007\t\t - 07:40 - 12:02 - 12:58 - 17:30\t\t08:00\t00:50\t00:00\t00:00\t00:00\t00:00\t00:50") +
        zeros(20) + QLatin1Char('\n') +
        QStringLiteral("06/03/2007\t\t - 08:20 - 17:00\t\t07:40\t01:00\t00:00\t00:20\t00:00\t00:00\t01:00") + zeros(20) +
        QLatin1Char('\n') + QStringLiteral("TOTAIS\t\t\t\t15:40\t01:50\t00:00\t00:20\t00:00\t00:00\t01:50") +
        zeros(20) + QLatin1Char('\n');
    EXPECT_EQ(r.texto, esperado);
}

// The period starts the day before the Monday, but --dias seg keeps only Mondays, so a single date
// line is printed. With no punches it shows Falta and 08:00 in the fourth time column.
TEST_F(ComandoCalcular, diasDoRelatorio) {
    const auto r = calcular({QStringLiteral("--inicio"), QStringLiteral("04/03/2007"), QStringLiteral("--fim"),
                             QStringLiteral("05/03/2007"), QStringLiteral("--dias"), QStringLiteral("seg")});
    ASSERT_EQ(r.saida, 0) << r.erros.toStdString();
    EXPECT_EQ(r.texto, QStringLiteral("05/03/2007\t\tFalta\t\t00:00\t00:00\t00:00\t08:00") + zeros(23) +
                           QStringLiteral("\nTOTAIS\t\t\t\t00:00\t00:00\t00:00\t08:00") + zeros(23) + QLatin1Char('\n'));
}

// Exit code 2 marks arguments that cannot be read (impossible day of month, unknown weekday word).
// Exit code 1 marks readable input that is refused. In every case stdout stays empty and stderr
// holds the message.
TEST_F(ComandoCalcular, recusasComMensagemClara) {
    // Employee 00124 has an empty PARAMETRO, for the "sem parâmetro" case.
    funcionario(QStringLiteral("SEM PARAMETRO"), QStringLiteral("00124"), QString());
    const struct {
        const char* regra;
        QStringList args;
        int saida;
        const char* mensagem;
    } casos[] = {
        {"data inválida", {"calcular", "--empresa", codigo, "--funcionario", "00123", "--inicio", "31/02/2007",
                           "--fim", "05/03/2007"}, 2, "Período incompleto !"},
        {"fim antes do início", {"calcular", "--empresa", codigo, "--funcionario", "00123", "--inicio", "06/03/2007",
                                 "--fim", "05/03/2007"}, 1, "Período final menor que período inicial!"},
        {"sem parâmetro", {"calcular", "--empresa", codigo, "--funcionario", "00124", "--inicio", "05/03/2007",
                           "--fim", "05/03/2007"}, 1, "Funcionário sem parâmetro associado!"},
        {"matrícula comparada como texto", {"calcular", "--empresa", codigo, "--funcionario", "123", "--inicio",
                                            "05/03/2007", "--fim", "05/03/2007"}, 1, "Funcionário 123 não cadastrado."},
        {"dia desconhecido", {"calcular", "--empresa", codigo, "--funcionario", "00123", "--inicio", "05/03/2007",
                              "--fim", "05/03/2007", "--dias", "seg,xyz"}, 2, "Dias inválidos"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        const auto r = executar(programa, c.args);
        EXPECT_EQ(r.saida, c.saida);
        EXPECT_TRUE(r.erros.contains(QString::fromUtf8(c.mensagem))) << r.erros.toStdString();
        EXPECT_TRUE(r.texto.isEmpty());
    }
}

// The company code is the first run's trimmed stdout. A second run after adding an employee with
// no schedule or parameter must not duplicate schedules or parameter sets, and it must point that
// employee to existing ones.
TEST(DemoCalculo, horariosEParametrosUmaVezSoEFuncionariosApontados) {
    teste::ProgramaTemporario programa;
    const auto primeira = executar(programa, {QStringLiteral("demo")});
    ASSERT_EQ(primeira.saida, 0) << primeira.erros.toStdString();
    const QString codigo = primeira.texto.trimmed();
    auto banco = bancoDaEmpresa(programa, codigo);
    const Registro novo{{QStringLiteral("NOM_USER"), QStringLiteral("NOVO FUNCIONARIO")},
                        {QStringLiteral("DES_DOCTO"), QStringLiteral("09999")},
                        {QStringLiteral("ATIVO"), true}};
    ASSERT_TRUE(banco->inserir(QStringLiteral("ARQUIVO"), novo).ok());
    ASSERT_EQ(executar(programa, {QStringLiteral("demo")}).saida, 0);

    const auto horarios = banco->consulta(QStringLiteral("HORATRAB"), QStringLiteral("SELECT * FROM HORATRAB ORDER BY CODIGO"));
    ASSERT_TRUE(horarios.ok());
    // Exactly three schedules after two runs shows the second run added none.
    ASSERT_EQ(horarios->size(), 3);
    for (const Registro& h : horarios.valor())
        EXPECT_TRUE(calc::validarHorario(h).ok()) << h.texto(QStringLiteral("CODIGO")).toStdString();
    EXPECT_EQ(horarios->at(1).texto(QStringLiteral("SAB_P1FIM")), QStringLiteral("12:00"));
    EXPECT_EQ(horarios->at(2).texto(QStringLiteral("SEG_P1INI")), QStringLiteral("22:00"));
    const auto parametros = banco->consulta(QStringLiteral("PARAMETR"), QStringLiteral("SELECT * FROM PARAMETR"));
    ASSERT_TRUE(parametros.ok());
    ASSERT_EQ(parametros->size(), 1);
    // 120 is the first band width in minutes, that is 02:00.
    EXPECT_EQ(calc::lerParametros(parametros->first())->larguras[0], 120);
    const auto f = banco->consulta(QStringLiteral("ARQUIVO"),
                                   QStringLiteral("SELECT * FROM ARQUIVO WHERE DES_DOCTO = '09999'"));
    ASSERT_TRUE(f.ok());
    ASSERT_EQ(f->size(), 1);
    EXPECT_FALSE(f->first().texto(QStringLiteral("FAIXAHORARIO")).isEmpty());
    // The new employee gets parameter set 001. The schedule is only required to be filled, not a
    // particular code.
    EXPECT_EQ(f->first().texto(QStringLiteral("PARAMETRO")), QStringLiteral("001"));
}

} // namespace
