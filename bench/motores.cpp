// The same work on both storage engines, in one run: the import of a collected file of 1,000,000
// punches for 2,000 employees (target: PostgreSQL at most 3 times the SQLite time) and the monthly
// mirror run of 2,000 employees (target: at most 2 times). Each repetition times both engines one after
// the other, so that the ratio does not depend on the load of the machine at the moment: read the
// medians of "sqlite_s", "postgresql_s" and "razao".
// The server is the one of PGHOST, PGPORT and PGUSER (testsupport/servidor-teste.sh starts a throwaway
// one); each company gets a database of its own there, dropped at the end.
#include "empresamedida.h"

#include "calc/execucao.h"
#include "calc/horarios.h"
#include "calc/parametros.h"
#include "core/dialogoroteiro.h"
#include "intake/importacao.h"

#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace cronvel;

namespace {

constexpr int funcionarios = 2000;
constexpr int punches = 1000000;

/// Builds the companies of the next measure on `motor` ("sqlite" or "postgresql").
void usarMotor(const char* motor) { qputenv("CRONVEL_TESTE_MOTOR", motor); }

QByteArray coletaDalvex(int total) {
    QByteArray arquivo;
    arquivo.reserve(qsizetype(total) * 38);
    const QDate inicio(2024, 1, 1);
    const int marcas[4] = {7 * 60 + 55, 12 * 60, 13 * 60, 17 * 60 + 2};
    int n = 0;
    for (int d = 0; n < total; ++d) {
        const QDate dia = inicio.addDays(d);
        for (int f = 1; f <= funcionarios && n < total; ++f)
            for (int m = 0; m < 4 && n < total; ++m, ++n) {
                const int minutos = marcas[m] + (f * 7 + d * 3 + m) % 9;
                char texto[64];
                const int tamanho = std::snprintf(texto, sizeof texto, "%02d/%02d/%04d %02d:%02d %014d 01 0\r\n",
                                                  dia.day(), dia.month(), dia.year(), minutos / 60, minutos % 60, f);
                arquivo.append(texto, tamanho);
            }
    }
    return arquivo;
}

/// Seconds the product's import of `arquivo` takes in a new company on `motor`; negative on failure.
double importar(const char* motor, const QByteArray& arquivo, QString& erro) {
    usarMotor(motor);
    bench::EmpresaMedida empresa(funcionarios);
    if (!empresa.pronta()) {
        erro = empresa.erro;
        return -1;
    }
    const QString caminho = intake::arquivoDalvex(empresa.programa.pasta());
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(arquivo) != arquivo.size()) {
        erro = QStringLiteral("arquivo coletado não gravado");
        return -1;
    }
    f.close();
    DialogoRoteiro dialogo;
    intake::ImportadorPontos importador(*empresa.sessao, dialogo);
    QElapsedTimer relogio;
    relogio.start();
    const auto contagem = importador.ImportaRegistros(caminho, intake::OrigemColeta::Dalvex);
    const double segundos = double(relogio.nsecsElapsed()) / 1e9;
    if (!contagem || contagem->importados != punches) {
        erro = contagem ? QStringLiteral("contagem errada") : contagem.erro();
        return -1;
    }
    return segundos;
}

void BM_ImportacaoNosDoisMotores(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("PGHOST")) {
        state.SkipWithError("defina PGHOST (e PGPORT, PGUSER) com o servidor PostgreSQL da medida");
        return;
    }
    const QByteArray arquivo = coletaDalvex(punches);
    for (auto _ : state) {
        QString erro;
        const double sqlite = importar("sqlite", arquivo, erro);
        const double postgresql = sqlite < 0 ? -1 : importar("postgresql", arquivo, erro);
        if (postgresql < 0) {
            state.SkipWithError(qPrintable(erro));
            return;
        }
        state.SetIterationTime(postgresql);
        state.counters["sqlite_s"] = sqlite;
        state.counters["postgresql_s"] = postgresql;
        state.counters["razao"] = postgresql / sqlite;
    }
}
BENCHMARK(BM_ImportacaoNosDoisMotores)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

const QDate inicio(2024, 3, 1);
const QDate fim(2024, 3, 31);

/// A company of 2,000 employees on one day-shift schedule with four punches a day in March, on `motor`.
std::unique_ptr<bench::EmpresaMedida> empresaDoEspelho(const char* motor) {
    usarMotor(motor);
    auto m = std::make_unique<bench::EmpresaMedida>(funcionarios);
    if (!m->pronta())
        return m;
    storage::Registro horario = calc::horarioPadrao(QStringLiteral("001"));
    for (int dia = calc::Segunda; dia <= calc::Sexta; ++dia) {
        const char* marcas[4] = {"08:00", "12:00", "13:00", "17:00"};
        for (int i = 0; i < 4; ++i)
            horario.define(calc::campoMarcaDia(dia, i), QString::fromLatin1(marcas[i]));
    }
    m->banco().inserir(QStringLiteral("HORATRAB"), horario);
    m->banco().inserir(QStringLiteral("PARAMETR"), calc::parametrosPadrao(QStringLiteral("001")));
    m->banco().executa(QStringLiteral("ARQUIVO"), QStringLiteral("UPDATE ARQUIVO SET FAIXAHORARIO = '001', PARAMETRO = '001'"));
    storage::Transacao t(m->banco());
    storage::InsercaoLote pontos(m->banco(), QStringLiteral("PONTOS"),
                                 {QStringLiteral("MATRICULA"), QStringLiteral("DIA"), QStringLiteral("HORABATIDA")});
    const char* horas[4] = {"07:52", "12:03", "12:57", "18:20"};
    for (int f = 1; f <= funcionarios; ++f)
        for (QDate d = inicio; d <= fim.addDays(1); d = d.addDays(1))
            for (const char* h : horas)
                if (!pontos.inserir({QString::asprintf("%05d", f), d, QString::fromLatin1(h)}).ok())
                    m->erro = QStringLiteral("pontos não gravados");
    if (!t.confirmar())
        m->erro = t.erro();
    return m;
}

double espelho(bench::EmpresaMedida& e, QString& erro) {
    calc::OpcoesExecucao opcoes{QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), {}, calc::todosOsDias()};
    DialogoRoteiro dialogo;
    QElapsedTimer relogio;
    relogio.start();
    const auto r = calc::executarRelatorio(e.banco(), *e.sessao->bancoTemp(), opcoes, dialogo);
    if (!r.concluido() || r.linhas != funcionarios * 32) {
        erro = QStringLiteral("execução incompleta");
        return -1;
    }
    return double(relogio.nsecsElapsed()) / 1e9;
}

void BM_EspelhoNosDoisMotores(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("PGHOST")) {
        state.SkipWithError("defina PGHOST (e PGPORT, PGUSER) com o servidor PostgreSQL da medida");
        return;
    }
    static auto sqlite = empresaDoEspelho("sqlite");
    static auto postgresql = empresaDoEspelho("postgresql");
    if (!sqlite->pronta() || !postgresql->pronta()) {
        state.SkipWithError(qPrintable(sqlite->pronta() ? postgresql->erro : sqlite->erro));
        return;
    }
    for (auto _ : state) {
        QString erro;
        const double s = espelho(*sqlite, erro);
        const double p = s < 0 ? -1 : espelho(*postgresql, erro);
        if (p < 0) {
            state.SkipWithError(qPrintable(erro));
            return;
        }
        state.SetIterationTime(p);
        state.counters["sqlite_s"] = s;
        state.counters["postgresql_s"] = p;
        state.counters["razao"] = p / s;
    }
}
BENCHMARK(BM_EspelhoNosDoisMotores)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
