#pragma once

#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace cronvel::layout {

/// Text form of one punch, shared by both collectors and the layout converter.
struct TRegistros {
    QString ano;        ///< up to 4 characters ("2007")
    QString matricula;  ///< the 14 badge digits
    QString empresa;    ///< company text; empty for records read from a clock
    QString numRelogio; ///< clock number, 2 characters
    QString dia;
    QString mes;
    QString hora;
    QString minuto;
    quint8 acesso = 0; ///< 0 entry, 1 exit
};

/// Largest number of rows an item keeps (the nine-item form; the seven-item form keeps seven).
inline constexpr int maximoLinhas = 9;

/// One item of a layout: its rows, its place in the line and its width.
struct TCampos {
    QString nome;                            ///< display name; written to the file, ignored when read
    std::array<QString, maximoLinhas> campo; ///< row labels; a row exists while its label is not empty
    std::array<QString, maximoLinhas> valorDesejado; ///< masks: "@" takes a value character
    std::array<QString, maximoLinhas> preencher;     ///< fill text of each row
    QString valor;                                   ///< working value while a line is built
    quint8 posicao = 0;                              ///< first column, 1-based; 0 hides the item
    quint8 posicaoOrigem = 0;                        ///< first badge character taken (items 5 and 6)
    quint8 tamanho = 0;                              ///< width in the line

    bool operator==(const TCampos&) const = default;
};

/// The two forms of layout: nine items (Dalvex collector, ".ldx") and seven items (Zumbel, ".lzb").
enum class FormaLayout { NoveItens, SeteItens };

/// Item indexes; the index is the item's identity in every layout.
enum Item : int { Dia, Mes, Ano, Hora, Minuto, Matricula, Empresa, NumRelogio, Acesso };

/// Names of the nine items and the grid headers in the current language.
struct TextosLayout {
    std::array<QString, 9> nomesItens; ///< texts of the keys "DIA" ... "ACESSO"
    QString colunaCampo;
    QString colunaValorDesejado;
    QString colunaPreencher;

    static TextosLayout portugues();
    static TextosLayout espanhol();
    /// Keys of the language texts of the item names, in item order.
    static const std::array<QString, 9>& chavesItens();
    /// Item names from a language lookup (a key without text keeps the Portuguese name), with the
    /// Spanish or Portuguese grid headers.
    static TextosLayout doIdioma(const std::function<QString(const QString& chave)>& textoDaChave,
                                 bool espanhol);
};

/// A layout: seven or nine items in fixed order.
struct Layout {
    FormaLayout forma = FormaLayout::NoveItens;
    QList<TCampos> itens;

    int quantidadeItens() const { return forma == FormaLayout::NoveItens ? 9 : 7; }
    int quantidadeLinhas() const { return forma == FormaLayout::NoveItens ? 9 : 7; }
    /// File extension of this form, without the dot.
    QString extensao() const { return forma == FormaLayout::NoveItens ? "ldx" : "lzb"; }

    bool operator==(const Layout&) const = default;
};

/// Outcome of an operation that can fail for ordinary reasons; `erro` is the text for the person.
struct Resultado {
    QString erro;

    bool ok() const { return erro.isEmpty(); }
    static Resultado sucesso() { return {}; }
    static Resultado falha(const QString& texto) { return {texto}; }
};

/// Whether item `indice` takes its value from the badge digits starting at PosicaoOrigem.
bool usaPosicaoOrigem(int indice);

/// A layout of the given form with empty items (every position 0).
Layout layoutVazio(FormaLayout forma, const TextosLayout& textos = TextosLayout::portugues());

/// Initializes item `indice`: label, mask, fill, size and the position after the previous item.
void inicializarItem(Layout& layout, int indice, const TextosLayout& textos = TextosLayout::portugues());

/// A layout with every item initialized (the default layout of the collectors).
Layout layoutInicializado(FormaLayout forma, const TextosLayout& textos = TextosLayout::portugues());

/// Reads a layout file into `layout`; on failure `layout` is left untouched.
Resultado LerLayout(const QString& arquivo, Layout& layout);

/// The text of a layout file for `layout`.
QString textoLayout(const Layout& layout);

/// Replaces the file `arquivo` by the layout.
Resultado SalvarLayout(const QString& arquivo, const Layout& layout);

/// Formats one value through a mask, then pads it with `preencher` up to `tamanho` characters.
QString FormatarCampo(const QString& valorDesejado, const QString& preencher, const QString& valor,
                      bool preencherEsquerda, int tamanho);

/// The line of `registro` in `layout`; empty when the record's day is "00".
QString FormatarLinha(const TRegistros& registro, const Layout& layout);

/// Fills `registro` from a line of the normal layout; false (and DIA "00") when the line is not one.
bool LerLinhaNormal(const QString& linha, TRegistros& registro);

/// Message for a source file that is not in the normal layout.
QString mensagemOrigemInvalida();

/// Message for an output file that cannot be written.
QString mensagemArquivoIndisponivel(const QString& arquivo);

/// Result of converting a normal-layout file: lines written, and the failure text if any.
struct ResultadoConversao {
    int linhasGravadas = 0;
    QString erro;
};

/// Appends to `destino` the lines of the normal-layout file `origem` formatted by `layout`.
ResultadoConversao converterArquivo(const QString& origem, const QString& destino, const Layout& layout);

/// Fits the masks of item `itemAtual` to its size and moves items so that none overlaps the one before it.
void AjusteAutomatico(Layout& layout, int itemAtual, bool otimizarAjuste);

/// Copies the fill of row `linha` of item `indice` into every row of that item.
void copiarPreenchimento(Layout& layout, int indice, int linha);

/// Hides every item (all positions 0).
void retirarItens(Layout& layout);

/// The editor's preview: a ruler of column digits, a line break and the line of empty values.
QString textoPrevisao(const Layout& layout);

/// Whether a conversion may start: both files chosen and not the same file.
bool podeConverter(const QString& origem, const QString& destino);

/// `nome` with `.extensao` added when it has no extension.
QString comExtensao(const QString& nome, const QString& extensao);

} // namespace cronvel::layout
