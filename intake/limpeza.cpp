#include "limpeza.h"

#include "manutencao.h"

#include "core/travaescrita.h"

#include "core/datas.h"
#include "core/storage/catalogue.h"

#include <QSqlError>

namespace cronvel::intake {

using storage::Banco;
using storage::Gravacao;
using storage::Transacao;

namespace {

Status falhar(Dialogo& dialogo, const QString& mensagem) {
    dialogo.erro(mensagem);
    return Status::falha(mensagem);
}

/// Minutes since midnight of a stored punch time, or nothing when it is not a time.
std::optional<int> minutos(const QString& hora) {
    const auto t = lerHora(hora);
    return t ? std::optional<int>(t->hour() * 60 + t->minute()) : std::nullopt;
}

/// "yyyy/mm/dd hh:mm": the typed "dd/mm/yyyy hh:mm" in a form whose text order is time order.
QString chaveOrdenavel(const QDateTime& momento) { return momento.toString(QStringLiteral("yyyy/MM/dd HH:mm")); }

bool confirmarTransacao(Transacao& transacao, Dialogo& dialogo, Status& status) {
    if (transacao.confirmar())
        return true;
    status = falhar(dialogo, transacao.erro());
    return false;
}

} // namespace

Status eliminarSequencia(Banco& banco, Dialogo& dialogo, const QString& textoTolerancia) {
    const auto tolerancia = lerHora(textoTolerancia);
    if (!tolerancia)
        return falhar(dialogo, mensagemHoraIncorreta(textoTolerancia));
    const int toleranciaMinutos = tolerancia->hour() * 60 + tolerancia->minute();

    // Taken before the punches are read, so that no other writer changes them between reading and rewriting.
    const auto trava = TravaEscrita::daEmpresa(banco);
    if (!trava)
        return falhar(dialogo, trava.erro());
    const auto pontos = banco.consulta(QStringLiteral("PONTOS"),
                                       QStringLiteral("SELECT MATRICULA, DIA, HORABATIDA, CONTROLE FROM PONTOS "
                                                      "WHERE HORABATIDA <> '' ORDER BY MATRICULA, DIA, HORABATIDA"));
    if (!pontos)
        return falhar(dialogo, pontos.erro());
    Transacao transacao(banco);
    if (Status s = banco.criarTabela(*storage::tabela(QStringLiteral("TEMP"), storage::Lugar::Empresa)); !s)
        return falhar(dialogo, s.erro());
    const QStringList campos{QStringLiteral("MATRICULA"), QStringLiteral("DIA"), QStringLiteral("HORABATIDA"),
                             QStringLiteral("CONTROLE")};
    {
        storage::InsercaoLote temp(banco, QStringLiteral("TEMP"), campos);
        const auto progresso = dialogo.progresso(QStringLiteral("Eliminação de pontos em sequência"),
                                                 int(pontos.valor().size()), false);
        const storage::Registro* mantido = nullptr;
        std::optional<int> limite;
        int feitos = 0;
        for (const storage::Registro& p : pontos.valor()) {
            if ((++feitos & 1023) == 0)
                progresso->avancar(feitos);
            const bool mesmoDia = mantido && p.texto(campos[0]) == mantido->texto(campos[0]) &&
                                  p.data(campos[1]) == mantido->data(campos[1]);
            const auto agora = minutos(p.texto(campos[2]));
            if (mesmoDia && limite && agora && *agora <= *limite)
                continue;
            mantido = &p;
            limite = agora ? std::optional<int>(*agora + toleranciaMinutos) : std::nullopt;
            const Gravacao g = temp.inserir({p.texto(campos[0]), p.data(campos[1]), p.texto(campos[2]), p.texto(campos[3])});
            if (!g.ok())
                return falhar(dialogo, g.mensagem);
        }
        progresso->avancar(feitos);
    }
    if (Gravacao g = banco.executa(QStringLiteral("PONTOS"), QStringLiteral("DELETE FROM PONTOS")); !g.ok())
        return falhar(dialogo, g.mensagem);
    if (Gravacao g = banco.executa(QStringLiteral("PONTOS"),
                                   QStringLiteral("INSERT INTO PONTOS (DIA, HORABATIDA, CONTROLE, MATRICULA) "
                                                  "SELECT DIA, HORABATIDA, CONTROLE, MATRICULA FROM TEMP ORDER BY rowid"));
        !g.ok())
        return falhar(dialogo, g.mensagem);
    Status status;
    if (!confirmarTransacao(transacao, dialogo, status))
        return status;
    dialogo.informa(QStringLiteral("Processo concluído!"));
    return {};
}

Status excluirPontosNoIntervalo(Banco& banco, Dialogo& dialogo, const QString& textoInicio, const QString& textoFim) {
    const QString resposta =
        dialogo.entrada(QStringLiteral("Atenção"), QStringLiteral("Deseja excluir os Pontos ?"), QStringLiteral("N"))
            .value_or(QString());
    if (!resposta.startsWith(QLatin1Char('S'), Qt::CaseInsensitive))
        return {};
    const auto inicio = lerDataHora(textoInicio);
    if (!inicio)
        return falhar(dialogo, mensagemNaoData(textoInicio));
    const auto fim = lerDataHora(textoFim);
    if (!fim)
        return falhar(dialogo, mensagemNaoData(textoFim));
    const QString chaveInicio = chaveOrdenavel(*inicio);
    const QString chaveFim = chaveOrdenavel(*fim);
    const auto trava = TravaEscrita::daEmpresa(banco);
    if (!trava)
        return falhar(dialogo, trava.erro());
    Transacao transacao(banco);
    // A punch is inside when its day and then its time text fall between the two moments, the way the
    // key "yyyy/mm/dd hh:mm" built from them would compare as text.
    const Gravacao pontos = banco.executa(
        QStringLiteral("PONTOS"),
        QStringLiteral("DELETE FROM PONTOS WHERE (DIA > :diaIni OR (DIA = :diaIni AND HORABATIDA >= :horaIni)) "
                       "AND (DIA < :diaFim OR (DIA = :diaFim AND HORABATIDA <= :horaFim))"),
        {{QStringLiteral("diaIni"), inicio->date()},
         {QStringLiteral("horaIni"), chaveInicio.mid(11)},
         {QStringLiteral("diaFim"), fim->date()},
         {QStringLiteral("horaFim"), chaveFim.mid(11)}});
    if (!pontos.ok())
        return falhar(dialogo, pontos.mensagem);
    const Gravacao turnos = banco.executa(QStringLiteral("TURNOS"),
                                          QStringLiteral("DELETE FROM TURNOS WHERE DATA BETWEEN :inicio AND :fim"),
                                          {{QStringLiteral("inicio"), chaveInicio.left(10)},
                                           {QStringLiteral("fim"), chaveFim.left(10)}});
    if (!turnos.ok())
        return falhar(dialogo, turnos.mensagem);
    Status status;
    confirmarTransacao(transacao, dialogo, status);
    return status;
}

Status excluirMovimentos(Banco& banco, Dialogo& dialogo, const QString& textoLimite,
                         const MovimentosAExcluir& movimentos) {
    const auto limite = lerData(textoLimite);
    if (!limite)
        return falhar(dialogo, mensagemNaoData(textoLimite));
    if (!dialogo.pergunta(QStringLiteral("Confirma a exclusão de movimentos?")))
        return {};
    const struct {
        bool marcado;
        const char* tabela;
        const char* sql;
        QVariant periodo;
    } exclusoes[] = {
        {movimentos.feriados, "FERIADOS", "DELETE FROM FERIADOS WHERE DIA <= :PERIODO", *limite},
        {movimentos.observacoes, "OBSS", "DELETE FROM OBSS WHERE DIA <= :PERIODO", *limite},
        {movimentos.pontos, "PONTOS", "DELETE FROM PONTOS WHERE DIA <= :PERIODO", *limite},
        {movimentos.horarioMovel, "TURNOS", "DELETE FROM TURNOS WHERE DATA <= :PERIODO",
         limite->toString(QStringLiteral("yyyy/MM/dd"))},
    };
    const auto trava = TravaEscrita::daEmpresa(banco);
    if (!trava)
        return falhar(dialogo, trava.erro());
    Transacao transacao(banco);
    for (const auto& e : exclusoes) {
        if (!e.marcado)
            continue;
        const Gravacao g = banco.executa(QString::fromLatin1(e.tabela), QString::fromLatin1(e.sql),
                                         {{QStringLiteral("PERIODO"), e.periodo}});
        if (!g.ok())
            return falhar(dialogo, g.mensagem);
    }
    Status status;
    if (!confirmarTransacao(transacao, dialogo, status))
        return status;
    dialogo.informa(QStringLiteral("Processo de exclusão concluído!"));
    return {};
}

Status excluirAnormalidades(Banco& bancoPrograma, Dialogo& dialogo, const QString& textoLimite) {
    const auto limite = lerData(textoLimite);
    if (!limite)
        return falhar(dialogo, mensagemNaoData(textoLimite));
    // A date limit is midnight of that day, as a date compares with a date and time.
    const Gravacao g = bancoPrograma.executa(QStringLiteral("ANORMAL"),
                                             QStringLiteral("DELETE FROM ANORMAL WHERE DATAHORA <= :DATA"),
                                             {{QStringLiteral("DATA"), QDateTime(*limite, QTime(0, 0))}});
    if (!g.ok())
        return falhar(dialogo, g.mensagem);
    dialogo.informa(QStringLiteral("Processo concluído!"));
    return {};
}

} // namespace cronvel::intake
