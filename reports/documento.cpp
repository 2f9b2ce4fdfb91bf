/*
 * Implements the page model and the builder that fills it. MontadorDocumento tracks the height
 * used on the last page in m_ocupado. It opens a new page, with that page's heading bands and the
 * open section's heading, whenever a band would not fit or a break was requested. Each section
 * records the page indexes it prints on, and bands with a section-page cell are noted so that
 * concluir can write "Página n de m" once each section's page count is known. faixasCabecalho and
 * montarListagem build column listings on top of the builder.
 */
#include "documento.h"

namespace cronvel::relatorios {

namespace {
constexpr double larguraA4 = 210;
constexpr double alturaA4 = 297;
constexpr double alturaLinha = 5;
constexpr double espacoEntreColunas = 2;
} // namespace

QStringList Faixa::textos() const {
    QStringList lista;
    for (const Celula& c : celulas)
        lista << c.texto;
    return lista;
}

double Documento::larguraUtil() const {
    // Portrait gives 210 − 20 = 190 mm and landscape gives 297 − 20 = 277 mm.
    return (orientacao == Orientacao::Retrato ? larguraA4 : alturaA4) - 2 * margem;
}

double Documento::alturaUtil() const {
    return (orientacao == Orientacao::Retrato ? alturaA4 : larguraA4) - 2 * margem;
}

QList<Faixa> Documento::faixas(Faixa::Tipo tipo) const {
    QList<Faixa> lista;
    for (const Pagina& p : paginas)
        for (const Faixa& f : p.faixas)
            if (f.tipo == tipo)
                lista << f;
    return lista;
}

MontadorDocumento::MontadorDocumento(QString titulo, Orientacao orientacao, Cabecalho cabecalho)
    : m_cabecalho(std::move(cabecalho)) {
    m_documento.titulo = std::move(titulo);
    m_documento.orientacao = orientacao;
}

void MontadorDocumento::novaPagina() {
    Pagina pagina;
    // Page numbers are 1-based and follow the number of pages already made.
    pagina.numero = int(m_documento.paginas.size()) + 1;
    // The used height restarts at zero and then counts the heading bands of the new page.
    m_ocupado = 0;
    if (m_cabecalho)
        pagina.faixas = m_cabecalho(pagina.numero);
    for (const Faixa& f : std::as_const(pagina.faixas))
        m_ocupado += f.altura;
    m_documento.paginas << pagina;
    // The section heading is repeated through colocar, so the new page joins the section's page
    // list and its page cell gets its own mark.
    if (m_secaoAberta)
        for (const Faixa& f : std::as_const(m_cabecalhoSecao))
            colocar(f);
}

void MontadorDocumento::colocar(const Faixa& faixa) {
    Pagina& pagina = m_documento.paginas.last();
    const int indice = int(m_documento.paginas.size()) - 1;
    if (m_secaoAberta) {
        QList<int>& paginas = m_paginasDaSecao[m_secao];
        // Bands are placed in page order, so comparing with the last recorded index is enough to
        // record each page once.
        if (paginas.isEmpty() || paginas.last() != indice)
            paginas << indice;
        // The mark stores the band's index before it is appended, which is pagina.faixas.size() at
        // this point.
        if (faixa.celulaPaginaDaSecao >= 0)
            m_marcas << MarcaSecao{indice, int(pagina.faixas.size()), m_secao};
    }
    pagina.faixas << faixa;
    m_ocupado += faixa.altura;
}

void MontadorDocumento::iniciarSecao(const QList<Faixa>& cabecalho) {
    // Any previous section is closed first, so that a page opened below does not repeat the
    // previous employee's heading.
    encerrarSecao();
    double altura = 0;
    for (const Faixa& f : cabecalho)
        altura += f.altura;
    // The heading never ends a page alone: with no room for a line under it, the section starts on the
    // next page.
    if (m_documento.paginas.isEmpty() || m_quebrar || altura + alturaLinha > espacoRestante())
        novaPagina();
    // A break request is used up by the first band or section that follows it.
    m_quebrar = false;
    // Section numbers start at 1 and key m_paginasDaSecao.
    ++m_secao;
    m_secaoAberta = true;
    m_cabecalhoSecao = cabecalho;
    for (const Faixa& f : cabecalho)
        colocar(f);
}

void MontadorDocumento::encerrarSecao() {
    m_secaoAberta = false;
    m_cabecalhoSecao.clear();
}

double MontadorDocumento::espacoRestante() const { return m_documento.alturaUtil() - m_ocupado; }

void MontadorDocumento::adicionar(const Faixa& faixa) {
    // After opening a new page the band is placed without checking its height again.
    if (m_documento.paginas.isEmpty() || m_quebrar || faixa.altura > espacoRestante())
        novaPagina();
    m_quebrar = false;
    colocar(faixa);
}

Documento MontadorDocumento::concluir() {
    // Guarantees at least one page, so a listing with no rows still prints its heading.
    if (m_documento.paginas.isEmpty())
        novaPagina();
    // Runs after all pages exist. For example, a section on page indexes 3 and 4 whose mark is on
    // page 4 gets indexOf = 1, which prints "Página 2 de 2".
    for (const MarcaSecao& m : std::as_const(m_marcas)) {
        const QList<int>& paginas = m_paginasDaSecao.value(m.secao);
        Faixa& faixa = m_documento.paginas[m.pagina].faixas[m.faixa];
        // The cell is written only if its index exists in the band.
        if (faixa.celulaPaginaDaSecao < faixa.celulas.size())
            faixa.celulas[faixa.celulaPaginaDaSecao].texto =
                textoPaginaDaSecao(int(paginas.indexOf(m.pagina)) + 1, int(paginas.size()));
    }
    return m_documento;
}

QString textoPagina(int pagina) { return QStringLiteral("Página:  %1").arg(pagina); }

QString textoPaginaDaSecao(int pagina, int paginas) { return QStringLiteral("Página %1 de %2").arg(pagina).arg(paginas); }

QList<Faixa> faixasCabecalho(const CabecalhoRelatorio& cabecalho, const QList<Coluna>& colunas, double larguraUtil,
                             int pagina) {
    const double metade = larguraUtil / 2;
    // The title takes all but the last 35 mm, where the page number is right-aligned.
    Faixa titulo{Faixa::Tipo::Cabecalho, 8,
                 {{cabecalho.titulo, 0, larguraUtil - 35, Alinhamento::Esquerda, Fonte::Titulo},
                  {textoPagina(pagina), larguraUtil - 35, 35, Alinhamento::Direita, Fonte::Normal}},
                 false};
    // The company name takes half the width plus 20 mm, and the print date and time take the rest.
    Faixa empresa{Faixa::Tipo::Cabecalho, alturaLinha,
                  {{cabecalho.empresa, 0, metade + 20, Alinhamento::Esquerda, Fonte::Negrito},
                   {cabecalho.emitidoEm.toString(QStringLiteral("dd/MM/yyyy hh:mm")), metade + 20, metade - 20,
                    Alinhamento::Direita, Fonte::Normal}},
                  false};
    Faixa subtitulo{Faixa::Tipo::Cabecalho, alturaLinha + 2,
                    {{cabecalho.subtitulo, 0, larguraUtil, Alinhamento::Esquerda, Fonte::Normal}}, true};

    // Column titles are placed at a running x that advances by width plus the 2 mm gap. Widths 30
    // and 50 give x = 0 and 32, and the next column would start at 84.
    Faixa titulos{Faixa::Tipo::TituloColunas, alturaLinha + 2, {}, true};
    double x = 0;
    for (const Coluna& c : colunas) {
        titulos.celulas << Celula{c.titulo, x, c.largura, c.alinhamento, Fonte::Negrito};
        x += c.largura + espacoEntreColunas;
    }
    return {titulo, empresa, subtitulo, titulos};
}

Documento montarListagem(const CabecalhoRelatorio& cabecalho, Orientacao orientacao, const QList<Coluna>& colunas,
                         const QList<QStringList>& linhas, const QList<Faixa>& fechamento) {
    Documento modelo;
    modelo.orientacao = orientacao;
    const double larguraUtil = modelo.larguraUtil();
    // The heading function captures locals by reference; it is only called while this function
    // runs, by adicionar and concluir.
    MontadorDocumento montador(cabecalho.titulo, orientacao, [&](int pagina) {
        return faixasCabecalho(cabecalho, colunas, larguraUtil, pagina);
    });
    for (const QStringList& linha : linhas) {
        Faixa detalhe{Faixa::Tipo::Detalhe, alturaLinha, {}, false};
        double x = 0;
        for (int i = 0; i < colunas.size(); ++i) {
            // linha.value(i) gives an empty text for a missing entry, so short rows print blank
            // cells. Entries beyond the columns are not printed.
            detalhe.celulas << Celula{linha.value(i), x, colunas[i].largura, colunas[i].alinhamento, Fonte::Normal};
            x += colunas[i].largura + espacoEntreColunas;
        }
        montador.adicionar(detalhe);
    }
    for (const Faixa& faixa : fechamento)
        montador.adicionar(faixa);
    return montador.concluir();
}

} // namespace cronvel::relatorios
