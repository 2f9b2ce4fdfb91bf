/*
 * Checks three pick lists built on ListaEscolha: occurrences, employees and departments. init
 * seeds each table out of order, so the orderings seen come from the windows' choice of key. The
 * occurrence and employee windows switch between two orders with radio buttons, and switching
 * clears the search. The static escolher of each window opens it modally and returns the chosen
 * value, or nothing on Escape, so those tests arm quandoModal before the call.
 */
#include "core/dialogoroteiro.h"
#include "core/ui/listaescolha.h"
#include "core/ui/tfmlistacadastro.h"
#include "core/ui/tfmlistauser.h"
#include "core/ui/tfmlistocor.h"
#include "janelamodal.h"
#include "testsupport/empresatemporaria.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace cronvel;
using cronvel::teste::EmpresaTemporaria;
using cronvel::teste::quandoModal;

class TstListas : public QObject {
    Q_OBJECT

    std::unique_ptr<EmpresaTemporaria> e;
    DialogoRoteiro dialogo;

    // Wraps the insert in QVERIFY, so a failed seed stops init at once.
    void inserir(const QString& tabela, const storage::Registro& r) { QVERIFY(e->banco()->inserir(tabela, r).ok()); }

private slots:
    void init() {
        e = std::make_unique<EmpresaTemporaria>();
        QVERIFY(e->valido());
        dialogo = DialogoRoteiro();
        // MED, AAA and FER are sorted differently by code than by description. AAA is ZELADORIA,
        // last by description but first by code.
        inserir("OCORRE", {{"CODIGO", "MED"}, {"DESCRICAO", "ATESTADO MEDICO"}});
        inserir("OCORRE", {{"CODIGO", "AAA"}, {"DESCRICAO", "ZELADORIA"}});
        inserir("OCORRE", {{"CODIGO", "FER"}, {"DESCRICAO", "FERIAS"}});
        inserir("ARQUIVO", {{"NOM_USER", "MARIA SOUZA"}, {"DES_DOCTO", "00003"}});
        inserir("ARQUIVO", {{"NOM_USER", "ANA LIMA"}, {"DES_DOCTO", "00009"}});
        inserir("ARQUIVO", {{"NOM_USER", "JOSE SILVA"}, {"DES_DOCTO", "00001"}});
        inserir("DEPTOS", {{"CODIGO", "002"}, {"DESCRICAO", "PRODUCAO"}});
        inserir("DEPTOS", {{"CODIGO", "001"}, {"DESCRICAO", "ADMINISTRACAO"}});
    }
    void cleanup() { e.reset(); }

    void ocorrenciasPesquisamNaOrdemEscolhidaELimpamAPesquisa() {
        Tfmlistocor j(e->banco(), dialogo);
        QCOMPARE(j.windowTitle(), QString("Lista Ocorrências"));
        QVERIFY(j.opcaoCodigo()->isChecked());
        // Code order is the default, so "F" lands on FER.
        j.lista()->pesquisa()->setText("F");
        QCOMPARE(j.codigoAtual().value_or(""), QString("FER"));

        j.opcaoDescricao()->setChecked(true);
        // The switch to description order clears the search, and the grid re-sorts with ATESTADO
        // MEDICO first.
        QVERIFY(j.lista()->pesquisa()->text().isEmpty());
        QCOMPARE(j.lista()->grade()->model()->index(0, 1).data().toString(), QString("ATESTADO MEDICO"));
        // By description, "Z" reaches ZELADORIA, whose code is AAA.
        j.lista()->pesquisa()->setText("Z");
        QCOMPARE(j.codigoAtual().value_or(""), QString("AAA"));
    }

    void ocorrenciaEscolhidaComEnterDevolveOCodigo() {
        quandoModal<Tfmlistocor>([](Tfmlistocor* j) {
            // "ME" in code order lands on MED. Enter returns its code from escolher.
            QTest::keyClicks(j->lista()->pesquisa(), "ME");
            QTest::keyClick(j->lista()->pesquisa(), Qt::Key_Return);
        });
        QCOMPARE(Tfmlistocor::escolher(e->sessao(), dialogo).value_or("nada"), QString("MED"));

        // Escape leaves the window with no choice, so escolher returns an empty optional.
        quandoModal<Tfmlistocor>([](Tfmlistocor* j) { QTest::keyClick(j->lista()->pesquisa(), Qt::Key_Escape); });
        QVERIFY(!Tfmlistocor::escolher(e->sessao(), dialogo).has_value());
    }

    void funcionariosPorNomeOuMatricula() {
        TfmListaUser j(e->banco(), dialogo);
        QCOMPARE(j.windowTitle(), QString("Funcionários"));
        QTableView* g = j.lista()->grade();
        QCOMPARE(g->model()->headerData(0, Qt::Horizontal).toString(), QString("Nome"));
        QCOMPARE(g->model()->headerData(1, Qt::Horizontal).toString(), QString("Matrícula"));
        // The name takes the room; the matrícula only what it needs.
        QCOMPARE(g->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
        QCOMPARE(g->horizontalHeader()->sectionResizeMode(1), QHeaderView::ResizeToContents);
        j.show();
        // Checked after show(), when the columns have been laid out. Stretch must make the name
        // column more than twice the width of the matrícula column.
        QVERIFY(g->columnWidth(0) > 2 * g->columnWidth(1));
        // The default order is by name, so ANA LIMA comes first.
        QCOMPARE(g->model()->index(0, 0).data().toString(), QString("ANA LIMA"));
        QCOMPARE(j.lista()->pesquisa()->maxLength(), 20);
        QCOMPARE(j.lista()->pesquisa()->toolTip(), QString("Informe nome do funcionário ou sua matrícula"));

        j.lista()->pesquisa()->setText("M");
        QCOMPARE(j.funcionarioAtual()->texto("NOM_USER"), QString("MARIA SOUZA"));

        j.opcaoMatricula()->setChecked(true);
        QVERIFY(j.lista()->pesquisa()->text().isEmpty());
        QCOMPARE(j.funcionarioAtual()->texto("DES_DOCTO"), QString("00001"));
        // No matrícula is 00004, so the search moves to the next one, 00009.
        j.lista()->pesquisa()->setText("00004");
        QCOMPARE(j.funcionarioAtual()->texto("DES_DOCTO"), QString("00009"));
    }

    void funcionarioEscolhidoComDuploCliqueDevolveAMatricula() {
        quandoModal<TfmListaUser>([](TfmListaUser* j) {
            QTest::keyClicks(j->lista()->pesquisa(), "JO");
            // The signal is emitted directly on the row the search reached, JOSE SILVA, and
            // escolher returns his matrícula 00001.
            emit j->lista()->grade()->doubleClicked(j->lista()->grade()->currentIndex());
        });
        QCOMPARE(TfmListaUser::escolher(e->sessao(), dialogo).value_or("nada"), QString("00001"));
    }

    void listaDeDepartamentosEmOrdemDeCodigo() {
        quandoModal<TfmListaDeptos>([](TfmListaDeptos* j) {
            QCOMPARE(j->windowTitle(), QString("Departamentos"));
            QCOMPARE(j->lista()->grade()->toolTip(), QString("Duplo click para selecionar"));
            // Departments are listed by code, so 001 comes first although it was inserted second.
            // Down then Return picks 002.
            QCOMPARE(j->lista()->grade()->model()->index(0, 0).data().toString(), QString("001"));
            QTest::keyClick(j->lista()->grade(), Qt::Key_Down);
            QTest::keyClick(j->lista()->grade(), Qt::Key_Return);
        });
        const auto item = TfmListaDeptos::escolher(e->sessao(), dialogo);
        QVERIFY(item.has_value());
        QCOMPARE(item->codigo, QString("002"));
        QCOMPARE(item->descricao, QString("PRODUCAO"));
    }
};

// Builds the test executable's main for this class.
QTEST_MAIN(TstListas)
#include "tst_listas.moc"
