/*
 * Turns each employee's calculated totals into a payroll export file, shaped by the single layout
 * stored in LAYOUTAR. eventosFolha fixes the order of the payroll events. That index ties each
 * layout event (the flag, code and line text that layoutDoRegistro and registroDoLayout move) to
 * the TBTEMP total column it is filled from. exportarParaFolha reads the layout, runs the
 * calculation, reads the totals, optionally adjusts the hours bank, and writes linhasExportacao
 * through textoWindows1252 into the chosen file. montarLinha expands the digit placeholders of the
 * file mask with the ajustar and formatar helpers, and previaLayout takes the same path on sample
 * data.
 */
#include "exportacao.h"
#include "core/arquivos.h"

#include "calc/motorhoras.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace cronvel::intake {

namespace {

using storage::Registro;

/// Fill runs of placeholders 1 and 2 add at most this many characters.
constexpr int maximoPreenchimento = 70;

// Gives the first character of a layout setting used as fill, or a blank when the setting is
// empty.
QChar caractereOuBranco(const QString& texto) {
    return texto.isEmpty() ? QLatin1Char(' ') : texto.at(0);
}

// The count is clamped to 0..70, so a negative count gives an empty string and a larger one never
// adds more than maximoPreenchimento characters.
QString preenchido(QChar c, int quantidade) {
    return QString(qBound(0, quantidade, maximoPreenchimento), c);
}

/// The whole-hours part: W with the fill on the left up to CasasInteiro, bounded by `limite` when >= 0.
QString parteInteira(const LayoutExportacao& layout, qint64 inteiro, int limite) {
    // Example: inteiro 7, CasasInteiro 3 and fill "0" give "007"; with limite 2 the width is 2 and
    // the text "07". A number longer than the width is kept whole, unless limite cuts it to its
    // leading digits (12345 with limite 2 gives "12").
    QString texto = QString::number(inteiro);
    const int largura = limite >= 0 ? qMin(layout.casasInteiro, limite) : layout.casasInteiro;
    if (texto.size() < largura)
        texto.prepend(QString(largura - texto.size(), caractereOuBranco(layout.preenchimento)));
    return limite >= 0 ? texto.left(limite) : texto;
}

} // namespace

// The table holds 5 base events and 18 extra-band events (3 types, 3 bands, day and night) before
// the labour-law columns, so the bank events start at 23 plus that count. These checks keep the
// index constants in step with the loops that fill the table.
static_assert(primeiroEventoBanco == 23 + calc::quantasColunasLegais, "one event per labour-law column");
static_assert(quantidadeEventos == eventoBancoDescontado + 1, "the bank's events come last");

// Built once, on the first call. The index of each entry is the event number used by layouts,
// totals and layoutDoRegistro, so reordering entries changes which stored fields and totals each
// event reads.
const std::array<EventoFolha, quantidadeEventos>& eventosFolha() {
    static const std::array<EventoFolha, quantidadeEventos> eventos = [] {
        std::array<EventoFolha, quantidadeEventos> e;
        // Derives two field names from nome: "T" plus nome with its first letter lowered, and "L"
        // plus nome unchanged, e.g. Ttrabalho and LTrabalho. nome must not be empty, since its
        // first character is written.
        auto evento = [](const QString& legenda, const QString& nome, const QString& coluna) {
            QString semMaiuscula = nome;
            semMaiuscula[0] = semMaiuscula[0].toLower();
            return EventoFolha{legenda, nome, QLatin1Char('T') + semMaiuscula, QLatin1Char('L') + nome,
                               coluna};
        };
        e[0] = evento(QStringLiteral("Trabalho"), QStringLiteral("Trabalho"), QStringLiteral("H_trab"));
        e[1] = evento(QStringLiteral("Adicional noturno"), QStringLiteral("Adicionalnoturno"),
                      QStringLiteral("H_trab_an"));
        e[2] = evento(QStringLiteral("Extras"), QStringLiteral("Extras"), QStringLiteral("H_extra"));
        e[3] = evento(QStringLiteral("Extras noturna"), QStringLiteral("Extrasnoturnas"),
                      QStringLiteral("H_extra_an"));
        e[4] = evento(QStringLiteral("Faltas"), QStringLiteral("Faltas"), QStringLiteral("H_falta"));
        // Entries 5 to 22 are the day bands first, then the night bands, each ordered by type then
        // band. For example "Extra 2 faixa 3" reads column extra2t3, and its night twin reads
        // extra2t3not.
        int i = 5;
        for (const bool noturna : {false, true}) {
            for (int tipo = 1; tipo <= 3; ++tipo) {
                for (int faixa = 1; faixa <= 3; ++faixa) {
                    const QString legenda = (noturna ? QStringLiteral("Extra noturna %1 faixa %2")
                                                     : QStringLiteral("Extra %1 faixa %2"))
                                                .arg(tipo)
                                                .arg(faixa);
                    const QString nome =
                        (noturna ? QStringLiteral("Extranoturna%1faixa%2") : QStringLiteral("Extra%1faixa%2"))
                            .arg(tipo)
                            .arg(faixa);
                    const QString coluna = QStringLiteral("extra%1t%2").arg(tipo).arg(faixa) +
                                           (noturna ? QStringLiteral("not") : QString());
                    e[i++] = evento(legenda, nome, coluna);
                }
            }
        }
        // The labour-law columns, captioned as the calculation captions them.
        const char* nomesLegais[calc::quantasColunasLegais] = {"Dsrdescontado", "Intervalosuprimido",
                                                                "Interjornada"};
        // Captions and total columns come from the calculation's labour-law table and are paired
        // by position with nomesLegais, so both lists must keep the same order.
        for (int legal = 0; legal < calc::quantasColunasLegais; ++legal) {
            const calc::ColunaLegal& coluna = calc::colunasLegais()[legal];
            e[i++] = evento(QString::fromUtf8(coluna.legenda), QString::fromLatin1(nomesLegais[legal]),
                            QString::fromLatin1(coluna.campo));
        }
        // The bank events get an empty total column, so lerTotaisExportacao reads no amount for
        // them from TBTEMP.
        for (const bool noturna : {false, true}) {
            for (int tipo = 1; tipo <= 3; ++tipo) {
                for (int faixa = 1; faixa <= 3; ++faixa) {
                    const QString legenda = (noturna ? QStringLiteral("Banco pago extra noturna %1 faixa %2")
                                                     : QStringLiteral("Banco pago extra %1 faixa %2"))
                                                .arg(tipo)
                                                .arg(faixa);
                    const QString nome = (noturna ? QStringLiteral("Bancopagonoturna%1faixa%2")
                                                  : QStringLiteral("Bancopago%1faixa%2"))
                                             .arg(tipo)
                                             .arg(faixa);
                    e[i++] = evento(legenda, nome, QString());
                }
            }
        }
        e[i++] =
            evento(QStringLiteral("Banco pago sem faixa"), QStringLiteral("Bancopagosemfaixa"), QString());
        e[i++] = evento(QStringLiteral("Banco descontado"), QStringLiteral("Bancodescontado"), QString());
        return e;
    }();
    return eventos;
}

// Copies each fixed LAYOUTAR column, plus the flag, code and line field of every event named by
// eventosFolha. registroDoLayout writes the same names back, so the two must change together.
LayoutExportacao layoutDoRegistro(const Registro& r) {
    LayoutExportacao l;
    l.matriTam = r.inteiro(QStringLiteral("Matri_tam"));
    l.matriBrancos = r.texto(QStringLiteral("Matri_brancos"));
    l.matriAlign = r.texto(QStringLiteral("Matri_align"));
    l.nomeTam = r.inteiro(QStringLiteral("Nome_tam"));
    l.empresa = r.texto(QStringLiteral("Empresa"));
    l.conteudo4 = r.texto(QStringLiteral("Conteudo4"));
    l.conteudo5 = r.texto(QStringLiteral("Conteudo5"));
    l.conteudo6 = r.texto(QStringLiteral("Conteudo6"));
    l.decimalHora = r.texto(QStringLiteral("DecimalHora"));
    l.casasInteiro = r.inteiro(QStringLiteral("CasasInteiro"));
    l.separador = r.texto(QStringLiteral("Separador"));
    l.casasDecimal = r.inteiro(QStringLiteral("CasasDecimal"));
    l.preenchimento = r.texto(QStringLiteral("Preenchimento"));
    l.cabecalho = r.texto(QStringLiteral("Cabecalho"));
    l.mascara = r.texto(QStringLiteral("Mascara_arquivo"));
    l.dataIni = r.texto(QStringLiteral("DATAINI"));
    l.dataFim = r.texto(QStringLiteral("DATAFIM"));
    for (int i = 0; i < quantidadeEventos; ++i) {
        const EventoFolha& e = eventosFolha()[i];
        l.eventos[i] = {r.flag(e.campoFlag), r.texto(e.campoCodigo), r.texto(e.campoLinha)};
    }
    return l;
}

// The inverse of layoutDoRegistro, field for field, including all quantidadeEventos event triples.
Registro registroDoLayout(const LayoutExportacao& l) {
    Registro r;
    r.define(QStringLiteral("Matri_tam"), l.matriTam);
    r.define(QStringLiteral("Matri_brancos"), l.matriBrancos);
    r.define(QStringLiteral("Matri_align"), l.matriAlign);
    r.define(QStringLiteral("Nome_tam"), l.nomeTam);
    r.define(QStringLiteral("Empresa"), l.empresa);
    r.define(QStringLiteral("Conteudo4"), l.conteudo4);
    r.define(QStringLiteral("Conteudo5"), l.conteudo5);
    r.define(QStringLiteral("Conteudo6"), l.conteudo6);
    r.define(QStringLiteral("DecimalHora"), l.decimalHora);
    r.define(QStringLiteral("CasasInteiro"), l.casasInteiro);
    r.define(QStringLiteral("Separador"), l.separador);
    r.define(QStringLiteral("CasasDecimal"), l.casasDecimal);
    r.define(QStringLiteral("Preenchimento"), l.preenchimento);
    r.define(QStringLiteral("Cabecalho"), l.cabecalho);
    r.define(QStringLiteral("Mascara_arquivo"), l.mascara);
    r.define(QStringLiteral("DATAINI"), l.dataIni);
    r.define(QStringLiteral("DATAFIM"), l.dataFim);
    for (int i = 0; i < quantidadeEventos; ++i) {
        const EventoFolha& e = eventosFolha()[i];
        r.define(e.campoFlag, l.eventos[i].ativo);
        r.define(e.campoCodigo, l.eventos[i].codigo);
        r.define(e.campoLinha, l.eventos[i].linha);
    }
    return r;
}

Resultado<LayoutGravado> lerLayoutExportacao(const storage::Banco& programa) {
    // Only the first row in rowid order is the layout. An empty table gives a default
    // LayoutGravado, and gravarLayoutExportacao inserts whenever the rowid read is 0.
    const auto linhas = programa.consulta(
        QStringLiteral("LAYOUTAR"), QStringLiteral("SELECT rowid, * FROM LAYOUTAR ORDER BY rowid LIMIT 1"));
    if (!linhas)
        return Resultado<LayoutGravado>::falha(linhas.erro());
    if (linhas.valor().isEmpty())
        return LayoutGravado{};
    const Registro& primeira = linhas.valor().first();
    return LayoutGravado{primeira.rowid(), layoutDoRegistro(primeira)};
}

Status gravarLayoutExportacao(storage::Banco& programa, const LayoutExportacao& layout) {
    // Reads first so that the save edits the same first row that lerLayoutExportacao returns,
    // which keeps a single layout row; a failed read stops the save.
    const auto atual = lerLayoutExportacao(programa);
    if (!atual)
        return Status::falha(atual.erro());
    const storage::Gravacao g =
        atual->rowid == 0
            ? programa.inserir(QStringLiteral("LAYOUTAR"), registroDoLayout(layout))
            : programa.editar(QStringLiteral("LAYOUTAR"), atual->rowid, registroDoLayout(layout));
    return g.ok() ? Status() : Status::falha(g.mensagem);
}

// Each run of one repeated letter, case ignored, is one field: D day, M month, Y year, H hour, N
// (or M after an hour) minute, S second; any other run is copied. A run of two or more gives two
// digits with a leading zero, one letter gives the bare number. Y or YY gives two year digits,
// longer runs the whole year. For day 5, month 3, hour 9 and minute 7, "DD/MM HH:MM" gives "05/03
// 09:07".
QString formatarDataHora(const QDateTime& momento, const QString& padrao) {
    const QDate d = momento.date();
    const QTime t = momento.time();
    QString saida;
    // Set right after an hour run, so the next M means minutes. A day, minute or year run resets
    // it, while seconds and copied text (such as ":") leave it set.
    bool depoisDeHora = false;
    for (qsizetype i = 0; i < padrao.size();) {
        const QChar letra = padrao.at(i).toUpper();
        qsizetype n = 1;
        while (i + n < padrao.size() && padrao.at(i + n).toUpper() == letra)
            ++n;
        const auto doisDigitos = [n](int v) {
            return n >= 2 ? QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')) : QString::number(v);
        };
        if (letra == QLatin1Char('D')) {
            saida += doisDigitos(d.day());
            depoisDeHora = false;
        } else if (letra == QLatin1Char('M') && !depoisDeHora) {
            saida += doisDigitos(d.month());
        } else if (letra == QLatin1Char('M') || letra == QLatin1Char('N')) {
            saida += doisDigitos(t.minute());
            depoisDeHora = false;
        } else if (letra == QLatin1Char('Y')) {
            saida += n <= 2 ? QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'))
                            : QString::number(d.year());
            depoisDeHora = false;
        } else if (letra == QLatin1Char('H')) {
            saida += doisDigitos(t.hour());
            depoisDeHora = true;
        } else if (letra == QLatin1Char('S')) {
            saida += doisDigitos(t.second());
        } else {
            saida += padrao.mid(i, n);
        }
        i += n;
    }
    return saida;
}

// Pads the registration to Matri_tam with the first character of Matri_brancos (blank if empty).
// "E" in Matri_align puts the fill after the text, anything else puts it before; the result is
// then cut to Matri_tam. Example: size 6, fill "0" and "525" give "000525". Since preenchido adds
// at most 70 characters, a wider size leaves the text shorter than Matri_tam.
QString ajustarMatricula(const LayoutExportacao& layout, const QString& matricula) {
    QString texto = matricula;
    if (texto.size() < layout.matriTam) {
        const QString fill =
            preenchido(caractereOuBranco(layout.matriBrancos), layout.matriTam - int(texto.size()));
        texto = layout.matriAlign == QLatin1String("E") ? texto + fill : fill + texto;
    }
    return texto.left(qMax(0, layout.matriTam));
}

// Same rule for the name, but always filled with blanks on the right and cut to Nome_tam; a size
// of zero or less gives an empty name.
QString ajustarNome(const LayoutExportacao& layout, const QString& nome) {
    QString texto = nome;
    if (texto.size() < layout.nomeTam)
        texto += preenchido(QLatin1Char(' '), layout.nomeTam - int(texto.size()));
    return texto.left(qMax(0, layout.nomeTam));
}

QString formatarHoras(const LayoutExportacao& layout, double dias, int limiteInteiro) {
    // Work in exact milliseconds so that a whole number of minutes stored as a fraction of a day never
    // turns into 7:59.999... and the halves of the rounding are true halves.
    constexpr qint64 msPorHora = 3600000;
    // Negative amounts count as zero. Example: 0.4516 days is 39018240 ms, which gives inteiro 10
    // and resto 3018240.
    const qint64 ms = qMax<qint64>(0, qRound64(dias * 24.0 * msPorHora));
    qint64 inteiro = ms / msPorHora;
    const qint64 resto = ms % msPorHora;

    // Any DecimalHora other than "D" writes hours and minutes; "D" writes a decimal fraction of
    // the hour.
    if (layout.decimalHora != QLatin1String("D")) {
        // minutes = resto / 60000, rounded to the nearest with halves to even
        qint64 minutos = resto / 60000;
        const qint64 sobra = resto % 60000;
        // In the example this gives 50 minutes with 18240 ms left, which is under the half, so the
        // result is "10", the separator and "50". A rounding that reaches 60 carries into the
        // hour.
        if (sobra > 30000 || (sobra == 30000 && minutos % 2 == 1))
            ++minutos;
        if (minutos == 60) {
            ++inteiro;
            minutos = 0;
        }
        return parteInteira(layout, inteiro, limiteInteiro) + layout.separador +
               QStringLiteral("%1").arg(minutos, 2, 10, QLatin1Char('0'));
    }
    // the fraction's digits by long division, cut (not rounded) to CasasDecimal
    QString decimais;
    // In the example with two places, 30182400 / 3600000 gives 8, then 13824000 / 3600000 gives 3,
    // so the fraction is "83" (0.8384 cut). A CasasDecimal of zero leaves only the separator after
    // the hours.
    qint64 numerador = resto;
    for (int i = 0; i < layout.casasDecimal; ++i) {
        numerador *= 10;
        decimais += QChar(QLatin1Char('0' + char(numerador / msPorHora)));
        numerador %= msPorHora;
    }
    return parteInteira(layout, inteiro, limiteInteiro) + layout.separador + decimais;
}

// Digits 1 to 9 and 0 are placeholders: registration, name, company, event line text, Conteudo5,
// Conteudo6, event code, hours, start date and end date. Every other mask character is copied as
// it is.
QString montarLinha(const LayoutExportacao& layout, const DadosLinha& dados, const DatasExportacao& datas) {
    QString linha;
    for (const QChar c : layout.mascara) {
        switch (c.unicode()) {
        case '1':
            linha += ajustarMatricula(layout, dados.matricula);
            break;
        case '2':
            linha += ajustarNome(layout, dados.nome);
            break;
        case '3':
            linha += layout.empresa;
            break;
        case '4':
            linha += dados.linha;
            break;
        case '5':
            linha += layout.conteudo5;
            break;
        case '6':
            linha += layout.conteudo6;
            break;
        case '7':
            linha += dados.codigo;
            break;
        case '8':
            linha += formatarHoras(layout, dados.dias);
            break;
        case '9':
            linha += formatarDataHora(datas.inicio, layout.dataIni);
            break;
        case '0':
            linha += formatarDataHora(datas.fim, layout.dataFim);
            break;
        default:
            linha += c;
        }
    }
    return linha;
}

// Only the first {…} is replaced, by the given moment formatted with the pattern inside it. Empty
// braces vanish, and a header with no closing brace after its first { is kept whole.
QString montarCabecalho(const QString& cabecalho, const QDateTime& agora) {
    const qsizetype abre = cabecalho.indexOf(QLatin1Char('{'));
    const qsizetype fecha = abre < 0 ? -1 : cabecalho.indexOf(QLatin1Char('}'), abre + 1);
    if (fecha < 0)
        return cabecalho;
    const QString padrao = cabecalho.mid(abre + 1, fecha - abre - 1);
    return cabecalho.left(abre) + (padrao.isEmpty() ? QString() : formatarDataHora(agora, padrao)) +
           cabecalho.mid(fecha + 1);
}

// Previews the mask on fixed sample data. It keeps at most 20 characters of text before the first
// digit and the 20 characters from that digit on, and bounds the whole-hours part of placeholder 8
// to 20 characters.
QString previaLayout(const LayoutExportacao& layout, const QDateTime& agora) {
    constexpr int limite = 20;
    LayoutExportacao amostra = layout;
    qsizetype primeiro = 0;
    while (primeiro < layout.mascara.size() && !layout.mascara.at(primeiro).isDigit())
        ++primeiro;
    amostra.mascara =
        layout.mascara.left(qMin<qsizetype>(primeiro, limite)) + layout.mascara.mid(primeiro, limite);
    // placeholder 8 with the preview's bounded whole-hours part
    const QString horas = formatarHoras(layout, 0.4516, limite);
    const DadosLinha dados{QStringLiteral("525"), QStringLiteral("FUNCIONÁRIO EXEMPLO"), QStringLiteral("01"),
                           QStringLiteral("001"), 0.4516};
    QString linha;
    // Each mask character is rendered through montarLinha on its own, so every placeholder except
    // 8 expands exactly as in the export, while 8 takes the bounded text computed above.
    for (const QChar c : amostra.mascara) {
        if (c == QLatin1Char('8'))
            linha += horas;
        else {
            LayoutExportacao um = amostra;
            um.mascara = QString(c);
            linha += montarLinha(um, dados, agora);
        }
    }
    return linha;
}

QStringList linhasExportacao(const LayoutExportacao& layout, const QList<TotaisExportacao>& totais,
                             const DatasExportacao& datas) {
    // The header, when set, is formatted with the start of the period. Each employee then gives
    // one line per active event that has a code and an amount above zero, in event order; a NaN
    // amount is skipped like zero. Registration, name and code are first cut to 30, 50 and 30
    // characters.
    QStringList linhas;
    if (!layout.cabecalho.isEmpty())
        linhas << montarCabecalho(layout.cabecalho, datas.inicio);
    for (const TotaisExportacao& t : totais) {
        const QString matricula = t.matricula.left(30);
        const QString nome = t.nome.left(50);
        for (int i = 0; i < quantidadeEventos; ++i) {
            const LayoutExportacao::Evento& e = layout.eventos[i];
            const QString codigo = e.codigo.left(30);
            if (!e.ativo || codigo.isEmpty() || !(t.dias[i] > 0))
                continue;
            linhas << montarLinha(layout, {matricula, nome, e.linha, codigo, t.dias[i]}, datas);
        }
    }
    return linhas;
}

QByteArray textoWindows1252(const QStringList& linhas) {
    // 0x80-0x9F of Windows-1252; 0 where the code page has no character
    static const char16_t faixa80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                         0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QByteArray saida;
    // ASCII and U+00A0..U+00FF map to the byte of the same value, and other characters are looked
    // up in the table. Any character not found becomes "?", so each half of a surrogate pair also
    // gives "?". Every line, the last included, ends with CR LF.
    for (const QString& linha : linhas) {
        for (const QChar c : linha) {
            const char16_t u = c.unicode();
            char byte = '?';
            if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
                byte = char(u);
            } else {
                for (int i = 0; i < 32; ++i) {
                    if (faixa80[i] != 0 && faixa80[i] == u) {
                        byte = char(0x80 + i);
                        break;
                    }
                }
            }
            saida += byte;
        }
        saida += "\r\n";
    }
    return saida;
}

Resultado<QList<TotaisExportacao>> lerTotaisExportacao(const storage::Banco& temp,
                                                       const storage::Banco& empresa) {
    // Reads the TOTAIS rows in rowid order, one per employee. The name comes from the first
    // ARQUIVO row whose DES_DOCTO is the registration and stays empty when none matches. Any
    // failed query fails the whole read.
    const auto linhas =
        temp.consulta(QStringLiteral("TBTEMP"),
                      QStringLiteral("SELECT * FROM TBTEMP WHERE Ponto = 'TOTAIS' ORDER BY rowid"));
    if (!linhas)
        return Resultado<QList<TotaisExportacao>>::falha(linhas.erro());
    QList<TotaisExportacao> totais;
    for (const Registro& r : linhas.valor()) {
        TotaisExportacao t;
        t.matricula = r.texto(QStringLiteral("Matricula"));
        const auto nome =
            empresa.consulta(QStringLiteral("ARQUIVO"),
                             QStringLiteral("SELECT NOM_USER FROM ARQUIVO WHERE DES_DOCTO = :mat LIMIT 1"),
                             {{QStringLiteral("mat"), t.matricula}});
        if (!nome)
            return Resultado<QList<TotaisExportacao>>::falha(nome.erro());
        if (!nome.valor().isEmpty())
            t.nome = nome.valor().first().texto(QStringLiteral("NOM_USER"));
        // Only events that have a total column are read; the others keep the amount a new
        // TotaisExportacao starts with.
        for (int i = 0; i < quantidadeEventos; ++i)
            if (!eventosFolha()[i].colunaTotais.isEmpty())
                t.dias[i] = r.numero(eventosFolha()[i].colunaTotais);
        totais << t;
    }
    return totais;
}

DesfechoExportacao exportarParaFolha(storage::Banco& empresa, storage::Banco& temp,
                                     const storage::Banco& programa, const calc::OpcoesExecucao& opcoes,
                                     const QString& arquivo, Dialogo& dialogo, const QDateTime& agora,
                                     BancoNaFolha* banco) {
    // A blank file name, and then an unreadable or maskless layout, are refused with a message
    // before any computation runs.
    if (arquivo.trimmed().isEmpty()) {
        dialogo.erro(mensagemSemArquivo());
        return DesfechoExportacao::Recusado;
    }
    // The layout is checked before the computation: a run that can write nothing is not started.
    const auto layout = lerLayoutExportacao(programa);
    if (!layout) {
        dialogo.erro(layout.erro());
        return DesfechoExportacao::Recusado;
    }
    if (layout->layout.mascara.isEmpty()) {
        dialogo.informa(mensagemSemMascara());
        return DesfechoExportacao::Recusado;
    }
    calc::OpcoesExecucao opcoesDaExecucao = opcoes;
    if (banco)
        opcoesDaExecucao.ouvinte = &banco->ouvinte();
    const calc::ExecucaoRelatorio execucao =
        calc::executarRelatorio(empresa, temp, opcoesDaExecucao, dialogo);
    // A cancelled run ends as Cancelado with no message. Any other unfinished run gives Recusado,
    // and no message is shown at this point.
    if (execucao.desfecho == calc::Desfecho::Cancelado)
        return DesfechoExportacao::Cancelado;
    if (!execucao.concluido())
        return DesfechoExportacao::Recusado;
    auto totais = lerTotaisExportacao(temp, empresa);
    if (!totais) {
        dialogo.erro(totais.erro());
        return DesfechoExportacao::Recusado;
    }
    // With a bank, its listener followed the run, and its adjustment runs on the totals before the
    // file is written. A failure stops the export with its message.
    if (banco) {
        if (Status s = banco->ajustar(execucao.periodo, totais.valor()); !s) {
            dialogo.erro(s.erro());
            return DesfechoExportacao::Recusado;
        }
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, write or commit leaves any existing file as it was.
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly) ||
        saida.write(textoWindows1252(linhasExportacao(
            layout->layout, totais.valor(),
            DatasExportacao(execucao.periodo.inicio, execucao.periodo.fim, agora)))) < 0 ||
        !saida.commit()) {
        dialogo.erro(
            QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(arquivo, erroDoArquivo(saida)));
        return DesfechoExportacao::Recusado;
    }
    dialogo.informa(mensagemExportado());
    return DesfechoExportacao::Gerado;
}

// Adds ".TXT" when the file name itself has no dot (a dot in the folder does not count), e.g.
// "C:/saida/folha" becomes "C:/saida/folha.TXT". An empty choice gives an empty name.
QString nomeArquivoExportacao(const QString& escolhido) {
    if (escolhido.isEmpty())
        return {};
    QFileInfo info(escolhido);
    QString nome = info.fileName();
    if (!nome.contains(QLatin1Char('.')))
        nome += QStringLiteral(".TXT");
    // The name stays as typed: on a case-sensitive disk "folha.txt" and "FOLHA.TXT" are two files, and
    // the payroll system looks for the one the operator named.
    const QString pasta = escolhido.left(escolhido.size() - info.fileName().size());
    return pasta + nome;
}

} // namespace cronvel::intake
