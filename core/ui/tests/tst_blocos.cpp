/*
 * Tests the user-interface building blocks against a temporary program folder: the masked field,
 * the form bound to catalog columns, the storage cursor, the navigation bar and its hooks, the
 * remembered period, the calendar pop-up and the quick periods. Ocorrencias creates a company
 * database, fills OCORRE and opens a cursor on it. JanelaOcorre binds four widgets to a Formulario
 * and hangs a BarraNavegacao on that cursor. DialogoRoteiro stands in for the message boxes: it
 * records errors and questions and answers questions as scripted. Ocorrencias::preparar must
 * succeed before a JanelaOcorre is built, because the window dereferences the cursor.
 */
#include "core/configuracao.h"
#include "core/dialogoroteiro.h"
#include "core/pastaprograma.h"
#include "core/periodos.h"
#include "core/sessao.h"
#include "core/storage/cursor.h"
#include "core/ui/barranavegacao.h"
#include "core/ui/campomascarado.h"
#include "core/ui/formulario.h"
#include "core/ui/lembrancaperiodo.h"
#include "testsupport/programatemporario.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QMenu>
#include <QDialog>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace cronvel;
using cronvel::teste::ProgramaTemporario;
using storage::Registro;

namespace {

/// Types `texto` into `campo` one key at a time, accented letters included.
void digitar(QWidget* campo, const QString& texto) {
    // Sends only a KeyPress, with key code 0 and the character as the event text, so the widget
    // reacts to the text alone; no KeyRelease follows.
    for (const QChar c : texto) {
        QKeyEvent pressionada(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(campo, &pressionada);
    }
}

// Catalog description of OCORRE in the company database; Formulario takes widget limits from it,
// such as the 5 and 50 character lengths checked below. The pointer is dereferenced unchecked, so
// the catalog must hold that table.
const storage::Tabela& ocorre() { return *storage::tabela("OCORRE", storage::Lugar::Empresa); }

/// Occurrences of a company, the register the navigator tests work on.
struct Ocorrencias {
    // Declared first, so it is destroyed last: the cursor goes first, then the database, then the
    // folder they live in.
    ProgramaTemporario programa;
    std::shared_ptr<storage::Banco> banco;
    std::unique_ptr<storage::Cursor> cursor;

    // Steps run in order, and false comes back from the first one that fails, leaving later
    // members unset. Rows may be given in any order, because the cursor keeps CODIGO order
    // ("C","A","B" reads back as A, B, C). Each row gets the description "OCORRENCIA " plus its
    // code. An empty list leaves an open cursor on an empty table.
    bool preparar(const QStringList& codigos) {
        const QString codigo = programa.criarEmpresa("EMPRESA DE TESTE");
        auto aberto = storage::Banco::abrir(pasta::empresa(programa.pasta(), codigo), storage::Lugar::Empresa);
        if (!aberto)
            return false;
        banco = aberto.valor();
        for (const QString& c : codigos)
            if (!banco->inserir("OCORRE", {{"CODIGO", c}, {"DESCRICAO", "OCORRENCIA " + c}}).ok())
                return false;
        cursor = std::make_unique<storage::Cursor>(banco, "OCORRE");
        return cursor->abrir().ok();
    }
    // Reads straight from the database in key order, not through the cursor, so checks see what
    // was really stored.
    QStringList codigos() const {
        QStringList lista;
        const auto linhas = banco->consulta("OCORRE", "SELECT CODIGO FROM OCORRE ORDER BY CODIGO");
        for (const Registro& r : linhas.valor())
            lista << r.texto("CODIGO");
        return lista;
    }
};

/// A register window of OCORRE made of the blocks: the form and its navigator.
struct JanelaOcorre {
    // Declared before the bound widgets, so it exists when they are created with it as parent. The
    // bar, declared last, is destroyed first by its unique_ptr, and Qt then drops it from the
    // window's children.
    QWidget janela;
    Formulario formulario{ocorre()};
    QLineEdit* codigo = new QLineEdit(&janela);
    QLineEdit* descricao = new QLineEdit(&janela);
    QCheckBox* abona = new QCheckBox(&janela);
    CampoMascarado* horas = new CampoMascarado(Mascara::Hora, &janela);
    std::unique_ptr<BarraNavegacao> barra;

    // Fields are bound before the bar is linked. The tests expect the first row to be on screen as
    // soon as this constructor returns.
    JanelaOcorre(storage::Cursor& cursor, Dialogo& dialogo) {
        formulario.ligar(codigo, "CODIGO");
        formulario.ligar(descricao, "DESCRICAO", OpcaoCampo::Maiusculas);
        formulario.ligar(abona, "ABONA");
        formulario.ligar(horas, "HORAS");
        barra = std::make_unique<BarraNavegacao>(cursor, dialogo, &janela);
        barra->ligarFormulario(&formulario);
    }
    bool habilitado(BotaoNavegacao b) const { return barra->botao(b)->isEnabled(); }
};

} // namespace

class TstBlocos : public QObject {
    Q_OBJECT

private slots:
    // The mask travels as an int, so the column needs no metatype for Mascara. "valido" means a
    // complete and real date or time; "vazio" means nothing was entered at all.
    void campoMascaradoEntregaOTextoAoValidador_data() {
        QTest::addColumn<int>("mascara");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<bool>("vazio");
        QTest::newRow("data completa") << int(Mascara::Data) << "05032024" << "05/03/2024" << true << false;
        // The mask accepts any digits, so 31/02 shows in full, but the calendar check rejects it.
        QTest::newRow("31 de fevereiro") << int(Mascara::Data) << "31022024" << "31/02/2024" << false << false;
        QTest::newRow("data incompleta") << int(Mascara::Data) << "0503" << "05/03/____" << false << false;
        // Letters are refused, so the field keeps its placeholder and counts as empty.
        QTest::newRow("letras não entram") << int(Mascara::Data) << "ab" << "__/__/____" << false << true;
        QTest::newRow("hora válida") << int(Mascara::Hora) << "0805" << "08:05" << true << false;
        // Hours run only to 23, so 24:00 is shown but not valid.
        QTest::newRow("24 horas") << int(Mascara::Hora) << "2400" << "24:00" << false << false;
        QTest::newRow("data e hora") << int(Mascara::DataHora) << "010120250730" << "01/01/2025 07:30" << true
                                     << false;
        // A date with a half-typed time is neither empty nor valid.
        QTest::newRow("data e hora sem minutos") << int(Mascara::DataHora) << "0101202507" << "01/01/2025 07:__"
                                                 << false << false;
    }
    void campoMascaradoEntregaOTextoAoValidador() {
        QFETCH(int, mascara);
        QFETCH(QString, teclas);
        QFETCH(QString, mostrado);
        QFETCH(bool, valido);
        QFETCH(bool, vazio);
        CampoMascarado campo(static_cast<Mascara>(mascara));
        // Typing starts at the mask's first position, so the digits fill it from the left and skip
        // the separators: "0805" shows as "08:05".
        campo.setCursorPosition(0);
        QTest::keyClicks(&campo, teclas);
        QCOMPARE(campo.displayText(), mostrado);
        QCOMPARE(campo.valido(), valido);
        QCOMPARE(campo.vazio(), vazio);
        // Each typed accessor returns a value only when the field is valid and its mask matches: a
        // valid Hora field gives no data() and no dataHora().
        QCOMPARE(campo.data().has_value(), valido && mascara == int(Mascara::Data));
        QCOMPARE(campo.hora().has_value(), valido && mascara == int(Mascara::Hora));
        QCOMPARE(campo.dataHora().has_value(), valido && mascara == int(Mascara::DataHora));
    }

    // A null QDate empties the field, and hours and minutes are padded to two digits: 7:04 shows
    // as "07:04".
    void campoMascaradoMostraValores() {
        CampoMascarado data(Mascara::Data);
        data.definirData(QDate(2024, 3, 5));
        QCOMPARE(*data.data(), QDate(2024, 3, 5));
        data.definirData(QDate());
        QVERIFY(data.vazio());
        CampoMascarado hora(Mascara::Hora);
        hora.definirHora(QTime(7, 4));
        QCOMPARE(hora.displayText(), QString("07:04"));
    }

    void formularioMostraEColetaPeloCatalogo() {
        QWidget janela;
        Formulario f(ocorre());
        // ligar hands back the widget it was given, so binding and keeping the pointer fit in one
        // line. SomenteLeitura fixes read-only on that field alone.
        auto* codigo = f.ligar(new QLineEdit(&janela), "CODIGO", OpcaoCampo::SomenteLeitura);
        auto* descricao = f.ligar(new QLineEdit(&janela), "DESCRICAO", OpcaoCampo::Maiusculas);
        auto* abona = f.ligar(new QCheckBox(&janela), "ABONA");
        auto* horas = f.ligar(new CampoMascarado(Mascara::Hora, &janela), "HORAS");
        // Lengths come from the OCORRE catalog, not from the widgets.
        QCOMPARE(codigo->maxLength(), 5);
        QCOMPARE(descricao->maxLength(), 50);
        QVERIFY(codigo->isReadOnly());
        QVERIFY(!descricao->isReadOnly());

        QSignalSpy editado(&f, &Formulario::editado);
        // Filling widgets from a record must not emit editado; only the typing further down counts
        // as an edit.
        f.mostrar({{"CODIGO", "ATEST"}, {"DESCRICAO", "ATESTADO"}, {"ABONA", true}, {"HORAS", "08:00"}});
        QCOMPARE(editado.count(), 0);
        QCOMPARE(codigo->text(), QString("ATEST"));
        QVERIFY(abona->isChecked());
        QCOMPARE(horas->displayText(), QString("08:00"));

        // Maiusculas turns typed text to upper case, accented letters included: "médico" becomes
        // "MÉDICO".
        descricao->clear();
        digitar(descricao, "atestado médico");
        QCOMPARE(descricao->text(), QString("ATESTADO MÉDICO"));
        QVERIFY(editado.count() > 0);
        // Shown as checked, so one click leaves ABONA false in the collected record.
        abona->click();
        const Registro r = f.coletar();
        QCOMPARE(r.texto("CODIGO"), QString("ATEST"));
        QCOMPARE(r.texto("DESCRICAO"), QString("ATESTADO MÉDICO"));
        QCOMPARE(r.valor("ABONA").toBool(), false);
        QCOMPARE(r.texto("HORAS"), QString("08:00"));
        QVERIFY(f.validar().ok());

        // validar reports the first bad field as an error text. A cleared hour passes and is
        // collected as an empty string.
        horas->setText("25:00");
        QCOMPARE(f.validar().erro(), QString("Hora inválida!"));
        horas->clear();
        QVERIFY(f.validar().ok());
        QCOMPARE(f.coletar().texto("HORAS"), QString());

        // Read-only mode sets line edits read-only and disables check boxes. Turning it off keeps
        // the SomenteLeitura option given when CODIGO was bound.
        f.definirSomenteLeitura(true);
        QVERIFY(descricao->isReadOnly());
        QVERIFY(!abona->isEnabled());
        f.definirSomenteLeitura(false);
        QVERIFY(codigo->isReadOnly()); // its own option stays
    }

    // A date column is shown as dd/MM/yyyy and collected back as a QDate, not as text. A field not
    // bound (DESCRICAO) is simply left out.
    void formularioLeDatasComoDatas() {
        const storage::Tabela& feriados = *storage::tabela("FERIADOS", storage::Lugar::Empresa);
        QWidget janela;
        Formulario f(feriados);
        auto* dia = f.ligar(new CampoMascarado(Mascara::Data, &janela), "DIA");
        f.mostrar({{"DIA", QDate(2025, 12, 25)}, {"DESCRICAO", "NATAL"}});
        QCOMPARE(dia->displayText(), QString("25/12/2025"));
        QCOMPARE(f.coletar().valor("DIA").toDate(), QDate(2025, 12, 25));
        dia->setText("31/02/2025");
        QCOMPARE(f.validar().erro(), QString("Data inválida!"));
    }

    // rowidEm(i) gives the row identity of the i-th row in key order, and 0 outside
    // 0..quantidade()-1 (both 3 and -1 here). posicionar returns false for an unknown identity and
    // leaves the current row as it was.
    void cursorPosicionaPelaIdentidadeDaLinha() {
        Ocorrencias o;
        QVERIFY(o.preparar({"C", "A", "B"}));
        QCOMPARE(o.cursor->quantidade(), 3);
        QStringList emOrdem;
        for (int i = 0; i < 3; ++i)
            emOrdem << o.banco->ler("OCORRE", o.cursor->rowidEm(i)).texto("CODIGO");
        QCOMPARE(emOrdem, QStringList({"A", "B", "C"}));
        QCOMPARE(o.cursor->rowidEm(3), 0);
        QCOMPARE(o.cursor->rowidEm(-1), 0);
        QVERIFY(o.cursor->posicionar(o.cursor->rowidEm(2)));
        QCOMPARE(o.cursor->atual().texto("CODIGO"), QString("C"));
        QVERIFY(!o.cursor->posicionar(987654));
        QCOMPARE(o.cursor->atual().texto("CODIGO"), QString("C"));
    }

    // The bar opens on the first row. Moving backwards is off there, and Gravar and Cancelar are
    // off while nothing is being edited.
    void navegadorMoveEHabilitaBotoes() {
        Ocorrencias o;
        QVERIFY(o.preparar({"A", "B", "C"}));
        DialogoRoteiro dialogo;
        JanelaOcorre j(*o.cursor, dialogo);
        QSignalSpy mudou(j.barra.get(), &BarraNavegacao::registroMudou);
        QCOMPARE(j.codigo->text(), QString("A"));
        QVERIFY(!j.habilitado(BotaoNavegacao::Primeiro));
        QVERIFY(!j.habilitado(BotaoNavegacao::Anterior));
        QVERIFY(j.habilitado(BotaoNavegacao::Proximo));
        QVERIFY(!j.habilitado(BotaoNavegacao::Gravar));
        QVERIFY(!j.habilitado(BotaoNavegacao::Cancelar));
        j.barra->botao(BotaoNavegacao::Ultimo)->click();
        QCOMPARE(j.codigo->text(), QString("C"));
        QVERIFY(!j.habilitado(BotaoNavegacao::Proximo));
        QVERIFY(!j.habilitado(BotaoNavegacao::Ultimo));
        j.barra->botao(BotaoNavegacao::Anterior)->click();
        QCOMPARE(j.codigo->text(), QString("B"));
        // Two moves, two signals: the first row shown at construction happens before the spy
        // exists.
        QCOMPARE(mudou.count(), 2);

        // Buttons are taken by casting 0..8 to BotaoNavegacao, so this list must follow the enum's
        // order.
        const QStringList dicas = {"Primeiro", "Anterior", "Próximo", "Último", "Incluir",
                                   "Excluir",  "Editar",   "Gravar",  "Cancelar"};
        for (int b = 0; b < dicas.size(); ++b)
            QCOMPARE(j.barra->botao(static_cast<BotaoNavegacao>(b))->toolTip(), dicas[b]);
    }

    // aposIncluir fills defaults into the new record, and returning false from it cancels the
    // insert. antesGravar receives the record and the edit state; a failing Status stops the save.
    void navegadorIncluiComPadroesEValidacao() {
        Ocorrencias o;
        QVERIFY(o.preparar({"A"}));
        DialogoRoteiro dialogo;
        JanelaOcorre j(*o.cursor, dialogo);
        j.barra->ganchos.aposIncluir = [](Registro& novo) {
            novo.define("CODIGO", "NOVO");
            novo.define("ABONA", true);
            novo.define("HORAS", "00:00");
            return true;
        };
        j.barra->ganchos.antesGravar = [](const Registro& r, EstadoEdicao) {
            return r.texto("DESCRICAO").isEmpty() ? Status::falha("Descrição obrigatória.") : Status();
        };

        QVERIFY(j.barra->incluir());
        QCOMPARE(j.barra->estado(), EstadoEdicao::Incluindo);
        QCOMPARE(j.codigo->text(), QString("NOVO"));
        QVERIFY(j.abona->isChecked());
        QCOMPARE(j.horas->displayText(), QString("00:00"));
        QVERIFY(!j.habilitado(BotaoNavegacao::Proximo));
        QVERIFY(!j.habilitado(BotaoNavegacao::Incluir));
        QVERIFY(j.habilitado(BotaoNavegacao::Gravar));

        // A refused save shows its message through the dialog, keeps the insert open and stores
        // nothing.
        QVERIFY(!j.barra->gravar());
        QCOMPARE(dialogo.erros(), QStringList({"Descrição obrigatória."}));
        QCOMPARE(j.barra->estado(), EstadoEdicao::Incluindo);
        QCOMPARE(o.codigos(), QStringList({"A"}));

        // Typed in lower case, stored in upper case because DESCRICAO is bound with Maiusculas.
        QTest::keyClicks(j.descricao, "falta abonada");
        QVERIFY(j.barra->gravar());
        QCOMPARE(j.barra->estado(), EstadoEdicao::Navegando);
        QCOMPARE(o.codigos(), QStringList({"A", "NOVO"}));
        QCOMPARE(o.cursor->atual().texto("CODIGO"), QString("NOVO"));
        QCOMPARE(o.cursor->atual().texto("DESCRICAO"), QString("FALTA ABONADA"));
        QCOMPARE(o.cursor->atual().flag("ABONA"), true);

        // A second row with the same key is refused by the storage and stays in edition.
        dialogo.limpar();
        // aposIncluir still sets CODIGO to "NOVO", so this second row repeats the key already
        // stored.
        QVERIFY(j.barra->incluir());
        QTest::keyClicks(j.descricao, "repetida");
        QVERIFY(!j.barra->gravar());
        QCOMPARE(dialogo.erros(), QStringList({"Já existe um registro com esta chave."}));
        // Cancelling an insert goes back to the row that was current before it.
        j.barra->cancelar();
        QCOMPARE(j.barra->estado(), EstadoEdicao::Navegando);
        QCOMPARE(j.codigo->text(), QString("NOVO"));
        QCOMPARE(j.descricao->text(), QString("FALTA ABONADA"));

        // After-insert refusing (no code left, say) cancels the insert without a word.
        dialogo.limpar();
        j.barra->ganchos.aposIncluir = [](Registro&) { return false; };
        QVERIFY(!j.barra->incluir());
        QCOMPARE(j.barra->estado(), EstadoEdicao::Navegando);
        QVERIFY(dialogo.mensagens().isEmpty());
    }

    // gravarInclusao replaces the bar's own insert. Afterwards the bar still reloads the cursor
    // and stands on the new row: B sorts between A and C, so the position is 1.
    void navegadorGravaPeloGanchoEFicaNaLinhaGravada() {
        Ocorrencias o;
        QVERIFY(o.preparar({"A", "C"}));
        DialogoRoteiro dialogo;
        JanelaOcorre j(*o.cursor, dialogo);
        QStringList gravadosPeloGancho;
        j.barra->ganchos.gravarInclusao = [&](const Registro& novo) {
            gravadosPeloGancho << novo.texto("CODIGO");
            return o.banco->inserir("OCORRE", novo);
        };
        QVERIFY(j.barra->incluir());
        QTest::keyClicks(j.codigo, "B");
        digitar(j.descricao, "intermediária");
        QVERIFY(j.barra->gravar());
        QCOMPARE(gravadosPeloGancho, QStringList({"B"}));
        QCOMPARE(o.cursor->quantidade(), 3);
        QCOMPARE(o.cursor->posicao(), 1);
        // The field shows the stored, upper-case text read back after saving.
        QCOMPARE(j.descricao->text(), QString("INTERMEDIÁRIA"));
    }

    // Typing into a shown row starts an edit on its own. estadoMudou fires once, however many keys
    // are typed.
    void navegadorEditaAoDigitarNumaLinhaMostrada() {
        Ocorrencias o;
        QVERIFY(o.preparar({"A", "B"}));
        DialogoRoteiro dialogo;
        JanelaOcorre j(*o.cursor, dialogo);
        QSignalSpy estados(j.barra.get(), &BarraNavegacao::estadoMudou);
        // Moves the cursor to the end without selecting, so the keys are appended to "OCORRENCIA
        // A".
        j.descricao->end(false);
        QTest::keyClicks(j.descricao, " x");
        QCOMPARE(j.barra->estado(), EstadoEdicao::Editando);
        QCOMPARE(estados.count(), 1);
        QVERIFY(j.barra->gravar());
        // " x" was upper-cased on the way in, so the stored text is "OCORRENCIA A X".
        QCOMPARE(o.banco->consulta("OCORRE", "SELECT DESCRICAO FROM OCORRE WHERE CODIGO = 'A'")
                     .valor()
                     .first()
                     .texto("DESCRICAO"),
                 QString("OCORRENCIA A X"));

        // Cancel puts back what is stored.
        j.descricao->clear();
        QTest::keyClicks(j.descricao, "outra");
        QCOMPARE(j.barra->estado(), EstadoEdicao::Editando);
        // Cancel reloads the stored row, so "outra" is dropped and no row is added or removed.
        j.barra->botao(BotaoNavegacao::Cancelar)->click();
        QCOMPARE(j.descricao->text(), QString("OCORRENCIA A X"));
        QCOMPARE(o.codigos(), QStringList({"A", "B"}));
    }

    // The scripted answer to the question decides whether B is deleted.
    void navegadorExcluiComConfirmacao_data() {
        QTest::addColumn<bool>("resposta");
        QTest::addColumn<QStringList>("restam");
        QTest::newRow("Sim exclui") << true << QStringList({"A", "C"});
        QTest::newRow("Não mantém") << false << QStringList({"A", "B", "C"});
    }
    // proximo moves to B first. responder scripts the answer to the next question, and excluir
    // returns whether the row went. After deleting B the bar shows the next row, C; after a No it
    // stays on B.
    void navegadorExcluiComConfirmacao() {
        QFETCH(bool, resposta);
        QFETCH(QStringList, restam);
        Ocorrencias o;
        QVERIFY(o.preparar({"A", "B", "C"}));
        DialogoRoteiro dialogo;
        JanelaOcorre j(*o.cursor, dialogo);
        j.barra->proximo();
        dialogo.responder(resposta);
        QCOMPARE(j.barra->excluir(), resposta);
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Pergunta), QStringList({"Excluir registro?"}));
        QCOMPARE(o.codigos(), restam);
        QCOMPARE(j.codigo->text(), QString(resposta ? "C" : "B"));
    }

    // confirmarExclusao replaces the question, antesExcluir can veto with an error, and
    // excluirRegistro replaces the storage delete. They run in that order, and a veto stops the
    // chain before the delete, as the recorded order shows.
    void navegadorExcluiPelosGanchos() {
        Ocorrencias o;
        QVERIFY(o.preparar({"A", "B"}));
        DialogoRoteiro dialogo;
        JanelaOcorre j(*o.cursor, dialogo);
        QStringList ordem;
        j.barra->ganchos.confirmarExclusao = [&](const Registro& r) {
            ordem << "confirma " + r.texto("CODIGO");
            return true;
        };
        j.barra->ganchos.antesExcluir = [&](const Registro& r) {
            ordem << "antes " + r.texto("CODIGO");
            return r.texto("CODIGO") == "B" ? Status::falha("Ocorrência em uso.") : Status();
        };
        j.barra->ganchos.excluirRegistro = [&](const Registro& r) {
            ordem << "exclui " + r.texto("CODIGO");
            return o.banco->executa("OCORRE", "DELETE FROM OCORRE WHERE CODIGO = :c", {{"c", r.texto("CODIGO")}});
        };
        QVERIFY(j.barra->excluir());
        QCOMPARE(o.codigos(), QStringList({"B"}));
        // With A gone, B is the only row and is shown.
        QCOMPARE(j.codigo->text(), QString("B"));
        QVERIFY(!j.barra->excluir());
        QCOMPARE(ordem, QStringList({"confirma A", "antes A", "exclui A", "confirma B", "antes B"}));
        QCOMPARE(dialogo.erros(), QStringList({"Ocorrência em uso."}));
        QVERIFY(dialogo.textos(DialogoRoteiro::Tipo::Pergunta).isEmpty());
        QCOMPARE(o.codigos(), QStringList({"B"}));
    }

    // With no rows every field is read-only, and editar and excluir refuse. incluir opens the
    // fields for input.
    void navegadorEmTabelaVaziaSoInclui() {
        Ocorrencias o;
        QVERIFY(o.preparar({}));
        DialogoRoteiro dialogo;
        JanelaOcorre j(*o.cursor, dialogo);
        QVERIFY(j.descricao->isReadOnly());
        QVERIFY(!j.habilitado(BotaoNavegacao::Excluir));
        QVERIFY(!j.habilitado(BotaoNavegacao::Editar));
        QVERIFY(j.habilitado(BotaoNavegacao::Incluir));
        QVERIFY(!j.barra->editar());
        QVERIFY(!j.barra->excluir());
        QVERIFY(j.barra->incluir());
        QVERIFY(!j.descricao->isReadOnly());
    }

    // Today is fixed at 2025-06-01 below, so the defaults are 2025-05-02 (thirty days earlier) and
    // 2025-06-01. Accepting, rejecting, closing and destroying the dialog all store what the
    // fields show. An unreadable start (31/02) keeps the remembered start, while a readable end is
    // still stored.
    void periodoGravaOQueEstaMostradoAoFechar_data() {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("inicioDigitado"); // empty: untouched
        QTest::addColumn<QString>("fimDigitado");
        QTest::addColumn<QDate>("inicioEsperado");
        QTest::addColumn<QDate>("fimEsperado");
        // A first run: no [DATAS] yet, so the fields show today minus 30 days and today.
        const QDate i(2025, 5, 2), f(2025, 6, 1);
        QTest::newRow("aceita sem mudar nada") << "aceitar" << "" << "" << i << f;
        QTest::newRow("rejeita sem mudar nada") << "rejeitar" << "" << "" << i << f;
        QTest::newRow("fechada pela caixa de fechar") << "fechar" << "" << "" << i << f;
        QTest::newRow("rejeitada depois de mudar") << "rejeitar" << "01032025" << "31032025" << QDate(2025, 3, 1)
                                                  << QDate(2025, 3, 31);
        QTest::newRow("destruída aberta") << "destruir" << "15012025" << "" << QDate(2025, 1, 15) << f;
        QTest::newRow("data ilegível mantém a lembrada")
            << "aceitar" << "31022025" << "28022025" << i << QDate(2025, 2, 28);
    }
    // Configuracao receives a fixed today, so the default period does not depend on the clock.
    void periodoGravaOQueEstaMostradoAoFechar() {
        QFETCH(QString, modo);
        QFETCH(QString, inicioDigitado);
        QFETCH(QString, fimDigitado);
        QFETCH(QDate, inicioEsperado);
        QFETCH(QDate, fimEsperado);
        ProgramaTemporario p;
        QVERIFY(p.valido());
        auto temp = storage::Banco::abrir(pasta::temp(p.pasta()), storage::Lugar::Temp);
        QVERIFY(temp.ok());
        Sessao sessao(p.pasta(), std::make_unique<Configuracao>(p.arquivoIni(), p.pasta(), QDate(2025, 6, 1)),
                      p.bancoPrograma(), temp.valor());

        // Created on the heap and deleted by hand, so the "destruir" case deletes the dialog while
        // it is still open.
        auto* janela = new QDialog;
        auto* inicio = new CampoMascarado(Mascara::Data, janela);
        auto* fim = new CampoMascarado(Mascara::Data, janela);
        new LembrancaPeriodo(janela, inicio, fim, sessao);
        QCOMPARE(inicio->displayText(), QString("02/05/2025"));
        QCOMPARE(fim->displayText(), QString("01/06/2025"));
        janela->show();
        // Only fields with keys are touched. Typing starts at the first position, so eight digits
        // overwrite the whole date.
        for (auto [campo, teclas] : {std::pair{inicio, inicioDigitado}, std::pair{fim, fimDigitado}}) {
            if (teclas.isEmpty())
                continue;
            campo->selectAll();
            campo->setCursorPosition(0);
            QTest::keyClicks(campo, teclas);
        }
        // "destruir" matches none of these branches: the dialog goes to delete without being
        // closed.
        if (modo == "aceitar")
            janela->accept();
        else if (modo == "rejeitar")
            janela->reject();
        else if (modo == "fechar")
            janela->close();
        delete janela;

        // Checked twice: in the running session, and in the ini file read again with a different
        // today, where defaults would give other dates.
        QCOMPARE(sessao.periodoLembrado().inicio, inicioEsperado);
        QCOMPARE(sessao.periodoLembrado().fim, fimEsperado);
        Configuracao relida(p.arquivoIni(), p.pasta(), QDate(2030, 1, 1));
        QCOMPARE(relida.periodoLembrado().inicio, inicioEsperado);
        QCOMPARE(relida.periodoLembrado().fim, fimEsperado);
        // Read on another day: the dates come from the file, not from the defaults.
        QCOMPARE(relida.ini().lerTexto("DATAS", "DATAINICIO"), Configuracao::formatarData(inicioEsperado));
        QCOMPARE(relida.ini().lerTexto("DATAS", "DATAFIM"), Configuracao::formatarData(fimEsperado));
    }

    // The dialog is destroyed in its own block without ever being shown, and nothing reaches the
    // ini file.
    void periodoSemJanelaAbertaNaoGrava() {
        ProgramaTemporario p;
        QVERIFY(p.valido());
        auto temp = storage::Banco::abrir(pasta::temp(p.pasta()), storage::Lugar::Temp);
        QVERIFY(temp.ok());
        Sessao sessao(p.pasta(), std::make_unique<Configuracao>(p.arquivoIni(), p.pasta(), QDate(2025, 6, 1)),
                      p.bancoPrograma(), temp.valor());
        {
            QDialog janela;
            auto* inicio = new CampoMascarado(Mascara::Data, &janela);
            auto* fim = new CampoMascarado(Mascara::Data, &janela);
            new LembrancaPeriodo(&janela, inicio, fim, sessao);
        }
        Configuracao relida(p.arquivoIni(), p.pasta(), QDate(2025, 6, 1));
        QVERIFY(!relida.ini().existe("DATAS", "DATAINICIO"));
    }

    // Only date masks get the calendar action; on an hour field abrirCalendario returns false. The
    // calendar opens on the field's date, and a clicked day is written into the field and closes
    // the calendar.
    void campoDeDataTemCalendario() {
        QDialog janela;
        auto* data = new CampoMascarado(Mascara::Data, &janela);
        auto* hora = new CampoMascarado(Mascara::Hora, &janela);
        janela.show();
        QVERIFY(data->findChild<QAction*>("acaoCalendario"));
        QVERIFY(!hora->findChild<QAction*>("acaoCalendario"));
        QVERIFY(!hora->abrirCalendario());
        data->definirData(QDate(2024, 3, 5));
        data->findChild<QAction*>("acaoCalendario")->trigger();
        auto* calendario = data->findChild<QCalendarWidget*>("calendario");
        QVERIFY(calendario);
        QVERIFY(calendario->isVisible());
        QCOMPARE(calendario->selectedDate(), QDate(2024, 3, 5));
        emit calendario->clicked(QDate(2024, 3, 21));
        QCOMPARE(data->displayText(), QString("21/03/2024"));
        QVERIFY(!calendario->isVisible());
    }

    // For date and time, picking a day keeps a valid typed time and otherwise sets 00:00. An empty
    // field opens the calendar on today.
    void campoDeDataHoraTemCalendarioQueGuardaAHora() {
        QDialog janela;
        auto* campo = new CampoMascarado(Mascara::DataHora, &janela);
        janela.show();
        const struct {
            const char* regra;
            QString antes;
            QDate mostrada;
            QString depois;
        } casos[] = {
            {"a hora digitada fica", "05/03/2024 14:30", QDate(2024, 3, 5), "21/03/2024 14:30"},
            {"sem hora, o dia começa às 00:00", "05/03/2024 __:__", QDate(2024, 3, 5), "21/03/2024 00:00"},
            {"hora impossível não fica", "05/03/2024 25:10", QDate(2024, 3, 5), "21/03/2024 00:00"},
            {"campo vazio abre em hoje", "", QDate::currentDate(), "21/03/2024 00:00"},
        };
        for (const auto& c : casos) {
            campo->setText(c.antes);
            auto* acao = campo->findChild<QAction*>("acaoCalendario");
            QVERIFY2(acao, c.regra);
            acao->trigger();
            auto* calendario = campo->findChild<QCalendarWidget*>("calendario");
            QVERIFY2(calendario && calendario->isVisible(), c.regra);
            QVERIFY2(calendario->selectedDate() == c.mostrada, c.regra);
            emit calendario->clicked(QDate(2024, 3, 21));
            QVERIFY2(campo->displayText() == c.depois, qPrintable(c.regra + (": " + campo->displayText())));
            QVERIFY2(!calendario->isVisible(), c.regra);
            // Deleted so that the next case finds the calendar its own trigger produced, not the
            // one left from this case.
            delete calendario;
        }
        // The last case leaves 21/03/2024 at 00:00.
        QCOMPARE(*campo->dataHora(), QDateTime(QDate(2024, 3, 21), QTime(0, 0)));

        // A field shown only for reading keeps its value: no calendar button, no calendar.
        for (auto* somenteLeitura : {new CampoMascarado(Mascara::DataHora, &janela),
                                     new CampoMascarado(Mascara::Data, &janela)}) {
            somenteLeitura->setText("05/03/2024 14:30");
            somenteLeitura->setReadOnly(true);
            somenteLeitura->show();
            QVERIFY(!somenteLeitura->findChild<QAction*>("acaoCalendario")->isVisible());
            QVERIFY(!somenteLeitura->abrirCalendario());
            QVERIFY(!somenteLeitura->findChild<QCalendarWidget*>());
            somenteLeitura->setReadOnly(false);
            QVERIFY(somenteLeitura->findChild<QAction*>("acaoCalendario")->isVisible());
        }
    }

    // oferecerPeriodosRapidos adds a menu with two entries to the start field. Each entry writes
    // both fields. "Este mês" runs from day 1 to the month's last day, which is why the end plus
    // one day falls on a 1st.
    void periodoTemMesPassadoEEsteMes() {
        QDialog janela;
        auto* inicio = new CampoMascarado(Mascara::Data, &janela);
        auto* fim = new CampoMascarado(Mascara::Data, &janela);
        oferecerPeriodosRapidos(inicio, fim);
        auto* menu = inicio->findChild<QMenu*>("menuPeriodoRapido");
        QVERIFY(menu);
        QVERIFY(inicio->findChild<QAction*>("acaoPeriodoRapido"));
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(0)->text(), QString("Mês passado"));
        menu->actions().at(0)->trigger();
        const Periodo passado = periodoRapido(PeriodoRapido::MesPassado, QDate::currentDate());
        QCOMPARE(*inicio->data(), passado.inicio);
        QCOMPARE(*fim->data(), passado.fim);
        QCOMPARE(menu->actions().at(1)->text(), QString("Este mês"));
        menu->actions().at(1)->trigger();
        QCOMPARE(inicio->data()->day(), 1);
        QCOMPARE(fim->data()->month(), QDate::currentDate().month());
        QCOMPARE(fim->data()->addDays(1).day(), 1);
    }
};

// Builds the application object and runs every private slot in turn. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstBlocos)
#include "tst_blocos.moc"
