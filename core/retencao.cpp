/*
 * Words the purge of old originals and trail rows and checks its retention. limiteDoExpurgo
 * refuses fewer than retencaoMinimaAnos years before asking limiteDeRetencao for the cut-off day.
 * The text functions build the forecast, the confirmation and the closing message from
 * ContagemExpurgo counts.
 */
#include "retencao.h"

#include "datas.h"

namespace cronvel {

namespace {

QString originais(int n) {
    // Only exactly 1 takes the singular, so 0 reads "0 marcações originais".
    return n == 1 ? QStringLiteral("1 marcação original") : QStringLiteral("%1 marcações originais").arg(n);
}

QString tratamentos(int n) {
    return n == 1 ? QStringLiteral("1 registro de tratamento")
                  : QStringLiteral("%1 registros de tratamento").arg(n);
}

} // namespace

QString mensagemRetencaoMinima() {
    return QStringLiteral(
               "As marcações originais e os tratamentos devem ser guardados por pelo menos %1 anos "
               "(mínimo legal). Informe %1 anos ou mais.")
        .arg(retencaoMinimaAnos);
}

Resultado<QDate> limiteDoExpurgo(int anos, const QDate& hoje) {
    if (anos < retencaoMinimaAnos)
        return Resultado<QDate>::falha(mensagemRetencaoMinima());
    return limiteDeRetencao(hoje, anos);
}

QString descricaoExpurgo(const ContagemExpurgo& contagem, const QDate& limite) {
    // The nothing-to-remove text is used only when both counts are zero; a single zero count still
    // gives the removal text.
    if (contagem.originais == 0 && contagem.tratamentos == 0)
        return QStringLiteral("Nada a remover: nenhuma marcação original nem tratamento é anterior a %1.")
            .arg(textoData(limite));
    return QStringLiteral("Remoção prevista: %1 e %2, de dias anteriores a %3.")
        .arg(originais(contagem.originais), tratamentos(contagem.tratamentos), textoData(limite));
}

QString perguntaExpurgo(const ContagemExpurgo& contagem, const QDate& limite) {
    // The warning is appended even to the nothing-to-remove text.
    return descricaoExpurgo(contagem, limite) +
           QStringLiteral(" A remoção não pode ser desfeita: faça um backup antes. Deseja continuar?");
}

QString mensagemExpurgoConcluido(const ContagemExpurgo& removidos) {
    return QStringLiteral("Expurgo concluído. Removidos: %1 e %2.")
        .arg(originais(removidos.originais), tratamentos(removidos.tratamentos));
}

} // namespace cronvel
