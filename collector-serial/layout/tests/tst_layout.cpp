/*
 * Google Test cases for the layout module. They build default layouts with layoutInicializado,
 * turn them into text with textoLayout or SalvarLayout, and read them back with LerLayout. The
 * checks cover round trips, what a file may leave out, which malformed files are refused, and that
 * a refused read leaves the target layout exactly as it was. The fixture ArquivoLayoutTeste owns a
 * temporary folder and writes every test file there as teste.ldx, so refusal messages name that
 * file. Other suites check default positions, language tables, comExtensao and podeConverter.
 */
#include "layout.h"
#include "qstring_gtest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cronvel::layout;

namespace {

class ArquivoLayoutTeste : public testing::Test {
protected:
    // Each call overwrites the same teste.ldx in the fixture's folder and returns its path, so a
    // test can write several files in turn through one name.
    QString escrever(const QByteArray& conteudo) const {
        const QString caminho = pasta.filePath("teste.ldx");
        QFile f(caminho);
        if (f.open(QIODevice::WriteOnly))
            f.write(conteudo);
        return caminho;
    }

    // Builds a file that does not mention one item. It takes the full layout text and cuts that
    // item's block, from its header "[name]=index" up to and including the empty line that closes
    // the block.
    static QByteArray textoSemItem(const Layout& layout, int omitido) {
        const QString texto = textoLayout(layout);
        const QString inicio = QStringLiteral("[%1]=%2").arg(layout.itens[omitido].nome).arg(omitido);
        const qsizetype de = texto.indexOf(inicio);
        // The block ends with CR LF CR LF; adding 4 removes that whole terminator with the block,
        // so the next item's header starts where the cut one did.
        const qsizetype ate = texto.indexOf("\r\n\r\n", de) + 4;
        return QString(texto).remove(de, ate - de).toUtf8();
    }

    QTemporaryDir pasta;
};

// Each block is a header "[name]=index", then Posicao, Tamanho and one CampoN line per row, with
// every value in brackets and an empty line at the end. PosicaoOrigem appears in Matrícula's block
// but not in Dia's or Acesso's.
TEST_F(ArquivoLayoutTeste, textoDoLayoutInicializado) {
    const QString texto = textoLayout(layoutInicializado(FormaLayout::NoveItens));
    EXPECT_TRUE(texto.startsWith("[Dia]=0\r\nPosicao=[1]\r\nTamanho=[3]\r\nCampo1=[Dia][@@][/]\r\n\r\n"));
    EXPECT_TRUE(texto.contains("[Matrícula]=5\r\nPosicao=[18]\r\nPosicaoOrigem=[0]\r\nTamanho=[14]\r\n"
                               "Campo1=[Matrícula][@@@@@@@@@@@@@@][ ]\r\n\r\n"));
    EXPECT_TRUE(texto.endsWith("[Acesso]=8\r\nPosicao=[35]\r\nTamanho=[1]\r\nCampo1=[Acesso][@][ ]\r\n\r\n"));
}

// Round trip for both forms, with several fields changed from their defaults, including a second
// row of Ano and position 0 (hidden) for Hora. The file is read into an empty layout, so every
// value that compares equal must have come from the file.
TEST_F(ArquivoLayoutTeste, salvarELerDevolveOsMesmosItens) {
    for (FormaLayout forma : {FormaLayout::NoveItens, FormaLayout::SeteItens}) {
        SCOPED_TRACE(forma == FormaLayout::NoveItens ? "nove" : "sete");
        Layout original = layoutInicializado(forma);
        original.itens[Matricula].posicaoOrigem = 3;
        original.itens[Empresa].posicaoOrigem = 200;
        original.itens[Ano].campo[1] = "Ano curto";
        original.itens[Ano].valorDesejado[1] = "@@";
        original.itens[Ano].preencher[1] = "-=";
        original.itens[Hora].posicao = 0;
        // The file name takes the form's own extension from extensao().
        const QString caminho = pasta.filePath("volta." + original.extensao());
        ASSERT_TRUE(SalvarLayout(caminho, original).ok());

        Layout lido = layoutVazio(forma);
        const Resultado r = LerLayout(caminho, lido);
        ASSERT_TRUE(r.ok()) << r.erro.toStdString();
        EXPECT_EQ(lido, original);
    }
}

// Saving over a longer file must truncate it. Afterwards the file holds exactly the layout text in
// UTF-8, with none of the 5000 old bytes left after it.
TEST_F(ArquivoLayoutTeste, salvarSubstituiOArquivo) {
    const QString caminho = escrever(QByteArray(5000, 'x'));
    ASSERT_TRUE(SalvarLayout(caminho, layoutInicializado(FormaLayout::NoveItens)).ok());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), textoLayout(layoutInicializado(FormaLayout::NoveItens)).toUtf8());
}

TEST_F(ArquivoLayoutTeste, itemAusenteNoArquivo) {
    // Nine items: an item the file does not name is hidden. Seven items: it keeps what it had.
    const Layout nove = layoutInicializado(FormaLayout::NoveItens);
    Layout lido = nove;
    ASSERT_TRUE(LerLayout(escrever(textoSemItem(nove, NumRelogio)), lido).ok());
    // The missing NumRelogio is hidden (position 0), while Acesso, which comes after it, keeps its
    // default position of 35.
    EXPECT_EQ(lido.itens[NumRelogio].posicao, 0);
    EXPECT_EQ(lido.itens[Acesso].posicao, 35);

    const Layout sete = layoutInicializado(FormaLayout::SeteItens);
    Layout lidoSete = sete;
    ASSERT_TRUE(LerLayout(escrever(textoSemItem(sete, Minuto)), lidoSete).ok());
    // In the seven-item form, the missing Minuto keeps its default position of 15.
    EXPECT_EQ(lidoSete.itens[Minuto].posicao, 15);
}

// The reader goes by the line structure, not by names. The header's index (3) chooses the item
// whatever name is in the brackets, lines it does not know are skipped, and Campo2 fills only row
// 1. Dia is absent from the file, so in this nine-item form it ends up hidden.
TEST_F(ArquivoLayoutTeste, linhasSaoLidasPelaPosicaoERegrasDoFormato) {
    const QByteArray texto = "lixo antes\n"
                             "[qualquer nome]=3\n"
                             "Posicao=[20]\n"
                             "Tamanho=[4]\n"
                             "comentario\n"
                             "Campo2=[Hora][@@h][*]\n"
                             "\n";
    Layout lido = layoutInicializado(FormaLayout::NoveItens);
    ASSERT_TRUE(LerLayout(escrever(texto), lido).ok());
    const TCampos& hora = lido.itens[Hora];
    EXPECT_EQ(hora.posicao, 20);
    EXPECT_EQ(hora.tamanho, 4);
    EXPECT_EQ(hora.campo[0], "Hora") << "a linha 1 nao veio no arquivo e fica como estava";
    EXPECT_EQ(hora.campo[1], "Hora");
    EXPECT_EQ(hora.valorDesejado[1], "@@h");
    EXPECT_EQ(hora.preencher[1], "*");
    // The name in the file's header does not rename the item.
    EXPECT_EQ(hora.nome, "Hora");
    EXPECT_EQ(lido.itens[Dia].posicao, 0);
}

// Lines such as X=[99] and Y=[7] change nothing, so Dia keeps its defaults of position 1 and size
// 3.
TEST_F(ArquivoLayoutTeste, linhaSemPNemTMantemOsValores) {
    Layout lido = layoutInicializado(FormaLayout::NoveItens);
    ASSERT_TRUE(LerLayout(escrever("[Dia]=0\nX=[99]\nY=[7]\n\n"), lido).ok());
    EXPECT_EQ(lido.itens[Dia].posicao, 1);
    EXPECT_EQ(lido.itens[Dia].tamanho, 3);
}

// Every case must be refused. The message must start with the file name, contain the case's
// reason, and the layout passed in must compare equal to its value before the read. The cases
// cover: a header index that is not a number or is not below the item count (9 or 7); a number
// that has no brackets, is empty, is negative or is above 255; and a CampoN beyond the form's row
// count.
TEST_F(ArquivoLayoutTeste, arquivoMalFormadoERecusadoSemMudarOLayout) {
    struct Caso {
        const char* regra;
        FormaLayout forma;
        const char* texto;
        const char* motivo;
    };
    const Caso casos[] = {
        {"indice nao numerico", FormaLayout::NoveItens, "[Dia]=x\n", "número do item"},
        {"indice 9", FormaLayout::NoveItens, "[Dia]=9\n", "número do item"},
        {"indice 7 no layout de sete", FormaLayout::SeteItens, "[Dia]=7\n", "número do item"},
        {"posicao nao numerica", FormaLayout::NoveItens, "[Dia]=0\nPosicao=[a1]\n", "número inválido"},
        {"posicao maior que um byte", FormaLayout::NoveItens, "[Dia]=0\nPosicao=[256]\n", "número inválido"},
        {"posicao sem colchetes", FormaLayout::NoveItens, "[Dia]=0\nPosicao=12\n", "número inválido"},
        {"origem nao numerica", FormaLayout::NoveItens, "[M]=5\nPosicao=[1]\nPosicaoOrigem=[]\n",
         "número inválido"},
        {"tamanho negativo", FormaLayout::NoveItens, "[Dia]=0\nPosicao=[1]\nTamanho=[-1]\n",
         "número inválido"},
        {"dez linhas", FormaLayout::NoveItens,
         "[Dia]=0\nPosicao=[1]\nTamanho=[3]\nx\nx\nx\nx\nx\nx\nx\nx\nx\nCampo10=[a][b][c]\n",
         "mais de 9 linhas"},
        {"oito linhas no layout de sete", FormaLayout::SeteItens,
         "[Dia]=0\nPosicao=[1]\nTamanho=[3]\nx\nx\nx\nx\nx\nx\nx\nCampo8=[a][b][c]\n", "mais de 7 linhas"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        const Layout original = layoutInicializado(c.forma);
        Layout layout = original;
        const Resultado r = LerLayout(escrever(c.texto), layout);
        ASSERT_FALSE(r.ok());
        // The message names only the file, teste.ldx, not its full path.
        EXPECT_TRUE(r.erro.startsWith("Arquivo de Lay Out inválido: teste.ldx")) << r.erro.toStdString();
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.motivo))) << r.erro.toStdString();
        EXPECT_EQ(layout, original);
    }
}

TEST_F(ArquivoLayoutTeste, arquivoAusenteERecusado) {
    Layout layout = layoutVazio(FormaLayout::NoveItens);
    const Resultado r = LerLayout(pasta.filePath("nao-existe.ldx"), layout);
    // A file that cannot be opened gets its own message, different from the one for a malformed
    // file.
    EXPECT_TRUE(r.erro.startsWith("Não foi possível abrir o arquivo de Lay Out")) << r.erro.toStdString();
}

TEST_F(ArquivoLayoutTeste, arquivoEmLatin1EAceito) {
    Layout lido = layoutVazio(FormaLayout::NoveItens);
    ASSERT_TRUE(
        LerLayout(escrever("[M\xeas]=1\r\nPosicao=[4]\r\nTamanho=[3]\r\nCampo1=[M\xeas][@@][/]\r\n\r\n"),
                  lido)
            .ok());
    EXPECT_EQ(lido.itens[Mes].campo[0], "Mês");
    EXPECT_EQ(lido.itens[Mes].posicao, 4);
}

TEST(LayoutPadrao, arquivoGeradoNaCompilacaoEOLayoutInicializado) {
    Layout lido = layoutVazio(FormaLayout::NoveItens);
    // CRONVEL_LAYOUT_PADRAO is a path given as a macro. The file at that path must read back equal
    // to the default nine-item layout.
    const Resultado r = LerLayout(CRONVEL_LAYOUT_PADRAO, lido);
    ASSERT_TRUE(r.ok()) << r.erro.toStdString();
    EXPECT_EQ(lido, layoutInicializado(FormaLayout::NoveItens));
}

// Each default position is the previous position plus the previous size, starting at 1. For
// example, Dia at 1 with size 3 puts Mês at 4, and Matrícula at 18 with size 14 puts the next item
// at 32.
TEST(Inicializacao, posicoesSeguemUmasAsOutras) {
    struct Caso {
        FormaLayout forma;
        std::vector<int> posicoes;
    };
    for (const Caso& c : {Caso{FormaLayout::NoveItens, {1, 4, 7, 12, 15, 18, 32, 33, 35}},
                          Caso{FormaLayout::SeteItens, {1, 4, 7, 12, 15, 18, 32}}}) {
        const Layout layout = layoutInicializado(c.forma);
        std::vector<int> posicoes;
        for (const TCampos& item : layout.itens)
            posicoes.push_back(item.posicao);
        EXPECT_EQ(posicoes, c.posicoes);
    }
}

// Reinitialising one item places it right after the item before it. Minuto, moved to 40 with its
// size of 3, puts Matrícula at 43. The size returns to its default of 14, and posicaoOrigem keeps
// the 9 set here.
TEST(Inicializacao, itemSelecionadoSegueOAnteriorEGuardaAOrigem) {
    Layout layout = layoutInicializado(FormaLayout::NoveItens);
    layout.itens[Minuto].posicao = 40;
    layout.itens[Matricula].posicaoOrigem = 9;
    layout.itens[Matricula].tamanho = 2;
    inicializarItem(layout, Matricula);
    EXPECT_EQ(layout.itens[Matricula].posicao, 43);
    EXPECT_EQ(layout.itens[Matricula].tamanho, 14);
    EXPECT_EQ(layout.itens[Matricula].posicaoOrigem, 9);
}

// The Spanish texts reach both item names and row texts in the nine-item form. The seven-item form
// ignores them.
TEST(Inicializacao, nomesNoIdioma) {
    const Layout layout = layoutInicializado(FormaLayout::NoveItens, TextosLayout::espanhol());
    EXPECT_EQ(layout.itens[Dia].campo[0], "Día");
    EXPECT_EQ(layout.itens[NumRelogio].nome, "Num. Reloj");
    const Layout sete = layoutInicializado(FormaLayout::SeteItens, TextosLayout::espanhol());
    EXPECT_EQ(sete.itens[Dia].nome, "Dia") << "o layout de sete itens so tem nomes em portugues";
}

// doIdioma looks up each item name through the given function. An empty answer keeps the
// Portuguese name. The boolean switches the column headers between the texts checked here and the
// Portuguese ones.
TEST(Inicializacao, nomesDeUmaTabelaDeIdioma) {
    const auto tabela = [](const QString& chave) { return chave == "DIA" ? QString("Jour") : QString(); };
    const TextosLayout textos = TextosLayout::doIdioma(tabela, true);
    EXPECT_EQ(textos.nomesItens[Dia], "Jour");
    EXPECT_EQ(textos.nomesItens[NumRelogio], "Num. Relógio")
        << "chave sem texto fica com o nome em portugues";
    EXPECT_EQ(textos.colunaPreencher, "Rellenar con");
    EXPECT_EQ(TextosLayout::doIdioma(tabela, false).colunaValorDesejado, "Valor Desejado");
}

// The extension is added only when the file name has none; a dot in a folder name does not count
// as one.
TEST(ComExtensao, acrescentaSoQuandoFalta) {
    EXPECT_EQ(comExtensao("/tmp/a", "ldx"), "/tmp/a.ldx");
    EXPECT_EQ(comExtensao("/tmp/a.txt", "ldx"), "/tmp/a.txt");
    EXPECT_EQ(comExtensao("/tmp/pasta.d/a", "txt"), "/tmp/pasta.d/a.txt");
}

// Conversion needs two names that point to different files, compared after the target gets .txt.
// For example, "/tmp/a" becomes "/tmp/a.txt", which equals the source, so it is refused.
TEST(PodeConverter, arquivosEscolhidosEDiferentes) {
    EXPECT_FALSE(podeConverter("", "/tmp/b.txt"));
    EXPECT_FALSE(podeConverter("/tmp/a.txt", ""));
    EXPECT_FALSE(podeConverter("/tmp/a.txt", "/tmp/a.txt"));
    EXPECT_FALSE(podeConverter("/tmp/a.txt", "/tmp/a")) << "o destino ganha .txt";
    EXPECT_TRUE(podeConverter("/tmp/a.txt", "/tmp/b"));
}

} // namespace
