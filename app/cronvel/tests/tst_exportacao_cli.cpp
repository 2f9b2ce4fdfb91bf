/*
 * Runs the cronvel "exportar" command as a separate program against a temporary company and checks
 * the payroll file it writes, byte by byte, as well as its refusals. SetUp fills the company
 * database with a schedule, parameters, two employees and punches, and saves an export layout in
 * the program database. Each test then calls executar with a command built by comando, which fixes
 * the period 04/03/2024 to 05/03/2024 and takes each case's extra options. Each test checks the
 * exit status, the stderr text and, where a file is made, its exact bytes.
 */
#include "linhadecomando.h"

#include "calc/horarios.h"
#include "calc/parametros.h"
#include "intake/exportacao.h"
#include "testsupport/empresatemporaria.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace cronvel;
using storage::Registro;

namespace {

QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

using teste::Execucao;

/// A company with the day shift 08:00-12:00/13:00-17:00 on weekdays ("001"), parameters "001" with
/// overtime bands of 01:00, 01:00 and 99:00, ANA 00123 working Monday 4 and Tuesday 5 March 2024
/// (until 18:30 on Tuesday), JOSÉ 7 absent, and a layout 1;2;7;8 in the program folder.
class ExportacaoPelaLinhaDeComando : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(empresa.valido());
        auto banco = empresa.banco();
        Registro horario = calc::horarioPadrao(s("001"));
        // Each weekday gets the same four marks, so each worked day is 8 hours: 08:00-12:00 plus
        // 13:00-17:00.
        for (int dia = calc::Segunda; dia <= calc::Sexta; ++dia) {
            const char* marcas[4] = {"08:00", "12:00", "13:00", "17:00"};
            for (int i = 0; i < 4; ++i)
                horario.define(calc::campoMarcaDia(dia, i), s(marcas[i]));
        }
        ASSERT_TRUE(banco->inserir(s("HORATRAB"), horario).ok());
        Registro p = calc::parametrosPadrao(s("001"));
        // With bands of 01:00, 01:00 and 99:00, ANA's 1:30 of overtime fills the first band and
        // half of the second.
        p.define(s("EXTRATIPO1F1"), s("01:00"));
        p.define(s("EXTRATIPO1F2"), s("01:00"));
        p.define(s("EXTRATIPO1F3"), s("99:00"));
        ASSERT_TRUE(banco->inserir(s("PARAMETR"), p).ok());
        // Both employees use schedule and parameters "001". Only ANA gets punches below, so JOSÉ
        // is absent on both days.
        for (const auto& [nome, matricula] : {std::pair{"ANA", "00123"}, std::pair{"JOSÉ", "7"}})
            ASSERT_TRUE(banco
                            ->inserir(s("ARQUIVO"), Registro{{s("NOM_USER"), s(nome)},
                                                             {s("DES_DOCTO"), s(matricula)},
                                                             {s("FAIXAHORARIO"), s("001")},
                                                             {s("PARAMETRO"), s("001")},
                                                             {s("ATIVO"), true}})
                            .ok());
        // Tuesday ends at 18:30, which is 1:30 past the scheduled 17:00.
        const QList<std::pair<QDate, QStringList>> dias{
            {QDate(2024, 3, 4), {"08:00", "12:00", "13:00", "17:00"}},
            {QDate(2024, 3, 5), {"08:00", "12:00", "13:00", "18:30"}}};
        for (const auto& [dia, horas] : dias)
            for (const QString& hora : horas)
                ASSERT_TRUE(banco
                                ->inserir(s("PONTOS"), Registro{{s("MATRICULA"), s("00123")},
                                                                {s("DIA"), dia},
                                                                {s("HORABATIDA"), hora}})
                                .ok());
        // With matriTam 6 and the "0" filler, "00123" becomes "000123" and "7" becomes "000007".
        // nomeTam 10 pads "ANA" with seven spaces. casasInteiro 3 and separator ":" turn 16 hours
        // into "016:00".
        intake::LayoutExportacao l;
        l.matriTam = 6;
        l.matriBrancos = s("0");
        l.nomeTam = 10;
        l.separador = s(":");
        l.casasInteiro = 3;
        l.preenchimento = s("0");
        l.cabecalho = s("FOLHA");
        l.mascara = s("1;2;7;8");
        // Only the slots that are switched on produce lines. The expected file uses codes 001,
        // 003, 005, 010 and 011, and no slot is left unused.
        l.eventos[0] = {true, s("001"), s("01")};
        l.eventos[2] = {true, s("003"), s("03")};
        l.eventos[4] = {true, s("005"), s("05")};
        l.eventos[5] = {true, s("010"), s("10")};
        l.eventos[6] = {true, s("011"), s("11")};
        // The layout goes into the program database, not the company one, so it is shared by every
        // company of the program folder.
        ASSERT_TRUE(intake::gravarLayoutExportacao(*empresa.sessao().bancoPrograma(), l).ok());
    }

    // Launches the real program on this fixture's own folder and ini file and returns its exit
    // status, stdout and stderr.
    Execucao executar(QStringList args) {
        return teste::executarCronvel(empresa.programa().pasta(), empresa.programa().arquivoIni(), std::move(args));
    }

    QStringList comando(const QStringList& extra) const {
        return QStringList{"exportar",   "--empresa", empresa.codigo(), "--inicio",
                           "04/03/2024", "--fim",     "05/03/2024"} +
               extra;
    }

    teste::EmpresaTemporaria empresa;
};

TEST_F(ExportacaoPelaLinhaDeComando, arquivoByteAByte) {
    struct Caso {
        const char* regra;
        QStringList selecao;
        QByteArray esperado;
    };
    // 016:00 on code 001 is ANA's two 8-hour days. 001:30 on code 003 is the whole overtime, which
    // is then split by band: 001:00 on code 010 and 000:30 on code 011.
    const QByteArray ana("000123;ANA       ;001;016:00\r\n"
                         "000123;ANA       ;003;001:30\r\n"
                         "000123;ANA       ;010;001:00\r\n"
                         "000123;ANA       ;011;000:30\r\n");
    // JOSÉ's two missed 8-hour days give 016:00 on code 005. His last letter is a single byte
    // here, so with six spaces the name field is still ten bytes.
    const QByteArray jose("000007;JOS\xc9      ;005;016:00\r\n");
    const Caso casos[] = {
        {"todos, por matrícula", {}, "FOLHA\r\n" + ana + jose},
        {"um funcionário", {"--funcionario", "7"}, "FOLHA\r\n" + jose},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        // Both cases write to the same path, so each comparison also shows that a run replaces the
        // previous file rather than appending to it.
        const QString arquivo = empresa.programa().pasta() + "/SAIDA.TXT";
        const auto r = executar(comando(QStringList{"--arquivo", arquivo} + c.selecao));
        ASSERT_EQ(r.saida, 0) << r.erros.toStdString();
        // The success message comes on stderr, not stdout.
        EXPECT_TRUE(r.erros.contains("Arquivo gerado com Sucesso!")) << r.erros.toStdString();
        QFile lido(arquivo);
        ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
        EXPECT_EQ(lido.readAll(), c.esperado);
    }
}

// Exit 1 is a refusal after the options were accepted; exit 2 is a usage error, such as a missing
// period, whose message names the option.
TEST_F(ExportacaoPelaLinhaDeComando, recusas) {
    struct Caso {
        const char* regra;
        QStringList args;
        int saida;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"sem arquivo", comando({}), 1, "Nome do arquivo não definido!"},
        {"sem período", {"exportar", "--empresa", empresa.codigo(), "--arquivo", "X.TXT"}, 2, "--inicio"},
        {"funcionário inexistente", comando({"--arquivo", "X.TXT", "--funcionario", "999"}), 1,
         "Nenhum funcionário a processar!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        const auto r = executar(c.args);
        EXPECT_EQ(r.saida, c.saida);
        EXPECT_TRUE(r.erros.contains(s(c.mensagem))) << r.erros.toStdString();
    }
}

} // namespace
