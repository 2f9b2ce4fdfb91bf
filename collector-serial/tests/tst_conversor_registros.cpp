/*
 * Tests how the converter turns raw 11-byte punches into layout-formatted lines appended to the
 * output file, keeps raw images as .brx dumps and converts them back, and decodes scrambled badges
 * with a key file. Each test builds a ConversorRegistros over the fixture's temporary paths and
 * checks the output text together with the notices captured by MostrarGravado. FiltrarRegistros
 * has to run first, since ConverterLista converts only the list that filtering left.
 */
#include "conversor_registros.h"
#include "descriptografia.h"
#include "qstring_gtest.h"
#include "registro_bruto.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cronvel::coletor;
using namespace cronvel::layout;

namespace {

class ConversorTeste : public testing::Test {
protected:
    // All paths sit in the temporary folder; tests that need another layout overwrite the saved
    // nine-item one.
    void SetUp() override {
        configuracao.arquivoSaida = pasta.filePath("RegistrosDX.txt");
        configuracao.arquivoLayout = pasta.filePath("LayOut Dalvex.ldx");
        configuracao.pastaDump = pasta.filePath("BRX");
        ASSERT_TRUE(
            SalvarLayout(configuracao.arquivoLayout, layoutInicializado(FormaLayout::NoveItens)).ok());
    }

    // Filters, then converts, on a fresh converter. The clock number ends each line as two digits,
    // so the default 1 gives "01E" and 123 gives "23E".
    bool converter(const QByteArray& imagem, int relogio = 1) {
        ConversorRegistros conversor(configuracao, mostrar);
        conversor.FiltrarRegistros(imagem);
        return conversor.ConverterLista(relogio);
    }

    // A missing file reads as an empty string, so a test can expect "" when there is no output.
    static QString ler(const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    static QByteArray lerBytes(const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // On failure the ASSERT leaves only this helper, not the calling test.
    static void escrever(const QString& caminho, const QByteArray& conteudo) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }

    QStringList textosDosAvisos() const {
        QStringList textos;
        for (const MostrarGravado::Aviso& aviso : mostrar.avisos)
            textos << aviso.texto;
        return textos;
    }

    QTemporaryDir pasta;
    ConfiguracaoConversao configuracao;
    MostrarGravado mostrar;
};

// The earlier line stays, so output is appended. Day 16 needs the day's high bit, hour 24 is kept
// as 24, the exit flag gives S, and the five trailing zero bytes yield no line.
TEST_F(ConversorTeste, registrosViramLinhasAcrescentadasNaSaida) {
    escrever(configuracao.arquivoSaida, "linha anterior\r\n");
    const QByteArray imagem = registroBruto(7, 12, 5, 8, 30, false) +
                              registroBruto(10, 1, 16, 24, 0, true, "12345678901234") + QByteArray(5, '\0');
    EXPECT_TRUE(converter(imagem, 123));
    EXPECT_EQ(ler(configuracao.arquivoSaida), "linha anterior\r\n"
                                              "05/12/2007 08:30 00000000000139 23E\r\n"
                                              "16/01/2010 24:00 12345678901234 23S\r\n");
    EXPECT_TRUE(mostrar.avisos.isEmpty());
}

// Minute 60 and day 0 are dropped, the valid record counts, and the 10 trailing bytes make no
// record, giving 1. Filtering an empty image returns 0 and leaves the list empty.
TEST_F(ConversorTeste, filtroDescartaRegistrosForaDoFormato) {
    ConversorRegistros conversor(configuracao, mostrar);
    const QByteArray imagem = registroBruto(7, 12, 5, 8, 60, false) + registroBruto(7, 12, 0, 8, 30, false) +
                              registroBruto(7, 12, 5, 8, 30, false) + QByteArray(10, '\x11');
    EXPECT_EQ(conversor.FiltrarRegistros(imagem), 1);
    EXPECT_EQ(conversor.FiltrarRegistros(QByteArray()), 0);
    EXPECT_TRUE(conversor.listaRegistros().empty());
}

// Removing the day item must not leave a leading blank in the line.
TEST_F(ConversorTeste, linhaSemBrancosNasPontas) {
    Layout semDia = layoutInicializado(FormaLayout::NoveItens);
    semDia.itens[Dia].posicao = 0;
    ASSERT_TRUE(SalvarLayout(configuracao.arquivoLayout, semDia).ok());
    EXPECT_TRUE(converter(registroBruto(7, 12, 5, 8, 30, false)));
    EXPECT_EQ(ler(configuracao.arquivoSaida), "12/2007 08:30 00000000000139 01E\r\n");
}

// A zero badge is skipped with a notice while the next record is still written; a run whose only
// record is refused still returns true.
TEST_F(ConversorTeste, matriculaZeradaEPuladaComAviso) {
    const QByteArray imagem =
        registroBruto(7, 12, 5, 8, 30, false, "00000000000000") + registroBruto(7, 12, 6, 9, 0, false);
    EXPECT_TRUE(converter(imagem));
    EXPECT_EQ(textosDosAvisos(), QStringList{"Registro INVÁLIDO!"});
    EXPECT_EQ(ler(configuracao.arquivoSaida), "06/12/2007 09:00 00000000000139 01E\r\n");

    mostrar.avisos.clear();
    EXPECT_TRUE(converter(registroBruto(7, 12, 5, 8, 30, false, "00000000000000")))
        << "registro recusado conta como processado";
}

// Hour 25 fails to unpack. The notice appears and the third record is not written either, so
// conversion stops at that record; with no record processed the result is false.
TEST_F(ConversorTeste, registroQueNaoDesempacotaParaALista) {
    const QByteArray imagem = registroBruto(7, 12, 5, 8, 30, false) + registroBruto(7, 12, 5, 25, 30, false) +
                              registroBruto(7, 12, 6, 9, 0, false);
    EXPECT_TRUE(converter(imagem));
    EXPECT_EQ(textosDosAvisos(), QStringList{"Falha ao converter"});
    EXPECT_EQ(ler(configuracao.arquivoSaida), "05/12/2007 08:30 00000000000139 01E\r\n");

    mostrar.avisos.clear();
    EXPECT_FALSE(converter(registroBruto(7, 12, 5, 25, 30, false))) << "nenhum registro processado";
    EXPECT_FALSE(converter(QByteArray()));
}

// A missing layout names its path in the notice. An unreadable layout gives one notice for two
// records and creates no output file.
TEST_F(ConversorTeste, layoutAusenteOuInvalidoNaoGravaNada) {
    const QString valido = configuracao.arquivoLayout;
    configuracao.arquivoLayout = pasta.filePath("nao-existe.ldx");
    EXPECT_FALSE(converter(registroBruto(7, 12, 5, 8, 30, false)));
    EXPECT_EQ(textosDosAvisos(), QStringList{"Arquivo não existe: " + configuracao.arquivoLayout});

    mostrar.avisos.clear();
    configuracao.arquivoLayout = valido;
    escrever(valido, "[Dia]=12\r\n");
    EXPECT_FALSE(converter(registroBruto(7, 12, 5, 8, 30, false) + registroBruto(7, 12, 6, 9, 0, false)));
    ASSERT_EQ(mostrar.avisos.size(), 1);
    EXPECT_TRUE(mostrar.avisos[0].texto.startsWith("Arquivo de Lay Out inválido"));
    EXPECT_FALSE(QFile::exists(configuracao.arquivoSaida));
}

// The output path lies under a regular file, so each record gets its own unavailable notice, two
// here, yet the run returns true.
TEST_F(ConversorTeste, saidaIndisponivelPerdeALinhaESegue) {
    escrever(pasta.filePath("arquivo"), "x");
    configuracao.arquivoSaida = pasta.filePath("arquivo/RegistrosDX.txt");
    EXPECT_TRUE(converter(registroBruto(7, 12, 5, 8, 30, false) + registroBruto(7, 12, 6, 9, 0, false)));
    const QString aviso = "O Arquivo " + configuracao.arquivoSaida +
                          " está indisponível\nOu você não tem permissão para gravar neste diretório";
    EXPECT_EQ(textosDosAvisos(), (QStringList{aviso, aviso}));
}

// Missing parent folders of the output are created.
TEST_F(ConversorTeste, pastaDaSaidaECriada) {
    configuracao.arquivoSaida = pasta.filePath("MDalvex/novo/RegistrosDX.txt");
    EXPECT_TRUE(converter(registroBruto(7, 12, 5, 8, 30, false)));
    EXPECT_EQ(ler(configuracao.arquivoSaida), "05/12/2007 08:30 00000000000139 01E\r\n");
}

// Dumps are named from the clock time, and a second dump in the same second gets "-2". The first
// keeps one record plus clock byte 7. The second asks for 5 records from a 2-record image and
// keeps all 22 bytes, and clock 263 is stored as its low byte, 0x07.
TEST_F(ConversorTeste, dumpGuardaOsRegistrosEORelogio) {
    ConversorRegistros conversor(configuracao, mostrar);
    conversor.definirRelogio([] { return QDateTime(QDate(2007, 12, 5), QTime(8, 30, 7)); });
    const QByteArray imagem = registroBruto(7, 12, 5, 8, 30, false) + registroBruto(7, 12, 6, 9, 0, false);
    ASSERT_TRUE(conversor.GravarDump(imagem, 1, 7));
    ASSERT_TRUE(conversor.GravarDump(imagem, 5, 263));
    const QString primeiro = configuracao.pastaDump + "/20071205083007.brx";
    const QString segundo = configuracao.pastaDump + "/20071205083007-2.brx";
    EXPECT_EQ(QString::fromLatin1(lerBytes(primeiro)), QString::fromLatin1(imagem.left(11) + '\x07'));
    EXPECT_EQ(QString::fromLatin1(lerBytes(segundo)), QString::fromLatin1(imagem + '\x07'))
        << "quantidade maior que a imagem fica na imagem; relogio em um byte";
}

// A dump folder under a regular file cannot be made, so the result is false with one notice.
TEST_F(ConversorTeste, dumpEmPastaImpossivelAvisa) {
    escrever(pasta.filePath("arquivo"), "x");
    configuracao.pastaDump = pasta.filePath("arquivo/BRX");
    ConversorRegistros conversor(configuracao, mostrar);
    EXPECT_FALSE(conversor.GravarDump(registroBruto(7, 12, 5, 8, 30, false), 1, 1));
    ASSERT_EQ(mostrar.avisos.size(), 1);
    EXPECT_TRUE(mostrar.avisos[0].texto.startsWith("Não foi possível gravar o arquivo de dados brutos"));
}

// A dump is records followed by one clock byte. 12 bytes make one record with clock 5, shown as
// "05E"; 11 bytes or none are refused with a notice; a lone clock byte yields no record, no notice
// and false.
TEST_F(ConversorTeste, conversaoDeDump) {
    struct Caso {
        const char* regra;
        QByteArray conteudo;
        bool sucesso;
        const char* aviso;
        QByteArray saida;
    };
    const Caso casos[] = {
        {"12 bytes: um registro", registroBruto(7, 12, 5, 8, 30, false) + '\x05', true, nullptr,
         "05/12/2007 08:30 00000000000139 05E\r\n"},
        {"11 bytes: nada", registroBruto(7, 12, 5, 8, 30, false), false,
         "Dados inválidos ou insuficientes no arquivo BRX", ""},
        {"vazio: nada", QByteArray(), false, "Dados inválidos ou insuficientes no arquivo BRX", ""},
        {"so o relogio: nenhum registro", QByteArray(1, '\x05'), false, nullptr, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        QFile::remove(configuracao.arquivoSaida);
        mostrar.avisos.clear();
        const QString dump = pasta.filePath("20071205083007.brx");
        escrever(dump, c.conteudo);
        ConversorRegistros conversor(configuracao, mostrar);
        EXPECT_EQ(conversor.converterDump(dump), c.sucesso);
        EXPECT_EQ(textosDosAvisos(), c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList{});
        EXPECT_EQ(ler(configuracao.arquivoSaida), QString::fromLatin1(c.saida));
    }
}

// A dump that cannot be read reports this notice, not the BRX one.
TEST_F(ConversorTeste, dumpAusente) {
    ConversorRegistros conversor(configuracao, mostrar);
    EXPECT_FALSE(conversor.converterDump(pasta.filePath("nao-existe.brx")));
    EXPECT_EQ(textosDosAvisos(), QStringList{"Falha ao gerar arquivo de saída"});
}

// Scrambles a 14-digit plain badge with the key and packs it into a fixed entry record dated
// 05/12/2007 08:30; texto keeps a terminating zero for registroBruto.
QByteArray registroEmbaralhado(const Chave& chave, const char* clara) {
    Digitos digitos{};
    for (int i = 0; i < 14; ++i)
        digitos[i] = clara[i] - '0';
    const Digitos embaralhados = criptografar(chave, digitos);
    char texto[15] = {};
    for (int i = 0; i < 14; ++i)
        texto[i] = static_cast<char>('0' + embaralhados[i]);
    return registroBruto(7, 12, 5, 8, 30, false, texto);
}

// A badge whose check digits do not match under `chave`.
const char* matriculaQueNaoConfere(const Chave& chave) {
    for (const char* candidata : {"99999999999999", "11111111111111", "12121212121212", "98989898989898"}) {
        Digitos d{};
        for (int i = 0; i < 14; ++i)
            d[i] = candidata[i] - '0';
        if (!descriptografar(chave, d))
            return candidata;
    }
    ADD_FAILURE() << "todas as candidatas conferem";
    return "99999999999999";
}

// For both generated key files, the scrambled badge must come out as its plain digits and the
// refused badge must be written unchanged, in input order.
TEST_F(ConversorTeste, descriptografiaComArquivoDeChaveGerado) {
    struct Caso {
        const char* arquivo;
        const char* clara;
    };
    for (const Caso& c :
         {Caso{CRONVEL_CHAVE_TESTE_12, "00123456789012"}, Caso{CRONVEL_CHAVE_TESTE_8, "00000012345678"}}) {
        SCOPED_TRACE(c.arquivo);
        QFile::remove(configuracao.arquivoSaida);
        const ResultadoChave chave = lerArquivoChave(c.arquivo, false);
        ASSERT_TRUE(chave.chave.has_value()) << chave.erro.toStdString();
        configuracao.descriptografia = true;
        configuracao.arquivoT = c.arquivo;
        const QByteArray embaralhado = registroEmbaralhado(*chave.chave, c.clara);
        const char* recusada = matriculaQueNaoConfere(*chave.chave);
        const QByteArray semVerificacao = registroBruto(7, 12, 6, 9, 0, false, recusada);
        EXPECT_TRUE(converter(embaralhado + semVerificacao));
        const QString esperado = "05/12/2007 08:30 " + QString(c.clara) + " 01E\r\n" + "06/12/2007 09:00 " +
                                 QString(recusada) + " 01E\r\n";
        EXPECT_EQ(ler(configuracao.arquivoSaida), esperado);
    }
}

// With decryption on and no key file, the notice is in Spanish and names the path, nothing is
// written, and the result is false.
TEST_F(ConversorTeste, arquivoDeChaveAusenteNaoGravaNada) {
    configuracao.descriptografia = true;
    configuracao.arquivoT = pasta.filePath("chave.bin");
    configuracao.textosEmEspanhol = true;
    EXPECT_FALSE(converter(registroBruto(7, 12, 5, 8, 30, false)));
    EXPECT_EQ(textosDosAvisos(),
              QStringList{"Archivo de criptografia no encuentrado:\n" + configuracao.arquivoT});
    EXPECT_FALSE(QFile::exists(configuracao.arquivoSaida));
}

} // namespace
