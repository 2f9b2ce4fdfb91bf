/*
 * Turns the day rows of a finished report run in TBTEMP into occurrences. gerarOcorrencias prunes
 * TBTEMP inside one transaction, reads the remaining rows in rowid order, re-creates TBTEMPOC and
 * inserts one row per occurrence of each day. lerDiasComExtras only reads, picking the overtime
 * days. Both map rows through diaDaLinha over the shared column list camposDoDia.
 */
#include "ocorrencias.h"

#include "core/storage/catalogue.h"

namespace cronvel::calc {

using storage::Banco;

namespace {

// Both readers append their own WHERE and ORDER BY to this list, so its columns must match the
// ones diaDaLinha reads.
const QString camposDoDia =
    QStringLiteral("SELECT Matricula, Data, Ponto, H_extra, H_extra_an, H_falta, H_interjornada FROM TBTEMP");

DiaOcorrencia diaDaLinha(const storage::Registro& r) {
    DiaOcorrencia dia;
    dia.matricula = r.texto(QStringLiteral("Matricula"));
    dia.data = r.data(QStringLiteral("Data"));
    dia.ponto = r.texto(QStringLiteral("Ponto"));
    dia.extra = r.numero(QStringLiteral("H_extra"));
    dia.extraNoturno = r.numero(QStringLiteral("H_extra_an"));
    dia.falta = r.numero(QStringLiteral("H_falta"));
    dia.interjornada = r.numero(QStringLiteral("H_interjornada"));
    return dia;
}

} // namespace

Resultado<QList<DiaOcorrencia>> gerarOcorrencias(Banco& temp) {
    using R = Resultado<QList<DiaOcorrencia>>;
    storage::Transacao transacao(temp);
    // Removes the rows that give no occurrence, the TOTAIS rows and every row with an observation.
    // A null duration counts as zero through COALESCE, and a Tipo of blanks only counts as no
    // observation.
    const storage::Gravacao filtrado = temp.executa(
        QStringLiteral("TBTEMP"),
        QStringLiteral(
            "DELETE FROM TBTEMP WHERE (COALESCE(H_extra, 0) = 0 AND COALESCE(H_falta, 0) = 0 "
            "AND COALESCE(H_extra_an, 0) = 0 AND COALESCE(H_interjornada, 0) = 0) OR Ponto = 'TOTAIS' OR TRIM(COALESCE(Tipo, '')) <> ''"));
    if (!filtrado.ok())
        return R::falha(filtrado.mensagem);
    const auto linhas = temp.consulta(
        QStringLiteral("TBTEMP"),
        camposDoDia + QStringLiteral(" ORDER BY rowid"));
    if (!linhas)
        return R::falha(linhas.erro());
    if (const Status criada =
            temp.criarTabela(*storage::tabela(QStringLiteral("TBTEMPOC"), storage::Lugar::Temp));
        !criada)
        return R::falha(criada.erro());

    QList<DiaOcorrencia> dias;
    storage::InsercaoLote insercao(
        temp, QStringLiteral("TBTEMPOC"),
        {QStringLiteral("Matricula"), QStringLiteral("Data"), QStringLiteral("OCORRENCIA")});
    if (!insercao.preparacao())
        return R::falha(insercao.preparacao().erro());
    for (const storage::Registro& r : linhas.valor()) {
        DiaOcorrencia dia = diaDaLinha(r);
        // Occurrences are added in a fixed order: absence, then overtime (day or night), then
        // interjornada. A day gives between one and three TBTEMPOC rows, because the deletion
        // above left only days with at least one non-zero duration.
        if (dia.falta != 0)
            dia.ocorrencias << ocorrenciaFalta();
        if (dia.extra != 0 || dia.extraNoturno != 0)
            dia.ocorrencias << ocorrenciaExtras();
        if (dia.interjornada != 0)
            dia.ocorrencias << ocorrenciaInterjornada();
        for (const QString& ocorrencia : dia.ocorrencias) {
            const storage::Gravacao g = insercao.inserir({dia.matricula, dia.data, ocorrencia});
            if (!g.ok())
                return R::falha(g.mensagem);
        }
        dias << dia;
    }
    if (!transacao.confirmar())
        return R::falha(QStringLiteral("Não foi possível gravar as ocorrências."));
    return dias;
}

Resultado<QList<DiaOcorrencia>> lerDiasComExtras(const Banco& temp) {
    const auto linhas = temp.consulta(
        QStringLiteral("TBTEMP"),
        camposDoDia + QStringLiteral(" WHERE Ponto <> 'TOTAIS' AND (COALESCE(H_extra, 0) <> 0 OR "
                                     "COALESCE(H_extra_an, 0) <> 0) ORDER BY rowid"));
    if (!linhas)
        return Resultado<QList<DiaOcorrencia>>::falha(linhas.erro());
    QList<DiaOcorrencia> dias;
    for (const storage::Registro& r : linhas.valor())
        dias << diaDaLinha(r);
    return dias;
}

} // namespace cronvel::calc
