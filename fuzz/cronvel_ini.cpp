// CRONVEL.INI: every setting the program reads, then a write that must read back.
#include "apoio.h"

#include "core/configuracao.h"

#include <QDir>

using namespace cronvel;
using namespace cronvel::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    static const QString arquivo = QDir(pastaDoProcesso()).filePath(QStringLiteral("CRONVEL.INI"));
    gravar(arquivo, bytesDe(dados, tamanho));

    // A fixed date makes any setting that depends on the date read the same on every run.
    Configuracao config(arquivo, pastaDoProcesso(), QDate(2024, 3, 5));
    // The values are discarded; these reads only have to survive arbitrary file content.
    static_cast<void>(config.instalador());
    static_cast<void>(config.limitaCasas());
    static_cast<void>(config.tipoImporta());
    static_cast<void>(config.tipoZb());
    static_cast<void>(config.numRdx());
    static_cast<void>(config.unidade());
    static_cast<void>(config.posicoesDx());
    static_cast<void>(config.relogioCartao());
    static_cast<void>(config.coordenada(QStringLiteral("POSNOME")));

    ArquivoIni& ini = config.ini();
    // Written as "Cronvel"/"Fuzz" and read as "CRONVEL"/"fuzz", so section and key lookups must
    // ignore case.
    exigir(ini.escreverTexto(QStringLiteral("Cronvel"), QStringLiteral("Fuzz"), QStringLiteral("valor lido")),
           "gravar uma chave");
    exigir(ini.lerTexto(QStringLiteral("CRONVEL"), QStringLiteral("fuzz")) == QStringLiteral("valor lido"),
           "a chave gravada é lida sem diferença de caixa");
    // Written through ini() and read through config, so config must see the change without
    // reopening the file.
    exigir(ini.escreverInteiro(QStringLiteral("CONFIG"), QStringLiteral("TIPOIMPORTA"), 1) && config.tipoImporta() == 1,
           "um inteiro gravado é lido de volta");
    // A fresh ArquivoIni on the same path proves that the write reached the file on disk.
    ArquivoIni relido(arquivo);
    exigir(relido.lerTexto(QStringLiteral("cronvel"), QStringLiteral("FUZZ")) == QStringLiteral("valor lido"),
           "a chave gravada está no arquivo");
    return 0;
}
