// The LZRW1/KH codec of the backup archives side by side with lz4 level 1 (liblz4, the fast mode), on
// the 32,773-byte blocks the archive uses, and the backup, check and restore of a company of 1,000,000
// punches.
// Targets: compression at least 0.55x lz4's speed and expansion at least 0.40x, on the database of
// 1,000,000 punches and on text (the suite's own sources; a collected punch file); backup, check and
// restore of that company each under 5 s.
// BM_Lzrw1KhComprime compresses as the archive writer does, in groups of blocks; BM_Lzrw1KhComprimeUmAUm
// one block at a time, for comparison.
// Each codec benchmark reports bytes per second of the original data and "razao", the compressed size
// over the original. The machine is shared: run with --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true and compare the medians of one run.
#include "backup/backupempresa.h"
#include "backup/lzrw1kh.h"
#include "backup/tarefasbackup.h"

#include "empresamedida.h"

#include "core/dialogoroteiro.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <lz4.h>

#include <cstdio>
#include <span>
#include <vector>

using namespace cronvel;

namespace {

constexpr int pontos = 1000000;
constexpr int funcionarios = 2000;
constexpr int bloco = Lzrw1Kh::TamanhoMaximoBloco;

/// The company of 1,000,000 punches, four a day for 2,000 employees, inserted as the import stores them.
bench::EmpresaMedida& empresa() {
    // Built in place: the company holds a temporary program folder, which can be neither copied nor moved.
    static bench::EmpresaMedida ambiente(funcionarios);
    static const bool povoada = [] {
        if (!ambiente.pronta())
            return false;
        QList<bench::Linha> linhas;
        linhas.reserve(pontos);
        const int marcas[4] = {7 * 60 + 55, 12 * 60, 13 * 60, 17 * 60 + 2};
        for (int d = 0; linhas.size() < pontos; ++d) {
            const QString dia = QDate(2024, 1, 1).addDays(d).toString(Qt::ISODate);
            for (int f = 1; f <= funcionarios && linhas.size() < pontos; ++f)
                for (int m = 0; m < 4 && linhas.size() < pontos; ++m) {
                    const int minutos = marcas[m] + (f * 7 + d * 3 + m) % 9;
                    linhas.append({QString::asprintf("%05d", f), dia,
                                   QString::asprintf("%02d:%02d", minutos / 60, minutos % 60), QString()});
                }
        }
        if (!bench::insercaoNua(ambiente.banco().conexao(), linhas)) {
            ambiente.erro = QStringLiteral("pontos não gravados");
            return false;
        }
        return true;
    }();
    (void)povoada;
    return ambiente;
}

QByteArray lerArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// The data of each case: 0 the company database, 1 the suite's sources, 2 a collected punch file.
const QByteArray& dados(int caso) {
    static const QByteArray banco = [] {
        return empresa().pronta()
                   ? lerArquivo(empresa().sessao->pastaEmpresa() + QStringLiteral("/cronvel.db"))
                   : QByteArray();
    }();
    static const QByteArray fontes = [] {
        QByteArray b;
        QDirIterator it(QStringLiteral(CRONVEL_FONTES), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString caminho = it.next();
            if (!caminho.contains(QStringLiteral("/build")))
                b += lerArquivo(caminho);
        }
        return b;
    }();
    static const QByteArray coleta = [] {
        QByteArray b;
        char linha[64];
        for (int n = 0; b.size() < 8 * 1024 * 1024; ++n) {
            const int f = 1 + n % funcionarios;
            const int d = n / (4 * funcionarios);
            const int minutos = 7 * 60 + 55 + (n % 4) * 200 + (f * 7 + d * 3) % 9;
            b.append(linha,
                     std::snprintf(linha, sizeof linha, "%02d/%02d/%04d %02d:%02d %014d 01 %d\r\n",
                                   1 + d % 28, 1 + d / 28 % 12, 2024, minutos / 60, minutos % 60, f, n % 2));
        }
        return b;
    }();
    return caso == 0 ? banco : caso == 1 ? fontes : coleta;
}

const char* nomeDoCaso(int caso) {
    return caso == 0 ? "banco de 1.000.000 de pontos" : caso == 1 ? "texto: fontes" : "texto: coleta";
}

struct Blocos {
    std::vector<QByteArray> lzrw;
    std::vector<QByteArray> lz4;
    std::vector<int> tamanhos;
};

const Blocos& comprimidos(int caso) {
    static Blocos cache[3];
    Blocos& b = cache[caso];
    if (b.tamanhos.empty()) {
        const QByteArray& d = dados(caso);
        Lzrw1Kh compressor;
        for (qsizetype i = 0; i < d.size(); i += bloco) {
            const int n = int(std::min<qsizetype>(bloco, d.size() - i));
            b.tamanhos.push_back(n);
            b.lzrw.push_back(compressor.comprimir(d.constData() + i, n));
            QByteArray z(LZ4_compressBound(n), Qt::Uninitialized);
            z.resize(LZ4_compress_default(d.constData() + i, z.data(), n, int(z.size())));
            b.lz4.push_back(z);
        }
    }
    return b;
}

bool prepararCaso(benchmark::State& state) {
    const int caso = int(state.range(0));
    if (dados(caso).isEmpty()) {
        state.SkipWithError(caso == 0 ? qPrintable(empresa().erro) : "dados vazios");
        return false;
    }
    state.SetLabel(nomeDoCaso(caso));
    return true;
}

double razao(const std::vector<QByteArray>& blocos, qsizetype original) {
    qsizetype total = 0;
    for (const QByteArray& b : blocos)
        total += b.size();
    return double(total) / double(original);
}

/// The compressor as the archive writer runs it: consecutive blocks in groups of BlocosPorGrupo, one
/// thread, the same blocks lz4 gets.
void BM_Lzrw1KhComprime(benchmark::State& state) {
    if (!prepararCaso(state))
        return;
    const QByteArray& d = dados(int(state.range(0)));
    Lzrw1Kh compressor;
    std::vector<std::vector<char>> saidas(Lzrw1Kh::BlocosPorGrupo,
                                          std::vector<char>(Lzrw1Kh::espacoComprimido(bloco)));
    Lzrw1Kh::Pedaco grupo[Lzrw1Kh::BlocosPorGrupo];
    for (auto _ : state)
        for (qsizetype i = 0; i < d.size();) {
            int quantos = 0;
            for (; quantos < Lzrw1Kh::BlocosPorGrupo && i < d.size(); ++quantos, i += bloco)
                grupo[quantos] = {d.constData() + i, int(std::min<qsizetype>(bloco, d.size() - i)),
                                  saidas[quantos].data(), 0};
            compressor.comprimirGrupoEm(std::span(grupo, std::size_t(quantos)));
            benchmark::DoNotOptimize(grupo);
        }
    state.SetBytesProcessed(state.iterations() * d.size());
    state.counters["razao"] = razao(comprimidos(int(state.range(0))).lzrw, d.size());
}

/// One block at a time (comprimirEm), for comparison with the groups.
void BM_Lzrw1KhComprimeUmAUm(benchmark::State& state) {
    if (!prepararCaso(state))
        return;
    const QByteArray& d = dados(int(state.range(0)));
    Lzrw1Kh compressor;
    std::vector<char> saida(Lzrw1Kh::espacoComprimido(bloco));
    for (auto _ : state)
        for (qsizetype i = 0; i < d.size(); i += bloco)
            benchmark::DoNotOptimize(compressor.comprimirEm(
                d.constData() + i, int(std::min<qsizetype>(bloco, d.size() - i)), saida.data()));
    state.SetBytesProcessed(state.iterations() * d.size());
}

void BM_Lz4Comprime(benchmark::State& state) {
    if (!prepararCaso(state))
        return;
    const QByteArray& d = dados(int(state.range(0)));
    std::vector<char> saida(LZ4_compressBound(bloco));
    for (auto _ : state)
        for (qsizetype i = 0; i < d.size(); i += bloco)
            benchmark::DoNotOptimize(LZ4_compress_default(d.constData() + i, saida.data(),
                                                          int(std::min<qsizetype>(bloco, d.size() - i)),
                                                          int(saida.size())));
    state.SetBytesProcessed(state.iterations() * d.size());
    state.counters["razao"] = razao(comprimidos(int(state.range(0))).lz4, d.size());
}

void BM_Lzrw1KhExpande(benchmark::State& state) {
    if (!prepararCaso(state))
        return;
    const Blocos& b = comprimidos(int(state.range(0)));
    std::vector<char> saida(Lzrw1Kh::EspacoExpandido);
    for (auto _ : state)
        for (const QByteArray& z : b.lzrw)
            benchmark::DoNotOptimize(Lzrw1Kh::descomprimirEm(z.constData(), int(z.size()), saida.data()));
    state.SetBytesProcessed(state.iterations() * dados(int(state.range(0))).size());
}

void BM_Lz4Expande(benchmark::State& state) {
    if (!prepararCaso(state))
        return;
    const Blocos& b = comprimidos(int(state.range(0)));
    std::vector<char> saida(bloco);
    for (auto _ : state)
        for (size_t i = 0; i < b.lz4.size(); ++i)
            benchmark::DoNotOptimize(
                LZ4_decompress_safe(b.lz4[i].constData(), saida.data(), int(b.lz4[i].size()), b.tamanhos[i]));
    state.SetBytesProcessed(state.iterations() * dados(int(state.range(0))).size());
}

/// Backup, check and restore of the company of 1,000,000 punches through the product's functions.
void BM_BackupVerificacaoRestauracao(benchmark::State& state) {
    if (!empresa().pronta()) {
        state.SkipWithError(qPrintable(empresa().erro));
        return;
    }
    const QString pastaEmpresa = empresa().sessao->pastaEmpresa();
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("001_0101.001"));
    DialogoRoteiro dialogo;
    double backup = 0, verificacao = 0, restauracao = 0;
    for (auto _ : state) {
        QElapsedTimer relogio;
        relogio.start();
        if (!backup::fazerBackup(pastaEmpresa, arquivo, 0, dialogo)) {
            state.SkipWithError("backup falhou");
            return;
        }
        backup += relogio.nsecsElapsed() / 1e9;
        relogio.restart();
        if (!backup::verificarBackup(arquivo)) {
            state.SkipWithError("verificação falhou");
            return;
        }
        verificacao += relogio.nsecsElapsed() / 1e9;
        relogio.restart();
        if (!backup::restaurarBackup(arquivo, dir.path(), dialogo,
                                     {dir.filePath(QStringLiteral("restaurado")), {}})) {
            state.SkipWithError("restauração falhou");
            return;
        }
        restauracao += relogio.nsecsElapsed() / 1e9;
    }
    const double n = double(state.iterations());
    state.counters["backup_s"] = backup / n;
    state.counters["verificacao_s"] = verificacao / n;
    state.counters["restauracao_s"] = restauracao / n;
    state.counters["banco_MB"] = double(dados(0).size()) / 1e6;
}

} // namespace

BENCHMARK(BM_Lzrw1KhComprime)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lzrw1KhComprimeUmAUm)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lz4Comprime)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lzrw1KhExpande)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lz4Expande)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackupVerificacaoRestauracao)->Iterations(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
