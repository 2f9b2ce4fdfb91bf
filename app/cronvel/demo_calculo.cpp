/*
 * Sets up what the computation needs for the demonstration: three work schedules, one parameter
 * set and the mirror options. It also gives active employees that lack a schedule or a parameter
 * set the demonstration ones. Each row is inserted only when its code is missing (for the mirror,
 * when the table is empty), so reruns keep what is there. demoCalculo does all of it in one
 * transaction and stops at the first failure without confirming.
 */
#include "demo.h"

#include "calc/horarios.h"
#include "calc/parametros.h"

namespace cronvel::app {

namespace {

using calc::campoFlagDia;
using calc::campoMarcaDia;
using storage::Banco;
using storage::Registro;

// A schedule to create: the days it works, four marks for them and, when sabado[0] is not null,
// Saturday's own four marks.
struct HorarioDemo {
    const char* codigo;
    const char* descricao;
    std::initializer_list<int> dias;
    const char* marcas[4];
    const char* sabado[4]; ///< Saturday's own marks, when it differs
};

Registro linhaDoHorario(const HorarioDemo& d) {
    // Starts from the default schedule row, sets the displayed marks INI1..FIM2, clears the flag
    // of all 8 day indices, then sets the flag and marks only for the listed days.
    Registro r = calc::horarioPadrao(QString::fromLatin1(d.codigo));
    r.define(QStringLiteral("DESCRICAO"), QString::fromUtf8(d.descricao));
    const char* const exibicao[4] = {"INI1", "FIM1", "INI2", "FIM2"};
    for (int i = 0; i < 4; ++i)
        r.define(QString::fromLatin1(exibicao[i]), QString::fromLatin1(d.marcas[i]));
    for (int dia = 0; dia < 8; ++dia)
        r.define(campoFlagDia(dia), false);
    for (int dia : d.dias) {
        r.define(campoFlagDia(dia), true);
        // Schedule 002 thus works Saturday 08:00-12:00 with empty afternoon marks, while its
        // weekdays take the general marks.
        const bool sabadoProprio = dia == calc::Sabado && d.sabado[0] != nullptr;
        for (int i = 0; i < 4; ++i)
            r.define(campoMarcaDia(dia, i), QString::fromLatin1(sabadoProprio ? d.sabado[i] : d.marcas[i]));
    }
    return r;
}

Registro parametrosDemo() {
    Registro r = calc::parametrosPadrao(QStringLiteral("001"));
    r.define(QStringLiteral("DESCRICAO"), QStringLiteral("PADRÃO CLT"));
    const char* const larguras[3] = {"02:00", "02:00", "99:00"};
    const char* const rotulos[3] = {"50", "75", "100"};
    const QStringList extra = calc::camposPorTipoEFaixa(QStringLiteral("EXTRATIPO%1F%2"));
    const QStringList noturna = calc::camposPorTipoEFaixa(QStringLiteral("EXTRANOTURNATIPO%1F%2"));
    const QStringList rotuloExtra = calc::camposPorTipoEFaixa(QStringLiteral("VALOREXTRATIPO%1F%2"));
    const QStringList rotuloNoturna = calc::camposPorTipoEFaixa(QStringLiteral("VALOREXTNOTTIPO%1F%2"));
    // Entry i of each field list gets the width larguras[i % 3] and the label rotulos[i / 3], so
    // the lists need at least nine names; i = 4 gives 02:00 and 75, and i = 8 gives 99:00 and 100.
    for (int i = 0; i < 9; ++i) {
        r.define(extra[i], QString::fromLatin1(larguras[i % 3]));
        r.define(noturna[i], QString::fromLatin1(larguras[i % 3]));
        r.define(rotuloExtra[i], QString::fromLatin1(rotulos[i / 3]));
        r.define(rotuloNoturna[i], QString::fromLatin1(rotulos[i / 3]));
    }
    // Sundays are paid as type 2 and holidays as type 3.
    r.define(QStringLiteral("TIPOEXTRADOMINGO"), QStringLiteral("2"));
    r.define(QStringLiteral("TIPOEXTRAFERIADO"), QStringLiteral("3"));
    r.define(QStringLiteral("SEPARAHORANOTURNA"), true);
    return r;
}

bool existeCodigo(Banco& banco, const QString& tabela, const QString& codigo) {
    const auto linhas = banco.consulta(tabela, QStringLiteral("SELECT CODIGO FROM %1 WHERE CODIGO = :c").arg(tabela),
                                       {{QStringLiteral("c"), codigo}});
    // A failed query counts as not found, so inserirSeFaltar goes on to try the insert.
    return linhas && !linhas->isEmpty();
}

Status inserirSeFaltar(Banco& banco, const QString& tabela, const Registro& linha) {
    if (existeCodigo(banco, tabela, linha.texto(QStringLiteral("CODIGO"))))
        return {};
    const auto g = banco.inserir(tabela, linha);
    return g.ok() ? Status() : Status::falha(QStringLiteral("Não foi possível gravar %1: %2").arg(tabela, g.mensagem));
}

/// The mirror options of the demonstration: hours, night hours inside the schedule, overtime, night overtime
/// and absences (the delay column stays off: the computation leaves it at zero). Kept when already there.
Status opcoesEspelhoDemo(Banco& banco) {
    const auto linhas = banco.consulta(QStringLiteral("ESPELHO"), QStringLiteral("SELECT 1 FROM ESPELHO LIMIT 1"));
    if (!linhas)
        return Status::falha(linhas.erro());
    // Any existing row keeps the mirror options as they are.
    if (!linhas->isEmpty())
        return {};
    Registro opcoes;
    for (const char* campo :
         {"Espelho_trab", "Espelho_trabAdN", "Espelho_extra", "Espelho_extraAdN", "Espelho_falta"})
        opcoes.define(QString::fromLatin1(campo), true);
    const auto g = banco.inserir(QStringLiteral("ESPELHO"), opcoes);
    return g.ok() ? Status() : Status::falha(g.mensagem);
}

/// Active employees without a schedule or a parameter set get the demonstration ones, the day schedules in
/// turn.
Status apontarFuncionarios(Banco& banco, const QStringList& diurnos) {
    // Employees are taken in matrícula order, so the rotation is the same on every run.
    const auto linhas = banco.consulta(QStringLiteral("ARQUIVO"),
                                       QStringLiteral("SELECT rowid, FAIXAHORARIO, PARAMETRO FROM ARQUIVO "
                                                      "WHERE ATIVO = :ativo ORDER BY DES_DOCTO"),
                                       {{QStringLiteral("ativo"), true}});
    if (!linhas)
        return Status::falha(linhas.erro());
    int vez = 0;
    for (const Registro& f : linhas.valor()) {
        Registro alteracoes;
        if (f.texto(QStringLiteral("FAIXAHORARIO")).isEmpty())
            alteracoes.define(QStringLiteral("FAIXAHORARIO"), diurnos[vez++ % diurnos.size()]);
        if (f.texto(QStringLiteral("PARAMETRO")).isEmpty())
            alteracoes.define(QStringLiteral("PARAMETRO"), QStringLiteral("001"));
        // Employees with both fields already set are not written.
        if (alteracoes.vazio())
            continue;
        if (const auto g = banco.editar(QStringLiteral("ARQUIVO"), f.rowid(), alteracoes); !g.ok())
            return Status::falha(g.mensagem);
    }
    return {};
}

} // namespace

const QString horarioNoturnoDemo = QStringLiteral("003");
const QString horarioComSabadoDemo = QStringLiteral("002");

// Multiples of 7 are checked first and take the night schedule, so 14 gets 003 even though it is
// even; other odd numbers get 001 and other even ones 002.
QString horarioDemo(int numero) {
    if (numero % 7 == 0)
        return horarioNoturnoDemo;
    return numero % 2 == 1 ? QStringLiteral("001") : horarioComSabadoDemo;
}

Status demoCalculo(Sessao& sessao) {
    Banco& banco = *sessao.bancoEmpresa();
    const HorarioDemo horarios[] = {
        {"001", "DIURNO 08-12 13-17", {calc::Segunda, calc::Terca, calc::Quarta, calc::Quinta, calc::Sexta},
         {"08:00", "12:00", "13:00", "17:00"}, {nullptr, nullptr, nullptr, nullptr}},
        {"002", "DIURNO COM SÁBADO",
         {calc::Segunda, calc::Terca, calc::Quarta, calc::Quinta, calc::Sexta, calc::Sabado},
         {"08:00", "12:00", "13:00", "17:00"}, {"08:00", "12:00", "", ""}},
        {"003", "NOTURNO 22-06", {calc::Segunda, calc::Terca, calc::Quarta, calc::Quinta, calc::Sexta},
         {"22:00", "06:00", "", ""}, {nullptr, nullptr, nullptr, nullptr}},
    };
    storage::Transacao transacao(banco);
    QStringList diurnos;
    for (const HorarioDemo& h : horarios) {
        // Every code except the night one goes into diurnos, in array order: 001, then 002.
        if (QString::fromLatin1(h.codigo) != horarioNoturnoDemo)
            diurnos << QString::fromLatin1(h.codigo);
        if (Status s = inserirSeFaltar(banco, QStringLiteral("HORATRAB"), linhaDoHorario(h)); !s)
            return s;
    }
    // Parameter set 001, the code the employees point to.
    if (Status s = inserirSeFaltar(banco, QStringLiteral("PARAMETR"), parametrosDemo()); !s)
        return s;
    if (Status s = apontarFuncionarios(banco, diurnos); !s)
        return s;
    if (Status s = opcoesEspelhoDemo(banco); !s)
        return s;
    return transacao.confirmar() ? Status() : Status::falha(QStringLiteral("Não foi possível gravar os horários."));
}

} // namespace cronvel::app
