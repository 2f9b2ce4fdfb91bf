/*
 * Qt Test cases that drive the parameters and work-schedule windows against a freshly created
 * company database. Each test makes its own temporary program folder and company. It uses a
 * DialogoRoteiro in place of real message boxes, so answers are scripted and the shown questions
 * and errors can be checked. Records go through the window's navigator: incluir starts a new one
 * and gravar writes it. Results are read back either raw through Registro or parsed by
 * calc::lerParametros and calc::lerLarguraFaixa, so the tests cover both what the form accepts and
 * how the computation reads it.
 */
#include "calc/parametros.h"
#include "calc/ui/tfmhorarios.h"
#include "calc/ui/tfmparametros.h"
#include "core/dialogoroteiro.h"
#include "core/pastaprograma.h"
#include "core/ui/barranavegacao.h"
#include "core/ui/campomascarado.h"
#include "testsupport/programatemporario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using namespace cronvel;
using storage::Registro;

class TstJanelasCalc : public QObject {
    Q_OBJECT

    std::shared_ptr<storage::Banco> empresaNova(teste::ProgramaTemporario& programa) {
        // Creates a company in the temporary program and opens its database; .valor() takes for
        // granted that the open succeeded.
        const QString codigo = programa.criarEmpresa(QStringLiteral("JANELAS LTDA"));
        return storage::Banco::abrir(pasta::empresa(programa.pasta(), codigo), storage::Lugar::Empresa).valor();
    }
    int contar(storage::Banco& banco, const QString& tabela) {
        // Counts rows by selecting them all; the -> dereference takes for granted that the query
        // succeeded.
        return int(banco.consulta(tabela, QStringLiteral("SELECT * FROM %1").arg(tabela))->size());
    }

private slots:
    void parametrosNovoPreencheLacunaComPadroes() {
        teste::ProgramaTemporario programa;
        auto banco = empresaNova(programa);
        // Codes 001, 002 and 004 leave a gap, so the new record is expected to take the first free
        // code, 003, rather than 005.
        for (const char* c : {"001", "002", "004"})
            QVERIFY(banco->inserir(QStringLiteral("PARAMETR"), {{QStringLiteral("CODIGO"), QString::fromLatin1(c)}}).ok());
        DialogoRoteiro dialogo;
        TfmParametros janela(banco, dialogo);
        QVERIFY(janela.navegador()->incluir());
        QCOMPARE(janela.campo(QStringLiteral("CODIGO"))->text(), QStringLiteral("003"));
        // A new record comes filled with the default values, here a tolerance of 10 and a width of
        // 06:00.
        QCOMPARE(janela.campo(QStringLiteral("TOLERA_FALTA"))->text(), QStringLiteral("10"));
        QCOMPARE(janela.campo(QStringLiteral("QTD_HORAS_FIM"))->text(), QStringLiteral("06:00"));
        QVERIFY(janela.navegador()->gravar());
        // Three seeded rows plus the new one.
        QCOMPARE(contar(*banco, QStringLiteral("PARAMETR")), 4);
    }

    void acumuloSemanalOuMensalDesabilitaTipos2e3() {
        teste::ProgramaTemporario programa;
        auto banco = empresaNova(programa);
        DialogoRoteiro dialogo;
        TfmParametros janela(banco, dialogo);
        QVERIFY(janela.navegador()->incluir());
        // Goes through types 1 and 2 before 0, so the last pass also checks that returning to
        // daily enables the fields again.
        for (int tipo : {1, 2, 0}) {
            janela.opcaoAcumulo(tipo)->click();
            const bool diario = tipo == 0;
            // Type 2 and type 3 band fields follow the choice, while type 1 stays enabled in every
            // mode.
            QCOMPARE(janela.campo(QStringLiteral("EXTRATIPO2F1"))->isEnabled(), diario);
            QCOMPARE(janela.campo(QStringLiteral("VALOREXTNOTTIPO3F3"))->isEnabled(), diario);
            QVERIFY(janela.campo(QStringLiteral("EXTRATIPO1F1"))->isEnabled());
            // The radio choice is mirrored as its number in the TIPOACUMULOEXTRAS field.
            QCOMPARE(janela.campo(QStringLiteral("TIPOACUMULOEXTRAS"))->text(), QString::number(tipo));
        }
    }

    void grupoLegislacaoGravaAsOpcoesComDicasDasRegras() {
        teste::ProgramaTemporario programa;
        auto banco = empresaNova(programa);
        DialogoRoteiro dialogo;
        TfmParametros janela(banco, dialogo);
        QVERIFY(janela.navegador()->incluir());
        auto* reduzida = janela.findChild<QCheckBox*>(QStringLiteral("ckHORANOTURNAREDUZIDA"));
        auto* noturna = janela.findChild<QComboBox*>(QStringLiteral("cbJANELANOTURNA"));
        auto* prorroga = janela.findChild<QCheckBox*>(QStringLiteral("ckPRORROGANOTURNO"));
        QVERIFY(reduzida && noturna && prorroga);
        // A new set starts with the legal options off, the first night window, and tolerances of 0
        // and 10.
        QVERIFY(!prorroga->isChecked());
        QVERIFY(!reduzida->isChecked());
        QCOMPARE(noturna->currentIndex(), 0);
        QCOMPARE(janela.campo(QStringLiteral("TOLERANCIAMARCACAO"))->text(), QStringLiteral("0"));
        QCOMPARE(janela.campo(QStringLiteral("TOLERANCIADIARIA"))->text(), QStringLiteral("10"));
        // Each legal control must exist, name its rule in its tooltip and sit directly inside the
        // "Legislação" group box. The rule text also serves as the failure message.
        const struct {
            QWidget* controle;
            const char* regra;
        } dicas[] = {{reduzida, "CLT art. 73 §1º"},
                     {noturna, "Lei 5.889/73"},
                     {prorroga, "Súmula 60 TST"},
                     {janela.findChild<QCheckBox*>(QStringLiteral("ckDSR")), "Lei 605/49"},
                     {janela.findChild<QCheckBox*>(QStringLiteral("ckDSRATRASO")), "Lei 605/49"},
                     {janela.findChild<QCheckBox*>(QStringLiteral("ckDSRFERIADO")), "Lei 605/49"},
                     {janela.findChild<QCheckBox*>(QStringLiteral("ckINTERVALOMINIMO")), "CLT art. 71 §4º"},
                     {janela.findChild<QCheckBox*>(QStringLiteral("ckINTERJORNADA")), "CLT art. 66"},
                     {janela.campo(QStringLiteral("TOLERANCIAMARCACAO")), "Súmula 366 TST"},
                     {janela.campo(QStringLiteral("TOLERANCIADIARIA")), "CLT art. 58 §1º"}};
        for (const auto& dica : dicas) {
            QVERIFY2(dica.controle, dica.regra);
            // fromUtf8 because the rule strings hold non-ASCII characters such as § and º.
            QVERIFY2(dica.controle->toolTip().contains(QString::fromUtf8(dica.regra)), dica.regra);
            auto* grupo = qobject_cast<QGroupBox*>(dica.controle->parentWidget());
            QVERIFY2(grupo && grupo->title() == QStringLiteral("Legislação"), dica.regra);
        }

        reduzida->click();
        prorroga->click();
        // ckDSRATRASO is left untouched, and the read-back below expects it off.
        for (const char* nome : {"ckDSR", "ckDSRFERIADO", "ckINTERVALOMINIMO", "ckINTERJORNADA"})
            janela.findChild<QCheckBox*>(QString::fromLatin1(nome))->click();
        noturna->setCurrentIndex(2);
        // setCurrentIndex does not send activated, which Qt emits only on user interaction, so the
        // test emits it to make the window take the choice.
        emit noturna->activated(2);
        QLineEdit* marcacao = janela.campo(QStringLiteral("TOLERANCIAMARCACAO"));
        marcacao->clear();
        // The field refuses the letter, so typing 5x leaves 5.
        QTest::keyClicks(marcacao, QStringLiteral("5x"));
        QCOMPARE(marcacao->text(), QStringLiteral("5"));
        QVERIFY(janela.navegador()->gravar());
        QVERIFY(dialogo.erros().isEmpty());
        const auto linhas =
            banco->consulta(QStringLiteral("PARAMETR"), QStringLiteral("SELECT * FROM PARAMETR"));
        QCOMPARE(linhas->size(), 1);
        // Parses the row with the same reader the computation uses, so the checks cover the stored
        // encoding and not only the form.
        const auto p = calc::lerParametros(linhas->first());
        QVERIFY(p.ok());
        QVERIFY(p->horaNoturnaReduzida);
        QVERIFY(p->prorrogarNoturno);
        QVERIFY(p->dsr && p->dsrFeriado && !p->dsrAtraso);
        QVERIFY(p->intervaloMinimo && p->interjornada);
        // Index 2 of the night window combo is read back as Pecuaria.
        QVERIFY(p->janelaNoturna == calc::JanelaNoturna::Pecuaria);
        QCOMPARE(p->toleranciaMarcacao, 5);
        QCOMPARE(p->toleranciaDiaria, 10);
    }

    void grupoBancoDeHorasGravaAsRegras() {
        teste::ProgramaTemporario programa;
        auto banco = empresaNova(programa);
        DialogoRoteiro dialogo;
        TfmParametros janela(banco, dialogo);
        QVERIFY(janela.navegador()->incluir());
        auto* usar = janela.findChild<QCheckBox*>(QStringLiteral("ckBANCOHORAS"));
        auto* validade = janela.findChild<QComboBox*>(QStringLiteral("cbBANCOVALIDADE"));
        QVERIFY(usar && validade);
        // The bank also starts with validity at index 1 and the first factor at 100, checked next.
        QVERIFY2(!usar->isChecked(), "a new set starts with the bank off");
        QCOMPARE(validade->currentIndex(), 1);
        QCOMPARE(janela.campo(QStringLiteral("BANCOFATOR1F2"))->text(), QStringLiteral("100"));
        auto* grupo = qobject_cast<QGroupBox*>(usar->parentWidget());
        QVERIFY(grupo && grupo->title() == QStringLiteral("Banco de horas"));
        QVERIFY(usar->toolTip().contains(QStringLiteral("CLT art. 59")));

        usar->click();
        janela.findChild<QCheckBox*>(QStringLiteral("ckBANCOFALTA"))->click();
        validade->setCurrentIndex(2);
        emit validade->activated(2);
        QLineEdit* fator = janela.campo(QStringLiteral("BANCOFATOR1F2"));
        fator->clear();
        // The factor field takes digits only, so 150x gives 150.
        QTest::keyClicks(fator, QStringLiteral("150x"));
        QCOMPARE(fator->text(), QStringLiteral("150"));
        QLineEdit* limiteDia = janela.campo(QStringLiteral("BANCOLIMITEDIA"));
        QTest::keyClicks(limiteDia, QStringLiteral("02:00"));
        QLineEdit* limiteMes = janela.campo(QStringLiteral("BANCOLIMITEMES"));
        QTest::keyClicks(limiteMes, QStringLiteral("040:00"));
        QLineEdit* fechamento = janela.campo(QStringLiteral("BANCOFECHAMENTO"));
        fechamento->clear();
        // After 3 the field refuses the 2, so typing 32 leaves 3, while 20 is accepted below and
        // stored as 20.
        QTest::keyClicks(fechamento, QStringLiteral("32"));
        QCOMPARE(fechamento->text(), QStringLiteral("3"));
        fechamento->clear();
        QTest::keyClicks(fechamento, QStringLiteral("20"));
        QVERIFY(janela.navegador()->gravar());
        QVERIFY(dialogo.erros().isEmpty());

        const auto linhas = banco->consulta(QStringLiteral("PARAMETR"), QStringLiteral("SELECT * FROM PARAMETR"));
        QCOMPARE(linhas->size(), 1);
        const Registro& p = linhas->first();
        QVERIFY(p.flag(QStringLiteral("BANCOHORAS")));
        QVERIFY(p.flag(QStringLiteral("BANCOFALTA")));
        QVERIFY(!p.flag(QStringLiteral("BANCOATRASO")));
        // Index 2 of the validity combo is stored as 12.
        QCOMPARE(p.inteiro(QStringLiteral("BANCOVALIDADE")), 12);
        QCOMPARE(p.inteiro(QStringLiteral("BANCOFATOR1F2")), 150);
        QCOMPARE(p.texto(QStringLiteral("BANCOLIMITEDIA")), QStringLiteral("02:00"));
        QCOMPARE(p.texto(QStringLiteral("BANCOLIMITEMES")), QStringLiteral("040:00"));
        QCOMPARE(p.inteiro(QStringLiteral("BANCOFECHAMENTO")), 20);
    }

    void fecharComLinhaNovaRespondendoNaoNaoGrava() {
        teste::ProgramaTemporario programa;
        auto banco = empresaNova(programa);
        DialogoRoteiro dialogo;
        // Every scripted question is answered no, so the unsaved-changes prompt on closing
        // discards the new record.
        dialogo.responder(false);
        TfmParametros janela(banco, dialogo);
        QVERIFY(janela.navegador()->incluir());
        // reject() is the close path that asks about the record still in edition.
        janela.reject();
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Pergunta),
                 QStringList{QStringLiteral("Atenção: Dados em edição. Salvar?")});
        QCOMPARE(contar(*banco, QStringLiteral("PARAMETR")), 0);
    }

    void faixasAceitamHorasAcimaDe23EPercentuaisNumericos() {
        teste::ProgramaTemporario programa;
        auto banco = empresaNova(programa);
        DialogoRoteiro dialogo;
        TfmParametros janela(banco, dialogo);
        QVERIFY(janela.navegador()->incluir());
        // Each case types raw keys, presses Enter and compares the field. After saving, it checks
        // the stored text and, for bands, the minutes the computation reads from it.
        const struct {
            const char* regra;
            const char* campo;
            const char* digitado;
            const char* gravado;
            int minutos; ///< as the computation reads the written width; -1 for a percentage
        } casos[] = {
            {"a width above 23 hours is a day and a time", "EXTRATIPO1F1", "30:00", "30:00", 30 * 60},
            {"24 hours is exactly one day", "EXTRATIPO1F2", "24:00", "24:00", 24 * 60},
            {"a plain width", "EXTRATIPO1F3", "07:30", "07:30", 7 * 60 + 30},
            {"a third hour digit is refused", "EXTRANOTURNATIPO1F1", "123:00", "12:00", 12 * 60},
            {"minutes above 59 cannot be typed", "EXTRANOTURNATIPO1F2", "08:755", "08:55", 8 * 60 + 55},
            {"letters are refused", "EXTRATIPO2F1", "1a0:x15", "10:15", 10 * 60 + 15},
            {"hours alone are completed on Enter", "EXTRATIPO2F2", "7", "07:00", 7 * 60},
            {"one hour digit is completed on Enter", "EXTRATIPO3F3", "7:30", "07:30", 7 * 60 + 30},
            {"a percentage is up to three digits", "VALOREXTRATIPO1F1", "1500", "150", -1},
            {"a percentage has no sign nor symbol", "VALOREXTNOTTIPO2F3", "-5x0%", "50", -1},
        };
        for (const auto& c : casos) {
            QLineEdit* campo = janela.campo(QString::fromLatin1(c.campo));
            QVERIFY2(campo, c.campo);
            QTest::keyClicks(campo, QString::fromLatin1(c.digitado));
            // Enter is what completes partial entries such as 7 into 07:00.
            QTest::keyClick(campo, Qt::Key_Return);
            QVERIFY2(campo->text() == QString::fromLatin1(c.gravado), c.regra);
        }
        QVERIFY(janela.navegador()->gravar());
        QVERIFY(dialogo.erros().isEmpty());
        const auto linhas = banco->consulta(QStringLiteral("PARAMETR"), QStringLiteral("SELECT * FROM PARAMETR"));
        QCOMPARE(linhas->size(), 1);
        for (const auto& c : casos) {
            const QString gravado = linhas->first().texto(QString::fromLatin1(c.campo));
            QVERIFY2(gravado == QString::fromLatin1(c.gravado), c.regra);
            // Percentages, marked -1, are compared as text only.
            if (c.minutos >= 0)
                QVERIFY2(calc::lerLarguraFaixa(gravado) == c.minutos, c.regra);
        }
    }

    void faixaIncompletaRecusadaAoGravarSalvoSeDesabilitada() {
        teste::ProgramaTemporario programa;
        auto banco = empresaNova(programa);
        DialogoRoteiro dialogo;
        TfmParametros janela(banco, dialogo);
        QVERIFY(janela.navegador()->incluir());
        QLineEdit* tipo2 = janela.campo(QStringLiteral("EXTRANOTURNATIPO2F3"));
        QTest::keyClicks(tipo2, QStringLiteral("12:3"));
        QTest::keyClick(tipo2, Qt::Key_Return);
        // Enter does not complete 12:3, so the field keeps an incomplete width.
        QCOMPARE(tipo2->text(), QStringLiteral("12:3"));
        // The save is refused with an error naming the group and band, and nothing is written.
        QVERIFY(!janela.navegador()->gravar());
        QCOMPARE(dialogo.erros(), QStringList{QStringLiteral("Extras noturnas 2, Faixa 3: \"12:3\" não é uma quantidade "
                                                             "de horas. Informe hh:mm, por exemplo 07:30 ou 30:00.")});
        QCOMPARE(contar(*banco, QStringLiteral("PARAMETR")), 0);
        // Weekly accumulation greys the type 2 bands out: nothing there can be fixed, nor is it read.
        janela.opcaoAcumulo(1)->click();
        // The same incomplete text is still in the field but no longer blocks the save.
        QVERIFY(janela.navegador()->gravar());
        QCOMPARE(contar(*banco, QStringLiteral("PARAMETR")), 1);
    }

    void horarioAplicarHorasEValidacaoAoGravar() {
        teste::ProgramaTemporario programa;
        auto banco = empresaNova(programa);
        DialogoRoteiro dialogo;
        TfmHorarios janela(banco, dialogo);
        QVERIFY(janela.navegador()->incluir());
        // The first schedule of an empty table gets code 001.
        QCOMPARE(janela.campo(QStringLiteral("CODIGO"))->text(), QStringLiteral("001"));
        janela.campo(QStringLiteral("DESCRICAO"))->setText(QStringLiteral("MANHA"));
        janela.campo(QStringLiteral("INI1"))->setText(QStringLiteral("07:00"));
        janela.campo(QStringLiteral("FIM1"))->setText(QStringLiteral("11:00"));
        // After aplicarHoras, Monday's start and Friday's end take 07:00 and 11:00, while Sunday's
        // start stays an invalid masked value.
        janela.aplicarHoras();
        QCOMPARE(janela.campo(QStringLiteral("SEG_P1INI"))->text(), QStringLiteral("07:00"));
        QCOMPARE(janela.campo(QStringLiteral("SEX_P1FIM"))->text(), QStringLiteral("11:00"));
        QVERIFY(!static_cast<CampoMascarado*>(janela.campo(QStringLiteral("DOM_P1INI")))->valido());
        janela.campo(QStringLiteral("QUA_P2INI"))->setText(QStringLiteral("13:00"));
        // A second period that starts and ends at 13:00 makes the save fail with an error prefixed
        // by the day's name.
        janela.campo(QStringLiteral("QUA_P2FIM"))->setText(QStringLiteral("13:00"));
        QVERIFY(!janela.navegador()->gravar());
        QVERIFY(dialogo.erros().last().startsWith(QStringLiteral("Quarta: ")));
        janela.campo(QStringLiteral("QUA_P2FIM"))->setText(QStringLiteral("17:00"));
        QVERIFY(janela.navegador()->gravar());
        // Only the corrected record is written.
        QCOMPARE(contar(*banco, QStringLiteral("HORATRAB")), 1);
    }
};

QTEST_MAIN(TstJanelasCalc)
#include "tst_janelascalc.moc"
