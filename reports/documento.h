#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace cronvel::relatorios {

/// Page orientation of a document; every page is A4.
enum class Orientacao { Retrato, Paisagem };
enum class Alinhamento { Esquerda, Centro, Direita };
/// The few type faces a report uses: body text, bold body, the report title and small notes.
enum class Fonte { Normal, Negrito, Titulo, Pequena };

/// A text placed in a band: `x` and `largura` in millimetres from the left margin.
struct Celula {
    QString texto;
    double x = 0;
    double largura = 0;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    Fonte fonte = Fonte::Normal;
};

/// A horizontal strip of a page: the page heading, the column titles, one detail line, a summary.
struct Faixa {
    enum class Tipo { Cabecalho, TituloColunas, Detalhe, Resumo };
    Tipo tipo = Tipo::Detalhe;
    double altura = 5; ///< millimetres
    QList<Celula> celulas;
    bool linhaAbaixo = false; ///< a thin rule under the band

    /// The texts of the band, left to right.
    QStringList textos() const;
};

struct Pagina {
    int numero = 1;
    QList<Faixa> faixas;
};

/// A printed report as pages of bands and cells, ready for the renderer and readable by tests.
struct Documento {
    QString titulo;
    Orientacao orientacao = Orientacao::Retrato;
    QList<Pagina> paginas;

    static constexpr double margem = 10; ///< millimetres on every side
    /// Width and height inside the margins, in millimetres.
    double larguraUtil() const;
    double alturaUtil() const;
    /// The bands of one kind over all pages, in order.
    QList<Faixa> faixas(Faixa::Tipo tipo) const;
};

/// Lays bands out on pages: each page starts with the heading bands made for its number, and a band
/// that does not fit goes to a new page. A document always has at least one page.
class MontadorDocumento {
public:
    using Cabecalho = std::function<QList<Faixa>(int pagina)>;

    MontadorDocumento(QString titulo, Orientacao orientacao, Cabecalho cabecalho);

    void adicionar(const Faixa& faixa);
    /// The next band starts a new page (nothing changes while the document has no page yet).
    void quebrarPagina() { m_quebrar = !m_documento.paginas.isEmpty(); }
    Documento concluir();

private:
    void novaPagina();
    double espacoRestante() const;

    Documento m_documento;
    Cabecalho m_cabecalho;
    double m_ocupado = 0;
    bool m_quebrar = false;
};

/// The heading every listing prints on each page: title and "Página:", company and date and time
/// of printing, and an optional line (a filter, a period).
struct CabecalhoRelatorio {
    QString titulo;
    QString empresa;
    QDateTime emitidoEm;
    QString subtitulo;
};

/// A column of a listing: title, width in millimetres and alignment.
struct Coluna {
    QString titulo;
    double largura = 30;
    Alinhamento alinhamento = Alinhamento::Esquerda;
};

/// "Página:  " followed by the page number.
QString textoPagina(int pagina);

/// The heading bands of a listing page.
QList<Faixa> faixasCabecalho(const CabecalhoRelatorio& cabecalho, const QList<Coluna>& colunas,
                             double larguraUtil, int pagina);
/// A listing: the heading on every page, then one line per row, each text under its column, then the
/// closing bands. With no rows it prints the headings and the closing only.
Documento montarListagem(const CabecalhoRelatorio& cabecalho, Orientacao orientacao, const QList<Coluna>& colunas,
                         const QList<QStringList>& linhas, const QList<Faixa>& fechamento = {});

} // namespace cronvel::relatorios
