/*
 * Keeps the clock's access bands: each HORACESS row is a band named by NUMERO, and HORACION holds
 * its day rows, linked by CODIGOHORARIO = NUMERO and DIASEMANA 1..7, each with the twelve time
 * fields of camposHorarioFaixa. Every writer opens a storage::Transacao and returns early, without
 * confirming, at the first failed step. Creating a band, changing it and saving a day all run
 * criarDiasFaixa first, so the seven day rows exist before any UPDATE targets them. Times are
 * normalised so an untouched mask is stored as an empty string. Employees receive a band number or
 * one of the two list codes in ARQUIVO.
 */
#include "faixasacesso.h"

#include "core/datas.h"

#include <QSet>

namespace cronvel::clocks {

using storage::Banco;
using storage::Gravacao;
using storage::Registro;

namespace {

const QString HORACESS = QStringLiteral("HORACESS");
const QString HORACION = QStringLiteral("HORACION");
const QString NUMERO = QStringLiteral("NUMERO");
const QString DESCRICAO = QStringLiteral("DESCRICAO");
const QString CODIGOHORARIO = QStringLiteral("CODIGOHORARIO");
const QString DIASEMANA = QStringLiteral("DIASEMANA");

/// A time with nothing typed into its mask ("", "  :  ", "__:__") is an unused time.
QString normalizarHora(const QString& texto) {
    // Returns the trimmed text as soon as any character other than a blank, underscore or colon
    // appears; " 8:30" gives "8:30", while "__:__" and "  :  " give an empty string.
    for (const QChar c : texto)
        if (c != u' ' && c != u'_' && c != u':')
            return texto.trimmed();
    return {};
}

// A day must be 1..7 and each of its twelve times must be empty or a valid time; the first failing
// time's message is returned.
Status validarDia(const DiaFaixa& dia) {
    if (dia.dia < 1 || dia.dia > 7)
        return Status::falha(QStringLiteral("Dia da semana inválido!"));
    for (const QString& hora : dia.horas)
        if (Status s = validarHoraFaixa(hora); !s)
            return s;
    return {};
}

Gravacao falhaDe(const Status& s) {
    return Gravacao::falha(s.erro());
}

Gravacao falhaDaConfirmacao() {
    return Gravacao::falha(QStringLiteral("Não foi possível gravar o registro."));
}

} // namespace

QString descricaoListaBranca() {
    return QStringLiteral("(Lista Branca - Liberados)");
}

QString descricaoListaNegra() {
    return QStringLiteral("(Lista Negra - Bloqueados)");
}

// Excluding 253 and 254 keeps a band number from colliding with the list codes that share
// CODIGOHORARIOACESSO.
bool numeroFaixaValido(int numero) {
    return numero >= 1 && numero <= maiorNumeroFaixa && numero != codigoListaBranca &&
           numero != codigoListaNegra;
}

std::optional<int> proximoNumeroFaixa(const QList<int>& usados) {
    // Scans upward, so gaps are reused: with {1, 2, 4} the result is 3; if 1..252 are taken, 253
    // and 254 are skipped and 255 comes next.
    const QSet<int> tomados(usados.cbegin(), usados.cend());
    for (int n = 1; n <= maiorNumeroFaixa; ++n)
        if (numeroFaixaValido(n) && !tomados.contains(n))
            return n;
    return std::nullopt;
}

std::optional<int> proximoNumeroFaixa(const Banco& banco) {
    const auto linhas = banco.consulta(HORACESS, QStringLiteral("SELECT NUMERO FROM HORACESS"));
    // A failed query also gives nothing, the same answer as when every number is taken.
    if (!linhas)
        return std::nullopt;
    QList<int> usados;
    for (const Registro& r : linhas.valor())
        usados << r.inteiro(NUMERO);
    return proximoNumeroFaixa(usados);
}

QString siglaDiaSemana(int dia) {
    // Indexed by dia - 1, so DIASEMANA 1 is "Seg" and 7 is "Dom".
    static const char* const siglas[7] = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sab", "Dom"};
    return dia >= 1 && dia <= 7 ? QString::fromLatin1(siglas[dia - 1]) : QString();
}

const QStringList& camposHorarioFaixa() {
    // Built once. Index c of DiaFaixa::horas always maps to field c here: 0 ENT1_DE, 1 ENT1_ATE, 2
    // SAI1_DE, up to 11 SAI3_ATE.
    static const QStringList campos = [] {
        QStringList c;
        for (const char* janela : {"ENT1", "SAI1", "ENT2", "SAI2", "ENT3", "SAI3"})
            for (const char* limite : {"_DE", "_ATE"})
                c << QString::fromLatin1(janela) + QString::fromLatin1(limite);
        return c;
    }();
    return campos;
}

Status validarHoraFaixa(const QString& texto) {
    const QString hora = normalizarHora(texto);
    // Normalising first lets an untouched mask pass as empty; anything else must parse with
    // lerHora.
    if (hora.isEmpty() || lerHora(hora))
        return {};
    return Status::falha(mensagemHoraInvalida());
}

Status validarFaixa(const Registro& faixa) {
    // Besides the range, the numeric and integer readings of NUMERO must agree, so a value that is
    // not a whole number is refused.
    if (!numeroFaixaValido(faixa.inteiro(NUMERO)) || faixa.numero(NUMERO) != faixa.inteiro(NUMERO))
        return Status::falha(QStringLiteral("Número de faixa inválido!"));
    return {};
}

Gravacao criarDiasFaixa(Banco& banco, int numero) {
    // Reads the days already present so their rows and times are left alone; only the missing
    // DIASEMANA values get new rows.
    const auto existentes =
        banco.consulta(HORACION, QStringLiteral("SELECT DIASEMANA FROM HORACION WHERE CODIGOHORARIO = :n"),
                       {{QStringLiteral("n"), numero}});
    if (!existentes)
        return Gravacao::falha(existentes.erro());
    QSet<int> dias;
    for (const Registro& r : existentes.valor())
        dias << r.inteiro(DIASEMANA);
    storage::Transacao t(banco);
    for (int dia = 1; dia <= 7; ++dia) {
        if (dias.contains(dia))
            continue;
        Registro linha{
            {CODIGOHORARIO, numero}, {DIASEMANA, dia}, {QStringLiteral("STRSEMANA"), siglaDiaSemana(dia)}};
        for (const QString& campo : camposHorarioFaixa())
            linha.define(campo, QString());
        if (Gravacao g = banco.inserir(HORACION, linha); !g.ok())
            return g;
    }
    // When no day is missing, nothing is inserted and the result is still a success.
    return t.confirmar() ? Gravacao{} : falhaDaConfirmacao();
}

Gravacao incluirFaixa(Banco& banco, const Registro& faixa) {
    // The number is checked before anything is written.
    if (Status s = validarFaixa(faixa); !s)
        return falhaDe(s);
    storage::Transacao t(banco);
    // g is kept and returned on success, so the caller gets the inserted HORACESS row rather than
    // a day row.
    const Gravacao g = banco.inserir(HORACESS, faixa);
    if (!g.ok())
        return g;
    if (Gravacao dias = criarDiasFaixa(banco, faixa.inteiro(NUMERO)); !dias.ok())
        return dias;
    return t.confirmar() ? g : falhaDaConfirmacao();
}

Gravacao alterarFaixa(Banco& banco, const Registro& faixa, const Registro& lido) {
    // The number names the band's days, so it stays as stored; only the other fields change.
    const Registro gravada = banco.ler(HORACESS, faixa.rowid());
    if (gravada.vazio())
        return Gravacao::falha(QStringLiteral("Registro não encontrado."));
    Registro alteracoes;
    for (const QString& campo : faixa.campos())
        if (campo.compare(NUMERO, Qt::CaseInsensitive) != 0)
            alteracoes.define(campo, faixa.valor(campo));
    storage::Transacao t(banco);
    // `lido` is passed only when given, so an empty one takes no part in the edit.
    const Gravacao g = lido.vazio() ? banco.editar(HORACESS, faixa.rowid(), alteracoes)
                                    : banco.editar(HORACESS, faixa.rowid(), alteracoes, lido);
    if (!g.ok())
        return g;
    if (Gravacao dias = criarDiasFaixa(banco, gravada.inteiro(NUMERO)); !dias.ok())
        return dias;
    return t.confirmar() ? g : falhaDaConfirmacao();
}

Gravacao excluirFaixa(Banco& banco, const Registro& faixa) {
    const Registro gravada = banco.ler(HORACESS, faixa.rowid());
    if (gravada.vazio())
        return Gravacao::falha(QStringLiteral("Registro não encontrado."));
    storage::Transacao t(banco);
    // The day rows are deleted by the stored number before the band row goes, inside the same
    // transaction.
    const Gravacao dias =
        banco.executa(HORACION, QStringLiteral("DELETE FROM HORACION WHERE CODIGOHORARIO = :n"),
                      {{QStringLiteral("n"), gravada.inteiro(NUMERO)}});
    if (!dias.ok())
        return dias;
    const Gravacao g = banco.excluir(HORACESS, faixa.rowid());
    if (!g.ok())
        return g;
    return t.confirmar() ? g : falhaDaConfirmacao();
}

Resultado<std::array<DiaFaixa, 7>> lerDiasFaixa(const Banco& banco, int numero) {
    const auto linhas = banco.consulta(
        HORACION, QStringLiteral("SELECT * FROM HORACION WHERE CODIGOHORARIO = :n ORDER BY DIASEMANA"),
        {{QStringLiteral("n"), numero}});
    if (!linhas)
        return Resultado<std::array<DiaFaixa, 7>>::falha(linhas.erro());
    // Days are preset as 1..7 with empty times, so a missing row yields an empty day; rows with a
    // DIASEMANA outside 1..7 are skipped.
    std::array<DiaFaixa, 7> dias;
    for (int i = 0; i < 7; ++i)
        dias[i].dia = i + 1;
    for (const Registro& r : linhas.valor()) {
        const int dia = r.inteiro(DIASEMANA);
        if (dia < 1 || dia > 7)
            continue;
        for (int c = 0; c < 12; ++c)
            dias[dia - 1].horas[c] = normalizarHora(r.texto(camposHorarioFaixa()[c]));
    }
    return dias;
}

Gravacao gravarDiaFaixa(Banco& banco, int numero, const DiaFaixa& dia) {
    if (Status s = validarDia(dia); !s)
        return falhaDe(s);
    // Days belong to a stored band; a band deleted meanwhile must not get its days back.
    const auto faixa =
        banco.consulta(HORACESS, QStringLiteral("SELECT NUMERO FROM HORACESS WHERE NUMERO = :n"),
                       {{QStringLiteral("n"), numero}});
    if (!faixa || faixa.valor().isEmpty())
        return Gravacao::falha(QStringLiteral("Faixa não encontrada."));
    storage::Transacao t(banco);
    // The day rows are ensured first, because the UPDATE below changes nothing when the row is
    // absent.
    if (Gravacao g = criarDiasFaixa(banco, numero); !g.ok())
        return g;
    QStringList atribuicoes;
    QVariantMap parametros{{QStringLiteral("n"), numero}, {QStringLiteral("d"), dia.dia}};
    for (int c = 0; c < 12; ++c) {
        const QString& campo = camposHorarioFaixa()[c];
        // Builds "ENT1_DE = :ENT1_DE, ..." using field names as parameter names; each value is
        // normalised first, so an untouched mask is stored as empty.
        atribuicoes << campo + QStringLiteral(" = :") + campo;
        parametros.insert(campo, normalizarHora(dia.horas[c]));
    }
    const Gravacao g = banco.executa(HORACION,
                                     QStringLiteral("UPDATE HORACION SET %1 WHERE CODIGOHORARIO = :n AND "
                                                    "DIASEMANA = :d")
                                         .arg(atribuicoes.join(QStringLiteral(", "))),
                                     parametros);
    if (!g.ok())
        return g;
    return t.confirmar() ? g : falhaDaConfirmacao();
}

std::optional<int> diaDestinoCopia(int dia, SentidoCopia sentido) {
    // Sunday (7) forward gives 8 and Monday (1) backward gives 0, both refused; a `dia` outside
    // 1..7 also gives nothing.
    const int destino = sentido == SentidoCopia::ProximoDia ? dia + 1 : dia - 1;
    if (dia < 1 || dia > 7 || destino < 1 || destino > 7)
        return std::nullopt;
    return destino;
}

Gravacao copiarDiaFaixa(Banco& banco, int numero, const DiaFaixa& atual, SentidoCopia sentido) {
    storage::Transacao t(banco);
    // The current day is saved first; the copy to the neighbouring day is written only when
    // diaDestinoCopia finds one.
    Gravacao g = gravarDiaFaixa(banco, numero, atual);
    if (!g.ok())
        return g;
    if (const auto destino = diaDestinoCopia(atual.dia, sentido)) {
        DiaFaixa copia = atual;
        copia.dia = *destino;
        g = gravarDiaFaixa(banco, numero, copia);
        if (!g.ok())
            return g;
    }
    return t.confirmar() ? g : falhaDaConfirmacao();
}

Gravacao apagarDiaFaixa(Banco& banco, int numero, int dia) {
    // A default DiaFaixa has twelve empty times, so saving it clears the day.
    DiaFaixa vazio;
    vazio.dia = dia;
    return gravarDiaFaixa(banco, numero, vazio);
}

std::optional<AcessoFuncionario> acessoPara(TipoAssociacao tipo, const Registro& faixa) {
    switch (tipo) {
    case TipoAssociacao::ListaNegra:
        return AcessoFuncionario{codigoListaNegra, descricaoListaNegra()};
    case TipoAssociacao::ListaBranca:
        return AcessoFuncionario{codigoListaBranca, descricaoListaBranca()};
    case TipoAssociacao::Faixa:
        break;
    }
    // For a band, an empty row or an invalid number yields nothing; otherwise the code is NUMERO
    // and the description is DESCRICAO.
    if (faixa.vazio() || !validarFaixa(faixa))
        return std::nullopt;
    return AcessoFuncionario{faixa.inteiro(NUMERO), faixa.texto(DESCRICAO)};
}

Gravacao associarAcesso(Banco& banco, qint64 rowidFuncionario, const AcessoFuncionario& acesso) {
    // The employee row is read first, so a missing row fails with "Registro não encontrado."
    // before any edit.
    if (banco.ler(QStringLiteral("ARQUIVO"), rowidFuncionario).vazio())
        return Gravacao::falha(QStringLiteral("Registro não encontrado."));
    return banco.editar(QStringLiteral("ARQUIVO"), rowidFuncionario,
                        {{QStringLiteral("CODIGOHORARIOACESSO"), acesso.codigo},
                         {QStringLiteral("DESCRICAOACESSO"), acesso.descricao}});
}

} // namespace cronvel::clocks
