/*
 * Lays out two printed documents about working hours: the per-employee flexible-schedule listing
 * and the landscape legal schedule board. It also provides the session entry point that builds the
 * board. Both documents feed bands into a MontadorDocumento. Its header callback receives each
 * page number and returns the bands placed at the top of that page, and sections group one
 * employee's rows. Detail texts are placed by sobColunas with the same widths and 2 mm gaps as the
 * column titles, so each text lines up under its heading. quadroDeHorarios generates the rows
 * first, stops on their failure, and only then looks up the company.
 */
#include "listagenshorario.h"

#include "calc/horariomovel.h"
#include "core/datas.h"

namespace cronvel::relatorios {

namespace {

// Height in millimetres of one text line; the bands below use multiples of it for taller rows and
// blank gaps.
constexpr double linha = 5;
constexpr double espaco = 2; ///< between columns, as the listing headings place them

// Takes the font before the alignment so most calls can leave the alignment out; Celula itself is
// built as text, x, width, alignment, font.
Celula celula(const QString& texto, double x, double largura, Fonte fonte = Fonte::Normal,
              Alinhamento alinhamento = Alinhamento::Esquerda) {
    return Celula{texto, x, largura, alinhamento, fonte};
}

/// One text under each column, placed as faixasCabecalho places the column titles.
QList<Celula> sobColunas(const QList<Coluna>& colunas, const QStringList& textos) {
    QList<Celula> celulas;
    double x = 0;
    // x grows by each width plus the gap. With the flexible-schedule columns the texts start at 0,
    // 27, 49, 71, 93 and 115 mm. A missing text gives an empty cell through value(i), and texts
    // beyond the last column are dropped.
    for (int i = 0; i < colunas.size(); ++i) {
        celulas << celula(textos.value(i), x, colunas[i].largura, Fonte::Normal, colunas[i].alinhamento);
        x += colunas[i].largura + espaco;
    }
    return celulas;
}

// Six columns totalling 130 mm, or 140 mm with the five gaps, sized for portrait.
QList<Coluna> colunasHorarioMovel() {
    return {{QStringLiteral("Data"), 25},  {QStringLiteral("Entrada"), 20},
            {QStringLiteral("Saída"), 20}, {QStringLiteral("Entrada"), 20},
            {QStringLiteral("Saída"), 20}, {QStringLiteral("Trabalho"), 25}};
}

// Eight columns of 261 mm, 275 mm with the seven gaps, sized for the landscape board.
QList<Coluna> colunasQuadro() {
    return {{QStringLiteral("Nome do Empregado"), 62},
            {QStringLiteral("Cargo"), 40},
            {QStringLiteral("CTPS"), 28},
            {QStringLiteral("Entrada"), 20},
            {QStringLiteral("Intervalo"), 32},
            {QStringLiteral("Saída"), 20},
            {QStringLiteral("Desc. Semanal"), 28},
            {QStringLiteral("Visto do Fiscal"), 31}};
}

// Rebuilt for every page: the title with the page number in the last 40 mm, the legal reference,
// the employer and address rows at fixed x positions reaching 277 mm, then the bold column titles.
QList<Faixa> cabecalhoQuadro(const Empresa& empresa, double largura, int pagina) {
    // Column titles are placed with the same running x as sobColunas, so the detail rows fall
    // exactly under them.
    Faixa titulos{Faixa::Tipo::TituloColunas, linha + 2, {}, true};
    double x = 0;
    for (const Coluna& c : colunasQuadro()) {
        titulos.celulas << celula(c.titulo, x, c.largura, Fonte::Negrito, c.alinhamento);
        x += c.largura + espaco;
    }
    return {
        Faixa{Faixa::Tipo::Cabecalho,
              8,
              {celula(QStringLiteral("Horário de trabalho (Maiores)"), 0, largura - 40, Fonte::Titulo),
               celula(textoPagina(pagina), largura - 40, 40, Fonte::Normal, Alinhamento::Direita)},
              false},
        Faixa{Faixa::Tipo::Cabecalho,
              linha + 1,
              {celula(QStringLiteral("Modelo Portaria Nº SCm 576  De 06/01/41 - MTB"), 0, largura)},
              true},
        Faixa{Faixa::Tipo::Cabecalho,
              linha,
              {celula(QStringLiteral("EMPREGADOR:"), 0, 28, Fonte::Negrito), celula(empresa.razao, 28, 130),
               celula(QStringLiteral("CNPJ:"), 165, 24, Fonte::Negrito), celula(empresa.cgc, 189, 88)},
              false},
        Faixa{Faixa::Tipo::Cabecalho,
              linha + 2,
              {celula(QStringLiteral("ENDEREÇO:"), 0, 28, Fonte::Negrito), celula(empresa.endereco, 28, 130),
               celula(QStringLiteral("ATIVIDADE:"), 165, 24, Fonte::Negrito),
               celula(empresa.atividade, 189, 88)},
              true},
        titulos,
    };
}

} // namespace

Documento montarHorarioMovel(const CabecalhoEmpresa& empresa, const calc::ListagemHorarioMovel& listagem,
                             const QDateTime& emitidoEm) {
    const CabecalhoRelatorio cabecalho{
        QStringLiteral("Horário Móvel"), empresa.razao, emitidoEm,
        QStringLiteral("Período: %1 a %2")
            .arg(textoData(listagem.periodo.inicio), textoData(listagem.periodo.fim))};
    const QList<Coluna> colunas = colunasHorarioMovel();
    // The header is rebuilt per page from the captured heading and columns, using the usable width
    // of a default Documento.
    MontadorDocumento montador(QStringLiteral("Horário Móvel"), Orientacao::Retrato, [&](int pagina) {
        return faixasCabecalho(cabecalho, colunas, Documento{}.larguraUtil(), pagina);
    });
    for (const calc::HorarioMovelFuncionario& f : listagem.funcionarios) {
        // Each employee opens a section with a bold band of name and number; the third,
        // right-aligned cell is left empty.
        montador.iniciarSecao({Faixa{Faixa::Tipo::Resumo,
                                     linha + 1,
                                     {celula(QStringLiteral("Nome: ") + f.nome, 0, 95, Fonte::Negrito),
                                      celula(QStringLiteral("Matrícula: ") + f.matricula, 97, 53, Fonte::Negrito),
                                      celula(QString(), 150, 40, Fonte::Normal, Alinhamento::Direita)},
                                     true,
                                     2}});
        for (const calc::LinhaHorarioMovel& l : f.linhas) {
            // Only the first mark is replaced when blank, so a day without an entry still shows
            // textoEntradaVazia; the other three marks print as they are.
            const QString entrada = l.marcas[0].trimmed().isEmpty() ? textoEntradaVazia() : l.marcas[0];
            montador.adicionar(Faixa{Faixa::Tipo::Detalhe, linha,
                                     sobColunas(colunas, {l.data, entrada, l.marcas[1], l.marcas[2],
                                                          l.marcas[3], calc::textoTrabalho(l.trabalho)}),
                                     false});
        }
        // Closes the employee's section before the next one opens.
        montador.encerrarSecao();
    }
    return montador.concluir();
}

Documento montarQuadroHorarios(const Empresa& empresa, const QList<calc::LinhaQuadroHorarios>& linhas,
                               const QDate& hoje) {
    // A scratch landscape Documento exists only to read the usable width the page header needs.
    Documento modelo;
    modelo.orientacao = Orientacao::Paisagem;
    const double largura = modelo.larguraUtil();
    MontadorDocumento montador(QStringLiteral("Horário de trabalho (Maiores)"), Orientacao::Paisagem,
                               [&](int pagina) { return cabecalhoQuadro(empresa, largura, pagina); });
    const QList<Coluna> colunas = colunasQuadro();
    const QString horas = QStringLiteral(" Hs");
    // horario[0] is the entry, [1] and [2] form the interval as "x às y", and [3] is the exit,
    // each followed by " Hs"; the last column is left empty.
    for (const calc::LinhaQuadroHorarios& l : linhas)
        montador.adicionar(
            Faixa{Faixa::Tipo::Detalhe, linha + 1,
                  sobColunas(colunas, {l.nome, l.cargo, l.ctps, l.horario[0] + horas,
                                       l.horario[1] + QStringLiteral(" às ") + l.horario[2] + horas,
                                       l.horario[3] + horas, l.dsr, QString()}),
                  true});
    // After the rows come a 10 mm gap, the place-and-date line, a 15 mm gap, a 70-underscore line,
    // and the caption centred in the same 120 mm.
    montador.adicionar(Faixa{Faixa::Tipo::Resumo, linha * 2, {}, false});
    montador.adicionar(Faixa{
        Faixa::Tipo::Resumo, linha, {celula(calc::linhaLocalEData(empresa.cidade, hoje), 0, 150)}, false});
    montador.adicionar(Faixa{Faixa::Tipo::Resumo, linha * 3, {}, false});
    montador.adicionar(
        Faixa{Faixa::Tipo::Resumo, linha, {celula(QString(70, QLatin1Char('_')), 0, 120)}, false});
    montador.adicionar(Faixa{Faixa::Tipo::Resumo,
                             linha,
                             {celula(QStringLiteral("Assinatura do empregador ou seu representante legal"), 0,
                                     120, Fonte::Normal, Alinhamento::Centro)},
                             false});
    return montador.concluir();
}

Resultado<Documento> quadroDeHorarios(Sessao& sessao, const QDate& hoje) {
    // Failure to generate the rows ends the call before the company is looked up.
    const auto linhas = calc::gerarQuadroHorarios(*sessao.bancoEmpresa(), *sessao.bancoTemp());
    if (!linhas)
        return Resultado<Documento>::falha(linhas.erro());
    // The company row carries the line of business; the session's header stands in if the row is gone.
    const CabecalhoEmpresa& cabecalho = sessao.cabecalho();
    // In the fallback, the company code and the four heading fields are filled from the session,
    // and the last three fields are left default-constructed.
    const Empresa empresa = Empresas(sessao.bancoPrograma(), sessao.pastaPrograma())
                                .buscar(sessao.codigoEmpresa())
                                .value_or(Empresa{sessao.codigoEmpresa(),
                                                  cabecalho.razao,
                                                  cabecalho.cgc,
                                                  cabecalho.endereco,
                                                  cabecalho.cidade,
                                                  {},
                                                  {},
                                                  {}});
    return montarQuadroHorarios(empresa, linhas.valor(), hoje);
}

} // namespace cronvel::relatorios
