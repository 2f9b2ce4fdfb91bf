/*
 * Helpers shared by the fuzz targets. A message handler is installed during static initialization
 * through `silenciado`, so every target linked with this file drops Qt's non-fatal messages. The
 * scratch folder is made on the first call to pastaDoProcesso and removed when the process ends.
 * exigir, gravar and pastaDoProcesso abort the process when a promise fails, which the fuzzer
 * reports as a finding.
 */
#include "apoio.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace cronvel::fuzz {

namespace {

// Millions of runs would print the same warnings of Qt over and over; only fatal messages stay.
void silenciar(QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
    // Non-fatal messages are dropped entirely. Fatal ones are printed and end the process with
    // abort.
    if (tipo == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(texto));
        std::abort();
    }
}

// The lambda runs during static initialization, before any call to LLVMFuzzerTestOneInput; the
// bool exists only to make it run.
const bool silenciado = [] {
    qInstallMessageHandler(silenciar);
    return true;
}();

} // namespace

QByteArray bytesDe(const std::uint8_t* dados, std::size_t tamanho) {
    return QByteArray(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
}

void exigir(bool condicao, const char* texto) {
    if (condicao)
        return;
    std::fprintf(stderr, "Promessa quebrada: %s\n", texto);
    std::abort();
}

QString pastaDoProcesso() {
    // A function-local static makes the folder once per process. The unique_ptr destroys the
    // QTemporaryDir at exit, which removes the folder.
    static const std::unique_ptr<QTemporaryDir> pasta = [] {
        auto p = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/cronvel-fuzz-XXXXXX"));
        exigir(p->isValid(), "pasta temporária do processo");
        return p;
    }();
    return pasta->path();
}

void gravar(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    // A short write counts as a failure just like a failed open.
    exigir(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(),
           "gravar a entrada num arquivo");
}

QByteArray ler(const QString& caminho) {
    QFile f(caminho);
    // A file that cannot be opened gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void esvaziar(const QString& pasta) {
    QDir dir(pasta);
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                   QDir::NoDotAndDotDot)) {
        // A symbolic link to a folder is removed as a link, not followed, so the recursive removal
        // never reaches what it points to.
        if (info.isDir() && !info.isSymLink())
            QDir(info.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(info.absoluteFilePath());
    }
}

QStringList arquivosAbaixo(const QString& pasta) {
    QStringList lista;
    const QDir base(pasta);
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        lista << base.relativeFilePath(it.next());
    // Sorted, so the list does not depend on the order in which the iterator finds the files.
    lista.sort();
    return lista;
}

} // namespace cronvel::fuzz
