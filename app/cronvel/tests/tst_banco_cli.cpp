/*
 * Runs the hour-bank commands of the real cronvel program against one company set up by the
 * fixture. These cover posting, closing and reopening a month, the payroll export after a closing,
 * the bank reports, and the refusals. Each test gets a fresh temporary folder. The fixture keeps a
 * database handle open on company 001, so a test can run a command and then read the tables that
 * command changed. As these tests use the exit codes, 0 is success, 1 is a refusal and 2 is misuse
 * of options.
 */
#include "linhadecomando.h"

#include "calc/horarios.h"
#include "calc/parametros.h"
#include "core/storage/banco.h"
#include "intake/exportacao.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using cronvel::storage::Registro;
using cronvel::teste::Execucao;
using cronvel::teste::executarCronvel;

// Each run uses the temporary folder's own program folder and CRONVEL.INI, so tests share no
// state.
Execucao executar(const QTemporaryDir& dir, QStringList args) {
    return executarCronvel(dir.path() + "/programa", dir.path() + "/CRONVEL.INI", std::move(args));
}

/// Company 001 with the day shift 08:00-12:00/13:00-17:00 on weekdays, parameter set "001" with the bank on
/// (every band at 100%, type 1 widths 01:00, 01:00, 99:00) and MARIA 00005 under it, who stays until 19:00
/// on Monday 02/03/2026 (2:00 of overtime).
class BancoPelaLinhaDeComando : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Opened in SetUp and kept for the whole test. Tests read through it what the commands wrote.
    std::shared_ptr<cronvel::storage::Banco> banco;

    void SetUp() override {
        // The company is created by the command itself, so the rest of the setup writes into a
        // database the program made.
        ASSERT_EQ(executar(dir, {"empresa", "criar", "--razao", "Oficina Boa Vista"}).saida, 0);
        auto aberto = cronvel::storage::Banco::abrir(dir.path() + "/programa/DADOS/E001",
                                                     cronvel::storage::Lugar::Empresa);
        ASSERT_TRUE(aberto.ok());
        banco = aberto.valor();
        // Starts from the default shift of code "001" and fills the four marks of each day from
        // Monday to Friday. The other days keep the default's values.
        Registro horario = cronvel::calc::horarioPadrao("001");
        for (int d = cronvel::calc::Segunda; d <= cronvel::calc::Sexta; ++d) {
            const char* marcas[4] = {"08:00", "12:00", "13:00", "17:00"};
            for (int i = 0; i < 4; ++i)
                horario.define(cronvel::calc::campoMarcaDia(d, i), QString::fromLatin1(marcas[i]));
        }
        ASSERT_TRUE(banco->inserir("HORATRAB", horario).ok());
        // Band widths of 01:00, 01:00 and 99:00 split type-1 overtime. The 2:00 of Monday fall as
        // 1:00 in band 1 and 1:00 in band 2.
        Registro p = cronvel::calc::parametrosPadrao("001");
        p.define("EXTRATIPO1F1", "01:00");
        p.define("EXTRATIPO1F2", "01:00");
        p.define("EXTRATIPO1F3", "99:00");
        p.define("BANCOHORAS", true);
        ASSERT_TRUE(banco->inserir("PARAMETR", p).ok());
        ASSERT_TRUE(banco
                        ->inserir("ARQUIVO", {{"NOM_USER", "MARIA"},
                                              {"DES_DOCTO", "00005"},
                                              {"FAIXAHORARIO", "001"},
                                              {"PARAMETRO", "001"},
                                              {"ATIVO", true}})
                        .ok());
        // Four punches on Monday 02/03/2026. Leaving at 19:00 against a 17:00 end gives the 2:00
        // of overtime.
        for (const char* hora : {"08:00", "12:00", "13:00", "19:00"})
            ASSERT_TRUE(
                banco
                    ->inserir("PONTOS",
                              {{"MATRICULA", "00005"}, {"DIA", QDate(2026, 3, 2)}, {"HORABATIDA", hora}})
                    .ok());
    }
};

TEST_F(BancoPelaLinhaDeComando, lancarEFecharOMes) {
    const Execucao lancado =
        executar(dir, {"banco-horas", "lancar", "--empresa", "001", "--funcionario", "00005", "--dia",
                       "10/03/2026", "--minutos", "-30", "--motivo", "Saída para banco"});
    ASSERT_EQ(lancado.saida, 0) << lancado.erros.toStdString();
    // Minutes are printed as signed hours and minutes with three-digit hours, so -30 shows as
    // "-000:30".
    EXPECT_TRUE(lancado.texto.contains("-000:30 em 10/03/2026")) << lancado.texto.toStdString();

    const Execucao fechado = executar(dir, {"banco-horas", "fechar", "--empresa", "001", "--mes", "03/2026"});
    ASSERT_EQ(fechado.saida, 0) << fechado.erros.toStdString();
    // The closing computed March first: 2:00 credited on 02/03, 0:30 taken on 10/03.
    EXPECT_TRUE(
        fechado.texto.contains("00005\tMARIA\t03/2026\tanterior 000:00  créditos 002:00  débitos 000:00  "
                               "saldo 001:30"))
        << fechado.texto.toStdString();
    // After the closing, the employee's record holds the balance 2:00 - 0:30 = 1:30, situation "C"
    // and the last day of the closed month.
    const auto arquivo =
        banco->consulta("ARQUIVO", "SELECT SALDOATUAL, SITUACAO, DATAULTIMOSALDO FROM ARQUIVO");
    ASSERT_TRUE(arquivo.ok());
    EXPECT_EQ(arquivo->first().texto("SALDOATUAL"), "001:30");
    EXPECT_EQ(arquivo->first().texto("SITUACAO"), "C");
    EXPECT_EQ(arquivo->first().data("DATAULTIMOSALDO"), QDate(2026, 3, 31));

    // Closing the same month twice is a refusal (exit 1), not misuse of options.
    const Execucao deNovo = executar(dir, {"banco-horas", "fechar", "--empresa", "001", "--mes", "03/2026"});
    EXPECT_EQ(deNovo.saida, 1);
    EXPECT_TRUE(deNovo.erros.contains("O mês 03/2026 do banco de horas já está fechado."))
        << deNovo.erros.toStdString();
    const Execucao noFechado =
        executar(dir, {"banco-horas", "lancar", "--empresa", "001", "--funcionario", "00005", "--dia",
                       "11/03/2026", "--minutos", "15", "--motivo", "x"});
    // A posting dated inside a closed month is refused.
    EXPECT_EQ(noFechado.saida, 1);
}

TEST_F(BancoPelaLinhaDeComando, reabrirOMesFechado) {
    ASSERT_EQ(executar(dir, {"banco-horas", "fechar", "--empresa", "001", "--mes", "03/2026"}).saida, 0);
    const Execucao semMotivo =
        executar(dir, {"banco-horas", "reabrir", "--empresa", "001", "--mes", "03/2026"});
    // Reopening needs --motivo. Leaving it out is misuse of options (exit 2).
    EXPECT_EQ(semMotivo.saida, 2);
    const Execucao reaberto = executar(dir, {"banco-horas", "reabrir", "--empresa", "001", "--mes", "03/2026",
                                             "--motivo", "Ponto corrigido"});
    ASSERT_EQ(reaberto.saida, 0) << reaberto.erros.toStdString();
    EXPECT_EQ(reaberto.texto, "00005\tmês 03/2026 reaberto\n");
    // Reopening empties BHORAS.
    EXPECT_TRUE(banco->consulta("BHORAS", "SELECT * FROM BHORAS")->isEmpty());
    // Reopening writes one audit row of type "R". Its reason is prefixed with the month it
    // reopened.
    const auto trilha = banco->consulta("TRATAMENTOS", "SELECT TIPO, MOTIVO FROM TRATAMENTOS");
    ASSERT_EQ(trilha->size(), 1);
    EXPECT_EQ(trilha->first().texto("TIPO"), "R");
    EXPECT_EQ(trilha->first().texto("MOTIVO"), "Banco de horas 03/2026: Ponto corrigido");
    const Execucao deNovo = executar(dir, {"banco-horas", "reabrir", "--empresa", "001", "--mes", "03/2026",
                                           "--motivo", "Ponto corrigido"});
    // A month that is not closed cannot be reopened.
    EXPECT_EQ(deNovo.saida, 1);
    EXPECT_TRUE(deNovo.erros.contains("O mês 03/2026 do banco de horas não está fechado."))
        << deNovo.erros.toStdString();
}

TEST_F(BancoPelaLinhaDeComando, exportacaoPagaSoOQueOBancoNaoCompensou) {
    // MARIA's 2:00 of overtime on 02/03 (band 1 1:00, band 2 1:00) go to the bank; 0:30 is taken on 10/03
    // from band 1; the closing with BANCOZERAR pays what is left: band 1 0:30, band 2 1:00. The file pays
    // no band of 02/03 again.
    ASSERT_TRUE(banco->executa("PARAMETR", "UPDATE PARAMETR SET BANCOZERAR = :sim", {{"sim", true}}).ok());
    // The export layout is stored in the program's database, not the company's.
    auto programa =
        cronvel::storage::Banco::abrir(dir.path() + "/programa", cronvel::storage::Lugar::Programa);
    ASSERT_TRUE(programa.ok()) << programa.erro().toStdString();
    cronvel::intake::LayoutExportacao l;
    l.matriTam = 5;
    l.nomeTam = 5;
    l.separador = ":";
    l.casasInteiro = 3;
    l.preenchimento = "0";
    // The mask is stored as given.
    l.mascara = "1;2;7;8";
    using cronvel::intake::eventoBancoPago;
    using cronvel::intake::eventoFaixa;
    // Codes are set for extras and for bands 1 and 2, both as worked and as paid from the bank.
    // Only the paid-from-bank codes may show in the file.
    l.eventos[cronvel::intake::eventoExtras] = {true, "003", ""};
    l.eventos[eventoFaixa(false, 1, 1)] = {true, "010", ""};
    l.eventos[eventoFaixa(false, 1, 2)] = {true, "011", ""};
    l.eventos[eventoBancoPago(false, 1, 1)] = {true, "101", ""};
    l.eventos[eventoBancoPago(false, 1, 2)] = {true, "102", ""};
    ASSERT_TRUE(cronvel::intake::gravarLayoutExportacao(*programa.valor(), l).ok());
    // Releases this test's hold on the program database before the program runs.
    programa.valor().reset();

    ASSERT_EQ(executar(dir, {"banco-horas", "lancar", "--empresa", "001", "--funcionario", "00005", "--dia",
                             "10/03/2026", "--minutos", "-30", "--motivo", "Saída"})
                  .saida,
              0);
    const Execucao fechado = executar(dir, {"banco-horas", "fechar", "--empresa", "001", "--mes", "03/2026"});
    ASSERT_EQ(fechado.saida, 0) << fechado.erros.toStdString();
    const QString arquivo = dir.filePath("FOLHA.TXT");
    const Execucao exportado = executar(dir, {"exportar", "--empresa", "001", "--inicio", "01/03/2026",
                                              "--fim", "31/03/2026", "--arquivo", arquivo});
    ASSERT_EQ(exportado.saida, 0) << exportado.erros.toStdString();
    QFile lido(arquivo);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    // Each line is "employee;name;code;hours" with CRLF endings. Band 1 pays 1:00 - 0:30 = 0:30
    // and band 2 pays 1:00, and no worked-band code appears for 02/03.
    EXPECT_EQ(lido.readAll(), QByteArray("00005;MARIA;101;000:30\r\n"
                                         "00005;MARIA;102;001:00\r\n"));
}

TEST_F(BancoPelaLinhaDeComando, relatoriosAnaliticoETotalEmPdfECsv) {
    ASSERT_EQ(executar(dir, {"banco-horas", "lancar", "--empresa", "001", "--funcionario", "00005", "--dia",
                             "10/03/2026", "--minutos", "-30", "--motivo", "Saída; banco"})
                  .saida,
              0);
    const QString espelho = dir.filePath("espelho.pdf");
    ASSERT_EQ(executar(dir, {"relatorio", "espelho", "--empresa", "001", "--inicio", "01/03/2026", "--fim",
                             "31/03/2026", "--pdf", espelho})
                  .saida,
              0)
        << "the report run credits Monday's 2:00";
    // Running the timesheet report credits Monday's 2:00 into the bank before the bank reports
    // below are produced.
    const QString textoEspelho = cronvel::teste::textoDoPdf(espelho);
    for (const char* esperado :
         {"BH - Banco de horas: saldo anterior 000:00", "BH - Créditos no período 002:00",
          "BH - Débitos no período 000:30", "BH - Saldo do banco de horas 001:30"}) {
        SCOPED_TRACE(esperado);
        EXPECT_TRUE(textoEspelho.contains(QString::fromUtf8(esperado))) << textoEspelho.toStdString();
    }
    const QString pdf = dir.filePath("analitico.pdf");
    const QString csv = dir.filePath("analitico.csv");
    const Execucao analitico =
        executar(dir, {"relatorio", "banco-analitico", "--empresa", "001", "--inicio", "01/03/2026", "--fim",
                       "31/03/2026", "--pdf", pdf, "--csv", csv});
    ASSERT_EQ(analitico.saida, 0) << analitico.erros.toStdString();
    const QString texto = cronvel::teste::textoDoPdf(pdf);
    for (const char* esperado :
         {"Banco de horas - Analítico", "Período: 01/03/2026 a 31/03/2026", "00005 - MARIA", "Saldo anterior",
          "02/03/2026 002:00", "10/03/2026 - - -000:30 - - - 001:30 Saída; banco", "Saldo final"}) {
        SCOPED_TRACE(esperado);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << texto.toStdString();
    }
    QFile arquivo(csv);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // The header and one line per movement, opening with the previous balance. The semicolon in
    // the reason comes out as a comma, so every line keeps twelve fields.
    EXPECT_EQ(
        QString::fromUtf8(arquivo.readAll()),
        "Matricula;Nome;Data;Credito;Debito;Ajuste;Folga;Vencido;Pago;Descontado;Saldo;Motivo\n"
        "00005;MARIA;;;;;;;;;000:00;Saldo anterior\n"
        "00005;MARIA;02/03/2026;002:00;000:00;000:00;000:00;000:00;000:00;000:00;002:00;\n"
        "00005;MARIA;10/03/2026;000:00;000:00;-000:30;000:00;000:00;000:00;000:00;001:30;Saída, banco\n");

    const QString pdfTotal = dir.filePath("total.pdf");
    const Execucao total = executar(dir, {"relatorio", "banco-total", "--empresa", "001", "--inicio",
                                          "01/03/2026", "--fim", "31/03/2026", "--pdf", pdfTotal});
    ASSERT_EQ(total.saida, 0) << total.erros.toStdString();
    const QString textoTotal = cronvel::teste::textoDoPdf(pdfTotal);
    for (const char* esperado :
         {"Banco de horas - Total geral", "MARIA 00005 000:00 002:00 000:30 001:30 Credor",
          "Total da empresa 000:00 002:00 000:30 001:30"}) {
        SCOPED_TRACE(esperado);
        EXPECT_TRUE(textoTotal.contains(QString::fromUtf8(esperado))) << textoTotal.toStdString();
    }
    // With neither --pdf nor --csv, the total report writes its CSV to standard output.
    const Execucao csvNaSaida = executar(dir, {"relatorio", "banco-total", "--empresa", "001", "--inicio",
                                               "01/03/2026", "--fim", "31/03/2026"});
    ASSERT_EQ(csvNaSaida.saida, 0);
    // The total line holds previous balance 0:00, credits 2:00, debits 0:30 and balance 1:30, with
    // situation "C".
    EXPECT_EQ(csvNaSaida.texto, "Matricula;Nome;SaldoAnterior;Creditos;Debitos;Saldo;Situacao\n"
                                "00005;MARIA;000:00;002:00;000:30;001:30;C\n");
}

TEST_F(BancoPelaLinhaDeComando, usoIncorretoERecusas) {
    const struct {
        QStringList args;
        int saida;
        const char* mensagem;
    } casos[] = {
        {{"banco-horas", "fechar", "--empresa", "001", "--mes", "3/2026"}, 2, "--mes MM/AAAA"},
        {{"banco-horas", "lancar", "--empresa", "001", "--funcionario", "00005", "--dia", "10/03/2026",
          "--minutos", "meia"},
         2,
         "--minutos"},
        {{"banco-horas", "lancar", "--empresa", "001", "--funcionario", "00005", "--dia", "10/03/2026",
          "--minutos", "30"},
         1,
         "Informe o motivo do lançamento."},
        {{"banco-horas", "folga", "--empresa", "001", "--funcionario", "00099", "--dia", "10/03/2026",
          "--minutos", "480"},
         1,
         "Funcionário 00099 não encontrado."},
    };
    // The joined arguments label each case in a failure message.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Execucao e = executar(dir, c.args);
        EXPECT_EQ(e.saida, c.saida);
        EXPECT_TRUE(e.erros.contains(QString::fromUtf8(c.mensagem))) << e.erros.toStdString();
    }
    // None of the refused commands may have written a bank entry.
    EXPECT_TRUE(banco->consulta("DIABANCO", "SELECT * FROM DIABANCO")->isEmpty());
}

} // namespace
