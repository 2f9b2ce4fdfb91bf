// Writes the seed inputs of every fuzz target into CORPUS/<alvo>/semente-*: the binary ones made by the
// product's own writers and by the device models of sim/, the text ones as the collectors and the
// operators write them. Run by hand when a format changes: fuzz_sementes fuzz/corpus
#include "porta_fuzz.h"

#include "adaptador_usb_dalvex.h"
#include "backup/lzrw1kh.h"
#include "backup/tbackupfile.h"
#include "calc/horariomovel.h"
#include "conversor_registros.h"
#include "core/dialogoroteiro.h"
#include "descriptografia.h"
#include "enlace_serial.h"
#include "enlace_usb.h"
#include "layout.h"
#include "relogio_dalvex.h"
#include "troca_configuracoes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace cronvel;
using namespace cronvel::coletor;

namespace {

// Set by main before any seed is written; semente builds every path from it.
QString g_corpus;

// Creates CORPUS/<alvo> when needed and writes semente-<nome>, truncating an older seed. A failed
// open or short write is only printed; the remaining seeds are still written.
void semente(const char* alvo, const char* nome, const QByteArray& bytes) {
    const QString pasta = QDir(g_corpus).filePath(QString::fromLatin1(alvo));
    QDir().mkpath(pasta);
    QFile f(QDir(pasta).filePath(QStringLiteral("semente-") + QString::fromLatin1(nome)));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::fprintf(stderr, "Falha ao gravar %s\n", qPrintable(f.fileName()));
}

// Appends fim after every line, including the last, so {"a", "b"} gives "a\r\nb\r\n" and an empty
// string adds a bare line break.
QByteArray linhas(std::initializer_list<const char*> texto, const char* fim = "\r\n") {
    QByteArray r;
    for (const char* l : texto)
        r += QByteArray(l) + fim;
    return r;
}

/// A port in front of a device model that keeps every byte the link read from it.
class PortaGravadora : public PortaSerial {
public:
    // Each byte the link sends is handed to the device function, and the reply is queued for
    // reading.
    explicit PortaGravadora(std::function<QByteArray(const QByteArray&)> dispositivo)
        : m_dispositivo(std::move(dispositivo)) {}
    bool abrir(const QString&, qint32) override { return true; }
    void fechar() override {}
    bool enviarByte(quint8 byte) override {
        m_fila += m_dispositivo(QByteArray(1, static_cast<char>(byte)));
        return true;
    }
    qint64 bytesEsperando() override { return m_fila.size(); }
    std::optional<quint8> lerByte(int) override {
        if (m_fila.isEmpty())
            return std::nullopt;
        const char c = m_fila.front();
        m_fila.remove(0, 1);
        // Only bytes the link actually read reach gravado, so any reply left unread stays out of
        // the seed, which resposta_serial and resposta_usb then replay as their stream.
        gravado += c;
        return static_cast<quint8>(c);
    }
    void aguardar(int) override {}

    QByteArray gravado;

private:
    std::function<QByteArray(const QByteArray&)> m_dispositivo;
    QByteArray m_fila;
};

// For each collected-file target, one seed holds lines in the target's layout and another mixes an
// unknown badge, an impossible date, an empty line and non-numeric fields.
void coletados() {
    semente("coletado_dalvex_normal", "duas-linhas",
            linhas({"05/03/2024 07:58 00000000000123 01 0", "05/03/2024 12:00 00000000012345 01 1"}));
    semente("coletado_dalvex_normal", "recusadas",
            linhas({"05/03/2024 07:58 00000000099999 01 0", "31/02/2024 07:58 00000000000123 01 0", "",
                    "06/03/2024 xx:yy 00000000000123 01 0"}));
    // The same line ended with a bare LF instead of CR LF.
    semente("coletado_dalvex_normal", "so-lf", linhas({"05/03/2024 07:58 00000000000123 01 0"}, "\n"));
    semente("coletado_dalvex_padrao", "duas-linhas",
            linhas({"05/03/2024 17:02 00002345000001 01 0", "05/03/2024 07:58 00000000000123 01 1"}));
    semente("coletado_dalvex_padrao", "recusadas",
            linhas({"32/03/2024 17:02 00002345000001 01 0", "", "05/03/24 17:02 00009999000009 01 0"}));
    semente("coletado_zumbel_curto", "duas-linhas", linhas({"28/12 18:01 00000000000123", "02/01 07:30 00000000012345"}));
    semente("coletado_zumbel_curto", "recusadas", linhas({"31/02 18:01 00000000000123", "", "xx/yy 18:01 00000000000001"}));
    semente("coletado_zumbel_longo", "duas-linhas",
            linhas({"05/03/2024 07:58 00000000000123 01 0 01", "05/03/2024 12:00 00000000012345 01 1 01"}));
    semente("coletado_zumbel_longo", "recusadas",
            linhas({"32/03/2024 07:58 00000000000123 01 0 01", "", "05/03/2024 07:58 00000000099999 01 0 01"}));
    semente("tmd", "cabecalho-e-pontos",
            linhas({"020240305075830 01 000000654321", "", "H                         0007", "T ignorada",
                    "C ignorada", "020240305120100 02 000000999999"}));
    semente("tmd", "data-ruim", linhas({"020240305075830 01 000000654321", "020241305075830 01 000000654321"}));
}

void textos() {
    semente("funcionarios", "tres",
            linhas({"ANA                 00123CTPS1001002003004005010220232 RUA A          CIDADE A       "
                    "0100000011 1234-5678   000000123456",
                    "", "BRUNO               12345                              ",
                    "DEBORA              00125                         31/02/2023"}));
    semente("cronvel_ini", "tipico",
            linhas({"; Cronvel", "[CONFIG]", "TIPOIMPORTA=1", "tipozb = 2", "NUMRDX=\"1\"", "Instalador=0",
                    "[CONFIGDX]", "POSMAT=27", "TAMMAT=5", "POSDIA=x", "[KOVRANUVO]", "PORTA=2", "chtec=1",
                    "EMsg='*    CRONVEL   *'", "[CORDENADAS]", "POSNOME=1", "TAMNOM=20", "[DATAS]",
                    "INICIO=01/03/2024", "FIM=31/03/2024"}));
    // Uses LF endings and adds a lowercase section, a repeated section, an empty key and malformed
    // brackets.
    semente("cronvel_ini", "secoes-repetidas", linhas({"[config]", "TIPOIMPORTA=2", "[CONFIG]", "TIPOIMPORTA=1", "=",
                                                       "[", "]x=1", "[CONFIG"}, "\n"));
    semente("conversao", "tres-linhas",
            linhas({"05/03/2007 07:58 00000000000001 01E", "05/03/07 12:00 00000000000002 01S",
                    "06/03/2007 07:30 00000000000003 02E"}));
    semente("conversao", "linha-invalida", linhas({"05/03/2007 07:58 00000000000001 01E", "lixo"}));
    semente("arquivos_troca", "data-hora", linhas({"05/03/24 14:30 01/11/24 00 16/02/25 00"}));

    // Two date ranges: a working week with four times and a weekend with empty times, written out
    // by textoAhm as Latin-1.
    calc::ProgramacaoTurnos grade;
    grade.adicionar(QDate(2024, 3, 4), QDate(2024, 3, 8), true, {"08:00", "12:00", "13:00", "17:00"});
    grade.adicionar(QDate(2024, 3, 9), QDate(2024, 3, 10), false, {"", "", "", ""});
    semente("ahm", "uma-semana", grade.textoAhm().toLatin1());
    // Appends one line with an impossible date, 31/02, after the valid text.
    semente("ahm", "linha-ruim", grade.textoAhm().toLatin1() + "31/02/2024%Sab%1%08:00%12:00%%\r\n");

    HorariosOperacao operacao{};
    HorariosSirene sirene{};
    // Each of the quantidadeHorarios entries gets the same times, with the first field cycling
    // from 0 to 26.
    for (int i = 0; i < quantidadeHorarios; ++i) {
        operacao[i] = {i % 27, 8, 0, 17, 30};
        sirene[i] = {i % 27, 12, i, 10};
    }
    semente("arquivos_troca", "operacao", textoOperacao(operacao).toUtf8());
    semente("arquivos_troca", "sirene", textoSirene(sirene).toUtf8());
}

void layouts() {
    semente("layout", "nove-itens", layout::textoLayout(layout::layoutInicializado(layout::FormaLayout::NoveItens)).toUtf8());
    semente("layout", "sete-itens", layout::textoLayout(layout::layoutInicializado(layout::FormaLayout::SeteItens)).toUtf8());
    // Built with the same permutation, bytes 24 to 26 and number 729 as the key in
    // resposta_serial.cpp; here bytes 10 to 21 are also filled.
    Chave chave;
    const std::array<quint8, 10> permutacao{3, 7, 0, 9, 1, 5, 8, 2, 6, 4};
    std::copy(permutacao.begin(), permutacao.end(), chave.bytes.begin());
    // Bytes 10 to 21 get i % 7 + 1: byte 10 gets 4, byte 13 gets 7 and byte 14 gets 1.
    for (int i = 10; i < 22; ++i)
        chave.bytes[i] = static_cast<quint8>(i % 7 + 1);
    chave.bytes[24] = 2;
    chave.bytes[25] = 9;
    chave.bytes[26] = 12;
    semente("arquivo_chave", "doze-digitos", montarArquivoChave(chave, 729));
    // The second seed changes bytes 24 and 26 and the number passed to montarArquivoChave.
    chave.bytes[26] = 8;
    chave.bytes[24] = 5;
    semente("arquivo_chave", "oito-digitos", montarArquivoChave(chave, 5957));
}

void registros() {
    const QByteArray exemplo = sim::registrosDeExemplo(6);
    // Six sample records followed by one extra byte.
    semente("registros_cartucho", "dump-seis", exemplo + QByteArray(1, '\x07'));
    semente("registros_cartucho", "dump-vazio", QByteArray(1, '\x01'));
    // Card clock reply to command 224: status, echo, count, then day, month, year, hour, minute and
    // badge per record; then a direct-collection record (13 bytes).
    QByteArray vorlen = QByteArray::fromHex("00e00300");
    vorlen += QByteArray::fromHex("00050318073a3930");
    vorlen += QByteArray::fromHex("0000000000000000");
    vorlen += QByteArray::fromHex("001f0218ff3a0100");
    semente("registros_diretos", "tres-batidas", vorlen);
    semente("registros_diretos", "registro-direto", QByteArray::fromHex("0000180305870000000000000123"));
}

// Each serial operation runs against a fresh simulated clock. The seed is the operation byte
// followed by every byte the link read, the framing resposta_serial expects. There a first byte of
// 2 gives operation 2 % 5 = 2, the date and time, with 2 / 5 % 2 = 0, no descrambling, so all
// these seeds replay without it.
void respostas() {
    using Operacao = std::function<void(EnlaceSerial&, ConversorRegistros&, const PastasTroca&)>;
    // The temporary folder and every file written into it are removed when the function returns.
    QTemporaryDir pasta;
    ConfiguracaoConversao configuracao;
    configuracao.arquivoSaida = pasta.filePath(QStringLiteral("saida.txt"));
    configuracao.arquivoLayout = pasta.filePath(QStringLiteral("LayOut Dalvex.ldx"));
    configuracao.pastaDump = pasta.path();
    // The layout must exist before any collection, since the converter reads it from
    // arquivoLayout.
    layout::SalvarLayout(configuracao.arquivoLayout, layout::layoutInicializado(layout::FormaLayout::NoveItens));
    const PastasTroca troca{pasta.path(), pasta.path()};
    const struct {
        const char* nome;
        quint8 operacao;
        Operacao executar;
    } operacoes[] = {
        {"coletar", 0, [](EnlaceSerial& e, ConversorRegistros& c, const PastasTroca&) { e.coletar(c); }},
        {"apagar", 1, [](EnlaceSerial& e, ConversorRegistros&, const PastasTroca&) { e.apagar(); }},
        {"data-hora", 2, [](EnlaceSerial& e, ConversorRegistros&, const PastasTroca& p) { receberDataHora(e, p); }},
        {"operacao", 3, [](EnlaceSerial& e, ConversorRegistros&, const PastasTroca& p) { receberHorariosOperacao(e, p); }},
        {"sirene", 4, [](EnlaceSerial& e, ConversorRegistros&, const PastasTroca& p) { receberHorariosSirene(e, p); }},
    };
    for (const auto& op : operacoes) {
        sim::RelogioDalvex relogio;
        relogio.registros = sim::registrosDeExemplo(5);
        relogio.dataHora = {5, 3, 24, 14, 30, 2, {1, 11, 24, 0, 16, 2, 25, 0}};
        for (int i = 0; i < sim::RelogioDalvex::quantidadeEntradas; ++i) {
            relogio.operacoes[i] = {quint8(i % 27), 8, 0, 17, 30};
            relogio.sirenes[i] = {quint8(i % 27), 12, quint8(i), 10};
        }
        PortaGravadora porta([&relogio](const QByteArray& bytes) {
            QByteArray r;
            for (const sim::RespostaRelogio& resposta : relogio.receber(bytes))
                r += resposta.bytes;
            return r;
        });
        EnlaceSerial enlace(porta, QStringLiteral("sim"), 1, fuzz::textoDaChave);
        // Calls substituirLimiteOcioso(-1), as resposta_serial does, so the recorded exchange
        // matches what the fuzz target replays.
        enlace.substituirLimiteOcioso(-1);
        MostrarSilencioso mostrar;
        ConversorRegistros conversor(configuracao, mostrar);
        op.executar(enlace, conversor, troca);
        semente("resposta_serial", op.nome, QByteArray(1, char(op.operacao)) + porta.gravado);
    }
    {
        sim::RelogioDalvex relogio;
        relogio.falhas[comando::lerRegistros] = sim::Falha::SemCartucho;
        PortaGravadora porta([&relogio](const QByteArray& bytes) {
            QByteArray r;
            for (const sim::RespostaRelogio& resposta : relogio.receber(bytes))
                r += resposta.bytes;
            return r;
        });
        EnlaceSerial enlace(porta, QStringLiteral("sim"), 1, fuzz::textoDaChave);
        enlace.substituirLimiteOcioso(-1);
        MostrarSilencioso mostrar;
        ConversorRegistros conversor(configuracao, mostrar);
        enlace.coletar(conversor);
        semente("resposta_serial", "sem-cartucho", QByteArray(1, '\0') + porta.gravado);
    }

    // Byte 0 collects and 1 erases, matching the parity test in resposta_usb.
    for (const quint8 operacao : {0, 1}) {
        sim::AdaptadorUsbDalvex adaptador(1, 3);
        adaptador.gravarRegistros(0, sim::registrosDeExemplo(4));
        PortaGravadora porta([&adaptador](const QByteArray& bytes) { return adaptador.receber(bytes); });
        TemposUsb tempos;
        // The same zero delays and no-op wait as resposta_usb, so recording does not sleep.
        tempos.antesDeAbrirMs = tempos.depoisDeFecharMs = tempos.aposSondagemMs = 0;
        tempos.antesDeLerMs = tempos.aposBlocoMs = tempos.aposApagarMs = tempos.limiteRecepcaoMs = 0;
        tempos.esperar = [](int) {};
        EnlaceUsb enlace(porta, QStringLiteral("sim"), fuzz::textoDaChave, tempos);
        MostrarSilencioso mostrar;
        ConversorRegistros conversor(configuracao, mostrar);
        if (operacao == 0)
            enlace.coletar(conversor);
        else
            enlace.apagar();
        semente("resposta_usb", operacao == 0 ? "coletar" : "apagar", QByteArray(1, char(operacao)) + porta.gravado);
    }
}

// Two blocks produced by the compressor, one from repetitive text and one from 16 distinct bytes,
// plus plain text that was never compressed, as a raw input for descomprimir.
void arquivos() {
    Lzrw1Kh compressor;
    semente("lzrw1kh", "texto", compressor.comprimir(QByteArray("05/03/2024 07:58 00000000000123 01 0\r\n").repeated(40)));
    semente("lzrw1kh", "armazenado", compressor.comprimir(QByteArray::fromHex("00112233445566778899aabbccddeeff")));
    semente("lzrw1kh", "simples", QByteArray("05/03/2024 07:58"));

    QTemporaryDir pasta;
    QDir(pasta.path()).mkpath(QStringLiteral("dados"));
    const QString dados = pasta.filePath(QStringLiteral("dados"));
    // Two small files for the backup to archive; their contents only need to exist and compress.
    QFile a(QDir(dados).filePath(QStringLiteral("cronvel.db")));
    a.open(QIODevice::WriteOnly);
    a.write(QByteArray("SQLite format 3").repeated(50));
    a.close();
    QFile b(QDir(dados).filePath(QStringLiteral("CRONVEL.INI")));
    b.open(QIODevice::WriteOnly);
    b.write("[CONFIG]\r\nTIPOIMPORTA=0\r\n");
    b.close();
    DialogoRoteiro dialogo;
    TBackupFile backup(dialogo);
    backup.Backup({dados + QStringLiteral("/*.*")}, pasta.filePath(QStringLiteral("copia.001")));
    QFile arquivo(pasta.filePath(QStringLiteral("copia.001")));
    arquivo.open(QIODevice::ReadOnly);
    semente("backup", "dois-arquivos", arquivo.readAll());
    arquivo.close();

    // A second backup with MaxSize 200 and responder(true) set on its dialog; only the file
    // volumes.001 is saved as a seed.
    DialogoRoteiro outro;
    outro.responder(true);
    TBackupFile volumes(outro);
    volumes.MaxSize = 200;
    volumes.Backup({dados + QStringLiteral("/*.*")}, pasta.filePath(QStringLiteral("volumes.001")));
    QFile primeiro(pasta.filePath(QStringLiteral("volumes.001")));
    primeiro.open(QIODevice::ReadOnly);
    semente("backup", "primeiro-volume", primeiro.readAll());
}

} // namespace

// Takes exactly one argument, the corpus folder. It is stored in g_corpus before any seed function
// runs.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s PASTA_DOS_CORPORA\n", argv[0]);
        return 2;
    }
    g_corpus = QString::fromLocal8Bit(argv[1]);
    coletados();
    textos();
    layouts();
    registros();
    respostas();
    arquivos();
    return 0;
}
