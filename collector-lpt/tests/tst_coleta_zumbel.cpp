/*
 * Tests the collect-and-erase flow end to end on a simulated cartridge behind a simulated parallel
 * port. Each test builds a bench, writes a header and packed punches into chip memory, and runs
 * `coletarEApagar`. It then checks the returned counts, the recorded dialog messages, the output
 * file, the dump folder and what is left in chip memory. The dialog answers are queued before each
 * run, so the number and order of the questions the flow asks are checked too.
 */
#include "cartucho_simulado.h"
#include "coleta_zumbel.h"
#include "layout.h"
#include "saida_cartucho.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace cronvel::cartucho;
using namespace cronvel::cartucho::teste;
using cronvel::sim::CartuchoParalelo;

namespace {

/// The four cartridge bytes of a punch, packed as the clock packs them.
QByteArray punch(int dia, int mes, int ano, int hora, int minuto, int cartao) {
    // Packs the inverse of the record reader's unpacking. For example, punch(3, 1, 2000, 8, 30, 5)
    // gives byte 0 = 1 | 3 << 4 = 0x31, byte 1 = 0x08, byte 2 = 30 = 0x1E and byte 3 = 5 - 1 = 4,
    // which are the bytes of the first line case below.
    const int a = ano - 2000;
    QByteArray r(4, '\0');
    r[0] = char((mes & 0x0F) | ((dia & 0x0F) << 4));
    r[1] = char((hora & 0x1F) | ((a & 3) << 5) | (((dia >> 4) & 1) << 7));
    r[2] = char((minuto & 0x3F) | (((a >> 2) & 3) << 6));
    r[3] = char(cartao - 1);
    return r;
}

/// A cartridge on a simulated port with its TIOComp, a temporary folder with the default
/// seven-item layout, and the collection's surroundings.
struct Bancada {
    // `selecoes` lists which chips answer, and an empty list means none. `io` is made in the body
    // because the body runs after every member, `pasta` included, has been built.
    explicit Bancada(std::initializer_list<int> selecoes = {0}) : cartucho(selecoes) {
        io = std::make_unique<TIOComp>(porta, tempo);
        layoutArquivo = pasta.filePath("padrao.lzb");
        saida = pasta.filePath("saida/coletado.txt");
        QDir(pasta.path()).mkpath("dump");
        QDir(pasta.path()).mkpath("programa");
        ambiente.pastaDump = pasta.filePath("dump");
        ambiente.pastaPrograma = pasta.filePath("programa");
        // Each call advances the clock one second from 07:05:00, so a bench's first dump is named
        // ...070501 and its second ...070502.
        ambiente.agora = [this] { return momento = momento.addSecs(1); };
        // The expected lines in the tests below follow this default seven-item layout.
        cronvel::layout::SalvarLayout(
            layoutArquivo, cronvel::layout::layoutInicializado(cronvel::layout::FormaLayout::SeteItens));
    }

    // Overwrites bytes of the chosen chip's memory in place, starting at `endereco`.
    void gravar(int endereco, const QByteArray& bytes, int chip = 0) {
        cartucho.memoria(chip).dados.replace(endereco, bytes.size(), bytes);
    }
    QByteArray memoria(int inicio, int tamanho, int chip = 0) {
        return cartucho.memoria(chip).dados.mid(inicio, tamanho);
    }
    ResultadoColeta coletar() {
        return coletarEApagar(*io, saida, layoutArquivo, ambiente, dialogo, progresso);
    }
    QStringList dumps() const {
        return QDir(ambiente.pastaDump).entryList({"*.brx"}, QDir::Files, QDir::Name);
    }

    // Declaration order matters: `porta` is built from `cartucho` and `tempo`, so those two must
    // be declared before it.
    CartuchoParalelo cartucho;
    TempoSimulado tempo;
    PortaSimulada porta{cartucho, tempo};
    ProgressoGravado progresso;
    DialogoGravado dialogo;
    std::unique_ptr<TIOComp> io;
    QTemporaryDir pasta;
    QString layoutArquivo;
    QString saida;
    AmbienteColeta ambiente;
    QDateTime momento{QDate(2014, 3, 9), QTime(7, 5, 0)};
};

QByteArray lerArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QByteArray cabecalho = QByteArray::fromHex("aa555004"); // version 80, clock 5

QStringList textos(const DialogoGravado& d) {
    QStringList t;
    for (const auto& m : d.mensagens)
        t << m.texto;
    return t;
}

} // namespace

// Every case must end with exactly one Ok message, no output file, no dump and the records
// untouched.
TEST(ColetaZumbel, CartuchoSemColeta) {
    struct Caso {
        const char* regra;
        std::initializer_list<int> selecoes;
        QByteArray cabecalho;
        QByteArray registros;
        QString mensagem;
        TipoMensagem tipo;
    };
    const Caso casos[] = {
        {"nenhum chip responde", {}, {}, {}, texto::conecteCartucho(), TipoMensagem::Informacao},
        {"so um chip em A4: enderecado como chip 0, cabecalho vazio",
         {2},
         cabecalho,
         punch(3, 1, 2005, 8, 0, 2),
         texto::semRegistros(),
         TipoMensagem::Informacao},
        {"cabecalho zerado",
         {0},
         QByteArray(4, '\0'),
         punch(3, 1, 2005, 8, 0, 2),
         texto::semRegistros(),
         TipoMensagem::Informacao},
        {"versao 79 recusada",
         {0},
         QByteArray::fromHex("aa554f04"),
         punch(3, 1, 2005, 8, 0, 2),
         texto::versaoIncorreta(),
         TipoMensagem::Erro},
        {"cabecalho sem assinatura: versao 0",
         {0},
         QByteArray::fromHex("12345678"),
         punch(3, 1, 2005, 8, 0, 2),
         texto::versaoIncorreta(),
         TipoMensagem::Erro},
        {"primeiro registro zerado", {0}, cabecalho, {}, texto::semRegistros(), TipoMensagem::Informacao},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        Bancada b(caso.selecoes);
        // With no header the case leaves memory blank; otherwise the header and the records go to
        // the first listed chip.
        if (!caso.cabecalho.isEmpty()) {
            const int chip = *caso.selecoes.begin();
            b.gravar(0, caso.cabecalho, chip);
            b.gravar(4, caso.registros, chip);
        }
        // Sim is queued to show that nothing is erased, and no erase question is asked, when
        // nothing was collected.
        b.dialogo.respostas = {botao::sim};
        const ResultadoColeta r = b.coletar();
        EXPECT_EQ(r.coletados, 0);
        ASSERT_EQ(b.dialogo.mensagens.size(), 1);
        EXPECT_EQ(b.dialogo.mensagens[0].texto, caso.mensagem);
        EXPECT_EQ(b.dialogo.mensagens[0].tipo, caso.tipo);
        EXPECT_EQ(b.dialogo.mensagens[0].botoes, botao::ok);
        EXPECT_FALSE(QFileInfo::exists(b.saida));
        EXPECT_TRUE(b.dumps().isEmpty());
        if (!caso.cabecalho.isEmpty()) {
            const int chip = *caso.selecoes.begin();
            EXPECT_EQ(b.memoria(4, caso.registros.size(), chip), caso.registros) << "nada apagado";
        }
    }
}

TEST(ColetaZumbel, LinhasDumpEContagem) {
    struct Caso {
        const char* regra;
        QByteArray cabecalho;
        QByteArray registros;
        QByteArray linhas; ///< the output file after the collection
        int coletados;
    };
    // Packs to 31 08 1E 04, the same bytes as the first case, so it yields the same first line in
    // the invalid-records case.
    const QByteArray valido = punch(3, 1, 2000, 8, 30, 5);
    const Caso casos[] = {
        {"31 08 1E 04 no layout padrao, relogio 4+1", cabecalho, QByteArray::fromHex("31081e04"),
         "03/01 2000 08:30 00000000000005  05\r\n", 1},
        {"relogio 99+1 cortado a 00", QByteArray::fromHex("aa555063"), QByteArray::fromHex("f197c000"),
         "31/01 2012 23:00 00000000000001  00\r\n", 1},
        {"hora 24 e minuto 60 escritos", cabecalho, punch(9, 12, 2009, 24, 60, 7),
         "09/12 2009 24:60 00000000000007  05\r\n", 1},
        {"invalidos descontados na ordem do cartucho", cabecalho,
         valido + punch(3, 13, 2005, 8, 30, 5) + punch(0, 1, 2005, 8, 30, 5) + punch(3, 1, 2005, 25, 0, 5) +
             punch(3, 1, 2005, 8, 61, 5) + punch(4, 2, 2010, 9, 15, 160),
         "03/01 2000 08:30 00000000000005  05\r\n04/02 2010 09:15 00000000000160  05\r\n", 2},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        Bancada b;
        b.gravar(0, caso.cabecalho);
        b.gravar(4, caso.registros);
        b.dialogo.respostas = {botao::nao};
        const ResultadoColeta r = b.coletar();
        // `lidos` counts every four-byte record after the header, valid or not; its difference
        // from `coletados` is what the reader rejected.
        const int lidos = int(caso.registros.size() / 4);
        EXPECT_EQ(r.lidos, lidos);
        EXPECT_EQ(r.coletados, caso.coletados);
        EXPECT_EQ(b.io->rejeitados, lidos - caso.coletados);
        EXPECT_EQ(lerArquivo(b.saida), caso.linhas);
        ASSERT_EQ(b.dumps(), QStringList{"20140309070501.brx"});
        // The dump holds the raw bytes of every record read, the invalid ones included.
        EXPECT_EQ(lerArquivo(QDir(b.ambiente.pastaDump).filePath(b.dumps()[0])), caso.registros);
        ASSERT_EQ(b.dialogo.mensagens.size(), 1);
        EXPECT_EQ(b.dialogo.mensagens[0].texto, texto::perguntaApagar(caso.coletados));
        EXPECT_EQ(b.dialogo.mensagens[0].tipo, TipoMensagem::Aviso);
        EXPECT_EQ(b.dialogo.mensagens[0].botoes, botao::sim | botao::nao);
        EXPECT_EQ(b.memoria(4, caso.registros.size()), caso.registros) << "Nao: nada apagado";
        // Progress ends in the output-generating mode, after counting every record read.
        EXPECT_EQ(b.progresso.modos.back(), ModoProgresso::GerandoSaida);
        EXPECT_EQ(b.progresso.lidos, lidos);
        EXPECT_GE(b.progresso.fechado, 1);
    }
}

TEST(ColetaZumbel, ApagarCobreTodosOsRegistrosLidos) {
    QByteArray dezessete;
    for (int k = 0; k < 17; ++k)
        dezessete += punch(1 + k, 1, 2005, 8, k, 9);
    struct Caso {
        const char* regra;
        QByteArray registros;
        int coletados;
    };
    const Caso casos[] = {
        {"todos validos",
         punch(3, 1, 2005, 8, 0, 2) + punch(3, 1, 2005, 12, 0, 2) + punch(3, 1, 2005, 13, 0, 2), 3},
        // Erasing only the 3 counted would leave the last punch, already written, behind an erased gap.
        {"invalido no meio: o ultimo valido tambem se apaga",
         punch(3, 1, 2005, 8, 0, 2) + punch(3, 13, 2005, 8, 0, 2) + punch(3, 1, 2005, 12, 0, 2) +
             punch(3, 1, 2005, 13, 0, 2),
         3},
        {"17 registros: a extensao passa de uma pagina", dezessete, 17},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        Bancada b;
        b.gravar(0, cabecalho);
        b.gravar(4, caso.registros);
        // It is written one record past the last, so the four bytes in between stay zero.
        const QByteArray alem = punch(9, 9, 2009, 9, 9, 9); // an old punch past the end marker
        b.gravar(4 + caso.registros.size() + 4, alem);
        b.dialogo.respostas = {botao::sim};
        const ResultadoColeta r = b.coletar();
        EXPECT_EQ(r.coletados, caso.coletados);
        EXPECT_EQ(textos(b.dialogo),
                  (QStringList{texto::perguntaApagar(caso.coletados), texto::registrosApagados()}));
        EXPECT_EQ(b.memoria(0, 4 + caso.registros.size()), QByteArray(4 + caso.registros.size(), '\0'));
        // Only whole pages are written, so what lies past the erased span in its last page goes too;
        // beyond that page nothing is touched.
        const int fimPagina = ((4 + int(caso.registros.size())) / 64 + 1) * 64;
        EXPECT_EQ(b.memoria(fimPagina, 64), QByteArray(64, '\0'));

        // The next collection finds nothing left of what was collected.
        b.dialogo.mensagens.clear();
        // The header is rewritten because erasing cleared it. The records after it are now zero,
        // so the reader reports no records.
        b.gravar(0, cabecalho);
        EXPECT_EQ(b.coletar().coletados, 0);
        EXPECT_EQ(textos(b.dialogo), QStringList{texto::semRegistros()});
    }
}

TEST(ColetaZumbel, DuasColetasAcrescentamAoMesmoArquivo) {
    // The second collection appends to the first one's file, and each collection gets its own
    // dump, one second apart.
    Bancada b;
    b.gravar(0, cabecalho);
    b.gravar(4, punch(3, 1, 2005, 8, 0, 2));
    b.dialogo.respostas = {botao::sim};
    ASSERT_EQ(b.coletar().coletados, 1);
    b.gravar(0, cabecalho);
    b.gravar(4, punch(4, 1, 2005, 17, 45, 3));
    b.dialogo.respostas = {botao::nao};
    ASSERT_EQ(b.coletar().coletados, 1);
    EXPECT_EQ(lerArquivo(b.saida), "03/01 2005 08:00 00000000000002  05\r\n"
                                   "04/01 2005 17:45 00000000000003  05\r\n");
    EXPECT_EQ(b.dumps(), (QStringList{"20140309070501.brx", "20140309070502.brx"}));
}

TEST(ColetaZumbel, DumpsDoMesmoSegundoNaoSeSobrepoem) {
    Bancada b;
    // A fixed clock makes both dumps share a second, so the second dump gets the "-2" suffix. The
    // expected name order lists the suffixed file first.
    b.ambiente.agora = [] { return QDateTime(QDate(2014, 3, 9), QTime(7, 5, 0)); };
    for (int vez = 0; vez < 2; ++vez) {
        b.gravar(0, cabecalho);
        b.gravar(4, punch(3 + vez, 1, 2005, 8, 0, 2));
        b.dialogo.respostas = {botao::nao};
        ASSERT_EQ(b.coletar().coletados, 1);
    }
    EXPECT_EQ(b.dumps(), (QStringList{"20140309070500-2.brx", "20140309070500.brx"}));
    // The unsuffixed dump keeps the first collection's punch, so the second collection did not
    // replace it.
    EXPECT_EQ(lerArquivo(QDir(b.ambiente.pastaDump).filePath("20140309070500.brx")),
              punch(3, 1, 2005, 8, 0, 2));
}

TEST(ColetaZumbel, SaidaEmPastaImpossivelVaiParaAPastaDoPrograma) {
    Bancada b;
    QFile arquivo(b.pasta.filePath("arquivo"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    b.saida = b.pasta.filePath("arquivo/sub/coletado.txt"); // a folder inside a plain file
    b.gravar(0, cabecalho);
    b.gravar(4, punch(3, 1, 2005, 8, 0, 2));
    b.dialogo.respostas = {botao::nao};
    const ResultadoColeta r = b.coletar();
    EXPECT_EQ(r.coletados, 1);
    // `mkpath` cannot create a folder under a plain file, so the output goes to the program folder
    // under the same file name.
    EXPECT_EQ(r.arquivoSaida, QDir(b.ambiente.pastaPrograma).filePath("coletado.txt"));
    EXPECT_EQ(lerArquivo(r.arquivoSaida), "03/01 2005 08:00 00000000000002  05\r\n");
}

TEST(ColetaZumbel, FalhaAoGravarNaoOfereceApagar) {
    struct Caso {
        const char* regra;
        std::function<void(Bancada&)> preparar;
        // Tells whether a dump should exist after the failure. The dump is written before the
        // layout is read and the output written, so only a dump failure leaves none.
        bool dumpEsperado;
    };
    const Caso casos[] = {
        {"saida e uma pasta", [](Bancada& b) { QDir().mkpath(b.saida); }, true},
        {"pasta do dump e um arquivo",
         [](Bancada& b) {
             b.ambiente.pastaDump = b.layoutArquivo; // a plain file
         },
         false},
        {"layout ausente", [](Bancada& b) { QFile::remove(b.layoutArquivo); }, true},
        {"disco cheio ao escrever a saida", [](Bancada& b) { b.saida = "/dev/full"; }, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        Bancada b;
        caso.preparar(b);
        // `/dev/full` accepts the open but fails every write. Where it is absent, that case is
        // skipped.
        if (caso.regra == std::string("disco cheio ao escrever a saida") && !QFileInfo::exists("/dev/full"))
            continue;
        const QByteArray registros = punch(3, 1, 2005, 8, 0, 2) + punch(4, 1, 2005, 8, 0, 2);
        b.gravar(0, cabecalho);
        b.gravar(4, registros);
        // Sim is queued, yet no erase question may follow a failed write; the single message is
        // the memory-failure text.
        b.dialogo.respostas = {botao::sim};
        const ResultadoColeta r = b.coletar();
        EXPECT_EQ(r.coletados, 0);
        ASSERT_EQ(b.dialogo.mensagens.size(), 1);
        EXPECT_EQ(b.dialogo.mensagens[0].texto, texto::falhaMemoria());
        EXPECT_EQ(b.dialogo.mensagens[0].tipo, TipoMensagem::Informacao);
        EXPECT_EQ(b.memoria(0, 4 + registros.size()), cabecalho + registros) << "nada apagado";
        EXPECT_EQ(b.dumps().size(), caso.dumpEsperado ? 1 : 0);
        // The progress window is closed exactly once, even on failure.
        EXPECT_EQ(b.progresso.fechado, 1);
    }
}

TEST(ColetaZumbel, ApagamentoNaoConfirmadoNaoEAnunciadoComoFeito) {
    Bancada b;
    b.gravar(0, cabecalho);
    b.gravar(4, punch(3, 1, 2005, 8, 0, 2));
    // The simulated chip never finishes a page write, so the erase is left with unconfirmed pages.
    // The collection still counts 1, and the second message is the error rather than the success
    // text.
    b.cartucho.memoria(0).gravacaoSemFim = true;
    b.dialogo.respostas = {botao::sim};
    EXPECT_EQ(b.coletar().coletados, 1);
    ASSERT_EQ(b.dialogo.mensagens.size(), 2);
    EXPECT_EQ(b.dialogo.mensagens[1].texto, texto::apagamentoIncompleto());
    EXPECT_EQ(b.dialogo.mensagens[1].tipo, TipoMensagem::Erro);
}

TEST(ColetaZumbel, RegistrosSeguemDoChip0ParaOChip1) {
    Bancada b({0, 1});
    QByteArray chip0;
    // 8191 records after the 4-byte header fill chip 0's 0x8000 bytes exactly (4 + 8191 × 4 =
    // 32768), so the next records come from chip 1, which has no header and starts at address 0.
    // The moduli keep every field valid, so every record yields a line.
    for (int k = 0; k < 8191; ++k)
        chip0 += punch(1 + k % 28, 1 + k % 12, 2005, k % 24, k % 60, 1 + k % 99);
    const QByteArray chip1 = punch(5, 6, 2007, 10, 11, 42) + punch(6, 6, 2007, 10, 12, 43);
    b.gravar(0, cabecalho);
    b.gravar(4, chip0);
    b.gravar(0, chip1, 1);
    b.dialogo.respostas = {botao::sim};
    const ResultadoColeta r = b.coletar();
    EXPECT_EQ(r.lidos, 8193);
    EXPECT_EQ(r.linhas, 8193);
    const QByteArray saida = lerArquivo(b.saida);
    EXPECT_TRUE(
        saida.endsWith("05/06 2007 10:11 00000000000042  05\r\n06/06 2007 10:12 00000000000043  05\r\n"));
    EXPECT_EQ(lerArquivo(QDir(b.ambiente.pastaDump).filePath(b.dumps().value(0))), chip0 + chip1);
    // Erasing clears the whole of chip 0 and the two records of chip 1.
    EXPECT_EQ(b.memoria(0, 0x8000), QByteArray(0x8000, '\0'));
    EXPECT_EQ(b.memoria(0, 8, 1), QByteArray(8, '\0'));
}

TEST(ColetaZumbel, Limpar) {
    struct Caso {
        const char* regra;
        std::initializer_list<int> selecoes;
        int resposta;
        QStringList mensagens;
        bool apagado;
    };
    const Caso casos[] = {
        {"Sim apaga tudo", {0, 1}, botao::sim, {texto::perguntaLimpar(), texto::cartuchoApagado()}, true},
        {"Nao deixa como estava", {0, 1}, botao::nao, {texto::perguntaLimpar()}, false},
        {"sem chip", {}, botao::sim, {texto::perguntaLimpar(), texto::conecteCartucho()}, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        Bancada b(caso.selecoes);
        const QByteArray dados = cabecalho + punch(3, 1, 2005, 8, 0, 2);
        // With no chip there is no memory to write to or to check.
        if (caso.selecoes.size() > 0) {
            b.gravar(0, dados);
            // Data written far into the second chip shows that the clear reaches every chip, not
            // just the start of the first.
            b.gravar(20000, dados, 1);
        }
        b.dialogo.respostas = {caso.resposta};
        // Sim leads to the full erase, and No stops right after the question. With no chip, the
        // erase reports the missing cartridge and returns false.
        EXPECT_EQ(limparCartucho(*b.io, b.dialogo, b.progresso), caso.apagado);
        EXPECT_EQ(textos(b.dialogo), caso.mensagens);
        if (caso.selecoes.size() > 0) {
            EXPECT_EQ(b.memoria(0, 8), caso.apagado ? QByteArray(8, '\0') : dados);
            EXPECT_EQ(b.memoria(20000, 8, 1), caso.apagado ? QByteArray(8, '\0') : dados);
        }
    }
}
