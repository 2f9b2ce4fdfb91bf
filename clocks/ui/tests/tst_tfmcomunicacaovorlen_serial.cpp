// The card-clock window driven through its own buttons against the simulated clock on a
// pseudo-terminal, its path typed into the port field as an operator types a USB adapter's device.
#include "clocks/comunicacaovorlen.h"
#include "clocks/faixasacesso.h"
#include "clocks/protocolovorlen.h"
#include "clocks/sirene.h"
#include "clocks/ui/tfmcomunicacaovorlen.h"
#include "core/dialogoroteiro.h"
#include "simulador_vorlen.h"
#include "testsupport/empresatemporaria.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace cronvel;

namespace {

// Fixed "now" given to the window. The collected file's name, 2603040907, comes from it.
const QDateTime agoraFixo(QDate(2026, 3, 4), QTime(9, 7));

/// What the clock received, as the rows of the transfer table name it.
enum class Recebido { Configuracoes, Acessos, Sirene };

} // namespace

// Declared so the enum can be a column of the data table and read back with QFETCH.
Q_DECLARE_METATYPE(Recebido)

class TstTfmComunicacaoVorlenSerial : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::EmpresaTemporaria> empresa;
    DialogoRoteiro dialogo;
    // Runs the simulated clock behind a pseudo-terminal whose path the tests type as the port.
    std::unique_ptr<sim::SimuladorVorlen> simulador;
    // The program's own link: the window opens whatever device the port field names.
    std::unique_ptr<clocks::RelogioCartao> relogio;

    std::unique_ptr<TfmComunicacaoVorlen> janela() {
        auto j = std::make_unique<TfmComunicacaoVorlen>(empresa->banco(), empresa->sessao().configuracao(),
                                                        empresa->programa().pasta(), dialogo, *relogio,
                                                        [] { return agoraFixo; });
        j->show();
        return j;
    }

    // The port combo is editable. Selecting everything and pressing Delete empties it, so the
    // typed path replaces what the window loaded from the configuration.
    static void digitarPorta(TfmComunicacaoVorlen& j, const QString& texto) {
        QLineEdit* campo = j.campoPorta()->lineEdit();
        QVERIFY(campo);
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Delete);
        QTest::keyClicks(campo, texto);
        QCOMPARE(j.campoPorta()->currentText(), texto);
    }

    static void clicar(QWidget& j, const QString& nome) {
        auto* b = j.findChild<QPushButton*>(nome);
        QVERIFY2(b, qPrintable(nome));
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // A zero codigoAcesso is stored as is. The access tests pass a band number instead.
    void novoFuncionario(const char* matricula, int codigoAcesso = 0) {
        QVERIFY(empresa->banco()
                    ->inserir("ARQUIVO", {{"NOM_USER", QStringLiteral("F") + QString::fromLatin1(matricula)},
                                          {"DES_DOCTO", QString::fromLatin1(matricula)},
                                          {"CODIGOHORARIOACESSO", codigoAcesso}})
                    .ok());
    }

    // Reads punches as "badge day time" ordered by badge and time, so expectations do not depend
    // on insertion order.
    QStringList pontos() const {
        QStringList r;
        const auto linhas = empresa->banco()->consulta(
            "PONTOS", "SELECT MATRICULA, DIA, HORABATIDA FROM PONTOS ORDER BY MATRICULA, HORABATIDA");
        // The query result is used without checking it, so a failed read shows up as a failed
        // comparison.
        for (const auto& l : linhas.valor())
            r << l.texto("MATRICULA") + ' ' + l.data("DIA").toString(Qt::ISODate) + ' ' +
                     l.texto("HORABATIDA");
        return r;
    }

private slots:
    void init() {
        empresa = std::make_unique<teste::EmpresaTemporaria>();
        QVERIFY(empresa->valido());
        dialogo = DialogoRoteiro();
        simulador = std::make_unique<sim::SimuladorVorlen>();
        QString erro;
        // A simulator that fails to start stops the test with its error text, before any window
        // tries the device.
        QVERIFY2(simulador->iniciar(&erro), qPrintable(erro));
        // The program's own clock link, not a simulated one, so the window really opens the typed
        // device.
        relogio = clocks::criarRelogioCartaoDoSistema();
    }
    void cleanup() {
        // The simulator is stopped before the company is removed.
        simulador.reset();
        empresa.reset();
    }

    // Each row names a button, its question, which list the clock should have received, that
    // list's size and its first bytes in spaced hex.
    void envioPeloBotaoChegaAoRelogio_data() {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("pergunta");
        QTest::addColumn<Recebido>("recebido");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QByteArray>("inicio");
        // Settings: year of the century, month, day, hour and minute of the fields, first.
        QTest::newRow("Configurações") << "btConfiguracoes"
                                       << "Enviar configurações para o relógio" << Recebido::Configuracoes
                                       << 31 << QByteArray("1a 03 04 09 07");
        // Access list: one 3-byte entry per employee with a band (matrícula low first, then the band).
        QTest::newRow("Lista de acessos") << "btAcessos"
                                          << "Enviar lista de controle de acesso" << Recebido::Acessos << 900
                                          << QByteArray("0a 00 00 14 00 fd");
        // Siren list: time, length and the days of each ring.
        QTest::newRow("Listas de Sirene")
            << "btSirene"
            << "Enviar lista de sirene" << Recebido::Sirene << 1000 << QByteArray("0c 00 05 05 5f 5f 00 00");
    }
    void envioPeloBotaoChegaAoRelogio() {
        QFETCH(QString, botao);
        QFETCH(QString, pergunta);
        QFETCH(Recebido, recebido);
        QFETCH(int, bytes);
        QFETCH(QByteArray, inicio);
        // Data shared by all three rows: one band, employee 00010 on band 1, employee 00020 on
        // 253, and one noon ring.
        QVERIFY(clocks::incluirFaixa(*empresa->banco(), {{"NUMERO", 1}, {"DESCRICAO", "MANHA"}}).ok());
        novoFuncionario("00010", 1);
        novoFuncionario("00020", 253);
        QVERIFY(clocks::adicionarToque(*empresa->banco(),
                                       clocks::montarToque("12:00", 5, {true, false, true}).valor())
                    .ok());

        auto j = janela();
        digitarPorta(*j, simulador->caminhoPorta());
        // One "yes" covers the single question that each button asks.
        dialogo.responder(true);
        clicar(*j, botao);

        QCOMPARE(dialogo.erros(), QStringList());
        const QStringList perguntas = dialogo.textos(DialogoRoteiro::Tipo::Pergunta);
        QCOMPARE(perguntas, QStringList{pergunta + "\n\nDeseja realizar esta operação?"});
        // A copy of the simulated clock's state, taken after the click returned.
        const sim::RelogioVorlen r = simulador->relogio();
        const QByteArray chegou = recebido == Recebido::Configuracoes ? r.configuracoes()
                                  : recebido == Recebido::Acessos     ? r.listaAcessos()
                                                                      : r.listaSirene();
        QCOMPARE(chegou.size(), bytes);
        // A hex string of n bytes has n-1 spaces, so counting the spaces plus one gives how many
        // leading bytes to compare.
        QCOMPARE(chegou.left(int(inicio.count(' ') + 1)).toHex(' '), inicio);
        if (recebido == Recebido::Acessos)
            QCOMPARE(r.faixasRecebidas().size(), 1);
        // Nothing else reached the clock: each transfer is a handshake and its own command.
        QVERIFY(r.batidas().isEmpty());
    }

    void coletaPeloBotaoGravaOsPontosEApagaORelogio() {
        novoFuncionario("00010");
        novoFuncionario("00020");
        // Changes the simulated clock's state from the test before the window is opened.
        simulador->alterar([](sim::RelogioVorlen& r) {
            r.baterPonto({5, 12, 7, 8, 30, 10});
            r.baterPonto({5, 12, 7, 12, 0, 20});
            r.baterPonto({5, 12, 7, 13, 0, 99});
        });
        auto j = janela();
        digitarPorta(*j, simulador->caminhoPorta());
        clicar(*j, "btColetar");

        QCOMPARE(dialogo.erros(), QStringList());
        QStringList linhas;
        for (int i = 0; i < j->lista()->count(); ++i)
            linhas << j->lista()->item(i)->text();
        QCOMPARE(linhas, QStringList({"Iniciando coleta de dados", "", "Registros armazenados: 3", "",
                                      "05/12/07 08:30 00010", "05/12/07 12:00 00020", "05/12/07 13:00 00099",
                                      "", "Registros recebidos: 3"}));
        // Badge 99 is nobody's: kept in the collected file, not in PONTOS.
        QCOMPARE(pontos(), QStringList({"00010 2007-12-05 08:30", "00020 2007-12-05 12:00"}));
        // The raw collection is written to REGANT, named from agoraFixo as yymmddhhmm. The file
        // includes badge 99.
        QVERIFY(QFile::exists(QDir(empresa->programa().pasta()).filePath("REGANT/2603040907.RES")));
        QVERIFY(simulador->relogio().batidas().isEmpty());

        // The typed device is what the window keeps for next time.
        clicar(*j, "btRetorna");
        // Closing stores the typed device path, and a new window shows it in the port field.
        QCOMPARE(empresa->sessao().configuracao().relogioCartao().dispositivo, simulador->caminhoPorta());
        auto outra = janela();
        QCOMPARE(outra->campoPorta()->currentText(), simulador->caminhoPorta());
    }

    void erroDoRelogioEMostrado() {
        simulador->alterar([](sim::RelogioVorlen& r) {
            // With this status the window shows the clock's error, writes no punch and leaves the
            // clock's punch in place.
            r.statusComando = 104;
            r.baterPonto({5, 12, 7, 8, 30, 10});
        });
        novoFuncionario("00010");
        auto j = janela();
        digitarPorta(*j, simulador->caminhoPorta());
        clicar(*j, "btColetar");
        QCOMPARE(dialogo.erros(), QStringList{"Comunicação Suspensa - Erro 4 no Relógio"});
        QVERIFY(pontos().isEmpty());
        QCOMPARE(simulador->relogio().batidas().size(), 1);
    }

    void dispositivoAusenteOuPortaInvalidaAvisaSemPerderNada() {
        simulador->alterar([](sim::RelogioVorlen& r) { r.baterPonto({5, 12, 7, 8, 30, 10}); });
        novoFuncionario("00010");
        // The folder exists but ttyUSB7 inside it does not, so opening the device fails with
        // "dispositivo não encontrado".
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        const QString ausente = pasta.filePath("ttyUSB7");
        auto j = janela();

        digitarPorta(*j, ausente);
        clicar(*j, "btColetar");
        QCOMPARE(dialogo.erros().size(), 1);
        QVERIFY2(dialogo.erros()[0].startsWith(
                     QStringLiteral("Não foi possível comunicar com o relógio no dispositivo %1.\n\n%1: "
                                    "dispositivo não encontrado.")
                         .arg(ausente)),
                 qPrintable(dialogo.erros()[0]));

        dialogo.limpar();
        // "COM 9" is rejected as a port before any question, so no confirmation is asked.
        digitarPorta(*j, "COM 9");
        dialogo.responder(true);
        clicar(*j, "btSirene");
        QCOMPARE(dialogo.erros().size(), 1);
        QVERIFY2(dialogo.erros()[0].startsWith("Porta do relógio inválida: \"COM 9\"."),
                 qPrintable(dialogo.erros()[0]));
        QVERIFY(dialogo.textos(DialogoRoteiro::Tipo::Pergunta).isEmpty());

        // Nothing was read, written or erased, and the field still holds what was typed.
        QCOMPARE(j->campoPorta()->currentText(), QString("COM 9"));
        QVERIFY(pontos().isEmpty());
        // Neither failure reached the clock: its punch is still there and its history is empty.
        QCOMPARE(simulador->relogio().batidas().size(), 1);
        QVERIFY(simulador->relogio().historico().isEmpty());
    }
};

QTEST_MAIN(TstTfmComunicacaoVorlenSerial)
#include "tst_tfmcomunicacaovorlen_serial.moc"
