/*
 * Builds the summary reports as Documento values: occurrences, daily presences, the general hours
 * total and non-authorised overtime. The occurrences report drives a MontadorDocumento directly,
 * opening one section per matrícula with a heading band whose third cell is marked to carry the
 * section's page number, and closing each employee with a signature block. The other three turn
 * rows of texts into a tabular listing through montarListagem. The general total's columns and its
 * closing line both come from one table of duration columns filtered by OpcoesEspelho, so their
 * order and selection always agree. Employee names come from nomesFuncionarios as a
 * matrícula-to-name map that the callers pass in.
 */
#include "resumos.h"

#include "calc/duracoes.h"

#include "core/tratamentos.h"

#include <QRegularExpression>

#include <algorithm>

namespace cronvel::relatorios {

namespace {

// Height of every band built in this file; the closing line of the general total is three units
// taller.
constexpr double linha = 5;

// Wraps cells in a band of height `linha`. The employee heading and the signature caption set
// `linhaAbaixo`; day and occurrence lines keep the default false.
Faixa faixa(Faixa::Tipo tipo, const QList<Celula>& celulas, bool linhaAbaixo = false) {
    Faixa f{tipo, linha, celulas, linhaAbaixo};
    return f;
}

/// Whether any day prints a time a person inserted: the run writes it with marcaInserida() beside it.
bool mostraInserida(const QList<calc::DiaOcorrencia>& dias) {
    // Built once, because it is static. It matches two digits, a colon and two digits followed
    // directly by the mark, so a bare time or a lone mark does not count. escape() makes any regex
    // metacharacter in the mark match literally.
    static const QRegularExpression hora(QStringLiteral("\\d\\d:\\d\\d") +
                                         QRegularExpression::escape(marcaInserida()));
    return std::any_of(dias.begin(), dias.end(),
                       [](const calc::DiaOcorrencia& d) { return d.ponto.contains(hora); });
}

/// What the mark beside a punch time means, for the reports that print the punches without the
/// disregarded originals.
Faixa legendaInseridas() {
    // One small-font, left-aligned cell starting at x 0 and 150 wide, in a band of the common
    // height.
    return Faixa{Faixa::Tipo::Resumo,
                 linha,
                 {Celula{QStringLiteral("%1 = marcação incluída pelo empregador.").arg(marcaInserida()), 0,
                         150, Alinhamento::Esquerda, Fonte::Pequena}},
                 false};
}

} // namespace

// Reads DES_DOCTO and NOM_USER from every ARQUIVO row. A failed query is returned as a failure
// carrying the query's error. For a duplicate matrícula, insert() replaces the earlier entry, so
// the last row read wins.
Resultado<QHash<QString, QString>> nomesFuncionarios(const storage::Banco& empresa) {
    const auto linhas = empresa.consulta(QStringLiteral("ARQUIVO"),
                                         QStringLiteral("SELECT DES_DOCTO, NOM_USER FROM ARQUIVO"));
    if (!linhas)
        return Resultado<QHash<QString, QString>>::falha(linhas.erro());
    QHash<QString, QString> nomes;
    for (const storage::Registro& r : linhas.valor())
        nomes.insert(r.texto(QStringLiteral("DES_DOCTO")), r.texto(QStringLiteral("NOM_USER")));
    return nomes;
}

Documento montarOcorrencias(const CabecalhoEmpresa& empresa, const QList<calc::DiaOcorrencia>& dias,
                            const QHash<QString, QString>& nomes, bool umPorFolha,
                            const QDateTime& emitidoEm) {
    // The fourth field is empty, so this heading has no extra line such as a period or a filter.
    const CabecalhoRelatorio cabecalho{QStringLiteral("Ocorrências"), empresa.razao, emitidoEm, {}};
    // The callback rebuilds the heading for each page number it is given. The width is the usable
    // width of a default-constructed Documento.
    MontadorDocumento montador(QStringLiteral("Ocorrências"), Orientacao::Retrato, [cabecalho](int pagina) {
        return faixasCabecalho(cabecalho, {}, Documento{}.larguraUtil(), pagina);
    });
    // Signature block: a blank band, a 60-character underscore line at x 60 and 90 wide, then the
    // centred caption with a line under it. It captures the builder by reference, so each call
    // adds to the same document.
    const auto assinatura = [&montador] {
        montador.adicionar(faixa(Faixa::Tipo::Resumo, {}));
        montador.adicionar(faixa(Faixa::Tipo::Resumo, {Celula{QString(60, QLatin1Char('_')), 60, 90}}));
        montador.adicionar(faixa(Faixa::Tipo::Resumo,
                                 {Celula{QStringLiteral("Assinatura"), 60, 90, Alinhamento::Centro}}, true));
    };
    // Matrícula of the open section; empty means no section is open yet. Each day is compared only
    // with the previous one, so one employee's days must be consecutive to share a section. A
    // matrícula that comes back later opens a second section.
    QString atual;
    for (const calc::DiaOcorrencia& dia : dias) {
        if (dia.matricula != atual) {
            // A change of employee closes the previous one: signature, end of section, then a page
            // break when `umPorFolha` is set. The first employee skips this because `atual` is
            // still empty.
            if (!atual.isEmpty()) {
                assinatura();
                montador.encerrarSecao();
                if (umPorFolha)
                    montador.quebrarPagina();
            }
            atual = dia.matricula;
            // Name at 0 (95 wide) and matrícula at 97 (53 wide), both bold. An empty right-aligned
            // cell follows at 150, 40 wide.
            Faixa cabecalhoFuncionario = faixa(Faixa::Tipo::Resumo,
                                               {Celula{QStringLiteral("Nome: ") + nomes.value(dia.matricula), 0, 95,
                                                       Alinhamento::Esquerda, Fonte::Negrito},
                                                Celula{QStringLiteral("Matrícula: ") + dia.matricula, 97, 53,
                                                       Alinhamento::Esquerda, Fonte::Negrito},
                                                Celula{QString(), 150, 40, Alinhamento::Direita}},
                                               true);
            // Index 2 is the empty third cell, which the builder uses for this section's page
            // number.
            cabecalhoFuncionario.celulaPaginaDaSecao = 2;
            montador.iniciarSecao({cabecalhoFuncionario});
        }
        // One line per day: the date as dd/MM/yyyy at 0 (25 wide), then the punch text at 27 (160
        // wide).
        montador.adicionar(
            faixa(Faixa::Tipo::Detalhe, {Celula{dia.data.toString(QStringLiteral("dd/MM/yyyy")), 0, 25},
                                         Celula{dia.ponto, 27, 160}}));
        // One indented line per occurrence. Each line repeats the day's overtime, night overtime
        // and absence, so a day with two occurrences prints those totals twice. A day with no
        // occurrences prints only its date line.
        for (const QString& ocorrencia : dia.ocorrencias)
            montador.adicionar(
                faixa(Faixa::Tipo::Detalhe,
                      {Celula{QStringLiteral("Ocorrência: ") + ocorrencia, 10, 55},
                       Celula{QStringLiteral("Extras: ") + calc::textoDuracaoDias(dia.extra), 67, 38},
                       Celula{QStringLiteral("Extras noturnas: ") + calc::textoDuracaoDias(dia.extraNoturno),
                              106, 45},
                       Celula{QStringLiteral("Faltas: ") + calc::textoDuracaoDias(dia.falta), 152, 38}}));
    }
    // Only the last employee's signature is added here. An empty day list adds no signature and no
    // section.
    if (!atual.isEmpty())
        assinatura();
    // The legend is added once at the end, only when some day shows an inserted time.
    if (mostraInserida(dias))
        montador.adicionar(legendaInseridas());
    return montador.concluir();
}

Documento montarPresencas(const CabecalhoEmpresa& empresa, const QDate& dia,
                          const QList<calc::LinhaPresenca>& linhas, const QDateTime& emitidoEm) {
    const CabecalhoRelatorio cabecalho{QStringLiteral("Presenças/Faltas"), empresa.razao, emitidoEm,
                                       QStringLiteral("Dia: ") + dia.toString(QStringLiteral("dd/MM/yyyy"))};
    // Widths 25 + 70 + 22 + 73 add up to 190.
    const QList<Coluna> colunas{{QStringLiteral("Matrícula"), 25},
                                {QStringLiteral("Nome"), 70},
                                {QStringLiteral("Situação"), 22},
                                {QStringLiteral("Batidas"), 73}};
    QList<QStringList> texto;
    for (const calc::LinhaPresenca& l : linhas)
        texto << QStringList{l.matricula, l.nome, calc::textoPresenca(l.presente), l.batidas};
    return montarListagem(cabecalho, Orientacao::Retrato, colunas, texto);
}

namespace {

/// The duration columns of the general hours total, in printing order, with their closing captions.
struct ColunaTotal {
    const char* titulo;
    const char* fechamento;
    // Pointer to member: `t.*valor` reads this column's duration from any employee total.
    double calc::TotalFuncionario::*valor;
    // Pointer to member: `opcoes.*opcao` tells whether this column is shown.
    bool OpcoesEspelho::*opcao;
};

const QList<ColunaTotal>& colunasTotal() {
    // This order fixes both the column order of the report and the caption order of its closing
    // line. The strings are Latin-1 because they are read with fromLatin1.
    static const QList<ColunaTotal> colunas{
        {"Trabalho", "Trabalho", &calc::TotalFuncionario::trabalho, &OpcoesEspelho::trabalhado},
        {"Trab Not", "Trab Noturno", &calc::TotalFuncionario::trabalhoNoturno, &OpcoesEspelho::noturno},
        {"Extra", "Extra", &calc::TotalFuncionario::extra, &OpcoesEspelho::extra},
        {"Extra Not", "Extra Not", &calc::TotalFuncionario::extraNoturno, &OpcoesEspelho::extraNoturno},
        {"Atraso", "Atraso", &calc::TotalFuncionario::atraso, &OpcoesEspelho::atraso},
        {"Falta", "Falta", &calc::TotalFuncionario::falta, &OpcoesEspelho::falta},
    };
    return colunas;
}

// Keeps the table order. With every option off the result is empty, and the report then has only
// Funcionário and Matrícula.
QList<ColunaTotal> colunasTotalVisiveis(const OpcoesEspelho& opcoes) {
    QList<ColunaTotal> visiveis;
    for (const ColunaTotal& c : colunasTotal())
        if (opcoes.*(c.opcao))
            visiveis << c;
    return visiveis;
}

} // namespace

// Each visible column adds three spaces, its caption, ": " and the duration from textoDuracaoDias
// with 5 digits, for example "   Extra: 00012:30". With no visible column the text is empty.
QString textoFechamentoTotalGeral(const calc::TotalFuncionario& soma, const OpcoesEspelho& opcoes) {
    QString texto;
    for (const ColunaTotal& c : colunasTotalVisiveis(opcoes))
        texto += QStringLiteral("   %1: ").arg(QString::fromLatin1(c.fechamento)) +
                 calc::textoDuracaoDias(soma.*(c.valor), 5);
    return texto;
}

Documento montarTotalGeral(const CabecalhoEmpresa& empresa, const QString& cabecalhoTotal,
                           const QList<calc::TotalFuncionario>& totais, const QHash<QString, QString>& nomes,
                           const OpcoesEspelho& opcoes, const QDateTime& emitidoEm) {
    const CabecalhoRelatorio cabecalho{QStringLiteral("Total geral de horas"), empresa.razao, emitidoEm,
                                       cabecalhoTotal};
    // Computed once so the column titles and every row's cells use the same selection.
    const QList<ColunaTotal> visiveis = colunasTotalVisiveis(opcoes);
    // Two fixed columns, then one right-aligned column 22 wide per visible duration. With all six
    // shown the widths add up to 80 + 25 + 6 × 22 = 237.
    QList<Coluna> colunas{{QStringLiteral("Funcionário"), 80}, {QStringLiteral("Matrícula"), 25}};
    for (const ColunaTotal& c : visiveis)
        colunas << Coluna{QString::fromLatin1(c.titulo), 22, Alinhamento::Direita};
    QList<QStringList> linhas;
    for (const calc::TotalFuncionario& t : totais) {
        QStringList linha{nomes.value(t.matricula), t.matricula};
        for (const ColunaTotal& c : visiveis)
            linha << calc::textoColunaTotalGeral(t.*(c.valor));
        linhas << linha;
    }
    // One bold cell as wide as the usable width of a landscape page. It holds the grand totals
    // from calc::somarTotais over every employee given, whatever their order.
    const Faixa fechamento{Faixa::Tipo::Resumo, linha + 3,
                           {Celula{textoFechamentoTotalGeral(calc::somarTotais(totais), opcoes), 0,
                                   Documento{{}, Orientacao::Paisagem, {}}.larguraUtil(), Alinhamento::Esquerda,
                                   Fonte::Negrito}},
                           false};
    return montarListagem(cabecalho, Orientacao::Paisagem, colunas, linhas, {fechamento});
}

Documento montarExtrasNaoAutorizadas(const CabecalhoEmpresa& empresa, const QString& periodo,
                                     const QList<calc::DiaOcorrencia>& dias, const QHash<QString, QString>& nomes,
                                     const QDateTime& emitidoEm) {
    const CabecalhoRelatorio cabecalho{QStringLiteral("Extras não autorizadas"), empresa.razao, emitidoEm, periodo};
    // Widths 70 + 22 + 22 + 110 + 20 + 25 add up to 269, on a landscape page.
    const QList<Coluna> colunas{{QStringLiteral("Funcionário"), 70},
                                {QStringLiteral("Matrícula"), 22},
                                {QStringLiteral("Data"), 22},
                                {QStringLiteral("Batidas"), 110},
                                {QStringLiteral("Extras"), 20, Alinhamento::Direita},
                                {QStringLiteral("Extras noturnas"), 25, Alinhamento::Direita}};
    QList<QStringList> linhas;
    // Every day passed in becomes a row; this function does no filtering by overtime.
    for (const calc::DiaOcorrencia& d : dias)
        linhas << QStringList{nomes.value(d.matricula), d.matricula, d.data.toString(QStringLiteral("dd/MM/yyyy")),
                              d.ponto, calc::textoColunaDuracao(d.extra), calc::textoColunaDuracao(d.extraNoturno)};
    QList<Faixa> fechamento;
    // The legend becomes the listing's closing band only when some punch text shows an inserted
    // time.
    if (mostraInserida(dias))
        fechamento << legendaInseridas();
    return montarListagem(cabecalho, Orientacao::Paisagem, colunas, linhas, fechamento);
}

} // namespace cronvel::relatorios
