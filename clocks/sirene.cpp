/*
 * Validates siren rings and keeps them in table SIRENE. `montarToque` checks the typed time
 * through `minutosDoToque` and builds the day bits and display text. The add and read functions
 * map rings to rows, in rowid order. Both removers ask through the dialog before deleting and show
 * the database's message when a delete fails.
 */
#include "sirene.h"

#include "core/datas.h"

namespace cronvel::clocks {

using storage::Banco;
using storage::Gravacao;
using storage::Registro;

namespace {
const QString SIRENE = QStringLiteral("SIRENE");

void mostrarFalha(const Gravacao& g, Dialogo& dialogo) {
    // Falls back to a generic text when the failed write carried no message.
    dialogo.erro(g.mensagem.isEmpty() ? QStringLiteral("Não foi possível excluir o registro.") : g.mensagem);
}
} // namespace

std::optional<int> minutosDoToque(const QString& texto) {
    static const QStringList brancos{QStringLiteral("--:--"), QStringLiteral("__:__"),
                                     QStringLiteral("  :  ")};
    // Empty or blank masks yield -1. `montarToque` stores that -1 as the ring's time instead of
    // failing.
    if (texto.isEmpty() || brancos.contains(texto))
        return -1;
    const auto hora = lerHora(texto);
    if (!hora)
        return std::nullopt;
    // "07:30" gives 7 * 60 + 30 = 450.
    return hora->hour() * 60 + hora->minute();
}

Resultado<ToqueSirene> montarToque(const QString& hora, int duracao, const std::array<bool, 7>& dias) {
    const auto minutos = minutosDoToque(hora);
    if (!minutos)
        return Resultado<ToqueSirene>::falha(mensagemHoraInvalida());
    // Both ends are accepted: 0 and 60 seconds are valid.
    if (duracao < 0 || duracao > duracaoMaximaToque)
        return Resultado<ToqueSirene>::falha(QStringLiteral("Duração inválida! Informe de 0 a 60 seg(s)."));
    static const char* const siglas[7] = {"Seg ", "Ter ", "Qua ", "Qui ", "Sex ", "Sab ", "Dom"};
    ToqueSirene toque;
    toque.horario = *minutos;
    toque.duracao = duracao;
    toque.dias = hora + QStringLiteral(" - ");
    for (int i = 0; i < 7; ++i) {
        if (!dias[i])
            continue;
        // Day i sets bit i. Monday and Friday give flag 1 + 16 = 17 and the text "07:30 - Seg Sex
        // ".
        toque.flag |= 1 << i;
        toque.dias += QString::fromLatin1(siglas[i]);
    }
    return toque;
}

Gravacao adicionarToque(Banco& banco, const ToqueSirene& toque) {
    return banco.inserir(SIRENE, {{QStringLiteral("HORARIO"), toque.horario},
                                  {QStringLiteral("DIAS"), toque.dias},
                                  {QStringLiteral("FLAG"), toque.flag},
                                  {QStringLiteral("DURACAO"), toque.duracao}});
}

Resultado<QList<Registro>> lerToques(const Banco& banco) {
    return banco.consulta(SIRENE, QStringLiteral("SELECT rowid, * FROM SIRENE ORDER BY rowid"));
}

QString perguntaRemoverToque() {
    return QStringLiteral("Confirma exclusão? ");
}

QString perguntaRemoverTodosToques() {
    return QStringLiteral("Confirma exclusão de TODOS os acionamentos? ");
}

bool removerToque(Banco& banco, qint64 rowid, Dialogo& dialogo) {
    // A non-positive rowid or a missing row returns false without asking anything.
    if (rowid <= 0 || banco.ler(SIRENE, rowid).vazio())
        return false;
    if (!dialogo.pergunta(perguntaRemoverToque()))
        return false;
    const Gravacao g = banco.excluir(SIRENE, rowid);
    if (!g.ok())
        mostrarFalha(g, dialogo);
    return g.ok();
}

bool removerTodosToques(Banco& banco, Dialogo& dialogo) {
    if (!dialogo.pergunta(perguntaRemoverTodosToques()))
        return false;
    // The delete only counts if the transaction commits. A failed commit goes through the same
    // message path as a failed delete, and nothing is removed.
    storage::Transacao t(banco);
    const Gravacao g = banco.executa(SIRENE, QStringLiteral("DELETE FROM SIRENE"));
    if (!g.ok() || !t.confirmar()) {
        mostrarFalha(g, dialogo);
        return false;
    }
    return true;
}

} // namespace cronvel::clocks
