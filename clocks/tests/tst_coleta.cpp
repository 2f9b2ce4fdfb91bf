/*
 * Tests the Dalvex and Zumbel collection flows against fake collectors. `LancadorFalso` runs
 * shell-script collectors to completion, so every start has finished before the code under test
 * continues. `instalarColetorFalso` writes a script that logs its arguments and, when the first
 * argument is 1, appends punch lines to the collector's output file. The `Coleta` fixture supplies
 * a temporary company with active employee ANA, registration 00123, a scripted dialog, and an
 * `Espera` that records pauses instead of sleeping. The tests check command lines, driver
 * installation prompts, ini settings, import into PONTOS, and that punches are erased only after a
 * safe import.
 */
#include "clocks/coleta.h"
#include "core/dialogoroteiro.h"
#include "testsupport/empresatemporaria.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>

#include <gtest/gtest.h>

using namespace cronvel;
using namespace cronvel::clocks;

namespace {

/// Runs each program at once and to its end, as if the collector had finished before the operator
/// answered; records every start.
class LancadorFalso : public Lancador {
public:
    // The start is recorded before anything else, so a refused start still shows in `inicios`.
    bool iniciar(const QString& programa, const QStringList& argumentos, const QString& pasta) override {
        inicios << QFileInfo(programa).fileName() + u' ' + argumentos.join(u' ');
        if (!aceita)
            return false;
        // Installers are only recorded; the shell and the collectors of the test really run.
        if (programa != QStringLiteral("/bin/sh") && !QFileInfo(programa).isExecutable())
            return true;
        // A non-detached process waited on here makes the collector's files exist by the time the
        // code under test looks for them.
        QProcess processo;
        processo.setWorkingDirectory(pasta);
        processo.start(programa, argumentos);
        // True only when the script ends normally within 5 seconds; a timeout or crash counts as a
        // failed start.
        return processo.waitForFinished(5000) && processo.exitStatus() == QProcess::NormalExit;
    }
    // Tests set `ocupado` to make the collector look as if it were still running after the start.
    bool emExecucao() const override { return ocupado; }

    QStringList inicios;
    bool aceita = true;
    bool ocupado = false;
};

/// A collector of our own in the program folder: it logs its arguments one per line and, for a
/// collection, appends the punch lines a real collector leaves (file name in the collector's case).
void instalarColetorFalso(const QString& pasta, const QString& nome, const QString& saida,
                          const QStringList& linhas) {
    // Each argument goes on its own line, so an argument holding spaces or shell syntax shows up
    // intact. "---" closes each run, so two runs read as "1 3 --- 2 3 ---".
    QString corpo =
        QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> argumentos.log\n"
                       "echo --- >> argumentos.log\nif [ \"$1\" = 1 ]; then\n");
    for (const QString& linha : linhas)
        corpo += QStringLiteral("printf '%1\\r\\n' >> %2\n").arg(linha, saida);
    corpo += QStringLiteral("fi\n");
    QFile arquivo(QDir(pasta).filePath(nome));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(corpo.toUtf8());
    arquivo.close();
    // The owner execute bit makes `isExecutable` true, so `LancadorFalso` runs the script rather
    // than only recording it.
    arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QStringList lerLinhas(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The final newline leaves an empty last element, which is dropped: "1\n3\n---\n" reads as
    // three lines.
    QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

class Coleta : public ::testing::Test {
protected:
    // Every test starts with one active employee whose registration matches the punch in
    // `linhaAna`.
    void SetUp() override {
        ASSERT_TRUE(empresa.valido());
        funcionario(QStringLiteral("ANA"), QStringLiteral("00123"));
    }
    Configuracao& config() { return empresa.sessao().configuracao(); }
    QString pasta() { return empresa.sessao().pastaPrograma(); }
    /// Where a collector missing everywhere was looked for.
    QString procurado() { return QDir(pasta()).absolutePath() + QStringLiteral(", PATH"); }
    QString arquivo(const QString& nome) { return QDir(pasta()).filePath(nome); }
    void funcionario(const QString& nome, const QString& matricula) {
        ASSERT_TRUE(empresa.banco()
                        ->inserir(QStringLiteral("ARQUIVO"), {{QStringLiteral("NOM_USER"), nome},
                                                              {QStringLiteral("DES_DOCTO"), matricula},
                                                              {QStringLiteral("ATIVO"), true}})
                        .ok());
    }
    /// PONTOS as "MATRICULA DIA HORA" in storage order.
    QStringList pontos() {
        QStringList r;
        const auto lidas = empresa.banco()->consulta(
            QStringLiteral("PONTOS"),
            QStringLiteral("SELECT MATRICULA, DIA, HORABATIDA FROM PONTOS ORDER BY rowid"));
        EXPECT_TRUE(lidas.ok());
        if (lidas)
            for (const storage::Registro& l : lidas.valor())
                r << QStringLiteral("%1 %2 %3")
                         .arg(l.texto(QStringLiteral("MATRICULA")),
                              l.data(QStringLiteral("DIA")).toString(Qt::ISODate),
                              l.texto(QStringLiteral("HORABATIDA")));
        return r;
    }
    void escrever(const QString& nome, const QByteArray& conteudo) {
        QFile f(arquivo(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    QStringList argumentosDoColetor() { return lerLinhas(arquivo(QStringLiteral("argumentos.log"))); }

    teste::EmpresaTemporaria empresa;
    DialogoRoteiro dialogo;
    LancadorFalso lancador;
    QList<int> esperas;
    // Pauses are only recorded, so the tests never sleep and can compare the requested
    // milliseconds.
    Espera esperar = [this](int ms) { esperas << ms; };
};

// Date, time and a zero-padded field that the expectations below import as registration 00123 on
// 2024-03-05 at 07:58.
const QString linhaAna = QStringLiteral("05/03/2024 07:58 00000000000123 01E");

} // namespace

// Expected command lines: the first argument is the action (1 collect, 2 erase, 3 disconnect) and
// the second the link (1 LPT1, 2 LPT2, 3 USB, 4 serial). Only serial adds four fields, the first
// being "0" for a collection and "none" for an erase, followed by "0", the clock number and the
// port name.
TEST(LinhaColetor, CadaAcaoELigacaoTemSuaLinha) {
    const struct {
        const char* regra;
        AcaoDalvex acao;
        LigacaoDalvex ligacao;
        const char* relogio;
        const char* porta;
        const char* esperada;
    } casos[] = {
        {"coleta LPT1", AcaoDalvex::Coletar, LigacaoDalvex::Lpt1, "1", "COM1", "@mdalvex.exe 1 1"},
        {"coleta LPT2", AcaoDalvex::Coletar, LigacaoDalvex::Lpt2, "1", "COM1", "@mdalvex.exe 1 2"},
        {"coleta USB", AcaoDalvex::Coletar, LigacaoDalvex::Usb, "1", "COM1", "@mdalvex.exe 1 3"},
        {"coleta serial, relógio 7 na COM2", AcaoDalvex::Coletar, LigacaoDalvex::Serial, "7", "COM2",
         "@mdalvex.exe 1 4 0 0 7 COM2"},
        {"apagar LPT1", AcaoDalvex::Apagar, LigacaoDalvex::Lpt1, "1", "COM1", "@mdalvex.exe 2 1"},
        {"apagar LPT2", AcaoDalvex::Apagar, LigacaoDalvex::Lpt2, "1", "COM1", "@mdalvex.exe 2 2"},
        {"apagar USB", AcaoDalvex::Apagar, LigacaoDalvex::Usb, "1", "COM1", "@mdalvex.exe 2 3"},
        {"apagar serial", AcaoDalvex::Apagar, LigacaoDalvex::Serial, "12", "COM5",
         "@mdalvex.exe 2 4 none 0 12 COM5"},
        {"desconectar USB", AcaoDalvex::Desconectar, LigacaoDalvex::Usb, "1", "COM1", "@mdalvex.exe 3 3"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        EXPECT_EQ(
            linhaColetorDalvex(c.acao, c.ligacao, QString::fromUtf8(c.relogio), QString::fromUtf8(c.porta)),
            QString::fromUtf8(c.esperada));
    }
}

// Index 4 names COM5, while the out-of-range index 9 falls back to COM1. The ruler repeats the
// digits 1 to 0 to the requested length and is empty for zero.
TEST(LinhaColetor, PortasEReguaDePosicoes) {
    EXPECT_EQ(nomePortaSerial(0), QStringLiteral("COM1"));
    EXPECT_EQ(nomePortaSerial(4), QStringLiteral("COM5"));
    EXPECT_EQ(nomePortaSerial(9), QStringLiteral("COM1"));
    EXPECT_EQ(reguaPosicoes(13), QStringLiteral("1234567890123"));
    EXPECT_EQ(reguaPosicoes(0), QString());
}

// The clock number holds shell syntax. It must reach the collector as one argument and must never
// run: no INVADIDO files appear. Port 1 shows up as COM2, and the script written for the run has
// nine lines.
TEST_F(Coleta, RoteiroLevaCadaValorComoUmArgumentoSemExecutarNada) {
    instalarColetorFalso(pasta(), QStringLiteral("mdalvex"), QStringLiteral("RegistrosDX.txt"), {});
    ColetaDalvex coleta(empresa.sessao(), dialogo, lancador, esperar);
    coleta.definirLigacao(LigacaoDalvex::Serial);
    coleta.definirPorta(1);
    coleta.definirNumeroRelogio(QStringLiteral("7; touch INVADIDO $(touch INVADIDO2) '"));
    coleta.apagar();
    EXPECT_EQ(argumentosDoColetor(),
              (QStringList{"2", "4", "none", "0", "7; touch INVADIDO $(touch INVADIDO2) '", "COM2", "---"}));
    EXPECT_FALSE(QFile::exists(arquivo(QStringLiteral("INVADIDO"))));
    EXPECT_FALSE(QFile::exists(arquivo(QStringLiteral("INVADIDO2"))));
    const QStringList roteiro = lerLinhas(coleta.caminhoRoteiro());
    ASSERT_EQ(roteiro.size(), 9);
    EXPECT_EQ(roteiro[3], QStringLiteral("echo '  Preparando para coletar dados'"));
}

// Each row sets whether the collector is installed, the answer to the question, and whether the
// collector still seems busy. It then lists the expected argument log, punches, errors, warnings
// and pauses. Erasing ("2 3") happens only after a "Sim" with the collector finished and something
// imported. A "Não" leaves the file for `importarColetado`, and the 3000 ms pause follows every
// started collection.
TEST_F(Coleta, ColetaPeloProgramaImportaEApagaSoQuandoSeguro) {
    const struct {
        const char* regra;
        bool instalado;
        bool sim;
        bool ocupado;
        QStringList coletadas;
        QStringList argumentos;
        QStringList pontosDepoisDaJanela;
        QStringList erros;
        QStringList avisos;
        QList<int> esperas;
    } casos[] = {
        {"sem coletor: erro e nada roda",
         false,
         true,
         false,
         {linhaAna},
         {},
         {},
         {"Instale o MDALVEX antes de coletar os dados! Procurado em: {PROCURADO}."},
         {},
         {}},
        {"Não: coleta fica para a importação ao fechar",
         true,
         false,
         false,
         {linhaAna},
         {"1", "3", "---"},
         {"00123 2024-03-05 07:58"},
         {},
         {},
         {3000}},
        {"Sim: importa e só então apaga",
         true,
         true,
         false,
         {linhaAna},
         {"1", "3", "---", "2", "3", "---"},
         {"00123 2024-03-05 07:58"},
         {},
         {},
         {3000}},
        {"Sim com o coletor ainda rodando: não apaga",
         true,
         true,
         true,
         {linhaAna},
         {"1", "3", "---"},
         {"00123 2024-03-05 07:58"},
         {},
         {"A coleta ainda não terminou. Os registros do cartucho não foram apagados."},
         {3000}},
        {"Sim, mas o coletor nada deixou: não apaga",
         true,
         true,
         false,
         {},
         {"1", "3", "---"},
         {},
         {},
         {"Nenhum arquivo coletado foi importado. Os registros do cartucho não foram apagados."},
         {3000}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        // A fresh company per case keeps one case's files and punches out of the next.
        teste::EmpresaTemporaria outra;
        ASSERT_TRUE(outra.valido());
        DialogoRoteiro d;
        LancadorFalso l;
        l.ocupado = c.ocupado;
        QList<int> pausas;
        Sessao& sessao = outra.sessao();
        ASSERT_TRUE(
            outra.banco()
                ->inserir(QStringLiteral("ARQUIVO"), {{QStringLiteral("NOM_USER"), QStringLiteral("ANA")},
                                                      {QStringLiteral("DES_DOCTO"), QStringLiteral("00123")},
                                                      {QStringLiteral("ATIVO"), true}})
                .ok());
        if (c.instalado)
            instalarColetorFalso(sessao.pastaPrograma(), QStringLiteral("mdalvex"),
                                 QStringLiteral("RegistrosDX.txt"), c.coletadas);
        // The dialog answers every question of this case with `sim`.
        d.responder(c.sim);
        ColetaDalvex coleta(sessao, d, l, [&pausas](int ms) { pausas << ms; });
        coleta.coletar();
        // Runs the import done when the window closes, which is how punches of the "Não" case
        // still arrive.
        importarColetado(sessao, d, intake::OrigemColeta::Dalvex);
        EXPECT_EQ(lerLinhas(QDir(sessao.pastaPrograma()).filePath(QStringLiteral("argumentos.log"))),
                  c.argumentos);
        QStringList erros = c.erros;
        // The searched folder depends on the temporary company, so the expected text is completed
        // here.
        erros.replaceInStrings(QStringLiteral("{PROCURADO}"),
                               QDir(sessao.pastaPrograma()).absolutePath() + QStringLiteral(", PATH"));
        EXPECT_EQ(d.erros(), erros);
        EXPECT_EQ(d.textos(DialogoRoteiro::Tipo::Aviso), c.avisos);
        EXPECT_EQ(pausas, c.esperas);
        // The script file is written even when no collector was found.
        EXPECT_TRUE(QFile::exists(coleta.caminhoRoteiro()));
        const auto lidas = outra.banco()->consulta(
            QStringLiteral("PONTOS"), QStringLiteral("SELECT MATRICULA, DIA, HORABATIDA FROM PONTOS"));
        ASSERT_TRUE(lidas.ok());
        QStringList r;
        for (const storage::Registro& x : lidas.valor())
            r << QStringLiteral("%1 %2 %3")
                     .arg(x.texto(QStringLiteral("MATRICULA")),
                          x.data(QStringLiteral("DIA")).toString(Qt::ISODate),
                          x.texto(QStringLiteral("HORABATIDA")));
        EXPECT_EQ(r, c.pontosDepoisDaJanela);
        // Only an installed collector gets as far as filling the status list.
        if (c.instalado) {
            EXPECT_EQ(coleta.lista().linhas().mid(0, 4),
                      (QStringList{"Coletando dados...", "Ação executada", "", ""}));
        }
    }
}

// The driver flag is set first so `abrir` asks nothing. A punch file left by an earlier collection
// is imported on opening and then deleted.
TEST_F(Coleta, ArquivoDeixadoPorUmaColetaAnteriorEntraAoAbrir) {
    config().ini().escreverFlag(QStringLiteral("DRIVER"), QStringLiteral("INSTALL"), true);
    escrever(QStringLiteral("REGISTROSDX.TXT"), (linhaAna + QStringLiteral("\r\n")).toLatin1());
    ColetaDalvex coleta(empresa.sessao(), dialogo, lancador, esperar);
    coleta.abrir();
    EXPECT_EQ(pontos(), QStringList{"00123 2024-03-05 07:58"});
    EXPECT_FALSE(QFile::exists(arquivo(QStringLiteral("REGISTROSDX.TXT"))));
    EXPECT_TRUE(dialogo.textos(DialogoRoteiro::Tipo::Pergunta).isEmpty());
}

// The default link is USB, so the erase line is "2 3", and erasing asks no question.
TEST_F(Coleta, ApagarPeloProgramaNaoPergunta) {
    instalarColetorFalso(pasta(), QStringLiteral("mdalvex.exe"), QStringLiteral("RegistrosDX.txt"),
                         {linhaAna});
    ColetaDalvex coleta(empresa.sessao(), dialogo, lancador, esperar);
    coleta.apagar();
    EXPECT_EQ(argumentosDoColetor(), (QStringList{"2", "3", "---"}));
    EXPECT_TRUE(dialogo.textos(DialogoRoteiro::Tipo::Pergunta).isEmpty());
    EXPECT_EQ(coleta.lista().linhas(), (QStringList{"Apagando dados", "Ação executada", "", ""}));
}

// With no collector both actions fail and name the folders searched; the disconnect failure reads
// as a collection. A refused start gives a single error, and the status list stops after its first
// line.
TEST_F(Coleta, FaltasDoColetorEFalhaAoIniciar) {
    ColetaDalvex coleta(empresa.sessao(), dialogo, lancador, esperar);
    coleta.apagar();
    coleta.desconectar();
    EXPECT_EQ(dialogo.erros(),
              (QStringList{"Instale o MDALVEX antes de apagar os dados! Procurado em: " + procurado() + ".",
                           "Instale o MDALVEX antes de coletar os dados! Procurado em: " + procurado() + "."}));
    instalarColetorFalso(pasta(), QStringLiteral("MDALVEX.EXE"), QStringLiteral("RegistrosDX.txt"), {});
    dialogo.limpar();
    lancador.aceita = false;
    coleta.coletar();
    EXPECT_EQ(dialogo.erros(), QStringList{"Não foi possível executar o coletor."});
    EXPECT_EQ(coleta.lista().linhas(), QStringList{"Coletando dados..."});
    EXPECT_TRUE(dialogo.textos(DialogoRoteiro::Tipo::Pergunta).isEmpty());
}

// Answering "no" asks once and starts nothing. "Yes" with the installers missing gives two errors,
// the first naming the parallel-port installer, and leaves the flag unset.
TEST_F(Coleta, InstalacaoDosDrivers) {
    const QString pergunta =
        QStringLiteral("Antes de comunicar, é necessário instalar os drivers. Deseja instalar agora?");
    ColetaDalvex coleta(empresa.sessao(), dialogo, lancador, esperar);
    dialogo.responder(false);
    coleta.abrir();
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Pergunta), QStringList{pergunta});
    EXPECT_TRUE(lancador.inicios.isEmpty());

    dialogo.limpar();
    dialogo.responder(true);
    coleta.abrir();
    const QString faltando = QDir::toNativeSeparators(arquivo(QStringLiteral("KDVR_ParallelPort_4.01.exe")));
    ASSERT_EQ(dialogo.erros().size(), 2);
    EXPECT_EQ(dialogo.erros()[0],
              QStringLiteral("Não foi encontrado o arquivo \"") + faltando +
                  QStringLiteral("\" para a instalação dos drivers. Contate o revendedor"));
    EXPECT_FALSE(config().driverInstalado());

    // These files are not executable, so `LancadorFalso` only records their starts. Both starts,
    // one 3000 ms pause and the set flag then follow, and a later `abrir` asks nothing.
    escrever(QStringLiteral("KDVR_ParallelPort_4.01.exe"), "#!/bin/sh\n");
    escrever(QStringLiteral("KovraUSB1.0.exe"), "#!/bin/sh\n");
    dialogo.limpar();
    dialogo.responder(true);
    coleta.abrir();
    EXPECT_EQ(lancador.inicios.size(), 2);
    EXPECT_EQ(esperas, QList<int>{3000});
    EXPECT_TRUE(config().driverInstalado());
    dialogo.limpar();
    coleta.abrir();
    EXPECT_TRUE(dialogo.textos(DialogoRoteiro::Tipo::Pergunta).isEmpty());
}

// Every setter writes the ini at once, as rereading the file shows. USB is the default and shows
// disconnection; switching to serial hides it and shows the serial fields.
TEST_F(Coleta, CadaEscolhaVaiParaOIniNaHora) {
    ColetaDalvex coleta(empresa.sessao(), dialogo, lancador, esperar);
    EXPECT_EQ(coleta.ligacao(), LigacaoDalvex::Usb);
    EXPECT_TRUE(coleta.mostraDesconectar());
    EXPECT_FALSE(coleta.mostraSerial());
    coleta.definirLigacao(LigacaoDalvex::Serial);
    coleta.definirNumeroRelogio(QStringLiteral("12"));
    coleta.definirPorta(3);
    coleta.definirTipoCodigo(1);
    const ArquivoIni relido(empresa.programa().arquivoIni());
    EXPECT_EQ(relido.lerInteiro(QStringLiteral("config"), QStringLiteral("TIPOCOMdx"), -1), 3);
    EXPECT_EQ(relido.lerTexto(QStringLiteral("config"), QStringLiteral("NUMRDX")), QStringLiteral("12"));
    EXPECT_EQ(relido.lerInteiro(QStringLiteral("config"), QStringLiteral("numcomdx"), -1), 3);
    EXPECT_EQ(relido.lerInteiro(QStringLiteral("CONFIG"), QStringLiteral("TIPOIMPORTA"), -1), 1);
    EXPECT_FALSE(coleta.mostraDesconectar());
    EXPECT_TRUE(coleta.mostraSerial());
}

// Without a collected file the sample is empty. With one, its first line is the sample and the
// file stays. Saving writes all twelve positions under CONFIGDX, including the untouched POSDIA.
TEST_F(Coleta, PosicoesCopiamAmostraEGravamOsDoze) {
    ColetaDalvex coleta(empresa.sessao(), dialogo, lancador, esperar);
    EXPECT_EQ(coleta.prepararPosicoes(), QString());
    escrever(QStringLiteral("REGISTROSDX.TXT"), (linhaAna + QStringLiteral("\r\nsegunda\r\n")).toLatin1());
    EXPECT_EQ(coleta.prepararPosicoes(), linhaAna);
    EXPECT_TRUE(QFile::exists(arquivo(QStringLiteral("REGISTROSDX.TXT"))));
    PosicoesDx p = coleta.posicoes();
    EXPECT_EQ(p.posMat, QStringLiteral("27"));
    EXPECT_EQ(p.tamAno, QStringLiteral("4"));
    p.posMat = QStringLiteral("22");
    p.tamMin = QStringLiteral("3");
    coleta.gravarPosicoes(p);
    const ArquivoIni relido(empresa.programa().arquivoIni());
    EXPECT_EQ(relido.lerTexto(QStringLiteral("CONFIGDX"), QStringLiteral("POSMAT")), QStringLiteral("22"));
    EXPECT_EQ(relido.lerTexto(QStringLiteral("CONFIGDX"), QStringLiteral("TAMMIN")), QStringLiteral("3"));
    EXPECT_EQ(relido.lerTexto(QStringLiteral("CONFIGDX"), QStringLiteral("POSDIA")), QStringLiteral("1"));
}

// Without a collector both actions report it missing. Once installed, `coletar` imports the file
// already there before running the collector, so only the 05/03 punch appears at first. The 06/03
// line the collector appends arrives only with `importarColetado`.
TEST_F(Coleta, ZumbelImportaAntesEChamaOColetor) {
    ColetaZumbel coleta(empresa.sessao(), dialogo, lancador);
    coleta.coletar();
    coleta.apagar();
    EXPECT_EQ(dialogo.erros(),
              (QStringList{"Instale o MZUMBEL antes de coletar os dados! Procurado em: " + procurado() + ".",
                           "Instale o MZUMBEL antes de apagar os dados! Procurado em: " + procurado() + "."}));
    dialogo.limpar();
    instalarColetorFalso(pasta(), QStringLiteral("mzumbel"), QStringLiteral("REGISTROSZB.TXT"),
                         {QStringLiteral("06/03/2024 12:01 00000000000123 01")});
    escrever(QStringLiteral("REGISTROSZB.TXT"), "05/03/2024 07:58 00000000000123 01\r\n");
    coleta.coletar();
    EXPECT_EQ(pontos(), QStringList{"00123 2024-03-05 07:58"});
    coleta.apagar();
    EXPECT_EQ(argumentosDoColetor(), (QStringList{"1", "1", "---", "2", "1", "---"}));
    EXPECT_EQ(coleta.lista().linhas(), (QStringList{"Coletando dados em LPT1", "Ação executada", "", "",
                                                    "Apagando dados em LPT1", "Ação executada", "", ""}));
    importarColetado(empresa.sessao(), dialogo, intake::OrigemColeta::Zumbel);
    EXPECT_EQ(pontos(), (QStringList{"00123 2024-03-05 07:58", "00123 2024-03-06 12:01"}));
    EXPECT_TRUE(dialogo.erros().isEmpty());
}

// A collector found in the executable folder runs with the program folder as its working
// directory. Its language file is copied there, and CRONVEL_HOME names that folder. The executable
// folder is reset right after, so later tests see the default.
TEST_F(Coleta, ColetorAoLadoDoProgramaRodaComAPastaDoPrograma) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    instalarColetorFalso(bin.path(), QStringLiteral("mzumbel"), QStringLiteral("REGISTROSZB.TXT"),
                         {QStringLiteral("06/03/2024 12:01 00000000000123 01")});
    QFile idioma(bin.filePath(QStringLiteral("ptBrasil.klg")));
    ASSERT_TRUE(idioma.open(QIODevice::WriteOnly));
    idioma.write("DIA=Dia\n");
    idioma.close();
    definirPastaExecutavel(bin.path());
    ColetaZumbel coleta(empresa.sessao(), dialogo, lancador);
    coleta.coletar();
    definirPastaExecutavel(QString());
    EXPECT_TRUE(dialogo.erros().isEmpty()) << dialogo.erros().join(u'|').toStdString();
    EXPECT_EQ(lancador.inicios, QStringList{"mzumbel 1 1"});
    EXPECT_TRUE(QFile::exists(arquivo(QStringLiteral("ptBrasil.klg")))) << "its files go to the program folder";
    EXPECT_TRUE(QFile::exists(arquivo(QStringLiteral("REGISTROSZB.TXT")))) << "it ran in the program folder";
    EXPECT_EQ(qEnvironmentVariable("CRONVEL_HOME"), pasta());
}

// In a build tree the files beside the collector are copied. When a share/cronvel folder exists
// next to bin, only its files are copied: ptBrasil.klg does not reach "instalado".
TEST(ArquivosDoColetor, VemDeAoLadoNaArvoreEDeShareQuandoInstalado) {
    const auto escrever = [](const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bin = dir.filePath(QStringLiteral("usr/bin"));
    const QString share = dir.filePath(QStringLiteral("usr/share/cronvel"));
    for (const QString& pasta : {bin, dir.filePath(QStringLiteral("arvore")), dir.filePath(QStringLiteral("instalado"))})
        ASSERT_TRUE(QDir().mkpath(pasta));
    ASSERT_TRUE(escrever(bin + QStringLiteral("/mdalvex")));
    ASSERT_TRUE(escrever(bin + QStringLiteral("/ptBrasil.klg")));
    // A build tree: the files beside the collector.
    prepararArquivosColetor(bin + QStringLiteral("/mdalvex"), dir.filePath(QStringLiteral("arvore")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("arvore/ptBrasil.klg"))));
    // Installed: <prefixo>/share/cronvel holds them.
    ASSERT_TRUE(QDir().mkpath(share));
    ASSERT_TRUE(escrever(share + QStringLiteral("/espan.klg")));
    ASSERT_TRUE(escrever(share + QStringLiteral("/LayOut Dalvex.ldx")));
    prepararArquivosColetor(bin + QStringLiteral("/mdalvex"), dir.filePath(QStringLiteral("instalado")));
    QStringList copiados = QDir(dir.filePath(QStringLiteral("instalado"))).entryList(QDir::Files);
    copiados.sort();
    EXPECT_EQ(copiados, (QStringList{"LayOut Dalvex.ldx", "espan.klg"}));
}
