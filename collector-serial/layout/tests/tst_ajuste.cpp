/*
 * Checks AjusteAutomatico on the nine-item default layout. It covers how resizing one item moves
 * the visible items after it in the line, with and without the optimizing flag, and how masks are
 * fitted to an item's width. It also checks that hidden items stay hidden and that a run ending
 * past column 255 settles. Each case compares positions in item order and checks that no visible
 * item overlaps one before it.
 */
#include "layout.h"
#include "qstring_gtest.h"

#include <gtest/gtest.h>

#include <vector>

using namespace cronvel::layout;

namespace {

std::vector<int> posicoes(const Layout& layout) {
    std::vector<int> resultado;
    for (const TCampos& item : layout.itens)
        resultado.push_back(item.posicao);
    return resultado;
}

// Whether every visible item starts after the end of the items before it (the last column aside).
bool semSobreposicao(const Layout& layout) {
    // Every ordered pair is tested. Two visible items at the same column overlap unless a has
    // width 0.
    for (const TCampos& a : layout.itens) {
        for (const TCampos& b : layout.itens) {
            if (&a == &b || a.posicao == 0 || b.posicao == 0 || b.posicao < a.posicao || b.posicao == 255)
                continue;
            if (b.posicao < a.posicao + a.tamanho)
                return false;
        }
    }
    return true;
}

// One resize: item takes width tamanho, AjusteAutomatico runs on it with otimizar, and esperadas
// holds the nine positions afterwards.
struct CasoAjuste {
    const char* regra;
    int item;
    int tamanho;
    bool otimizar;
    std::vector<int> esperadas;
};

TEST(AjusteAutomatico, moveOsItensSeguintes) {
    // From the defaults 1, 4, 7, 12, 15, 18, 32, 33, 35, widening Dia from 3 to 4 shifts every
    // later item right by one. Narrowing Ano from 5 to 3 leaves a two-column gap, or pulls the
    // later items two columns left with the flag.
    const CasoAjuste casos[] = {
        {"dia maior empurra todos", Dia, 4, false, {1, 5, 8, 13, 16, 19, 33, 34, 36}},
        {"dia maior empurra todos otimizando", Dia, 4, true, {1, 5, 8, 13, 16, 19, 33, 34, 36}},
        {"ano menor deixa o buraco", Ano, 3, false, {1, 4, 7, 12, 15, 18, 32, 33, 35}},
        {"ano menor fecha o buraco otimizando", Ano, 3, true, {1, 4, 7, 10, 13, 16, 30, 31, 33}},
    };
    for (const CasoAjuste& c : casos) {
        SCOPED_TRACE(c.regra);
        Layout layout = layoutInicializado(FormaLayout::NoveItens);
        layout.itens[c.item].tamanho = static_cast<quint8>(c.tamanho);
        AjusteAutomatico(layout, c.item, c.otimizar);
        EXPECT_EQ(posicoes(layout), c.esperadas);
        EXPECT_TRUE(semSobreposicao(layout));
    }
}

// Masks are fitted to the width minus the fill length by adding or removing "@". Width 7 with fill
// " " gives six "@", and with fill "--" the mask "x@" grows to five characters.
TEST(AjusteAutomatico, mascaraFicaComOTamanhoMenosOPreenchimento) {
    Layout layout = layoutInicializado(FormaLayout::NoveItens);
    TCampos& ano = layout.itens[Ano];
    ano.campo[1] = "Ano";
    ano.valorDesejado[1] = "x@";
    ano.preencher[1] = "--";
    ano.campo[2] = "Fixo";
    ano.valorDesejado[2] = "ABC";
    ano.tamanho = 7;
    AjusteAutomatico(layout, Ano, false);
    EXPECT_EQ(ano.valorDesejado[0], "@@@@@@");
    EXPECT_EQ(ano.valorDesejado[1], "x@@@@");
    EXPECT_EQ(ano.valorDesejado[2], "ABC") << "mascara sem @ nao muda";

    ano.tamanho = 1;
    ano.preencher[0] = "//";
    AjusteAutomatico(layout, Ano, false);
    EXPECT_EQ(ano.valorDesejado[0], "") << "preenchimento maior que o tamanho";
    EXPECT_EQ(ano.valorDesejado[1], "");
}

TEST(AjusteAutomatico, itemOcultoContinuaOculto) {
    Layout layout = layoutInicializado(FormaLayout::NoveItens);
    retirarItens(layout);
    layout.itens[Hora].posicao = 10;
    AjusteAutomatico(layout, Hora, true);
    EXPECT_EQ(posicoes(layout), (std::vector<int>{0, 0, 0, 10, 0, 0, 0, 0, 0}));
}

TEST(AjusteAutomatico, ordemEscolhidaPeloOperadorEMantida) {
    // Year placed between day and month: the last item in the line has no follower and nothing moves.
    Layout layout = layoutInicializado(FormaLayout::NoveItens);
    retirarItens(layout);
    layout.itens[Dia].posicao = 1;
    layout.itens[Mes].posicao = 10;
    layout.itens[Ano].posicao = 4;
    // The line order is Dia 1-3, Ano 4-8, Mes 10. With the flag, Mes is pulled to 9, just after
    // Ano.
    AjusteAutomatico(layout, Dia, false);
    EXPECT_EQ(posicoes(layout), (std::vector<int>{1, 10, 4, 0, 0, 0, 0, 0, 0}));
    AjusteAutomatico(layout, Dia, true);
    EXPECT_EQ(posicoes(layout), (std::vector<int>{1, 9, 4, 0, 0, 0, 0, 0, 0}));
}

TEST(AjusteAutomatico, itensNaMesmaPosicaoSeSeparam) {
    Layout layout = layoutInicializado(FormaLayout::NoveItens);
    retirarItens(layout);
    layout.itens[Dia].posicao = 5;
    layout.itens[Mes].posicao = 5;
    AjusteAutomatico(layout, Mes, false);
    EXPECT_EQ(layout.itens[Dia].posicao, 5);
    EXPECT_EQ(layout.itens[Mes].posicao, 8);
}

// Nine items of width 50 need 450 columns. The adjustment must still keep every item visible and
// free of overlap below column 255, and a second run must change nothing.
TEST(AjusteAutomatico, terminaQuandoOsItensNaoCabemEm255Colunas) {
    for (bool otimizar : {false, true}) {
        SCOPED_TRACE(otimizar);
        Layout layout = layoutInicializado(FormaLayout::NoveItens);
        for (TCampos& item : layout.itens)
            item.tamanho = 50;
        AjusteAutomatico(layout, Dia, otimizar);
        for (const TCampos& item : layout.itens)
            EXPECT_GE(item.posicao, 1);
        EXPECT_TRUE(semSobreposicao(layout));
        const Layout ajustado = layout;
        AjusteAutomatico(layout, Dia, otimizar);
        EXPECT_EQ(layout, ajustado) << "um novo ajuste nao muda mais nada";
    }
}

} // namespace
