#include "enlace_paralelo.h"

namespace cronvel::coletor {

namespace {

// No reader library exists on this platform: every call reports that nothing answered, and the
// link shows the text of an unavailable link instead of touching the port.
class BibliotecaAusente : public BibliotecaCartuchoParalelo {
public:
    bool disponivel() const override { return false; }
    int CountChip(int) override { return 0; }
    int RecebeBuffer(int, int, int, int) override { return -1; }
    quint8 PegaByte() override { return 0; }
    void SetQuantBytesEnvio(int) override {}
    void EnviaByte(quint8) override {}
    int EnviaBuffer64(int, int, int) override { return -1; }
};

} // namespace

std::unique_ptr<BibliotecaCartuchoParalelo> criarBibliotecaCartuchoDoSistema() {
    return std::make_unique<BibliotecaAusente>();
}

} // namespace cronvel::coletor
