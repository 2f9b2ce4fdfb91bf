/*
 * Writes the headless commands' report output as text, PDF or CSV. Each failure becomes a message
 * and a return code through recusar. conferirArquivoDeSaida is meant to be called before any
 * computing starts. textoCsv reads a work table and formats it, and gravarCsv hands that text to
 * gravarTexto.
 */
#include "saidarelatorio.h"

#include "comandos.h"

#include "reports/renderizador.h"

#include "core/arquivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cronvel::app {

Status conferirArquivoDeSaida(const QString& caminho) {
    const QFileInfo info(caminho);
    QFile arquivo(caminho);
    const bool existia = info.exists();
    // Appending to an existing file tests write access without truncating it; for a missing path,
    // NewOnly creates the file, which is removed again below.
    if (info.isDir() || !arquivo.open(existia ? QIODevice::Append : (QIODevice::WriteOnly | QIODevice::NewOnly)))
        return Status::falha(QStringLiteral("Não é possível gravar o arquivo %1: %2. Nada foi calculado.")
                                 .arg(QDir::toNativeSeparators(caminho),
                                      info.isDir() ? QStringLiteral("é uma pasta") : erroDoArquivo(arquivo)));
    arquivo.close();
    // Only a file that this check created is removed; an existing one keeps its content.
    if (!existia)
        arquivo.remove();
    return {};
}

int gravarTexto(const QString& caminho, const QString& texto) {
    QFile arquivo(caminho);
    // The flush result is checked so a buffered write error is reported here rather than lost when
    // the file closes.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(texto.toUtf8()) < 0 ||
        !arquivo.flush())
        return recusar(QStringLiteral("Não foi possível gravar o arquivo %1: %2.")
                           .arg(QDir::toNativeSeparators(caminho), erroDoArquivo(arquivo)));
    return Sucesso;
}

int gravarPdf(const Resultado<relatorios::Documento>& documento, const QString& pdf) {
    if (!documento)
        return recusar(documento.erro());
    if (const Status gravado = relatorios::imprimirPdf(documento.valor(), pdf); !gravado)
        return recusar(gravado.erro());
    return Sucesso;
}

Resultado<QString> textoCsv(const storage::Banco& temp, const QString& tabela, const QStringList& campos) {
    // Rows come in rowid order, the order they were inserted; the table and field names go into
    // the SQL text as given.
    const auto linhas = temp.consulta(tabela, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                                  .arg(campos.join(QLatin1Char(',')), tabela));
    if (!linhas)
        return Resultado<QString>::falha(linhas.erro());
    QString texto = campos.join(QLatin1Char(';')) + QLatin1Char('\n');
    for (const storage::Registro& r : linhas.valor()) {
        QStringList valores;
        for (const QString& campo : campos) {
            const QVariant v = r.valor(campo);
            // Dates are written as dd/MM/yyyy, booleans as 1 or 0, and anything else through
            // QVariant::toString.
            valores << (v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                        : v.typeId() == QMetaType::Bool ? QString::number(int(v.toBool()))
                                                        : v.toString());
        }
        texto += valores.join(QLatin1Char(';')) + QLatin1Char('\n');
    }
    return texto;
}

int gravarCsv(const storage::Banco& temp, const QString& tabela, const QStringList& campos, const QString& arquivo) {
    const auto texto = textoCsv(temp, tabela, campos);
    if (!texto)
        return recusar(texto.erro());
    return gravarTexto(arquivo, texto.valor());
}

} // namespace cronvel::app
