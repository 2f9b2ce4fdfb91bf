/*
 * Reads the trail of mark treatments for a date range and adds each employee's name. It outputs
 * the trail either as semicolon-separated text or as a landscape printed listing with a count.
 * lerPeriodoTratamentos checks the typed dates before any reading. lerTratamentos produces
 * LinhaTratamento rows. textoCsvTratamentos and montarTratamentos turn each row into the same
 * eleven texts through textos; they differ only in how the moment of the change is formatted.
 */
#include "reltratamentos.h"

#include "calc/execucao.h"

#include "core/arquivos.h"
#include "core/datas.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace cronvel::relatorios {

using storage::Registro;

QString textoTipoTratamento(const QString& letra) {
    // Built once. The lookup trims and uppercases, so " i" gives "Inclusão"; an unknown letter
    // comes back exactly as passed, untrimmed.
    static const QHash<QString, QString> palavras{
        {QStringLiteral("I"), QStringLiteral("Inclusão")},
        {QStringLiteral("D"), QStringLiteral("Desconsideração")},
        {QStringLiteral("A"), QStringLiteral("Alteração")},
        {QStringLiteral("P"), QStringLiteral("Pré-assinalação")},
        {QStringLiteral("F"), QStringLiteral("Fechamento")},
        {QStringLiteral("R"), QStringLiteral("Reabertura")},
    };
    return palavras.value(letra.trimmed().toUpper(), letra);
}

Resultado<QList<LinhaTratamento>> lerTratamentos(const storage::Banco& empresa, const QDate& inicio,
                                                 const QDate& fim) {
    using R = Resultado<QList<LinhaTratamento>>;
    // Names are keyed by DES_DOCTO. QHash::insert overwrites, so for a repeated number the last
    // row read wins, and an unknown number later yields an empty name.
    const auto nomes = empresa.consulta(QStringLiteral("ARQUIVO"),
                                        QStringLiteral("SELECT DES_DOCTO, NOM_USER FROM ARQUIVO"));
    if (!nomes)
        return R::falha(nomes.erro());
    QHash<QString, QString> nomePorMatricula;
    for (const Registro& r : nomes.valor())
        nomePorMatricula.insert(r.texto(QStringLiteral("DES_DOCTO")), r.texto(QStringLiteral("NOM_USER")));

    // A null MATRICULA sorts as the empty string, ahead of numbered rows on the same day. rowid
    // breaks ties between rows with the same DATAHORA.
    const auto trilha =
        empresa.consulta(QStringLiteral("TRATAMENTOS"),
                         QStringLiteral("SELECT * FROM TRATAMENTOS WHERE DIA BETWEEN :inicio AND :fim "
                                        "ORDER BY DIA, COALESCE(MATRICULA, ''), DATAHORA, rowid"),
                         {{QStringLiteral("inicio"), inicio}, {QStringLiteral("fim"), fim}});
    if (!trilha)
        return R::falha(trilha.erro());
    QList<LinhaTratamento> linhas;
    linhas.reserve(trilha->size());
    for (const Registro& r : trilha.valor()) {
        const QString matricula = r.texto(QStringLiteral("MATRICULA"));
        linhas << LinhaTratamento{
            r.data(QStringLiteral("DIA")),         matricula,
            nomePorMatricula.value(matricula),     r.texto(QStringLiteral("ANTES")),
            r.texto(QStringLiteral("DEPOIS")),     textoTipoTratamento(r.texto(QStringLiteral("TIPO"))),
            r.texto(QStringLiteral("MOTIVO")),     r.texto(QStringLiteral("NIVEL")),
            r.texto(QStringLiteral("USUARIO")),    r.texto(QStringLiteral("ESTACAO")),
            r.dataHora(QStringLiteral("DATAHORA"))};
    }
    return linhas;
}

Resultado<Periodo> lerPeriodoTratamentos(const QString& inicio, const QString& fim) {
    // A blank or unreadable date gives the incomplete-period message. An end before the start
    // gives the inverted one, and equal dates are accepted as a one-day period.
    const auto de = lerData(inicio.trimmed());
    const auto ate = lerData(fim.trimmed());
    if (!de || !ate)
        return Resultado<Periodo>::falha(calc::mensagemPeriodoIncompleto());
    if (*ate < *de)
        return Resultado<Periodo>::falha(calc::mensagemPeriodoInvertido());
    return Periodo{*de, *ate};
}

namespace {

// CRLF is replaced first so it becomes one comma, not two. Then each lone ";", "\n" or "\r"
// becomes ","; for example "a\r\nb;c" becomes "a,b,c". Fields are never quoted.
QString campoCsv(QString texto) {
    texto.replace(QLatin1String("\r\n"), QLatin1String(","));
    for (const QChar c : {QLatin1Char(';'), QLatin1Char('\n'), QLatin1Char('\r')})
        texto.replace(c, QLatin1Char(','));
    return texto;
}

// One order shared by the CSV header and the printed columns. The caller formats quando, which is
// the only field that differs between them.
QStringList textos(const LinhaTratamento& l, const QString& quando) {
    return {textoData(l.dia), l.matricula, l.nome,    l.antes,   l.depois, l.tipo,
            l.motivo,         l.nivel,     l.usuario, l.estacao, quando};
}

} // namespace

// Every line, header included, ends with "\n"; an empty list gives only the header line.
QString textoCsvTratamentos(const QList<LinhaTratamento>& linhas) {
    QString texto =
        QStringLiteral("DIA;MATRICULA;NOME;ANTES;DEPOIS;TIPO;MOTIVO;NIVEL;USUARIO;ESTACAO;DATAHORA\n");
    for (const LinhaTratamento& l : linhas) {
        QStringList campos;
        for (const QString& t : textos(l, l.quando.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))))
            campos << campoCsv(t);
        texto += campos.join(QLatin1Char(';')) + QLatin1Char('\n');
    }
    return texto;
}

Status gravarCsvTratamentos(const QString& caminho, const QList<LinhaTratamento>& linhas) {
    QFile arquivo(caminho);
    // Truncate replaces any existing file. Any of open, write or flush failing gives the message
    // with the native path and the file's error text.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        arquivo.write(textoCsvTratamentos(linhas).toUtf8()) < 0 || !arquivo.flush())
        return Status::falha(QStringLiteral("Não foi possível gravar o arquivo %1: %2.")
                                 .arg(QDir::toNativeSeparators(caminho), erroDoArquivo(arquivo)));
    return {};
}

Documento montarTratamentos(const CabecalhoEmpresa& empresa, const QString& inicio, const QString& fim,
                            const QList<LinhaTratamento>& linhas, const QDateTime& emitidoEm) {
    const QList<Coluna> colunas{
        {QStringLiteral("Dia"), 18},     {QStringLiteral("Matrícula"), 16}, {QStringLiteral("Nome"), 36},
        {QStringLiteral("Antes"), 13},   {QStringLiteral("Depois"), 13},    {QStringLiteral("Tipo"), 26},
        {QStringLiteral("Motivo"), 50},  {QStringLiteral("Nível"), 17},     {QStringLiteral("Usuário"), 18},
        {QStringLiteral("Estação"), 22}, {QStringLiteral("Em"), 28},
    };
    QList<QStringList> textosDasLinhas;
    textosDasLinhas.reserve(linhas.size());
    for (const LinhaTratamento& l : linhas)
        textosDasLinhas << textos(l, textoDataHora(l.quando));
    // The bold closing band shows either the count or, for no rows, a sentence saying there were
    // none.
    const QString contagem = linhas.isEmpty() ? QStringLiteral("Nenhum tratamento de marcação no período.")
                                              : QStringLiteral("Tratamentos: %1").arg(linhas.size());
    const QList<Faixa> fechamento{Faixa{
        Faixa::Tipo::Resumo, 7, {Celula{contagem, 0, 120, Alinhamento::Esquerda, Fonte::Negrito}}, false}};
    // The period prints the texts as typed, not as reformatted dates.
    return montarListagem({QStringLiteral("Tratamentos de marcações"), empresa.razao, emitidoEm,
                           QStringLiteral("Período: %1 a %2").arg(inicio, fim)},
                          Orientacao::Paisagem, colunas, textosDasLinhas, fechamento);
}

} // namespace cronvel::relatorios
