/*
 * Loads and saves the general settings of [BASE], turning stored values into folders and volumes
 * that can be used. carregar reads the unit, photo folder and photo drive from Configuracao,
 * replaces each value that is a bare drive letter or cannot be read with a default, and leaves a
 * message in avisoDrive or erroPasta for the caller to show. gravar writes the three values back.
 * The folder is checked before the drive because the default drive comes from the folder that is
 * finally kept.
 */
#include "configuracoesgerais.h"

#include "pastaprograma.h"
#include "storage/banco.h"
#include "storage/modelo.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace cronvel {

const QString mensagemSemBaseDeDados = QStringLiteral("Não existe base de dados nesta unidade!");

namespace {
// A value of at most two characters that does not start with "/", such as "C:" or "D", counts as a
// drive letter. An empty value also counts, so an absent key takes the default.
bool letraDeDrive(const QString& valor) { return valor.size() <= 2 && !valor.startsWith(QLatin1Char('/')); }
} // namespace

QStringList volumesDisponiveis() {
    QStringList raizes;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && QFileInfo(v.rootPath()).isReadable())
            raizes << v.rootPath();
    // Sorted so the list keeps a fixed order, and a root reported more than once appears only
    // once.
    raizes.sort();
    raizes.removeDuplicates();
    return raizes;
}

QString volumeDe(const QString& caminho) {
    QString existente = caminho;
    // Climbs to the nearest ancestor that exists, because QStorageInfo needs an existing path: for
    // "/mnt/x/fotos/novo" where only "/mnt/x" exists, the loop ends at "/mnt/x". An empty path
    // falls back to the filesystem root.
    while (!existente.isEmpty() && !QFileInfo::exists(existente))
        existente = QFileInfo(existente).path();
    const QStorageInfo v(existente.isEmpty() ? QDir::rootPath() : existente);
    // An invalid volume also falls back to the root, so the caller always gets some root.
    return v.isValid() ? v.rootPath() : QDir::rootPath();
}

QString mensagemDriveIlegivel(const QString& drive, const QString& padrao) {
    return QStringLiteral("Atenção!\n\nErro acessar drive: \"%1\".\n\nUtilizando drive padrão: \"%2\"").arg(drive, padrao);
}

QString mensagemPastaIlegivel(const QString& pasta) {
    return QStringLiteral("Erro ao acessar diretório: \n\n%1\n\nUtilizando diretório padrão.").arg(pasta);
}

bool existeBaseDeDados(const QString& unidade) {
    return storage::existeBanco(storage::modelo::pasta(unidade), storage::Lugar::Empresa);
}

QString ConfiguracoesGerais::unidadeDe(const Configuracao& config, const QString& pastaPrograma) {
    const QString unidade = config.unidade();
    return letraDeDrive(unidade) ? pastaPrograma : unidade;
}

ConfiguracoesGerais ConfiguracoesGerais::carregar(const Configuracao& config, const QString& pastaPrograma) {
    ConfiguracoesGerais c;
    c.unidade = unidadeDe(config, pastaPrograma);

    const QString pastaPadrao = pasta::fotos(pastaPrograma);
    c.imagens = config.imagens();
    // A folder that is missing, is a file, or cannot be read is replaced by the program's photo
    // folder. The message keeps the stored path.
    if (!QFileInfo(c.imagens).isDir() || !QFileInfo(c.imagens).isReadable()) {
        c.erroPasta = mensagemPastaIlegivel(c.imagens);
        c.imagens = pastaPadrao;
    }

    const QString drive = config.driveImagens();
    // The volume of the folder just kept, which may already be the fallback folder.
    const QString drivePadrao = volumeDe(c.imagens);
    if (letraDeDrive(drive))
        c.driveImagens = drivePadrao;
    else if (!volumesDisponiveis().contains(drive)) {
        c.avisoDrive = mensagemDriveIlegivel(drive, drivePadrao);
        c.driveImagens = drivePadrao;
    } else
        c.driveImagens = drive;
    return c;
}

void ConfiguracoesGerais::gravar(Configuracao& config) const { config.gravarBase(unidade, driveImagens, imagens); }

} // namespace cronvel
