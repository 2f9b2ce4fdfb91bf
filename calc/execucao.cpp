#include "execucao.h"

#include "carregador.h"
#include "duracoes.h"

#include "core/datas.h"
#include "core/storage/catalogue.h"

namespace cronvel::calc {

using storage::Banco;

namespace {

constexpr int camposDoEspelho = 5 + 6 + 36; // identity and texts, six durations, 18 bands and 18 labels

double emDias(int minutos) { return minutos / (24.0 * 60.0); }

storage::Tabela definicaoTbtemp() {
    storage::Tabela def = *storage::tabela(QStringLiteral("TBTEMP"), storage::Lugar::Temp);
    def.campos = def.campos.mid(0, camposDoEspelho);
    return def;
}

ExecucaoRelatorio recusada(Dialogo& dialogo, const QString& mensagem) {
    if (!mensagem.isEmpty())
        dialogo.avisa(mensagem);
    return {};
}

} // namespace

QString textoProgressoExecucao(int atual, int total, const Funcionario& funcionario) {
    return QStringLiteral("Número de Funcionários a serem processados: %1/%2\n"
                          "Processando funcionário nº.: %3\n"
                          "Nome do Funcionário: %4")
        .arg(atual)
        .arg(total)
        .arg(funcionario.matricula, funcionario.nome);
}

const QStringList& camposTbtempEspelho() {
    static const QStringList campos = [] {
        QStringList nomes;
        for (const storage::Campo& c : definicaoTbtemp().campos)
            nomes << c.nome;
        return nomes;
    }();
    return campos;
}

QVariantList valoresTbtemp(const DayResult& r) {
    QVariantList v;
    v.reserve(camposDoEspelho);
    v << r.matricula << (r.ehTotais() ? QVariant() : QVariant(r.data)) << r.nota << r.ponto
      << (r.marcador.isNull() ? QString() : QString(r.marcador));
    for (int minutos : {r.trabalhado, r.extra, r.atraso, r.falta, r.noturno, r.extraNoturno})
        v << emDias(minutos);
    for (int minutos : r.faixas)
        v << emDias(minutos);
    for (int minutos : r.faixasNoturnas)
        v << emDias(minutos);
    for (int i = 0; i < 9; ++i)
        v << (r.rotulos ? r.rotulos->extra[i] : QString());
    for (int i = 0; i < 9; ++i)
        v << (r.rotulos ? r.rotulos->extraNoturna[i] : QString());
    return v;
}

ExecucaoRelatorio executarRelatorio(Banco& empresa, Banco& temp, const OpcoesExecucao& opcoes, Dialogo& dialogo) {
    const auto inicio = lerData(opcoes.inicio.trimmed());
    const auto fim = lerData(opcoes.fim.trimmed());
    if (!inicio || !fim)
        return recusada(dialogo, mensagemPeriodoIncompleto());
    if (*fim < *inicio)
        return recusada(dialogo, mensagemPeriodoInvertido());

    const auto selecionados = selecionarFuncionarios(empresa, opcoes.selecao, dialogo);
    if (!selecionados)
        return {};

    if (const Status criada = temp.criarTabela(definicaoTbtemp()); !criada)
        return recusada(dialogo, criada.erro());

    ExecucaoRelatorio execucao;
    execucao.periodo = {*inicio, *fim};
    execucao.textoInicio = opcoes.inicio.trimmed();
    execucao.textoFim = opcoes.fim.trimmed();

    const CarregadorCalculo carregador(empresa);
    MotorHoras motor;
    motor.zerarTotaisGerais();

    // One transaction for the whole run: a cancelled or failed run leaves the re-created table empty
    // rather than half written, so nothing reads a partial run.
    storage::Transacao transacao(temp);
    storage::InsercaoLote insercao(temp, QStringLiteral("TBTEMP"), camposTbtempEspelho());
    if (!insercao.preparacao())
        return recusada(dialogo, insercao.preparacao().erro());

    const int total = int(selecionados->size());
    const auto progresso = dialogo.progresso(tituloProgressoExecucao(), total, true);
    for (int i = 0; i < total; ++i) {
        const FuncionarioSelecionado& f = (*selecionados)[i];
        progresso->avancar(i + 1, textoProgressoExecucao(i + 1, total, f.dados));
        if (progresso->cancelado()) {
            transacao.desfazer();
            execucao.desfecho = Desfecho::Cancelado;
            return execucao;
        }
        if (f.dados.horario.trimmed().isEmpty()) {
            execucao.semHorario << f.dados.matricula;
            continue;
        }
        if (f.dados.parametro.trimmed().isEmpty())
            return recusada(dialogo, mensagemExisteSemParametro());

        const auto entrada = carregador.carregar(f.dados, *inicio, *fim, opcoes.dias);
        if (!entrada) {
            if (entrada.erro() == mensagemSemHorario()) {
                // a schedule code that names no schedule leaves the employee out like an empty one
                execucao.semHorario << f.dados.matricula;
                continue;
            }
            if (entrada.erro() == mensagemSemParametro())
                return recusada(dialogo, mensagemExisteSemParametro());
            dialogo.erro(entrada.erro());
            return {};
        }
        const auto resultado = motor.calcular(entrada.valor());
        if (!resultado) {
            dialogo.erro(resultado.erro());
            return {};
        }
        for (const DayResult& dia : resultado->dias) {
            const auto gravado = insercao.inserir(valoresTbtemp(dia));
            if (!gravado.ok()) {
                dialogo.erro(gravado.mensagem);
                return {};
            }
        }
        const auto gravado = insercao.inserir(valoresTbtemp(resultado->totais));
        if (!gravado.ok()) {
            dialogo.erro(gravado.mensagem);
            return {};
        }
        execucao.linhas += int(resultado->dias.size()) + 1;
        execucao.funcionarios << f;
    }
    progresso->avancar(total);
    if (!transacao.confirmar())
        return recusada(dialogo, QStringLiteral("Não foi possível gravar o resultado do relatório."));

    execucao.totais = motor.totaisGerais();
    if (!execucao.semHorario.isEmpty())
        dialogo.avisa(mensagemExisteSemHorario());
    execucao.desfecho = Desfecho::Concluido;
    return execucao;
}

Resultado<QString> textoCsvTbtemp(const storage::Banco& temp) {
    const QStringList& campos = camposTbtempEspelho();
    const auto linhas = temp.consulta(QStringLiteral("TBTEMP"),
                                      QStringLiteral("SELECT %1 FROM TBTEMP ORDER BY rowid").arg(campos.join(QLatin1Char(','))));
    if (!linhas)
        return Resultado<QString>::falha(linhas.erro());
    const storage::Tabela def = definicaoTbtemp();
    QString texto = campos.join(QLatin1Char(';')) + QLatin1Char('\n');
    for (const storage::Registro& r : linhas.valor()) {
        QStringList valores;
        for (const storage::Campo& c : def.campos) {
            if (c.tipo == storage::TipoCampo::Numero)
                valores << textoDuracaoDias(r.numero(c.nome));
            else if (c.tipo == storage::TipoCampo::Data)
                valores << textoData(r.data(c.nome));
            else
                valores << r.texto(c.nome).replace(QLatin1Char(';'), QLatin1Char(','));
        }
        texto += valores.join(QLatin1Char(';')) + QLatin1Char('\n');
    }
    return texto;
}

} // namespace cronvel::calc
