// The hour bank over a monthly run: 31 days for 2,000 employees with four punches a day (1:28 of overtime
// every day, so every date of every employee credits the bank), the mirror run alone against the same run
// with the bank computed and the month closed for every employee.
// Target: the bank adds at most 30% to the run (compare the medians of the two benchmarks).
#include "empresamedida.h"

#include "calc/execucao.h"
#include "calc/horarios.h"
#include "calc/parametros.h"
#include "core/dialogoroteiro.h"
#include "hourbank/apuracao.h"
#include "hourbank/livro.h"

#include <benchmark/benchmark.h>

#include <QSqlQuery>

#include <memory>

using namespace cronvel;

namespace {

constexpr int funcionarios = 2000;
const QDate inicio(2024, 3, 1);
const QDate fim(2024, 3, 31);

/// The company, built once: one day-shift schedule, parameter set "001" whose bank the benchmarks switch
/// on and off, four punches a day per employee (and the day after the period, which a run reads too).
bench::EmpresaMedida& empresa() {
    static const std::unique_ptr<bench::EmpresaMedida> e = [] {
        auto medida = std::make_unique<bench::EmpresaMedida>(funcionarios);
        bench::EmpresaMedida& m = *medida;
        if (!m.pronta())
            return medida;
        storage::Registro horario = calc::horarioPadrao(QStringLiteral("001"));
        for (int dia = calc::Segunda; dia <= calc::Sexta; ++dia) {
            const char* marcas[4] = {"08:00", "12:00", "13:00", "17:00"};
            for (int i = 0; i < 4; ++i)
                horario.define(calc::campoMarcaDia(dia, i), QString::fromLatin1(marcas[i]));
        }
        m.banco().inserir(QStringLiteral("HORATRAB"), horario);
        storage::Registro p = calc::parametrosPadrao(QStringLiteral("001"));
        p.define(QStringLiteral("EXTRATIPO1F1"), QStringLiteral("01:00"));
        p.define(QStringLiteral("EXTRATIPO1F2"), QStringLiteral("01:00"));
        p.define(QStringLiteral("EXTRATIPO1F3"), QStringLiteral("99:00"));
        p.define(QStringLiteral("BANCOFATOR1F2"), 150);
        p.define(QStringLiteral("BANCOFALTA"), true);
        p.define(QStringLiteral("BANCOLIMITEMES"), QStringLiteral("040:00"));
        m.banco().inserir(QStringLiteral("PARAMETR"), p);
        m.banco().executa(QStringLiteral("ARQUIVO"),
                          QStringLiteral("UPDATE ARQUIVO SET FAIXAHORARIO = '001', PARAMETRO = '001'"));
        QList<bench::Linha> linhas;
        const char* horas[4] = {"07:52", "12:03", "12:57", "18:20"};
        for (int f = 1; f <= funcionarios; ++f)
            for (QDate d = inicio; d <= fim.addDays(1); d = d.addDays(1))
                for (const char* h : horas)
                    linhas.append({QString::asprintf("%05d", f), d.toString(Qt::ISODate),
                                   QString::fromLatin1(h), QString()});
        if (!bench::insercaoNua(m.banco().conexao(), linhas))
            m.erro = QStringLiteral("pontos não gravados");
        return medida;
    }();
    return *e;
}

/// Switches the bank of the parameter set and forgets every movement and closing, so that each iteration
/// writes the month from nothing.
void prepararBanco(bench::EmpresaMedida& e, bool ativo) {
    QSqlQuery q(e.banco().conexao());
    q.exec(QStringLiteral("UPDATE PARAMETR SET BANCOHORAS = %1").arg(ativo ? 1 : 0));
    q.exec(QStringLiteral("DELETE FROM DIABANCO"));
    q.exec(QStringLiteral("DELETE FROM BHORAS"));
}

calc::OpcoesExecucao opcoesDoMes() {
    return calc::OpcoesExecucao{
        QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), {}, calc::todosOsDias()};
}

void BM_EspelhoSemBanco(benchmark::State& state) {
    auto& e = empresa();
    if (!e.pronta()) {
        state.SkipWithError(e.erro.toStdString().c_str());
        return;
    }
    prepararBanco(e, false);
    for (auto _ : state) {
        DialogoRoteiro dialogo;
        hourbank::ApuracaoBanco banco(e.banco(), dialogo); // idle: no parameter set uses the bank
        calc::OpcoesExecucao opcoes = opcoesDoMes();
        opcoes.ouvinte = &banco;
        const auto r = calc::executarRelatorio(e.banco(), *e.sessao->bancoTemp(), opcoes, dialogo);
        if (!r.concluido() || r.linhas != funcionarios * 32 || !banco.inativa()) {
            state.SkipWithError("execução incompleta");
            return;
        }
    }
}

void BM_EspelhoComBancoEFechamento(benchmark::State& state) {
    auto& e = empresa();
    if (!e.pronta()) {
        state.SkipWithError(e.erro.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        prepararBanco(e, true);
        state.ResumeTiming();
        DialogoRoteiro dialogo;
        hourbank::ApuracaoBanco banco(e.banco(), dialogo);
        calc::OpcoesExecucao opcoes = opcoesDoMes();
        opcoes.ouvinte = &banco;
        const auto r = calc::executarRelatorio(e.banco(), *e.sessao->bancoTemp(), opcoes, dialogo);
        if (!r.concluido() || banco.funcionariosApurados() != funcionarios) {
            state.SkipWithError("banco não apurado");
            return;
        }
        // The closing of every employee, as "banco-horas fechar" does after its run.
        hourbank::LivroBanco livro(e.banco());
        const hourbank::RegraBanco regra = livro.regra(QStringLiteral("001")).valor();
        storage::Transacao transacao(e.banco());
        if (!livro.prepararLote(fim)) {
            state.SkipWithError("banco não lido");
            return;
        }
        for (int f = 1; f <= funcionarios; ++f) {
            const auto fechado = livro.fechar(QString::asprintf("%05d", f), regra,
                                              hourbank::MesBanco{2024, 3}, QDateTime(fim, QTime(18, 0)));
            if (!fechado) {
                state.SkipWithError(fechado.erro().toStdString().c_str());
                return;
            }
        }
        if (!transacao.confirmar()) {
            state.SkipWithError("fechamento não gravado");
            return;
        }
    }
}

BENCHMARK(BM_EspelhoSemBanco)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_EspelhoComBancoEFechamento)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

} // namespace

BENCHMARK_MAIN();
