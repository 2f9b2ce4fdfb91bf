/*
 * Checks the direct cartridge collection end to end: record decoding, verified writes, collection
 * into PONTOS and ORIGINAIS, erasing, and message texts. BibliotecaFalsa keeps a cartridge in
 * memory behind the model library calls. Tests place punches in its slots with gravar. They then
 * run ColetaDireta through a fixture that supplies a temporary company with two registered
 * employees, a scripted dialog and a fixed clock. Finally they inspect the stored punches, the
 * text file, the listing lines and which slots were zeroed.
 */
#include "clocks/coletadireta.h"
#include "core/fechamento.h"
#include "core/dialogoroteiro.h"
#include "testsupport/empresatemporaria.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

using namespace cronvel;
using namespace cronvel::clocks;

namespace {

/// A cartridge kept in memory behind the model library's six calls. A block is 2975 slots of 11 bytes;
/// a raw record is bytes 2 to 12 of the normalized form, and an all-zero slot ends the block.
class BibliotecaFalsa : public BibliotecaModelo {
public:
    // Every block starts all zero, so every slot reads as empty and a read stops at slot 0 until
    // gravar fills it.
    BibliotecaFalsa() { blocos.assign(blocosCartucho, std::vector<quint8>(registrosPorBloco * 11, 0)); }

    // Every call here returns 0 for success and 1 for failure. The port opens only at address 888
    // and only while portaLivre is set.
    qint32 abrirPorta(qint32 endereco) override { return endereco == 888 && portaLivre ? 0 : 1; }
    qint32 blocoPresente(qint32 bloco) override { return presentes[size_t(bloco)] ? 0 : 1; }
    qint32 escreverByte(qint32 bloco, qint32 indice, quint8 valor) override {
        // Each call made while the counter is positive uses up one busy reply and writes nothing,
        // so a test can set exactly how many busy answers come before a write lands.
        if (ocupadoPorEscrita > 0) {
            --ocupadoPorEscrita;
            return 1;
        }
        // The write on this block reports success but stores nothing, so only reading the byte
        // back can reveal the failure.
        if (bloco == blocoQueFalha)
            return 0; // claims the write but keeps the old byte
        blocos[size_t(bloco)][size_t(indice)] = valor;
        return 0;
    }
    qint32 lerByte(qint32 bloco, qint32 indice, quint8& valor) override {
        valor = blocos[size_t(bloco)][size_t(indice)];
        return 0;
    }
    // `indice` is a slot number, so it is scaled by 11. An all-zero slot returns 1, which ends the
    // block; otherwise the 11 raw bytes fill the front of the record.
    qint32 lerRegistro(qint32 bloco, qint32 indice, RegistroCartucho& registro) override {
        const quint8* slot = &blocos[size_t(bloco)][size_t(indice) * 11];
        if (std::all_of(slot, slot + 11, [](quint8 b) { return b == 0; }))
            return 1;
        std::copy(slot, slot + 11, registro.begin());
        return 0;
    }
    qint32 converterRegistro(RegistroCartucho& registro) override {
        // Moves the 11 raw bytes to the tail of the record and clears the first two bytes. Raw
        // byte 0 (the year) lands at index 2, raw byte 1 (the month) at index 3, and the last
        // badge byte at index 12.
        std::copy_backward(registro.begin(), registro.begin() + 11, registro.end());
        registro[0] = registro[1] = 0;
        return 0;
    }

    /// Puts a punch at slot `indice`: day, month, year (two digits), hour, minute and 14 badge digits.
    void gravar(int bloco, int indice, int dia, int mes, int ano, int hora, int minuto, const char* cracha) {
        quint8* slot = &blocos[size_t(bloco)][size_t(indice) * 11];
        // Bytes 0 and 1 hold the year and month whole; they are not range-checked, so a test can
        // store values the decoder must reject.
        slot[0] = quint8(ano);
        slot[1] = quint8(mes);
        // Day and hour share byte 2 through their low four bits, and their fifth bits go to 0x40
        // and 0x80 of byte 3. For day 16, hour 24, minute 5 this gives byte 2 = 0x80 and byte 3 =
        // 0x05|0x40|0x80 = 0xC5.
        slot[2] = quint8((dia & 0x0F) | ((hora & 0x0F) << 4));
        slot[3] = quint8((minuto & 0x3F) | (dia & 0x10 ? 0x40 : 0) | (hora & 0x10 ? 0x80 : 0));
        // The 14 badge characters become 7 packed decimal bytes, high nibble first, so "…39" ends
        // in 0x39; `cracha` must have at least 14 characters.
        for (int i = 0; i < 7; ++i)
            slot[4 + i] = quint8(((cracha[2 * i] - '0') << 4) | (cracha[2 * i + 1] - '0'));
    }
    // Uses the same all-zero test as lerRegistro, which lets tests confirm that a slot was erased.
    bool slotVazio(int bloco, int indice) const {
        const quint8* slot = &blocos[size_t(bloco)][size_t(indice) * 11];
        return std::all_of(slot, slot + 11, [](quint8 b) { return b == 0; });
    }

    std::vector<std::vector<quint8>> blocos;
    // By default only block 0 is present; tests replace this to decide which blocks the collection
    // visits.
    std::array<bool, blocosCartucho> presentes{true, false, false, false};
    bool portaLivre = true;
    int ocupadoPorEscrita = 0;
    int blocoQueFalha = -1;
};

// Builds a record as the collection receives it, by writing slot 0 of a scratch cartridge, reading
// it and converting it.
RegistroCartucho normalizado(int dia, int mes, int ano, int hora, int minuto, const char* cracha) {
    BibliotecaFalsa b;
    b.gravar(0, 0, dia, mes, ano, hora, minuto, cracha);
    RegistroCartucho r{};
    b.lerRegistro(0, 0, r);
    b.converterRegistro(r);
    return r;
}

/// `r` with byte `indice` replaced, as a damaged cartridge gives it.
RegistroCartucho comByte(RegistroCartucho r, int indice, quint8 valor) {
    r[size_t(indice)] = valor;
    return r;
}

class ColetaDiretaTeste : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(empresa.valido());
        // Registers employees 00123 and 90123, with the same value as user name and document, so
        // their badges decode to valid matrículas.
        for (const char* matricula : {"00123", "90123"})
            ASSERT_TRUE(empresa.banco()
                            ->inserir(QStringLiteral("ARQUIVO"),
                                      {{QStringLiteral("NOM_USER"), QString::fromLatin1(matricula)},
                                       {QStringLiteral("DES_DOCTO"), QString::fromLatin1(matricula)},
                                       {QStringLiteral("ATIVO"), true}})
                            .ok());
    }
    // Returns the stored punches in insertion order as "matrícula ISO-date hour". If the query
    // fails it records a test failure and returns an empty list.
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
    ColetaDireta coleta() {
        // The fixed clock, 2024-03-05 14:30, gives the text file name 03051430.txt (month, day,
        // hour, minute), as the collection test checks.
        return ColetaDireta(empresa.sessao(), dialogo, biblioteca,
                            [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 30)); });
    }

    teste::EmpresaTemporaria empresa;
    DialogoRoteiro dialogo;
    BibliotecaFalsa biblioteca;
};

} // namespace

TEST(RegistroDireto, DecodificaComoOsColetores) {
    const struct {
        const char* regra;
        RegistroCartucho registro;
        // An empty string means decodificarRegistro must return nothing for that record.
        const char* linha; // empty: rejected
    } casos[] = {
        {"ano 7 vira 2007", normalizado(5, 12, 7, 8, 30, "00000000000139"),
         "05/12/2007 08:30 00000000000139"},
        {"ano 10 vira 2010", normalizado(1, 1, 10, 0, 0, "00000000000001"),
         "01/01/2010 00:00 00000000000001"},
        {"dia 16 e hora 24 pelos bits altos", normalizado(16, 3, 24, 24, 5, "12345678901234"),
         "16/03/2024 24:05 12345678901234"},
        {"crachá só de zeros é rejeitado", normalizado(5, 3, 24, 8, 0, "00000000000000"), ""},
        {"dia zero é rejeitado", normalizado(0, 3, 24, 8, 0, "00000000000123"), ""},
        {"minuto 60 como nos coletores", normalizado(5, 3, 24, 8, 60, "00000000000123"),
         "05/03/2024 08:60 00000000000123"},
        {"ano acima de 99 é rejeitado", comByte(normalizado(5, 3, 24, 8, 0, "00000000000123"), 2, 255), ""},
        {"mês zero é rejeitado", comByte(normalizado(5, 3, 24, 8, 0, "00000000000123"), 3, 0), ""},
        {"mês 13 é rejeitado", comByte(normalizado(5, 3, 24, 8, 0, "00000000000123"), 3, 13), ""},
        {"hora 25 é rejeitada", normalizado(5, 3, 24, 25, 0, "00000000000123"), ""},
        {"minuto 61 é rejeitado", normalizado(5, 3, 24, 8, 61, "00000000000123"), ""},
        {"crachá com meio byte acima de 9 é rejeitado",
         comByte(normalizado(5, 3, 24, 8, 0, "00000000000123"), 12, 0x2C), ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        const auto d = decodificarRegistro(c.registro);
        EXPECT_EQ(d ? d->linha() : QString(), QString::fromLatin1(c.linha));
        if (d) {
            // The line is "dd/MM/yyyy hh:mm" plus the 14-digit badge: 10 + 1 + 5 + 1 + 14 = 31
            // characters.
            EXPECT_EQ(d->linha().size(), 31);
        }
    }
    // With mode 0 the expected matrícula is the badge's last five digits. Mode 1 expects a
    // different result from the same layout, so the second argument changes how the digits are
    // taken.
    EXPECT_EQ(matriculaDoCracha(QStringLiteral("00001234000123"), 0), QStringLiteral("00123"));
    EXPECT_EQ(matriculaDoCracha(QStringLiteral("00001234000129"), 1), QStringLiteral("91234"));
}

TEST(RegistroDireto, EscritaVerificadaContaOcupadoNasDuasChamadas) {
    const struct {
        const char* regra;
        int ocupado;
        int blocoQueFalha;
        bool esperado;
    } casos[] = {
        {"livre", 0, -1, true},
        {"ocupado 249 vezes ainda grava", 249, -1, true},
        {"ocupado 250 vezes falha", 250, -1, false},
        {"byte lido diferente falha", 0, 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        BibliotecaFalsa b;
        // The byte starts nonzero, so a write that keeps the old value shows up as a mismatch when
        // it is read back.
        b.blocos[0][7] = 0x55;
        b.ocupadoPorEscrita = c.ocupado;
        b.blocoQueFalha = c.blocoQueFalha;
        // With 249 busy replies the write still succeeds and with 250 it fails, which places the
        // retry limit between the two.
        EXPECT_EQ(escreverVerificando(b, 0, 7, 0), c.esperado);
    }
}

TEST_F(ColetaDiretaTeste, ColetaGravaValidosContaInvalidosEApagaSoOLido) {
    biblioteca.presentes = {true, false, true, false};
    biblioteca.gravar(0, 0, 5, 3, 24, 7, 58, "00000000000123");
    // Badge 77777 decodes but names nobody, so it counts as invalid yet still goes to the text
    // file.
    biblioteca.gravar(0, 1, 5, 3, 24, 8, 1, "00000000077777"); // nobody: invalid
    // An all-zero badge is rejected by the decoder, so it appears in no count and no text line,
    // yet its slot is still erased below.
    biblioteca.gravar(0, 2, 5, 3, 24, 8, 2, "00000000000000"); // no badge: no counter
    biblioteca.gravar(0, 3, 6, 3, 24, 12, 0, "00000000000123");
    // Slot 4 is empty and ends block 0, so this punch is neither read nor erased.
    biblioteca.gravar(0, 5, 7, 3, 24, 12, 0, "00000000000123"); // after the empty slot 4: not read
    // Block 1 is absent and is skipped, so block 2 is the next one read.
    biblioteca.gravar(2, 0, 8, 3, 24, 9, 15, "00000000090123");
    auto c = coleta();
    const auto contagem = c.coletar();
    ASSERT_TRUE(contagem.has_value());
    EXPECT_EQ(contagem->validos, 3);
    EXPECT_EQ(contagem->invalidos, 1);
    // The total is valid plus invalid (3 + 1); the zero-badge slot is not part of it.
    EXPECT_EQ(contagem->total, 4);
    EXPECT_EQ(pontos(),
              (QStringList{"00123 2024-03-05 07:58", "00123 2024-03-06 12:00", "90123 2024-03-08 09:15"}));
    for (int slot : {0, 1, 2, 3})
        EXPECT_TRUE(biblioteca.slotVazio(0, slot)) << slot;
    EXPECT_FALSE(biblioteca.slotVazio(0, 5));
    EXPECT_TRUE(biblioteca.slotVazio(2, 0));
    EXPECT_EQ(c.arquivoTexto(), QDir(empresa.sessao().pastaTemp()).filePath("03051430.txt"));
    QFile texto(c.arquivoTexto());
    ASSERT_TRUE(texto.open(QIODevice::ReadOnly));
    // The text file keeps every decoded line, invalid ones included, in reading order and ends
    // each line with CRLF.
    EXPECT_EQ(texto.readAll(),
              QByteArray("05/03/2024 07:58 00000000000123\r\n05/03/2024 08:01 00000000077777\r\n"
                         "06/03/2024 12:00 00000000000123\r\n08/03/2024 09:15 00000000090123\r\n"));
    EXPECT_EQ(c.lista().linhas().mid(0, 2), (QStringList{"Coleta de dados do cartucho", ""}));
    EXPECT_EQ(c.lista().linhas().mid(6), (QStringList{"Registros válidos: 3", "Registros inválidos: 1",
                                                      "Total de registros coletados: 4"}));
    EXPECT_TRUE(dialogo.erros().isEmpty());
}

TEST_F(ColetaDiretaTeste, PeriodoFechadoGuardaSoNosOriginaisEApagaOCartucho) {
    ASSERT_TRUE(fecharPeriodo(*empresa.banco(), QDate(2024, 3, 5), {"Supervisor", "ana", "estacao1"},
                              QDate(2024, 3, 10)));
    // Period closing covers the punch on the 5th, but the one on the 6th stays open.
    biblioteca.presentes = {true, false, false, false};
    biblioteca.gravar(0, 0, 5, 3, 24, 7, 58, "00000000000123");
    biblioteca.gravar(0, 1, 6, 3, 24, 12, 0, "00000000000123");
    auto c = coleta();
    const auto contagem = c.coletar();
    ASSERT_TRUE(contagem.has_value());
    EXPECT_EQ(contagem->validos, 1);
    EXPECT_EQ(contagem->emPeriodoFechado, 1);
    EXPECT_EQ(pontos(), QStringList{"00123 2024-03-06 12:00"});
    // Both punches reach ORIGINAIS with origin "direta", including the refused one, while PONTOS
    // gets only the open-period one.
    const auto originais =
        empresa.banco()->consulta("ORIGINAIS", "SELECT DIA, HORABATIDA, ORIGEM FROM ORIGINAIS ORDER BY rowid");
    ASSERT_EQ(originais.valor().size(), 2);
    EXPECT_EQ(originais.valor()[0].data("DIA"), QDate(2024, 3, 5));
    EXPECT_EQ(originais.valor()[0].texto("ORIGEM"), "direta");
    // Both are kept, so both are erased.
    EXPECT_TRUE(biblioteca.slotVazio(0, 0));
    EXPECT_TRUE(biblioteca.slotVazio(0, 1));
    EXPECT_TRUE(c.lista().linhas().contains("Registros recusados por período fechado: 1"));
    // The closed-period refusal is reported once as a warning carrying the count and the first
    // refused date.
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Aviso),
              QStringList{mensagemMarcacoesEmPeriodoFechado(1, QDate(2024, 3, 5))});
}

// In each case the collection stops before erasing: a busy port, a missing block 0, or a cartridge
// holding only invalid punches.
TEST_F(ColetaDiretaTeste, CasosQueNaoApagamNada) {
    const struct {
        const char* regra;
        bool portaLivre;
        bool bloco0;
        const char* cracha;
        QStringList informacoes;
    } casos[] = {
        {"porta ocupada", false, true, "00000000000123", {"Erro ao usar a porta LPT."}},
        {"sem cartucho",
         true,
         false,
         "00000000000123",
         {"Conecte o cartucho ao computador e tente novamente.", "Não há registros no cartucho."}},
        {"só inválidos", true, true, "00000000077777", {"Não há registros no cartucho."}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        BibliotecaFalsa b;
        b.portaLivre = caso.portaLivre;
        b.presentes[0] = caso.bloco0;
        b.gravar(0, 0, 5, 3, 24, 7, 58, caso.cracha);
        DialogoRoteiro d;
        // Built without a clock function, unlike coleta(), since these cases never reach the text
        // file.
        ColetaDireta c(empresa.sessao(), d, b);
        c.coletar();
        EXPECT_EQ(d.textos(DialogoRoteiro::Tipo::Informacao), caso.informacoes);
        EXPECT_FALSE(b.slotVazio(0, 0));
        EXPECT_TRUE(pontos().isEmpty());
    }
}

TEST_F(ColetaDiretaTeste, ApagarPerguntaEAvisaBlocosComFalha) {
    biblioteca.presentes = {true, true, false, false};
    biblioteca.gravar(0, 0, 5, 3, 24, 7, 58, "00000000000123");
    biblioteca.gravar(1, 0, 5, 3, 24, 7, 58, "00000000000123");
    biblioteca.blocoQueFalha = 1;
    auto c = coleta();
    // The scripted answer must be queued before apagar asks; "no" leaves the cartridge untouched.
    dialogo.responder(false);
    c.apagar();
    EXPECT_FALSE(biblioteca.slotVazio(0, 0));
    dialogo.responder(true);
    // The second call is answered "yes", so block 0 is cleared while block 1 keeps its byte and
    // fails the read-back.
    c.apagar();
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Pergunta),
              (QStringList{"Deseja apagar todos os registros do cartucho?",
                           "Deseja apagar todos os registros do cartucho?"}));
    EXPECT_TRUE(biblioteca.slotVazio(0, 0));
    EXPECT_FALSE(biblioteca.slotVazio(1, 0));
    // The failed block is numbered from 1 in the warning, so block index 1 is reported as "2".
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Aviso),
              QStringList{"Erro ao escrever dados do(s) bloco(s): 2."});
    EXPECT_EQ(c.lista().linhas(), QStringList{"Apagar dados do cartucho"});
}

TEST(BibliotecaModelo, MensagemDaBibliotecaAusente) {
    EXPECT_EQ(mensagemBibliotecaAusente(QStringLiteral("Zumbel.Dll")),
              QStringLiteral("A biblioteca Zumbel.Dll não está disponível neste computador. "
                             "Use os programas coletores para comunicar com o cartucho."));
}
