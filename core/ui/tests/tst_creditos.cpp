#include "core/dialogoroteiro.h"
#include "core/ui/programa.h"
#include "core/ui/tfmcreditos.h"
#include "core/ui/tfmprincipal.h"
#include "core/ui/tfmsobre.h"
#include "game/ui/janelajogo.h"
#include "janelamodal.h"
#include "testsupport/empresatemporaria.h"

#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace cronvel;
using jogo::Estado;
using jogo::JanelaJogo;

class TstCreditos : public QObject {
    Q_OBJECT

    QTemporaryDir ajustesDoUsuario;

    /// In the credits window: a plain double click, then Shift + double click, a few frames of play
    /// and a pause. Leaves the game open for the caller to close.
    void jogarUmPouco(TfmCreditos* creditos) {
        QCOMPARE(creditos->windowTitle(), QString("Créditos"));
        const QPoint meio = creditos->figura()->rect().center();
        QTest::mouseDClick(creditos->figura(), Qt::LeftButton, Qt::NoModifier, meio);
        QVERIFY(!creditos->jogo());
        QTest::mouseDClick(creditos->figura(), Qt::LeftButton, Qt::ShiftModifier, meio);
        JanelaJogo* janela = creditos->jogo();
        QVERIFY(janela);
        QVERIFY(QTest::qWaitForWindowExposed(janela));
        QCOMPARE(janela->windowTitle(), QString("Quebra-tijolos"));
        QCOMPARE(QApplication::activeModalWidget(), janela);
        QCOMPARE(janela->partida().estado(), Estado::Aguardando);

        // The arrow moves the paddle while held; the timer keeps the frames coming.
        const double raquete = janela->partida().raquete().x;
        QTest::keyPress(janela, Qt::Key_Right);
        QTRY_VERIFY(janela->partida().raquete().x > raquete);
        QTest::keyRelease(janela, Qt::Key_Right);

        QTest::keyClick(janela, Qt::Key_Space);
        QCOMPARE(janela->partida().estado(), Estado::Jogando);
        const double altura = janela->partida().bola().y;
        const int quadros = janela->quadros();
        QTRY_VERIFY(janela->quadros() >= quadros + 10);
        QVERIFY(janela->partida().bola().y < altura); // served upwards and moving

        QTest::keyClick(janela, Qt::Key_P);
        QCOMPARE(janela->partida().estado(), Estado::Pausado);
        const jogo::Vetor parada = janela->partida().bola();
        const int pausados = janela->quadros();
        QTRY_VERIFY(janela->quadros() >= pausados + 5);
        QCOMPARE(janela->partida().bola().y, parada.y);
        QCOMPARE(janela->partida().bola().x, parada.x);
        QTest::keyClick(janela, Qt::Key_P);
        QCOMPARE(janela->partida().estado(), Estado::Jogando);
        QVERIFY(janela->grab().width() > 0); // paints without trouble
    }

private slots:
    void initTestCase() {
        // The game's record goes to a settings folder of the test, not to the person's own.
        QVERIFY(ajustesDoUsuario.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ajustesDoUsuario.path());
    }

    void sobreCreditosEShiftDuploCliqueAbremOJogo() {
        teste::EmpresaTemporaria empresa;
        QVERIFY(empresa.valido());
        DialogoRoteiro dialogo;
        auto principal = criarJanelaPrincipal(empresa.sessao(), dialogo);
        principal->show();
        QVERIFY(QTest::qWaitForWindowExposed(principal.get()));

        bool chegou = false;
        bool fechou = false;
        teste::quandoModal<TfmSobre>([&](TfmSobre* sobre) {
            teste::quandoModal<TfmCreditos>([&](TfmCreditos* creditos) {
                chegou = true;
                jogarUmPouco(creditos);
                // Esc closes the game, which goes away with its window; the credits are back on top.
                if (JanelaJogo* janela = creditos->jogo())
                    QTest::keyClick(janela, Qt::Key_Escape);
                QTRY_VERIFY(!creditos->jogo());
                fechou = true;
                creditos->accept();
            });
            sobre->botaoCreditos()->click();
            sobre->accept();
        });
        principal->executarComando(QStringLiteral("ajuda.sobre"));
        QVERIFY(chegou);
        QVERIFY(fechou);
        QVERIFY(dialogo.mensagens().isEmpty());
    }
};

QTEST_MAIN(TstCreditos)
#include "tst_creditos.moc"
