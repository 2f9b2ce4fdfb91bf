/*
 * Qt tests for the employee report window, the employee selection window and the verification
 * list. Each test gets a fresh temporary company "METALURGICA SOL" from init, seeded with two
 * sectors, one job title, two schedules and three employees whose active flags, job titles,
 * schedules and STATUS differ. cleanup drops the company. The report test works the filter kind,
 * pick list, type and order options, then checks the query lines and the rows of the built
 * document. The selection test checks marks against the SELECIONADO column, and the last tests
 * check column widths and when the verification list is read again.
 */
#include "core/dialogoroteiro.h"
#include "core/ui/abafuncionarios.h"
#include "core/ui/barranavegacao.h"
#include "core/ui/listaescolha.h"
#include "core/ui/listaverificar.h"
#include "core/ui/programa.h"
#include "core/ui/tfmlistacadastro.h"
#include "core/ui/tfmprincipal.h"
#include "core/ui/tfmrelfunc.h"
#include "core/ui/tfmselecao.h"
#include "colunasnome.h"
#include "janelamodal.h"
#include "testsupport/empresatemporaria.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace cronvel;
using cronvel::relatorios::Documento;
using cronvel::relatorios::Faixa;
using cronvel::teste::EmpresaTemporaria;

namespace {

/// The texts of every detail line of a document.
QList<QStringList> detalhes(const Documento& documento) {
    // Gathers the texts of each Detalhe band in the document's own order, so comparisons also
    // check the sort.
    QList<QStringList> linhas;
    for (const Faixa& f : documento.faixas(Faixa::Tipo::Detalhe))
        linhas << f.textos();
    return linhas;
}

/// The heading line under the company name: the filter label (or nothing).
QString rotuloFiltro(const Documento& documento) {
    const QList<Faixa> cabecalho = documento.faixas(Faixa::Tipo::Cabecalho);
    // The filter label is the third header band (index 2). A header with two or fewer bands gives
    // an empty string, which the tests compare with QString() for the unfiltered case.
    return cabecalho.size() > 2 ? cabecalho[2].textos().join(QString()) : QString();
}

} // namespace

class TstRelFuncSelecao : public QObject {
    Q_OBJECT

    std::unique_ptr<EmpresaTemporaria> e;
    // Shared by every window a test opens. It is replaced in init so messages and errors from an
    // earlier test are not counted again.
    DialogoRoteiro dialogo;

    // A failed insert fails the test, but QVERIFY returns only from this helper, so init goes on
    // with the next row.
    void inserir(const QString& tabela, const storage::Registro& r) {
        QVERIFY(e->banco()->inserir(tabela, r).ok());
    }

private slots:
    void init() {
        e = std::make_unique<EmpresaTemporaria>("METALURGICA SOL");
        QVERIFY(e->valido());
        dialogo = DialogoRoteiro();
        inserir("SETORES", {{"CODIGO", "001"}, {"DESCRICAO", "ADMINISTRACAO"}});
        inserir("SETORES", {{"CODIGO", "002"}, {"DESCRICAO", "USINAGEM"}});
        inserir("CARGOS", {{"CODIGO", "001"}, {"DESCRICAO", "TORNEIRO"}});
        inserir("HORATRAB", {{"CODIGO", "001"}, {"DESCRICAO", "COMERCIAL"}});
        inserir("HORATRAB", {{"CODIGO", "002"}, {"DESCRICAO", "NOTURNO"}});
        // Employees are inserted out of code order (00003, 00001, 00002) so both orders are
        // exercised. BRUNO has no job title and ANA no schedule, and only BRUNO has no STATUS
        // "Ok".
        inserir("ARQUIVO", {{"DES_DOCTO", "00003"},
                            {"NOM_USER", "CARLA DIAS"},
                            {"SETOR", "002"},
                            {"CARGO", "001"},
                            {"FAIXAHORARIO", "001"},
                            {"ATIVO", false},
                            {"STATUS", "Ok"}});
        inserir("ARQUIVO", {{"DES_DOCTO", "00001"},
                            {"NOM_USER", "BRUNO ALVES"},
                            {"SETOR", "002"},
                            {"FAIXAHORARIO", "001"},
                            {"ATIVO", true}});
        inserir("ARQUIVO", {{"DES_DOCTO", "00002"},
                            {"NOM_USER", "ANA LIMA"},
                            {"SETOR", "001"},
                            {"CARGO", "001"},
                            {"ATIVO", false},
                            {"STATUS", "Ok"}});
    }
    void cleanup() { e.reset(); }

    void relatorioFiltradoPorSetorEInativos() {
        TfmRelFunc j(e->sessao(), dialogo);
        QCOMPARE(j.windowTitle(), QString("Relatório de Funcionários"));
        QVERIFY(j.opcaoOrdem(OpcoesRelFunc::Ordem::Nome)->isChecked());
        QVERIFY(j.opcaoTipo(OpcoesRelFunc::Tipo::Todos)->isChecked());
        QCOMPARE(j.escolhaFiltro()->currentText(), QString("Depto"));
        // The same moment is passed to every montarDocumento call in this test.
        const QDateTime quando(QDate(2025, 3, 14), QTime(9, 30));

        // "Todos" without a filter: every employee by name, no filter label.
        auto todos = j.montarDocumento(quando);
        QVERIFY(todos);
        QCOMPARE(rotuloFiltro(todos.valor()), QString());
        // By name the order is ANA, BRUNO, CARLA. A missing job title or schedule shows as an
        // empty column, and ATIVO false shows as "Inativo".
        QCOMPARE(detalhes(todos.valor()),
                 QList<QStringList>({{"00002", "ANA LIMA", "", "TORNEIRO", "", "Inativo"},
                                     {"00001", "BRUNO ALVES", "", "", "COMERCIAL", "Ativo"},
                                     {"00003", "CARLA DIAS", "", "TORNEIRO", "COMERCIAL", "Inativo"}}));

        // "Setor" chosen from its pick list, inactive employees only.
        j.escolhaFiltro()->setCurrentIndex(1);
        // The pick list is modal and blocks click() at the next step, so the handler is registered
        // first. Row 1 is USINAGEM, code 002, and Return accepts it.
        teste::quandoModal<TfmListaCadastro>([](TfmListaCadastro* lista) {
            QCOMPARE(lista->windowTitle(), QString("Setores"));
            lista->lista()->grade()->selectRow(1);
            QTest::keyClick(lista->lista()->grade(), Qt::Key_Return);
        });
        j.botaoEscolher()->click();
        QCOMPARE(j.campoFiltro()->text(), QString("USINAGEM"));
        QCOMPARE(j.opcoes().codigo, QString("002"));
        j.opcaoTipo(OpcoesRelFunc::Tipo::Inativos)->setChecked(true);
        // Sector 002 plus Inativos gives the setor and ATIVO clauses; the Nome order still gives
        // "order by nom_user".
        QCOMPARE(linhasConsultaRelFunc(j.opcoes()),
                 QStringList({"Select * from arquivo", "where (setor  = \"002\")", "and (ATIVO = \"FALSE\")",
                              "order by nom_user"}));
        auto filtrado = j.montarDocumento(quando);
        QVERIFY(filtrado);
        QCOMPARE(rotuloFiltro(filtrado.valor()), QString("Setor: USINAGEM"));
        // BRUNO is also in sector 002 but active, so CARLA is the only row left.
        QCOMPARE(detalhes(filtrado.valor()),
                 QList<QStringList>({{"00003", "CARLA DIAS", "", "TORNEIRO", "COMERCIAL", "Inativo"}}));

        // Switching the kind drops the filter; typing into the field by hand does not set one.
        j.escolhaFiltro()->setCurrentIndex(3);
        // Changing the kind clears both the text and the chosen code.
        QVERIFY(j.campoFiltro()->text().isEmpty());
        QTest::keyClicks(j.campoFiltro(), "TORNEIRO");
        j.opcaoOrdem(OpcoesRelFunc::Ordem::Matricula)->setChecked(true);
        auto semFiltro = j.montarDocumento(quando);
        QCOMPARE(rotuloFiltro(semFiltro.valor()), QString());
        // With no code, only the Inativos type still applies: ANA and CARLA. Matrícula order puts
        // 00002 (ANA) before 00003.
        QCOMPARE(detalhes(semFiltro.valor()).size(), 2);
        QCOMPARE(detalhes(semFiltro.valor())[0][0], QString("00002"));

        // A double click on the filter field drops a chosen filter.
        j.definirFiltro({"001", "TORNEIRO"});
        // definirFiltro had set code 001; the double click clears both the code and the text.
        QTest::mouseDClick(j.campoFiltro(), Qt::LeftButton);
        QVERIFY(j.opcoes().codigo.isEmpty());
        QVERIFY(j.campoFiltro()->text().isEmpty());
    }

    void selecaoMarcaEDesmarcaParaRelatorios() {
        // Reads the marks straight from the database, sorted by code, so each check sees what was
        // written rather than what the grid shows.
        auto marcados = [this] {
            QStringList m;
            const auto r =
                e->banco()->consulta("ARQUIVO", "SELECT DES_DOCTO FROM ARQUIVO WHERE SELECIONADO = 1 "
                                                "ORDER BY DES_DOCTO");
            for (const storage::Registro& l : r.valor())
                m << l.texto("DES_DOCTO");
            return m;
        };
        TfmSelecao j(e->banco(), dialogo);
        j.show();
        QCOMPARE(j.windowTitle(), QString("Seleção de Funcionários para relatórios"));
        QAbstractItemModel* grade = j.grade()->model();
        // The grid starts in name order with ANA on row 0. Column 2 shows the mark as "Não" or
        // "Sim".
        QCOMPARE(grade->index(0, 0).data().toString(), QString("ANA LIMA"));
        QCOMPARE(grade->index(0, 2).data().toString(), QString("Não"));

        // A double click turns the mark of the row clicked.
        j.grade()->selectRow(1);
        // Row 1 in name order is BRUNO, 00001, so the mark lands on him.
        emit j.grade()->doubleClicked(grade->index(1, 0));
        QCOMPARE(marcados(), QStringList{"00001"});
        QCOMPARE(grade->index(1, 2).data().toString(), QString("Sim"));
        // alternar acts on the selected row, which is still row 1, so it removes BRUNO's mark.
        j.alternar();
        QCOMPARE(marcados(), QStringList());

        j.findChild<QPushButton*>("btSelecionarTodos")->click();
        QCOMPARE(marcados(), QStringList({"00001", "00002", "00003"}));
        j.opcaoMatricula()->setChecked(true);
        // In Matrícula order the rows are 00001, 00002, 00003, so row 2 is CARLA.
        QCOMPARE(grade->index(0, 1).data().toString(), QString("00001"));
        j.grade()->selectRow(2);
        j.alternar();
        // Of the three marked by "select all", only 00003 is unmarked.
        QCOMPARE(marcados(), QStringList({"00001", "00002"}));
        j.findChild<QPushButton*>("btDesmarcarTodos")->click();
        QCOMPARE(marcados(), QStringList());
        // None of the steps reported an error through the dialog.
        QVERIFY(dialogo.erros().isEmpty());
    }

    void gradesDeFuncionariosMostramONomeInteiro() {
        // A long name added only here; its other fields stay unset.
        inserir("ARQUIVO", {{"DES_DOCTO", "00004"}, {"NOM_USER", "MARIA APARECIDA DOS SANTOS OLIVEIRA"}});
        TfmSelecao selecao(e->banco(), dialogo);
        selecao.resize(700, 480);
        selecao.show();
        QCOMPARE(selecao.grade()->model()->headerData(1, Qt::Horizontal).toString(), QString("Matrícula"));
        // An empty result means no problem was reported for column 0 at this window size.
        QCOMPARE(teste::problemaNasColunas(selecao.grade(), 0), QString());

        QWidget janela;
        // Parented to janela, so it is freed with it.
        auto* verificar = new ListaVerificar(e->sessao(), &janela);
        (new QVBoxLayout(&janela))->addWidget(verificar);
        janela.resize(600, 300);
        janela.show();
        // Two rows: BRUNO and the new 00004, the two employees inserted without STATUS.
        QCOMPARE(verificar->grade()->rowCount(), 2);
        QCOMPARE(verificar->grade()->horizontalHeaderItem(2)->text(), QString("Matrícula"));
        QCOMPARE(teste::problemaNasColunas(verificar->grade(), 1), QString());
    }

    void verificarSeRefazAoSairDoCadastroComAlteracoes() {
        auto janela = criarJanelaPrincipal(e->sessao(), dialogo);
        QWidget areaDaVisao;
        auto* area = new QVBoxLayout(&areaDaVisao);
        int visaoAtualizada = 0;
        // Places the list into the layout and counts each refresh of the view through the
        // callback.
        ListaVerificar* lista = instalarListaVerificar(*janela, area, [&] { ++visaoAtualizada; });
        QVERIFY(lista);
        QCOMPARE(area->count(), 1);
        // Joins the first three columns of each row with "|". The first column is empty for BRUNO.
        auto textos = [lista] {
            QStringList linhas;
            for (int i = 0; i < lista->grade()->rowCount(); ++i)
                linhas << QString("%1|%2|%3")
                              .arg(lista->grade()->item(i, 0)->text(), lista->grade()->item(i, 1)->text(),
                                   lista->grade()->item(i, 2)->text());
            return linhas;
        };
        QCOMPARE(lista->grade()->horizontalHeaderItem(1)->text(), QString("Funcionário"));
        QCOMPARE(textos(), QStringList{"|BRUNO ALVES|00001"});

        // Changing BRUNO's schedule on the register tab reviews him; leaving the tab refreshes.
        janela->abas()->setCurrentIndex(1);
        auto* aba = janela->findChild<AbaFuncionarios*>();
        QVERIFY(aba);
        // Moves the shared ARQUIVO cursor to BRUNO; recarregar then shows that row in the register
        // form.
        QVERIFY(janela->tabelas().cursor("ARQUIVO")->localizar({"BRUNO ALVES"}));
        aba->navegador()->recarregar();
        QComboBox* horario = aba->escolha("FAIXAHORARIO");
        horario->setCurrentIndex(horario->findText("NOTURNO"));
        // setCurrentIndex does not emit activated, so the signal is sent by hand, as a user choice
        // would send it.
        emit horario->activated(horario->currentIndex());
        QVERIFY(aba->navegador()->gravar());
        // The list is not read again while the register tab is current.
        QCOMPARE(textos(), QStringList{"|BRUNO ALVES|00001"}); // still on the register tab
        janela->abas()->setCurrentIndex(0);
        // Back on tab 0 the list is read again and BRUNO, now reviewed, is gone; the callback ran
        // once.
        QCOMPARE(textos(), QStringList());
        QCOMPARE(visaoAtualizada, 1);

        // Leaving the tab without changes reads nothing again.
        janela->abas()->setCurrentIndex(1);
        janela->abas()->setCurrentIndex(0);
        // A round trip without saving leaves the counter at 1.
        QCOMPARE(visaoAtualizada, 1);
    }
};

// Creates the application, runs the private slots with init and cleanup around each, and needs the
// moc include because the class is declared in this file.
QTEST_MAIN(TstRelFuncSelecao)
#include "tst_relfuncselecao.moc"
