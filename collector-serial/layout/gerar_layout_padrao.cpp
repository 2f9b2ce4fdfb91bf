// Writes the default layout file of the Dalvex collector: the nine items initialized.
#include "layout.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s <arquivo .ldx>\n", argv[0]);
        return 2;
    }
    using namespace cronvel::layout;
    const Resultado r =
        SalvarLayout(QString::fromLocal8Bit(argv[1]), layoutInicializado(FormaLayout::NoveItens));
    if (!r.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(r.erro));
        return 1;
    }
    return 0;
}
