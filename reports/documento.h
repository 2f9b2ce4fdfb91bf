#pragma once

#include <QDateTime>
#include <QHash>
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
    /// The cell that prints which page of its section the page is ("Página 2 de 2"), written when the
    /// document is concluded; -1 for none.
    int celulaPaginaDaSecao = -1;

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
    /// Opens a section (the bands of one employee) with its heading: the heading is printed now, kept
    /// together with the section's first line, and printed again under the page heading of every
    /// further page the section takes, so that no page of it is anonymous.
    void iniciarSecao(const QList<Faixa>& cabecalho);
    /// Closes the open section: the next pages carry no section heading.
    void encerrarSecao();
    /// The document, each section page numbered within its section.
    Documento concluir();

private:
    void novaPagina();
    double espacoRestante() const;
    /// Puts `faixa` on the last page, noting it for the open section.
    void colocar(const Faixa& faixa);

    /// A band that prints the page of its section, found again when the document is concluded.
    struct MarcaSecao {
        int pagina;
        int faixa;
        int secao;
    };

    Documento m_documento;
    Cabecalho m_cabecalho;
    double m_ocupado = 0;
    bool m_quebrar = false;
    int m_secao = 0;
    bool m_secaoAberta = false;
    QList<Faixa> m_cabecalhoSecao;
    QHash<int, QList<int>> m_paginasDaSecao; ///< section -> the pages (indexes) it prints on
    QList<MarcaSecao> m_marcas;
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
/// "Página 2 de 3": the page of an employee among that employee's pages.
QString textoPaginaDaSecao(int pagina, int paginas);

/// The heading bands of a listing page.
QList<Faixa> faixasCabecalho(const CabecalhoRelatorio& cabecalho, const QList<Coluna>& colunas,
                             double larguraUtil, int pagina);
/// A listing: the heading on every page, then one line per row, each text under its column, then the
/// closing bands. With no rows it prints the headings and the closing only.
Documento montarListagem(const CabecalhoRelatorio& cabecalho, Orientacao orientacao, const QList<Coluna>& colunas,
                         const QList<QStringList>& linhas, const QList<Faixa>& fechamento = {});

} // namespace cronvel::relatorios
