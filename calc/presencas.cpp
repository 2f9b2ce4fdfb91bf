/*
 * Builds the daily attendance list. It reads the active employees from ARQUIVO and the date's
 * punches from PONTOS, groups the punch times by registration, and writes each employee into a
 * freshly created TBTEMP inside one transaction. The returned list and the table are then narrowed
 * to the chosen ExibirPresenca group: the list while it is filled, and the table by a final
 * DELETE. textoPresenca and textoBatidas produce the printed texts.
 */
#include "presencas.h"

#include "core/storage/catalogue.h"

#include <QHash>

namespace cronvel::calc {

using storage::Banco;

QString textoPresenca(bool presente) {
    return presente ? QStringLiteral("Presente") : QStringLiteral("Ausente");
}

// Each time gets a leading " - ", so {"08:00", "12:00"} gives " - 08:00 - 12:00" and an empty list
// gives an empty text.
QString textoBatidas(const QStringList& horas) {
    QString texto;
    for (const QString& hora : horas)
        texto += QStringLiteral(" - ") + hora;
    return texto;
}

Resultado<QList<LinhaPresenca>> gerarPresencasDiario(const Banco& empresa, Banco& temp, const QDate& dia,
                                                     OrdemRelatorio ordem, ExibirPresenca exibir) {
    using R = Resultado<QList<LinhaPresenca>>;
    // Name order sorts NOM_USER through storage::ordenadoComoNome, with DES_DOCTO breaking ties.
    // Otherwise the registration alone sets the order.
    const auto funcionarios =
        empresa.consulta(QStringLiteral("ARQUIVO"),
                         QStringLiteral("SELECT DES_DOCTO, NOM_USER FROM ARQUIVO WHERE ATIVO = 1") +
                             (ordem == OrdemRelatorio::Nome
                                  ? QStringLiteral(" ORDER BY %1, DES_DOCTO")
                                        .arg(storage::ordenadoComoNome(QStringLiteral("NOM_USER")))
                                  : QStringLiteral(" ORDER BY DES_DOCTO")));
    if (!funcionarios)
        return R::falha(funcionarios.erro());
    // One read of the date's punches for everybody rather than a query per employee.
    const auto pontos = empresa.consulta(
        QStringLiteral("PONTOS"),
        QStringLiteral(
            "SELECT MATRICULA, HORABATIDA FROM PONTOS WHERE DIA = :dia ORDER BY MATRICULA, HORABATIDA"),
        {{QStringLiteral("dia"), dia}});
    if (!pontos)
        return R::falha(pontos.erro());
    // Within each registration the times keep the query's HORABATIDA order, because they are
    // appended as they are read.
    QHash<QString, QStringList> batidas;
    for (const storage::Registro& p : pontos.valor())
        batidas[p.texto(QStringLiteral("MATRICULA"))] << p.texto(QStringLiteral("HORABATIDA"));

    storage::Transacao transacao(temp);
    if (const Status criada = temp.criarTabela(storage::tabelaDeTrabalho(
            QStringLiteral("TBTEMP"), {QStringLiteral("MATRICULA"), QStringLiteral("NOME"), QStringLiteral("PRESENTE"),
                                       QStringLiteral("Batidas")})); !criada)
        return R::falha(criada.erro());
    storage::InsercaoLote insercao(temp, QStringLiteral("TBTEMP"),
                                   {QStringLiteral("MATRICULA"), QStringLiteral("NOME"),
                                    QStringLiteral("PRESENTE"), QStringLiteral("Batidas")});
    if (!insercao.preparacao())
        return R::falha(insercao.preparacao().erro());
    QList<LinhaPresenca> linhas;
    for (const storage::Registro& f : funcionarios.valor()) {
        LinhaPresenca linha;
        linha.matricula = f.texto(QStringLiteral("DES_DOCTO"));
        linha.nome = f.texto(QStringLiteral("NOM_USER"));
        // value() returns an empty list for an employee without a punch on the date, so being
        // present means having at least one punch.
        const QStringList horas = batidas.value(linha.matricula);
        linha.presente = !horas.isEmpty();
        linha.batidas = textoBatidas(horas);
        const storage::Gravacao g =
            insercao.inserir({linha.matricula, linha.nome, linha.presente, linha.batidas});
        if (!g.ok())
            return R::falha(g.mensagem);
        const bool mostrar =
            exibir == ExibirPresenca::Todos || (exibir == ExibirPresenca::SoPresentes) == linha.presente;
        if (mostrar)
            linhas << linha;
    }
    if (exibir != ExibirPresenca::Todos) {
        const storage::Gravacao g = temp.executa(
            QStringLiteral("TBTEMP"), QStringLiteral("DELETE FROM TBTEMP WHERE PRESENTE = :presente"),
            {{QStringLiteral("presente"), exibir == ExibirPresenca::SoAusentes}});
        if (!g.ok())
            return R::falha(g.mensagem);
    }
    if (!transacao.confirmar())
        return R::falha(QStringLiteral("Não foi possível gravar a lista de presenças."));
    return linhas;
}

} // namespace cronvel::calc
