#include "layout.h"

#include <algorithm>

namespace cronvel::layout {

namespace {

void ajustarMascaras(TCampos& item) {
    for (std::size_t r = 0; r < item.valorDesejado.size(); ++r) {
        QString& mascara = item.valorDesejado[r];
        if (!mascara.contains(u'@'))
            continue;
        const qsizetype alvo = std::max<qsizetype>(0, item.tamanho - item.preencher[r].size());
        mascara = mascara.left(alvo);
        mascara += QString(alvo - mascara.size(), u'@');
    }
}

// Index of the item that follows item `i` in the line: the lowest position not below item i's,
// keeping `candidato` from the previous item when it still qualifies. -1 when no item follows.
int seguinte(const QList<TCampos>& itens, int i, int candidato) {
    bool achou = false;
    for (int j = 0; j < itens.size(); ++j) {
        if (j == i || itens[j].posicao < itens[i].posicao)
            continue;
        achou = true;
        if (itens[j].posicao < itens[candidato].posicao || itens[candidato].posicao < itens[i].posicao ||
            candidato == i)
            candidato = j;
    }
    return achou ? candidato : -1;
}

// One pass over the items; returns whether any item moved.
bool passagem(QList<TCampos>& itens, bool otimizarAjuste) {
    bool mudou = false;
    int candidato = 0;
    for (int i = 0; i < itens.size(); ++i) {
        if (itens[i].posicao == 0)
            continue;
        const int j = seguinte(itens, i, candidato);
        if (j < 0)
            continue;
        candidato = j;
        if (j == i)
            continue;
        const int fim = itens[i].posicao + itens[i].tamanho;
        const int inicio = itens[j].posicao;
        if (inicio < fim || (otimizarAjuste && inicio > fim)) {
            // Positions are single bytes: items that do not fit pile up at the last column.
            const auto novaPosicao = static_cast<quint8>(std::min(fim, 255));
            if (novaPosicao != itens[j].posicao) {
                itens[j].posicao = novaPosicao;
                mudou = true;
            }
        }
    }
    return mudou;
}

} // namespace

void AjusteAutomatico(Layout& layout, int itemAtual, bool otimizarAjuste) {
    if (itemAtual >= 0 && itemAtual < layout.itens.size())
        ajustarMascaras(layout.itens[itemAtual]);
    // Moves to the right are bounded by the last column; the limit also ends any back-and-forth
    // of moves to the left that optimizing could cause.
    const int limitePassagens = 256 * static_cast<int>(layout.itens.size());
    for (int n = 0; n < limitePassagens; ++n) {
        if (!passagem(layout.itens, otimizarAjuste))
            break;
    }
}

} // namespace cronvel::layout
