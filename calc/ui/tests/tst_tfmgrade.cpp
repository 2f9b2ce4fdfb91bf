/*
 * Tests the grid report window TfmGrade in both of its kinds, against a temporary company that is
 * seeded once with one schedule, two active employees and a single punch. Each test builds its own
 * DialogoRoteiro and window. definirSaida installs a callback that receives the finished
 * relatorios::Documento, so its title, orientation and detail bands can be checked without showing
 * anything. The tests cover the defaults for each kind, the rows and progress counts of a
 * generated report, the page orientation chosen by the print buttons, and the refusal of a period
 * longer than 30 days.
 */
#include "calc/ui/grupofuncionarios.h"
#include "calc/ui/tfmgrade.h"
#include "core/dialogoroteiro.h"
#include "core/ui/campomascarado.h"
#include "testsupport/empresatemporaria.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace cronvel;

// empresa is created once in initTestCase and shared by every test function, so no test may change
// its rows without breaking the expectations of the others.
class TstGrade : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Both employees, BRUNO 00001 and ANA 00002, use schedule "001". Only BRUNO has a punch,
        // on 02/03/2026, and that is why his Monday cell shows "." while ANA's shows "F".
        empresa = std::make_unique<teste::EmpresaTemporaria>("PADARIA CENTRAL");
        QVERIFY(empresa->valido());
        auto& b = *empresa->banco();
        QVERIFY(b.inserir("HORATRAB", calc::horarioPadrao("001")).ok());
        QVERIFY(b.inserir("ARQUIVO", {{"NOM_USER", "BRUNO LIMA"},
                                      {"DES_DOCTO", "00001"},
                                      {"FAIXAHORARIO", "001"},
                                      {"ATIVO", true}})
                    .ok());
        QVERIFY(b.inserir("ARQUIVO", {{"NOM_USER", "ANA COSTA"},
                                      {"DES_DOCTO", "00002"},
                                      {"FAIXAHORARIO", "001"},
                                      {"ATIVO", true}})
                    .ok());
        // Monday 02/03/2026 punched by BRUNO only.
        QVERIFY(b.inserir("PONTOS",
                          {{"MATRICULA", "00001"}, {"DIA", QDate(2026, 3, 2)}, {"HORABATIDA", "08:00"}})
                    .ok());
    }
    void cleanupTestCase() { empresa.reset(); }

    void padroesDasDuasLegendas() {
        // Each case pairs a grid kind with its window title and the eight day boxes expected to be
        // ticked by default. Presencas ticks Monday to Friday only. Revezamento ticks all eight,
        // Feriado included.
        const struct {
            calc::TipoGrade tipo;
            const char* legenda;
            bool dias[8]; // Domingo .. Sábado, Feriado
        } casos[] = {
            {calc::TipoGrade::Presencas,
             "Presenças e faltas",
             {false, true, true, true, true, true, false, false}},
            {calc::TipoGrade::Revezamento,
             "Escala de revezamento",
             {true, true, true, true, true, true, true, true}},
        };
        for (const auto& caso : casos) {
            DialogoRoteiro dialogo;
            TfmGrade janela(empresa->sessao(), dialogo, caso.tipo);
            QCOMPARE(janela.windowTitle(), QString::fromUtf8(caso.legenda));
            // The failure message is the box's own text, so a wrong default names the day.
            for (int i = 0; i < 8; ++i)
                QVERIFY2(janela.dia(i)->isChecked() == caso.dias[i], qPrintable(janela.dia(i)->text()));
            QCOMPARE(janela.dia(0)->text(), QString("Domingo"));
            QCOMPARE(janela.dia(7)->text(), QString("Feriado"));
            QVERIFY(janela.marcarFolga()->isChecked());
            QVERIFY(!janela.marcarTrabalho()->isChecked());
            QVERIFY(janela.impressaoPaisagem()->isChecked());
            QVERIFY(!janela.impressaoRetrato()->isChecked());
            // The default period is relative to today, from 30 days back to today, so the test
            // does not depend on a fixed date.
            QCOMPARE(janela.campoInicio()->data(), QDate::currentDate().addDays(-30));
            QCOMPARE(janela.campoFim()->data(), QDate::currentDate());
            QVERIFY(janela.funcionarios()->multiSelecao()->isHidden());
            // Item 5 of the employee filter's kind combo must be the schedule filter.
            QCOMPARE(janela.funcionarios()->tipoFiltro()->itemText(5), QString("Horário"));
            QCOMPARE(janela.botaoRelatorio()->text(), QString("R&elatório"));
        }
    }

    void relatorioPelaSaida() {
        DialogoRoteiro dialogo;
        TfmGrade janela(empresa->sessao(), dialogo, calc::TipoGrade::Presencas);
        QList<QStringList> linhas;
        QString titulo;
        // Only the first five texts of each detail band are kept: name, employee number and the
        // three reported days.
        janela.definirSaida([&](const relatorios::Documento& doc) {
            titulo = doc.titulo;
            for (const auto& f : doc.faixas(relatorios::Faixa::Tipo::Detalhe))
                linhas << f.textos().mid(0, 5);
        });
        janela.campoInicio()->definirData(QDate(2026, 3, 1));
        janela.campoFim()->definirData(QDate(2026, 3, 4));
        // Ordering by employee number puts 00001 (BRUNO) before 00002 (ANA), which matches the
        // expected row order.
        janela.funcionarios()->ordemMatricula()->setChecked(true);
        // The report is started through the button's click, not through gerar(), so the button's
        // wiring is covered too.
        janela.botaoRelatorio()->click();
        QCOMPARE(titulo, QString("Presenças e faltas analítico"));
        // Sunday 01 unticked, Monday 02, Tuesday 03; 04 is the end and is left out.
        QCOMPARE(linhas, (QList<QStringList>{{"BRUNO LIMA", "00001", ".", ".", "F"},
                                             {"ANA COSTA", "00002", ".", "F", "F"}}));
        // Both value and maximum are 6: two employees times the three reported days, 01 to 03.
        QCOMPARE(janela.barraProgresso()->value(), 2 * 3);
        QCOMPARE(janela.barraProgresso()->maximum(), 2 * 3);
        // A successful run leaves no message in the dialog script.
        QVERIFY(dialogo.mensagens().isEmpty());

        // The rotation grid marking working days of one chosen employee.
        TfmGrade escala(empresa->sessao(), dialogo, calc::TipoGrade::Revezamento);
        escala.definirSaida([&](const relatorios::Documento& doc) {
            titulo = doc.titulo;
            // linhas still holds the first report's rows, so it is cleared before the second
            // report fills it.
            linhas.clear();
            for (const auto& f : doc.faixas(relatorios::Faixa::Tipo::Detalhe))
                linhas << f.textos().mid(0, 5);
        });
        escala.campoInicio()->definirData(QDate(2026, 3, 1));
        escala.campoFim()->definirData(QDate(2026, 3, 4));
        // With one employee chosen, only ANA's row is expected.
        escala.funcionarios()->escolherFuncionario("00002", "ANA COSTA");
        // Marking working days instead of days off gives a blank cell on 01 and "X" on 02 and 03.
        escala.marcarTrabalho()->setChecked(true);
        QVERIFY(escala.gerar());
        // The document title is capitalised differently from the window title "Escala de
        // revezamento".
        QCOMPARE(titulo, QString("Escala de Revezamento"));
        QCOMPARE(linhas, (QList<QStringList>{{"ANA COSTA", "00002", "", "X", "X"}}));
    }

    void impressaoEscolheAOrientacaoDaFolha() {
        const struct {
            bool retrato;
            relatorios::Orientacao esperada;
        } casos[] = {{false, relatorios::Orientacao::Paisagem}, {true, relatorios::Orientacao::Retrato}};
        for (const auto& c : casos) {
            DialogoRoteiro dialogo;
            TfmGrade janela(empresa->sessao(), dialogo, calc::TipoGrade::Presencas);
            std::optional<relatorios::Documento> documento;
            janela.definirSaida([&](const relatorios::Documento& doc) { documento = doc; });
            janela.campoInicio()->definirData(QDate(2026, 3, 1));
            janela.campoFim()->definirData(QDate(2026, 3, 4));
            (c.retrato ? janela.impressaoRetrato() : janela.impressaoPaisagem())->setChecked(true);
            QVERIFY(janela.gerar());
            QVERIFY(documento.has_value());
            QVERIFY(documento->orientacao == c.esperada);
            // The orientation does not change the rows: the same two employees give two detail
            // bands.
            QCOMPARE(documento->faixas(relatorios::Faixa::Tipo::Detalhe).size(), 2); // the same two employees
        }
    }

    // 01/03 to 01/04 is 31 days, which is over the 30-day limit.
    void periodoLongoNaoGeraNada() {
        DialogoRoteiro dialogo;
        TfmGrade janela(empresa->sessao(), dialogo, calc::TipoGrade::Revezamento);
        bool gerou = false;
        janela.definirSaida([&](const relatorios::Documento&) { gerou = true; });
        janela.campoInicio()->definirData(QDate(2026, 3, 1));
        janela.campoFim()->definirData(QDate(2026, 4, 1));
        QVERIFY(!janela.gerar());
        QVERIFY(!gerou);
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Aviso), QStringList{"Período superior a 30 dias!"});
        // After the refusal the report button stays enabled, so the period can be corrected and
        // the report run again.
        QVERIFY(janela.botaoRelatorio()->isEnabled());
    }

private:
    std::unique_ptr<teste::EmpresaTemporaria> empresa;
};

QTEST_MAIN(TstGrade)
#include "tst_tfmgrade.moc"
