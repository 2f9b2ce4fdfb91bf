#include "manutencao.h"

#include "core/travaescrita.h"

#include "core/datas.h"
#include "core/storage/catalogue.h"

#include <QSqlError>

namespace cronvel::intake {

using storage::Banco;
using storage::Gravacao;
using storage::Registro;
using storage::Transacao;

namespace {

const QString obss = QStringLiteral("OBSS");

QVariantMap parametros(const QString& matricula, const QDate& dia) {
    return {{QStringLiteral("mat"), matricula}, {QStringLiteral("dia"), dia}};
}

/// The OBSS row of an employee and day; empty when there is none.
Registro observacaoDoDia(const Banco& banco, const QString& matricula, const QDate& dia) {
    const auto linhas = banco.consulta(
        obss, QStringLiteral("SELECT rowid, * FROM OBSS WHERE MATRICULA = :mat AND DIA = :dia"), parametros(matricula, dia));
    return linhas && !linhas.valor().isEmpty() ? linhas.valor().first() : Registro();
}

QString mensagemGravacao(const Gravacao& g) {
    if (g.erro == storage::ErroGravacao::CampoObrigatorio)
        return QStringLiteral("Campo obrigatório não preenchido: %1.").arg(g.campo);
    if (g.erro == storage::ErroGravacao::ChaveDuplicada)
        return QStringLiteral("Registro duplicado.");
    return g.mensagem;
}

/// Edits or creates the OBSS row of one employee and day with the justification's settings.
Gravacao justificarDia(Banco& banco, const QString& matricula, const QDate& dia, const Justificativa& j) {
    Registro valores{{QStringLiteral("HORAS"), j.horas},
                     {QStringLiteral("OBS"), j.descricao.left(50)},
                     {QStringLiteral("ABONA"), j.abona},
                     {QStringLiteral("FALTAS"), j.faltas}};
    const Registro existente = observacaoDoDia(banco, matricula, dia);
    if (!existente.vazio())
        return banco.editar(obss, existente.rowid(), valores);
    valores.define(QStringLiteral("MATRICULA"), matricula);
    valores.define(QStringLiteral("DIA"), dia);
    return banco.inserir(obss, valores);
}

/// Both dates of a period typed in a window, or the standard message of the first that is not one.
Resultado<std::pair<QDate, QDate>> lerPeriodo(const QString& textoInicio, const QString& textoFim) {
    const auto inicio = lerData(textoInicio);
    if (!inicio)
        return Resultado<std::pair<QDate, QDate>>::falha(mensagemNaoData(textoInicio));
    const auto fim = lerData(textoFim);
    if (!fim)
        return Resultado<std::pair<QDate, QDate>>::falha(mensagemNaoData(textoFim));
    return std::pair{*inicio, *fim};
}

Status falhar(Dialogo& dialogo, const QString& mensagem) {
    dialogo.erro(mensagem);
    return Status::falha(mensagem);
}

} // namespace

QString mensagemNaoData(const QString& texto) { return texto + QStringLiteral(" não é uma data válida!"); }

QString mensagemHoraIncorreta(const QString& texto) {
    return QLatin1Char('"') + texto + QStringLiteral("\" não é uma hora correta!");
}

QString nomeDiaSemana(const QDate& dia) {
    static const char* const nomes[] = {"Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado", "Domingo"};
    return dia.isValid() ? QString::fromUtf8(nomes[dia.dayOfWeek() - 1]) : QString();
}

EstadoDia estadoDoDia(const Banco& banco, const QString& matricula, const QString& textoDia) {
    EstadoDia estado;
    estado.dia = lerData(textoDia);
    if (!estado.dia) {
        estado.erroData = mensagemNaoData(textoDia);
        return estado;
    }
    estado.diaSemana = nomeDiaSemana(*estado.dia);
    estado.observacao = observacaoDoDia(banco, matricula, *estado.dia).texto(QStringLiteral("OBS"));
    return estado;
}

Resultado<QList<Registro>> pontosDoDia(const Banco& banco, const QString& matricula, const QDate& dia) {
    return banco.consulta(QStringLiteral("PONTOS"),
                          QStringLiteral("SELECT rowid, * FROM PONTOS WHERE MATRICULA = :mat AND DIA = :dia"),
                          parametros(matricula, dia));
}

QDate diaInicialDaVisao(const Banco& banco, const QDate& hoje) {
    const auto linhas = banco.consulta(
        QStringLiteral("PONTOS"),
        QStringLiteral("SELECT EXISTS(SELECT 1 FROM PONTOS WHERE DIA = :hoje) AS HOJE, MAX(DIA) AS ULTIMO FROM PONTOS"),
        {{QStringLiteral("hoje"), hoje}});
    if (!linhas || linhas->isEmpty() || linhas->first().inteiro(QStringLiteral("HOJE")) != 0)
        return hoje;
    const QDate ultimo = QDate::fromString(linhas->first().texto(QStringLiteral("ULTIMO")), Qt::ISODate);
    return ultimo.isValid() ? ultimo : hoje;
}

Resultado<qint64> gravarBatida(Banco& banco, qint64 rowid, const QString& matricula, const QDate& dia,
                               const QString& digitada, const QString& horaLida) {
    const auto lida = lerHoraDigitada(digitada);
    if (!lida)
        return Resultado<qint64>::falha(mensagemHoraIncorreta(digitada));
    const QString hora = textoHora(*lida);
    const Registro mostrada{{QStringLiteral("MATRICULA"), matricula}, {QStringLiteral("DIA"), dia},
                            {QStringLiteral("HORABATIDA"), horaLida}};
    const Registro alteracao{{QStringLiteral("HORABATIDA"), hora}};
    const Gravacao g = rowid != 0 ? (horaLida.isNull() ? banco.editar(QStringLiteral("PONTOS"), rowid, alteracao)
                                                       : banco.editar(QStringLiteral("PONTOS"), rowid, alteracao, mostrada))
                                  : banco.inserir(QStringLiteral("PONTOS"), {{QStringLiteral("MATRICULA"), matricula},
                                                                      {QStringLiteral("DIA"), dia},
                                                                      {QStringLiteral("HORABATIDA"), hora},
                                                                      {QStringLiteral("CONTROLE"), QString()}});
    if (!g.ok())
        return Resultado<qint64>::falha(mensagemGravacao(g));
    return g.rowid;
}

Status salvarObservacao(Banco& banco, const QString& matricula, const QDate& dia, const QString& texto) {
    const Registro existente = observacaoDoDia(banco, matricula, dia);
    Gravacao g;
    if (!existente.vazio())
        g = texto.isEmpty() ? banco.excluir(obss, existente.rowid())
                            : banco.editar(obss, existente.rowid(), {{QStringLiteral("OBS"), texto}});
    else if (!texto.isEmpty())
        g = banco.inserir(obss, {{QStringLiteral("MATRICULA"), matricula},
                                 {QStringLiteral("DIA"), dia},
                                 {QStringLiteral("OBS"), texto}});
    return g.ok() ? Status() : Status::falha(mensagemGravacao(g));
}

Status ConsistePontos(Banco& banco, Dialogo& dialogo) {
    const QString fim = QStringLiteral("Fim de Processamento !");
    const auto trava = TravaEscrita::daEmpresa(banco);
    if (!trava) {
        dialogo.erro(QStringLiteral("Os pontos não foram alterados: %1").arg(trava.erro()));
        return Status::falha(trava.erro());
    }
    const auto progresso = dialogo.progresso(QStringLiteral("Consiste"), 0, false);
    progresso->avancar(0, QStringLiteral("Verificando pontos repetidos..."));
    Transacao transacao(banco);
    Status status = banco.excluirTabela(QStringLiteral("PONTOS_"));
    if (status)
        status = banco.renomearTabela(QStringLiteral("PONTOS"), QStringLiteral("PONTOS_"));
    if (!status) {
        // PONTOS could not be set aside: nothing is rebuilt.
        transacao.desfazer();
        dialogo.informa(fim);
        return status;
    }
    status = banco.criarTabela(*storage::tabela(QStringLiteral("PONTOS"), storage::Lugar::Empresa));
    if (status) {
        // Rows are copied in key order, one per (MATRICULA, DIA, HORABATIDA), without their mark.
        const Gravacao g = banco.executa(
            QStringLiteral("PONTOS"),
            QStringLiteral("INSERT INTO PONTOS (MATRICULA, DIA, HORABATIDA, CONTROLE) "
                           "SELECT DISTINCT MATRICULA, DIA, HORABATIDA, '' FROM PONTOS_ "
                           "WHERE MATRICULA IS NOT NULL AND DIA IS NOT NULL AND HORABATIDA IS NOT NULL "
                           "ORDER BY MATRICULA, DIA, HORABATIDA"));
        if (!g.ok())
            status = Status::falha(g.mensagem);
    }
    if (status && !transacao.confirmar())
        status = Status::falha(transacao.erro());
    if (!status) {
        transacao.desfazer();
        dialogo.erro(QStringLiteral("Os pontos não foram alterados: %1").arg(status.erro()));
    }
    dialogo.informa(fim);
    return status;
}

std::optional<Ocorrencia> buscarOcorrencia(const Banco& banco, const QString& codigo) {
    const auto linhas = banco.consulta(QStringLiteral("OCORRE"),
                                       QStringLiteral("SELECT * FROM OCORRE WHERE CODIGO = :c"),
                                       {{QStringLiteral("c"), codigo}});
    if (!linhas || linhas.valor().isEmpty())
        return std::nullopt;
    const Registro& r = linhas.valor().first();
    return Ocorrencia{r.texto(QStringLiteral("CODIGO")), r.texto(QStringLiteral("DESCRICAO")),
                      r.flag(QStringLiteral("ABONA")), r.texto(QStringLiteral("HORAS")),
                      r.texto(QStringLiteral("FALTAS"))};
}

QList<Ocorrencia> ocorrencias(const Banco& banco) {
    QList<Ocorrencia> lista;
    const auto linhas = banco.consulta(QStringLiteral("OCORRE"), QStringLiteral("SELECT * FROM OCORRE ORDER BY CODIGO"));
    if (linhas)
        for (const Registro& r : linhas.valor())
            lista << Ocorrencia{r.texto(QStringLiteral("CODIGO")), r.texto(QStringLiteral("DESCRICAO")),
                                r.flag(QStringLiteral("ABONA")), r.texto(QStringLiteral("HORAS")),
                                r.texto(QStringLiteral("FALTAS"))};
    return lista;
}

Status lancarJustificativas(Banco& banco, Dialogo& dialogo, const Justificativa& j) {
    if (j.descricao.isEmpty()) {
        dialogo.avisa(QStringLiteral("Selecione a ocorrência!"));
        return Status::falha(QStringLiteral("Selecione a ocorrência!"));
    }
    const auto periodo = lerPeriodo(j.textoInicio, j.textoFim);
    if (!periodo)
        return falhar(dialogo, periodo.erro());
    QStringList matriculas{j.matricula};
    if (j.matricula.isEmpty()) {
        const QString resposta = dialogo.entrada(QStringLiteral("Atenção"), QStringLiteral("Lançar para TODOS os funcionários?"),
                                                 QStringLiteral("N"))
                                     .value_or(QStringLiteral("N"));
        if (resposta.compare(QLatin1String("n"), Qt::CaseInsensitive) == 0)
            return {};
        matriculas.clear();
        const auto todos = banco.consulta(QStringLiteral("ARQUIVO"), QStringLiteral("SELECT DES_DOCTO FROM ARQUIVO"));
        if (!todos)
            return falhar(dialogo, todos.erro());
        for (const Registro& f : todos.valor())
            matriculas << f.texto(QStringLiteral("DES_DOCTO"));
    }
    Transacao transacao(banco);
    for (const QString& matricula : std::as_const(matriculas))
        for (QDate dia = periodo->first; dia <= periodo->second; dia = dia.addDays(1))
            if (const Gravacao g = justificarDia(banco, matricula, dia, j); !g.ok())
                return falhar(dialogo, mensagemGravacao(g));
    if (!transacao.confirmar())
        return falhar(dialogo, transacao.erro());
    dialogo.informa(j.matricula.isEmpty() ? QStringLiteral("Lançamentos de justificativas concluído!")
                                          : QStringLiteral("Lançamento de justificativas concluído!"));
    return {};
}

Status eliminarJustificativas(Banco& banco, Dialogo& dialogo, const QString& matricula, const QString& textoInicio,
                              const QString& textoFim) {
    if (matricula.isEmpty()) {
        dialogo.avisa(QStringLiteral("Selecione o funcionário desejado!"));
        return Status::falha(QStringLiteral("Selecione o funcionário desejado!"));
    }
    const auto periodo = lerPeriodo(textoInicio, textoFim);
    if (!periodo)
        return falhar(dialogo, periodo.erro());
    const Gravacao g = banco.executa(
        obss, QStringLiteral("DELETE FROM OBSS WHERE MATRICULA = :mat AND DIA BETWEEN :ini AND :fim"),
        {{QStringLiteral("mat"), matricula}, {QStringLiteral("ini"), periodo->first}, {QStringLiteral("fim"), periodo->second}});
    if (!g.ok())
        return falhar(dialogo, mensagemGravacao(g));
    dialogo.informa(QStringLiteral("Processo Concluído"));
    return {};
}

} // namespace cronvel::intake
