/*
 * Qt tests for the general settings window, which is opened only through the company list's
 * "&Dados" button while escolherEmpresa runs its modal loop. quandoAbrir polls the event loop for
 * the active modal window of a given type. pelosDados sets up two such pollers: one presses
 * "&Dados" on the list and then rejects it, the other hands the settings window to the test. Each
 * test starts from a temporary company and a fresh dialog recorder, then checks what "&OK" writes
 * to the ini file, the server fields and connection test, that "&Cancelar" writes nothing, and the
 * fallback used for unreadable paths.
 */
#include "core/configuracao.h"
#include "core/configuracoesgerais.h"
#include "core/dialogoroteiro.h"
#include "core/pastaprograma.h"
#include "core/ui/programa.h"
#include "core/ui/tfmlistaempresas.h"
#include "core/arquivoini.h"
#include "core/ui/tfmsetup.h"
#include "testsupport/empresatemporaria.h"

#include <QComboBox>
#include <QSpinBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace cronvel;

namespace {

/// Acts on the modal window of type T once it is the active one, polling from the event loop without
/// blocking, so that the settings window opened from the company list gets its own turn.
template <typename T> void quandoAbrir(std::function<void(T*)> acao) {
    // Parented to qApp so it outlives this call. It fires every 10 ms until a window of type T is
    // the active modal one.
    auto* relogio = new QTimer(qApp);
    QObject::connect(relogio, &QTimer::timeout, [relogio, acao] {
        if (auto* janela = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // The timer is stopped and scheduled for deletion before acao runs. The action may
            // open another modal loop, and a still-running timer would find the same window active
            // and act twice.
            relogio->stop();
            relogio->deleteLater();
            acao(janela);
        }
    });
    relogio->start(10);
}

// Matches the exact text, ampersand included, and returns nullptr when no button has it.
QPushButton* botao(QWidget* janela, const QString& texto) {
    for (QPushButton* b : janela->findChildren<QPushButton*>())
        if (b->text() == texto)
            return b;
    return nullptr;
}

QString lerArquivo(const QString& caminho) {
    QFile f(caminho);
    // An unreadable or missing file gives an empty string, so the cancel test compares two empty
    // texts in that case.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TstTfmSetup : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::EmpresaTemporaria> empresa;
    // Declared after empresa and reset before it in cleanup.
    std::unique_ptr<DialogoRoteiro> dialogo;

    QString pasta() { return empresa->programa().pasta(); }
    // Reads the settings again from the ini file, so checks see what was written rather than the
    // session's copy in memory.
    Configuracao relida() { return Configuracao(empresa->programa().arquivoIni(), pasta()); }

    /// Opens the company list, presses "&Dados", lets `naJanela` work the settings window, and leaves
    /// the list without choosing.
    void pelosDados(const std::function<void(TfmSetup*)>& naJanela) {
        // Shows that the settings window really appeared, since the checks inside naJanela never
        // run otherwise.
        bool abriu = false;
        quandoAbrir<TfmListaEmpresas>([](TfmListaEmpresas* lista) {
            // The click opens the settings window modally from inside the list, where the second
            // poller catches it. Only after it closes is the list rejected.
            botao(lista, "&Dados")->click();
            lista->reject();
        });
        quandoAbrir<TfmSetup>([&](TfmSetup* janela) {
            abriu = true;
            naJanela(janela);
        });
        // Both pollers are registered before this blocking call. With the list rejected, no
        // company is chosen and the call returns false.
        QVERIFY(!escolherEmpresa(empresa->sessao(), *dialogo, nullptr));
        QVERIFY(abriu);
    }

private slots:
    void init() {
        empresa = std::make_unique<teste::EmpresaTemporaria>();
        QVERIFY(empresa->valido());
        dialogo = std::make_unique<DialogoRoteiro>();
    }
    void cleanup() {
        dialogo.reset();
        empresa.reset();
    }

    void okGravaUnidadeDriveEPastaDeImagens() {
        const QString novas = pasta() + "/FOTOS2";
        // Created beforehand so the window accepts it as an existing folder.
        QVERIFY(QDir().mkpath(novas));
        pelosDados([&](TfmSetup* janela) {
            QCOMPARE(janela->windowTitle(), QString("Configurações gerais"));
            QStringList grupos;
            for (const QGroupBox* g : janela->findChildren<QGroupBox*>())
                grupos << g->title();
            grupos.sort();
            QCOMPARE(grupos, (QStringList{"Diretório da base de dados", "Localização de imagens",
                                          "Servidor de banco de dados"}));
            // A new installation: the program folder holds the data, the photos are in FOTOS.
            QCOMPARE(janela->campoUnidade()->text(), pasta());
            QCOMPARE(janela->seletorDrive()->currentText(), volumeDe(pasta()));
            QCOMPARE(janela->escolhas().imagens, pasta::fotos(pasta()));
            janela->escolherPastaImagens(novas);
            botao(janela, "&OK")->click();
        });
        QVERIFY(dialogo->mensagens().isEmpty()); // the chosen folder holds a database
        const Configuracao ini = relida();
        QCOMPARE(ini.unidade(), pasta());
        QCOMPARE(ini.driveImagens(), volumeDe(pasta()));
        QCOMPARE(ini.imagens(), novas);
    }

    void servidorTestaAConexaoEGravaSemSenha() {
        pelosDados([&](TfmSetup* janela) {
            // The fields of a server are used only when the engine is the server.
            QCOMPARE(janela->campoServidor()->isEnabled(), janela->base().motor == storage::TipoMotor::PostgreSQL);
            janela->seletorMotor()->setCurrentIndex(
                janela->seletorMotor()->findData(static_cast<int>(storage::TipoMotor::PostgreSQL)));
            QVERIFY(janela->campoServidor()->isEnabled());
            // A path under the test folder serves as the host name, so the connection test fails
            // and records exactly one message.
            janela->campoServidor()->setText(QDir(pasta()).filePath("sem-servidor"));
            janela->campoPorta()->setValue(5499);
            janela->campoBanco()->setText("cronvel");
            janela->campoUsuario()->setText("rh");
            janela->botaoTestar()->click();
            QCOMPARE(dialogo->mensagens().size(), 1);
            QVERIFY2(dialogo->mensagens().first().texto.startsWith("Não foi possível conectar ao servidor"),
                     qPrintable(dialogo->mensagens().first().texto));
            botao(janela, "&OK")->click();
        });
        const ArquivoIni ini(empresa->programa().arquivoIni());
        QCOMPARE(ini.lerTexto("BASE", "MOTOR"), QString("postgresql"));
        QCOMPARE(ini.lerTexto("BASE", "SERVIDOR"), QDir(pasta()).filePath("sem-servidor"));
        QCOMPARE(ini.lerInteiro("BASE", "PORTA", 0), 5499);
        QCOMPARE(ini.lerTexto("BASE", "USUARIO"), QString("rh"));
        // Checks the raw file text, so no SENHA key of any section is written.
        QVERIFY(!lerArquivo(empresa->programa().arquivoIni()).contains("SENHA"));
        QVERIFY(dialogo->mensagens().last().texto.contains("cronvel migrar"));
    }

    void cancelarNaoGravaNada() {
        // A snapshot of the whole file to compare after cancelling.
        const QString antes = lerArquivo(empresa->programa().arquivoIni());
        pelosDados([&](TfmSetup* janela) {
            janela->campoUnidade()->setText("/outra/pasta");
            janela->escolherPastaImagens(QDir::tempPath());
            botao(janela, "&Cancelar")->click();
        });
        QCOMPARE(lerArquivo(empresa->programa().arquivoIni()), antes);
        // The temp folder chosen in the window must not reach the settings.
        QVERIFY(relida().imagens() != QDir::tempPath());
        QVERIFY(dialogo->mensagens().isEmpty());
    }

    void driveEPastaIlegiveisAvisamEUsamOPadrao() {
        // Stores a drive and a photo folder that do not exist before the window opens.
        empresa->sessao().configuracao().gravarBase(pasta(), "/volume/inexistente", "/nao/existe/fotos");
        pelosDados([&](TfmSetup* janela) {
            QCOMPARE(janela->seletorDrive()->currentText(), volumeDe(pasta()));
            QCOMPARE(janela->escolhas().imagens, pasta::fotos(pasta()));
            botao(janela, "&OK")->click();
        });
        // The warning quotes the bad drive and the default volume, for example volumeDe(pasta()).
        QCOMPARE(dialogo->textos(DialogoRoteiro::Tipo::Aviso),
                 QStringList{QString("Atenção!\n\nErro acessar drive: \"/volume/inexistente\".\n\n"
                                     "Utilizando drive padrão: \"%1\"")
                                 .arg(volumeDe(pasta()))});
        QCOMPARE(
            dialogo->erros(),
            QStringList{"Erro ao acessar diretório: \n\n/nao/existe/fotos\n\nUtilizando diretório padrão."});
        // "&OK" keeps the defaults the window fell back to.
        const Configuracao ini = relida();
        QCOMPARE(ini.driveImagens(), volumeDe(pasta()));
        QCOMPARE(ini.imagens(), pasta::fotos(pasta()));
    }
};

QTEST_MAIN(TstTfmSetup)
#include "tst_tfmsetup.moc"
