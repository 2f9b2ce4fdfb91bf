#include "feriados.h"

#include <QDate>

namespace cronvel {

const QList<FeriadoFixo>& feriadosFixos() {
    static const QList<FeriadoFixo> lista = {
        {1, 1, QStringLiteral("Dia Mundial da Paz")}, {21, 4, QStringLiteral("Tiradentes")},
        {1, 5, QStringLiteral("Dia do Trabalho")},    {7, 9, QStringLiteral("Independência")},
        {12, 10, QStringLiteral("C. N. S. Aparecida")}, {2, 11, QStringLiteral("Finados")},
        {15, 11, QStringLiteral("Proc. República")},  {25, 12, QStringLiteral("Natal")},
    };
    return lista;
}

QString perguntaGerarFeriados(int ano) { return QStringLiteral("Deseja gerar os feriados do ano de \"%1\"?").arg(ano); }

Resultado<int> gerarFeriados(storage::Banco& banco, int ano) {
    const QString FERIADOS = QStringLiteral("FERIADOS");
    storage::Transacao transacao(banco);
    int incluidos = 0;
    for (const FeriadoFixo& f : feriadosFixos()) {
        const QDate dia(ano, f.mes, f.dia);
        const auto existente = banco.consulta(FERIADOS, QStringLiteral("SELECT DIA FROM FERIADOS WHERE DIA = :dia"),
                                              {{QStringLiteral("dia"), dia}});
        if (!existente)
            return Resultado<int>::falha(existente.erro());
        if (!existente.valor().isEmpty())
            continue;
        const storage::Gravacao g =
            banco.inserir(FERIADOS, {{QStringLiteral("DIA"), dia}, {QStringLiteral("DESCRICAO"), f.descricao}});
        if (!g.ok())
            return Resultado<int>::falha(g.mensagem.isEmpty() ? QStringLiteral("Não foi possível gravar os feriados.")
                                                              : g.mensagem);
        ++incluidos;
    }
    if (!transacao.confirmar())
        return Resultado<int>::falha(QStringLiteral("Não foi possível gravar os feriados."));
    return incluidos;
}

std::optional<int> processarFeriados(storage::Banco& banco, Dialogo& dialogo, const QString& anoDigitado) {
    bool numero = false;
    const int ano = anoDigitado.toInt(&numero);
    if (!numero || anoDigitado.size() != 4 || ano < 1) {
        dialogo.erro(QStringLiteral("\"%1\" não é um ano válido!").arg(anoDigitado));
        return std::nullopt;
    }
    if (!dialogo.pergunta(perguntaGerarFeriados(ano)))
        return std::nullopt;
    const Resultado<int> incluidos = gerarFeriados(banco, ano);
    if (!incluidos) {
        dialogo.erro(incluidos.erro());
        return std::nullopt;
    }
    return incluidos.valor();
}

} // namespace cronvel
