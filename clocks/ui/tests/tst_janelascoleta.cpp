/*
 * Qt Test suite for the collection windows and their menu commands. Each test starts from a fresh
 * temporary company with one active employee, ANA with badge 00123, and the DRIVER/INSTALL flag
 * set. LancadorFalso runs the sh collectors written by coletorFalso to completion, and
 * BibliotecaUmRegistro serves one punch through the library interface, so both the program route
 * and the library route reach PONTOS. quandoModal drives the next modal dialog of the given type.
 */
#include "clocks/ui/janelascoleta.h"
#include "clocks/ui/janelasrelogio.h"
#include "clocks/ui/tfmcoletadalvex.h"
#include "clocks/ui/tfmcoletazumbel.h"
#include "core/dialogoroteiro.h"
#include "core/ui/tests/janelamodal.h"
#include "core/ui/tfmprincipal.h"
#include "testsupport/empresatemporaria.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace cronvel;

namespace {

/// Runs the shell and the collectors of the test at once and to their end; records every start.
class LancadorFalso : public clocks::Lancador {
public:
    // Records the program's file name and arguments, then runs it synchronously; success needs the
    // process to finish within 5 seconds and exit normally.
    bool iniciar(const QString& programa, const QStringList& argumentos, const QString& pasta) override {
        inicios << QFileInfo(programa).fileName() + u' ' + argumentos.join(u' ');
        QProcess processo;
        processo.setWorkingDirectory(pasta);
        processo.start(programa, argumentos);
        return processo.waitForFinished(5000) && processo.exitStatus() == QProcess::NormalExit;
    }
    // Always reports that nothing is running, since every process has already ended when iniciar
    // returns.
    bool emExecucao() const override { return false; }
    QStringList inicios;
};

/// A cartridge of one punch behind the model library: read once, then empty.
class BibliotecaUmRegistro : public clocks::BibliotecaModelo {
public:
    qint32 abrirPorta(qint32) override { return 0; }
    // Answers 0 for block 0 and 1 for every other block.
    qint32 blocoPresente(qint32 bloco) override { return bloco == 0 ? 0 : 1; }
    // Any write marks the cartridge erased, which stops lerRegistro from returning the punch; the
    // byte is kept so lerByte can read it back.
    qint32 escreverByte(qint32, qint32, quint8 valor) override {
        apagado = true;
        ultimo = valor;
        return 0;
    }
    qint32 lerByte(qint32, qint32, quint8& valor) override {
        valor = ultimo;
        return 0;
    }
    // Gives the single record only for block 0, index 0, and only until a write has happened.
    qint32 lerRegistro(qint32 bloco, qint32 indice, clocks::RegistroCartucho& r) override {
        if (bloco != 0 || indice != 0 || apagado)
            return 1;
        // 05/03/2024 07:58, badge 00000000000123, already in the normalized form.
        r = {0, 0, 24, 3, 0x75, 58, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x23};
        return 0;
    }
    qint32 converterRegistro(clocks::RegistroCartucho&) override { return 0; }
    bool apagado = false;
    quint8 ultimo = 0xFF;
};

void coletorFalso(const QString& pasta, const QString& nome, const QString& saida, const QString& linha) {
    QFile arquivo(QDir(pasta).filePath(nome));
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> argumentos.log\n"
                                 "[ \"$1\" = 1 ] && printf '%1\\r\\n' >> %2\nexit 0\n")
                      .arg(linha, saida)
                      .toUtf8());
    arquivo.close();
    arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A collector line for ANA: date, time, then a 14-digit badge ending in 123; it is 35 characters
// long.
const QString linhaAna = QStringLiteral("05/03/2024 07:58 00000000000123 01E");

} // namespace

class TstJanelasColeta : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::EmpresaTemporaria> empresa;
    DialogoRoteiro dialogo;

    // Path inside the program folder, where collectors run and leave their output files.
    QString arquivo(const QString& nome) { return QDir(empresa->programa().pasta()).filePath(nome); }
    ArquivoIni& ini() { return empresa->sessao().configuracao().ini(); }
    // Punches as "badge ISO-date time" in insertion order; a failed query becomes the only item,
    // so the comparison shows the error text.
    QStringList pontos(Sessao& sessao) {
        QStringList r;
        const auto lidas = sessao.bancoEmpresa()->consulta(
            "PONTOS", "SELECT MATRICULA, DIA, HORABATIDA FROM PONTOS ORDER BY rowid");
        if (!lidas)
            return {lidas.erro()};
        for (const storage::Registro& l : lidas.valor())
            r << l.texto("MATRICULA") + ' ' + l.data("DIA").toString(Qt::ISODate) + ' ' +
                     l.texto("HORABATIDA");
        return r;
    }
    void escrever(const QString& nome, const QByteArray& conteudo) {
        QFile f(arquivo(nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }

private slots:
    // Rebuilding the company and the dialog here keeps every test independent of the files,
    // settings and answers of the previous one.
    void init() {
        empresa = std::make_unique<teste::EmpresaTemporaria>();
        QVERIFY(empresa->valido());
        dialogo = DialogoRoteiro();
        QVERIFY(empresa->banco()
                    ->inserir("ARQUIVO", {{"NOM_USER", "ANA"}, {"DES_DOCTO", "00123"}, {"ATIVO", true}})
                    .ok());
        ini().escreverFlag("DRIVER", "INSTALL", true);
    }
    void cleanup() { empresa.reset(); }

    // The window starts on USB; each change of the link combo is saved at once as TIPOCOMdx and
    // toggles controls: index 0 (LPT1) hides the extras, 2 (USB) shows the disconnect button, 3
    // (serial) shows the clock number and port.
    void ligacaoMostraCamposEGravaCadaEscolha() {
        LancadorFalso lancador;
        TfmColetaDalvex j(empresa->sessao(), dialogo, lancador, nullptr);
        j.show();
        QCOMPARE(j.campoLigacao()->currentText(), QString("USB"));
        QVERIFY(j.botaoDesconectar()->isVisible());
        QVERIFY(!j.campoRelogio()->isVisible());
        QVERIFY(!j.botaoAjuda()->isVisible());
        const struct {
            const char* regra;
            int ligacao;
            bool desconectar;
            bool serial;
        } casos[] = {{"LPT1", 0, false, false}, {"serial", 3, false, true}, {"USB", 2, true, false}};
        for (const auto& c : casos) {
            j.campoLigacao()->setCurrentIndex(c.ligacao);
            QVERIFY2(j.botaoDesconectar()->isVisible() == c.desconectar, c.regra);
            QVERIFY2(j.campoRelogio()->isVisible() == c.serial, c.regra);
            QVERIFY2(j.campoPorta()->isVisible() == c.serial, c.regra);
            QVERIFY2(ArquivoIni(empresa->programa().arquivoIni()).lerInteiro("config", "TIPOCOMdx", -1) ==
                         c.ligacao,
                     c.regra);
        }
        // Typing the clock number saves NUMRDX, and the port and code-type choices save numcomdx
        // and TIPOIMPORTA at once, with no message shown.
        j.campoLigacao()->setCurrentIndex(3);
        j.campoRelogio()->clear();
        QTest::keyClicks(j.campoRelogio(), "7");
        QCOMPARE(ArquivoIni(empresa->programa().arquivoIni()).lerTexto("config", "NUMRDX"), QString("7"));
        j.campoPorta()->setCurrentIndex(1);
        j.campoTipoCodigo()->setCurrentIndex(1);
        const ArquivoIni relido(empresa->programa().arquivoIni());
        QCOMPARE(relido.lerInteiro("config", "numcomdx", -1), 1);
        QCOMPARE(relido.lerInteiro("CONFIG", "TIPOIMPORTA", -1), 0 + 1);
        QVERIFY(dialogo.mensagens().isEmpty());
    }

    // A collector named mdalvex writes ANA's line; the window starts only "sh exec.sh" through the
    // launcher. The "no" answer to erasing the records still lets the line be imported after
    // close, and the output file is removed.
    void coletaPelaJanelaEImportacaoAoFechar() {
        TfmPrincipal principal(empresa->sessao(), dialogo);
        coletorFalso(empresa->programa().pasta(), "mdalvex", "RegistrosDX.txt", linhaAna);
        LancadorFalso lancador;
        QStringList lista;
        dialogo.responder(false);
        teste::quandoModal<TfmColetaDalvex>([&lista](TfmColetaDalvex* janela) {
            janela->findChild<QPushButton*>("btColetar")->click();
            for (int i = 0; i < janela->lista()->count(); ++i)
                lista << janela->lista()->item(i)->text();
            janela->reject();
        });
        // The empty wait callback keeps the test from pausing.
        abrirColetaDalvex(principal, lancador, nullptr, [](int) {});
        QCOMPARE(lista, (QStringList{"Coletando dados...", "Ação executada", "", ""}));
        QCOMPARE(lancador.inicios, QStringList{"sh " + arquivo("exec.sh")});
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Pergunta), QStringList{"Deseja apagar os registros?"});
        QCOMPARE(pontos(empresa->sessao()), QStringList{"00123 2024-03-05 07:58"});
        QVERIFY(!QFile::exists(arquivo("RegistrosDX.txt")));
    }

    // The settings dialog shows the first line of REGISTROSDX.TXT under a 35-digit ruler as long
    // as that line; the badge field defaults to column 27, where "00123" starts, and the new value
    // 22 is saved together with TAMMAT 5, while regbkp.TXT is created.
    void configurarMostraReguaEGravaPosicoes() {
        escrever("REGISTROSDX.TXT", (linhaAna + "\r\n").toLatin1());
        LancadorFalso lancador;
        TfmColetaDalvex j(empresa->sessao(), dialogo, lancador, nullptr);
        QString regua, amostra;
        teste::quandoModal<TfmConfigDx>([&](TfmConfigDx* janela) {
            regua = janela->findChild<QLabel*>("lbRegua")->text();
            amostra = janela->findChild<QLabel*>("lbAmostra")->text();
            QCOMPARE(janela->campo("POSMAT")->text(), QString("27"));
            janela->campo("POSMAT")->setText("22");
            janela->findChild<QPushButton*>("btOk")->click();
        });
        j.findChild<QPushButton*>("btConfigurar")->click();
        QCOMPARE(amostra, linhaAna);
        QCOMPARE(regua, QString("12345678901234567890123456789012345"));
        const ArquivoIni relido(empresa->programa().arquivoIni());
        QCOMPARE(relido.lerTexto("CONFIGDX", "POSMAT"), QString("22"));
        QCOMPARE(relido.lerTexto("CONFIGDX", "TAMMAT"), QString("5"));
        QVERIFY(QFile::exists(arquivo("regbkp.TXT")));
    }

    // Both commands added by registrarJanelasRelogioCartao must open a dialog whose objectName
    // names the expected window.
    void menuPrincipalAbreAsDuasJanelasDeColeta() {
        TfmPrincipal principal(empresa->sessao(), dialogo);
        registrarJanelasRelogioCartao(principal);
        const struct {
            const char* comando;
            const char* janela;
        } casos[] = {{"util.coletadalvex", "TfmColetaDalvex"}, {"util.coletazumbel", "TfmColetaZumbel"}};
        for (const auto& c : casos) {
            QVERIFY2(principal.comandoRegistrado(c.comando), c.comando);
            QString aberta;
            teste::quandoModal<QDialog>([&aberta](QDialog* janela) {
                aberta = janela->objectName();
                janela->reject();
            });
            principal.executarComando(c.comando);
            QCOMPARE(aberta, QString(c.janela));
        }
        QVERIFY(dialogo.mensagens().isEmpty());
    }

    // Without mzumbel in the program folder or on PATH, collecting reports where it looked; once
    // the script exists the launcher gets "mzumbel 1 1" and the punch is imported after the window
    // closes.
    void zumbelSemColetorAvisaEComColetorImportaAoFechar() {
        TfmPrincipal principal(empresa->sessao(), dialogo);
        LancadorFalso lancador;
        {
            TfmColetaZumbel j(empresa->sessao(), dialogo, lancador, nullptr);
            j.findChild<QPushButton*>("btColetar")->click();
            QCOMPARE(dialogo.erros(),
                     QStringList{"Instale o MZUMBEL antes de coletar os dados! Procurado em: " +
                                 QDir(empresa->sessao().pastaPrograma()).absolutePath() + ", PATH."});
        }
        dialogo.limpar();
        coletorFalso(empresa->programa().pasta(), "mzumbel", "REGISTROSZB.TXT",
                     "06/03/2024 12:01 00000000000123 01");
        teste::quandoModal<TfmColetaZumbel>([](TfmColetaZumbel* janela) {
            janela->findChild<QPushButton*>("btColetar")->click();
            janela->reject();
        });
        abrirColetaZumbel(principal, lancador, nullptr);
        QCOMPARE(lancador.inicios, QStringList{"mzumbel 1 1"});
        QCOMPARE(pontos(empresa->sessao()), QStringList{"00123 2024-03-06 12:01"});
        QVERIFY(dialogo.erros().isEmpty());
    }

    // With USARPROGKOVRA off, the session uses libraries: a Zumbel window without one reports the
    // missing library twice, on abrir and on collecting. A Dalvex window with the one-record
    // library imports ANA's punch, erases the cartridge, ends with the total line selected and
    // starts no program.
    void semProgramasColetoresUsaABibliotecaOuDizQueFalta() {
        ini().escreverFlag("SERIAL", "USARPROGKOVRA", false);
        auto aberta = abrirSessao(empresa->programa().caminhos(), empresa->codigo());
        QVERIFY(aberta.ok());
        Sessao& sessao = *aberta.valor();
        QVERIFY(!sessao.usarProgKovra());
        LancadorFalso lancador;
        {
            TfmColetaZumbel j(sessao, dialogo, lancador, nullptr);
            j.abrir();
            j.findChild<QPushButton*>("btColetar")->click();
            const QString falta = clocks::mensagemBibliotecaAusente("Zumbel.Dll");
            QCOMPARE(dialogo.erros(), (QStringList{falta, falta}));
        }
        dialogo.limpar();
        auto biblioteca = std::make_unique<BibliotecaUmRegistro>();
        BibliotecaUmRegistro* cartucho = biblioteca.get();
        TfmColetaDalvex j(sessao, dialogo, lancador, std::move(biblioteca));
        j.findChild<QPushButton*>("btColetar")->click();
        QCOMPARE(pontos(sessao), QStringList{"00123 2024-03-05 07:58"});
        QVERIFY(cartucho->apagado);
        const QString ultima = j.lista()->item(j.lista()->count() - 1)->text();
        QCOMPARE(ultima, QString("Total de registros coletados: 1"));
        QCOMPARE(j.lista()->currentRow(), j.lista()->count() - 1);
        QVERIFY(lancador.inicios.isEmpty());
        QVERIFY(dialogo.erros().isEmpty());
    }
};

QTEST_MAIN(TstJanelasColeta)
#include "tst_janelascoleta.moc"
