#pragma once

#include <QString>

namespace cronvel::instalacao {

/// The configuration file of the whole machine: its `PASTA=` names a program folder shared by every user.
QString arquivoConfiguracaoSistema();

/// Whether a program in `pastaExecutavel` runs installed, so that its data cannot live beside it: the folder
/// is under /usr or /opt, or the user cannot write into it (`gravavel`). A build tree is neither.
bool executavelInstalado(const QString& pastaExecutavel, bool gravavel);

/// The program folder named by the text of the machine's configuration file (`PASTA=...`; lines starting
/// with # or ; are comments); empty when it names none.
QString pastaDaConfiguracao(const QString& texto);

/// Folder of the files shipped with the programs (collectors' language files, default layout):
/// `<prefixo>/share/cronvel` beside an installed `<prefixo>/bin`, else the executable's own folder.
QString pastaArquivosDoPrograma(const QString& pastaExecutavel);

/// The operator's guide: `docs/` beside the executable in a build tree, `<prefixo>/share/doc/cronvel`
/// when installed.
QString arquivoGuiaDoOperador(const QString& pastaExecutavel);

} // namespace cronvel::instalacao
