/*
 * Checks three collector inputs: the language files, the command line, and the folders for a
 * serial collection. Language files are read as CRLF lines of key=value. A missing key returns the
 * key itself, which is how absent texts are detected. The command line is read one character per
 * argument, and keeps whatever it could parse even when the argument count is wrong. The folder
 * choice depends on whether the program runs privileged.
 */
#include "comando_dalvex.h"
#include "idioma.h"
#include "troca_configuracoes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cronvel::coletor;

namespace {

// Every key the collector asks its language files for.
const char* const chavesDoColetor[] = {
    "VERIFICANDO PARAMETROS", "QUANTIDADE DE PARAMETROS INVALIDA", "INDICANDO PORTA LPT", "PORTA LPT INVALIDA",
    "COLETANDO", "APAGANDO MEMORIA", "REMOVENDO CARTUCHO", "ENVIANDO DATA/HORA", "RECEBENDO DATA/HORA",
    "ENVIANDO HORARIO DE OPERACAO", "RECEBENDO HORARIOS DE OPERACAO", "ENVIANDO HORARIOS DE SIRENE",
    "RECEBENDO HORARIOS DE SIRENE...", "OPERACAO INVALIDA", "NÃO CONECTADO", "ERRO_NAO_ABRIU_SERIAL",
    "ERRO_CABECALHO", "ERRO_CHECKSUM_INVALIDO", "ERRO_COMANDO", "ERRO_TAMANHO_PACOTE", "ERRO_SEM_CARTUCHO",
    "ERRO_SEM_REGISTROS", "ERRO_COLETA", "ERRO_NAO_ABRIU_USB", "ERRO_CARTUCHO_SEM_RESPOSTA", "ERRO_GRAVA_BYTE",
    "ERRO_STATUS", "ERRO_NO_CHIP_USB_FOUND", "ERRO_DADOS_INCOMPLETOS", "ERRO_ARQUIVO_INVALIDO",
    "ERRO_ENLACE_INDISPONIVEL", "ERRO_REMOVER_CARTUCHO", "ERRO_PORTA_PARALELA", "FALHA_BLOCO_ENDERECO",
};

TEST(Idioma, ArquivosTrazemTodasAsChaves) {
    for (const char* arquivo : {arquivoPortugues, arquivoEspanhol}) {
        Idioma idioma;
        // Both files are loaded from the folder named by CRONVEL_IDIOMAS. Loading must succeed
        // before any key is looked up.
        ASSERT_TRUE(idioma.LanguageActive(QStringLiteral(CRONVEL_IDIOMAS "/") + arquivo)) << arquivo;
        QStringList chaves;
        for (const char* chave : chavesDoColetor)
            chaves << QString::fromUtf8(chave);
        for (const QString& chave : chavesConjuntosDias())
            chaves << chave;
        for (const QString& chave : chaves) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(arquivo), chave).toStdString());
            // ReturnString returns the key unchanged when there is no text, so an equal result
            // means the key is missing.
            EXPECT_NE(idioma.ReturnString(chave), chave) << "the key has no text";
        }
        // Index 0 of LanguageInfo is the file's description, taken from its _DESCRICAO line.
        EXPECT_FALSE(Idioma::LanguageInfo(idioma.arquivoAtivo(), 0).isEmpty());
    }
}

TEST(Idioma, FormatoDoArquivo) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("teste.klg");
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Holds a # comment, a description, a plain pair, a line without '=' and a value that itself
    // contains '='.
    f.write("# comentario\r\n_DESCRICAO=Teste\r\nCOLETANDO=Coletando agora\r\nsem igual\r\nA=B=C\r\n");
    f.close();
    Idioma idioma;
    ASSERT_TRUE(idioma.LanguageActive(caminho));
    EXPECT_EQ(idioma.ReturnString("COLETANDO"), QStringLiteral("Coletando agora"));
    // Splitting happens at the first '=' only, so A=B=C gives key A and value B=C.
    EXPECT_EQ(idioma.ReturnString("A"), QStringLiteral("B=C"));
    EXPECT_EQ(idioma.ReturnString("FALTANTE"), QStringLiteral("FALTANTE"));
    EXPECT_EQ(Idioma::LanguageInfo(caminho, 0), QStringLiteral("Teste"));
    EXPECT_FALSE(idioma.LanguageActive(pasta.filePath("nao_existe.klg")));
    EXPECT_EQ(idioma.arquivoAtivo(), caminho) << "a missing file leaves the texts as they were";
}

// Six arguments give operation, link, ignored third field, language, clock number and port name.
// Only the first character of the first, second and fourth counts: "4xyz" selects EnviarDataHora,
// "1abc" Paralela888 and "1es" Spanish. A clock that is not a number becomes 1; with fewer than
// six arguments the port is empty. A count of one or seven is invalid, but every field still
// parses; an operation of 0 or X is invalid.
TEST(LinhaDeComando, Argumentos) {
    struct Caso {
        const char* regra;
        QStringList args;
        bool valida;
        Operacao operacao;
        Enlace enlace;
        int relogio;
        QString porta;
        bool espanhol;
    } casos[] = {
        {"coleta serial do relogio 7", {"1", "4", "0", "0", "7", "COM3"}, true, Operacao::Coletar, Enlace::Serial, 7,
         "COM3", false},
        {"so o primeiro caractere conta", {"4xyz", "1abc", "none", "1es"}, true, Operacao::EnviarDataHora,
         Enlace::Paralela888, 1, "", true},
        {"relogio nao numerico vale 1", {"2", "4", "0", "0", "x"}, true, Operacao::Apagar, Enlace::Serial, 1, "",
         false},
        {"um argumento", {"1"}, false, Operacao::Coletar, Enlace::Invalido, 1, "", false},
        {"sete argumentos", {"1", "4", "0", "0", "1", "COM1", "extra"}, false, Operacao::Coletar, Enlace::Serial, 1,
         "COM1", false},
        {"operacao e enlace desconhecidos", {"X", "7"}, true, Operacao::Invalida, Enlace::Invalido, 1, "", false},
        {"operacao zero", {"0", "4"}, true, Operacao::Invalida, Enlace::Serial, 1, "", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        const LinhaDeComando linha(caso.args);
        EXPECT_EQ(linha.quantidadeValida(), caso.valida);
        EXPECT_EQ(linha.operacao(), caso.operacao);
        EXPECT_EQ(linha.enlace(), caso.enlace);
        EXPECT_EQ(linha.numeroRelogio(), caso.relogio);
        EXPECT_EQ(linha.nomePorta(), caso.porta);
        EXPECT_EQ(linha.espanhol(), caso.espanhol);
    }
}

TEST(Pastas, ArquivosDaColetaSerial) {
    PastasDalvex pastas{"/prog", "/docs/Dalvex", "/nao/gravavel/MDalvex", true};
    // Privileged: output, layout and dumps all go to the program folder, and the output name
    // starts with a capital R.
    const ConfiguracaoDalvex configuracao = ConfiguracaoDalvex::padrao(pastas.pastaTrabalho);
    const ConfiguracaoConversao privilegiado = configuracaoColetaSerial(pastas, configuracao, false);
    EXPECT_EQ(privilegiado.arquivoSaida, QStringLiteral("/prog/RegistrosDX.txt"));
    EXPECT_EQ(privilegiado.arquivoLayout, QStringLiteral("/prog/LayOut Dalvex.ldx"));
    EXPECT_EQ(privilegiado.pastaDump, QStringLiteral("/prog"));

    QTemporaryDir docs;
    // Unprivileged: the output goes, lowercase, into the MDalvex folder, which gets created, and
    // dumps go to the work folder. The program folder points at the language-file folder.
    pastas.privilegiado = false;
    pastas.pastaMDalvex = docs.filePath("MDalvex");
    pastas.pastaPrograma = QStringLiteral(CRONVEL_IDIOMAS);
    const ConfiguracaoConversao usuario = configuracaoColetaSerial(pastas, configuracao, false);
    EXPECT_EQ(usuario.arquivoSaida, docs.filePath("MDalvex/registrosDX.txt"));
    EXPECT_EQ(usuario.pastaDump, QStringLiteral("/docs/Dalvex"));
    EXPECT_TRUE(QDir(pastas.pastaMDalvex).exists());
}

} // namespace
