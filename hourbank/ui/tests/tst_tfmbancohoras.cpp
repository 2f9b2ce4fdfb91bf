/*
 * GUI tests for the hour bank window and its report window, driven through their widgets on a
 * temporary company database. init builds the company afresh before each test and cleanup drops
 * it, so every test starts from the same data. The scripted dialog answers the confirmations and
 * text prompts queued before a click and records the messages shown, by type. Each test clicks
 * buttons with QTest, then checks the window's tables and the rows written to BHORAS, DIABANCO or
 * EXTRAUTO.
 */
#include "hourbank/ui/tfmbancohoras.h"

#include "calc/horarios.h"
#include "calc/parametros.h"
#include "core/dialogoroteiro.h"
#include "core/ui/campomascarado.h"
#include "reports/documento.h"
#include "testsupport/empresatemporaria.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace cronvel;
using storage::Registro;

namespace {
// Builds QStrings from UTF-8 literals, which the accented messages compared below need.
QString s(const char* t) {
    return QString::fromUtf8(t);
}
} // namespace

/// A company whose parameter set "001" has the bank on (type 1 widths 01:00, 01:00, 99:00, every band at
/// 100%); LUIZA 00007 under it stays until 19:00 on Monday 02/03/2020, ANA 00008 has a set without bank.
class TstTfmBancoHoras : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::EmpresaTemporaria> empresa;

private slots:
    void init() {
        empresa = std::make_unique<teste::EmpresaTemporaria>();
        QVERIFY(empresa->valido());
        auto banco = empresa->banco();
        Registro horario = calc::horarioPadrao(s("001"));
        // Same weekday schedule Monday to Friday: 08:00 to 12:00 and 13:00 to 17:00.
        for (int dia = calc::Segunda; dia <= calc::Sexta; ++dia) {
            const char* marcas[4] = {"08:00", "12:00", "13:00", "17:00"};
            for (int i = 0; i < 4; ++i)
                horario.define(calc::campoMarcaDia(dia, i), s(marcas[i]));
        }
        QVERIFY(banco->inserir(s("HORATRAB"), horario).ok());
        Registro p = calc::parametrosPadrao(s("001"));
        // With one-hour band widths, LUIZA's 2 hours over on 02/03/2020 fall as 60 minutes in band
        // 1 and 60 in band 2.
        p.define(s("EXTRATIPO1F1"), s("01:00"));
        p.define(s("EXTRATIPO1F2"), s("01:00"));
        p.define(s("EXTRATIPO1F3"), s("99:00"));
        p.define(s("BANCOHORAS"), true);
        QVERIFY(banco->inserir(s("PARAMETR"), p).ok());
        // Set 002 keeps the defaults, leaving ANA outside any bank rule.
        QVERIFY(banco->inserir(s("PARAMETR"), calc::parametrosPadrao(s("002"))).ok());
        for (const auto& [nome, matricula, parametro] :
             {std::tuple{"LUIZA", "00007", "001"}, std::tuple{"ANA", "00008", "002"}})
            QVERIFY(banco
                        ->inserir(s("ARQUIVO"), Registro{{s("NOM_USER"), s(nome)},
                                                         {s("DES_DOCTO"), s(matricula)},
                                                         {s("FAIXAHORARIO"), s("001")},
                                                         {s("PARAMETRO"), s(parametro)},
                                                         {s("ATIVO"), true}})
                        .ok());
        // Four punches for one day, 08:00 to 12:00 and 13:00 to 19:00.
        for (const char* hora : {"08:00", "12:00", "13:00", "19:00"})
            QVERIFY(banco
                        ->inserir(s("PONTOS"), Registro{{s("MATRICULA"), s("00007")},
                                                        {s("DIA"), QDate(2020, 3, 2)},
                                                        {s("HORABATIDA"), s(hora)}})
                        .ok());
    }

    // Deleting the company here keeps one test's writes out of the next.
    void cleanup() { empresa.reset(); }

    void lancamentosEFechamentoPelaJanela() {
        DialogoRoteiro dialogo;
        TfmBancoHoras janela(empresa->sessao(), dialogo);
        QCOMPARE(janela.funcionario()->count(), 1); // only the employee under a bank rule
        QCOMPARE(janela.funcionario()->currentData().toString(), s("00007"));

        // Moves to 10/03/2020 with −0:30; the first click has no reason and is refused with a
        // warning, the second records the adjustment as one row.
        janela.dia()->definirData(QDate(2020, 3, 10));
        janela.minutos()->setText(s("-0:30"));
        QTest::mouseClick(janela.botaoAjuste(), Qt::LeftButton);
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Aviso),
                 QStringList{s("Informe o motivo do lançamento.")});
        janela.motivo()->setText(s("Consulta médica"));
        QTest::mouseClick(janela.botaoAjuste(), Qt::LeftButton);
        QCOMPARE(janela.movimentos()->rowCount(), 1);
        // Column 3 shows the signed adjustment and column 8 its reason.
        QCOMPARE(janela.movimentos()->item(0, 3)->text(), s("-000:30"));
        QCOMPARE(janela.movimentos()->item(0, 8)->text(), s("Consulta médica"));

        janela.mes()->setText(s("03/2020"));
        // Closing asks for confirmation, answered yes in advance.
        dialogo.responder(true);
        QTest::mouseClick(janela.botaoFechar(), Qt::LeftButton);
        QVERIFY2(dialogo.erros().isEmpty(), qPrintable(dialogo.erros().join('\n')));
        QVERIFY(dialogo.textos(DialogoRoteiro::Tipo::Informacao)
                    .contains(s("Mês 03/2020 do banco de horas fechado para 1 funcionário(s).")));
        // The closing computed March: Monday's 2:00 before the adjustment; the 1:30 left expired on
        // 02/09/2020.
        QCOMPARE(janela.movimentos()->rowCount(), 3);
        // Monday's 2:00 credit, minus 0:30 on 10/03, leaves 1:30, which expires six months after
        // 02/03 on 02/09/2020 and brings the balance to 0; column 1 is credit, 5 expired minutes,
        // 7 balance.
        QCOMPARE(janela.movimentos()->item(0, 1)->text(), s("002:00"));
        QCOMPARE(janela.movimentos()->item(1, 7)->text(), s("001:30"));
        QCOMPARE(janela.movimentos()->item(2, 0)->text(), s("02/09/2020"));
        QCOMPARE(janela.movimentos()->item(2, 5)->text(), s("001:30"));
        QCOMPARE(janela.movimentos()->item(2, 7)->text(), s("000:00"));
        // Closing writes one BHORAS row holding the March balance of 1:30.
        const auto bhoras = empresa->banco()->consulta(s("BHORAS"), s("SELECT * FROM BHORAS"));
        QCOMPARE(bhoras->size(), 1);
        QCOMPARE(bhoras->first().texto(s("SALDO")), s("001:30"));

        // A date of the closed month is refused.
        janela.dia()->definirData(QDate(2020, 3, 20));
        janela.minutos()->setText(s("480"));
        QTest::mouseClick(janela.botaoFolga(), Qt::LeftButton);
        QVERIFY(dialogo.textos(DialogoRoteiro::Tipo::Aviso)
                    .contains(s("O mês 03/2020 do banco de horas já está fechado.")));

        // Reopened with its reason (a cancelled reason changes nothing): the expiry the closing settled
        // goes, and the month takes movements again.
        QVERIFY(janela.botaoReabrir()->isEnabled());
        // A cancelled reason prompt leaves the month closed, so BHORAS still holds its row.
        dialogo.digitar(std::nullopt);
        QTest::mouseClick(janela.botaoReabrir(), Qt::LeftButton);
        QCOMPARE(empresa->banco()->consulta(s("BHORAS"), s("SELECT * FROM BHORAS"))->size(), 1);
        dialogo.digitar(s("Atestado entregue depois"));
        QTest::mouseClick(janela.botaoReabrir(), Qt::LeftButton);
        QVERIFY2(dialogo.textos(DialogoRoteiro::Tipo::Informacao)
                     .contains(s("Mês 03/2020 do banco de horas reaberto para 1 funcionário(s).")),
                 qPrintable(dialogo.textos(DialogoRoteiro::Tipo::Aviso).join('\n')));
        // Reopening removes the BHORAS row and every DIABANCO line with expired minutes.
        QVERIFY(empresa->banco()->consulta(s("BHORAS"), s("SELECT * FROM BHORAS"))->isEmpty());
        QVERIFY(empresa->banco()
                    ->consulta(s("DIABANCO"), s("SELECT * FROM DIABANCO WHERE VENCIDO <> 0"))
                    ->isEmpty());
        // The same day off is now accepted without a new warning, so the warning count stays the
        // same.
        const int avisos = int(dialogo.textos(DialogoRoteiro::Tipo::Aviso).size());
        QTest::mouseClick(janela.botaoFolga(), Qt::LeftButton);
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Aviso).size(), avisos);
        // The day off takes the 1:30 left: nothing expires any more.
        QCOMPARE(janela.movimentos()->rowCount(), 3);
        // The third row is now the day off on 20/03 and the expiry row is gone.
        QCOMPARE(janela.movimentos()->item(2, 0)->text(), s("20/03/2020"));
    }

    void extrasAutorizadasListadasERemovidas() {
        DialogoRoteiro dialogo;
        TfmBancoHoras janela(empresa->sessao(), dialogo);
        QCOMPARE(janela.extrasAutorizadas()->rowCount(), 0);
        // Two authorisations entered through the day, minutes and reason fields; the list shows
        // date, hours and reason in columns 0 to 2.
        for (const auto& [dia, horas] : {std::pair{2, "01:30"}, std::pair{3, "00:45"}}) {
            janela.dia()->definirData(QDate(2020, 3, dia));
            janela.minutos()->setText(s(horas));
            janela.motivo()->setText(s("Inventário"));
            QTest::mouseClick(janela.botaoAutorizar(), Qt::LeftButton);
        }
        QTableWidget* lista = janela.extrasAutorizadas();
        QCOMPARE(lista->rowCount(), 2);
        QCOMPARE(lista->item(0, 0)->text(), s("02/03/2020"));
        QCOMPARE(lista->item(0, 1)->text(), s("01:30"));
        QCOMPARE(lista->item(1, 2)->text(), s("Inventário"));

        // Nothing chosen: a warning; chosen and confirmed: the row goes (a "no" keeps it).
        lista->setCurrentCell(-1, -1);
        QTest::mouseClick(janela.botaoRemoverAutorizacao(), Qt::LeftButton);
        QVERIFY(dialogo.textos(DialogoRoteiro::Tipo::Aviso)
                    .contains(s("Escolha na lista a autorização a remover.")));
        lista->setCurrentCell(0, 0);
        dialogo.responder(false);
        QTest::mouseClick(janela.botaoRemoverAutorizacao(), Qt::LeftButton);
        QCOMPARE(lista->rowCount(), 2);
        lista->setCurrentCell(0, 0);
        dialogo.responder(true);
        QTest::mouseClick(janela.botaoRemoverAutorizacao(), Qt::LeftButton);
        QCOMPARE(lista->rowCount(), 1);
        QCOMPARE(lista->item(0, 0)->text(), s("03/03/2020"));
        // Only the 03/03 authorisation is still stored.
        const auto extrauto = empresa->banco()->consulta(s("EXTRAUTO"), s("SELECT DATA FROM EXTRAUTO"));
        QCOMPARE(extrauto->size(), 1);
        QCOMPARE(extrauto->first().data(s("DATA")), QDate(2020, 3, 3));
    }

    void relatoriosComPreviaECsv() {
        // A credit of 120 minutes on 02/03 is seeded straight into DIABANCO, and each report is
        // then run in analytic and total form.
        QVERIFY(empresa->banco()
                    ->inserir(s("DIABANCO"), Registro{{s("MATRICULA"), s("00007")},
                                                      {s("DATA"), QDate(2020, 3, 2)},
                                                      {s("CREDITO"), 120}})
                    .ok());
        for (bool analitico : {true, false}) {
            DialogoRoteiro dialogo;
            TfmRelBancoHoras janela(empresa->sessao(), dialogo, analitico);
            QCOMPARE(janela.funcionario()->count(), 2); // "Todos os funcionários" and LUIZA
            janela.campoInicio()->definirData(QDate(2020, 3, 1));
            janela.campoFim()->definirData(QDate(2020, 3, 31));
            QList<relatorios::Documento> saidas;
            // The output callback collects each emitted document so their count and title can be
            // checked.
            janela.definirSaida([&](const relatorios::Documento& doc) { saidas << doc; });
            QVERIFY(janela.emitir());
            QCOMPARE(saidas.size(), 1);
            QCOMPARE(saidas.first().titulo,
                     analitico ? s("Banco de horas - Analítico") : s("Banco de horas - Total geral"));
            QTemporaryDir dir;
            const QString csv = dir.filePath(s("banco.csv"));
            QVERIFY(janela.gravarCsv(csv));
            QFile arquivo(csv);
            QVERIFY(arquivo.open(QIODevice::ReadOnly));
            const QString texto = QString::fromUtf8(arquivo.readAll());
            // The analytic CSV shows the 02/03 line with its date and 2:00; the total form has no
            // date, with 000:00 before 002:00.
            QVERIFY2(texto.contains(analitico ? s("00007;LUIZA;02/03/2020;002:00")
                                              : s("00007;LUIZA;000:00;002:00")),
                     qPrintable(texto));

            // An end before the start makes emitir fail with that single warning.
            janela.campoFim()->definirData(QDate(2020, 2, 1));
            QVERIFY(!janela.emitir());
            QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Aviso),
                     QStringList{s("Período final menor que período inicial!")});
        }
    }
};

// QTEST_MAIN supplies main with an application object, which these widget tests need.
QTEST_MAIN(TstTfmBancoHoras)
#include "tst_tfmbancohoras.moc"
