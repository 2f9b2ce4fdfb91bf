/*
 * Exercises the register windows (the simple code and description tables, holidays, occurrences
 * and clock devices) against a temporary company database. init builds that database and a new
 * scripted dialog before each test, and cleanup drops the database, so rows and answers do not
 * leak between tests. Each test drives a window through its navigation bar (incluir, editar,
 * gravar, excluir, cancelar) and answers its questions through the scripted dialog. It then checks
 * the stored rows with linhas and reads back the texts the dialog recorded. The error counts taken
 * from the dialog show whether a failed save was reported or silent.
 */
#include "core/dialogoroteiro.h"
#include "core/ui/abafuncionarios.h"
#include "core/ui/barranavegacao.h"
#include "core/ui/campomascarado.h"
#include "core/ui/listaescolha.h"
#include "core/ui/tfmcadastrosimples.h"
#include "core/ui/tfmferiados.h"
#include "core/ui/tfmocorre.h"
#include "core/ui/tfmrelogios.h"
#include "janelamodal.h"
#include "testsupport/empresatemporaria.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace cronvel;
using cronvel::teste::EmpresaTemporaria;

class TstJanelasCadastro : public QObject {
    Q_OBJECT

    std::unique_ptr<EmpresaTemporaria> e;
    // Handed to every window by reference in place of real boxes: responder sets its next answer,
    // and the texts it was shown can be read back by type.
    DialogoRoteiro dialogo;

    /// The rows of a query as "field|field" texts.
    QStringList linhas(const QString& tabela, const QString& sql) {
        QStringList saida;
        const auto r = e->banco()->consulta(tabela, sql);
        // A failed query returns its error as the only line, so the comparison fails while showing
        // that error.
        if (!r)
            return {r.erro()};
        for (const storage::Registro& l : r.valor()) {
            QStringList campos;
            // Fields are joined in campos() order; an empty field leaves two bars together, as in
            // "001||REP-C|...".
            for (const QString& c : l.campos())
                campos << l.texto(c);
            saida << campos.join('|');
        }
        return saida;
    }

private slots:
    void init() {
        e = std::make_unique<EmpresaTemporaria>();
        QVERIFY(e->valido());
        // A fresh dialog drops the answers and texts left by the previous test.
        dialogo = DialogoRoteiro();
    }
    void cleanup() { e.reset(); }

    void cadastroSimplesDaCodigoLivreMaiusculasEExcluiComConfirmacao_data() {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("cargos") << "CARGOS"
                                << "Cargos";
        QTest::newRow("centros de custos") << "CCUSTOS"
                                           << "Centros de Custos";
        QTest::newRow("setores") << "SETORES"
                                 << "Setores";
        QTest::newRow("seções") << "SECOES"
                                << "Seções";
        QTest::newRow("departamentos") << "DEPTOS"
                                       << "Departamentos";
    }
    void cadastroSimplesDaCodigoLivreMaiusculasEExcluiComConfirmacao() {
        QFETCH(QString, tabela);
        QFETCH(QString, titulo);
        // Each row builds the same window class from cadastroSimples(tabela), sharing the scripted
        // dialog.
        TfmCadastroSimples j(e->banco(), *cadastroSimples(tabela), dialogo);
        j.show();
        QCOMPARE(j.windowTitle(), titulo);
        // The code is never typed here; the window fills it on insert.
        QVERIFY(j.campoCodigo()->isReadOnly());

        // An empty table starts at 001; the description is typed in lower case and kept in upper case.
        QVERIFY(j.navegador()->incluir());
        QCOMPARE(j.campoCodigo()->text(), QString("001"));
        QTest::keyClicks(j.campoDescricao(), "almoxarifado");
        QCOMPARE(j.campoDescricao()->text(), QString("ALMOXARIFADO"));
        QVERIFY(j.navegador()->gravar());

        // With 001 and 003 taken, the next insert fills the gap.
        QVERIFY(e->banco()->inserir(tabela, {{"CODIGO", "003"}, {"DESCRICAO", "EXPEDICAO"}}).ok());
        // atualizar rereads the table so the cursor sees row 003, inserted straight into the
        // database.
        j.cursor().atualizar();
        QVERIFY(j.navegador()->incluir());
        // With 001 and 003 taken, the lowest free number, 002, is given rather than 004.
        QCOMPARE(j.campoCodigo()->text(), QString("002"));
        // insert bypasses typing, yet the stored description is still upper case, as the rows
        // below show.
        j.campoDescricao()->insert("Produção");
        QVERIFY(j.navegador()->gravar());
        QCOMPARE(linhas(tabela, QString("SELECT CODIGO, DESCRICAO FROM %1 ORDER BY CODIGO").arg(tabela)),
                 QStringList({"001|ALMOXARIFADO", "002|PRODUÇÃO", "003|EXPEDICAO"}));

        // The deletion asks first: No keeps the row, Yes deletes it; the freed code is given again.
        QVERIFY(j.cursor().localizar({"002"}));
        // localizar moves the cursor to 002 and recarregar shows it in the form before the
        // deletion.
        j.navegador()->recarregar();
        dialogo.responder(false);
        // excluir returns false when the question is answered no.
        QVERIFY(!j.navegador()->excluir());
        dialogo.responder(true);
        QVERIFY(j.navegador()->excluir());
        // Each excluir asks once, so the same question was recorded twice.
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Pergunta), QStringList(2, "Excluir registro?"));
        QCOMPARE(linhas(tabela, QString("SELECT CODIGO FROM %1 ORDER BY CODIGO").arg(tabela)),
                 QStringList({"001", "003"}));
        QVERIFY(j.navegador()->incluir());
        QCOMPARE(j.campoCodigo()->text(), QString("002"));
        j.navegador()->cancelar();
        QVERIFY(dialogo.erros().isEmpty());
    }

    void cadastroCheioCancelaAInclusaoSemMensagem() {
        storage::Banco& banco = *e->banco();
        {
            storage::Transacao t(banco);
            // Codes 001 to 999 are all filled inside one transaction, leaving no free three-digit
            // code.
            for (int n = 1; n <= 999; ++n)
                QVERIFY(banco
                            .inserir("SETORES", {{"CODIGO", QString("%1").arg(n, 3, 10, QChar('0'))},
                                                 {"DESCRICAO", "X"}})
                            .ok());
            QVERIFY(t.confirmar());
        }
        TfmCadastroSimples j(e->banco(), *cadastroSimples("SETORES"), dialogo);
        // With no free code, incluir fails, the bar stays in Navegando and no message of any kind
        // is shown.
        QVERIFY(!j.navegador()->incluir());
        QCOMPARE(j.navegador()->estado(), EstadoEdicao::Navegando);
        QVERIFY(dialogo.mensagens().isEmpty());
    }

    void feriadosProcessarGeraOAnoUmaVezSo() {
        TfmFeriados j(e->banco(), dialogo);
        j.show();
        QCOMPARE(j.windowTitle(), QString("Feriados"));
        // The year field starts at the current year.
        QCOMPARE(j.campoAno()->text(), QString::number(QDate::currentDate().year()));

        // No to the question adds nothing.
        j.campoAno()->setText("2031");
        // The question quotes the typed year; nothing is generated because the dialog has not been
        // told to answer yes.
        j.processar();
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Pergunta),
                 QStringList({"Deseja gerar os feriados do ano de \"2031\"?"}));
        QCOMPARE(j.lista()->grade()->model()->rowCount(), 0);

        dialogo.responder(true);
        j.processar();
        QAbstractItemModel* grade = j.lista()->grade()->model();
        // A yes generates nine rows; the grid's first column, titled Dia, shows dd/MM/yyyy dates.
        QCOMPARE(grade->rowCount(), 9);
        QCOMPARE(grade->headerData(0, Qt::Horizontal).toString(), QString("Dia"));
        QCOMPARE(grade->index(1, 0).data().toString(), QString("21/04/2031"));
        QCOMPARE(grade->index(1, 1).data().toString(), QString("Tiradentes"));

        // A description changed by hand survives a second run, which adds nothing.
        j.lista()->grade()->selectRow(1);
        QCOMPARE(j.campoDia()->textoDigitado(), QString("21/04/2031"));
        QVERIFY(j.navegador()->editar());
        j.campoDescricao()->setText("TIRADENTES (SP)");
        QVERIFY(j.navegador()->gravar());
        dialogo.responder(true);
        j.processar();
        // Still nine rows: dates already present are not generated again, and the edited
        // description stays.
        QCOMPARE(grade->rowCount(), 9);

        // A ticked movable date joins the year on the next run.
        j.marcaMovel(3)->setChecked(true);
        dialogo.responder(true);
        j.processar();
        QCOMPARE(grade->rowCount(), 10);
        // The table is queried with ISO dates, unlike the grid's display format.
        QCOMPARE(linhas("FERIADOS", "SELECT DESCRICAO FROM FERIADOS WHERE DIA = '2031-06-12'"),
                 QStringList{"Corpus Christi"});
        QCOMPARE(linhas("FERIADOS", "SELECT DESCRICAO FROM FERIADOS WHERE DIA = '2031-04-21'"),
                 QStringList{"TIRADENTES (SP)"});

        // A second holiday on a taken date is refused by the key and stays in edition.
        QVERIFY(j.navegador()->incluir());
        j.campoDia()->definirData(QDate(2031, 12, 25));
        j.campoDescricao()->setText("Outro");
        // The duplicate date makes gravar fail with exactly one error, and the bar stays in
        // Incluindo.
        QVERIFY(!j.navegador()->gravar());
        QCOMPARE(j.navegador()->estado(), EstadoEdicao::Incluindo);
        QCOMPARE(dialogo.erros().size(), 1);
        // The list is disabled while a row is being edited and is enabled again by cancelar.
        QVERIFY(!j.lista()->isEnabled());
        j.navegador()->cancelar();
        QVERIFY(j.lista()->isEnabled());
    }

    void ocorrenciaNovaAbonaComZeroHoraEListaMoveParaOCodigo() {
        // MED is seeded as the target of the list search at the end.
        QVERIFY(e->banco()->inserir("OCORRE", {{"CODIGO", "MED"}, {"DESCRICAO", "ATESTADO MEDICO"}}).ok());
        TfmOcorre j(e->banco(), dialogo);
        j.show();
        QCOMPARE(j.windowTitle(), QString("Ocorrências"));
        QVERIFY(j.navegador()->incluir());
        // A new occurrence starts with Abona ticked, hours at 00:00 and the list button off while
        // inserting.
        QVERIFY(j.campoAbona()->isChecked());
        QCOMPARE(j.campoHoras()->textoDigitado(), QString("00:00"));
        QVERIFY(!j.botaoLista()->isEnabled());
        // Unlike the numbered registers, the code is entered by hand here.
        j.campoCodigo()->setText("AAA");
        QTest::keyClicks(j.campoDescricao(), "curso externo");
        QCOMPARE(j.campoDescricao()->text(), QString("CURSO EXTERNO"));
        QVERIFY(j.navegador()->gravar());
        const auto gravada = e->banco()->consulta("OCORRE", "SELECT * FROM OCORRE WHERE CODIGO = 'AAA'");
        QVERIFY(gravada && gravada.valor().size() == 1);
        QCOMPARE(gravada.valor()[0].texto("DESCRICAO"), QString("CURSO EXTERNO"));
        // The stored row keeps the defaults: ABONA set and HORAS "00:00".
        QVERIFY(gravada.valor()[0].flag("ABONA"));
        QCOMPARE(gravada.valor()[0].texto("HORAS"), QString("00:00"));

        // A second occurrence with an existing code stays in edition.
        QVERIFY(j.navegador()->incluir());
        j.campoCodigo()->setText("MED");
        // MED already exists, so the save fails and the window stays in Incluindo.
        QVERIFY(!j.navegador()->gravar());
        QCOMPARE(j.navegador()->estado(), EstadoEdicao::Incluindo);
        j.navegador()->cancelar();

        // "&Lista" moves the register to the chosen code.
        QCOMPARE(j.campoCodigo()->text(), QString("AAA"));
        // The choice dialog that j.lista() opens is answered by typing "ME" in its search and
        // pressing Return, which picks MED.
        teste::quandoModal<QDialog>([](QDialog* lista) {
            auto* escolha = lista->findChild<ListaEscolha*>();
            QTest::keyClicks(escolha->pesquisa(), "ME");
            QTest::keyClick(escolha->pesquisa(), Qt::Key_Return);
        });
        j.lista();
        // The register now shows MED's row.
        QCOMPARE(j.campoCodigo()->text(), QString("MED"));
        QCOMPARE(j.campoDescricao()->text(), QString("ATESTADO MEDICO"));
    }

    void relogioNovoTomaCodigoLivreEExigeIdentificacao() {
        // Clock 001, with its last NSR at 41, gives the row the read-only fields are checked on.
        QVERIFY(e->banco()
                    ->inserir("RELOGIOS", {{"CODIGO", "001"}, {"TIPO", "REP-C"}, {"IDENTIFICACAO", "00004004330001234"},
                                           {"ULTIMONSR", 41}})
                    .ok());
        TfmRelogios j(e->banco(), dialogo);
        j.show();
        QCOMPARE(j.windowTitle(), QString("Relógios"));
        QCOMPARE(j.campo("ULTIMONSR")->text(), QString("41"));
        // Neither ULTIMONSR nor CODIGO can be typed into.
        QVERIFY(j.campo("ULTIMONSR")->isReadOnly());
        QVERIFY(j.campo("CODIGO")->isReadOnly());

        QVERIFY(j.navegador()->incluir());
        // A new clock takes the next free code 002, and the type box shows REP-C.
        QCOMPARE(j.campo("CODIGO")->text(), QString("002"));
        QCOMPARE(j.campoTipo()->currentText(), QString("REP-C"));
        QTest::keyClicks(j.campo("DESCRICAO"), "portaria");
        // Without an identification the save fails with one error naming identificação.
        QVERIFY(!j.navegador()->gravar());
        QCOMPARE(dialogo.erros().size(), 1);
        QVERIFY(dialogo.erros().first().contains("identificação"));
        QCOMPARE(j.navegador()->estado(), EstadoEdicao::Incluindo);

        j.campo("IDENTIFICACAO")->setText("BR512020000123");
        j.campoTipo()->setCurrentIndex(j.campoTipo()->findText("REP-P"));
        // setCurrentIndex does not emit activated, which QComboBox raises only on a user's choice,
        // so the test emits it to run the window's handler.
        emit j.campoTipo()->activated(j.campoTipo()->currentIndex());
        QVERIFY(j.navegador()->gravar());
        // The new row stores the description in upper case, the chosen REP-P, the identification
        // as typed and ULTIMONSR 0; clock 001 is untouched, with an empty description.
        QCOMPARE(linhas("RELOGIOS", "SELECT CODIGO, DESCRICAO, TIPO, IDENTIFICACAO, ULTIMONSR FROM RELOGIOS "
                                    "ORDER BY CODIGO"),
                 QStringList({"001||REP-C|00004004330001234|41", "002|PORTARIA|REP-P|BR512020000123|0"}));
    }
};

// QTEST_MAIN creates the application and runs the private slots, each wrapped by init and cleanup.
QTEST_MAIN(TstJanelasCadastro)
#include "tst_janelascadastro.moc"
