// Replays saved inputs through a fuzz target without the fuzzer: the test build runs every corpus and
// every saved crash this way. Arguments: a folder that must hold inputs, then folders that may be
// missing or empty (the crashes found so far).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho);

namespace {

std::vector<std::filesystem::path> entradas(const std::filesystem::path& pasta) {
    std::vector<std::filesystem::path> lista;
    std::error_code erro;
    for (const auto& item : std::filesystem::directory_iterator(pasta, erro))
        if (item.is_regular_file() && item.path().filename().string().front() != '.')
            lista.push_back(item.path());
    std::sort(lista.begin(), lista.end());
    return lista;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s CORPUS [PASTA...]\n", argv[0]);
        return 2;
    }
    int total = 0;
    for (int i = 1; i < argc; ++i) {
        const auto lista = entradas(argv[i]);
        if (i == 1 && lista.empty()) {
            std::fprintf(stderr, "Nenhuma entrada em %s\n", argv[i]);
            return 1;
        }
        for (const auto& caminho : lista) {
            std::ifstream arquivo(caminho, std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(arquivo), {}};
            std::fprintf(stderr, "%s\n", caminho.c_str());
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++total;
        }
    }
    std::fprintf(stderr, "%d entradas repetidas sem falha\n", total);
    return 0;
}
