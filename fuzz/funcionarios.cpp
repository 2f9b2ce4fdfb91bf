// Employee import files, cut by the coordinates of fourteen fields, into a company made once per process.
#include "apoio.h"

#include "core/dialogoroteiro.h"
#include "core/storage/banco.h"
#include "intake/importafuncionarios.h"
#include "testsupport/empresatemporaria.h"

#include <QDir>

using namespace cronvel;
using namespace cronvel::fuzz;

namespace {

// The count comes back as the single row's field N; any other shape aborts.
int contarFuncionarios(storage::Banco& banco) {
    const auto r = banco.consulta(QStringLiteral("ARQUIVO"), QStringLiteral("SELECT count(*) AS N FROM ARQUIVO"));
    exigir(r.ok() && r.valor().size() == 1, "contar os funcionários");
    return r.valor().first().valor(QStringLiteral("N")).toInt();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    // The company is static and made once per process. Each run empties ARQUIVO at its end, so the
    // next run starts from zero.
    static teste::EmpresaTemporaria empresa;
    exigir(empresa.valido(), "empresa temporária");
    // Name 1-20, matrícula 21-25, work card 26-30, five registers of 3, date 46-55, address, city,
    // postcode, phone and memory after it.
    static const QList<intake::Coordenada> coordenadas{{1, 20},  {21, 5},  {26, 5},  {31, 3},  {34, 3},
                                                       {37, 3},  {40, 3},  {43, 3},  {46, 10}, {56, 20},
                                                       {76, 15}, {91, 8},  {99, 12}, {111, 12}};
    const QString arquivo = QDir(pastaDoProcesso()).filePath(QStringLiteral("funcionarios.txt"));
    gravar(arquivo, bytesDe(dados, tamanho));

    storage::Banco& banco = *empresa.banco();
    DialogoRoteiro dialogo;
    const auto r = intake::importarFuncionarios(banco, dialogo, coordenadas, arquivo);
    // Comparing the table's count with r.cadastrados works only because ARQUIVO was empty before
    // this import.
    const int cadastrados = contarFuncionarios(banco);
    exigir(cadastrados == r.cadastrados, "cada funcionário contado foi cadastrado");
    // An interrupted import must have reported at least one error through the dialog, and a
    // completed one none.
    exigir(r.interrompida == !dialogo.erros().isEmpty(), "uma importação interrompida diz por quê");
    // Emptying ARQUIVO keeps the next run's count equal to its own imports only.
    exigir(banco.executa(QStringLiteral("ARQUIVO"), QStringLiteral("DELETE FROM ARQUIVO")).ok(), "esvaziar ARQUIVO");
    return 0;
}
