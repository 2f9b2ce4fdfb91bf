/*
 * Lays out the portrait time card as a Documento. Every page carries the company, the title and,
 * when needed, the legend of treated marks. Each employee gets a section heading with
 * identification, schedule and two rows of column titles, then one band per day with six punch
 * cells in three pairs, a note under any day with disregarded marks, and a signature line.
 * montarCartao decides the legend once before building and starts each employee on a new page
 * through MontadorDocumento. montarCartaoDaExecucao turns a finished run into DadosCartao by
 * reading each employee's printed heading from the company database.
 */
#include "cartao.h"

#include "espelho.h"

namespace cronvel::relatorios {

namespace {

// Height in millimetres of an ordinary band.
constexpr double linha = 5;
// Columns of the table (portrait, 190 mm wide): the date, then "Início" and "Fim" of each group.
constexpr double xData = 0, largData = 30;
// Group g starts at 40 + 50·g and holds two 24 mm columns. "EXTRAS" (g = 2) therefore spans 140 to
// 188, inside the 190 mm width.
constexpr double xGrupos = 40, largGrupo = 50, largHora = 24;

Celula celula(const QString& texto, double x, double largura, Fonte fonte = Fonte::Normal,
              Alinhamento alinhamento = Alinhamento::Esquerda) {
    return Celula{texto, x, largura, alinhamento, fonte};
}

// The title band draws the rule under the heading. The legend band is added only when legenda is
// true, and it is the same on every page.
QList<Faixa> cabecalhoPagina(const DadosCartao& dados, double largura, bool legenda) {
    QList<Faixa> faixas{
        Faixa{Faixa::Tipo::Cabecalho,
              linha,
              {celula(QStringLiteral("Empresa:"), 0, 20, Fonte::Negrito),
               celula(dados.empresa.razao, 20, 100),
               celula(QStringLiteral("CNPJ:"), 125, 20, Fonte::Negrito),
               celula(dados.empresa.cgc, 145, 45)},
              false},
        Faixa{Faixa::Tipo::Cabecalho,
              linha,
              {celula(QStringLiteral("Endereço:"), 0, 20, Fonte::Negrito),
               celula(dados.empresa.endereco, 20, 100),
               celula(QStringLiteral("Cidade:"), 125, 20, Fonte::Negrito),
               celula(dados.empresa.cidade, 145, 45)},
              false},
        Faixa{
            Faixa::Tipo::Cabecalho,
            9,
            {celula(tituloEspelho(dados.inicio, dados.fim), 0, largura, Fonte::Titulo, Alinhamento::Centro)},
            true},
    };
    if (legenda)
        faixas << Faixa{
            Faixa::Tipo::Cabecalho, linha, {celula(legendaTratamentos(), 0, largura, Fonte::Pequena)}, false};
    return faixas;
}

// The third cell of the "Horários" band is empty and is marked as cell 2 for the section page. The
// builder later writes "Página n de m" there, right-aligned in the last 40 mm.
QList<Faixa> cabecalhoFuncionario(const FuncionarioImpresso& f, double largura) {
    const auto rotulo = [](const char* texto, double x, double largura) {
        return celula(QString::fromUtf8(texto), x, largura, Fonte::Negrito);
    };
    QList<Faixa> faixas{
        Faixa{Faixa::Tipo::Resumo,
              linha,
              {rotulo("Matrícula:", 0, 20), celula(f.matricula, 20, 30), rotulo("Nome:", 55, 12),
               celula(f.nome, 67, 123)},
              false},
        Faixa{Faixa::Tipo::Resumo,
              linha,
              {rotulo("C. T. P. S. :", 0, 22), celula(f.ctps, 22, 33), rotulo("Cargo:", 55, 12),
               celula(f.cargo, 67, 53), rotulo("Depto:", 125, 13), celula(f.depto, 138, 52)},
              false},
        Faixa{Faixa::Tipo::Resumo,
              linha,
              {rotulo("Setor:", 0, 20), celula(f.setor, 20, 35), rotulo("Seção:", 55, 12),
               celula(f.secao, 67, 53), rotulo("C. Custo:", 125, 18), celula(f.ccusto, 143, 47)},
              false},
        Faixa{Faixa::Tipo::Resumo,
              linha + 1,
              {rotulo("Horários:", 0, 20), celula(f.horario, 20, 100),
               celula(QString(), largura - 40, 40, Fonte::Normal, Alinhamento::Direita)},
              true,
              2},
    };
    // Two title bands: the group names, each spanning both of its columns (48 mm), then "Início"
    // and "Fim" under each group.
    Faixa grupos{Faixa::Tipo::TituloColunas, linha, {}, false};
    Faixa colunas{Faixa::Tipo::TituloColunas, linha + 1, {rotulo("Data", xData, largData)}, true};
    const QStringList nomes{QStringLiteral("PERIODO 1"), QStringLiteral("PERIODO 2"),
                            QStringLiteral("EXTRAS")};
    for (int g = 0; g < 3; ++g) {
        const double x = xGrupos + g * largGrupo;
        grupos.celulas << celula(nomes[g], x, 2 * largHora, Fonte::Negrito, Alinhamento::Centro);
        colunas.celulas << celula(QStringLiteral("Início"), x, largHora, Fonte::Negrito, Alinhamento::Centro)
                        << celula(QStringLiteral("Fim"), x + largHora, largHora, Fonte::Negrito,
                                  Alinhamento::Centro);
    }
    faixas << grupos << colunas;
    return faixas;
}

// Cell i goes to group i/2 and to its start or end column by i%2. For example, i = 3 gives 40 + 50
// + 24 = 114 mm. Indexes 0 to 5 of l.colunas are read, so every row needs at least six texts.
Faixa linhaDoDia(const calc::LinhaCartao& l) {
    Faixa f{Faixa::Tipo::Detalhe,
            linha,
            {celula(l.data.toString(QStringLiteral("dd/MM/yyyy")), xData, largData)},
            false};
    for (int i = 0; i < 6; ++i)
        f.celulas << celula(l.colunas[i], xGrupos + (i / 2) * largGrupo + (i % 2) * largHora, largHora,
                            Fonte::Normal, Alinhamento::Centro);
    return f;
}

} // namespace

Documento montarCartao(const DadosCartao& dados) {
    // A default Documento is portrait, so this is 210 − 2·10 = 190 mm.
    const double largura = Documento{}.larguraUtil();
    bool legenda = false;
    // The legend is decided across all employees because one heading function serves every page.
    // It is true as soon as any employee has a treated day.
    for (const SecaoCartao& secao : dados.secoes) {
        QList<QDate> dias;
        for (const calc::LinhaCartao& l : secao.linhas)
            dias << l.data;
        legenda = legenda || mostraTratamento(dados.tratados, secao.funcionario.matricula, dias);
    }
    MontadorDocumento montador(
        QStringLiteral("Cartão de ponto"), Orientacao::Retrato,
        [&dados, largura, legenda](int) { return cabecalhoPagina(dados, largura, legenda); });
    // quebrarPagina has no effect before the first page exists, so the first employee starts the
    // first page and each later one starts a new page.
    for (const SecaoCartao& secao : dados.secoes) {
        montador.quebrarPagina();
        montador.iniciarSecao(cabecalhoFuncionario(secao.funcionario, largura));
        for (const calc::LinhaCartao& l : secao.linhas) {
            montador.adicionar(linhaDoDia(l));
            // Without treated days there is nothing to look up, and the key is not built.
            if (dados.tratados.isEmpty())
                continue;
            // The note is a 4 mm band in small type that starts under the punch groups and runs to
            // the right margin.
            const QString desconsideradas =
                textoDesconsideradas(dados.tratados.value(chaveDia(secao.funcionario.matricula, l.data)));
            if (!desconsideradas.isEmpty())
                montador.adicionar(
                    Faixa{Faixa::Tipo::Detalhe,
                          linha - 1,
                          {celula(desconsideradas, xGrupos, largura - xGrupos, Fonte::Pequena)},
                          false});
        }
        // The 15 mm band leaves room to sign above the underscores, and the next band puts the
        // caption under it.
        montador.adicionar(
            Faixa{Faixa::Tipo::Resumo,
                  linha + 10,
                  {celula(QStringLiteral("_").repeated(60), 45, 100, Fonte::Normal, Alinhamento::Centro)},
                  false});
        montador.adicionar(
            Faixa{Faixa::Tipo::Resumo,
                  linha,
                  {celula(QStringLiteral("Assinatura"), 45, 100, Fonte::Normal, Alinhamento::Centro)},
                  false});
        // Closing the section stops its heading from being repeated on any page opened later.
        montador.encerrarSecao();
    }
    return montador.concluir();
}

Documento montarCartaoDaExecucao(const Sessao& sessao, const calc::ExecucaoCartao& execucao) {
    // The sections start empty and get one entry per card, in the run's order, each employee's
    // heading read by matricula.
    DadosCartao dados{sessao.cabecalho(), execucao.textoInicio, execucao.textoFim, {}, execucao.tratados};
    for (const calc::CartaoFuncionario& c : execucao.cartoes)
        dados.secoes << SecaoCartao{lerFuncionarioImpresso(*sessao.bancoEmpresa(), c.matricula), c.linhas};
    return montarCartao(dados);
}

} // namespace cronvel::relatorios
