/*
 * Tests how the program folder is chosen and where installed files are found. Caminhos::resolver
 * receives the --home value, the ini path, the executable folder, whether the program is
 * installed, and the path of the machine configuration. The cases expect this order: the option,
 * then CRONVEL_HOME, then PASTA from the machine configuration (installed only), and otherwise
 * XDG_DATA_HOME/cronvel or ~/.local/share/cronvel when installed, or the executable folder in a
 * build tree. VariavelDeAmbiente changes environment variables for one case at a time.
 */
#include "core/instalacao.h"
#include "core/pastaprograma.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace cronvel;
using Origem = Caminhos::Origem;

namespace {

/// Sets an environment variable for the life of the object (std::nullopt: unset), then puts it back.
class VariavelDeAmbiente {
public:
    // The old value and whether the variable was set are saved before it is changed, so the
    // destructor can tell "unset" apart from "set to empty".
    VariavelDeAmbiente(const char* nome, const std::optional<QByteArray>& valor)
        : m_nome(nome), m_antes(qgetenv(nome)), m_tinha(qEnvironmentVariableIsSet(nome)) {
        if (valor)
            qputenv(nome, *valor);
        else
            qunsetenv(nome);
    }
    ~VariavelDeAmbiente() {
        if (m_tinha)
            qputenv(m_nome, m_antes);
        else
            qunsetenv(m_nome);
    }

private:
    const char* m_nome;
    QByteArray m_antes;
    bool m_tinha;
};

// Missing parent folders are created first, and the file is closed when f goes out of scope. A
// failed open ends only this helper, not the calling test.
void escrever(const QString& caminho, const QByteArray& texto) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

} // namespace

// An empty CRONVEL_HOME or --home counts as absent. An empty or relative XDG_DATA_HOME falls back
// to ~/.local/share, and a commented PASTA line is ignored. criadaNaPrimeiraExecucao must be true
// exactly when the user folder was chosen.
TEST(PastaPrograma, OrdemDeEscolhaDaPasta) {
    QTemporaryDir dir;
    const QString conf = dir.filePath("etc/cronvel.conf");
    const QString confComentada = dir.filePath("etc/comentada.conf");
    escrever(conf, "# pasta comum\nPASTA=/srv/cronvel\n");
    escrever(confComentada, "# PASTA=/srv/cronvel\n");
    const QString exe = dir.filePath("build/bin");
    const struct {
        const char* regra;
        const char* home;
        std::optional<QByteArray> cronvelHome;
        std::optional<QByteArray> xdgDataHome;
        bool instalado;
        QString configuracao;
        QString pasta;
        Origem origem;
    } casos[] = {
        {"--home antes de tudo", "/opcao", "/ambiente", "/dados", true, conf, "/opcao", Origem::Opcao},
        {"CRONVEL_HOME antes da configuração da máquina", "", "/ambiente", "/dados", true, conf, "/ambiente",
         Origem::Ambiente},
        {"instalado: a pasta comum de /etc", "", std::nullopt, "/dados", true, conf, "/srv/cronvel",
         Origem::ConfiguracaoSistema},
        {"instalado, configuração comentada: a pasta do usuário", "", std::nullopt, "/dados", true, confComentada,
         "/dados/cronvel", Origem::PastaDoUsuario},
        {"instalado, sem configuração: a pasta do usuário", "", std::nullopt, "/dados", true,
         dir.filePath("etc/nao-existe.conf"), "/dados/cronvel", Origem::PastaDoUsuario},
        {"XDG_DATA_HOME vazio: ~/.local/share", "", "", "", true, confComentada,
         QDir::homePath() + "/.local/share/cronvel", Origem::PastaDoUsuario},
        {"XDG_DATA_HOME relativo não vale", "", std::nullopt, "relativa", true, confComentada,
         QDir::homePath() + "/.local/share/cronvel", Origem::PastaDoUsuario},
        {"árvore de compilação: a pasta do executável, /etc não conta", "", std::nullopt, "/dados", false, conf, exe,
         Origem::PastaDoExecutavel},
        {"árvore de compilação: CRONVEL_HOME continua valendo", "", "/ambiente", "/dados", false, conf, "/ambiente",
         Origem::Ambiente},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        VariavelDeAmbiente home("CRONVEL_HOME", caso.cronvelHome);
        VariavelDeAmbiente dados("XDG_DATA_HOME", caso.xdgDataHome);
        const Caminhos c = Caminhos::resolver(caso.home, "/x/CRONVEL.INI", exe, caso.instalado, caso.configuracao);
        EXPECT_EQ(c.pastaPrograma, caso.pasta);
        EXPECT_EQ(c.origem, caso.origem);
        EXPECT_EQ(c.criadaNaPrimeiraExecucao(), caso.origem == Origem::PastaDoUsuario);
        EXPECT_EQ(c.arquivoIni, "/x/CRONVEL.INI");
    }
}

// An executable counts as installed when it sits under /usr, /opt or /usr/local, or when its
// folder cannot be written. Prefixes match whole path components, so "/usrx/bin" does not count,
// and ".." is resolved, so "/usr/../home/ana/bin" does not count either.
TEST(PastaPrograma, ExecutavelInstalado) {
    const struct {
        const char* pasta;
        bool gravavel;
        bool instalado;
    } casos[] = {
        {"/usr/bin", true, true},             // root writes anywhere: the place still tells
        {"/opt/cronvel/bin", true, true},
        {"/usr/local/bin", true, true},
        {"/home/ana/cronvel/build/bin", true, false},
        {"/home/ana/cronvel/build/bin", false, true}, // a folder the user cannot write
        {"/usrx/bin", true, false},
        {"/usr/../home/ana/bin", true, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.pasta);
        EXPECT_EQ(instalacao::executavelInstalado(caso.pasta, caso.gravavel), caso.instalado);
    }
}

// The PASTA key is matched without regard to case, and the value is trimmed of spaces and CR. The
// last PASTA line wins. Lines starting with # or ; and other keys are ignored, and an empty value
// gives an empty folder.
TEST(PastaPrograma, PastaDaConfiguracaoDaMaquina) {
    const struct {
        const char* texto;
        const char* pasta;
    } casos[] = {
        {"# PASTA=/srv/cronvel\n", ""},
        {"; PASTA=/srv/cronvel\n", ""},
        {"PASTA=/srv/cronvel\n", "/srv/cronvel"},
        {"  pasta = /srv/pasta com espaço  \r\n", "/srv/pasta com espaço"},
        {"PASTA=/a\nPASTA=/b\n", "/b"},
        {"PASTAS=/a\nOUTRA=/b\n", ""},
        {"PASTA=\n", ""},
        {"", ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        EXPECT_EQ(instalacao::pastaDaConfiguracao(QString::fromUtf8(caso.texto)), QString::fromUtf8(caso.pasta));
    }
}

// A folder named bin with share/cronvel beside it uses that folder for program files. The guide
// comes from docs/ beside the executable when it exists there, and otherwise from
// share/doc/cronvel.
TEST(PastaPrograma, ArquivosInstaladosAoLadoOuEmShare) {
    QTemporaryDir dir;
    const QString prefixo = dir.filePath("usr");
    const QString bin = prefixo + "/bin";
    const QString share = prefixo + "/share/cronvel";
    const QString guiaInstalado = prefixo + "/share/doc/cronvel/guia-do-operador.md";
    ASSERT_TRUE(QDir().mkpath(bin));
    // A build tree: everything beside the executable.
    EXPECT_EQ(instalacao::pastaArquivosDoPrograma(bin), bin);
    EXPECT_EQ(instalacao::arquivoGuiaDoOperador(bin), bin + "/docs/guia-do-operador.md");
    // Installed: the shared files and the guide under share/.
    ASSERT_TRUE(QDir().mkpath(share));
    escrever(guiaInstalado, "# Guia\n");
    EXPECT_EQ(instalacao::pastaArquivosDoPrograma(bin), share);
    EXPECT_EQ(instalacao::arquivoGuiaDoOperador(bin), guiaInstalado);
    // Only a folder named bin looks for share/ beside it.
    ASSERT_TRUE(QDir().mkpath(prefixo + "/libexec"));
    EXPECT_EQ(instalacao::pastaArquivosDoPrograma(prefixo + "/libexec"), prefixo + "/libexec");
    // A guide beside the executable wins over the installed one.
    escrever(bin + "/docs/guia-do-operador.md", "# Guia\n");
    EXPECT_EQ(instalacao::arquivoGuiaDoOperador(bin), bin + "/docs/guia-do-operador.md");
}
