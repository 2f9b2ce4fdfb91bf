/*
 * Qt Test suite that drives EditorLayout and JanelaConversao through their child widgets and
 * actions, found by object name. It checks the resulting layout, preview text, saved files and
 * button states. Each slot builds its own editor, so no state carries from one case to the next.
 * Files go to a QTemporaryDir that is removed when the slot ends. Item enum values such as Dia or
 * Matricula double as row indices of the "itens" list.
 */
#include "editor_layout.h"
#include "janela_conversao.h"
#include "testsupport/tela.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace cronvel::layout;

class TesteEditorLayout : public QObject {
    Q_OBJECT

private:
    // Stops the whole run with qFatal and the missing name, so a renamed object reports clearly
    // instead of dereferencing null.
    template <typename T> static T* filho(QObject& pai, const char* nome) {
        T* widget = pai.findChild<T*>(nome);
        if (!widget)
            qFatal("widget %s ausente", nome);
        return widget;
    }

    // Setting an item's text emits the table's itemChanged, the same path a user edit takes. The
    // item must already exist at that cell.
    static void editarCelula(EditorLayout& editor, int linha, int coluna, const QString& texto) {
        filho<QTableWidget>(editor, "grade")->item(linha, coluna)->setText(texto);
    }

    // Relies on the list rows being in the same order as the item enum.
    static void escolherItem(EditorLayout& editor, int item) {
        filho<QListWidget>(editor, "itens")->setCurrentRow(item);
    }

private slots:
    // Covers both layout forms in both languages plus the conversion dialog, collecting every
    // oversized window so a single failure lists all of them.
    void cabeNaTelaNasDuasFormasENosDoisIdiomas() {
        QTemporaryDir pasta;
        QStringList excedentes;
        for (const FormaLayout forma : {FormaLayout::NoveItens, FormaLayout::SeteItens})
            for (const TextosLayout& textos : {TextosLayout::portugues(), TextosLayout::espanhol()}) {
                EditorLayout editor(forma, textos);
                if (!cronvel::teste::cabeNaTela(&editor))
                    excedentes << cronvel::teste::medidaDe(&editor);
            }
        JanelaConversao conversao(pasta.path());
        if (!cronvel::teste::cabeNaTela(&conversao))
            excedentes << cronvel::teste::medidaDe(&conversao);
        QCOMPARE(excedentes, QStringList());
    }

    void abreComOLayoutInicializadoEAPrevisao() {
        EditorLayout editor(FormaLayout::NoveItens);
        QCOMPARE(editor.windowTitle(), QString("Módulo p/ Criação de Lay Out e Conversão de Arquivos"));
        QCOMPARE(editor.layoutAtual(), layoutInicializado(FormaLayout::NoveItens));
        QCOMPARE(filho<QListWidget>(editor, "itens")->count(), 9);
        // The first preview line is a 35-column ruler. The second is the initialized record: Dia
        // at 1 is "@@/", Mes at 4, Ano at 7, Hora at 12, the 14-digit Matricula at 18, and Acesso
        // "E" at 35.
        QCOMPARE(filho<QPlainTextEdit>(editor, "previsao")->toPlainText(),
                 QString("12345678901234567890123456789012345\n@@/@@/@@@@ @@:@@ @@@@@@@@@@@@@@ @@E"));
    }

    void itemEscolhidoVaiParaAGradeEOsCampos() {
        EditorLayout editor(FormaLayout::NoveItens);
        auto* grade = filho<QTableWidget>(editor, "grade");
        auto* origem = filho<QSpinBox>(editor, "posicaoOrigem");
        struct Caso {
            int item;
            int tamanho;
            int posicao;
            bool origemHabilitada;
        };
        // Among these items, only Matricula and Empresa have an editable origin position.
        for (const Caso& c : {Caso{Dia, 3, 1, false}, Caso{Matricula, 14, 18, true},
                              Caso{Empresa, 1, 32, true}, Caso{Acesso, 1, 35, false}}) {
            escolherItem(editor, c.item);
            QCOMPARE(grade->item(0, 0)->text(), editor.layoutAtual().itens[c.item].nome);
            QCOMPARE(filho<QSpinBox>(editor, "tamanho")->value(), c.tamanho);
            QCOMPARE(filho<QSpinBox>(editor, "posicao")->value(), c.posicao);
            QCOMPARE(origem->isEnabled(), c.origemHabilitada);
        }
        QCOMPARE(filho<QSpinBox>(editor, "tamanho")->minimum(), 1);
        QCOMPARE(filho<QSpinBox>(editor, "tamanho")->maximum(), 50);
        QCOMPARE(filho<QSpinBox>(editor, "posicao")->maximum(), 160);
        QCOMPARE(filho<QSpinBox>(editor, "posicao")->toolTip(), QString("Zero para não mostrar o Item"));
    }

    void textosEmEspanhol() {
        EditorLayout editor(FormaLayout::NoveItens, TextosLayout::espanhol());
        auto* grade = filho<QTableWidget>(editor, "grade");
        QCOMPARE(grade->horizontalHeaderItem(1)->text(), QString("Valor Deseado"));
        QCOMPARE(grade->horizontalHeaderItem(2)->text(), QString("Rellenar con"));
        QCOMPARE(filho<QListWidget>(editor, "itens")->item(7)->text(), QString("Num. Reloj"));
    }

    // With automatic adjustment, shrinking Ano (at 7, size 5) to size 3 shifts the next item: Hora
    // moves from 12 to 7+3=10.
    void mudancaDeTamanhoComAjusteAutomatico() {
        EditorLayout editor(FormaLayout::NoveItens);
        filho<QCheckBox>(editor, "ajusteAutomatico")->setChecked(true);
        filho<QAction>(editor, "acaoOtimizarAjuste")->setChecked(true);
        escolherItem(editor, Ano);
        filho<QSpinBox>(editor, "tamanho")->setValue(3);
        QCOMPARE(editor.layoutAtual().itens[Ano].valorDesejado[0], QString("@@"));
        QCOMPARE(editor.layoutAtual().itens[Hora].posicao, 10);
        QCOMPARE(filho<QTableWidget>(editor, "grade")->item(0, 1)->text(), QString("@@"));
        QCOMPARE(filho<QPlainTextEdit>(editor, "previsao")->toPlainText(),
                 textoPrevisao(editor.layoutAtual()));
    }

    // Without automatic adjustment, hiding Dia with position 0 leaves Mes at 4, so the record line
    // begins with three blanks where "@@/" was.
    void mudancaSemAjusteAutomaticoNaoMoveNada() {
        EditorLayout editor(FormaLayout::NoveItens);
        escolherItem(editor, Dia);
        filho<QSpinBox>(editor, "posicao")->setValue(0);
        QCOMPARE(editor.layoutAtual().itens[Dia].posicao, 0);
        QCOMPARE(editor.layoutAtual().itens[Mes].posicao, 4);
        QVERIFY(filho<QPlainTextEdit>(editor, "previsao")
                    ->toPlainText()
                    .endsWith("\n   @@/@@@@ @@:@@ @@@@@@@@@@@@@@ @@E"));
    }

    // While different fillings are off, a filling typed in any row is copied to every row. Once
    // the box is checked, an edit stays in its own row.
    void preenchimentoCopiadoParaTodasAsLinhas() {
        EditorLayout editor(FormaLayout::NoveItens);
        escolherItem(editor, Hora);
        editarCelula(editor, 1, 0, "Hora curta");
        editarCelula(editor, 1, 2, "h");
        for (const QString& preencher : editor.layoutAtual().itens[Hora].preencher)
            QCOMPARE(preencher, QString("h"));
        QCOMPARE(editor.layoutAtual().itens[Hora].campo[1], QString("Hora curta"));

        filho<QCheckBox>(editor, "preenchimentosDiferentes")->setChecked(true);
        editarCelula(editor, 0, 2, ":");
        QCOMPARE(editor.layoutAtual().itens[Hora].preencher[0], QString(":"));
        QCOMPARE(editor.layoutAtual().itens[Hora].preencher[1], QString("h"));
    }

    // The cell editor caps input at Ano's size of 5 and drops characters such as ']': typing "a]b"
    // yields "ab".
    void celulaNaoPassaDoTamanhoDoItem() {
        EditorLayout editor(FormaLayout::NoveItens);
        escolherItem(editor, Ano);
        auto* grade = filho<QTableWidget>(editor, "grade");
        QStyleOptionViewItem opcao;
        std::unique_ptr<QWidget> widget(
            grade->itemDelegate()->createEditor(grade, opcao, grade->model()->index(0, 1)));
        auto* campo = qobject_cast<QLineEdit*>(widget.get());
        QVERIFY(campo);
        QCOMPARE(campo->maxLength(), 5);
        QTest::keyClicks(campo, "@@@@@@@");
        QCOMPARE(campo->text(), QString("@@@@@"));
        campo->clear();
        QTest::keyClicks(campo, "a]b");
        QCOMPARE(campo->text(), QString("ab"));
    }

    // Removing all items zeroes every position and leaves an empty ruler and an empty record line.
    // Initializing a single item resets only the current one, here Mes from 9 back to 3.
    void ferramentas() {
        EditorLayout editor(FormaLayout::NoveItens);
        filho<QAction>(editor, "acaoRetirarItens")->trigger();
        for (const TCampos& item : editor.layoutAtual().itens)
            QCOMPARE(int(item.posicao), 0);
        QCOMPARE(filho<QPlainTextEdit>(editor, "previsao")->toPlainText(), QString("\n"));

        filho<QAction>(editor, "acaoInicializarItens")->trigger();
        QCOMPARE(editor.layoutAtual(), layoutInicializado(FormaLayout::NoveItens));

        escolherItem(editor, Mes);
        filho<QSpinBox>(editor, "tamanho")->setValue(9);
        filho<QAction>(editor, "acaoInicializarItem")->trigger();
        QCOMPARE(int(editor.layoutAtual().itens[Mes].tamanho), 3);
        QCOMPARE(editor.layoutAtual(), layoutInicializado(FormaLayout::NoveItens));
    }

    void atalhosDoMenu() {
        EditorLayout editor(FormaLayout::NoveItens);
        QCOMPARE(filho<QAction>(editor, "acaoAbrir")->shortcut(), QKeySequence("Ctrl+A"));
        QCOMPARE(filho<QAction>(editor, "acaoSalvar")->shortcut(), QKeySequence("Ctrl+S"));
        QCOMPARE(filho<QAction>(editor, "acaoConverter")->shortcut(), QKeySequence("F9"));
        QCOMPARE(filho<QAction>(editor, "acaoSair")->shortcut(), QKeySequence("Alt+F4"));
        QVERIFY(filho<QAction>(editor, "acaoOtimizarAjuste")->isCheckable());
    }

    // The window must be exposed first so the Escape key actually reaches it.
    void escapeFechaAJanela() {
        EditorLayout editor(FormaLayout::NoveItens);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QTest::keyClick(&editor, Qt::Key_Escape);
        QVERIFY(!editor.isVisible());
    }

    // Saving adds ".ldx" for the nine-item form and ".lzb" for the seven-item form, and puts the
    // path in the title. A hidden item (position 0) survives the round trip.
    void salvarEAbrirArquivo() {
        QTemporaryDir pasta;
        EditorLayout editor(FormaLayout::NoveItens);
        escolherItem(editor, Minuto);
        filho<QSpinBox>(editor, "posicao")->setValue(0);
        QVERIFY(editor.salvarEm(pasta.filePath("meu")).ok());
        QCOMPARE(editor.arquivoAtual(), pasta.filePath("meu.ldx"));
        QCOMPARE(editor.windowTitle(), "Conversor - " + pasta.filePath("meu.ldx"));

        EditorLayout outro(FormaLayout::NoveItens);
        QVERIFY(outro.abrirArquivo(pasta.filePath("meu.ldx")).ok());
        QCOMPARE(outro.layoutAtual(), editor.layoutAtual());
        escolherItem(outro, Minuto);
        QCOMPARE(filho<QSpinBox>(outro, "posicao")->value(), 0);

        EditorLayout sete(FormaLayout::SeteItens);
        QCOMPARE(filho<QListWidget>(sete, "itens")->count(), 7);
        QVERIFY(sete.salvarEm(pasta.filePath("zumbel")).ok());
        QVERIFY(QFile::exists(pasta.filePath("zumbel.lzb")));
    }

    // A failed open must leave the layout and the title exactly as they were.
    void arquivoMalFormadoNaoMudaOEditor() {
        QTemporaryDir pasta;
        QFile f(pasta.filePath("ruim.ldx"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Dia]=0\nPosicao=[x]\n");
        f.close();
        EditorLayout editor(FormaLayout::NoveItens);
        const Resultado r = editor.abrirArquivo(f.fileName());
        QVERIFY(r.erro.startsWith("Arquivo de Lay Out inválido"));
        QCOMPARE(editor.layoutAtual(), layoutInicializado(FormaLayout::NoveItens));
        QCOMPARE(editor.windowTitle(), QString("Módulo p/ Criação de Lay Out e Conversão de Arquivos"));
    }

    // With every item removed and only Matricula at position 1, each output line holds just the 14
    // badge digits followed by CRLF.
    void converteComOLayoutEditado() {
        QTemporaryDir pasta;
        QFile origem(pasta.filePath("normal.txt"));
        QVERIFY(origem.open(QIODevice::WriteOnly));
        origem.write("05/12/2007 08:30 00000000000139 01E\r\n");
        origem.close();
        EditorLayout editor(FormaLayout::NoveItens);
        filho<QAction>(editor, "acaoRetirarItens")->trigger();
        escolherItem(editor, Matricula);
        filho<QSpinBox>(editor, "posicao")->setValue(1);
        const ResultadoConversao r = editor.converter(origem.fileName(), pasta.filePath("saida.txt"));
        QCOMPARE(r.linhasGravadas, 1);
        QFile saida(pasta.filePath("saida.txt"));
        QVERIFY(saida.open(QIODevice::ReadOnly));
        QCOMPARE(saida.readAll(), QByteArray("00000000000139\r\n"));
    }

    // Converter is enabled only when both fields are filled and the target, once ".txt" is added,
    // differs from the source. "/tmp/normal" becomes "/tmp/normal.txt", the source itself, so the
    // button stays off.
    void janelaDeConversaoSoConverteArquivosDiferentes() {
        JanelaConversao janela("/tmp");
        QCOMPARE(janela.windowTitle(), QString("Conversão de Arquivos"));
        auto* origem = filho<QLineEdit>(janela, "origem");
        auto* destino = filho<QLineEdit>(janela, "destino");
        auto* converter = filho<QPushButton>(janela, "botaoConverter");
        QVERIFY(!converter->isEnabled());
        origem->setText("/tmp/normal.txt");
        QVERIFY(!converter->isEnabled());
        destino->setText("/tmp/normal");
        QVERIFY(!converter->isEnabled());
        destino->setText("/tmp/convertido");
        QVERIFY(converter->isEnabled());
        QCOMPARE(janela.destino(), QString("/tmp/convertido.txt"));
    }
};

QTEST_MAIN(TesteEditorLayout)
#include "tst_editor_layout.moc"
