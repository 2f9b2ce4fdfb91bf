/*
 * Builds two listings from the company database: the flexible-schedule listing reads each selected
 * employee's TURNOS rows within a typed period, and the schedule board joins the active ARQUIVO
 * employees with their HORATRAB schedule marks and PARAMETR rest day. listarHorarioMovel reports a
 * failure through the Dialogo and returns nothing, while gerarQuadroHorarios returns a failed
 * Resultado instead. textoCsvHorarioMovel turns a finished listing into semicolon-separated text.
 * The board writes its rows into TEMP of the temp database inside one transaction and then reads
 * them back, so the rows returned are the ones TEMP stored. nomeDoMes and linhaLocalEData format
 * the place and date line of a signed document.
 */
#include "listagenshorario.h"

#include "carregador.h"
#include "execucao.h"

#include "core/cadastros.h"
#include "core/datas.h"
#include "core/storage/catalogue.h"

#include <QHash>

namespace cronvel::calc {

using storage::Registro;

// Adds up the row counts of all employees; an employee with no rows in the period never enters the
// listing, so each one listed adds at least one.
int ListagemHorarioMovel::linhas() const {
    int total = 0;
    for (const HorarioMovelFuncionario& f : funcionarios)
        total += int(f.linhas.size());
    return total;
}

QString dataDoTurno(const QString& guardada) {
    // Any text that does not fit "yyyy/MM/dd" gives an invalid QDate, for example text written
    // with dashes, and falls to the branch below.
    const QDate data = QDate::fromString(guardada, QStringLiteral("yyyy/MM/dd"));
    // A row written by other means keeps its text, so the listing still shows it as it is.
    return data.isValid() ? textoData(data) : guardada;
}

std::optional<ListagemHorarioMovel> listarHorarioMovel(const storage::Banco& empresa,
                                                       const SelecaoFuncionarios& selecao,
                                                       const QString& inicio, const QString& fim,
                                                       Dialogo& dialogo) {
    // The period is checked before any employee is selected, so a bad period is warned about
    // without any selection taking place.
    const auto periodo = lerPeriodoDigitado(inicio, fim);
    if (!periodo) {
        dialogo.avisa(periodo.erro());
        return std::nullopt;
    }
    const auto selecionados =
        selecionarFuncionarios(empresa, selecao, dialogo, ExigenciasSelecao{true, false});
    // No message is added here; the listing simply ends.
    if (!selecionados)
        return std::nullopt;

    ListagemHorarioMovel listagem;
    listagem.periodo = periodo.valor();
    // TURNOS.DATA is "yyyy/mm/dd" text, whose text order is date order.
    const QVariantMap limites{{QStringLiteral("ini"), dataTurno(periodo->inicio)},
                              {QStringLiteral("fim"), dataTurno(periodo->fim)}};
    for (const FuncionarioSelecionado& f : selecionados.value()) {
        // A copy per employee, so each query gets its own :m while the shared limits stay
        // unchanged.
        QVariantMap parametros = limites;
        parametros.insert(QStringLiteral("m"), f.dados.matricula);
        const auto linhas = empresa.consulta(
            QStringLiteral("TURNOS"),
            QStringLiteral("SELECT DATA, TRAB, E1, S1, E2, S2 FROM TURNOS WHERE MATRICULA = :m "
                           "AND DATA >= :ini AND DATA <= :fim ORDER BY DATA"),
            parametros);
        // The first failed query ends the whole listing and discards the employees already read.
        if (!linhas) {
            dialogo.erro(linhas.erro());
            return std::nullopt;
        }
        // Employees without rows in the period are left out of the listing.
        if (linhas->isEmpty())
            continue;
        HorarioMovelFuncionario funcionario{f.dados.matricula, f.dados.nome, {}};
        for (const Registro& r : linhas.valor())
            funcionario.linhas << LinhaHorarioMovel{
                dataDoTurno(r.texto(QStringLiteral("DATA"))),
                r.flag(QStringLiteral("TRAB")),
                {r.texto(QStringLiteral("E1")), r.texto(QStringLiteral("S1")), r.texto(QStringLiteral("E2")),
                 r.texto(QStringLiteral("S2"))}};
        listagem.funcionarios << funcionario;
    }
    return listagem;
}

QString textoCsvHorarioMovel(const ListagemHorarioMovel& listagem) {
    QString texto = QStringLiteral("MATRICULA;NOME;DATA;TRAB;E1;S1;E2;S2\n");
    // Each row line repeats its employee's MATRICULA and NOME, and the fields are joined exactly
    // as stored.
    for (const HorarioMovelFuncionario& f : listagem.funcionarios)
        for (const LinhaHorarioMovel& l : f.linhas)
            texto += QStringList{f.matricula, f.nome,      l.data,      QString::number(int(l.trabalho)),
                                 l.marcas[0], l.marcas[1], l.marcas[2], l.marcas[3]}
                         .join(QLatin1Char(';')) +
                     QLatin1Char('\n');
    return texto;
}

// Built once; this order defines both the TEMP columns and the order of the values inserted in
// gerarQuadroHorarios, so the two must change together.
const QStringList& camposQuadroHorarios() {
    static const QStringList campos{QStringLiteral("NOME"), QStringLiteral("CARGO"), QStringLiteral("CTPS"),
                                    QStringLiteral("E1"),   QStringLiteral("S1"),    QStringLiteral("E2"),
                                    QStringLiteral("S2"),   QStringLiteral("DSR")};
    return campos;
}

Resultado<QList<LinhaQuadroHorarios>> gerarQuadroHorarios(const storage::Banco& empresa,
                                                          storage::Banco& temp) {
    using R = Resultado<QList<LinhaQuadroHorarios>>;
    // Sorted by name through ordenadoComoNome, with DES_DOCTO breaking ties between equal names.
    const auto funcionarios = empresa.consulta(
        QStringLiteral("ARQUIVO"),
        QStringLiteral("SELECT NOM_USER, CARGO, CTPS, FAIXAHORARIO, PARAMETRO FROM ARQUIVO WHERE ATIVO = 1 "
                       "ORDER BY %1, DES_DOCTO")
            .arg(storage::ordenadoComoNome(QStringLiteral("NOM_USER"))));
    if (!funcionarios)
        return R::falha(funcionarios.erro());
    // Schedules and parameter sets are few: one read of each serves every employee.
    const auto horarios =
        empresa.consulta(QStringLiteral("HORATRAB"), QStringLiteral("SELECT * FROM HORATRAB"));
    if (!horarios)
        return R::falha(horarios.erro());
    // Keyed by schedule code; QHash::insert replaces, so a repeated code keeps the last row read.
    QHash<QString, Marcas> exibicao;
    for (const Registro& r : horarios.valor()) {
        const HorarioTrabalho h = HorarioTrabalho::de(r);
        exibicao.insert(h.codigo, h.exibicao);
    }
    const auto parametros =
        empresa.consulta(QStringLiteral("PARAMETR"), QStringLiteral("SELECT CODIGO, Dia_DSR FROM PARAMETR"));
    if (!parametros)
        return R::falha(parametros.erro());
    // Keyed by parameter code in the same way, so a repeated code also keeps the last row read.
    QHash<QString, QString> descanso;
    for (const Registro& r : parametros.valor())
        descanso.insert(r.texto(QStringLiteral("CODIGO")), r.texto(QStringLiteral("Dia_DSR")));

    const QString tabela = QStringLiteral("TEMP");
    // The table creation and every insert run under this transaction; any early return below
    // leaves it unconfirmed.
    storage::Transacao transacao(temp);
    if (const Status criada = temp.criarTabela(storage::tabelaDeTrabalho(tabela, camposQuadroHorarios()));
        !criada)
        return R::falha(criada.erro());
    storage::InsercaoLote insercao(temp, tabela, camposQuadroHorarios());
    if (!insercao.preparacao())
        return R::falha(insercao.preparacao().erro());
    for (const Registro& f : funcionarios.valor()) {
        // An empty code or one whose row is gone leaves the fields it would fill empty.
        const Marcas horario = exibicao.value(f.texto(QStringLiteral("FAIXAHORARIO")));
        const storage::Gravacao g = insercao.inserir(
            {f.texto(QStringLiteral("NOM_USER")),
             descricaoCadastro(empresa, QStringLiteral("CARGOS"), f.texto(QStringLiteral("CARGO"))),
             f.texto(QStringLiteral("CTPS")), horario[0], horario[1], horario[2], horario[3],
             descanso.value(f.texto(QStringLiteral("PARAMETRO")))});
        if (!g.ok())
            return R::falha(g.mensagem);
    }
    // confirmar gives no error text, so a fixed message reports the failure.
    if (!transacao.confirmar())
        return R::falha(QStringLiteral("Não foi possível gravar o quadro de horários."));

    // What TEMP holds, cut to its widths, is what the board prints.
    const auto gravadas = temp.consulta(
        tabela, QStringLiteral("SELECT %1 FROM TEMP ORDER BY rowid").arg(camposQuadroHorarios().join(", ")));
    if (!gravadas)
        return R::falha(gravadas.erro());
    QList<LinhaQuadroHorarios> linhas;
    // Reading in rowid order keeps the insertion order, and with it the name order of ARQUIVO.
    for (const Registro& r : gravadas.valor())
        linhas << LinhaQuadroHorarios{r.texto(QStringLiteral("NOME")),
                                      r.texto(QStringLiteral("CARGO")),
                                      r.texto(QStringLiteral("CTPS")),
                                      {r.texto(QStringLiteral("E1")), r.texto(QStringLiteral("S1")),
                                       r.texto(QStringLiteral("E2")), r.texto(QStringLiteral("S2"))},
                                      r.texto(QStringLiteral("DSR"))};
    return linhas;
}

QString nomeDoMes(int mes) {
    static const char* const nomes[12] = {"janeiro",  "fevereiro", "março",    "abril",
                                          "maio",     "junho",     "julho",    "agosto",
                                          "setembro", "outubro",   "novembro", "dezembro"};
    // Months outside 1 to 12, such as 0 or 13, give an empty string; month 3 reads nomes[2],
    // "março".
    return mes >= 1 && mes <= 12 ? QString::fromUtf8(nomes[mes - 1]) : QString();
}

QString linhaLocalEData(const QString& cidade, const QDate& data) {
    // The city is trimmed and the day is not padded, so day 5 is written as "5".
    return QStringLiteral("%1, %2 de %3 de %4")
        .arg(cidade.trimmed())
        .arg(data.day())
        .arg(nomeDoMes(data.month()))
        .arg(data.year());
}

} // namespace cronvel::calc
