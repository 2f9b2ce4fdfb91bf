/*
 * Checks ListaEscolha, a grid with a search field over a storage::Cursor. Each test starts from
 * four companies inserted out of alphabetical order, a cursor ordered by Razao and a shown list
 * with two columns. Typing in the search field moves the cursor and the grid's current row to the
 * nearest record. Enter and double click emit escolhido, Escape emits cancelado, and arrow keys
 * move the cursor and emit registroMudou. The list holds the cursor, so cleanup tears them down in
 * reverse order of creation.
 */
#include "core/storage/cursor.h"
#include "core/ui/listaescolha.h"
#include "testsupport/programatemporario.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace cronvel;
using cronvel::teste::ProgramaTemporario;

class TstListaEscolha : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    // Created before the list and reset after it, since the list is built on this cursor.
    std::unique_ptr<storage::Cursor> cursor;
    std::unique_ptr<ListaEscolha> lista;

    // The record the cursor stands on, read from the database side.
    QString atual() const { return cursor->atual().texto("Razao"); }
    // The grid's current row, read from the view side. Tests compare it with atual() to show that
    // the view and the cursor agree.
    QString selecionada() const {
        return lista->grade()->model()->index(lista->grade()->currentIndex().row(), 0).data().toString();
    }

private slots:
    void init() {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->valido());
        // Inserted out of order, so the ALFA, BETA, DELTA, GAMA order seen later can only come
        // from the cursor's Razao ordering.
        const QStringList razoes = {"GAMA", "ALFA", "DELTA", "BETA"};
        // Codes are 001 to 004 in insertion order, so GAMA gets 001.
        for (int i = 0; i < razoes.size(); ++i)
            QVERIFY(programa->bancoPrograma()
                        ->inserir("EMPRESA", {{"Codigo", QString("00%1").arg(i + 1)},
                                              {"Razao", razoes[i]},
                                              {"Cidade", "CIDADE " + razoes[i]}})
                        .ok());
        cursor = std::make_unique<storage::Cursor>(programa->bancoPrograma(), "EMPRESA", "Razao");
        QVERIFY(cursor->abrir().ok());
        lista = std::make_unique<ListaEscolha>(*cursor, QList<ColunaGrade>{{"Razao", "Razão"}, {"Cidade", "Cidade"}});
        // The tooltip and the 30-character maximum set here are checked in
        // gradeMostraAsColunasEmOrdem and pesquisaNaoPassaDoMaximo.
        lista->configurarPesquisa("Digite o nome do Local para pesquisa", 30, true);
        lista->show();
    }
    void cleanup() {
        // The list goes before the cursor it uses, and the cursor before the database that holds
        // its table.
        lista.reset();
        cursor.reset();
        programa.reset();
    }

    void gradeMostraAsColunasEmOrdem() {
        QAbstractItemModel* m = lista->grade()->model();
        QCOMPARE(m->columnCount(), 2);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QString("Razão"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QString("Cidade"));
        QStringList linhas;
        for (int r = 0; r < m->rowCount(); ++r)
            linhas << m->index(r, 0).data().toString() + "/" + m->index(r, 1).data().toString();
        QCOMPARE(linhas, QStringList({"ALFA/CIDADE ALFA", "BETA/CIDADE BETA", "DELTA/CIDADE DELTA",
                                      "GAMA/CIDADE GAMA"}));
        QCOMPARE(lista->grade()->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(lista->grade()->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(lista->pesquisa()->toolTip(), QString("Digite o nome do Local para pesquisa"));
        QCOMPARE(lista->pesquisa()->maxLength(), 30);
    }

    void pesquisaVaiAoMaisProximo_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("pesquisa");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("igual") << "DELTA" << "DELTA" << "DELTA";
        QTest::newRow("prefixo") << "BE" << "BE" << "BETA";
        // "C" has no match and sits between BETA and DELTA, so the search lands on the following
        // record, DELTA.
        QTest::newRow("entre duas: a seguinte") << "C" << "C" << "DELTA";
        // Lower-case input is shown upper-case in the field, and the search matches with that
        // text.
        QTest::newRow("minúsculas viram maiúsculas") << "ga" << "GA" << "GAMA";
        // Past the last razão, the search stays on the last record, GAMA. Before the first, it
        // lands on ALFA.
        QTest::newRow("depois de todas: a última") << "ZZZ" << "ZZZ" << "GAMA";
        QTest::newRow("antes de todas: a primeira") << "A" << "A" << "ALFA";
    }
    void pesquisaVaiAoMaisProximo() {
        QFETCH(QString, digitado);
        QFETCH(QString, pesquisa);
        QFETCH(QString, esperada);
        QTest::keyClicks(lista->pesquisa(), digitado);
        QCOMPARE(lista->pesquisa()->text(), pesquisa);
        QCOMPARE(atual(), esperada);
        QCOMPARE(selecionada(), esperada);
    }

    void pesquisaNaoPassaDoMaximo() {
        // Forty characters are typed and only the first 30 are kept.
        QTest::keyClicks(lista->pesquisa(), QString(40, 'X'));
        QCOMPARE(lista->pesquisa()->text().size(), 30);
    }

    void enterNaPesquisaEscolhe() {
        QSignalSpy escolhido(lista.get(), &ListaEscolha::escolhido);
        // "del" becomes DEL and lands on DELTA. Enter then emits escolhido once, with the cursor
        // left there.
        QTest::keyClicks(lista->pesquisa(), "del");
        QTest::keyClick(lista->pesquisa(), Qt::Key_Return);
        QCOMPARE(escolhido.count(), 1);
        QCOMPARE(atual(), QString("DELTA"));
    }

    void escapeCancela() {
        QSignalSpy cancelado(lista.get(), &ListaEscolha::cancelado);
        QSignalSpy escolhido(lista.get(), &ListaEscolha::escolhido);
        // Escape in the search field and in the grid each emit cancelado, and neither emits
        // escolhido.
        QTest::keyClick(lista->pesquisa(), Qt::Key_Escape);
        QTest::keyClick(lista->grade(), Qt::Key_Escape);
        QCOMPARE(cancelado.count(), 2);
        QCOMPARE(escolhido.count(), 0);
    }

    void duploCliqueNaGradeEscolheALinha() {
        QSignalSpy escolhido(lista.get(), &ListaEscolha::escolhido);
        QTableView* g = lista->grade();
        // Row 2 is DELTA in the sorted order ALFA, BETA, DELTA. An invalid rectangle would mean
        // the row is not laid out.
        const QRect celula = g->visualRect(g->model()->index(2, 0));
        QVERIFY(celula.isValid());
        // A first click selects (as a person's double click begins), the second is the double click.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, celula.center());
        QCOMPARE(escolhido.count(), 1);
        QCOMPARE(atual(), QString("DELTA"));
    }

    void setasDaGradeMovemOCursor() {
        QSignalSpy mudou(lista.get(), &ListaEscolha::registroMudou);
        QCOMPARE(atual(), QString("ALFA"));
        // Two Down presses from ALFA pass BETA and stop on DELTA, with one registroMudou per move.
        QTest::keyClick(lista->grade(), Qt::Key_Down);
        QTest::keyClick(lista->grade(), Qt::Key_Down);
        QCOMPARE(atual(), QString("DELTA"));
        QCOMPARE(mudou.count(), 2);
    }

    void teclaNaGradeVaiParaAPesquisa() {
        // The window must really be active, or setFocus and the focus checks below would not
        // reflect key handling.
        lista->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(lista.get()));
        lista->grade()->setFocus();
        QCOMPARE(QApplication::focusWidget(), lista->grade());
        // A letter typed on the grid moves the focus to the search field, which takes the letter
        // and searches with it, landing on GAMA.
        QTest::keyClick(lista->grade(), Qt::Key_G);
        QCOMPARE(QApplication::focusWidget(), lista->pesquisa());
        QCOMPARE(lista->pesquisa()->text(), QString("G"));
        QCOMPARE(atual(), QString("GAMA"));
    }

    void recarregarMostraOQueMudou() {
        // With the cursor closed, reloading empties the grid rather than keeping stale rows.
        cursor->fechar();
        lista->recarregar();
        QCOMPARE(lista->grade()->model()->rowCount(), 0);
        // AAA sorts before ALFA. After reopening and reloading, five rows show and the first, AAA,
        // is current.
        QVERIFY(programa->bancoPrograma()->inserir("EMPRESA", {{"Codigo", "999"}, {"Razao", "AAA"}}).ok());
        QVERIFY(cursor->abrir().ok());
        lista->recarregar();
        QCOMPARE(lista->grade()->model()->rowCount(), 5);
        QCOMPARE(selecionada(), QString("AAA"));
    }
};

// Builds the test executable's main for this class.
QTEST_MAIN(TstListaEscolha)
#include "tst_listaescolha.moc"
