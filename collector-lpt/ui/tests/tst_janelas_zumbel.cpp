/*
 * Qt Test cases for the collector's windows, each driving them against a simulated parallel
 * cartridge. `Bancada` builds the simulated port, I/O, recorded dialog, status window, temporary
 * settings, layout file and dump folder, and puts a header with two punches in the cartridge
 * memory. The cases check screen fit, the main window's buttons and single collect window, the
 * enabling rules of the collect dialog and a full collection through it. They also cover restoring
 * a missing port, erasing with yes and no, the progress texts, and message dialog layout and
 * answers.
 */
#include "cartucho_simulado.h"
#include "editor_layout.h"
#include "frm_arquivo.h"
#include "frm_nuvo.h"
#include "frm_status.h"
#include "janela_conversao.h"
#include "layout.h"
#include "msgdlg.h"
#include "testsupport/tela.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace cronvel::cartucho;
using namespace cronvel::cartucho::teste;
using cronvel::sim::CartuchoParalelo;

namespace {

/// The collector's windows over a simulated cartridge, with settings and files in a temporary folder.
struct Bancada {
    // The I/O object is built in the body, after `porta`, which it references. The settings file
    // lives in the temporary folder, so each bench starts with empty settings.
    Bancada() : cartucho({0}) {
        io = std::make_unique<TIOComp>(porta, tempo);
        configuracao = std::make_unique<QSettings>(pasta.filePath("Zumbel.conf"), QSettings::IniFormat);
        layoutArquivo = pasta.filePath("padrao.lzb");
        cronvel::layout::SalvarLayout(
            layoutArquivo, cronvel::layout::layoutInicializado(cronvel::layout::FormaLayout::SeteItens));
        QDir(pasta.path()).mkpath("dump");
        AmbienteColeta ambiente;
        ambiente.pastaDump = pasta.filePath("dump");
        ambiente.pastaPrograma = pasta.path();
        contexto = std::make_unique<ContextoZumbel>(
            ContextoZumbel{*io, dialogo, status, *configuracao, {1, 3}, ambiente});
        // The first 12 bytes of memory 0 are replaced. The last two groups are the packed punches
        // 3/1 and 4/1, 2000 08:30, cards 5 and 6, that the collection test expects in its output.
        cartucho.memoria(0).dados.replace(0, 12,
                                          QByteArray::fromHex("aa555004"
                                                              "31081e04"
                                                              "41081e05"));
    }

    // Declaration order matters: `porta` is built from `cartucho` and `tempo`. Reverse destruction
    // then drops `contexto`, the settings and `io` before the objects they refer to.
    CartuchoParalelo cartucho;
    TempoSimulado tempo;
    PortaSimulada porta{cartucho, tempo};
    std::unique_ptr<TIOComp> io;
    DialogoGravado dialogo;
    TFrmStatus status;
    QTemporaryDir pasta;
    std::unique_ptr<QSettings> configuracao;
    QString layoutArquivo;
    std::unique_ptr<ContextoZumbel> contexto;
};

// Fails the whole run with `qFatal` when a named widget is missing, rather than letting a null
// pointer crash the test.
template <typename T> T* filho(QWidget* janela, const char* nome) {
    T* w = janela->findChild<T*>(QString::fromLatin1(nome));
    if (!w)
        qFatal("missing widget %s", nome);
    return w;
}

} // namespace

class TstJanelasZumbel : public QObject {
    Q_OBJECT

private slots:
    // Measures six windows, logs every size, and fails with the list of those that do not fit the
    // screen. The eightfold warning is there to force the message dialog to its widest.
    void todaJanelaCabeNaTela() {
        Bancada b;
        TFrmNuvo principal(*b.contexto);
        principal.show();
        TFrmArquivo* coleta = principal.abrirColeta();
        principal.abrirConversor();
        auto* conversor = principal.findChild<cronvel::layout::EditorLayout*>();
        QVERIFY(conversor);
        cronvel::layout::JanelaConversao conversao(b.pasta.path());
        const QString avisoLongo =
            QStringLiteral("O cartucho não respondeu na porta LPT1. Verifique o cabo e o adaptador. ")
                .repeated(8);
        Msgdlg longa(avisoLongo, TipoMensagem::Aviso, botao::sim | botao::nao);
        QStringList medidas;
        QStringList excedentes;
        for (QWidget* janela : std::initializer_list<QWidget*>{&principal, coleta, conversor, &b.status,
                                                              &conversao, &longa}) {
            medidas << cronvel::teste::medidaDe(janela);
            if (!cronvel::teste::cabeNaTela(janela))
                excedentes << medidas.last();
        }
        qInfo().noquote() << medidas.join(QLatin1Char('\n'));
        QCOMPARE(excedentes, QStringList());
    }

    void principal() {
        Bancada b;
        TFrmNuvo janela(*b.contexto);
        QCOMPARE(janela.windowTitle(), QStringLiteral("Zumbel - 5.00"));
        struct Caso {
            const char* nome;
            const char* texto;
            QString dica;
        };
        const Caso casos[] = {
            {"coletar", "&Coletar", QStringLiteral("Coletar dados do Cartucho...")},
            {"conversor", "C&onversor",
             QStringLiteral("Converter Arquivos e Criar Arquivos de Lay Out para Conversão")},
            {"limpar", "&Limpar ", QStringLiteral("Limpar Cartucho")},
        };
        for (const Caso& caso : casos) {
            auto* botao = filho<QPushButton>(&janela, caso.nome);
            QCOMPARE(botao->text(), QString::fromLatin1(caso.texto));
            QCOMPARE(botao->toolTip(), caso.dica);
        }
        TFrmArquivo* primeira = janela.abrirColeta();
        // A second request returns the same open window rather than a new one.
        QCOMPARE(janela.abrirColeta(), primeira);
        primeira->close();
        // Runs the `deleteLater` that `WA_DeleteOnClose` posted, so the `QPointer` reads null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(janela.janelaColeta() == nullptr);
    }

    void botoesDaColeta() {
        Bancada b;
        TFrmNuvo janela(*b.contexto);
        TFrmArquivo* coleta = janela.abrirColeta();
        QCOMPARE(coleta->windowTitle(), QStringLiteral("Coletar Dados e Personalizar"));
        auto* portas = filho<QComboBox>(coleta, "TComboBoxLPT");
        auto* saida = filho<QLineEdit>(coleta, "arquivoSaida");
        auto* layout = filho<QLineEdit>(coleta, "arquivoLayout");
        auto* coletar = filho<QPushButton>(coleta, "coletar");
        auto* visualizar = filho<QPushButton>(coleta, "visualizar");
        QCOMPARE(portas->count(), 2);
        QCOMPARE(portas->itemText(1), QStringLiteral("LPT3"));
        QCOMPARE(coletar->toolTip(), QStringLiteral("Coletar dados do Cartucho"));
        QCOMPARE(visualizar->toolTip(), QStringLiteral("Visualizar Gerado..."));

        // Empty settings restore no port, so Coletar starts disabled.
        QVERIFY(!coletar->isEnabled()); // nothing chosen on first use
        layout->setText(b.layoutArquivo);
        QVERIFY(!coletar->isEnabled()); // still no port
        portas->setCurrentIndex(0);
        QVERIFY(coletar->isEnabled());
        layout->setText(b.pasta.filePath("nao-existe.lzb"));
        // A layout path to a file that does not exist disables Coletar again.
        QVERIFY(!coletar->isEnabled());

        saida->setText(b.pasta.filePath("saida.txt"));
        QVERIFY(!visualizar->isEnabled());
        QFile f(saida->text());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Setting the same text again would emit no textChanged. Passing through a different value
        // forces a recheck now that the file exists.
        saida->setText(b.pasta.filePath("saida.txt "));
        saida->setText(b.pasta.filePath("saida.txt"));
        QVERIFY(visualizar->isEnabled());
    }

    void coletarPelaJanela() {
        Bancada b;
        // Keys that `restaurarConfiguracao` reads back: port, output file and layout file.
        b.configuracao->setValue("Porta_Paralela", 3);
        // The "saida" subfolder does not exist yet; the output check below shows the collection
        // writes the file there.
        b.configuracao->setValue("ArquivoSaida", b.pasta.filePath("saida/coletado.txt"));
        b.configuracao->setValue("ArqPersonal", b.layoutArquivo);
        TFrmNuvo janela(*b.contexto);
        TFrmArquivo* coleta = janela.abrirColeta();
        QCOMPARE(filho<QComboBox>(coleta, "TComboBoxLPT")->currentText(), QStringLiteral("LPT3"));
        QCOMPARE(filho<QLineEdit>(coleta, "arquivoSaida")->text(), b.pasta.filePath("saida/coletado.txt"));
        auto* coletar = filho<QPushButton>(coleta, "coletar");
        QVERIFY(coletar->isEnabled());

        bool desabilitadas = false;
        // Samples both windows inside `ocupado(true)`, when they must already be disabled.
        QObject::connect(coleta, &TFrmArquivo::ocupado, [&](bool sim) {
            if (sim)
                desabilitadas = !janela.isEnabled() && !coleta->isEnabled();
        });
        // One recorded "yes", used for the erase question after the collection.
        b.dialogo.respostas = {botao::sim};
        QTest::mouseClick(coletar, Qt::LeftButton);
        QVERIFY(desabilitadas);
        QVERIFY(janela.isEnabled() && coleta->isEnabled());
        QStringList textos;
        for (const auto& m : b.dialogo.mensagens)
            textos << m.texto;
        // Exactly two messages: the question about erasing 2 records, then the confirmation that
        // they were erased.
        QCOMPARE(textos, (QStringList{texto::perguntaApagar(2), texto::registrosApagados()}));
        QFile saida(b.pasta.filePath("saida/coletado.txt"));
        QVERIFY(saida.open(QIODevice::ReadOnly));
        QCOMPARE(saida.readAll(), QByteArray("03/01 2000 08:30 00000000000005  05\r\n"
                                             "04/01 2000 08:30 00000000000006  05\r\n"));
        // The erase after the collection zeroes the 12 bytes the bench wrote.
        QCOMPARE(b.cartucho.memoria(0).dados.left(12), QByteArray(12, '\0'));
        QVERIFY(filho<QPushButton>(coleta, "visualizar")->isEnabled());
        QCOMPARE(b.configuracao->value("Porta_Paralela").toInt(), 3);
        QCOMPARE(b.configuracao->value("ArqPersonal").toString(), b.layoutArquivo);
    }

    void portaAusenteParaARestauracao() {
        Bancada b;
        // Port 2 is not among the present ports, so restoring stops. The saved output path is not
        // applied, and no message is shown.
        b.configuracao->setValue("Porta_Paralela", 2);
        b.configuracao->setValue("ArquivoSaida", b.pasta.filePath("x.txt"));
        TFrmNuvo janela(*b.contexto);
        TFrmArquivo* coleta = janela.abrirColeta();
        QCOMPARE(filho<QComboBox>(coleta, "TComboBoxLPT")->currentIndex(), -1);
        QVERIFY(filho<QLineEdit>(coleta, "arquivoSaida")->text().isEmpty());
        QVERIFY(b.dialogo.mensagens.isEmpty());
        // The collection's end writes the values back, "no port" as 0.
        filho<QLineEdit>(coleta, "arquivoLayout")->setText(b.layoutArquivo);
        // Called directly, because with no port the Coletar button is disabled. Its end still
        // saves the settings.
        coleta->coletar();
        QCOMPARE(b.configuracao->value("Porta_Paralela").toInt(), 0);
    }

    void limpar() {
        struct Caso {
            const char* regra;
            int resposta;
            bool apagado;
        };
        const Caso casos[] = {{"Sim", botao::sim, true}, {"Nao", botao::nao, false}};
        // Each answer gets a fresh bench. Yes zeroes the memory and adds a confirmation message;
        // no leaves one message, the question.
        for (const Caso& caso : casos) {
            Bancada b;
            TFrmNuvo janela(*b.contexto);
            b.dialogo.respostas = {caso.resposta};
            QTest::mouseClick(filho<QPushButton>(&janela, "limpar"), Qt::LeftButton);
            QVERIFY2(janela.isEnabled(), caso.regra);
            QCOMPARE(b.cartucho.memoria(0).dados.left(12) == QByteArray(12, '\0'), caso.apagado);
            QCOMPARE(b.dialogo.mensagens.size(), caso.apagado ? 2 : 1);
            if (caso.apagado)
                QCOMPARE(b.dialogo.mensagens[1].texto, texto::cartuchoApagado());
        }
    }

    void progresso() {
        TFrmStatus status;
        QCOMPARE(status.windowTitle(), QStringLiteral("Aguarde... "));
        auto* rotulo = filho<QLabel>(&status, "rotulo");
        auto* contador = filho<QLabel>(&status, "contador");
        status.mostrar();
        status.definirModo(ModoProgresso::Coletando);
        status.registroLido();
        status.registroLido();
        QCOMPARE(rotulo->text(), QStringLiteral("Número de Registros Processados:"));
        QCOMPARE(contador->text(), QStringLiteral("2"));
        status.definirModo(ModoProgresso::Apagando);
        status.registrosApagados(16);
        QCOMPARE(rotulo->text(), QStringLiteral("Limpando o Cartucho.."));
        QCOMPARE(contador->text(), QStringLiteral("Registros Apagados: 16"));
        status.definirModo(ModoProgresso::GerandoSaida);
        QCOMPARE(rotulo->text(), QStringLiteral("Gerando Arquivo de Saída. Aguarde..."));
        QVERIFY(contador->isHidden());
        // A second showing zeroes both counters.
        status.mostrar();
        QCOMPARE(status.processados(), 0);
        QCOMPARE(status.apagados(), 0);
        status.fechar();
        QVERIFY(!status.isVisible());
    }

    void mensagem() {
        struct Caso {
            TipoMensagem tipo;
            int botoes;
            QString titulo;
            QStringList textos;
        };
        // Button texts are listed in the order the dialog creates them, which is by bit value.
        const Caso casos[] = {
            {TipoMensagem::Informacao, botao::ok, QStringLiteral("Informação"), {"&Ok"}},
            {TipoMensagem::Erro, botao::ok, QStringLiteral("Erro"), {"&Ok"}},
            {TipoMensagem::Aviso,
             botao::nao | botao::sim,
             QStringLiteral("Aviso"),
             {"&Sim", QStringLiteral("&Não")}},
            {TipoMensagem::Programa,
             botao::ajuda | botao::cancelar,
             QStringLiteral("Zumbel"),
             {"&Cancelar", "&Ajuda"}},
        };
        for (const Caso& caso : casos) {
            Msgdlg dialogo(QStringLiteral("Texto"), caso.tipo, caso.botoes);
            QCOMPARE(dialogo.windowTitle(), caso.titulo);
            QStringList textos;
            for (QPushButton* b : dialogo.findChildren<QPushButton*>())
                textos << b->text();
            QCOMPARE(textos, caso.textos);
            QCOMPARE(dialogo.findChild<QLabel*>("icone") != nullptr, caso.tipo != TipoMensagem::Programa);
        }
        // 300 characters exceed the maximum width, so the dialog clamps to 390 and wraps. The
        // short text stays at the 230 minimum.
        Msgdlg longo(QString(300, u'x'), TipoMensagem::Aviso, botao::sim | botao::nao);
        QCOMPARE(longo.width(), 390);
        QVERIFY(longo.findChild<QLabel*>("mensagem")->wordWrap());
        Msgdlg curto(QStringLiteral("Ok?"), TipoMensagem::Aviso, botao::sim | botao::nao);
        QCOMPARE(curto.width(), 230);

        // The modal dialog answers the button pressed.
        DialogoJanela janela;
        // A zero-delay timer fires once `exec` has started its event loop and presses "Não" in the
        // modal dialog. That makes `mostrar` return the `nao` bit.
        QTimer::singleShot(0, [] {
            auto* ativo = qobject_cast<Msgdlg*>(QApplication::activeModalWidget());
            QVERIFY(ativo);
            ativo->findChild<QPushButton*>(QStringLiteral("botao%1").arg(botao::nao))->click();
        });
        QCOMPARE(janela.mostrar(QStringLiteral("Apagar?"), TipoMensagem::Aviso, botao::sim | botao::nao),
                 botao::nao);
    }
};

QTEST_MAIN(TstJanelasZumbel)
#include "tst_janelas_zumbel.moc"
