/*
 * Builds a year's national holidays and writes them into FERIADOS. Fixed holidays come from a
 * table with a first year of validity, and movable ones from day offsets added to the Easter
 * Sunday that `pascoa` computes. `feriadosDoAno` merges both into a date-ordered list,
 * `gerarFeriados` inserts the dates not yet present in one transaction, and `processarFeriados`
 * validates the typed year and asks for confirmation before calling it.
 */
#include "feriados.h"

#include <QDate>

#include <algorithm>

namespace cronvel {

const QList<FeriadoFixo>& feriadosFixos() {
    // Built once on the first call. `desde` keeps Consciência Negra out of any year before 2024.
    static const QList<FeriadoFixo> lista = {
        {1, 1, QStringLiteral("Dia Mundial da Paz")},
        {21, 4, QStringLiteral("Tiradentes")},
        {1, 5, QStringLiteral("Dia do Trabalho")},
        {7, 9, QStringLiteral("Independência")},
        {12, 10, QStringLiteral("C. N. S. Aparecida")},
        {2, 11, QStringLiteral("Finados")},
        {15, 11, QStringLiteral("Proc. República")},
        // Lei 14.759/2023 made 20 November a national holiday from 2024.
        {20, 11, QStringLiteral("Consciência Negra"), 2024},
        {25, 12, QStringLiteral("Natal")},
    };
    return lista;
}

const std::array<FeriadoMovel, 4>& feriadosMoveis() {
    // With Easter on 2024-03-31 these give 12 and 13 February, 29 March and 30 May.
    static const std::array<FeriadoMovel, 4> lista{{
        {-48, QStringLiteral("Carnaval (segunda)")},
        {-47, QStringLiteral("Carnaval (terça)")},
        {-2, QStringLiteral("Paixão de Cristo")},
        {60, QStringLiteral("Corpus Christi")},
    }};
    return lista;
}

QDate pascoa(int ano) {
    // The Gregorian computus (Meeus/Jones/Butcher).
    const int a = ano % 19, b = ano / 100, c = ano % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
    // For 2024: a=10, h=4, l=5, m=0, so h+l-7m+114 = 123, giving month 123/31 = 3 and day 123%31+1
    // = 31, which is 31 March.
    const int mes = (h + l - 7 * m + 114) / 31;
    const int dia = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(ano, mes, dia);
}

QList<QPair<QDate, QString>> feriadosDoAno(int ano, const EscolhaMoveis& moveis) {
    QList<QPair<QDate, QString>> lista;
    // `desde` 0 passes every year.
    for (const FeriadoFixo& f : feriadosFixos())
        if (ano >= f.desde)
            lista.append({QDate(ano, f.mes, f.dia), f.descricao});
    const QDate domingo = pascoa(ano);
    // Index i of `moveis` selects entry i of `feriadosMoveis()`. The default `{}` is all false, so
    // only the fixed holidays are listed.
    for (size_t i = 0; i < moveis.size(); ++i)
        if (moveis[i])
            lista.append({domingo.addDays(feriadosMoveis()[i].diasDaPascoa), feriadosMoveis()[i].descricao});
    // A stable sort keeps the fixed holiday ahead of a movable one on the same date. For example,
    // Good Friday 2000 fell on 21 April, which is also Tiradentes.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    return lista;
}

QString perguntaGerarFeriados(int ano) { return QStringLiteral("Deseja gerar os feriados do ano de \"%1\"?").arg(ano); }

Resultado<int> gerarFeriados(storage::Banco& banco, int ano, const EscolhaMoveis& moveis) {
    const QString FERIADOS = QStringLiteral("FERIADOS");
    storage::Transacao transacao(banco);
    int incluidos = 0;
    // Each date is looked up before inserting. A date already in FERIADOS keeps its row and
    // description and is not counted.
    for (const auto& [dia, descricao] : feriadosDoAno(ano, moveis)) {
        const auto existente = banco.consulta(FERIADOS, QStringLiteral("SELECT DIA FROM FERIADOS WHERE DIA = :dia"),
                                              {{QStringLiteral("dia"), dia}});
        if (!existente)
            return Resultado<int>::falha(existente.erro());
        if (!existente.valor().isEmpty())
            continue;
        const storage::Gravacao g =
            banco.inserir(FERIADOS, {{QStringLiteral("DIA"), dia}, {QStringLiteral("DESCRICAO"), descricao}});
        // A failure without its own text still gets a message.
        if (!g.ok())
            return Resultado<int>::falha(g.mensagem.isEmpty() ? QStringLiteral("Não foi possível gravar os feriados.")
                                                              : g.mensagem);
        ++incluidos;
    }
    // An early return above never reaches `confirmar`, so no partial set of holidays is confirmed.
    if (!transacao.confirmar())
        return Resultado<int>::falha(QStringLiteral("Não foi possível gravar os feriados."));
    return incluidos;
}

std::optional<int> processarFeriados(storage::Banco& banco, Dialogo& dialogo, const QString& anoDigitado,
                                     const EscolhaMoveis& moveis) {
    bool numero = false;
    const int ano = anoDigitado.toInt(&numero);
    // The year must parse and have exactly four characters: "24" is refused, "0000" fails `ano <
    // 1`, and "0024" passes as year 24.
    if (!numero || anoDigitado.size() != 4 || ano < 1) {
        dialogo.erro(QStringLiteral("\"%1\" não é um ano válido!").arg(anoDigitado));
        return std::nullopt;
    }
    // Answering No ends the process with no message and no write.
    if (!dialogo.pergunta(perguntaGerarFeriados(ano)))
        return std::nullopt;
    const Resultado<int> incluidos = gerarFeriados(banco, ano, moveis);
    if (!incluidos) {
        dialogo.erro(incluidos.erro());
        return std::nullopt;
    }
    return incluidos.valor();
}

} // namespace cronvel
