/*
 * Keeps the manual page and the program's own --help in agreement. The usage forms parsed from the
 * help must equal those parsed from the page, option for option and in the same order. Every
 * command word must have one non-empty description in the descriptions file, and that file must
 * describe no other command. A fixed help text is also run through paginaDeManual to check how
 * forms and descriptions are escaped for troff. The executable, the page and the descriptions file
 * are reached through path macros.
 */
#include "app/cronvel/manual.h"

#include <QFile>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

using namespace cronvel::app;

namespace {

QString lerArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Gives an empty text when the program does not finish within 30 seconds or exits with a non-zero
// code.
QString ajudaDoPrograma() {
    QProcess programa;
    programa.start(QStringLiteral(CRONVEL_EXECUTAVEL), {QStringLiteral("--help")});
    if (!programa.waitForFinished(30000) || programa.exitCode() != 0)
        return {};
    return QString::fromUtf8(programa.readAllStandardOutput());
}

// Gathers the command words of each form. A command with several forms counts once, as "importar"
// does below.
QSet<QString> palavras(const QList<FormaDeUso>& formas) {
    QSet<QString> conjunto;
    for (const FormaDeUso& forma : formas)
        conjunto.insert(forma.palavras);
    return conjunto;
}

} // namespace

TEST(Manual, PaginaEAjudaTrazemOsMesmosComandos) {
    const QList<FormaDeUso> ajuda = formasDeUso(ajudaDoPrograma());
    // Checks that the help was really read and parsed before it is compared with the page.
    ASSERT_TRUE(palavras(ajuda).contains("empresa criar"));
    ASSERT_TRUE(palavras(ajuda).contains("relatorio espelho"));
    const QString pagina = lerArquivo(QStringLiteral(CRONVEL_PAGINA_MANUAL));
    ASSERT_FALSE(pagina.isEmpty()) << CRONVEL_PAGINA_MANUAL;
    // Every form, with every option, in the order of the help.
    EXPECT_EQ(formasDaPagina(pagina), ajuda);
    // The placeholder must have been replaced by the generated command list.
    EXPECT_FALSE(pagina.contains("@COMANDOS@"));
}

// Checked in both directions: a command without a description fails the first loop, and a
// description of a name absent from the help fails the second.
TEST(Manual, TodoComandoTemDescricaoENadaMais) {
    const QSet<QString> comandos = palavras(formasDeUso(ajudaDoPrograma()));
    ASSERT_FALSE(comandos.isEmpty());
    const QMap<QString, QString> descricoes = lerDescricoes(lerArquivo(QStringLiteral(CRONVEL_DESCRICOES)));
    for (const QString& comando : comandos) {
        SCOPED_TRACE(comando.toStdString());
        EXPECT_FALSE(descricoes.value(comando).isEmpty()) << "comando sem descrição em cronvel-comandos.txt";
    }
    for (auto it = descricoes.cbegin(); it != descricoes.cend(); ++it)
        EXPECT_TRUE(comandos.contains(it.key())) << "descrição de um comando que não existe: "
                                                 << it.key().toStdString();
}

// The first help line opens the window and the last one is a note, so neither yields a form; the
// four forms expected are the lines that start "cronvel " followed by a command word. "verificar"
// has no entry in descricoes and is reported through semDescricao.
TEST(Manual, TextoDaAjudaPassaPeloTroffSemMudar) {
    const QString ajuda = QStringLiteral(
        "Uso:\n"
        "  cronvel [--home PASTA] [--ini ARQUIVO]   abre a janela do programa\n"
        "  cronvel exportar --arquivo C:\\folha.txt [--filtro a|b=CÓDIGO]\n"
        "  cronvel importar --origem dalvex\n"
        "  cronvel importar --origem afd --arquivo AFD [--arquivo AFD ...]\n"
        "  cronvel verificar --empresa C|todas   (verificação completa)\n"
        "Todos os comandos aceitam --home.\n");
    const QMap<QString, QString> descricoes{{"exportar", ".leiaute com - hífen e \\ barra"},
                                            {"importar", "Importa."}};
    QStringList semDescricao;
    const QString pagina =
        paginaDeManual(".TH X 1\n.SH COMANDOS\n@COMANDOS@\n.SH FIM\n", "9.9", ajuda, descricoes, &semDescricao);
    const QList<FormaDeUso> esperadas{
        {"exportar", "exportar --arquivo C:\\folha.txt [--filtro a|b=CÓDIGO]"},
        {"importar", "importar --origem dalvex"},
        {"importar", "importar --origem afd --arquivo AFD [--arquivo AFD ...]"},
        {"verificar", "verificar --empresa C|todas   (verificação completa)"},
    };
    EXPECT_EQ(formasDeUso(ajuda), esperadas);
    EXPECT_EQ(formasDaPagina(pagina), esperadas);
    EXPECT_EQ(semDescricao, QStringList({"verificar"}));
    EXPECT_EQ(pagina.count(".SS \"importar\""), 1); // two forms, one command
    // A description starting with "." gets the "\&" prefix so troff does not read it as a request.
    // "-" becomes "\-" and "\" becomes "\e", the troff escapes for a literal hyphen and backslash.
    EXPECT_TRUE(pagina.contains("\n\\&.leiaute com \\- hífen e \\e barra\n")); // no line read as a request
    EXPECT_FALSE(pagina.contains("\\fBcronvel [")); // the window's own line is not a command
    EXPECT_TRUE(pagina.endsWith(".SH FIM\n"));
}
