// The shell's dispatch of the cartridge operations to their links, against the simulators.
#include "biblioteca_simulada.h"
#include "comando_dalvex.h"
#include "layout.h"
#include "qstring_gtest.h"
#include "relogio_dalvex.h"
#include "simulador_usb_dalvex.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cronvel;
using namespace cronvel::coletor;

namespace {

// The layout file name; SetUp saves it in the program folder, and it is copied into MDalvex for
// the unprivileged case.
const QString layoutPadrao = QStringLiteral("LayOut Dalvex.ldx");

// The shell's windows as a record of what they were asked to do.
class ShellGravado : public InterfaceShell {
public:
    void mostrarLegenda(const QString& texto) override { legendas << texto; }
    // The serial path is only counted, never run; the cartridge tests expect zero calls.
    void executarSerial(const QString&, int, const std::function<void(EnlaceSerial&)>&) override {
        ++chamadasSerial;
    }
    void relatarEstado(const QString& estado) override { estados << estado; }
    // Runs the USB step at once, giving it a callback that records status-bar texts, so the whole
    // USB exchange happens inside executar.
    void executarUsb(EnlaceUsb&, const QString& arquivoSaida, const PassoUsb& passo) override {
        ++janelasUsb;
        arquivosUsb << arquivoSaida;
        passo([this](const QString& texto) { barraStatus << texto; });
    }

    QStringList legendas;
    QStringList estados;
    int chamadasSerial = 0;
    int janelasUsb = 0;
    QStringList arquivosUsb;
    QStringList barraStatus;
};

// A removal stub that returns a fixed status and sets the removed flag to a fixed value.
class RemocaoRoteirizada : public RemocaoCartucho {
public:
    RemocaoRoteirizada(int status, bool removido) : status_(status), removido_(removido) {}
    int RemoverCartuchoKovra(bool& removido) override {
        removido = removido_;
        return status_;
    }

private:
    int status_;
    bool removido_;
};

class ComandoCartucho : public testing::Test {
protected:
    // Creates the program, work and MDalvex folders under the temporary root and saves the
    // nine-item layout in the program folder.
    void SetUp() override {
        ASSERT_TRUE(raiz.isValid());
        pastas.pastaPrograma = raiz.filePath("prog");
        pastas.pastaTrabalho = raiz.filePath("trabalho");
        pastas.pastaMDalvex = raiz.filePath("MDalvex");
        configuracao = ConfiguracaoDalvex::padrao(pastas.pastaTrabalho);
        for (const QString& pasta : {pastas.pastaPrograma, pastas.pastaTrabalho, pastas.pastaMDalvex})
            ASSERT_TRUE(QDir().mkpath(pasta));
        ASSERT_TRUE(layout::SalvarLayout(QDir(pastas.pastaPrograma).filePath(layoutPadrao),
                                         layout::layoutInicializado(layout::FormaLayout::NoveItens))
                        .ok());
        // Zero USB waits keep the simulated exchange quick; only the wait after erasing and the
        // receive limit keep nonzero values.
        dispositivos.temposUsb.antesDeAbrirMs = 0;
        dispositivos.temposUsb.depoisDeFecharMs = 0;
        dispositivos.temposUsb.aposSondagemMs = 0;
        dispositivos.temposUsb.antesDeLerMs = 0;
        dispositivos.temposUsb.aposBlocoMs = 0;
        dispositivos.temposUsb.aposApagarMs = 20;
        dispositivos.temposUsb.limiteRecepcaoMs = 250;
    }

    // Builds a new shell per call, but the shell shares the fixture's recorders, so recorded
    // states and counters accumulate unless a case clears them.
    void executar(const QStringList& argumentos) {
        ShellDalvex shell(pastas, configuracao, idioma, janelas, mostrar);
        shell.definirDispositivos(dispositivos);
        shell.executarComando(LinhaDeComando(argumentos));
    }

    // Counts CRLF pairs; returns -1 when the file cannot be opened, which tells a missing file
    // apart from an empty one.
    static int linhas(const QString& arquivo) {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        return int(f.readAll().count("\r\n"));
    }

    // Number of .brx files in the folder; a missing folder counts 0.
    static int dumps(const QString& pasta) {
        return int(QDir(pasta).entryList({"*.brx"}, QDir::Files).size());
    }

    QTemporaryDir raiz;
    PastasDalvex pastas;
    ConfiguracaoDalvex configuracao;
    Idioma idioma;
    ShellGravado janelas;
    MostrarGravado mostrar;
    DispositivosCartucho dispositivos;
};

// portaDoCartucho is where the simulated cartridge answers and portaDaConfiguracao is the
// configured port; saida and pastaDumps are relative to the temporary root.
struct CasoParalelo {
    const char* regra;
    QStringList argumentos;
    bool privilegiado;
    int portaDoCartucho;
    int portaDaConfiguracao;
    QString estado;
    const char* saida; ///< output file under the temporary root; nullptr when none may exist
    const char* pastaDumps;
};

TEST_F(ComandoCartucho, ColetaParalela) {
    // The second argument picks the link: 1 reads port 888, 2 reads port 632, and an unknown value
    // such as 9 falls back to the configured port. With 2 against a cartridge at 888 nothing
    // answers and nothing is written.
    const CasoParalelo casos[] = {
        {"1 1: porta 888, arquivo da pasta do programa",
         {"1", "1"},
         true,
         888,
         888,
         "OK. ",
         "prog/RegistrosDX.txt",
         "prog"},
        {"1 2: porta 632", {"1", "2", "0", "0"}, true, 632, 888, "OK. ", "prog/RegistrosDX.txt", "prog"},
        {"1 2 com o cartucho em 888: nada lido",
         {"1", "2"},
         true,
         888,
         888,
         "ERRO_CARTUCHO_SEM_RESPOSTA",
         nullptr,
         "prog"},
        {"enlace invalido usa a porta da configuracao",
         {"1", "9"},
         true,
         632,
         632,
         "OK. ",
         "prog/RegistrosDX.txt",
         "prog"},
        {"sem privilegio: MDalvex e dumps em MDalvex/BRX",
         {"1", "1"},
         false,
         888,
         888,
         "OK. ",
         "MDalvex/RegistrosDX.txt",
         "MDalvex/BRX"},
    };
    for (const CasoParalelo& caso : casos) {
        SCOPED_TRACE(caso.regra);
        // Both possible output files are removed so that each case sees only its own lines.
        for (const char* arquivo : {"prog/RegistrosDX.txt", "MDalvex/RegistrosDX.txt"})
            QFile::remove(raiz.filePath(arquivo));
        janelas.estados.clear();
        // Without a writable program folder the collector is not privileged.
        const QString programa = raiz.filePath(caso.privilegiado ? "prog" : "sem-programa");
        pastas.pastaPrograma = programa;
        if (!caso.privilegiado)
            QFile::copy(raiz.filePath("prog/") + layoutPadrao, raiz.filePath("MDalvex/") + layoutPadrao);
        configuracao.portaParalela = caso.portaDaConfiguracao;
        // Two blocks, clock number 3 and twelve records in block 0: a good collection writes 12
        // lines and one dump.
        sim::CartuchoParaleloDalvex cartucho(2, 3);
        cartucho.gravarRegistros(0, sim::registrosDeExemplo(12));
        cartucho.enderecoPorta = caso.portaDoCartucho;
        // The factory captures this iteration's cartridge by reference; the shell builds the
        // library inside executar, while the cartridge still exists.
        dispositivos.bibliotecaParalela = [&] { return std::make_unique<BibliotecaSimulada>(cartucho); };
        // The dump folder is not cleared between cases, so the check counts relative to the number
        // of dumps before the command.
        const int dumpsAntes = dumps(raiz.filePath(caso.pastaDumps));
        executar(caso.argumentos);
        EXPECT_EQ(janelas.estados, QStringList{caso.estado});
        EXPECT_EQ(janelas.chamadasSerial, 0);
        if (caso.saida) {
            EXPECT_EQ(linhas(raiz.filePath(caso.saida)), 12);
            EXPECT_EQ(dumps(raiz.filePath(caso.pastaDumps)), dumpsAntes + 1);
        } else {
            EXPECT_EQ(linhas(raiz.filePath("prog/RegistrosDX.txt")), -1);
            EXPECT_EQ(dumps(raiz.filePath(caso.pastaDumps)), dumpsAntes);
        }
    }
}

// Records sit only in block 1, so erasing through 1 (port 888) must zero that block, not just
// block 0.
TEST_F(ComandoCartucho, ApagarParalelo) {
    sim::CartuchoParaleloDalvex cartucho(2, 3);
    cartucho.gravarRegistros(1, sim::registrosDeExemplo(12));
    dispositivos.bibliotecaParalela = [&] { return std::make_unique<BibliotecaSimulada>(cartucho); };
    executar({"2", "1"});
    EXPECT_EQ(janelas.estados, QStringList{"OK. "});
    EXPECT_EQ(cartucho.bloco(1).left(12 * 11), QByteArray(12 * 11, '\0'));
}

// Each case starts a fresh simulator with 40 records in block 0. An absent adapter shows up as an
// empty port name: the USB window still opens once, the state is NÃO CONECTADO and nothing is
// written. Erasing reports blocks 0 and 1 and writes no output.
TEST_F(ComandoCartucho, Usb) {
    const struct {
        const char* regra;
        QStringList argumentos;
        bool adaptadorPresente;
        QString estado;
        int linhas;
        QList<int> apagados;
    } casos[] = {
        {"1 3: coleta pelo adaptador", {"1", "3"}, true, "OK. ", 40, {}},
        {"2 3: apaga os blocos", {"2", "3", "0", "0"}, true, "OK. ", -1, {0, 1}},
        {"adaptador ausente: nao conectado, nada escrito", {"1", "3"}, false, "NÃO CONECTADO", -1, {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        QFile::remove(raiz.filePath("prog/RegistrosDX.txt"));
        janelas.estados.clear();
        janelas.janelasUsb = 0;
        sim::AdaptadorUsbDalvex adaptador(2, 5);
        adaptador.gravarRegistros(0, sim::registrosDeExemplo(40));
        sim::SimuladorUsbDalvex simulador(adaptador);
        ASSERT_TRUE(simulador.iniciar());
        const QString porta = caso.adaptadorPresente ? simulador.caminhoPorta() : QString();
        dispositivos.nomePortaUsb = [porta] { return porta; };
        executar(caso.argumentos);
        EXPECT_EQ(janelas.janelasUsb, 1);
        EXPECT_EQ(janelas.estados, QStringList{caso.estado});
        EXPECT_EQ(linhas(raiz.filePath("prog/RegistrosDX.txt")), caso.linhas);
        EXPECT_EQ(simulador.adaptador().apagados, caso.apagados);
    }
}

// Status 0 with a removed cartridge is OK. Status 0 with nothing removed reports
// ERRO_NO_CHIP_USB_FOUND, still as information. A nonzero status such as 7 is an error carrying
// the number, "ERRO_REMOVER_CARTUCHO (7)". Each run shows exactly one notice.
TEST_F(ComandoCartucho, RemocaoSegura) {
    const struct {
        const char* regra;
        QStringList argumentos;
        int status;
        bool removido;
        QString estado;
        TipoAviso tipo;
    } casos[] = {
        {"cartucho removido", {"3", "3"}, 0, true, "OK. ", TipoAviso::Informacao},
        {"nada a remover", {"3", "1"}, 0, false, "ERRO_NO_CHIP_USB_FOUND", TipoAviso::Informacao},
        {"falha da remocao e um erro", {"3", "4"}, 7, false, "ERRO_REMOVER_CARTUCHO (7)", TipoAviso::Erro},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        janelas.estados.clear();
        mostrar.avisos.clear();
        // Captures caso by reference; caso lives until executar returns.
        dispositivos.remocao = [&] {
            return std::make_unique<RemocaoRoteirizada>(caso.status, caso.removido);
        };
        executar(caso.argumentos);
        EXPECT_EQ(janelas.estados, QStringList{caso.estado});
        ASSERT_EQ(mostrar.avisos.size(), 1);
        EXPECT_EQ(mostrar.avisos.front().tipo, caso.tipo);
        EXPECT_EQ(janelas.chamadasSerial, 0);
    }
}

} // namespace
