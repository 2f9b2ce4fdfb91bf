/*
 * Turns a record into a fixed-width text line according to a layout. Each item with a non-zero
 * position gets the value chosen by its index, shaped by its first mask, padded with its first
 * fill text, and written at its 1-based column. `LerLinhaNormal` reads a line of the normal layout
 * back into a record, and `converterArquivo` uses the two to convert a whole file into CRLF lines
 * appended to the destination. `textoPrevisao` puts a column ruler above a line formatted from an
 * empty record.
 */
#include "layout.h"
#include "texto_arquivo.h"

#include <QFile>

namespace cronvel::layout {

namespace {

// The value of item `indice` of a record, before its mask is applied.
QString valorDoItem(const TRegistros& registro, const TCampos& item, int indice) {
    // The item's index in `layout.itens`, not a field of the item, selects the value.
    switch (indice) {
    case Dia:
        return registro.dia;
    case Mes:
        return registro.mes;
    case Ano:
        // An item narrower than the year takes its last two digits: a size of 2 with "2024" gives
        // "24".
        return item.tamanho < registro.ano.size() ? registro.ano.right(2) : registro.ano;
    case Hora:
        return registro.hora;
    case Minuto:
        return registro.minuto;
    case Matricula:
    case Empresa:
        // Takes `tamanho` characters from the 1-based `posicaoOrigem` (0 counts as 1): position 3
        // and size 4 on "12345678" give "3456".
        return registro.matricula.mid(std::max<int>(item.posicaoOrigem, 1) - 1, item.tamanho);
    case NumRelogio:
        return registro.numRelogio;
    case Acesso:
        return registro.acesso == 0 ? QStringLiteral("E") : QStringLiteral("S");
    default:
        return {};
    }
}

QString aplicarMascara(const QString& mascara, const QString& valor) {
    // '@' marks are filled from the right with the value's last characters. Marks left over become
    // '0', and an empty value leaves the marks as they are. Mask "@@/@@" with value "5" gives
    // "00/05".
    QString resultado(mascara.size(), u' ');
    qsizetype restante = valor.size();
    for (qsizetype m = mascara.size() - 1; m >= 0; --m) {
        if (mascara[m] != u'@')
            resultado[m] = mascara[m];
        else if (valor.isEmpty())
            resultado[m] = u'@';
        else if (restante > 0)
            resultado[m] = valor[--restante];
        else
            resultado[m] = u'0';
    }
    return resultado;
}

void completar(QString& resultado, QString preencher, bool preencherEsquerda, int tamanho) {
    // Repeats the fill text on one side until the size is reached. The last piece is cut from the
    // fill's left when padding on the left, and from its right otherwise. For example, "7" with
    // fill "ab", size 4 and padding on the left becomes "ab7", then "aab7".
    if (preencher.isEmpty())
        preencher = QStringLiteral(" ");
    while (resultado.size() < tamanho) {
        const qsizetype faltam = tamanho - resultado.size();
        QString parte = preencher;
        if (preencher.size() >= faltam)
            parte = preencherEsquerda ? preencher.left(faltam) : preencher.right(faltam);
        if (preencherEsquerda)
            resultado.prepend(parte);
        else
            resultado.append(parte);
    }
}

bool somenteDigitos(const QString& texto, qsizetype tamanho) {
    if (texto.size() != tamanho)
        return false;
    for (QChar c : texto) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

bool registroNormalValido(const TRegistros& r) {
    // Day, month, hour and minute need exactly two digits, the year four, and the badge number
    // must not be empty.
    return somenteDigitos(r.dia, 2) && somenteDigitos(r.mes, 2) && somenteDigitos(r.ano, 4) &&
           somenteDigitos(r.hora, 2) && somenteDigitos(r.minuto, 2) && !r.matricula.isEmpty();
}

// The normal layout ends with the direction letter of the default layout ("E" or "S").
quint8 direcaoDaLinhaNormal(const QString& linha) {
    // Only a trailing 'S' after trimming gives 1; anything else gives 0.
    const QString semBrancos = linha.trimmed();
    return semBrancos.endsWith(u'S') ? 1 : 0;
}

} // namespace

QString FormatarCampo(const QString& valorDesejado, const QString& preencher, const QString& valor,
                      bool preencherEsquerda, int tamanho) {
    if (tamanho <= 0)
        return {};
    // Keeps the rightmost `tamanho` characters of the masked value, then pads up to `tamanho`.
    QString resultado = aplicarMascara(valorDesejado, valor).right(tamanho);
    completar(resultado, preencher, preencherEsquerda, tamanho);
    return resultado;
}

QString FormatarLinha(const TRegistros& registro, const Layout& layout) {
    // Day "00" marks a record that `LerLinhaNormal` rejected, and the empty result ends
    // `converterArquivo`.
    if (registro.dia == u"00")
        return {};
    int comprimento = 0;
    for (const TCampos& item : layout.itens) {
        // The line reaches the last column used by any item: an item at 5 with size 3 covers
        // columns 5 to 7, giving a length of 7.
        if (item.posicao > 0)
            comprimento = std::max(comprimento, item.posicao + item.tamanho - 1);
    }
    QString linha(comprimento, u' ');
    for (int i = 0; i < layout.itens.size(); ++i) {
        const TCampos& item = layout.itens[i];
        if (item.posicao == 0 || item.valorDesejado[0].isEmpty())
            continue;
        const QString campo = FormatarCampo(item.valorDesejado[0], item.preencher[0],
                                            valorDoItem(registro, item, i), false, item.tamanho);
        // Every field is exactly `tamanho` long, so where items overlap, a later item overwrites
        // an earlier one.
        linha.replace(item.posicao - 1, campo.size(), campo);
    }
    return linha;
}

QString mensagemOrigemInvalida() {
    return QStringLiteral("Arquivo de origem inválido! Deve ser o Padrão Normal.");
}

bool LerLinhaNormal(const QString& linha, TRegistros& registro) {
    // Fixed offsets: the day at 0, the month at 3, and the year from 6 up to the next blank.
    // "05/03/24 08:15 1234 E" gives 05, 03, 2024, 08, 15 and badge "1234".
    registro.dia = linha.mid(0, 2);
    registro.mes = linha.mid(3, 2);
    const qsizetype fimAno = linha.indexOf(u' ', 6);
    registro.ano = linha.mid(6, fimAno < 0 ? -1 : fimAno - 6);
    if (registro.ano.size() == 2)
        registro.ano.prepend(u"20");

    const qsizetype doisPontos = linha.indexOf(u':');
    registro.hora = doisPontos >= 2 ? linha.mid(doisPontos - 2, 2) : QString();
    registro.minuto = doisPontos >= 0 ? linha.mid(doisPontos + 1, 2) : QString();

    const qsizetype brancoAposHora = doisPontos >= 0 ? linha.indexOf(u' ', doisPontos) : -1;
    registro.matricula.clear();
    if (brancoAposHora >= 0) {
        const qsizetype inicio = brancoAposHora + 1;
        const qsizetype fim = linha.indexOf(u' ', inicio);
        registro.matricula = linha.mid(inicio, fim < 0 ? -1 : fim - inicio);
    }

    bool hexadecimal = false;
    // The first two characters are read as hexadecimal, with 0 when they do not parse.
    // `converterArquivo` then replaces this with the direction letter.
    const uint direcao = linha.mid(0, 2).toUInt(&hexadecimal, 16);
    registro.acesso = hexadecimal ? static_cast<quint8>(direcao) : 0;

    if (!registroNormalValido(registro)) {
        // Marking the day "00" makes `FormatarLinha` return empty for this record.
        registro.dia = QStringLiteral("00");
        return false;
    }
    return true;
}

QString mensagemArquivoIndisponivel(const QString& arquivo) {
    return QStringLiteral(
               "O Arquivo %1 está indisponível\nOu você não tem permissão para gravar neste diretório")
        .arg(arquivo);
}

ResultadoConversao converterArquivo(const QString& origem, const QString& destino, const Layout& layout) {
    // Lines written before a failure stay in the destination, and `linhasGravadas` counts them. An
    // empty source writes nothing and reports no error.
    ResultadoConversao resultado;
    QFile arquivoOrigem(origem);
    if (!arquivoOrigem.open(QIODevice::ReadOnly)) {
        resultado.erro = QStringLiteral("Não foi possível abrir o arquivo de origem: %1").arg(origem);
        return resultado;
    }
    QFile arquivoDestino(destino);
    if (!arquivoDestino.open(QIODevice::WriteOnly | QIODevice::Append)) {
        resultado.erro = mensagemArquivoIndisponivel(destino);
        return resultado;
    }
    TRegistros registro;
    for (const QString& linha : linhasDoTexto(decodificarTexto(arquivoOrigem.readAll()))) {
        if (!LerLinhaNormal(linha, registro)) {
            resultado.erro = mensagemOrigemInvalida();
            break;
        }
        registro.acesso = direcaoDaLinhaNormal(linha);
        const QString saida = FormatarLinha(registro, layout);
        // A valid line with day "00", or a layout with no placed item, ends the conversion with no
        // error.
        if (saida.isEmpty())
            break;
        if (arquivoDestino.write((saida + QStringLiteral("\r\n")).toUtf8()) < 0) {
            resultado.erro = mensagemArquivoIndisponivel(destino);
            break;
        }
        ++resultado.linhasGravadas;
    }
    return resultado;
}

QString textoPrevisao(const Layout& layout) {
    const QString linha = FormatarLinha(TRegistros{}, layout);
    QString regua(linha.size(), u'0');
    // Column i+1 shows (i+1) mod 10, so a 12-column preview gets the ruler "123456789012".
    for (qsizetype i = 0; i < regua.size(); ++i)
        regua[i] = QChar(static_cast<char16_t>(u'0' + (i + 1) % 10));
    return regua + u'\n' + linha;
}

} // namespace cronvel::layout
