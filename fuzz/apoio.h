#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: the input as bytes, a scratch folder for the process, and the check
// that ends the process when the code under test breaks one of its promises.
namespace cronvel::fuzz {

/// The bytes of one input.
QByteArray bytesDe(const std::uint8_t* dados, std::size_t tamanho);

/// Ends the process (abort, which the fuzzer reports as a finding) with `texto` when `condicao` is false.
void exigir(bool condicao, const char* texto);

/// A folder of the temporary directory that lives as long as the process.
QString pastaDoProcesso();

/// Replaces `caminho` by `bytes`; ends the process when it cannot.
void gravar(const QString& caminho, const QByteArray& bytes);

/// The bytes of `caminho`; empty when it cannot be read.
QByteArray ler(const QString& caminho);

/// Removes everything inside `pasta`, keeping the folder itself.
void esvaziar(const QString& pasta);

/// Every file below `pasta`, as paths relative to it, sorted.
QStringList arquivosAbaixo(const QString& pasta);

} // namespace cronvel::fuzz
