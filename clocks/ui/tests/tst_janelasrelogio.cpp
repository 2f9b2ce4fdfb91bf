/*
 * Drives the access-band, band-association and siren windows through their widgets against a
 * temporary company database, then checks both the screen and the stored rows. Each test gets a
 * fresh EmpresaTemporaria and a new DialogoRoteiro from init, and cleanup drops the company. The
 * scripted dialog answers confirmation questions queued with responder() and records the error
 * messages the windows show. The helpers linhas and primeiraEntrada read tables back as
 * "field|field" or "de-até" strings, so expectations can be written as plain string lists.
 * teste::quandoModal registers a handler before the call that opens a modal window, and that
 * handler drives the window or closes it.
 */
#include "clocks/faixasacesso.h"
#include "clocks/ui/janelasrelogio.h"
#include "clocks/ui/tfmassociacaofaixas.h"
#include "clocks/ui/tfmfaixasacesso.h"
#include "clocks/ui/tfmsirene.h"
#include "core/dialogoroteiro.h"
#include "core/ui/barranavegacao.h"
#include "core/ui/campomascarado.h"
#include "core/ui/listaescolha.h"
#include "core/ui/tests/janelamodal.h"
#include "core/ui/tfmprincipal.h"
#include "testsupport/empresatemporaria.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace cronvel;
using storage::Registro;

// Each slot builds its own window on the company database that init made fresh, so no band,
// employee or siren row carries over between tests.
class TstJanelasRelogio : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::EmpresaTemporaria> empresa;
    // The scripted dialog is passed to every window under test; it answers their questions with
    // the values queued by responder() and keeps their errors and question texts for the checks.
    DialogoRoteiro dialogo;

    // Valid only between init and cleanup, since it dereferences the company that cleanup resets.
    storage::Banco& banco() { return *empresa->banco(); }

    // Inserts a band through the same clocks::incluirFaixa the program uses, so the seven day rows
    // in HORACION are created as a real insert would create them.
    void novaFaixa(int numero, const char* nome) {
        QVERIFY(clocks::incluirFaixa(banco(), {{"NUMERO", numero}, {"DESCRICAO", QString::fromUtf8(nome)}})
                    .ok());
    }

    /// The rows of a query as "field|field" texts.
    QStringList linhas(const QString& tabela, const QString& sql) {
        QStringList saida;
        const auto r = banco().consulta(tabela, sql);
        // On a failed query the error text is returned as the only line, so a comparison fails and
        // shows the database message instead of an empty list.
        if (!r)
            return {r.erro()};
        for (const Registro& l : r.valor()) {
            QStringList campos;
            for (const QString& c : l.campos())
                campos << l.texto(c);
            saida << campos.join('|');
        }
        return saida;
    }

    /// The first two windows (ENT1 de/até) of every day of band `numero`, "de-até" per day.
    QStringList primeiraEntrada(int numero) {
        // Rows are ordered by DIASEMANA, so index 0 is Monday and index 6 is Sunday, matching grid
        // rows 0 to 6.
        QStringList dias = linhas("HORACION", QString("SELECT ENT1_DE, ENT1_ATE FROM HORACION "
                                                      "WHERE CODIGOHORARIO = %1 ORDER BY DIASEMANA")
                                                  .arg(numero));
        // Two empty fields join as "|" and come out as "-", so a day with no first window reads
        // "-".
        return dias.replaceInStrings("|", "-");
    }

    /// Types `digitos` into an empty masked time field from its start.
    static void digitar(CampoMascarado* campo, const char* digitos) {
        // The masked field accepts digits from the cursor onward, so the cursor is moved to the
        // start before typing; "0800" then fills "08:00".
        campo->setCursorPosition(0);
        QTest::keyClicks(campo, digitos);
    }

private slots:
    void init() {
        empresa = std::make_unique<teste::EmpresaTemporaria>();
        QVERIFY(empresa->valido());
        // Replacing the dialog clears the answers and messages left by the previous test.
        dialogo = DialogoRoteiro();
    }
    void cleanup() { empresa.reset(); }

    // Bands 1, 2 and 4 exist, so the number given to the new band, 3, is the lowest unused one and
    // not the highest plus one.
    void faixaNovaGanhaNumeroLivreEDiasQueSoAceitamTeclasDepoisDeGravada() {
        novaFaixa(1, "MANHA");
        novaFaixa(2, "TARDE");
        novaFaixa(4, "NOITE");
        TfmFaixasAcesso j(empresa->banco(), dialogo);
        j.show();
        QCOMPARE(j.windowTitle(), QString("Controle de Acesso"));
        QVERIFY(j.campoNumero()->isReadOnly());
        QCOMPARE(j.grade()->verticalHeaderItem(6)->text(), QString("Dom"));
        QCOMPARE(j.grade()->horizontalHeaderItem(3)->text(), QString("1ª Sai\nAté"));

        QVERIFY(j.navegador()->incluir());
        QCOMPARE(j.campoNumero()->text(), QString("3"));
        // While the band is being inserted the days take no keys.
        digitar(j.campoHora(1, 0), "0800");
        // The field stays empty because the days refuse keys until the band has been saved.
        QVERIFY(j.campoHora(1, 0)->vazio());
        j.campoDescricao()->setText("PORTARIA");
        QVERIFY(j.navegador()->gravar());
        QCOMPARE(j.campoNumero()->text(), QString("3"));
        // Saving the new band created its seven days, each with an empty first window.
        QCOMPARE(primeiraEntrada(3), QStringList(7, "-"));

        // Saving the band again leaves its seven days alone.
        digitar(j.campoHora(1, 0), "0800");
        digitar(j.campoHora(1, 1), "0830");
        // Return on the last edited time saves that day by itself, before the band is put into
        // editing.
        QTest::keyClick(j.campoHora(1, 1), Qt::Key_Return);
        QVERIFY(j.navegador()->editar());
        j.campoDescricao()->setText("PORTARIA PRINCIPAL");
        QVERIFY(j.navegador()->gravar());
        // Saving the band's description did not overwrite Monday's 08:00-08:30 with the grid's
        // contents, and the other six days stayed empty.
        QCOMPARE(primeiraEntrada(3), QStringList({"08:00-08:30", "-", "-", "-", "-", "-", "-"}));
        QVERIFY(dialogo.erros().isEmpty());
    }

    // Each case starts from the database state left by the one before it, so the cases must run in
    // this order.
    void copiarEApagarTrabalhamSobreODiaAtual() {
        novaFaixa(1, "MANHA");
        TfmFaixasAcesso j(empresa->banco(), dialogo);
        j.show();
        QCOMPARE(j.campoNumero()->text(), QString("1"));
        const struct {
            const char* regra;
            int digitarEm; ///< the day given 07:00-07:15 in the grid, unsaved, before the click; 0 none
            int dia;
            const char* botao;
            QStringList esperado;
        } casos[] = {
            {"segunda para terça",
             1,
             1,
             "btCopiarProximo",
             {"07:00-07:15", "07:00-07:15", "-", "-", "-", "-", "-"}},
            {"terça para trás não muda a segunda já igual",
             0,
             2,
             "btCopiarAnterior",
             {"07:00-07:15", "07:00-07:15", "-", "-", "-", "-", "-"}},
            {"domingo para frente só grava o domingo",
             7,
             7,
             "btCopiarProximo",
             {"07:00-07:15", "07:00-07:15", "-", "-", "-", "-", "07:00-07:15"}},
            {"apagar a terça", 0, 2, "btApagar", {"07:00-07:15", "-", "-", "-", "-", "-", "07:00-07:15"}},
            {"domingo para sábado",
             0,
             7,
             "btCopiarAnterior",
             {"07:00-07:15", "-", "-", "-", "-", "07:00-07:15", "07:00-07:15"}},
        };
        for (const auto& c : casos) {
            if (c.digitarEm) {
                j.campoHora(c.digitarEm, 0)->setText("07:00");
                j.campoHora(c.digitarEm, 1)->setText("07:15");
            }
            // Grid rows are zero-based while diaAtual is 1 for Monday through 7 for Sunday, so row
            // c.dia - 1 selects the day.
            j.grade()->setCurrentCell(c.dia - 1, 0);
            QCOMPARE(j.diaAtual(), c.dia);
            // In the Monday case the typed, unsaved times are saved for Monday and copied to
            // Tuesday in one click. In the Sunday case "next" has no day after Sunday, so only
            // Sunday is saved.
            j.findChild<QPushButton*>(c.botao)->click();
            QVERIFY2(primeiraEntrada(1) == c.esperado, c.regra);
            // The grid must show what was stored. The part before '-' is the start time, which is
            // empty for a "-" day.
            for (int dia = 1; dia <= 7; ++dia)
                QCOMPARE(j.campoHora(dia, 0)->textoDigitado(),
                         c.esperado[dia - 1].section(QLatin1Char('-'), 0, 0));
        }

        // A time that is not one is refused with the validators' message and nothing is copied.
        j.grade()->setCurrentCell(0, 0);
        // Monday is current again and its exit is set to 25:00, which the validator refuses before
        // anything is written.
        j.campoHora(1, 1)->setText("25:00");
        j.findChild<QPushButton*>("btCopiarProximo")->click();
        QCOMPARE(dialogo.erros(), QStringList{"Hora inválida!"});
        // Tuesday was cleared by the "apagar a terça" case and stays "-", which shows that nothing
        // was copied.
        QCOMPARE(primeiraEntrada(1).at(1), QString("-"));
    }

    void excluirLevaOsDiasEListaMoveParaAFaixaEscolhida() {
        novaFaixa(1, "MANHA");
        novaFaixa(2, "ZELADORIA");
        TfmFaixasAcesso j(empresa->banco(), dialogo);
        j.show();
        // The handler must be registered before abrirLista, because the list runs modally and
        // abrirLista does not return until the list closes. Typing "ZEL" and pressing Return picks
        // ZELADORIA.
        teste::quandoModal<TfmListaFaixasAcesso>([](TfmListaFaixasAcesso* lista) {
            QCOMPARE(lista->windowTitle(), QString("Faixas de controle de acesso"));
            QTest::keyClicks(lista->lista()->pesquisa(), "ZEL");
            QTest::keyClick(lista->lista()->pesquisa(), Qt::Key_Return);
        });
        j.abrirLista();
        QCOMPARE(j.campoNumero()->text(), QString("2"));
        QCOMPARE(j.campoDescricao()->text(), QString("ZELADORIA"));

        // Queues "yes" for the delete confirmation. Without it the scripted dialog has no answer
        // to give.
        dialogo.responder(true);
        QVERIFY(j.navegador()->excluir());
        // Deleting the band also removed its day rows. Only band 1's days remain in HORACION.
        QVERIFY(linhas("HORACION", "SELECT * FROM HORACION WHERE CODIGOHORARIO = 2").isEmpty());
        QCOMPARE(linhas("HORACION", "SELECT DISTINCT CODIGOHORARIO FROM HORACION"), QStringList{"1"});
        // After the delete the window moves to the remaining band.
        QCOMPARE(j.campoNumero()->text(), QString("1"));
    }

    void retornaGravaAFaixaEmEdicao() {
        novaFaixa(1, "MANHA");
        TfmFaixasAcesso j(empresa->banco(), dialogo);
        j.show();
        QVERIFY(j.navegador()->editar());
        j.campoDescricao()->setText("MADRUGADA");
        // Return saves the pending edit before closing, so the new description is in HORACESS even
        // though gravar was never called.
        j.findChild<QPushButton*>("btRetorna")->click();
        QVERIFY(!j.isVisible());
        QCOMPARE(linhas("HORACESS", "SELECT DESCRICAO FROM HORACESS"), QStringList{"MADRUGADA"});
    }

    void faixaMudadaEmOutraEstacaoNaoEGravadaPorCima() {
        novaFaixa(1, "MANHA");
        TfmFaixasAcesso j(empresa->banco(), dialogo);
        j.show();
        QVERIFY(j.navegador()->editar());
        j.campoDescricao()->setText("MADRUGADA");
        // Meanwhile another workstation, on a connection of its own, renames the band.
        {
            // A second connection to the same company folder plays the other workstation. Its
            // change is committed before the block ends.
            auto outra = storage::Banco::abrir(empresa->sessao().pastaEmpresa(), storage::Lugar::Empresa);
            QVERIFY(outra);
            const auto linha = outra.valor()->consulta("HORACESS", "SELECT rowid FROM HORACESS WHERE NUMERO = 1");
            QVERIFY(linha && linha->size() == 1);
            QVERIFY(outra.valor()->editar("HORACESS", linha->first().rowid(), {{"DESCRICAO", "PORTARIA"}}).ok());
        }
        dialogo.limpar();
        // The save is refused because the row changed after this window read it. The other
        // workstation's name is kept.
        QVERIFY(!j.navegador()->gravar());
        QCOMPARE(dialogo.erros(), QStringList{storage::Banco::mensagemAlteradoEmOutraEstacao()});
        // The window stays in editing after the refusal, so the typed text is not lost.
        QCOMPARE(j.navegador()->estado(), EstadoEdicao::Editando);
        QCOMPARE(linhas("HORACESS", "SELECT DESCRICAO FROM HORACESS"), QStringList{"PORTARIA"});
        // Read again, the band shows the other workstation's name and takes a new change.
        j.navegador()->cancelar();
        QCOMPARE(j.campoDescricao()->text(), QString("PORTARIA"));
        QVERIFY(j.navegador()->editar());
        j.campoDescricao()->setText("MADRUGADA");
        QVERIFY(j.navegador()->gravar());
        QCOMPARE(linhas("HORACESS", "SELECT DESCRICAO FROM HORACESS"), QStringList{"MADRUGADA"});
    }

    void associacaoMostraEGravaOAcessoDoFuncionario() {
        // The counter gives ANA, BRUNO and CARLA the document numbers 1, 2 and 3 in insertion
        // order.
        int matricula = 0;
        for (const char* nome : {"ANA", "BRUNO", "CARLA"})
            QVERIFY(
                banco()
                    .inserir("ARQUIVO", {{"NOM_USER", nome}, {"DES_DOCTO", QString::number(++matricula)}})
                    .ok());
        novaFaixa(7, "PORTARIA");
        novaFaixa(3, "ALMOXARIFADO");
        TfmAssociacaoFaixas j(empresa->banco(), dialogo);
        j.show();
        QCOMPARE(j.windowTitle(), QString("Relação dos funcionários do controle de acesso"));
        QTest::keyClicks(j.funcionarios()->pesquisa(), "br");
        // The search field upper-cases what is typed, so "br" becomes "BR".
        QCOMPARE(j.funcionarios()->pesquisa()->text(), QString("BR"));
        // The band search selects band 7, PORTARIA, which btAssociar then assigns.
        j.faixas()->pesquisar("PORT");
        const struct {
            const char* regra;
            const char* botao;
            const char* acesso;
        } casos[] = {
            {"lista branca", "btListaBranca", "253|(Lista Branca - Liberados)"},
            {"faixa escolhida", "btAssociar", "7|PORTARIA"},
            {"lista negra", "btListaNegra", "254|(Lista Negra - Bloqueados)"},
        };
        // Row 0 is still ANA afterwards, so the search moves the current row to BRUNO without
        // filtering the grid. Every button acts on row 1.
        const QAbstractItemModel* grade = j.funcionarios()->grade()->model();
        for (const auto& c : casos) {
            j.findChild<QPushButton*>(c.botao)->click();
            const QString acesso = QString::fromUtf8(c.acesso);
            // Column 2 shows the access description. It must match the part after '|' of the
            // expected code|description.
            QVERIFY2(grade->index(1, 2).data().toString() == acesso.section('|', 1), c.regra);
            QVERIFY2(linhas("ARQUIVO",
                            "SELECT NOM_USER, CODIGOHORARIOACESSO, DESCRICAOACESSO FROM ARQUIVO "
                            "WHERE CODIGOHORARIOACESSO IS NOT NULL") == QStringList{"BRUNO|" + acesso},
                     c.regra);
        }
        // Only BRUNO was changed. ANA's access column stays empty, and the query sees one non-null
        // CODIGOHORARIOACESSO.
        QCOMPARE(grade->index(0, 0).data().toString(), QString("ANA"));
        QVERIFY(grade->index(0, 2).data().toString().isEmpty());
        QVERIFY(dialogo.erros().isEmpty());
    }

    void menuPrincipalAbreAsJanelasDeFaixas() {
        TfmPrincipal principal(empresa->sessao(), dialogo);
        // Registers the band commands on the main window. Without this call comandoRegistrado
        // fails.
        registrarJanelasRelogioCartao(principal);
        const struct {
            const char* comando;
            const char* janela;
        } casos[] = {{"cadastro.faixas", "TfmFaixasAcesso"},
                     {"cadastro.associacaofaixas", "TfmAssociacaoFaixas"}};
        for (const auto& c : casos) {
            QVERIFY2(principal.comandoRegistrado(c.comando), c.comando);
            QString aberta;
            // The handler records which window opened and rejects it, so executarComando returns
            // and the loop moves to the next command.
            teste::quandoModal<QDialog>([&aberta](QDialog* janela) {
                aberta = janela->objectName();
                janela->reject();
            });
            principal.executarComando(c.comando);
            QCOMPARE(aberta, QString(c.janela));
        }
        QVERIFY(dialogo.mensagens().isEmpty());
    }

    void sireneAdicionaERemoveToques() {
        TfmSirene j(empresa->banco(), dialogo);
        j.show();
        QCOMPARE(j.windowTitle(), QString("Toques de sirene"));
        // A new siren ring starts at 00:00 with a length of 10 minutes, and the length is capped
        // at 60.
        QCOMPARE(j.campoHora()->displayText(), QString("00:00"));
        QCOMPARE(j.campoDuracao()->value(), 10);
        QCOMPARE(j.campoDuracao()->maximum(), 60);
        // Day checkboxes start at Monday with index 0, so index 1 is Tuesday.
        QCOMPARE(j.campoDia(1)->text(), QString("Terça-Feira"));

        j.campoHora()->setText("07:30");
        j.campoDuracao()->setValue(5);
        // Indexes 0, 2 and 4 are Monday, Wednesday and Friday.
        for (int dia : {0, 2, 4})
            j.campoDia(dia)->setChecked(true);
        QVERIFY(j.adicionar());
        // A refused time adds no row and shows the validators' message.
        j.campoHora()->setText("25:00");
        QVERIFY(!j.adicionar());
        QCOMPARE(dialogo.erros(), QStringList{"Hora inválida!"});
        // A cleared time is accepted and is shown as "__:__". The length remains 5 from before.
        j.campoHora()->clear();
        for (int dia : {0, 2, 4})
            j.campoDia(dia)->setChecked(false);
        j.campoDia(6)->setChecked(true);
        QVERIFY(j.adicionar());
        QCOMPARE(j.toques()->count(), 2);
        QCOMPARE(j.toques()->item(0)->text(), QString("07:30 - Seg Qua Sex "));
        QCOMPARE(j.toques()->item(1)->text(), QString("__:__ - Dom"));
        // 07:30 is stored as 450 minutes (7*60+30). The days are stored as bits by index: Monday,
        // Wednesday and Friday give 1+4+16=21, and Sunday gives 64. The empty time is stored as
        // -1.
        QCOMPARE(linhas("SIRENE", "SELECT HORARIO, FLAG, DURACAO FROM SIRENE ORDER BY rowid"),
                 QStringList({"450|21|5", "-1|64|5"}));

        j.toques()->setCurrentRow(0);
        dialogo.responder(true);
        // Removing asks first. The queued "yes" lets the selected first ring be deleted.
        j.acaoRemover()->trigger();
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Pergunta), QStringList{"Confirma exclusão? "});
        QCOMPARE(j.toques()->count(), 1);
        QCOMPARE(j.toques()->item(0)->text(), QString("__:__ - Dom"));

        // A "no" to the remove-all question leaves the list untouched, and the later "yes" empties
        // both the list and SIRENE.
        dialogo.responder(false);
        j.acaoRemoverTodos()->trigger();
        QCOMPARE(j.toques()->count(), 1);
        dialogo.responder(true);
        j.acaoRemoverTodos()->trigger();
        QCOMPARE(j.toques()->count(), 0);
        QVERIFY(linhas("SIRENE", "SELECT * FROM SIRENE").isEmpty());
    }
};

QTEST_MAIN(TstJanelasRelogio)
#include "tst_janelasrelogio.moc"
