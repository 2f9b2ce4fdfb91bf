/*
 * Builds, reads and writes the item layouts of the two collectors, stored as text files of
 * bracketed values. The default layouts come from the table of initial values, and each item's
 * column follows the end of the item before it. LerLayout splits the file into lines and passes
 * them, with a copy of the caller's layout, to a reader. The reader walks the lines once in a
 * fixed order: item header, Posicao, PosicaoOrigem (Matricula and Empresa only), Tamanho, then
 * rows. textoLayout writes lines in that same order, so a written file reads back in step.
 */
#include "layout.h"
#include "texto_arquivo.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace cronvel::layout {

namespace {

struct ValoresIniciais {
    const char16_t* mascara;
    const char16_t* preencher;
    quint8 tamanho;
};

// Mask, fill and size of each item when it is initialized, in item order.
constexpr std::array<ValoresIniciais, 9> valoresIniciais{{
    {u"@@", u"/", 3},
    {u"@@", u"/", 3},
    {u"@@@@", u" ", 5},
    {u"@@", u":", 3},
    {u"@@", u" ", 3},
    {u"@@@@@@@@@@@@@@", u" ", 14},
    {u"", u" ", 1},
    {u"@@", u"0", 2},
    {u"@", u" ", 1},
}};

// Reads the nine-entry table by index, so the seven-item form uses the first seven entries. That
// form changes only fills: Mes gets a blank instead of "/", and Matricula gets an empty fill.
ValoresIniciais valoresIniciaisDoItem(FormaLayout forma, int indice) {
    ValoresIniciais valores = valoresIniciais[indice];
    if (forma == FormaLayout::SeteItens) {
        if (indice == Mes)
            valores.preencher = u" ";
        if (indice == Matricula)
            valores.preencher = u"";
    }
    return valores;
}

// The seven-item form has no language texts: its names are always the Portuguese ones.
const TextosLayout& textosDaForma(FormaLayout forma, const TextosLayout& textos) {
    // A function-local static is built once, so the returned reference stays valid after the call.
    static const TextosLayout portugues = TextosLayout::portugues();
    return forma == FormaLayout::SeteItens ? portugues : textos;
}

QString erroDeLeitura(const QString& arquivo, int numeroLinha, const QString& motivo) {
    return QStringLiteral("Arquivo de Lay Out inválido: %1\nLinha %2: %3.")
        .arg(QFileInfo(arquivo).fileName())
        .arg(numeroLinha)
        .arg(motivo);
}

// The text between the first "[" at or after `inicio` and the first "]" after it; `fim` receives
// the index just after that "]".
std::optional<QString> textoEntreColchetes(const QString& linha, qsizetype inicio, qsizetype* fim = nullptr) {
    // For "Campo1=[Dia][@@][/]" read from 0, abre is 6 and fecha is 10, so the result is "Dia" and
    // fim becomes 11, where the next call finds "[@@]". A missing bracket gives nullopt and leaves
    // fim unchanged.
    const qsizetype abre = linha.indexOf(u'[', inicio);
    if (abre < 0)
        return std::nullopt;
    const qsizetype fecha = linha.indexOf(u']', abre + 1);
    if (fecha < 0)
        return std::nullopt;
    if (fim)
        *fim = fecha + 1;
    return linha.mid(abre + 1, fecha - abre - 1);
}

std::optional<quint8> numeroByte(const QString& texto) {
    // Only one to three ASCII digits are accepted, with no sign or spaces. "007" gives 7, but
    // "0007", "-1" and "256" give nullopt. Three digits cannot overflow int before the 255 check.
    if (texto.isEmpty() || texto.size() > 3)
        return std::nullopt;
    int valor = 0;
    for (QChar c : texto) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        valor = valor * 10 + (c.unicode() - u'0');
    }
    if (valor > 255)
        return std::nullopt;
    return static_cast<quint8>(valor);
}

std::optional<quint8> numeroEntreColchetes(const QString& linha) {
    const auto texto = textoEntreColchetes(linha, 0);
    return texto ? numeroByte(*texto) : std::nullopt;
}

// Reads the layout file lines in the order the file format fixes; keeps the line number for errors.
class LeitorLayout {
public:
    LeitorLayout(const QString& arquivo, const QStringList& linhas, Layout& layout)
        : arquivo_(arquivo), linhas_(linhas), layout_(layout) {}

    // Lines before an item header are skipped, and each header's item is read in place. A repeated
    // header for the same index reads over the earlier values.
    Resultado ler() {
        std::array<bool, 9> presente{};
        while (const auto linha = proxima()) {
            if (!linha->startsWith(u'['))
                continue;
            const auto indice = indiceDoItem(*linha);
            if (!indice)
                return falha(QStringLiteral("número do item inválido ou fora de 0 a %1")
                                 .arg(layout_.quantidadeItens() - 1));
            presente[*indice] = true;
            if (Resultado r = lerItem(layout_.itens[*indice], *indice); !r.ok())
                return r;
        }
        // In the nine-item form, an item with no header in the file is hidden (position 0). In the
        // seven-item form, it keeps what the caller's layout held.
        if (layout_.forma == FormaLayout::NoveItens) {
            for (int i = 0; i < layout_.quantidadeItens(); ++i) {
                if (!presente[i])
                    layout_.itens[i].posicao = 0;
            }
        }
        return Resultado::sucesso();
    }

private:
    // Advances atual_ past the line it returns, so after a read atual_ is the 1-based number of
    // that line, which falha reports.
    std::optional<QString> proxima() {
        if (atual_ >= linhas_.size())
            return std::nullopt;
        return linhas_[atual_++];
    }

    Resultado falha(const QString& motivo) const {
        return Resultado::falha(erroDeLeitura(arquivo_, static_cast<int>(atual_), motivo));
    }

    // For "[Dia]=0" the text after "]=" is "0", giving index 0. The rest of the line must be only
    // the number, and the name before "]=" is not checked.
    std::optional<int> indiceDoItem(const QString& linha) const {
        const qsizetype separador = linha.indexOf(u"]=");
        if (separador < 0)
            return std::nullopt;
        const auto numero = numeroByte(linha.mid(separador + 2));
        if (!numero || *numero >= layout_.quantidadeItens())
            return std::nullopt;
        return *numero;
    }

    // destino is written only on success; a bad number stops the read with the error.
    Resultado lerNumero(const QString& linha, quint8& destino) const {
        const auto numero = numeroEntreColchetes(linha);
        if (!numero)
            return falha(QStringLiteral("número inválido"));
        destino = *numero;
        return Resultado::sucesso();
    }

    // Each step consumes exactly one line. A line without the expected first letter ("P" or "T")
    // is consumed but gives no value, while the PosicaoOrigem line is parsed whatever its prefix.
    // Running out of lines at any step ends the item with what was read and counts as success.
    Resultado lerItem(TCampos& item, int indice) {
        auto linha = proxima();
        if (!linha)
            return Resultado::sucesso();
        if (linha->startsWith(u'P')) {
            if (Resultado r = lerNumero(*linha, item.posicao); !r.ok())
                return r;
        }
        if (usaPosicaoOrigem(indice)) {
            if (!(linha = proxima()))
                return Resultado::sucesso();
            if (Resultado r = lerNumero(*linha, item.posicaoOrigem); !r.ok())
                return r;
        }
        if (!(linha = proxima()))
            return Resultado::sucesso();
        if (linha->startsWith(u'T')) {
            if (Resultado r = lerNumero(*linha, item.tamanho); !r.ok())
                return r;
        }
        return lerLinhasDoItem(item);
    }

    // A row number advances with every line read, whether or not the line is a row.
    Resultado lerLinhasDoItem(TCampos& item) {
        int numeroLinha = 1;
        // An empty line or the end of the lines ends the item. Rows the file does not reach keep
        // the caller's values. The row limit is checked only on "C" lines, so skipped lines alone
        // never cause the error.
        for (auto linha = proxima(); linha && !linha->isEmpty(); linha = proxima(), ++numeroLinha) {
            if (!linha->startsWith(u'C'))
                continue;
            if (numeroLinha > layout_.quantidadeLinhas())
                return falha(QStringLiteral("mais de %1 linhas no item").arg(layout_.quantidadeLinhas()));
            const int r = numeroLinha - 1;
            qsizetype fim = 0;
            // The three texts are taken left to right from fim, and a missing one becomes empty.
            // For example, "Campo1=[Ano][@@@@]" leaves the fill empty.
            item.campo[r] = textoEntreColchetes(*linha, fim, &fim).value_or(QString());
            item.valorDesejado[r] = textoEntreColchetes(*linha, fim, &fim).value_or(QString());
            item.preencher[r] = textoEntreColchetes(*linha, fim, &fim).value_or(QString());
        }
        return Resultado::sucesso();
    }

    // Holds references, so the reader must not outlive the name, lines and layout it was built
    // with; LerLayout uses it only as a temporary.
    const QString& arquivo_;
    const QStringList& linhas_;
    Layout& layout_;
    qsizetype atual_ = 0;
};

} // namespace

TextosLayout TextosLayout::portugues() {
    return {{"Dia", "Mês", "Ano", "Hora", "Minuto", "Matrícula", "Empresa", "Num. Relógio", "Acesso"},
            "Campo",
            "Valor Desejado",
            "Preencher com"};
}

TextosLayout TextosLayout::espanhol() {
    return {{"Día", "Mês", "Año", "Hora", "Minuto", "Matrícula", "Empresa", "Num. Reloj", "Acesso"},
            "Campo",
            "Valor Deseado",
            "Rellenar con"};
}

const std::array<QString, 9>& TextosLayout::chavesItens() {
    static const std::array<QString, 9> chaves{"DIA",       "MES",     "ANO",          "HORA",  "MINUTO",
                                               "MATRICULA", "EMPRESA", "NUM. RELOGIO", "ACESSO"};
    return chaves;
}

// All nine keys are looked up, even for a seven-item layout. An empty text falls back to the
// Portuguese name even when espanhol is true.
TextosLayout TextosLayout::doIdioma(const std::function<QString(const QString& chave)>& textoDaChave,
                                    bool espanhol) {
    TextosLayout textos = espanhol ? TextosLayout::espanhol() : TextosLayout::portugues();
    const TextosLayout padrao = TextosLayout::portugues();
    for (std::size_t i = 0; i < textos.nomesItens.size(); ++i) {
        const QString texto = textoDaChave(chavesItens()[i]);
        textos.nomesItens[i] = texto.isEmpty() ? padrao.nomesItens[i] : texto;
    }
    return textos;
}

bool usaPosicaoOrigem(int indice) {
    return indice == Matricula || indice == Empresa;
}

// Only names are set, so every item starts hidden with width 0. A seven-item layout always gets
// Portuguese names.
Layout layoutVazio(FormaLayout forma, const TextosLayout& textos) {
    Layout layout;
    layout.forma = forma;
    const TextosLayout& nomes = textosDaForma(forma, textos);
    for (int i = 0; i < layout.quantidadeItens(); ++i) {
        TCampos item;
        item.nome = nomes.nomesItens[i];
        layout.itens.append(item);
    }
    return layout;
}

// layout.itens must already hold the item, and its predecessor must be set first, because the
// position is chained from it. Only row 0 is written.
void inicializarItem(Layout& layout, int indice, const TextosLayout& textos) {
    const ValoresIniciais valores = valoresIniciaisDoItem(layout.forma, indice);
    TCampos& item = layout.itens[indice];
    item.nome = textosDaForma(layout.forma, textos).nomesItens[indice];
    item.campo[0] = item.nome;
    item.valorDesejado[0] = QString::fromUtf16(valores.mascara);
    item.preencher[0] = QString::fromUtf16(valores.preencher);
    item.tamanho = valores.tamanho;
    if (indice == 0) {
        item.posicao = 1;
    } else {
        const TCampos& anterior = layout.itens[indice - 1];
        // Starts where the previous item ends, even when that item is hidden (then at its width).
        // Ano at 7 with width 5 puts Hora at 12, and the nine defaults give 1, 4, 7, 12, 15, 18,
        // 32, 33, 35. The sum is capped at the quint8 maximum of 255.
        item.posicao = static_cast<quint8>(std::min(anterior.posicao + anterior.tamanho, 255));
    }
}

Layout layoutInicializado(FormaLayout forma, const TextosLayout& textos) {
    Layout layout = layoutVazio(forma, textos);
    for (int i = 0; i < layout.quantidadeItens(); ++i)
        inicializarItem(layout, i, textos);
    return layout;
}

Resultado LerLayout(const QString& arquivo, Layout& layout) {
    QFile arquivoLayout(arquivo);
    if (!arquivoLayout.open(QIODevice::ReadOnly))
        return Resultado::falha(
            QStringLiteral("Não foi possível abrir o arquivo de Lay Out: %1").arg(arquivo));
    const QStringList linhas = linhasDoTexto(decodificarTexto(arquivoLayout.readAll()));
    // Reading into a copy keeps the caller's layout unchanged on error; the copy also supplies
    // anything the file omits.
    Layout lido = layout;
    if (Resultado r = LeitorLayout(arquivo, linhas, lido).ler(); !r.ok())
        return r;
    layout = lido;
    return Resultado::sucesso();
}

// Writes rows up to the first empty label and then a blank line, which is what ends the item's
// rows when the file is read back. Lines end in CRLF.
QString textoLayout(const Layout& layout) {
    QString texto;
    for (int i = 0; i < layout.quantidadeItens(); ++i) {
        const TCampos& item = layout.itens[i];
        texto += QStringLiteral("[%1]=%2\r\n").arg(item.nome).arg(i);
        texto += QStringLiteral("Posicao=[%1]\r\n").arg(item.posicao);
        if (usaPosicaoOrigem(i))
            texto += QStringLiteral("PosicaoOrigem=[%1]\r\n").arg(item.posicaoOrigem);
        texto += QStringLiteral("Tamanho=[%1]\r\n").arg(item.tamanho);
        for (int r = 0; r < layout.quantidadeLinhas() && !item.campo[r].isEmpty(); ++r) {
            texto += QStringLiteral("Campo%1=[%2][%3][%4]\r\n")
                         .arg(r + 1)
                         .arg(item.campo[r], item.valorDesejado[r], item.preencher[r]);
        }
        texto += QStringLiteral("\r\n");
    }
    return texto;
}

Resultado SalvarLayout(const QString& arquivo, const Layout& layout) {
    // QSaveFile writes to a temporary file and replaces arquivo only on commit. If open or write
    // fails, commit is skipped and the old file stays as it was.
    QSaveFile destino(arquivo);
    if (destino.open(QIODevice::WriteOnly) && destino.write(textoLayout(layout).toUtf8()) >= 0 &&
        destino.commit())
        return Resultado::sucesso();
    return Resultado::falha(QStringLiteral("Não foi possível gravar o arquivo de Lay Out: %1").arg(arquivo));
}

void copiarPreenchimento(Layout& layout, int indice, int linha) {
    TCampos& item = layout.itens[indice];
    const QString preencher = item.preencher[linha];
    for (int r = 0; r < layout.quantidadeLinhas(); ++r)
        item.preencher[r] = preencher;
}

// Only positions change, so giving an item a position again shows it with its old size, masks and
// fills.
void retirarItens(Layout& layout) {
    for (TCampos& item : layout.itens)
        item.posicao = 0;
}

bool podeConverter(const QString& origem, const QString& destino) {
    if (origem.isEmpty() || destino.isEmpty())
        return false;
    // The destination is compared under the name the output will get. "saida" is compared as
    // "saida.txt", so converting "saida.txt" into "saida" is refused.
    return QFileInfo(origem).absoluteFilePath() != QFileInfo(comExtensao(destino, "txt")).absoluteFilePath();
}

QString comExtensao(const QString& nome, const QString& extensao) {
    // Any suffix counts: "saida.csv" stays as it is, "saida" becomes "saida.txt", and an empty
    // name stays empty.
    if (nome.isEmpty() || !QFileInfo(nome).suffix().isEmpty())
        return nome;
    return nome + u'.' + extensao;
}

} // namespace cronvel::layout
