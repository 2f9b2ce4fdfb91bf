// The legal journey file (AEJ) of 500 employees over April 2024: 22 working days, four marks a day from a
// clock of ours (44,000 marks), one day in fifty treated (a mark disregarded and one inserted, with the
// trail), the computation of every employee's absences. Target: under 2 s for the whole generation
// (registers, marks, trail, computation, file written); the writer alone is measured beside it.
#include "empresamedida.h"

#include "calc/horarios.h"
#include "calc/parametros.h"
#include "core/tratamentos.h"
#include "legal/aej/geracao.h"
#include "legal/digitos.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QSqlQuery>

#include <memory>

using namespace cronvel;

namespace {

// April 2024 has 22 weekdays, so each employee gets 88 original marks.
constexpr int funcionarios = 500;
// The same two dates bound the marks that are generated and the period passed to the generation.
const QDate inicio(2024, 4, 1);
const QDate fim(2024, 4, 30);

// Inserts every row through one prepared statement inside a single transaction, binding by
// position, so each row's values must follow the column order of sql. A failed exec rolls back and
// returns false; otherwise the result of commit is returned.
bool inserirNu(QSqlDatabase db, const QString& sql, const QList<QVariantList>& linhas) {
    if (!db.transaction())
        return false;
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return false;
    for (const QVariantList& l : linhas) {
        for (int i = 0; i < l.size(); ++i)
            q.bindValue(i, l[i]);
        if (!q.exec()) {
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

// The built company, its register read back for the generation, and the number of marks the
// generated file must hold.
struct Medida {
    std::unique_ptr<bench::EmpresaMedida> empresa;
    Empresa dados;
    int marcacoes = 0;
};

// The static initialiser builds everything on the first call, and both benchmarks share the
// result. If the company isn't ready or a write fails, the lambda returns early, leaving dados
// default and marcacoes 0.
Medida& medida() {
    static Medida m = [] {
        Medida r;
        r.empresa = std::make_unique<bench::EmpresaMedida>(funcionarios);
        bench::EmpresaMedida& e = *r.empresa;
        if (!e.pronta())
            return r;
        // Schedule "001" gets the same four marks Monday to Friday; parameters "001" are added,
        // and every employee is pointed at both.
        storage::Registro horario = calc::horarioPadrao(QStringLiteral("001"));
        for (int dia = calc::Segunda; dia <= calc::Sexta; ++dia) {
            const char* marcas[4] = {"08:00", "12:00", "13:00", "17:00"};
            for (int i = 0; i < 4; ++i)
                horario.define(calc::campoMarcaDia(dia, i), QString::fromLatin1(marcas[i]));
        }
        e.banco().inserir(QStringLiteral("HORATRAB"), horario);
        e.banco().inserir(QStringLiteral("PARAMETR"), calc::parametrosPadrao(QStringLiteral("001")));
        e.banco().executa(QStringLiteral("ARQUIVO"),
                          QStringLiteral("UPDATE ARQUIVO SET FAIXAHORARIO = '001', PARAMETRO = '001'"));
        for (int f = 1; f <= funcionarios; ++f) {
            // Nine digits from 100000000 + f × 7919 (f=1 gives 100007919, f=500 gives 103959500),
            // so each employee's number is distinct; digitosCpf then appends the check digits.
            const QString nove = QString::asprintf("%09d", 100000000 + f * 7919);
            e.banco().executa(QStringLiteral("ARQUIVO"),
                              QStringLiteral("UPDATE ARQUIVO SET PISCPF = :c WHERE DES_DOCTO = :m"),
                              {{QStringLiteral("c"), nove + digitosCpf(nove)},
                               {QStringLiteral("m"), QString::asprintf("%05d", f)}});
        }
        QList<QVariantList> originais, pontos;
        QList<Tratamento> tratamentos;
        // Punches a few minutes off the schedule on each side.
        const char* horas[4] = {"07:56", "12:02", "12:58", "17:04"};
        int n = 0;
        for (int f = 1; f <= funcionarios; ++f) {
            const QString matricula = QString::asprintf("%05d", f);
            for (QDate d = inicio; d <= fim; d = d.addDays(1)) {
                if (d.dayOfWeek() > 5)
                    continue;
                // n counts weekdays across all employees together, so every 50th employee-day is
                // treated: 11,000 days give 220 treated days.
                const bool tratado = ++n % 50 == 0;
                for (const char* h : horas) {
                    originais.append({matricula, d.toString(Qt::ISODate), QString::fromLatin1(h),
                                      QStringLiteral("dalvex")});
                    // On a treated day the 17:04 punch stays in ORIGINAIS but is left out of
                    // PONTOS. 17:00 goes into PONTOS in its place, and a treatment records the
                    // change with its reason.
                    if (!(tratado && h == horas[3]))
                        pontos.append({matricula, d.toString(Qt::ISODate), QString::fromLatin1(h)});
                }
                if (tratado) {
                    pontos.append({matricula, d.toString(Qt::ISODate), QStringLiteral("17:00")});
                    tratamentos << tratamentosDoDia(matricula, d, {QString::fromLatin1(horas[3])},
                                                    {QStringLiteral("17:00")},
                                                    QStringLiteral("Saída corrigida"));
                }
            }
        }
        // Each treated day (one change) adds its inserted mark to the originals (the disregarded one stays).
        r.marcacoes = static_cast<int>(originais.size() + tratamentos.size());
        // The writes are chained with ||, so the first failure skips the later ones and sets the
        // error text.
        if (!inserirNu(e.banco().conexao(),
                       QStringLiteral(
                           "INSERT INTO ORIGINAIS (MATRICULA, DIA, HORABATIDA, ORIGEM) VALUES (?, ?, ?, ?)"),
                       originais) ||
            !inserirNu(e.banco().conexao(),
                       QStringLiteral("INSERT INTO PONTOS (MATRICULA, DIA, HORABATIDA) VALUES (?, ?, ?)"),
                       pontos) ||
            !registrarTratamentos(e.banco(), Autor{QStringLiteral("Supervisor"), QStringLiteral("bench"), {}},
                                  tratamentos)) {
            e.erro = QStringLiteral("marcações não gravadas");
            return r;
        }
        // The company register is read back through the program database, and its CGC is replaced
        // by a fixed 14-digit value before generation. gravarPrograma stores the program's
        // identification in the program database.
        r.dados = *Empresas(e.sessao->bancoPrograma(), e.sessao->pastaPrograma()).buscar(e.codigo);
        r.dados.cgc = QStringLiteral("11222333000181");
        aej::gravarPrograma(*e.sessao->bancoPrograma(),
                            {QStringLiteral("Cronvel"), QStringLiteral("2.1.2"),
                             QStringLiteral("11444777000161"), QStringLiteral("KOVRA SISTEMAS LTDA"),
                             QStringLiteral("suporte@kovra.example")});
        return r;
    }();
    return m;
}

// Each iteration runs the whole generation into AEJ.txt in the program folder.
void BM_GeracaoAej(benchmark::State& state) {
    Medida& m = medida();
    if (!m.empresa->pronta()) {
        state.SkipWithError(m.empresa->erro.toStdString().c_str());
        return;
    }
    const QString arquivo = QDir(m.empresa->programa.pasta()).filePath(QStringLiteral("AEJ.txt"));
    for (auto _ : state) {
        const auto gerado = aej::gerarAej(m.empresa->banco(), *m.empresa->sessao->bancoPrograma(), m.dados,
                                          inicio, fim, arquivo, std::nullopt);
        // The count at index 4 must equal marcacoes; with one treatment per treated day that is
        // 44,000 + 220 = 44,220. Any other count, or a failed generation, skips the benchmark.
        if (!gerado || gerado->contagem.registros[4] != m.marcacoes) {
            state.SkipWithError(gerado ? "marcações a menos no arquivo"
                                       : gerado.erro().toStdString().c_str());
            return;
        }
    }
    state.counters["marcacoes"] = m.marcacoes;
}

/// The writer alone, over the records the generation reads.
void BM_EscritaAej(benchmark::State& state) {
    // The clocks are ensured and the file is assembled once, outside the loop, so only escreverAej
    // is timed.
    Medida& m = medida();
    if (!m.empresa->pronta()) {
        state.SkipWithError(m.empresa->erro.toStdString().c_str());
        return;
    }
    if (!aej::garantirRelogiosProprios(m.empresa->banco(), inicio, fim)) {
        state.SkipWithError("relógios");
        return;
    }
    const auto arquivo = aej::montarAej(m.empresa->banco(), m.dados,
                                        aej::lerPrograma(*m.empresa->sessao->bancoPrograma()), inicio, fim);
    if (!arquivo) {
        state.SkipWithError(arquivo.erro().toStdString().c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(escreverAej(arquivo.valor()));
}

// Each repetition times one single run, and five repetitions give the spread.
BENCHMARK(BM_GeracaoAej)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_EscritaAej)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

} // namespace

BENCHMARK_MAIN();
