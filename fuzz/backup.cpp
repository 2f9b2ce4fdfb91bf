// Backup archives, restored below a folder with and without the stored paths: whatever the archive
// says, nothing is written outside that folder.
#include "apoio.h"

#include "backup/tbackupfile.h"
#include "core/dialogoroteiro.h"

#include <QDir>

using namespace cronvel::fuzz;
using cronvel::DialogoRoteiro;
using cronvel::TBackupFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    static const QString caixa = QDir(pastaDoProcesso()).filePath(QStringLiteral("backup"));
    const QString arquivo = QDir(caixa).filePath(QStringLiteral("CRONVEL.001"));
    const QString destino = QDir(caixa).filePath(QStringLiteral("destino"));

    for (const bool caminhoCompleto : {false, true}) {
        QDir().mkpath(destino);
        gravar(arquivo, bytesDe(dados, tamanho));
        DialogoRoteiro dialogo; // answers No when asked for a further volume
        TBackupFile restauracao(dialogo);
        restauracao.RestoreFullPath = caminhoCompleto;
        const auto r = restauracao.Restore(arquivo, destino);
        exigir(r.ok() || !r.erro().isEmpty(), "uma restauração recusada diz por quê");

        for (const QString& escrito : arquivosAbaixo(caixa))
            exigir(escrito == QStringLiteral("CRONVEL.001") || escrito.startsWith(QStringLiteral("destino/")),
                   "nada é escrito fora da pasta de destino");
        esvaziar(caixa);
    }
    return 0;
}
