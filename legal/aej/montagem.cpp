/*
 * Turns the company's tables into the content of a journey file. It reads the clock register, the
 * period's original marks, working marks and treatment trail, and the employee register. For each
 * employee it keeps, it numbers a link and splits the marks into journeys, carrying a night
 * journey's next-day marks back to its own day. Each mark is then classified as original, inserted
 * or disregarded, and the hour computation runs to derive DSR, absences and hour-bank movements.
 * Schedules are collected as they are first used, and only clocks that some mark references are
 * listed.
 */
#include "legal/aej/montagem.h"

#include "calc/carregador.h"
#include "calc/motorhoras.h"
#include "core/relogios.h"
#include "hourbank/apuracao.h"
#include "hourbank/livro.h"
#include "legal/digitos.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace cronvel::aej {

using storage::Banco;
using storage::Registro;

namespace {

const QString RELOGIOS = QStringLiteral("RELOGIOS");
constexpr int umDia = 24 * 60;
const QString PROGRAMA = QStringLiteral("PROGRAMA");

// Reads only the first five characters, "hh:mm". It returns -1 for shorter text, a missing colon,
// non-numeric parts or an hour or minute out of range. For example, "07:45" gives 465 and "24:00"
// gives -1.
int minutosDe(const QString& hora) {
    if (hora.size() < 5 || hora.at(2) != u':')
        return -1;
    bool okH = false, okM = false;
    const int h = hora.left(2).toInt(&okH);
    const int m = hora.mid(3, 2).toInt(&okM);
    if (!okH || !okM || h < 0 || h > 23 || m < 0 || m > 59)
        return -1;
    return h * 60 + m;
}

/// The register's clocks: the certified ones by identification, ours by origin; ids of the file by code.
struct Relogios {
    // Only rows with an empty ORIGEM and a non-empty identification land here. A row with ORIGEM
    // goes to porOrigem even when it also has an identification.
    QHash<QString, int> porIdentificacao; ///< certified clocks (rows without ORIGEM)
    QHash<QString, int> porOrigem;
    QMap<int, RepAej> reps; ///< every clock, by its id in the file
    // An error text for each clock id whose TIPO is not REP-C, REP-A or REP-P. montarAej fails
    // with it only when some mark uses that clock.
    QHash<int, QString> problemas;
};

Resultado<Relogios> lerRelogios(const Banco& banco) {
    const auto linhas = banco.consulta(RELOGIOS, QStringLiteral("SELECT * FROM RELOGIOS ORDER BY CODIGO"));
    if (!linhas)
        return Resultado<Relogios>::falha(linhas.erro());
    Relogios r;
    for (const Registro& l : linhas.valor()) {
        const QString codigo = l.texto(QStringLiteral("CODIGO"));
        // A non-numeric, zero or negative CODIGO gives no usable id, so the row is skipped and no
        // mark can resolve to it.
        const int id = codigo.toInt();
        if (id <= 0)
            continue;
        const QString tipo = l.texto(QStringLiteral("TIPO"));
        // An unrecognised TIPO keeps the RepC default and is still inserted into `reps`, but its
        // problem is recorded.
        RepAej rep{id, TipoRepAej::RepC, l.texto(QStringLiteral("IDENTIFICACAO")).trimmed()};
        if (tipo == QLatin1String("REP-A"))
            rep.tipo = TipoRepAej::RepA;
        else if (tipo == QLatin1String("REP-P"))
            rep.tipo = TipoRepAej::RepP;
        else if (tipo != QLatin1String("REP-C"))
            r.problemas.insert(
                id, QStringLiteral("O relógio %1 (%2) é do tipo \"%3\": o AEJ só aceita REP-C, REP-A "
                                   "ou REP-P. Corrija-o em Cadastro > Relógios.")
                        .arg(codigo, l.texto(QStringLiteral("DESCRICAO")), tipo));
        r.reps.insert(id, rep);
        if (const QString origem = l.texto(QStringLiteral("ORIGEM")); !origem.isEmpty())
            r.porOrigem.insert(origem, id);
        else if (!rep.numero.isEmpty())
            r.porIdentificacao.insert(rep.numero, id);
    }
    return r;
}

/// The clock of an original mark: the certified clock its identification names, else the row of its origin.
int relogioDe(const Relogios& r, const QString& origem, const QString& identificacao) {
    if (!identificacao.isEmpty())
        if (const auto it = r.porIdentificacao.constFind(identificacao); it != r.porIdentificacao.constEnd())
            return *it;
    return r.porOrigem.value(origem, 0);
}

/// An employee's day as the tables hold it.
struct Dia {
    // Minutes may repeat here. acrescentarMarcas keeps the first clock id seen for each minute.
    QList<QPair<int, int>> originais; ///< minute, clock id
    QList<int> atuais;                ///< PONTOS
};

/// What the trail says of a day: the reason each time came in with (and whether it was pre-assigned), and
/// the reason each time left with; the latest row wins.
struct Trilha {
    // Keyed by the DEPOIS minute and by the ANTES minute. The trail query orders rows by DATAHORA
    // and rowid, so a later insert overwrites an earlier one and the latest row wins.
    QHash<int, QPair<QString, bool>> entrou;
    QHash<int, QString> saiu;
};

// Gives text such as "0123|2024-05-06", pairing an employee number with an ISO date.
QString chave(const QString& matricula, const QDate& dia) {
    return matricula + QLatin1Char('|') + dia.toString(Qt::ISODate);
}

/// The period's marks of every employee: originals and working set by number and date, and the trail.
struct Marcas {
    // A QMap, so each employee's dates iterate in ascending order. montarAej relies on this to
    // process a day before the next one that `corte` trims.
    QHash<QString, QMap<QDate, Dia>> dias;
    QHash<QString, Trilha> trilha;
};

Resultado<Marcas> lerMarcas(const Banco& banco, const Relogios& relogios, const QDate& inicio,
                            const QDate& fim) {
    using R = Resultado<Marcas>;
    const QVariantMap periodo{{QStringLiteral("inicio"), inicio}, {QStringLiteral("fim"), fim}};
    Marcas m;
    const auto originais = banco.consulta(
        QStringLiteral("ORIGINAIS"),
        QStringLiteral(
            "SELECT MATRICULA, DIA, HORABATIDA, ORIGEM, RELOGIO FROM ORIGINAIS WHERE DIA BETWEEN :inicio "
            "AND :fim"),
        periodo);
    if (!originais)
        return R::falha(originais.erro());
    for (const Registro& r : originais.valor()) {
        const int minuto = minutosDe(r.texto(QStringLiteral("HORABATIDA")));
        if (minuto < 0)
            continue;
        const int rep =
            relogioDe(relogios, r.texto(QStringLiteral("ORIGEM")), r.texto(QStringLiteral("RELOGIO")));
        // Each original mark is filed under its employee number and date. An unreadable HORABATIDA
        // is skipped, and the clock id may be 0 when neither identification nor origin matches.
        m.dias[r.texto(QStringLiteral("MATRICULA"))][r.data(QStringLiteral("DIA"))].originais.append(
            {minuto, rep});
    }
    const auto pontos = banco.consulta(
        QStringLiteral("PONTOS"),
        QStringLiteral("SELECT MATRICULA, DIA, HORABATIDA FROM PONTOS WHERE DIA BETWEEN :inicio AND :fim"),
        periodo);
    if (!pontos)
        return R::falha(pontos.erro());
    for (const Registro& r : pontos.valor()) {
        const int minuto = minutosDe(r.texto(QStringLiteral("HORABATIDA")));
        if (minuto >= 0)
            m.dias[r.texto(QStringLiteral("MATRICULA"))][r.data(QStringLiteral("DIA"))].atuais.append(minuto);
    }
    const auto trilha = banco.consulta(
        QStringLiteral("TRATAMENTOS"),
        QStringLiteral(
            "SELECT MATRICULA, DIA, ANTES, DEPOIS, TIPO, MOTIVO FROM TRATAMENTOS WHERE DIA BETWEEN :inicio "
            "AND :fim AND TIPO IN ('I', 'D', 'A', 'P') ORDER BY DATAHORA, rowid"),
        periodo);
    if (!trilha)
        return R::falha(trilha.erro());
    for (const Registro& r : trilha.valor()) {
        Trilha& t = m.trilha[chave(r.texto(QStringLiteral("MATRICULA")), r.data(QStringLiteral("DIA")))];
        const QString motivo = r.texto(QStringLiteral("MOTIVO")).trimmed();
        const bool preassinalada = r.texto(QStringLiteral("TIPO")) == QLatin1String("P");
        // A row with a readable DEPOIS says that time came in, and one with a readable ANTES says
        // it left. An alteration with both records each side under the same reason.
        if (const int depois = minutosDe(r.texto(QStringLiteral("DEPOIS"))); depois >= 0)
            t.entrou.insert(depois, {motivo, preassinalada});
        if (const int antes = minutosDe(r.texto(QStringLiteral("ANTES"))); antes >= 0)
            t.saiu.insert(antes, motivo);
    }
    return m;
}

/// The contractual schedules of the file, by code, in the order they were first used.
class Horarios {
public:
    /// The code of the schedule `dia` plans; for a day off, the schedule of the nearest working day of
    /// the same employee (the contract a mark on a day off is measured against).
    Resultado<QString> codigoDoDia(const calc::ResolvedorHorario& resolvedor,
                                   const calc::Parametros& parametros, const QString& horario,
                                   const QDate& data) {
        // Tries distance 0 once, then for each distance up to 7 tries the earlier day before the
        // later one, so at most 15 dates are resolved. For example, a Sunday off whose Saturday is
        // a working day is found at distance 1 with sign -1.
        for (int distancia = 0; distancia <= 7; ++distancia) {
            for (const int sinal : {-1, 1}) {
                const auto dia = resolvedor.resolver(data.addDays(sinal * distancia));
                if (!dia)
                    return Resultado<QString>::falha(dia.erro());
                if (dia->trabalho)
                    return registrar(horario, dia.valor(), parametros);
                // Avoids resolving the same date a second time with sign +1.
                if (distancia == 0)
                    break;
            }
        }
        return Resultado<QString>::falha(
            QStringLiteral(
                "O horário de trabalho %1 não tem nenhum dia de trabalho: o AEJ precisa do horário "
                "contratual de cada dia com marcações.")
                .arg(horario));
    }
    QList<HorarioAej> lista() const { return m_lista; }

private:
    // Builds the code from the schedule name plus "-hhmmhhmm" for each valid pair among the first
    // two, cut to 30 characters. For example, "01" with 08:00–12:00 and 13:00–17:00 gives
    // "01-08001200-13001700". Only the first registration of a code enters the list, which fixes
    // the list's order.
    QString registrar(const QString& horario, const calc::DaySchedule& dia,
                      const calc::Parametros& parametros) {
        HorarioAej h;
        h.duracao = calc::jornadaPrevista(dia, parametros);
        QString digitos;
        for (int par = 0; par < 2; ++par) {
            const QString entrada = dia.marcas[2 * par];
            const QString saida = dia.marcas[2 * par + 1];
            // A pair whose entry or exit does not parse is left out of both the pair list and the
            // code.
            if (minutosDe(entrada) < 0 || minutosDe(saida) < 0)
                continue;
            h.pares.append({QString(entrada).remove(u':'), QString(saida).remove(u':')});
            digitos += QLatin1Char('-') + h.pares.last().first + h.pares.last().second;
        }
        h.codigo = (horario + digitos).left(30);
        if (!m_codigos.contains(h.codigo)) {
            m_codigos.insert(h.codigo);
            m_lista.append(h);
        }
        return h.codigo;
    }
    QSet<QString> m_codigos;
    QList<HorarioAej> m_lista;
};

/// One employee as the file needs it.
struct Empregado {
    QString matricula;
    QString nome;
    QString cpf;
    QString horario;
    QString parametro;
};

// The working marks are sorted and deduplicated, then alternate entry and exit. A working minute
// that matches an original is marked Original with its clock. Any other working minute is inserted
// or pre-assigned, with its reason taken from the trail. Originals missing from the working set
// become disregarded marks, with reasons from `saiu`. Minutes of 1440 or more are moved to the
// following date.
void acrescentarMarcas(QList<MarcacaoAej>& saida, int vinculo, const QDate& data, const Dia& dia,
                       const Trilha& trilha, const QString& horario) {
    QList<int> atuais = dia.atuais;
    std::sort(atuais.begin(), atuais.end());
    atuais.erase(std::unique(atuais.begin(), atuais.end()), atuais.end());
    QHash<int, int> relogioDoOriginal; // the same minute twice is one mark
    for (const auto& [minuto, rep] : dia.originais)
        if (!relogioDoOriginal.contains(minuto))
            relogioDoOriginal.insert(minuto, rep);

    QList<MarcacaoAej> doDia;
    for (int i = 0; i < atuais.size(); ++i) {
        MarcacaoAej m;
        m.vinculo = vinculo;
        m.dia = data;
        m.minuto = atuais[i];
        // Even positions are entries and odd ones exits, and `sequencia` is the pair. For example,
        // i=2 gives an entry of pair 2.
        m.tipo = i % 2 == 0 ? MarcacaoAej::Tipo::Entrada : MarcacaoAej::Tipo::Saida;
        m.sequencia = i / 2 + 1;
        if (const auto original = relogioDoOriginal.constFind(m.minuto);
            original != relogioDoOriginal.constEnd()) {
            m.fonte = MarcacaoAej::Fonte::Original;
            m.rep = *original;
        } else {
            // A minute with no trail row gives an empty reason and false, so the mark is Incluida
            // with motivoNaoRegistrado().
            const auto entrou = trilha.entrou.value(m.minuto);
            m.fonte = entrou.second ? MarcacaoAej::Fonte::Preassinalada : MarcacaoAej::Fonte::Incluida;
            m.motivo = entrou.first.isEmpty() ? motivoNaoRegistrado() : entrou.first;
        }
        // Only the day's first valid mark carries the schedule code; disregarded marks never do.
        if (i == 0)
            m.horario = horario;
        doDia.append(m);
    }
    for (auto it = relogioDoOriginal.cbegin(); it != relogioDoOriginal.cend(); ++it) {
        if (std::binary_search(atuais.cbegin(), atuais.cend(), it.key()))
            continue;
        MarcacaoAej m;
        m.vinculo = vinculo;
        m.dia = data;
        m.minuto = it.key();
        m.rep = it.value();
        m.tipo = MarcacaoAej::Tipo::Desconsiderada;
        m.fonte = MarcacaoAej::Fonte::Original;
        // The pair is derived from how many working marks precede it. For example, with working
        // marks 480, 720, 780 and 1020 and a discarded 700, one precedes it, so the pair is 1.
        const auto antes = std::lower_bound(atuais.cbegin(), atuais.cend(), m.minuto) - atuais.cbegin();
        m.sequencia = static_cast<int>(antes / 2 + 1);
        const QString motivo = trilha.saiu.value(m.minuto);
        m.motivo = motivo.isEmpty() ? motivoNaoRegistrado() : motivo;
        doDia.append(m);
    }
    // Time order; a disregarded mark after the valid one of the same minute.
    std::stable_sort(doDia.begin(), doDia.end(), [](const MarcacaoAej& a, const MarcacaoAej& b) {
        const bool da = a.tipo == MarcacaoAej::Tipo::Desconsiderada;
        const bool db = b.tipo == MarcacaoAej::Tipo::Desconsiderada;
        return a.minuto != b.minuto ? a.minuto < b.minuto : (!da && db);
    });
    // A night journey's minutes run past midnight: they are the next day's wall-clock times.
    for (MarcacaoAej& m : doDia) {
        if (m.minuto >= umDia) {
            // For example, minute 1530 becomes 90 (01:30) on the next date. This runs after
            // sorting, so the journey's order across midnight is kept.
            m.dia = m.dia.addDays(m.minuto / umDia);
            m.minuto %= umDia;
        }
    }
    saida.append(doDia);
}

} // namespace

// Takes the first PROGRAMA row. A failed query or an empty table leaves every field empty except
// the defaults for name and version; the other fields may stay empty.
ProgramaAej lerPrograma(const Banco& programa) {
    ProgramaAej p;
    const auto linhas = programa.consulta(PROGRAMA, QStringLiteral("SELECT * FROM PROGRAMA"));
    if (linhas && !linhas->isEmpty()) {
        const Registro& r = linhas->first();
        p.nome = r.texto(QStringLiteral("NOME"));
        p.versao = r.texto(QStringLiteral("VERSAO"));
        p.documento = r.texto(QStringLiteral("DOCUMENTO"));
        p.razao = r.texto(QStringLiteral("RAZAO"));
        p.email = r.texto(QStringLiteral("EMAIL"));
    }
    if (p.nome.trimmed().isEmpty())
        p.nome = QStringLiteral("Cronvel");
    if (p.versao.trimmed().isEmpty())
        p.versao = QStringLiteral(CRONVEL_VERSAO);
    return p;
}

// Keeps a single row: it edits the first existing row, or inserts one when the table is empty. The
// document is stored as digits only, and a failure returns before confirmar.
Status gravarPrograma(Banco& programa, const ProgramaAej& dados) {
    const Registro r{{QStringLiteral("NOME"), dados.nome.trimmed()},
                     {QStringLiteral("VERSAO"), dados.versao.trimmed()},
                     {QStringLiteral("DOCUMENTO"), somenteDigitos(dados.documento)},
                     {QStringLiteral("RAZAO"), dados.razao.trimmed()},
                     {QStringLiteral("EMAIL"), dados.email.trimmed()}};
    storage::Transacao transacao(programa);
    const auto linhas = programa.consulta(PROGRAMA, QStringLiteral("SELECT rowid FROM PROGRAMA"));
    if (!linhas)
        return Status::falha(linhas.erro());
    const storage::Gravacao g = linhas->isEmpty() ? programa.inserir(PROGRAMA, r)
                                                  : programa.editar(PROGRAMA, linhas->first().rowid(), r);
    if (!g.ok())
        return Status::falha(g.mensagem.isEmpty() ? g.campo : g.mensagem);
    if (!transacao.confirmar())
        return Status::falha(transacao.erro());
    return {};
}

QString descricaoDaOrigem(const QString& origem) {
    static const QHash<QString, QString> nomes{
        {QStringLiteral("dalvex"), QStringLiteral("Relógio Dalvex")},
        {QStringLiteral("zumbel"), QStringLiteral("Relógio Zumbel")},
        {QStringLiteral("tmd"), QStringLiteral("Arquivo TMD")},
        {QStringLiteral("cartao"), QStringLiteral("Relógio de cartão Vorlen")},
        {QStringLiteral("direta"), QStringLiteral("Cartucho lido diretamente")},
        {QStringLiteral("recuperacao"), QStringLiteral("Arquivos recuperados")},
        {QStringLiteral("anterior"), QStringLiteral("Marcações anteriores")},
        {QStringLiteral("afd"), QStringLiteral("AFD de relógio não cadastrado")},
    };
    // An unknown origin becomes "Origem " plus its text. Every result is cut to 30 characters.
    return nomes.value(origem, QStringLiteral("Origem ") + origem).left(30);
}

// For each distinct origin of the period that relogioDe cannot resolve, inserts one REP-A row
// carrying identificacaoSemAcordo() and ORIGEM, so later lookups find it by origin. Origins are
// sorted so new codes follow their alphabetical order, and all inserts share one transaction.
Status garantirRelogiosProprios(Banco& empresa, const QDate& inicio, const QDate& fim) {
    const auto relogios = lerRelogios(empresa);
    if (!relogios)
        return Status::falha(relogios.erro());
    const auto origens = empresa.consulta(
        QStringLiteral("ORIGINAIS"),
        QStringLiteral("SELECT DISTINCT ORIGEM, RELOGIO FROM ORIGINAIS WHERE DIA BETWEEN :inicio AND :fim"),
        {{QStringLiteral("inicio"), inicio}, {QStringLiteral("fim"), fim}});
    if (!origens)
        return Status::falha(origens.erro());
    QStringList faltam;
    for (const Registro& r : origens.valor()) {
        const QString origem = r.texto(QStringLiteral("ORIGEM"));
        // Checked per (ORIGEM, RELOGIO) pair, so an origin gets a row if any of its
        // identifications matches no certified clock. `faltam` holds each origin once.
        if (relogioDe(relogios.valor(), origem, r.texto(QStringLiteral("RELOGIO"))) == 0 &&
            !faltam.contains(origem))
            faltam << origem;
    }
    if (faltam.isEmpty())
        return {};
    std::sort(faltam.begin(), faltam.end());
    storage::Transacao transacao(empresa);
    for (const QString& origem : faltam) {
        Registro novo;
        prepararNovoRelogio(novo, empresa);
        // An empty CODIGO after prepararNovoRelogio means the register has no free code left.
        if (novo.texto(QStringLiteral("CODIGO")).isEmpty())
            return Status::falha(QStringLiteral("O cadastro de relógios não tem mais códigos livres."));
        novo.define(QStringLiteral("DESCRICAO"), descricaoDaOrigem(origem));
        novo.define(QStringLiteral("TIPO"), QStringLiteral("REP-A"));
        novo.define(QStringLiteral("IDENTIFICACAO"), identificacaoSemAcordo());
        novo.define(QStringLiteral("ORIGEM"), origem);
        if (const storage::Gravacao g = empresa.inserir(RELOGIOS, novo); !g.ok())
            return Status::falha(g.mensagem.isEmpty() ? g.campo : g.mensagem);
    }
    if (!transacao.confirmar())
        return Status::falha(transacao.erro());
    return {};
}

Resultado<ArquivoAej> montarAej(const Banco& banco, const Empresa& empresa, const ProgramaAej& programa,
                                const QDate& inicio, const QDate& fim, AvisosAej* avisos) {
    using R = Resultado<ArquivoAej>;
    ArquivoAej a;
    a.empregador = {somenteDigitos(empresa.cgc), somenteDigitos(empresa.caepf), somenteDigitos(empresa.cno),
                    empresa.razao.trimmed()};
    a.inicio = inicio;
    a.fim = fim;
    // Besides being written, this time stops absences from being reported for later days.
    a.geracao = QDateTime::currentDateTime();
    a.programa = programa;

    const auto relogios = lerRelogios(banco);
    if (!relogios)
        return R::falha(relogios.erro());
    const auto marcas = lerMarcas(banco, relogios.valor(), inicio, fim);
    if (!marcas)
        return R::falha(marcas.erro());

    const auto linhas = banco.consulta(
        QStringLiteral("ARQUIVO"),
        QStringLiteral("SELECT DES_DOCTO, NOM_USER, PISCPF, FAIXAHORARIO, PARAMETRO, DEMISSAO FROM ARQUIVO "
                       "ORDER BY DES_DOCTO"));
    if (!linhas)
        return R::falha(linhas.erro());
    QList<Empregado> empregados;
    QSet<QString> cadastrados;
    for (const Registro& r : linhas.valor()) {
        const Empregado e{r.texto(QStringLiteral("DES_DOCTO")), r.texto(QStringLiteral("NOM_USER")),
                          somenteDigitos(r.texto(QStringLiteral("PISCPF"))),
                          r.texto(QStringLiteral("FAIXAHORARIO")), r.texto(QStringLiteral("PARAMETRO"))};
        cadastrados.insert(e.matricula);
        const QDate demissao = r.data(QStringLiteral("DEMISSAO"));
        // An employee dismissed before the period who has no marks in it is left out of the file.
        // The number still counts as registered for the warning below.
        if (demissao.isValid() && demissao < inicio && !marcas->dias.contains(e.matricula))
            continue;
        empregados.append(e);
    }
    // Counts working marks of numbers missing from the employee register. Those numbers are never
    // iterated below, so their marks stay out of the file.
    if (avisos) {
        *avisos = {};
        for (auto it = marcas->dias.cbegin(); it != marcas->dias.cend(); ++it)
            if (!cadastrados.contains(it.key()))
                for (const Dia& d : it.value())
                    avisos->marcacoesSemCadastro += static_cast<int>(d.atuais.size());
    }

    // The hour bank's movements of the period, by employee.
    QHash<QString, QList<hourbank::MovimentoDia>> banco_;
    {
        const auto movimentos = banco.consulta(
            QStringLiteral("DIABANCO"),
            QStringLiteral(
                "SELECT rowid, * FROM DIABANCO WHERE DATA BETWEEN :inicio AND :fim ORDER BY MATRICULA, DATA"),
            {{QStringLiteral("inicio"), inicio}, {QStringLiteral("fim"), fim}});
        if (!movimentos)
            return R::falha(movimentos.erro());
        for (const Registro& r : movimentos.valor())
            banco_[r.texto(QStringLiteral("MATRICULA"))].append(hourbank::movimentoDaLinha(r));
    }

    calc::CarregadorCalculo carregador(const_cast<Banco&>(banco));
    calc::MotorHoras motor;
    Horarios horarios;
    QSet<int> repsUsados;
    // Every kept employee gets the next link id, including those with no schedule and no marks.
    int vinculo = 0;
    for (const Empregado& e : empregados) {
        ++vinculo;
        // Checked for every kept employee, even one with no marks in the period.
        if (!cpfValido(e.cpf))
            return R::falha(
                QStringLiteral("O funcionário %1 (%2) não tem um CPF válido no cadastro: o AEJ identifica "
                               "cada empregado pelo CPF.")
                    .arg(e.matricula, e.nome));
        a.vinculos.append({vinculo, e.cpf, e.nome, e.matricula});
        const QMap<QDate, Dia> dias = marcas->dias.value(e.matricula);
        const QList<hourbank::MovimentoDia> movimentos = banco_.value(e.matricula);
        const bool temHorario = !e.horario.trimmed().isEmpty();
        if (!temHorario && !dias.isEmpty())
            return R::falha(
                QStringLiteral("O funcionário %1 (%2) não tem horário de trabalho: o AEJ informa o horário "
                               "contratual de cada dia com marcações.")
                    .arg(e.matricula, e.nome));
        // An employee without a schedule reaches here only with no marks: such an employee gets a
        // link but no marks, absences or bank records.
        if (!temHorario)
            continue;

        auto entrada = carregador.carregar({e.matricula, e.nome, e.horario, e.parametro}, inicio, fim,
                                           calc::todosOsDias());
        if (!entrada)
            return R::falha(
                QStringLiteral("Funcionário %1 (%2): %3").arg(e.matricula, e.nome, entrada.erro()));
        calc::EntradaCalculo& ec = entrada.valor();

        // Each day's journey: its marks and, when its schedule runs past midnight, the next day's marks up
        // to the schedule's end (and QTD_HORAS_FIM), as the computation takes them. `corte` keeps, per
        // date, the last minute a journey of the day before took.
        QHash<QDate, int> corte;
        for (auto it = dias.cbegin(); it != dias.cend(); ++it) {
            const QDate data = it.key();
            // -1 when no journey of the previous date took marks from this date, so all of its
            // minutes are kept.
            const int tomado = corte.value(data, -1);
            Dia jornada;
            for (int m : it->atuais)
                if (m > tomado)
                    jornada.atuais.append(m);
            for (const auto& o : it->originais)
                if (o.first > tomado)
                    jornada.originais.append(o);
            if (jornada.atuais.isEmpty() && jornada.originais.isEmpty())
                continue;
            Trilha trilha = marcas->trilha.value(chave(e.matricula, data));
            QString codigo;
            // A day with only originals (all disregarded) gets no schedule code and no extension
            // into the next day.
            if (!jornada.atuais.isEmpty()) {
                auto c = horarios.codigoDoDia(*ec.horarios, ec.parametros, e.horario, data);
                if (!c)
                    return R::falha(c.erro());
                codigo = c.valor();
                const auto agenda = ec.horarios->resolver(data);
                if (!agenda)
                    return R::falha(agenda.erro());
                const auto& mm = agenda->minutosMarca;
                // The journey ends at the second pair's exit when both of its times are set, else
                // at the first pair's exit, plus the horasFim tolerance. For example, exit 1380
                // plus 120 gives 1500, which is at least 1440, so limite is 60 and the next day's
                // marks up to 01:00 join this journey.
                const int fimJornada = (mm[2] >= 0 && mm[3] >= 0 ? mm[3] : mm[1]) + ec.parametros.horasFim;
                const auto seguinte = dias.constFind(data.addDays(1));
                if (agenda->trabalho && (agenda->periodos.atravessaMeiaNoite || fimJornada >= umDia) &&
                    seguinte != dias.cend()) {
                    const int limite = fimJornada % umDia;
                    // Next-day minutes are shifted by a whole day so they sort after this day's
                    // marks.
                    for (int m : seguinte->atuais)
                        if (m <= limite)
                            jornada.atuais.append(m + umDia);
                    for (const auto& o : seguinte->originais)
                        if (o.first <= limite)
                            jornada.originais.append({o.first + umDia, o.second});
                    // The next day's trail is shifted the same way so its reasons match the
                    // shifted minutes.
                    const Trilha depois = marcas->trilha.value(chave(e.matricula, seguinte.key()));
                    for (auto t = depois.entrou.cbegin(); t != depois.entrou.cend(); ++t)
                        trilha.entrou.insert(t.key() + umDia, t.value());
                    for (auto t = depois.saiu.cbegin(); t != depois.saiu.cend(); ++t)
                        trilha.saiu.insert(t.key() + umDia, t.value());
                    // Makes the next date's iteration skip minutes up to `limite`, so those marks
                    // are written only once.
                    corte.insert(seguinte.key(), limite);
                }
            }
            acrescentarMarcas(a.marcacoes, vinculo, data, jornada, trilha, codigo);
        }

        // A day off taken from the bank excuses its date, as in the report runs.
        for (const hourbank::MovimentoDia& m : movimentos)
            if (m.folga > 0 && !ec.observacoes.contains(m.data))
                ec.observacoes.insert(m.data, calc::Observacao{hourbank::notaFolga(), true, 0});
        const auto resultado = motor.calcular(ec);
        if (!resultado)
            return R::falha(
                QStringLiteral("Funcionário %1 (%2): %3").arg(e.matricula, e.nome, resultado.erro()));

        // A QMap by date, so each link's absences come out in date order. Within a date, DSR and
        // Falta come before bank entries.
        QMap<QDate, QList<AusenciaAej>> ausencias;
        for (const calc::DayResult& d : resultado->dias) {
            // Stops at the first result after the generation date. Later days are never reported,
            // since the computation ran to `fim`.
            if (d.data > a.geracao.date())
                break; // days still to come are no absence yet
            if (d.dsr > 0)
                ausencias[d.data].append({vinculo, AusenciaAej::Tipo::Dsr, d.data});
            // Requires both the "Falta" text and positive missing minutes.
            if (d.ponto == QLatin1String("Falta") && d.falta > 0)
                ausencias[d.data].append({vinculo, AusenciaAej::Tipo::Falta, d.data});
        }
        for (const hourbank::MovimentoDia& m : movimentos) {
            // Inclusion is credit plus a positive adjustment. Compensation is uncovered debit plus
            // a negative adjustment plus the day off. For example, credit 30, adjustment -15,
            // uncovered debit 60 and no day off give inclusion 30 and compensation 75, which are
            // written as two records.
            const int inclusao = m.credito + std::max(0, m.ajuste);
            const int compensacao = m.debitoDescoberto() + std::max(0, -m.ajuste) + m.folga;
            if (m.folga > 0)
                ausencias[m.data].append({vinculo, AusenciaAej::Tipo::FolgaCompensatoria, m.data});
            if (inclusao > 0)
                ausencias[m.data].append({vinculo, AusenciaAej::Tipo::BancoHoras, m.data, inclusao,
                                          AusenciaAej::Movimento::Inclusao});
            if (compensacao > 0)
                ausencias[m.data].append({vinculo, AusenciaAej::Tipo::BancoHoras, m.data, compensacao,
                                          AusenciaAej::Movimento::Compensacao});
        }
        for (const auto& doDia : std::as_const(ausencias))
            a.ausencias.append(doDia);
    }

    // Only clocks some mark references are written. Because `reps` is a QMap, records 02 come out
    // in id order.
    for (const MarcacaoAej& m : std::as_const(a.marcacoes))
        if (m.rep)
            repsUsados.insert(m.rep);
    for (auto it = relogios->reps.cbegin(); it != relogios->reps.cend(); ++it) {
        if (!repsUsados.contains(it.key()))
            continue;
        // A clock with a bad type fails the assembly only here, when a mark uses it.
        if (const QString problema = relogios->problemas.value(it.key()); !problema.isEmpty())
            return R::falha(problema);
        a.reps.append(it.value());
    }
    // Schedules come out in the order their codes were first used.
    a.horarios = horarios.lista();
    return a;
}

} // namespace cronvel::aej
