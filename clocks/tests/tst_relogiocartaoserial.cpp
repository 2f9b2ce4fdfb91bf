// The card clock's serial protocol, and every transfer of the card-clock window run end to end through
// it against the simulated clock on a pseudo-terminal.
#include "clocks/comunicacaovorlen.h"
#include "clocks/protocolovorlen.h"
#include "core/dialogoroteiro.h"
#include "simulador_vorlen.h"
#include "testsupport/empresatemporaria.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cronvel;
using namespace cronvel::clocks;

namespace {

// Fixed collection instant handed to coletarDados, so results never depend on the real clock.
const QDateTime agora(QDate(2026, 3, 4), QTime(9, 7));

// Each test gets a fresh temporary company database, a started simulator on a pseudo-terminal, and
// a RelogioCartaoSerial built on the simulator's device path; that path comes from the simulator,
// so the clock is built only after iniciar has succeeded.
class RelogioSerial : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(empresa.valido());
        QString erro;
        ASSERT_TRUE(simulador.iniciar(&erro)) << erro.toStdString();
        relogio = std::make_unique<RelogioCartaoSerial>(simulador.caminhoPorta());
    }

    storage::Banco& banco() { return *empresa.banco(); }
    // Inserts an employee into ARQUIVO whose user name is "F" plus the badge and whose document is
    // the badge itself; codigo is stored as CODIGOHORARIOACESSO and defaults to 0.
    void novoFuncionario(const char* matricula, int codigo = 0) {
        ASSERT_TRUE(banco()
                        .inserir(QStringLiteral("ARQUIVO"),
                                 {{"NOM_USER", QStringLiteral("F") + QString::fromUtf8(matricula)},
                                  {"DES_DOCTO", QString::fromUtf8(matricula)},
                                  {"CODIGOHORARIOACESSO", codigo}})
                        .ok());
    }
    // Counts the rows in PONTOS; -1 marks a failed query, so it can't be mistaken for an empty
    // table.
    int pontos() {
        const auto linhas =
            banco().consulta(QStringLiteral("PONTOS"), QStringLiteral("SELECT * FROM PONTOS"));
        return linhas ? int(linhas->size()) : -1;
    }
    // Builds the settings from the same fixed message, date and time on every call, with both
    // summer-time bounds on one date, so the value can be compared with what the simulator stored.
    ConfiguracoesRelogio configuracoes() {
        ConfigRelogioCartao config;
        config.mensagem = QStringLiteral("OLA");
        config.veraoDe = config.veraoAte = QStringLiteral("01/01/1980");
        return montarConfiguracoes(config, QStringLiteral("05/12/2007"), QStringLiteral("08:30")).valor();
    }

    teste::EmpresaTemporaria empresa;
    DialogoRoteiro dialogo;
    sim::SimuladorVorlen simulador;
    std::unique_ptr<RelogioCartaoSerial> relogio;
};

} // namespace

// Checks that a handshake command frame has a fixed byte image, and that lerComando skips garbage
// before the frame, waits on a short buffer, rejects a wrong check byte, and leaves the bytes of a
// following frame in place.
TEST(ProtocoloVorlen, QuadrosDeIdaEVolta) {
    const QByteArray aperto =
        protocolo::quadroComando(230, ModoComando::Handshake, QByteArray(1, char(230)), 1);
    EXPECT_EQ(aperto.toHex(' '), QByteArray("02 01 00 e6 00 01 00 e6 00"));
    // Each case holds the input buffer, the expected read result and how many bytes must remain
    // afterwards: an incomplete frame stays whole, an invalid one is consumed, and three bytes of
    // a second frame are left over.
    const struct {
        const char* regra;
        QByteArray buffer;
        protocolo::Leitura esperada;
        qsizetype sobra;
    } casos[] = {
        {"quadro inteiro", aperto, protocolo::Leitura::Valido, 0},
        {"lixo antes do STX é descartado", QByteArray("\x15\x99") + aperto, protocolo::Leitura::Valido, 0},
        {"falta o byte de verificação", aperto.chopped(1), protocolo::Leitura::Incompleto, aperto.size() - 1},
        {"verificação errada", aperto.chopped(1) + char(0x5A), protocolo::Leitura::Invalido, 0},
        {"o quadro seguinte fica no buffer", aperto + aperto.left(3), protocolo::Leitura::Valido, 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        QByteArray buffer = c.buffer;
        protocolo::Comando comando;
        EXPECT_EQ(protocolo::lerComando(buffer, comando), c.esperada);
        EXPECT_EQ(buffer.size(), c.sobra);
        // Only a valid read fills comando, and its fields must match what quadroComando was given.
        if (c.esperada == protocolo::Leitura::Valido) {
            EXPECT_EQ(comando.codigo, 230);
            EXPECT_EQ(comando.modo, ModoComando::Handshake);
            EXPECT_EQ(comando.registros, 1);
            EXPECT_EQ(comando.dados, QByteArray(1, char(230)));
        }
    }
    // Response round trip: the body and code given to quadroResponse come back unchanged from
    // lerResposta.
    QByteArray resposta = protocolo::quadroResposta(224, QByteArray::fromHex("0000e0"));
    int codigo = 0;
    QByteArray corpo;
    EXPECT_EQ(protocolo::lerResposta(resposta, codigo, corpo), protocolo::Leitura::Valido);
    EXPECT_EQ(codigo, 224);
    EXPECT_EQ(corpo.toHex(), QByteArray("0000e0"));
}

// Runs the settings, access list, siren list and collection in sequence against the same simulated
// clock; before each transfer one affirmative answer is queued in the scripted dialog.
TEST_F(RelogioSerial, ConfiguracoesAcessosSireneEColeta) {
    dialogo.responder(true);
    ASSERT_TRUE(enviarConfiguracoes(*relogio, 1, configuracoes(), dialogo))
        << dialogo.erros().join(u'|').toStdString();
    EXPECT_EQ(simulador.relogio().configuracoes(), registroConfiguracoes(configuracoes()));

    ASSERT_TRUE(incluirFaixa(banco(), {{"NUMERO", 1}, {"DESCRICAO", "MANHA"}}).ok());
    novoFuncionario("00010", 1);
    novoFuncionario("00020", 253);
    dialogo.responder(true);
    ASSERT_TRUE(enviarControleAcesso(*relogio, 1, banco(), dialogo))
        << dialogo.erros().join(u'|').toStdString();
    // Only the first six bytes of the access list the simulator received are compared.
    EXPECT_EQ(simulador.relogio().listaAcessos().left(6).toHex(' '), QByteArray("0a 00 00 14 00 fd"));
    EXPECT_EQ(simulador.relogio().faixasRecebidas().size(), 1);

    ASSERT_TRUE(adicionarToque(banco(), montarToque("12:00", 5, {true, false, true}).valor()).ok());
    dialogo.responder(true);
    ASSERT_TRUE(enviarListaSirene(*relogio, 1, banco(), dialogo)) << dialogo.erros().join(u'|').toStdString();
    EXPECT_EQ(simulador.relogio().listaSirene().left(8).toHex(' '), QByteArray("0c 00 05 05 5f 5f 00 00"));

    // Three punches are put into the simulated clock; recebidos counts all three, PONTOS gets two
    // rows, and the clock is left empty with no dialog errors.
    simulador.alterar([](sim::RelogioVorlen& r) {
        r.baterPonto({5, 12, 7, 8, 30, 10});
        r.baterPonto({5, 12, 7, 12, 0, 20});
        r.baterPonto({5, 12, 7, 13, 0, 99});
    });
    QStringList lista;
    const auto coleta = coletarDados(*relogio, 1, banco(), empresa.programa().pasta(), agora, dialogo,
                                     [&lista](const QString& l) { lista << l; });
    ASSERT_TRUE(coleta.ok()) << dialogo.erros().join(u'|').toStdString();
    EXPECT_EQ(coleta->recebidos, 3);
    EXPECT_EQ(pontos(), 2);
    EXPECT_TRUE(coleta->apagadoNoRelogio);
    EXPECT_TRUE(simulador.relogio().batidas().isEmpty());
    EXPECT_TRUE(dialogo.erros().isEmpty());
}

// Passing false as the last argument of coletarDados imports the punch but leaves it stored in the
// clock.
TEST_F(RelogioSerial, ColetaSemApagarDeixaAsBatidasNoRelogio) {
    novoFuncionario("00010");
    simulador.alterar([](sim::RelogioVorlen& r) { r.baterPonto({5, 12, 7, 8, 30, 10}); });
    const auto coleta = coletarDados(
        *relogio, 1, banco(), empresa.programa().pasta(), agora, dialogo, [](const QString&) {}, false);
    ASSERT_TRUE(coleta.ok());
    EXPECT_EQ(pontos(), 1);
    EXPECT_EQ(simulador.relogio().batidas().size(), 1);
}

// A non-zero statusComando makes the simulator answer each command with that status; the transfer
// returns false and the dialog shows exactly one error.
TEST_F(RelogioSerial, RespostasDeErroDoRelogioSaoMostradas) {
    simulador.alterar([](sim::RelogioVorlen& r) { r.statusComando = 104; });
    dialogo.responder(true);
    EXPECT_FALSE(enviarListaSirene(*relogio, 1, banco(), dialogo));
    EXPECT_EQ(dialogo.erros(), QStringList{"Comunicação Suspensa - Erro 4 no Relógio"});
}

// With the first failure setting the transfer still completes and stores the same settings; with
// the second it gives up and reports a single error naming command 230.
TEST_F(RelogioSerial, LinhaRuimERepetidaAteTresVezes) {
    simulador.definirFalhasDeLinha(2, 1);
    dialogo.responder(true);
    EXPECT_TRUE(enviarConfiguracoes(*relogio, 1, configuracoes(), dialogo))
        << dialogo.erros().join(u'|').toStdString();
    EXPECT_EQ(simulador.relogio().configuracoes(), registroConfiguracoes(configuracoes()));

    simulador.definirFalhasDeLinha(0, 3);
    dialogo.limpar();
    dialogo.responder(true);
    EXPECT_FALSE(enviarConfiguracoes(*relogio, 1, configuracoes(), dialogo));
    ASSERT_EQ(dialogo.erros().size(), 1);
    EXPECT_TRUE(dialogo.erros()[0].contains(QStringLiteral("O relógio não confirmou o comando 230.")))
        << dialogo.erros()[0].toStdString();
}

// A clock built on a missing device still reaches the simulator when the port comes from
// lerPortaRelogio on the simulator's path; plain port 1 uses the constructor's device and fails
// with a message naming that device.
TEST_F(RelogioSerial, DispositivoDigitadoValeMaisQueODaVariavel) {
    // The link of the program: CRONVEL_PORTA_VORLEN names a device for the numbered ports.
    RelogioCartaoSerial doSistema(QStringLiteral("/nao/existe/ttyVORLEN"));
    const auto porta = lerPortaRelogio(simulador.caminhoPorta());
    ASSERT_TRUE(porta.ok());
    dialogo.responder(true);
    EXPECT_TRUE(enviarConfiguracoes(doSistema, porta.valor(), configuracoes(), dialogo))
        << dialogo.erros().join(u'|').toStdString();
    EXPECT_EQ(simulador.relogio().configuracoes(), registroConfiguracoes(configuracoes()));

    dialogo.limpar();
    dialogo.responder(true);
    EXPECT_FALSE(enviarConfiguracoes(doSistema, 1, configuracoes(), dialogo));
    ASSERT_EQ(dialogo.erros().size(), 1);
    EXPECT_TRUE(dialogo.erros()[0].startsWith(
        QStringLiteral("Não foi possível comunicar com o relógio na porta COM 1.\n\n/nao/existe/ttyVORLEN: "
                       "dispositivo não encontrado.")))
        << dialogo.erros()[0].toStdString();
}

// Connection errors begin with the device path; a regular file is refused as not a serial port;
// numbered ports map from 1 onto /dev/ttyS counted from 0, so port 8 is /dev/ttyS7.
TEST(RelogioSerialSemDispositivo, ConexaoFalhaDizODispositivo) {
    RelogioCartaoSerial relogio(QStringLiteral("/nao/existe/tty"));
    const Status s = relogio.conectar(1);
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.erro().startsWith(QStringLiteral("/nao/existe/tty"))) << s.erro().toStdString();
    // A path that exists but is no serial port (a file typed by mistake) says so.
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QFile arquivo(pasta.filePath(QStringLiteral("texto.txt")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    // doDispositivo builds a port from a path, so the device given to the constructor is not used.
    const Status naoSerial = relogio.conectar(PortaRelogio::doDispositivo(arquivo.fileName()));
    EXPECT_EQ(naoSerial.erro(), arquivo.fileName() + QStringLiteral(": não é uma porta serial"));
    EXPECT_EQ(RelogioCartaoSerial::dispositivoDaPorta(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(RelogioCartaoSerial::dispositivoDaPorta(8), QStringLiteral("/dev/ttyS7"));
}
