/*
 * Manages companies: rows of the EMPRESA table in the program database, plus one folder per
 * company built from the template folder. Empresa converts to and from a storage Registro by
 * column name. Empresas lists, finds and edits rows through the shared Banco. On inclusion it
 * copies the template files and database before inserting the row, and removes the copied files if
 * either step fails. On exclusion it removes the files first and deletes the row only when that
 * succeeds.
 */
#include "empresas.h"

#include "codigos.h"
#include "pastaprograma.h"
#include "storage/modelo.h"

#include <QDir>
#include <QFile>

namespace cronvel {

using storage::Gravacao;
using storage::Registro;

namespace {
// Table name passed to every query and write.
const QString EMPRESA = QStringLiteral("EMPRESA");

/// The files of a folder, walked from the first entry until one repeats or `limite` were taken.
QStringList arquivosDe(const QString& pasta, int limite) {
    QStringList nomes;
    // Hidden files are included so they are copied too, and names are sorted for a fixed order.
    const QStringList listados = QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& nome : listados) {
        // The walk stops after limite names, so at most that many files are copied or removed, and
        // any files beyond them are left in place.
        if (nomes.size() >= limite || nomes.contains(nome))
            break;
        nomes << nome;
    }
    return nomes;
}
} // namespace

Registro Empresa::registro() const {
    return {{QStringLiteral("Codigo"), codigo},     {QStringLiteral("Razao"), razao},
            {QStringLiteral("Cgc"), cgc},           {QStringLiteral("Endereco"), endereco},
            {QStringLiteral("Cidade"), cidade},     {QStringLiteral("Atividade"), atividade},
            {QStringLiteral("CAEPF"), caepf},       {QStringLiteral("CNO"), cno}};
}

Empresa Empresa::doRegistro(const Registro& r) {
    return {r.texto(QStringLiteral("Codigo")),   r.texto(QStringLiteral("Razao")),
            r.texto(QStringLiteral("Cgc")),      r.texto(QStringLiteral("Endereco")),
            r.texto(QStringLiteral("Cidade")),   r.texto(QStringLiteral("Atividade")),
            r.texto(QStringLiteral("CAEPF")),    r.texto(QStringLiteral("CNO"))};
}

Empresas::Empresas(std::shared_ptr<storage::Banco> bancoPrograma, QString pastaPrograma)
    : m_banco(std::move(bancoPrograma)), m_pastaPrograma(std::move(pastaPrograma)) {}

QList<Empresa> Empresas::listar() const {
    QList<Empresa> lista;
    // A failed query gives an empty list, the same result as no companies. Rows come ordered by
    // name, then by code.
    const auto linhas = m_banco->consulta(EMPRESA, QStringLiteral("SELECT * FROM EMPRESA ORDER BY Razao, Codigo"));
    if (linhas)
        for (const Registro& r : linhas.valor())
            lista << Empresa::doRegistro(r);
    return lista;
}

std::optional<Empresa> Empresas::buscar(const QString& codigo) const {
    const auto linhas = m_banco->consulta(EMPRESA, QStringLiteral("SELECT * FROM EMPRESA WHERE Codigo = :codigo"),
                                          {{QStringLiteral("codigo"), codigo}});
    // A failed query and an unknown code both give nothing.
    if (!linhas || linhas.valor().isEmpty())
        return std::nullopt;
    return Empresa::doRegistro(linhas.valor().first());
}

std::optional<QString> Empresas::proximoCodigoLivre() const {
    // A code counts as taken when buscar finds a row with it.
    return primeiroCodigoLivre([this](const QString& codigo) { return buscar(codigo).has_value(); });
}

Status Empresas::copiarModelo(const QString& codigo) const {
    const QString origem = storage::modelo::pasta(m_pastaPrograma);
    const QString destino = pasta::empresa(m_pastaPrograma, codigo);
    if (!QDir().mkpath(destino))
        return Status::falha(QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(destino)));
    for (const QString& nome : arquivosDe(origem, limiteArquivos)) {
        if (nome == QLatin1String(storage::Banco::nomeArquivo))
            continue; // the database is the template's own business: a file or a schema
        const QString alvo = QDir(destino).filePath(nome);
        // QFile::copy does not overwrite, so an existing target is removed first.
        if (QFile::exists(alvo) && !QFile::remove(alvo))
            return Status::falha(QStringLiteral("Não foi possível substituir %1.").arg(QDir::toNativeSeparators(alvo)));
        if (!QFile::copy(QDir(origem).filePath(nome), alvo))
            return Status::falha(QStringLiteral("Não foi possível copiar %1.").arg(nome));
        // A copy keeps the template's permissions. The owner write bit is added so that a
        // read-only template still gives files that can later be replaced or removed.
        QFile::setPermissions(alvo, QFile::permissions(alvo) | QFileDevice::WriteOwner);
    }
    // The database is copied last, after every plain file.
    return storage::modelo::copiarBanco(m_pastaPrograma, destino);
}

Status Empresas::excluirArquivos(const QString& codigo) const {
    const QString alvo = pasta::empresa(m_pastaPrograma, codigo);
    // A company with no folder has nothing to delete, which counts as success.
    if (!QDir(alvo).exists())
        return {};
    // Only files are removed here; the folder stays. The database files are handled by
    // storage::excluirBanco.
    for (const QString& nome : arquivosDe(alvo, limiteArquivos))
        if (!QFile::remove(QDir(alvo).filePath(nome)))
            return Status::falha(QStringLiteral("Não foi possível excluir %1.").arg(nome));
    return storage::excluirBanco(alvo, storage::Lugar::Empresa);
}

Gravacao Empresas::incluir(const Empresa& empresa) {
    const QString destino = pasta::empresa(m_pastaPrograma, empresa.codigo);
    // Recorded before copying so that the rollback removes only a folder this call created. rmdir
    // removes only an empty folder.
    const bool pastaExistia = QDir(destino).exists();
    if (Status s = copiarModelo(empresa.codigo); !s) {
        // Errors from the rollback are not checked; the caller gets the copy error.
        excluirArquivos(empresa.codigo);
        if (!pastaExistia)
            QDir().rmdir(destino);
        return Gravacao::falha(s.erro());
    }
    // The row is inserted only after the files are in place. If the insert fails, the copied files
    // are removed again.
    Gravacao g = m_banco->inserir(EMPRESA, empresa.registro());
    if (!g.ok()) {
        excluirArquivos(empresa.codigo);
        if (!pastaExistia)
            QDir().rmdir(destino);
    }
    return g;
}

std::optional<Gravacao> Empresas::criar(Empresa empresa, QString* codigo) {
    // Gives nothing when no code is free. The chosen code is stored in *codigo before inclusion,
    // so the caller receives it even when incluir fails.
    const auto livre = proximoCodigoLivre();
    if (!livre)
        return std::nullopt;
    empresa.codigo = *livre;
    if (codigo)
        *codigo = *livre;
    return incluir(empresa);
}

Gravacao Empresas::alterar(const Empresa& empresa, const Registro& lido) {
    const auto linhas = m_banco->consulta(EMPRESA, QStringLiteral("SELECT rowid FROM EMPRESA WHERE Codigo = :c"),
                                          {{QStringLiteral("c"), empresa.codigo}});
    if (!linhas || linhas.valor().isEmpty())
        return Gravacao::falha(QStringLiteral("Empresa %1 não encontrada.").arg(empresa.codigo));
    // The row is found by code and then edited by its rowid. An empty lido uses the three-argument
    // editar; otherwise lido is passed on as well.
    const qint64 rowid = linhas.valor().first().rowid();
    if (lido.vazio())
        return m_banco->editar(EMPRESA, rowid, empresa.registro());
    return m_banco->editar(EMPRESA, rowid, empresa.registro(), lido);
}

Gravacao Empresas::excluir(const QString& codigo) {
    // Files go first: if any of them cannot be removed, the row stays and the company is still
    // listed.
    if (Status s = excluirArquivos(codigo); !s)
        return Gravacao::falha(s.erro());
    return m_banco->executa(EMPRESA, QStringLiteral("DELETE FROM EMPRESA WHERE Codigo = :c"),
                            {{QStringLiteral("c"), codigo}});
}

} // namespace cronvel
