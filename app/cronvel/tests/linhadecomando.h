#pragma once

#include <QString>
#include <QStringList>

namespace cronvel::teste {

/// What a run of the real cronvel program gave: exit status, standard output and standard error.
struct Execucao {
    int saida = -1;
    QString texto;
    QString erros;
};

/// Runs the built cronvel program with `args` on the program folder and CRONVEL.INI of a test;
/// `ambiente` adds "NOME=valor" variables to its environment.
Execucao executarCronvel(const QString& pastaPrograma, const QString& arquivoIni, QStringList args,
                         int esperaMs = 120000, const QStringList& ambiente = {});

/// The text of a PDF as pdftotext lays it out, with typographic ligatures undone and runs of blanks
/// made one.
QString textoDoPdf(const QString& arquivo);

} // namespace cronvel::teste
