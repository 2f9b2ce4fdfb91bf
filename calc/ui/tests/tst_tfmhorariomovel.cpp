/*
 * Tests the movable-schedule window TfmHorarioMovel and the turn viewer TfmVisualizaTurnos. QtTest
 * runs init before each test function, so each one starts from a fresh temporary company with
 * seeded employees, lookup tables and schedules. Helpers fill the period and time boxes, find
 * buttons by their text, flatten a grid into "|"-joined rows and script modal pick lists. The flow
 * under test: rows are added to the programming grid, which is mirrored in the temporary table
 * ProgTurn; they are then registered into TURNOS for the chosen employee or filter, deleted by
 * period, projected over new dates, or saved to and loaded from an .AHM file. Answers and typed
 * inputs are queued on DialogoRoteiro before the button that asks for them is clicked.
 */
#include "calc/ui/tfmhorariomovel.h"
#include "calc/ui/tfmhorarios.h"
#include "calc/ui/tfmvisualizaturnos.h"
#include "core/dialogoroteiro.h"
#include "core/ui/campomascarado.h"
#include "core/ui/listaescolha.h"
#include "core/ui/tests/colunasnome.h"
#include "core/ui/tests/janelamodal.h"
#include "core/ui/tfmlistacadastro.h"
#include "testsupport/empresatemporaria.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace cronvel;
using calc::FiltroFuncionarios;
using storage::Registro;
using teste::quandoModal;

namespace {

// Finds the first push button whose text matches exactly, & mnemonic included, and returns nullptr
// if there is none. A renamed button therefore makes the following click fail.
QPushButton* botao(QWidget& janela, const char* texto) {
    for (QPushButton* b : janela.findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8(texto))
            return b;
    return nullptr;
}

/// Every row of a grid, its cells joined by "|".
QStringList linhas(const QTableWidget* tabela) {
    QStringList todas;
    for (int r = 0; r < tabela->rowCount(); ++r) {
        QStringList celulas;
        for (int c = 0; c < tabela->columnCount(); ++c)
            celulas << (tabela->item(r, c) ? tabela->item(r, c)->text() : QString());
        todas << celulas.join(QLatin1Char('|'));
    }
    return todas;
}

/// Fills the window's period, working flag and four time boxes ("" leaves a box blank).
void preencher(TfmHorarioMovel& janela, const char* inicio, const char* fim, bool trabalho,
               std::array<const char*, 4> horas) {
    janela.inicio()->setText(QString::fromLatin1(inicio));
    janela.fim()->setText(QString::fromLatin1(fim));
    janela.trabalho()->setChecked(trabalho);
    // Boxes 0 to 3 fill the four time columns of the grid, in order.
    for (int i = 0; i < 4; ++i)
        janela.hora(i)->setText(QString::fromLatin1(horas[i]));
}

/// Chooses, in the next pick list of type T, the row nearest `pesquisa` with the Enter key.
template <typename T> std::function<void()> escolherNaLista(const char* pesquisa) {
    // The search text is copied into the returned function, so the pointer passed in does not need
    // to outlive this call.
    const QString texto = QString::fromLatin1(pesquisa);
    // Calling the returned function only arms a handler for the next modal window of type T. It
    // must therefore be called before the action that opens the list.
    return [texto] {
        quandoModal<T>([texto](T* lista) {
            lista->lista()->pesquisar(texto);
            // Enter on the grid confirms the row that the search moved to.
            QTest::keyClick(lista->lista()->grade(), Qt::Key_Return);
        });
    };
}

} // namespace

class TstTfmHorarioMovel : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::EmpresaTemporaria> empresa;
    // Holds the .AHM files written by the save and load test for as long as the test object lives.
    QTemporaryDir pasta;

    // empresa is replaced in each init, so this reference is valid only during the current test
    // function.
    storage::Banco& banco() { return *empresa->banco(); }

    // A failing QVERIFY returns only from this helper, but the failure is still recorded for the
    // running test.
    void inserir(const QString& tabela, const Registro& r) { QVERIFY(banco().inserir(tabela, r).ok()); }

    /// The employee numbers of TURNOS with their dates, "matrícula yyyy/mm/dd", in order.
    QStringList turnos() {
        QStringList todos;
        // Ordering by MATRICULA and then DATA lets results be compared against lists built in that
        // same order, with dates read back as "yyyy/MM/dd" text.
        const auto rs = banco().consulta(QStringLiteral("TURNOS"),
                                         QStringLiteral("SELECT MATRICULA, DATA FROM TURNOS ORDER BY MATRICULA, DATA"));
        for (const Registro& r : rs.valor())
            todos << r.texto(QStringLiteral("MATRICULA")) + QLatin1Char(' ') + r.texto(QStringLiteral("DATA"));
        return todos;
    }

private slots:
    void init() {
        empresa = std::make_unique<teste::EmpresaTemporaria>();
        QVERIFY(empresa->valido());
        // 00002 is in every "002"; 1000k only in the "002" of filter kind k; 00003 is inactive.
        const QStringList campos{QStringLiteral("DEPTO"), QStringLiteral("SETOR"), QStringLiteral("CCUSTO"),
                                 QStringLiteral("CARGO"), QStringLiteral("FAIXAHORARIO")};
        // soEsteCom002 picks which of the five fields gets "002": field k when it equals k, all
        // five when it is 99, none when it is -1. For example, k = 1 gives SETOR "002" and "001"
        // for the rest.
        auto funcionario = [&](const QString& nome, const QString& matricula, bool ativo, int soEsteCom002) {
            Registro r{{QStringLiteral("NOM_USER"), nome},
                       {QStringLiteral("DES_DOCTO"), matricula},
                       {QStringLiteral("ATIVO"), ativo}};
            for (int k = 0; k < campos.size(); ++k)
                r.define(campos[k], soEsteCom002 == k || soEsteCom002 == 99 ? QStringLiteral("002") : QStringLiteral("001"));
            inserir(QStringLiteral("ARQUIVO"), r);
        };
        funcionario(QStringLiteral("ANA"), QStringLiteral("00001"), true, -1);
        funcionario(QStringLiteral("BRUNO"), QStringLiteral("00002"), true, 99);
        funcionario(QStringLiteral("CARLA"), QStringLiteral("00003"), false, 99);
        // This adds MARCO 1 to 5 as 10001 to 10005; 10001 differs only in DEPTO, and so on up to
        // 10005, which differs only in FAIXAHORARIO.
        for (int k = 0; k < campos.size(); ++k)
            funcionario(QStringLiteral("MARCO %1").arg(k + 1), QStringLiteral("1000%1").arg(k + 1), true, k);
        // Each lookup table gets codes 001 and 002, so every pick list has a "002" row to find.
        for (const char* tabela : {"DEPTOS", "SETORES", "CCUSTOS", "CARGOS"}) {
            inserir(QString::fromLatin1(tabela), {{QStringLiteral("CODIGO"), QStringLiteral("001")},
                                                  {QStringLiteral("DESCRICAO"), QStringLiteral("PRIMEIRO")}});
            inserir(QString::fromLatin1(tabela), {{QStringLiteral("CODIGO"), QStringLiteral("002")},
                                                  {QStringLiteral("DESCRICAO"), QStringLiteral("SEGUNDO")}});
        }
        inserir(QStringLiteral("HORATRAB"), {{QStringLiteral("CODIGO"), QStringLiteral("001")},
                                             {QStringLiteral("DESCRICAO"), QStringLiteral("DIURNO")}});
        // Schedule 002 is described as NOTURNO, which is why its pick list is searched by "NOT".
        inserir(QStringLiteral("HORATRAB"), {{QStringLiteral("CODIGO"), QStringLiteral("002")},
                                             {QStringLiteral("DESCRICAO"), QStringLiteral("NOTURNO")}});
    }

    void adicionaDuploCliqueERemove() {
        DialogoRoteiro dialogo;
        TfmHorarioMovel janela(empresa->sessao(), dialogo);
        janela.show();
        // The window is shown and exposed because the double click later needs real item geometry
        // in the viewport.
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        // The steps run in order on the same window, and each expected grid is the state after
        // that step. For example, step 1 adds 01 to 03/03/2007 as Thursday, Friday and Saturday.
        const struct {
            const char* regra;
            const char *inicio, *fim;
            bool trabalho;
            std::array<const char*, 4> horas;
            QString erro;
            QStringList grade;
        } passos[] = {
            {"every date of the period gets the row", "01/03/2007", "03/03/2007", true,
             {"08:00", "12:00", "13:00", "17:00"}, {},
             {"01/03/2007|Qui|Trabalho|08:00|12:00|13:00|17:00", "02/03/2007|Sex|Trabalho|08:00|12:00|13:00|17:00",
              "03/03/2007|Sab|Trabalho|08:00|12:00|13:00|17:00"}},
            {"a day off keeps the times the row had", "03/03/2007", "03/03/2007", false, {"", "", "", ""}, {},
             {"01/03/2007|Qui|Trabalho|08:00|12:00|13:00|17:00", "02/03/2007|Sex|Trabalho|08:00|12:00|13:00|17:00",
              "03/03/2007|Sab|Folga|08:00|12:00|13:00|17:00"}},
            {"a blank box leaves the field as it was", "02/03/2007", "02/03/2007", true, {"09:00", "", "", "18:00"}, {},
             {"01/03/2007|Qui|Trabalho|08:00|12:00|13:00|17:00", "02/03/2007|Sex|Trabalho|09:00|12:00|13:00|18:00",
              "03/03/2007|Sab|Folga|08:00|12:00|13:00|17:00"}},
            {"a working day without any time is refused", "04/03/2007", "05/03/2007", true, {"", "", "", ""},
             QStringLiteral("Horário não definido!"),
             {"01/03/2007|Qui|Trabalho|08:00|12:00|13:00|17:00", "02/03/2007|Sex|Trabalho|09:00|12:00|13:00|18:00",
              "03/03/2007|Sab|Folga|08:00|12:00|13:00|17:00"}},
        };
        for (const auto& p : passos) {
            // The dialog is cleared before each step, so erros() holds only the current step's
            // messages.
            dialogo.limpar();
            preencher(janela, p.inicio, p.fim, p.trabalho, p.horas);
            botao(janela, "&Adiciona")->click();
            // An empty erro means the step must produce no error at all.
            QVERIFY2(dialogo.erros() == (p.erro.isEmpty() ? QStringList() : QStringList{p.erro}), p.regra);
            QVERIFY2(linhas(janela.tabela()) == p.grade, p.regra);
        }
        // The work table "ProgTurn" follows the grid.
        auto progTurn = [&] {
            // The table lives in the session's temporary database and is queried again on each
            // call, so every check sees the current state.
            return empresa->sessao().bancoTemp()->consulta(QStringLiteral("ProgTurn"),
                                                           QStringLiteral("SELECT * FROM ProgTurn ORDER BY Data"));
        };
        // ProgTurn mirrors the three grid rows. Row 2 (03/03) is not a working day, and row 1
        // stores the fourth time box of step 3, 18:00, in S2.
        QCOMPARE(progTurn()->size(), 3);
        QCOMPARE(progTurn()->at(2).flag(QStringLiteral("Trab")), false);
        QCOMPARE(progTurn()->at(1).texto(QStringLiteral("S2")), QStringLiteral("18:00"));

        QTableWidget* tabela = janela.tabela();
        // The rectangle of the second row's date cell, 02/03/2007, is taken before clicking it.
        const QRect segunda = tabela->visualItemRect(tabela->item(1, 0));
        // A double click is two clicks, the second one doubled, as the item view expects them.
        QTest::mouseClick(tabela->viewport(), Qt::LeftButton, {}, segunda.center());
        QTest::mouseDClick(tabela->viewport(), Qt::LeftButton, {}, segunda.center());
        QCOMPARE(linhas(tabela), (QStringList{"01/03/2007|Qui|Trabalho|08:00|12:00|13:00|17:00",
                                              "03/03/2007|Sab|Folga|08:00|12:00|13:00|17:00"}));
        // The double click removed the row from both the grid and ProgTurn.
        QCOMPARE(progTurn()->size(), 2);

        botao(janela, "&Remove")->click();
        // Remove empties the whole grid and its work table.
        QCOMPARE(tabela->rowCount(), 0);
        QCOMPARE(progTurn()->size(), 0);
    }

    void projetar() {
        DialogoRoteiro dialogo;
        TfmHorarioMovel janela(empresa->sessao(), dialogo);
        botao(janela, "&Projetar")->click();
        // Projecting an empty grid fails with an error before any date is asked for.
        QCOMPARE(dialogo.erros(), QStringList{QStringLiteral("Período sem informações!")});
        QVERIFY2(dialogo.textos(DialogoRoteiro::Tipo::Entrada).isEmpty(), "no date asked for an empty grid");

        // A 4-day cycle from Thursday 01/03/2007: two working days, two days off.
        preencher(janela, "01/03/2007", "02/03/2007", true, {"07:00", "11:00", "12:00", "16:00"});
        botao(janela, "&Adiciona")->click();
        preencher(janela, "03/03/2007", "04/03/2007", false, {"", "", "", ""});
        botao(janela, "&Adiciona")->click();
        const QStringList ciclo = linhas(janela.tabela());
        QCOMPARE(ciclo.size(), 4);

        const struct {
            const char* regra;
            QList<std::optional<QString>> entradas;
            QStringList erros;
        } casos[] = {
            {"an initial date that is not one ends it", {QStringLiteral("32/03/2007")}, {QStringLiteral("Data inválida!")}},
            {"a final date that is not one ends it", {QStringLiteral("05/03/2007"), QStringLiteral("20/3/2007")},
             {QStringLiteral("Data inválida!")}},
            {"a cancelled input ends it", {QStringLiteral("05/03/2007"), std::nullopt}, {}},
        };
        for (const auto& c : casos) {
            dialogo.limpar();
            for (const auto& e : c.entradas)
                dialogo.digitar(e);
            botao(janela, "&Projetar")->click();
            QVERIFY2(dialogo.erros() == c.erros, c.regra);
            QVERIFY2(linhas(janela.tabela()) == ciclo, c.regra);
        }

        dialogo.limpar();
        // A valid projection from 05/03 to 20/03, with both dates queued in the order they are
        // asked for.
        dialogo.digitar(QStringLiteral("05/03/2007"));
        dialogo.digitar(QStringLiteral("20/03/2007"));
        botao(janela, "&Projetar")->click();
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Entrada),
                 (QStringList{QStringLiteral("Digite a data para projeção inicial"),
                              QStringLiteral("Digite a data para projeção final")}));
        QVERIFY(dialogo.erros().isEmpty());
        const QStringList grade = linhas(janela.tabela());
        // The grid holds 01 to 20/03, 20 rows. Each row copies cycle row (dia-1) % 4 with a new
        // date and weekday; for example, 07/03 gives (7-1) % 4 = 2, the Saturday day-off row.
        QCOMPARE(grade.size(), 20);
        for (int dia = 1; dia <= 20; ++dia) {
            const QDate data(2007, 3, dia);
            QStringList esperada = ciclo[(dia - 1) % 4].split(QLatin1Char('|'));
            esperada[0] = data.toString(QStringLiteral("dd/MM/yyyy"));
            // The expected weekday comes from calc::abreviaturaDia itself, not from a fixed list.
            esperada[1] = calc::abreviaturaDia(data);
            QVERIFY2(grade[dia - 1] == esperada.join(QLatin1Char('|')), qPrintable(grade[dia - 1]));
        }
    }

    void registraPorAlvoEscolhidoNasListas() {
        DialogoRoteiro dialogo;
        TfmHorarioMovel janela(empresa->sessao(), dialogo);
        botao(janela, "Re&gistra")->click();
        // Registering with an empty grid reports a missing schedule and writes nothing to TURNOS.
        QCOMPARE(dialogo.erros(), QStringList{QStringLiteral("Horário não definido!")});
        QVERIFY(turnos().isEmpty());

        // Only the first two time boxes are filled, for two days, 01 and 02/03.
        preencher(janela, "01/03/2007", "02/03/2007", true, {"08:00", "12:00", "", ""});
        botao(janela, "&Adiciona")->click();
        // The filter button is disabled while the filter kind is the default, none.
        QVERIFY(!janela.botaoFiltro()->isEnabled());

        // Builds the expected turnos() lines: each employee number, sorted, with both dates, in
        // the same order as the query.
        auto registrados = [](QStringList matriculas) {
            QStringList r;
            matriculas.sort();
            for (const QString& m : matriculas)
                r << m + QStringLiteral(" 2007/03/01") << m + QStringLiteral(" 2007/03/02");
            return r;
        };
        const struct {
            const char* regra;
            FiltroFuncionarios tipo;
            std::function<void()> escolher;
            QString funcionario;
            QStringList alvo;
        } casos[] = {
            {"department from its pick list", FiltroFuncionarios::Depto, escolherNaLista<TfmListaDeptos>("002"), {},
             {"00002", "10001"}},
            {"sector from its pick list", FiltroFuncionarios::Setor, escolherNaLista<TfmListaSetores>("002"), {},
             {"00002", "10002"}},
            {"cost centre from its pick list", FiltroFuncionarios::CCusto, escolherNaLista<TfmListaCcustos>("002"), {},
             {"00002", "10003"}},
            {"position from its pick list", FiltroFuncionarios::Cargo, escolherNaLista<TfmListaCargos>("002"), {},
             {"00002", "10004"}},
            {"schedule from its list, searched by description", FiltroFuncionarios::Horario,
             escolherNaLista<TfmListaHorarios>("NOT"), {}, {"00002", "10005"}},
            {"the employee chosen wins over the filter", FiltroFuncionarios::Depto,
             escolherNaLista<TfmListaDeptos>("002"), QStringLiteral("00001"), {"00001"}},
            {"no employee and no filter: every active one", FiltroFuncionarios::Nenhum, nullptr, {},
             {"00001", "00002", "10001", "10002", "10003", "10004", "10005"}},
        };
        for (const auto& c : casos) {
            // TURNOS is emptied before each case, so only the rows of this case are compared.
            QVERIFY(banco().executa(QStringLiteral("TURNOS"), QStringLiteral("DELETE FROM TURNOS")).ok());
            dialogo.limpar();
            janela.definirFuncionario(c.funcionario);
            // The enum value is used as the combo index, so the combo items must follow the enum's
            // order. Switching the kind must also clear any filter text.
            janela.tipoFiltro()->setCurrentIndex(int(c.tipo));
            QVERIFY2(janela.filtro()->text().isEmpty(), c.regra);
            QVERIFY2(janela.botaoFiltro()->isEnabled() == (c.tipo != FiltroFuncionarios::Nenhum), c.regra);
            if (c.escolher) {
                // The pick-list handler is armed first, then the filter button opens the list it
                // answers.
                c.escolher();
                janela.botaoFiltro()->click();
                QVERIFY2(janela.filtro()->text() == QStringLiteral("002"), c.regra);
                QVERIFY2(!janela.descricaoFiltro()->text().isEmpty(), c.regra);
            }
            botao(janela, "Re&gistra")->click();
            QVERIFY2(dialogo.erros().isEmpty(), c.regra);
            // Each successful registration ends with the "Processo Concluido" information message.
            QVERIFY2(dialogo.textos(DialogoRoteiro::Tipo::Informacao) == QStringList{"Processo Concluido"}, c.regra);
            QVERIFY2(turnos() == registrados(c.alvo), c.regra);
        }

        // A double click on the filter drops it and its description.
        janela.definirFiltro(FiltroFuncionarios::Setor, QStringLiteral("002"), QStringLiteral("SEGUNDO"));
        QTest::mouseDClick(janela.filtro(), Qt::LeftButton);
        QVERIFY(janela.filtro()->text().isEmpty());
        QVERIFY(janela.descricaoFiltro()->text().isEmpty());

        // Registering again over the same dates overwrites.
        janela.definirFuncionario({});
        botao(janela, "Re&gistra")->click();
        // TURNOS was not emptied after the last case, and the count stays at its 14 rows (seven
        // active employees times two dates), so registering the same dates adds no duplicates.
        QCOMPARE(turnos().size(), 14);
    }

    void excluiDoPeriodoDoAlvo() {
        DialogoRoteiro dialogo;
        TfmHorarioMovel janela(empresa->sessao(), dialogo);
        preencher(janela, "01/03/2007", "03/03/2007", true, {"08:00", "12:00", "", ""});
        botao(janela, "&Adiciona")->click();
        // Department 001 covers 00001 and 10002 to 10005. 00002 and 10001 have "002", and 00003 is
        // inactive.
        janela.definirFiltro(FiltroFuncionarios::Depto, QStringLiteral("001"));
        botao(janela, "Re&gistra")->click();
        const QStringList todos = turnos();
        QCOMPARE(todos.size(), 5 * 3); // 00001 and 10002..10005

        janela.definirFuncionario(QStringLiteral("10002"));
        // Exclui uses only the period, so the time boxes are left blank.
        preencher(janela, "02/03/2007", "03/03/2007", true, {"", "", "", ""});
        const QString pergunta = QStringLiteral("Excluir movimentação do período de 02/03/2007 a 03/03/2007 ?");
        dialogo.limpar();
        // The No answer is queued before the click, and TURNOS must stay as it was.
        dialogo.responder(false);
        botao(janela, "&Exclui")->click();
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Pergunta), QStringList{pergunta});
        QCOMPARE(turnos(), todos);

        dialogo.limpar();
        dialogo.responder(true);
        botao(janela, "&Exclui")->click();
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Informacao), QStringList{QStringLiteral("Processo Concluido")});
        QStringList restantes = todos;
        // Yes removes only 10002's rows for 02 and 03/03.
        restantes.removeAll(QStringLiteral("10002 2007/03/02"));
        restantes.removeAll(QStringLiteral("10002 2007/03/03"));
        QCOMPARE(turnos(), restantes);

        // With no employee the filter reaches the rest of department 001.
        janela.definirFuncionario({});
        // A new Yes is queued for this second question.
        dialogo.responder(true);
        botao(janela, "&Exclui")->click();
        // With no employee chosen, the department filter deletes 02 and 03/03 for the other four
        // employees as well, leaving only the 01/03 rows.
        QCOMPARE(turnos(), (QStringList{"00001 2007/03/01", "10002 2007/03/01", "10003 2007/03/01",
                                        "10004 2007/03/01", "10005 2007/03/01"}));
    }

    void salvaECarregaArquivoAhm() {
        DialogoRoteiro dialogo;
        TfmHorarioMovel janela(empresa->sessao(), dialogo);
        preencher(janela, "05/03/2007", "06/03/2007", true, {"08:00", "12:00", "13:00", "17:00"});
        botao(janela, "&Adiciona")->click();
        preencher(janela, "07/03/2007", "07/03/2007", true, {"08:00", "12:00", "", ""});
        botao(janela, "&Adiciona")->click();
        // The grid after the two adds, used later as the expected result of each load.
        const QStringList programada = linhas(janela.tabela());

        // Through the buttons, the file named in the dialog as a person would.
        const QString arquivo = pasta.filePath(QStringLiteral("ESCALA.AHM"));
        // The handler is armed before Salvar, so it fills in and accepts the file dialog as soon
        // as it opens.
        quandoModal<QFileDialog>([arquivo](QFileDialog* d) {
            d->selectFile(arquivo);
            static_cast<QDialog*>(d)->accept(); // runs the file dialog's own accept
        });
        botao(janela, "&Salvar")->click();
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Informacao), QStringList{"Arquivo Gerado com sucesso!"});
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // One line per row with "%"-separated fields and a CRLF ending. The third field is 1 for
        // these working days, and blank time boxes become empty fields, as on 07/03.
        QCOMPARE(QString::fromLatin1(f.readAll()), QStringLiteral("05/03/2007%Seg%1%08:00%12:00%13:00%17:00\r\n"
                                                                  "06/03/2007%Ter%1%08:00%12:00%13:00%17:00\r\n"
                                                                  "07/03/2007%Qua%1%08:00%12:00%%\r\n"));

        // Emptying the grid first means Carregar loads into an empty grid, so no question is
        // asked.
        botao(janela, "&Remove")->click();
        quandoModal<QFileDialog>([arquivo](QFileDialog* d) {
            d->selectFile(arquivo);
            static_cast<QDialog*>(d)->accept(); // runs the file dialog's own accept
        });
        botao(janela, "&Carregar")->click();
        QCOMPARE(linhas(janela.tabela()), programada);
        QVERIFY2(dialogo.textos(DialogoRoteiro::Tipo::Pergunta).isEmpty(), "nothing to ask over an empty grid");

        // Over a programmed grid: No keeps its other rows, Yes empties it first.
        preencher(janela, "10/03/2007", "10/03/2007", false, {"", "", "", ""});
        // Adding a 10/03 day off makes the grid non-empty, so the next load asks before clearing
        // it.
        botao(janela, "&Adiciona")->click();
        dialogo.responder(false);
        // carregarDe loads the given path directly, with no file dialog. With No, the grid holds
        // the file's three rows plus the 10/03 row.
        janela.carregarDe(arquivo);
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Pergunta),
                 QStringList{QStringLiteral("Apagar marcações da tabela de programação?")});
        QCOMPARE(linhas(janela.tabela()), programada + QStringList{"10/03/2007|Sab|Folga||||"});
        dialogo.responder(true);
        // With Yes, the grid is emptied first and holds only the file's rows.
        janela.carregarDe(arquivo);
        QCOMPARE(linhas(janela.tabela()), programada);

        // A file that cannot be read is reported and leaves the grid alone.
        dialogo.limpar();
        // A missing file gives exactly one error whose text names the file, and the grid keeps its
        // rows.
        janela.carregarDe(pasta.filePath(QStringLiteral("NAOEXISTE.AHM")));
        QCOMPARE(dialogo.erros().size(), 1);
        QVERIFY(dialogo.erros().first().contains(QStringLiteral("NAOEXISTE.AHM")));
        QCOMPARE(linhas(janela.tabela()), programada);
    }

    void visualizaOsTurnosDoFuncionarioPesquisado() {
        DialogoRoteiro dialogo;
        TfmHorarioMovel janela(empresa->sessao(), dialogo);
        // A night shift on 01/03, from 22:00 through 06:00, registered for 00002 only.
        preencher(janela, "01/03/2007", "01/03/2007", true, {"22:00", "02:00", "03:00", "06:00"});
        botao(janela, "&Adiciona")->click();
        janela.definirFuncionario(QStringLiteral("00002"));
        botao(janela, "Re&gistra")->click();
        // The grid is emptied between registrations, so each employee gets only the rows added
        // after it.
        botao(janela, "&Remove")->click();
        preencher(janela, "03/03/2007", "04/03/2007", false, {"", "", "", ""});
        botao(janela, "&Adiciona")->click();
        janela.definirFuncionario(QStringLiteral("00001"));
        botao(janela, "Re&gistra")->click();
        preencher(janela, "28/02/2007", "28/02/2007", true, {"08:00", "12:00", "", ""});
        botao(janela, "&Adiciona")->click();
        // This registers 00001 again with the grid now holding 03/03, 04/03 and 28/02, which gives
        // three turn rows.
        botao(janela, "Re&gistra")->click();

        struct Vista {
            std::optional<QString> matricula;
            QStringList turnos;
        };
        QList<Vista> vistas;
        janela.definirFuncionario(QStringLiteral("00002"));
        // The handler records three snapshots (on opening, after typing "an", and after adding
        // "x") and then closes the viewer with Escape.
        quandoModal<TfmVisualizaTurnos>([&vistas](TfmVisualizaTurnos* v) {
            vistas << Vista{v->matriculaAtual(), linhas(v->turnos())};
            // Typed in lower case: the search is in upper case and moves by name.
            QTest::keyClicks(v->funcionarios()->pesquisa(), QStringLiteral("an"));
            vistas << Vista{v->matriculaAtual(), linhas(v->turnos())};
            QTest::keyClicks(v->funcionarios()->pesquisa(), QStringLiteral("x"));
            vistas << Vista{v->matriculaAtual(), linhas(v->turnos())};
            QTest::keyClick(v->funcionarios()->pesquisa(), Qt::Key_Escape);
        });
        botao(janela, "&Visualiza")->click();
        QCOMPARE(vistas.size(), 3);
        // The viewer opens on the employee chosen in the main window, 00002, with its single
        // night-shift row.
        QCOMPARE(vistas[0].matricula, std::optional<QString>(QStringLiteral("00002")));
        QCOMPARE(vistas[0].turnos, QStringList{"01/03/2007|Qui|Trabalho|22:00|02:00|03:00|06:00"});
        // "an" searched as "AN" moves to ANA, 00001, whose turns are listed in date order starting
        // with 28/02.
        QCOMPARE(vistas[1].matricula, std::optional<QString>(QStringLiteral("00001")));
        QCOMPARE(vistas[1].turnos, (QStringList{"28/02/2007|Qua|Trabalho|08:00|12:00||",
                                                "03/03/2007|Sab|Folga||||", "04/03/2007|Dom|Folga||||"}));
        // "ANX" comes after ANA and before BRUNO.
        QCOMPARE(vistas[2].matricula, std::optional<QString>(QStringLiteral("00002")));
        QCOMPARE(vistas[2].turnos, vistas[0].turnos);
    }

    void listaDaVisualizacaoMostraONomeInteiro() {
        inserir(QStringLiteral("ARQUIVO"),
                {{QStringLiteral("NOM_USER"), QStringLiteral("MARIA APARECIDA DOS SANTOS")},
                 {QStringLiteral("DES_DOCTO"), QStringLiteral("00009")}});
        DialogoRoteiro dialogo;
        // The viewer is built directly on the bank, with an extra employee whose long name must
        // fit the name column.
        TfmVisualizaTurnos janela(empresa->banco(), dialogo);
        // The window is sized and shown so that column widths are laid out before they are
        // checked.
        janela.resize(1000, 500);
        janela.show();
        QTableView* grade = janela.funcionarios()->grade();
        QCOMPARE(grade->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome"));
        QCOMPARE(grade->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Matrícula"));
        // An empty string from teste::problemaNasColunas is expected for the name column.
        QCOMPARE(teste::problemaNasColunas(grade, 0), QString());
    }
};

QTEST_MAIN(TstTfmHorarioMovel)
#include "tst_tfmhorariomovel.moc"
