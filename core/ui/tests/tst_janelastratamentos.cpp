/*
 * Drives the treatment windows against a new temporary company in each test: the simple register
 * of reasons, the period closing with its reopening and history, the purge of originals and
 * treatments under the minimum retention, and access to closing and purge only with the supervisor
 * password through the main window's commands. The windows' message boxes go to a DialogoRoteiro.
 * Answers and typed texts are queued on it before the click that asks, and the errors, questions
 * and notices it records are compared afterwards. Results are read back from the database with
 * SQL, each row flattened to pipe-joined text. A modal window opened by a command is reached
 * through quandoAbrir, and its watcher must be armed before the command runs.
 */
#include "core/cadastros.h"
#include "core/datas.h"
#include "core/dialogoroteiro.h"
#include "core/fechamento.h"
#include "core/historicofechamento.h"
#include "core/retencao.h"
#include "core/senhas.h"
#include "core/ui/barranavegacao.h"
#include "core/ui/campomascarado.h"
#include "core/ui/janelastratamentos.h"
#include "core/ui/tfmcadastrosimples.h"
#include "core/ui/tfmexpurgo.h"
#include "core/ui/tfmfechamento.h"
#include "core/ui/tfmprincipal.h"
#include "core/ui/tfmsenha.h"
#include "testsupport/empresatemporaria.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace cronvel;
using cronvel::teste::EmpresaTemporaria;

namespace {

/// Acts on the modal window of type T once it is the active one; the watcher goes when it acted.
template <typename T> QPointer<QTimer> quandoAbrir(std::function<void(T*)> acao) {
    // Parented to the application rather than to a local object, so the watcher survives the
    // lambda and the modal event loop it waits for.
    auto* relogio = new QTimer(qApp);
    QObject::connect(relogio, &QTimer::timeout, [relogio, acao] {
        // The timer fires inside the nested event loop of the modal window, so this only matches
        // once a window of type T is the active modal one. Any other modal window, such as the
        // password window, is ignored.
        if (auto* janela = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before acting, so the timer cannot fire again and act a second time while
            // the action's own clicks run further event loops.
            relogio->stop();
            relogio->deleteLater();
            acao(janela);
        }
    });
    // Polls every 10 ms. The returned QPointer turns null once the watcher is destroyed, which
    // lets a caller delete a watcher whose window never opened.
    relogio->start(10);
    return relogio;
}

} // namespace

// Each slot starts from its own company and dialog, set up in init and dropped in cleanup, so no
// rows or recorded messages carry over between tests.
class TstJanelasTratamentos : public QObject {
    Q_OBJECT

    std::unique_ptr<EmpresaTemporaria> e;
    // Reassigned in init, so the queued answers and recorded texts of one test never reach the
    // next.
    DialogoRoteiro dialogo;

    storage::Banco& banco() { return *e->banco(); }

    /// The rows of a query as "field|field" texts.
    QStringList linhas(const QString& tabela, const QString& sql) {
        // On a failed query the list holds only the error text, so a QCOMPARE against expected
        // rows fails and shows the error instead of an empty list.
        QStringList saida;
        const auto r = banco().consulta(tabela, sql);
        if (!r)
            return {r.erro()};
        // Fields come in the order campos() gives them, which the comparisons take to be the
        // SELECT order. For example, CODIGO, DESCRICAO becomes "001|Esquecimento de marcação".
        for (const storage::Registro& l : r.valor()) {
            QStringList campos;
            for (const QString& c : l.campos())
                campos << l.texto(c);
            saida << campos.join('|');
        }
        return saida;
    }

    /// One row of the closing window's history, cell by cell.
    static QStringList linhaHistorico(const TfmFechamento& j, int linha) {
        // Reads every column of the row as displayed, so the test sees the history the way the
        // user does.
        QStringList celulas;
        for (int c = 0; c < j.historico()->columnCount(); ++c)
            celulas << j.historico()->item(linha, c)->text();
        return celulas;
    }

private slots:
    // A company that failed to build stops the test here, before any window touches its database.
    void init() {
        e = std::make_unique<EmpresaTemporaria>();
        QVERIFY(e->valido());
        dialogo = DialogoRoteiro();
    }
    void cleanup() { e.reset(); }

    void motivosGuardamADescricaoComoDigitadaEViramSugestoes() {
        // The window is shown without exec(), so the test drives it directly and no modal watcher
        // is needed.
        TfmCadastroSimples j(e->banco(), cadastroMotivos(), dialogo);
        j.show();
        QCOMPARE(j.windowTitle(), QString("Motivos de tratamento"));
        // The code is never typed. The save assigns it, which the 001 and 002 below confirm in
        // insertion order.
        QVERIFY(j.campoCodigo()->isReadOnly());
        // Typed in mixed case (the key simulator types ASCII only; the accents are inserted).
        for (const auto& [digitado, acentos] :
             {std::pair{"Esquecimento de marca", "ção"}, std::pair{"Atestado m", "édico"}}) {
            // incluir opens a new record each round, and gravar must succeed before the next one,
            // or the second description would overwrite the first.
            QVERIFY(j.navegador()->incluir());
            QTest::keyClicks(j.campoDescricao(), digitado);
            j.campoDescricao()->insert(QString::fromUtf8(acentos));
            QVERIFY(j.navegador()->gravar());
        }
        // The descriptions keep the mixed case they were typed in.
        QCOMPARE(linhas("MOTIVOS", "SELECT CODIGO, DESCRICAO FROM MOTIVOS ORDER BY CODIGO"),
                 QStringList({"001|Esquecimento de marcação", "002|Atestado médico"}));
        // The reason asked on a save of marks offers them, in description order.
        QCOMPARE(motivosPadrao(banco()), QStringList({"Atestado médico", "Esquecimento de marcação"}));
        QVERIFY(dialogo.erros().isEmpty());
    }

    void fechamentoFechaEReabreComMotivoEMostraOHistorico() {
        const Autor ana{"Supervisor", "ana", "pc1"};
        // The author given here is what the trail and the history record for both the closing and
        // the reopening.
        TfmFechamento j(e->banco(), ana, dialogo);
        j.show();
        // The window starts on the suggested date, so a user who only confirms closes up to
        // sugestaoFechamento of today.
        const QDate sugerida = sugestaoFechamento(QDate::currentDate());
        QCOMPARE(j.campoAte()->data(), std::optional<QDate>(sugerida));
        QCOMPARE(j.rotuloSituacao()->text(), QString("Nenhum período fechado."));
        QVERIFY(!j.botaoReabrir()->isEnabled());
        QCOMPARE(j.historico()->rowCount(), 0);

        // A date that is not one, and a day not yet over, close nothing.
        j.campoAte()->limpar();
        // With the field cleared, the click reports "Data inválida!" and asks nothing.
        j.botaoFechar()->click();
        j.campoAte()->definirData(QDate::currentDate().addDays(1));
        // Yes is queued ahead of the click, so the refusal of tomorrow's date cannot come from a
        // No. It must come from the day not being over. That makes two errors in all.
        dialogo.responder(true);
        j.botaoFechar()->click();
        QCOMPARE(dialogo.erros().size(), 2);
        QCOMPARE(dialogo.erros().at(0), QString("Data inválida!"));
        QVERIFY(dialogo.erros().at(1).startsWith("Não é possível fechar um período que ainda não terminou"));
        // No to the confirmation closes nothing either; Yes closes.
        j.campoAte()->definirData(sugerida);
        // No to the confirmation leaves no closing date, which reads back as an invalid QDate.
        dialogo.responder(false);
        j.botaoFechar()->click();
        QVERIFY(!dataFechamento(banco()).valor().isValid());
        dialogo.responder(true);
        j.botaoFechar()->click();
        QCOMPARE(dataFechamento(banco()).valor(), sugerida);
        // The last question asked is the confirmation text built by perguntaFechamento for the
        // same date.
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Pergunta).last(), perguntaFechamento(sugerida));
        const QString situacao = QString("Período fechado até %1.").arg(textoData(sugerida));
        QCOMPARE(j.rotuloSituacao()->text(), situacao);
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Informacao), QStringList({situacao}));
        QVERIFY(j.botaoReabrir()->isEnabled());
        QCOMPARE(j.historico()->rowCount(), 1);
        QStringList linha = linhaHistorico(j, 0);
        // Column 1 is only required to be filled. It is then blanked, so the remaining cells can
        // be compared exactly.
        QVERIFY(!linha.at(1).isEmpty());
        linha[1].clear();
        // Columns: closed-up-to date, the blanked column, the closing author as "level:
        // user@station", the situation, and three cells for the reopening, still empty here.
        QCOMPARE(linha, QStringList({textoData(sugerida), "", "Supervisor: ana@pc1", "Vigente", "", "", ""}));

        // A reopening needs its reason: called off or blank, the period stays closed.
        dialogo.limpar();
        // A cancelled input adds no error, and a blank reason adds one. That is why a single error
        // follows two refused attempts.
        dialogo.digitar(std::nullopt);
        j.botaoReabrir()->click();
        dialogo.digitar("   ");
        j.botaoReabrir()->click();
        QCOMPARE(dialogo.erros(), QStringList({"Informe o motivo da reabertura do período."}));
        QCOMPARE(dataFechamento(banco()).valor(), sugerida);
        dialogo.digitar("Atestado entregue depois da folha");
        j.botaoReabrir()->click();
        // The reason is asked on each of the three clicks, always with the same prompt for the
        // closed date.
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Entrada), QStringList(3, rotuloReabertura(sugerida)));
        QVERIFY(!dataFechamento(banco()).valor().isValid());
        QCOMPARE(j.rotuloSituacao()->text(), QString("Nenhum período fechado."));
        QCOMPARE(
            dialogo.textos(DialogoRoteiro::Tipo::Informacao),
            QStringList(
                {QString("Fechamento até %1 desfeito. Nenhum período fechado.").arg(textoData(sugerida))}));
        // With nothing closed there is nothing to reopen, so the button is disabled again.
        QVERIFY(!j.botaoReabrir()->isEnabled());
        linha = linhaHistorico(j, 0);
        // Column 4 is handled like column 1: it must be filled, then it is blanked before the
        // exact comparison.
        QVERIFY(!linha.at(4).isEmpty());
        linha[1].clear();
        linha[4].clear();
        QCOMPARE(linha, QStringList({textoData(sugerida), "", "Supervisor: ana@pc1", "Reaberto", "",
                                     "Supervisor: ana@pc1", "Atestado entregue depois da folha"}));

        // Both are in the trail, with who, where and why.
        QCOMPARE(linhas("TRATAMENTOS",
                        "SELECT TIPO, DIA, NIVEL, USUARIO, ESTACAO, MOTIVO FROM TRATAMENTOS ORDER BY rowid"),
                 QStringList({QString("F|%1|Supervisor|ana|pc1|").arg(sugerida.toString(Qt::ISODate)),
                              QString("R|%1|Supervisor|ana|pc1|Atestado entregue depois da folha")
                                  .arg(sugerida.toString(Qt::ISODate))}));
    }

    void expurgoRecusaMenosQueOMinimoERemoveSoOQueEMaisAntigo() {
        // limite is today minus the minimum retention in years. Only days strictly before it may
        // be purged.
        const QDate limite = QDate::currentDate().addYears(-retencaoMinimaAnos);
        // One original before the limit, one on it and one a year old. Only the first is older
        // than the limit.
        for (const QDate& dia : {limite.addDays(-1), limite, QDate::currentDate().addYears(-1)})
            QVERIFY(banco()
                        .inserir("ORIGINAIS", {{"MATRICULA", "7"}, {"DIA", dia}, {"HORABATIDA", "08:00"}})
                        .ok());
        // Two treatments: one 30 days before the limit and one on it. Again only the first is
        // older than the limit.
        QVERIFY(registrarTratamentos(
                    banco(), Autor{"Supervisor", "ana", "pc1"},
                    {{"7", limite.addDays(-30), {}, "12:00", TipoTratamento::Inserida, "Esquecimento"},
                     {"7", limite, "08:00", {}, TipoTratamento::Desconsiderada, "Duplicada"}})
                    .ok());
        // Originals' days followed by treatments' days, each sorted, so one comparison covers both
        // tables.
        const auto restantes = [this] {
            return linhas("ORIGINAIS", "SELECT DIA FROM ORIGINAIS ORDER BY DIA") +
                   linhas("TRATAMENTOS", "SELECT DIA FROM TRATAMENTOS ORDER BY DIA");
        };
        const QStringList antes = restantes();
        QCOMPARE(antes.size(), 5);

        TfmExpurgo j(e->banco(), dialogo);
        j.show();
        // At the default the forecast already counts 1 and 1, which shows a row dated exactly on
        // the limit is not counted.
        QCOMPARE(j.campoAnos()->value(), 5);
        QCOMPARE(
            j.rotuloPrevisao()->text(),
            QString(
                "Remoção prevista: 1 marcação original e 1 registro de tratamento, de dias anteriores a %1.")
                .arg(textoData(limite)));

        // Fewer years than the legal minimum are refused with the reason, without a question.
        j.campoAnos()->setValue(4);
        // Below the minimum, the forecast itself shows the refusal text, before any click.
        QCOMPARE(j.rotuloPrevisao()->text(), mensagemRetencaoMinima());
        j.botaoExpurgar()->click();
        // The click adds that same text as an error and asks no question, and both tables are
        // untouched.
        QCOMPARE(dialogo.erros(), QStringList({mensagemRetencaoMinima()}));
        QVERIFY(dialogo.textos(DialogoRoteiro::Tipo::Pergunta).isEmpty());
        QCOMPARE(restantes(), antes);

        // The purge asks first: No removes nothing, Yes removes only the days before the limit.
        j.campoAnos()->setValue(5);
        dialogo.responder(false);
        j.botaoExpurgar()->click();
        QCOMPARE(restantes(), antes);
        dialogo.responder(true);
        j.botaoExpurgar()->click();
        // The same question is asked twice, once for the No and once for the Yes, with counts {1,
        // 1} and the limit date.
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Pergunta),
                 QStringList(2, perguntaExpurgo({1, 1}, limite)));
        // What is left: the originals on the limit and a year ago, then the treatment on the
        // limit.
        QCOMPARE(restantes(), QStringList({limite.toString(Qt::ISODate),
                                           QDate::currentDate().addYears(-1).toString(Qt::ISODate),
                                           limite.toString(Qt::ISODate)}));
        QCOMPARE(
            dialogo.textos(DialogoRoteiro::Tipo::Informacao),
            QStringList({"Expurgo concluído. Removidos: 1 marcação original e 1 registro de tratamento."}));

        // With nothing older left, it says so and asks nothing.
        const QString nada =
            QString("Nada a remover: nenhuma marcação original nem tratamento é anterior a %1.")
                .arg(textoData(limite));
        // After the purge the forecast is recomputed and now reports nothing to remove.
        QCOMPARE(j.rotuloPrevisao()->text(), nada);
        j.botaoExpurgar()->click();
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Informacao).last(), nada);
        // With nothing to remove the click only informs. The question count stays at 2, and the
        // single error is still the one from the 4-year attempt.
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Pergunta).size(), 2);
        QCOMPARE(dialogo.erros().size(), 1);
    }

    // Each row runs the access test once with the command named in the column.
    void fechamentoEExpurgoSoParaOSupervisor_data() {
        QTest::addColumn<QString>("comando");
        QTest::newRow("fechamento") << "util.fechamento";
        QTest::newRow("expurgo") << "util.expurgo";
    }
    void fechamentoEExpurgoSoParaOSupervisor() {
        QFETCH(QString, comando);
        // From here only the password CHEFE gives the supervisor level. The lower-case "chefe"
        // typed below is accepted.
        Senhas(e->programa().bancoPrograma()).trocarSupervisor("CHEFE");
        TfmPrincipal principal(e->sessao(), dialogo);
        // Registers the closing and purge commands on the main window, so executarComando opens
        // them.
        registrarJanelasTratamentos(principal);

        // The operator's password (empty) never reaches the window.
        QString aberta;
        // Arms a watcher for each of the two windows, since the row's command opens only one of
        // them. Whichever opens records its title and is rejected at once.
        const auto vigiar = [&aberta] {
            QPointer<QTimer> a = quandoAbrir<TfmFechamento>([&aberta](TfmFechamento* j) {
                aberta = j->windowTitle();
                j->reject();
            });
            QPointer<QTimer> b = quandoAbrir<TfmExpurgo>([&aberta](TfmExpurgo* j) {
                aberta = j->windowTitle();
                j->reject();
            });
            return std::pair{a, b};
        };
        auto vigias = vigiar();
        // An empty password gives the operator level, which must be refused before any window
        // opens.
        quandoAbrir<TfmSenha>([](TfmSenha* j) {
            j->campoSenha()->clear();
            j->confirmar();
        });
        principal.executarComando(comando);
        QVERIFY(aberta.isEmpty());
        QCOMPARE(dialogo.erros(), QStringList({"Operador não autorizado a usar esta opção!"}));
        // The watchers that found no window are deleted, so they cannot catch the window opened in
        // the next round. Once destroyed, a watcher's pointer is null and its delete does nothing.
        delete vigias.first.data();
        delete vigias.second.data();

        // The supervisor's does.
        vigias = vigiar();
        quandoAbrir<TfmSenha>([](TfmSenha* j) {
            j->campoSenha()->setText("chefe");
            j->confirmar();
        });
        principal.executarComando(comando);
        delete vigias.first.data();
        delete vigias.second.data();
        // The title shows which window the supervisor's password reached.
        QCOMPARE(aberta, comando == "util.fechamento" ? QString("Fechamento de período")
                                                      : QString("Expurgo de originais e tratamentos"));
        // The only error is still the operator's refusal from the first round.
        QCOMPARE(dialogo.erros().size(), 1);
    }

    void fechamentoPeloMenuGravaONivelDoSupervisor() {
        // Logged in as the operator, the supervisor's password opens the window: the trail names the
        // supervisor.
        e->sessao().definirNivel(NivelOperador::Operador);
        Senhas(e->programa().bancoPrograma()).trocarSupervisor("CHEFE");
        TfmPrincipal principal(e->sessao(), dialogo);
        registrarJanelasTratamentos(principal);
        quandoAbrir<TfmSenha>([](TfmSenha* j) {
            j->campoSenha()->setText("chefe");
            j->confirmar();
        });
        // Inside the modal window: queue Yes for the confirmation, close the period, then leave
        // the window so executarComando returns.
        quandoAbrir<TfmFechamento>([this](TfmFechamento* j) {
            dialogo.responder(true);
            j->botaoFechar()->click();
            j->reject();
        });
        principal.executarComando("util.fechamento");
        QCOMPARE(dataFechamento(banco()).valor(), sugestaoFechamento(QDate::currentDate()));
        // The trail records Supervisor, the level the password gave, not the session's operator
        // level.
        QCOMPARE(linhas("TRATAMENTOS", "SELECT TIPO, NIVEL FROM TRATAMENTOS"), QStringList({"F|Supervisor"}));
    }
};

// Builds the test executable's main for this class; the moc include supplies the Q_OBJECT code of
// the class defined in this file.
QTEST_MAIN(TstJanelasTratamentos)
#include "tst_janelastratamentos.moc"
