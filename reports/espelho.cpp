/*
 * Builds the time-mirror reports as landscape Documentos, in monthly, Portaria 671 and analytic
 * variants, and reads the data they print. lerSecoesEspelho splits the rows of TBTEMP into one
 * section per employee, each closed by a totals row. montarSecoes lays each section out through
 * MontadorDocumento: the page heading of its model, the employee heading, one band per day, notes
 * of disregarded marks, period totals, the summary and the signature. The duration columns come
 * from a fixed table of five, filtered by OpcoesEspelho flags through member pointers. The public
 * builders differ in the model and in which columns go on the day lines and in the summary.
 */
#include "espelho.h"

#include "calc/duracoes.h"
#include "calc/motorhoras.h"
#include "calc/parametros.h"
#include "legal/digitos.h"

#include <array>

namespace cronvel::relatorios {

using storage::Registro;

namespace {

constexpr double linha = 5;

// One duration column: its abbreviation, its legend, the record field holding its value, and a
// pointer to the OpcoesEspelho flag that shows it.
struct ColunaDuracao {
    const char* sigla;
    const char* legenda;
    const char* campo;
    bool OpcoesEspelho::*opcao;
};

// The order of this table is the order of the columns on the day lines and in the summary.
const std::array<ColunaDuracao, 5>& colunasDuracao() {
    static const std::array<ColunaDuracao, 5> colunas{{
        {"HT", "Horas Trabalhadas", "H_trab", &OpcoesEspelho::trabalhado},
        {"AN", "Adicional Noturno", "H_trab_an", &OpcoesEspelho::noturno},
        {"EX", "Extras", "H_extra", &OpcoesEspelho::extra},
        {"EN", "Extras/Ad. Not.", "H_extra_an", &OpcoesEspelho::extraNoturno},
        {"FA", "Faltas", "H_falta", &OpcoesEspelho::falta},
    }};
    return colunas;
}

// Keeps the table order. opcoes.*(c.opcao) reads the flag named by the member pointer, so
// trabalhado and falta alone give HT, FA.
QList<ColunaDuracao> visiveis(const OpcoesEspelho& opcoes) {
    QList<ColunaDuracao> lista;
    for (const ColunaDuracao& c : colunasDuracao())
        if (opcoes.*(c.opcao))
            lista << c;
    return lista;
}

// Positions of the day line, in millimetres from the left margin (landscape, 277 mm wide).
constexpr double xData = 0, largData = 28;
constexpr double xMarca = 29, largMarca = 5;
constexpr double xPonto = 35, largPonto = 92;
constexpr double xTipo = 129, largTipo = 61;
// Duration column i starts at 192 + 17·i and is 16 mm wide. The fifth column (i = 4) ends at 192 +
// 68 + 16 = 276, inside the 277 mm width.
constexpr double xDuracoes = 192, largDuracao = 16, passoDuracao = 17;

Celula celula(const QString& texto, double x, double largura, Fonte fonte = Fonte::Normal,
              Alinhamento alinhamento = Alinhamento::Esquerda) {
    return Celula{texto, x, largura, alinhamento, fonte};
}

/// What sets one mirror's layout apart from the monthly one.
struct Modelo {
    QString titulo;
    bool portaria671 = false;
    QDateTime emitidoEm; ///< the mirror of Portaria 671 only
};

QList<Faixa> cabecalhoPagina671(const DadosEspelho& dados, double largura, int pagina,
                                const QDateTime& emitidoEm) {
    // The label (CPF:, CNPJ: or CNPJ/CPF:) depends on the digit count of the employer's document.
    const auto [rotulo, identificacao] = identificacaoEmpregador(dados.empresa.cgc);
    return {
        Faixa{Faixa::Tipo::Cabecalho, 7,
              {celula(QStringLiteral("Cronvel"), 0, 60, Fonte::Negrito),
               celula(QStringLiteral("Espelho de Ponto - Portaria 671"), 60, largura - 120, Fonte::Titulo,
                      Alinhamento::Centro),
               celula(textoPagina(pagina), largura - 40, 40, Fonte::Normal, Alinhamento::Direita)},
              false},
        Faixa{Faixa::Tipo::Cabecalho, linha,
              {celula(QStringLiteral("Empregador:"), 0, 22, Fonte::Negrito), celula(dados.empresa.razao, 22, 138),
               celula(rotulo, 165, 20, Fonte::Negrito), celula(identificacao, 185, 60)},
              false},
        Faixa{Faixa::Tipo::Cabecalho, linha,
              {celula(QStringLiteral("Endereço:"), 0, 22, Fonte::Negrito), celula(dados.empresa.endereco, 22, 138),
               celula(QStringLiteral("Cidade:"), 165, 20, Fonte::Negrito), celula(dados.empresa.cidade, 185, 80)},
              false},
        Faixa{Faixa::Tipo::Cabecalho, 8,
              {celula(QStringLiteral("Período: ") + dados.inicio + QStringLiteral(" a ") + dados.fim, 0, 160,
                      Fonte::Titulo),
               celula(QStringLiteral("Emitido em: ") + emitidoEm.toString(QStringLiteral("dd/MM/yyyy hh:mm")),
                      largura - 80, 80, Fonte::Normal, Alinhamento::Direita)},
              true},
    };
}

QList<Faixa> cabecalhoPagina(const DadosEspelho& dados, double largura, int pagina, bool legenda,
                             const Modelo& modelo) {
    // Only the first four bands depend on the model. The legend band is appended in both models
    // when legenda is true.
    QList<Faixa> faixas =
        modelo.portaria671 ? cabecalhoPagina671(dados, largura, pagina, modelo.emitidoEm) : QList<Faixa>{
        Faixa{Faixa::Tipo::Cabecalho, 7,
              {celula(QStringLiteral("Cronvel"), 0, 60, Fonte::Negrito),
               celula(QStringLiteral("Apuração de Ponto de Funcionários"), 60, largura - 120, Fonte::Titulo,
                      Alinhamento::Centro),
               celula(textoPagina(pagina), largura - 40, 40, Fonte::Normal, Alinhamento::Direita)},
              false},
        Faixa{Faixa::Tipo::Cabecalho, linha,
              {celula(QStringLiteral("Empresa:"), 0, 20, Fonte::Negrito), celula(dados.empresa.razao, 20, 140),
               celula(QStringLiteral("CNPJ:"), 165, 20, Fonte::Negrito), celula(dados.empresa.cgc, 185, 60)},
              false},
        Faixa{Faixa::Tipo::Cabecalho, linha,
              {celula(QStringLiteral("Endereço:"), 0, 20, Fonte::Negrito), celula(dados.empresa.endereco, 20, 140),
               celula(QStringLiteral("Cidade:"), 165, 20, Fonte::Negrito), celula(dados.empresa.cidade, 185, 80)},
              false},
        Faixa{Faixa::Tipo::Cabecalho, 8,
              {celula(tituloEspelho(dados.inicio, dados.fim), 0, largura, Fonte::Titulo, Alinhamento::Centro)},
              true},
    };
    if (legenda)
        faixas << Faixa{
            Faixa::Tipo::Cabecalho, linha, {celula(legendaTratamentos(), 0, largura, Fonte::Pequena)}, false};
    return faixas;
}

/// The employee's lines of the mirror of Portaria 671: identification, admission and function, and the
/// contractual schedule (code, description and marks).
QList<Faixa> funcionario671(const FuncionarioImpresso& f, const QList<ColunaDuracao>& colunas,
                            double largura) {
    const auto [rotulo, documento] = identificacaoTrabalhador(f.pisCpf);
    // The schedule prints as the code alone, or as "code - description" when a description exists.
    QString horario = f.codigoHorario;
    if (!f.descricaoHorario.isEmpty())
        horario += QStringLiteral(" - ") + f.descricaoHorario;
    QStringList siglas;
    for (const ColunaDuracao& c : colunas)
        siglas << QStringLiteral("%1 = %2").arg(QString::fromLatin1(c.sigla), QString::fromUtf8(c.legenda));
    // The empty third cell of the third band (index 2) receives the employee's "Página n de m"
    // when the document is concluded.
    return {
        Faixa{Faixa::Tipo::Resumo, linha,
              {celula(QStringLiteral("Matrícula:"), 0, 20, Fonte::Negrito), celula(f.matricula, 20, 30),
               celula(QStringLiteral("Nome:"), 55, 15, Fonte::Negrito), celula(f.nome, 70, 100),
               celula(rotulo, 175, 20, Fonte::Negrito), celula(documento, 195, 60)},
              false},
        Faixa{Faixa::Tipo::Resumo, linha,
              {celula(QStringLiteral("Admissão:"), 0, 20, Fonte::Negrito),
               celula(f.admissao.toString(QStringLiteral("dd/MM/yyyy")), 20, 30),
               celula(QStringLiteral("Função:"), 55, 15, Fonte::Negrito), celula(f.cargo, 70, 60),
               celula(QStringLiteral("Depto:"), 135, 15, Fonte::Negrito), celula(f.depto, 150, 45),
               celula(QStringLiteral("Setor:"), 200, 15, Fonte::Negrito), celula(f.setor, 215, 60)},
              false},
        Faixa{Faixa::Tipo::Resumo, linha,
              {celula(QStringLiteral("Horário contratual:"), 0, 40, Fonte::Negrito), celula(horario, 40, 150),
               celula(QString(), largura - 40, 40, Fonte::Normal, Alinhamento::Direita)},
              false, 2},
        Faixa{Faixa::Tipo::Resumo, linha,
              {celula(QStringLiteral("Jornada contratual:"), 0, 40, Fonte::Negrito),
               celula(f.semana, 40, largura - 40)},
              false},
        Faixa{Faixa::Tipo::Resumo,
              linha - 1,
              {celula(siglas.join(QStringLiteral("; ")), 0, largura, Fonte::Pequena)},
              false},
    };
}

QList<Faixa> cabecalhoFuncionario(const FuncionarioImpresso& f, const QList<ColunaDuracao>& colunas,
                                  double largura, bool portaria671) {
    QList<Faixa> faixas = portaria671 ? funcionario671(f, colunas, largura) : QList<Faixa>{
        Faixa{Faixa::Tipo::Resumo, linha,
              {celula(QStringLiteral("Matrícula:"), 0, 20, Fonte::Negrito), celula(f.matricula, 20, 30),
               celula(QStringLiteral("Nome:"), 55, 15, Fonte::Negrito), celula(f.nome, 70, 100),
               celula(QStringLiteral("C. T. P. S. :"), 175, 25, Fonte::Negrito), celula(f.ctps, 200, 60)},
              false},
        Faixa{Faixa::Tipo::Resumo, linha,
              {celula(QStringLiteral("Cargo:"), 0, 20, Fonte::Negrito), celula(f.cargo, 20, 70),
               celula(QStringLiteral("Depto:"), 95, 15, Fonte::Negrito), celula(f.depto, 110, 65),
               celula(QStringLiteral("Setor:"), 175, 25, Fonte::Negrito), celula(f.setor, 200, 70)},
              false},
        Faixa{Faixa::Tipo::Resumo, linha,
              {celula(QStringLiteral("Horário de trabalho:"), 0, 40, Fonte::Negrito), celula(f.horario, 40, 100),
               celula(QString(), largura - 40, 40, Fonte::Normal, Alinhamento::Direita)},
              false, 2},
    };
    // The abbreviation titles use the same x as the day values beneath them, so column i lines up
    // with its numbers.
    Faixa titulos{Faixa::Tipo::TituloColunas, linha + 1,
                  {celula(QStringLiteral("Data"), xData, largData, Fonte::Negrito),
                   celula(QStringLiteral("Batidas"), xPonto, largPonto, Fonte::Negrito),
                   celula(QStringLiteral("Observação"), xTipo, largTipo, Fonte::Negrito)},
                  true};
    for (int i = 0; i < colunas.size(); ++i)
        titulos.celulas << celula(QString::fromLatin1(colunas[i].sigla), xDuracoes + i * passoDuracao, largDuracao,
                                  Fonte::Negrito, Alinhamento::Direita);
    faixas << titulos;
    return faixas;
}

Faixa linhaDoDia(const Registro& dia, const QList<ColunaDuracao>& colunas) {
    // The date is printed with its weekday abbreviation, for example "05/03/2025 Qua".
    const QDate data = dia.data(QStringLiteral("Data"));
    Faixa f{Faixa::Tipo::Detalhe, linha,
            {celula(data.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + abreviaturaDia(data), xData,
                    largData),
             celula(dia.texto(QStringLiteral("HORARIO")), xMarca, largMarca),
             celula(dia.texto(QStringLiteral("Ponto")), xPonto, largPonto),
             celula(dia.texto(QStringLiteral("Tipo")), xTipo, largTipo)},
            false};
    for (int i = 0; i < colunas.size(); ++i)
        f.celulas << celula(calc::textoColunaDuracao(dia.numero(QString::fromLatin1(colunas[i].campo))),
                            xDuracoes + i * passoDuracao, largDuracao, Fonte::Normal, Alinhamento::Direita);
    return f;
}

/// The line under a day that disregarded originals, under the punches and as wide as the rest of the line.
Faixa linhaDesconsideradas(const QString& texto, double largura) {
    return Faixa{
        Faixa::Tipo::Detalhe, linha - 1, {celula(texto, xPonto, largura - xPonto, Fonte::Pequena)}, false};
}

/// The period's totals under the day columns (mirror of Portaria 671).
Faixa linhaTotalPeriodo(const Registro& totais, const QList<ColunaDuracao>& colunas) {
    // The label spans from the date column to the end of the Observação column, which is 0 to 190
    // mm.
    Faixa f{Faixa::Tipo::Resumo, linha + 1,
            {celula(QStringLiteral("Total do período"), xData, xTipo + largTipo - xData, Fonte::Negrito)},
            false};
    // Totals are 3 mm wider and start 3 mm further left than the day values, so they keep the same
    // right edge.
    for (int i = 0; i < colunas.size(); ++i)
        f.celulas << celula(calc::textoDuracaoDias(totais.numero(QString::fromLatin1(colunas[i].campo))),
                            xDuracoes + i * passoDuracao - 3, largDuracao + 3, Fonte::Negrito,
                            Alinhamento::Direita);
    return f;
}

QList<Faixa> resumo(const Registro& totais, const QList<ColunaDuracao>& colunas) {
    // The summary prints a "Resumo:" band, one band per requested column, nine bands of extras by
    // type and range, then the labour-law totals.
    QList<Faixa> faixas{Faixa{Faixa::Tipo::Resumo, linha + 2,
                              {celula(QStringLiteral("Resumo:"), 0, 40, Fonte::Negrito)}, false}};
    for (const ColunaDuracao& c : colunas)
        faixas << Faixa{Faixa::Tipo::Resumo, linha,
                        {celula(QStringLiteral("%1  -  %2").arg(QString::fromLatin1(c.sigla), QString::fromUtf8(c.legenda)),
                                0, 60),
                         celula(calc::textoDuracaoDias(totais.numero(QString::fromLatin1(c.campo))), 60, 20,
                                Fonte::Normal, Alinhamento::Direita)},
                        false};
    // Each list is indexed by calc::indiceFaixa(tipo, faixa). The "v" fields supply the percentage
    // printed with '%' next to each duration.
    const QStringList faixasDia = calc::camposPorTipoEFaixa(QStringLiteral("extra%1t%2"));
    const QStringList faixasNoite = calc::camposPorTipoEFaixa(QStringLiteral("extra%1t%2not"));
    const QStringList rotulosDia = calc::camposPorTipoEFaixa(QStringLiteral("vextra%1t%2"));
    const QStringList rotulosNoite = calc::camposPorTipoEFaixa(QStringLiteral("vextra%1t%2not"));
    for (int tipo = 1; tipo <= 3; ++tipo) {
        for (int faixa = 1; faixa <= 3; ++faixa) {
            const int i = calc::indiceFaixa(tipo, faixa);
            faixas << Faixa{
                Faixa::Tipo::Resumo, linha,
                {celula(QStringLiteral("Extra %1 faixa %2").arg(tipo).arg(faixa), 0, 45),
                 celula(totais.texto(rotulosDia[i]) + QLatin1Char('%'), 45, 15, Fonte::Normal, Alinhamento::Direita),
                 celula(calc::textoDuracaoDias(totais.numero(faixasDia[i])), 60, 20, Fonte::Normal,
                        Alinhamento::Direita),
                 celula(QStringLiteral("Extra noturna %1 faixa %2").arg(tipo).arg(faixa), 100, 55),
                 celula(totais.texto(rotulosNoite[i]) + QLatin1Char('%'), 155, 15, Fonte::Normal,
                        Alinhamento::Direita),
                 celula(calc::textoDuracaoDias(totais.numero(faixasNoite[i])), 170, 20, Fonte::Normal,
                        Alinhamento::Direita)},
                false};
        }
    }
    // The labour-law options' totals, each only when the period has any.
    for (const calc::ColunaLegal& c : calc::colunasLegais()) {
        const double valor = totais.numero(QString::fromLatin1(c.campo));
        // A zero total is skipped, so an unused option adds no band.
        if (valor != 0)
            faixas << Faixa{Faixa::Tipo::Resumo, linha,
                            {celula(QString::fromUtf8(c.legenda), 0, 60),
                             celula(calc::textoDuracaoDias(valor), 60, 20, Fonte::Normal, Alinhamento::Direita)},
                            false};
    }
    return faixas;
}

} // namespace

OpcoesEspelho lerOpcoesEspelho(const storage::Banco& empresa) {
    // Only the first row is read. A failed query or an empty table gives default-constructed
    // options.
    const auto linhas = empresa.consulta(QStringLiteral("ESPELHO"), QStringLiteral("SELECT * FROM ESPELHO LIMIT 1"));
    if (!linhas || linhas->isEmpty())
        return {};
    const Registro& r = linhas->first();
    // Brace initialization is positional, so the six flags must follow the declaration order of
    // OpcoesEspelho's members.
    return {r.flag(QStringLiteral("Espelho_trab")), r.flag(QStringLiteral("Espelho_trabAdN")),
            r.flag(QStringLiteral("Espelho_extra")), r.flag(QStringLiteral("Espelho_extraAdN")),
            r.flag(QStringLiteral("Espelho_falta")), r.flag(QStringLiteral("Espelho_atraso"))};
}

Resultado<QList<SecaoEspelho>> lerSecoesEspelho(const storage::Banco& empresa, const storage::Banco& temp) {
    // Ordering by rowid keeps the rows in insertion order, which the split below depends on: an
    // employee's days come first, then that employee's totals row.
    const auto linhas = temp.consulta(QStringLiteral("TBTEMP"), QStringLiteral("SELECT * FROM TBTEMP ORDER BY rowid"));
    if (!linhas)
        return Resultado<QList<SecaoEspelho>>::falha(linhas.erro());
    QList<SecaoEspelho> secoes;
    bool aberta = false;
    for (const Registro& r : linhas.valor()) {
        // The first row after a closed section opens the next one, and the employee is read from
        // that row's Matricula.
        if (!aberta) {
            secoes << SecaoEspelho{lerFuncionarioImpresso(empresa, r.texto(QStringLiteral("Matricula"))), {}, {}};
            aberta = true;
        }
        // The totals row has "TOTAIS" in Ponto and no valid date, and it closes the section. Rows
        // d1 d2 T d3 T give two sections. Rows that end without a totals row leave the last
        // section with default totals.
        if (r.texto(QStringLiteral("Ponto")) == QLatin1String("TOTAIS") && !r.data(QStringLiteral("Data")).isValid()) {
            secoes.last().totais = r;
            aberta = false;
        } else {
            secoes.last().dias << r;
        }
    }
    return secoes;
}

QString textoDesconsideradas(const DiaTratado& dia) {
    if (dia.desconsideradas.isEmpty())
        return {};
    QStringList marcas;
    for (const MarcacaoDesconsiderada& m : dia.desconsideradas)
        marcas << (m.motivo.trimmed().isEmpty() ? m.hora
                                                : QStringLiteral("%1 (%2)").arg(m.hora, m.motivo.trimmed()));
    return QStringLiteral("Desconsideradas: ") + marcas.join(QStringLiteral("; "));
}

bool mostraTratamento(const QHash<QString, DiaTratado>& tratados, const QString& matricula,
                      const QList<QDate>& dias) {
    // With no treated days anywhere, no lookup is made.
    if (tratados.isEmpty())
        return false;
    // A day is in `tratados` only when it inserted or disregarded a mark.
    for (const QDate& dia : dias)
        if (tratados.contains(chaveDia(matricula, dia)) ||
            !tratados.value(chaveDia(matricula, dia.addDays(1))).inseridas.isEmpty())
            return true;
    return false;
}

QString tituloEspelho(const QString& inicio, const QString& fim) {
    return QStringLiteral("C A R T Ã O  D E  P O N T O  -  Período: ") + inicio + QStringLiteral(" a ") + fim;
}

QString abreviaturaDia(const QDate& data) {
    static const QStringList nomes{QStringLiteral("Dom"), QStringLiteral("Seg"), QStringLiteral("Ter"),
                                   QStringLiteral("Qua"), QStringLiteral("Qui"), QStringLiteral("Sex"),
                                   QStringLiteral("Sab")};
    // QDate::dayOfWeek runs from 1 (Monday) to 7 (Sunday), and %7 maps Sunday to 0, "Dom".
    // Wednesday (3) gives "Qua". An invalid date gives an empty text.
    return data.isValid() ? nomes[data.dayOfWeek() % 7] : QString();
}

namespace {

/// The mirror with the duration columns `colunas` on every day line and the totals `noResumo` in the
/// summary band.
Documento montarSecoes(const Modelo& modelo, const DadosEspelho& dados, const QList<ColunaDuracao>& colunas,
                       const QList<ColunaDuracao>& noResumo, const ApresentacaoEspelho& apresentacao) {
    // The mirror is always landscape, 277 mm wide.
    Documento paisagem;
    paisagem.orientacao = Orientacao::Paisagem;
    const double largura = paisagem.larguraUtil();
    // The legend is decided once across all employees, because one heading function serves every
    // page.
    bool legenda = false;
    for (const SecaoEspelho& secao : dados.secoes) {
        QList<QDate> dias;
        for (const Registro& dia : secao.dias)
            dias << dia.data(QStringLiteral("Data"));
        legenda = legenda || mostraTratamento(dados.tratados, secao.funcionario.matricula, dias);
    }
    MontadorDocumento montador(modelo.titulo, Orientacao::Paisagem, [&](int pagina) {
        return cabecalhoPagina(dados, largura, pagina, legenda, modelo);
    });
    // A break is requested only between sections. The first section opens the first page anyway.
    bool primeira = true;
    for (const SecaoEspelho& secao : dados.secoes) {
        if (apresentacao.umPorFolha && !primeira)
            montador.quebrarPagina();
        primeira = false;
        montador.iniciarSecao(cabecalhoFuncionario(secao.funcionario, colunas, largura, modelo.portaria671));
        for (const Registro& dia : secao.dias) {
            montador.adicionar(linhaDoDia(dia, colunas));
            if (dados.tratados.isEmpty())
                continue;
            const QString desconsideradas = textoDesconsideradas(dados.tratados.value(
                chaveDia(secao.funcionario.matricula, dia.data(QStringLiteral("Data")))));
            if (!desconsideradas.isEmpty())
                montador.adicionar(linhaDesconsideradas(desconsideradas, largura));
        }
        // Only the Portaria 671 model prints the period's totals under the day columns.
        if (modelo.portaria671)
            montador.adicionar(linhaTotalPeriodo(secao.totais, colunas));
        if (apresentacao.resumo) {
            for (const Faixa& f : resumo(secao.totais, noResumo))
                montador.adicionar(f);
            // Extra summary lines are keyed by matricula as label/value pairs, and an unknown
            // matricula adds none.
            for (const auto& [rotulo, valor] : apresentacao.resumoAdicional.value(secao.funcionario.matricula))
                montador.adicionar(Faixa{Faixa::Tipo::Resumo, linha,
                                         {celula(rotulo, 0, 60), celula(valor, 60, 20, Fonte::Normal, Alinhamento::Direita)},
                                         false});
        }
        // The difference line is computed from the section totals of H_extra, H_extra_an and
        // H_falta.
        if (apresentacao.diferenca) {
            const Registro& t = secao.totais;
            montador.adicionar(Faixa{Faixa::Tipo::Resumo, linha + 2,
                                     {celula(calc::textoDiferenca(t.numero(QStringLiteral("H_extra")),
                                                                  t.numero(QStringLiteral("H_extra_an")),
                                                                  t.numero(QStringLiteral("H_falta"))),
                                             0, 120, Fonte::Negrito)},
                                     false});
        }
        // The message and the signature follow the resumo flag, and the caption band draws a rule
        // under the employee's block.
        if (apresentacao.resumo) {
            montador.adicionar(Faixa{Faixa::Tipo::Resumo, linha + 3, {celula(apresentacao.mensagem, 0, largura)}, false});
            montador.adicionar(Faixa{Faixa::Tipo::Resumo, linha + 6,
                                     {celula(QStringLiteral("_").repeated(60), 90, 100, Fonte::Normal,
                                             Alinhamento::Centro)},
                                     false});
            montador.adicionar(Faixa{Faixa::Tipo::Resumo, linha,
                                     {celula(QStringLiteral("Assinatura"), 90, 100, Fonte::Normal, Alinhamento::Centro)},
                                     true});
        }
        montador.encerrarSecao();
    }
    return montador.concluir();
}

} // namespace

Documento montarEspelho(const DadosEspelho& dados, const OpcoesEspelho& opcoes, const ApresentacaoEspelho& apresentacao) {
    // The monthly mirror uses the same chosen columns on the day lines and in the summary.
    const QList<ColunaDuracao> colunas = visiveis(opcoes);
    return montarSecoes(Modelo{QStringLiteral("Espelho de ponto mensal"), false, {}}, dados, colunas, colunas,
                        apresentacao);
}

Documento montarEspelho671(const DadosEspelho& dados, const OpcoesEspelho& opcoes,
                           const ApresentacaoEspelho& apresentacao, const QDateTime& emitidoEm) {
    // The Portaria 671 mirror always shows HT, whatever the stored options say.
    OpcoesEspelho comTrabalho = opcoes;
    comTrabalho.trabalhado = true;
    const QList<ColunaDuracao> colunas = visiveis(comTrabalho);
    return montarSecoes(Modelo{QStringLiteral("Espelho de ponto - Portaria 671"), true, emitidoEm}, dados,
                        colunas, colunas, apresentacao);
}

QPair<QString, QString> identificacaoEmpregador(const QString& cgc) {
    const QString digitos = somenteDigitos(cgc);
    // Eleven digits are formatted as a CPF and fourteen as a CNPJ. Any other count prints the text
    // as typed, trimmed.
    if (digitos.size() == 11)
        return {QStringLiteral("CPF:"), formatarCnpjCpf(digitos, true)};
    if (digitos.size() == 14)
        return {QStringLiteral("CNPJ:"), formatarCnpjCpf(digitos, false)};
    return {QStringLiteral("CNPJ/CPF:"), cgc.trimmed()};
}

QPair<QString, QString> identificacaoTrabalhador(const QString& pisCpf) {
    const QString digitos = somenteDigitos(pisCpf);
    // Digits that do not form a valid CPF are printed unformatted under "PIS/CPF:".
    if (cpfValido(digitos))
        return {QStringLiteral("CPF:"), formatarCnpjCpf(digitos, true)};
    return {QStringLiteral("PIS/CPF:"), digitos};
}

Documento montarEspelhoAnalitico(const DadosEspelho& dados, const PermitirAnalitico& permitir,
                                 const ApresentacaoEspelho& apresentacao) {
    // Each flag is inverted, so the summary shows the columns whose permitir flag is false. The
    // day lines use the columns visible under default options.
    const OpcoesEspelho noResumo{!permitir.trabalho, !permitir.noturno, !permitir.extras, !permitir.extraNoturno,
                                 !permitir.falta, true};
    return montarSecoes(Modelo{QStringLiteral("Espelho de ponto analítico"), false, {}}, dados,
                        visiveis(OpcoesEspelho{}), visiveis(noResumo), apresentacao);
}

Resultado<DadosEspelho> lerDadosEspelho(const Sessao& sessao, const calc::ExecucaoRelatorio& execucao) {
    const auto secoes = lerSecoesEspelho(*sessao.bancoEmpresa(), *sessao.bancoTemp());
    if (!secoes)
        return Resultado<DadosEspelho>::falha(secoes.erro());
    return DadosEspelho{sessao.cabecalho(), execucao.textoInicio, execucao.textoFim, secoes.valor(),
                        execucao.tratados};
}

Resultado<Documento> montarEspelhoDaExecucao(const Sessao& sessao, const calc::ExecucaoRelatorio& execucao,
                                             const ApresentacaoEspelho& apresentacao) {
    const auto dados = lerDadosEspelho(sessao, execucao);
    if (!dados)
        return Resultado<Documento>::falha(dados.erro());
    // The monthly mirror takes its options from the company's ESPELHO table.
    return montarEspelho(dados.valor(), lerOpcoesEspelho(*sessao.bancoEmpresa()), apresentacao);
}

} // namespace cronvel::relatorios
