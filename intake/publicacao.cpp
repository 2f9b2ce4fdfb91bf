/*
 * Publishes an imported punch file in resumable steps tracked in the IMPORTACOES table, keyed by
 * the SHA-256 digest of the file's bytes. preparar writes the REGANT copy, and also a copy of the
 * original when a keep folder is set. Both go under working names ending in part of the digest and
 * .parcial, and preparar then inserts an open record. concluir gives each file its final name, or
 * renames the source to a ZB_ name, and then marks the record CONCLUIDA. A later run of the same
 * bytes can call concluirPendente to finish an open record, and desfazer removes the working files
 * when preparar fails.
 */
#include "publicacao.h"

#include "core/arquivos.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <functional>

namespace cronvel::intake {

namespace {

// Each record row carries RESUMO, the source name, the REGANT copy name, the ZB_ name, counts and
// CONCLUIDA.
const QString tabela = QStringLiteral("IMPORTACOES");
const QString extensaoCopia = QStringLiteral(".res");

/// The final name of a copy from its working name "yymmddhhnn.res.<file digest>.parcial".
QString nomeFinalDaCopia(const QString& parcial) {
    // Keeps everything up to the last ".res" that is followed by a dot, folder included:
    // "0101010000-2.res.<digest>.parcial" becomes "0101010000-2.res".
    return parcial.left(parcial.lastIndexOf(extensaoCopia + QLatin1Char('.')) + extensaoCopia.size());
}

QString resumoDe(const QByteArray& conteudo) {
    return QString::fromLatin1(QCryptographicHash::hash(conteudo, QCryptographicHash::Sha256).toHex());
}

// An unreadable file gives an empty string, which never equals a hex digest, so callers treat it
// as different bytes.
QString resumoDoArquivo(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&arquivo);
    return QString::fromLatin1(hash.result().toHex());
}

QString nativo(const QString& caminho) { return QDir::toNativeSeparators(caminho); }

/// Renames `de` to the first free name that `nome(n)` gives in `pasta`, n = 0, 1, ...; never replaces
/// a file (the rename itself refuses an existing name, so two programs cannot take the same one).
std::optional<QString> renomearParaNomeLivre(const QString& de, const QString& pasta,
                                             const std::function<QString(int)>& nome) {
    // Gives up after 10000 names. A name that exists is skipped. When a rename fails and the
    // target is still absent, it failed for another reason and the search ends. A target that
    // appeared meanwhile went to another program, and the next name is tried.
    for (int n = 0; n < 10000; ++n) {
        const QString para = QDir(pasta).filePath(nome(n));
        if (QFileInfo::exists(para))
            continue;
        if (QFile::rename(de, para))
            return para;
        if (!QFileInfo::exists(para))
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// When the CRONVEL_INTERROMPER_EM environment variable equals the stage name, the process ends at
// once through std::_Exit, running no destructors or atexit handlers; the variable is read once
// per process.
void pontoDeInterrupcao(const char* etapa) {
    static const QByteArray pedida = qgetenv("CRONVEL_INTERROMPER_EM");
    if (!pedida.isEmpty() && pedida == etapa)
        std::_Exit(86);
}

Resultado<QByteArray> lerArquivo(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return Resultado<QByteArray>::falha(
            QStringLiteral("Não foi possível ler %1: %2").arg(QDir::toNativeSeparators(caminho), erroDoArquivo(arquivo)));
    QByteArray conteudo = arquivo.readAll();
    // readAll does not report a failure itself, so the device's error is checked afterwards.
    if (arquivo.error() != QFileDevice::NoError)
        return Resultado<QByteArray>::falha(
            QStringLiteral("Não foi possível ler %1: %2").arg(QDir::toNativeSeparators(caminho), erroDoArquivo(arquivo)));
    return conteudo;
}

// Writes the last two decimal digits, zero padded: 7 gives "07" and 123 gives "23".
static void doisDigitos(QByteArray& destino, int valor) {
    destino.append(char('0' + valor / 10 % 10));
    destino.append(char('0' + valor % 10));
}

// Appends one line "dd/mm/yy <hora> <matricula>" ended by CR LF, with hora and matricula copied
// byte for byte as given.
void acrescentarRegant(QByteArray& copia, const QDate& data, std::string_view hora,
                       std::string_view matricula) {
    doisDigitos(copia, data.day());
    copia.append('/');
    doisDigitos(copia, data.month());
    copia.append('/');
    doisDigitos(copia, data.year() % 100);
    copia.append(' ');
    copia.append(hora.data(), qsizetype(hora.size()));
    copia.append(' ');
    copia.append(matricula.data(), qsizetype(matricula.size()));
    copia.append("\r\n", 2);
}

// Suffix 0 gives "yyMMddHHmm.res" and suffix 2 gives "yyMMddHHmm-2.res", so runs of the same
// minute get distinct names.
QString nomeCopiaRegant(const QDateTime& inicio, int sufixo) {
    return inicio.toString(QStringLiteral("yyMMddHHmm")) +
           (sufixo > 0 ? QStringLiteral("-%1").arg(sufixo) : QString()) + QStringLiteral(".res");
}

// ZB_, then day, month, two-digit year and the time to the second, then .TXT.
QString nomeRenomeado(const QDateTime& momento) {
    return QStringLiteral("ZB_") + momento.toString(QStringLiteral("ddMMyyHHmmss")) + QStringLiteral(".TXT");
}

// The digest is computed once here from the given bytes; every working name and record lookup uses
// it afterwards.
PublicacaoImportacao::PublicacaoImportacao(storage::Banco& banco, QString pastaRegant, QString caminho,
                                           const QByteArray& conteudo)
    : m_banco(banco), m_pastaRegant(std::move(pastaRegant)), m_caminho(std::move(caminho)), m_conteudo(conteudo),
      m_resumo(resumoDe(conteudo)) {}

// An empty folder, the default, means no copy of the original is kept and the source is renamed
// instead.
void PublicacaoImportacao::guardarOriginalEm(const QString& pasta) { m_pastaGuarda = pasta; }

// Uses the first 16 hex digits of the digest, the same part preparar puts in the REGANT working
// name.
QString PublicacaoImportacao::guardaParcial() const {
    return QDir(m_pastaGuarda).filePath(QFileInfo(m_caminho).fileName() + QLatin1Char('.') + m_resumo.left(16) +
                                        QStringLiteral(".parcial"));
}

// The file must open, be written in full and pass gravarNoDisco; any failure removes the partial
// file so no half copy stays.
Status PublicacaoImportacao::gravarGuarda() {
    if (!QDir().mkpath(m_pastaGuarda))
        return Status::falha(QStringLiteral("Não foi possível criar a pasta %1; nada foi importado.").arg(nativo(m_pastaGuarda)));
    QFile arquivo(guardaParcial());
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(m_conteudo) != m_conteudo.size() ||
        !gravarNoDisco(arquivo)) {
        const QString erro = erroDoArquivo(arquivo);
        arquivo.close();
        QFile::remove(arquivo.fileName());
        return Status::falha(QStringLiteral("Não foi possível guardar o arquivo em %1: %2; nada foi importado.")
                                 .arg(nativo(m_pastaGuarda), erro));
    }
    return {};
}

Resultado<QString> PublicacaoImportacao::publicarGuarda() {
    const QString parcial = guardaParcial();
    const QFileInfo original(m_caminho);
    const QString final = QDir(m_pastaGuarda).filePath(original.fileName());
    if (!QFileInfo::exists(parcial))
        return final; // published by the run that stopped before closing its record
    // The same bytes kept already (the same file imported twice) need no second copy.
    if (QFileInfo::exists(final) && resumoDoArquivo(final) == m_resumo) {
        QFile::remove(parcial);
        return final;
    }
    // Free names are tried as base.ext, base-1.ext, base-2.ext and so on; a source without a
    // suffix gets no dot.
    const QString base = original.completeBaseName();
    const QString extensao = original.suffix().isEmpty() ? QString() : QLatin1Char('.') + original.suffix();
    const auto nome = renomearParaNomeLivre(parcial, m_pastaGuarda, [&](int n) {
        return (n == 0 ? base : base + QStringLiteral("-%1").arg(n)) + extensao;
    });
    if (!nome)
        return Resultado<QString>::falha(QStringLiteral("Os pontos foram gravados, mas a cópia %1 não pôde receber seu "
                                                        "nome final; importe o arquivo novamente para concluir.")
                                             .arg(nativo(parcial)));
    gravarPastaNoDisco(m_pastaGuarda);
    return *nome;
}

Resultado<std::optional<ImportacaoPublicada>> PublicacaoImportacao::concluirPendente() {
    using R = Resultado<std::optional<ImportacaoPublicada>>;
    // Only open records of this file's digest are considered, newest first, and only the newest
    // one is resumed.
    const auto pendentes = m_banco.consulta(
        tabela,
        QStringLiteral("SELECT rowid, * FROM IMPORTACOES WHERE RESUMO = :r AND CONCLUIDA = 0 ORDER BY rowid DESC"),
        {{QStringLiteral("r"), m_resumo}});
    if (!pendentes)
        return R::falha(pendentes.erro());
    if (pendentes.valor().isEmpty())
        return R(std::nullopt);
    const storage::Registro& r = pendentes.valor().first();
    // The recorded ZB_ name is looked for in the folder of the file now being imported.
    const QString pasta = QFileInfo(m_caminho).absolutePath();
    const QString renomeado = r.texto(QStringLiteral("RENOMEADO"));
    const QString jaRenomeado = QDir(pasta).filePath(renomeado);
    // The run renamed its file and stopped before closing its record: this file is a copy put back,
    // which is imported again like any other file.
    if (!renomeado.isEmpty() && QFileInfo::exists(jaRenomeado) && resumoDoArquivo(jaRenomeado) == m_resumo) {
        // Closing the stale record and returning nothing lets the caller import this file as a new
        // one.
        const auto fechado = m_banco.editar(tabela, r.rowid(), {{QStringLiteral("CONCLUIDA"), true}});
        if (!fechado.ok())
            return R::falha(fechado.mensagem);
        return R(std::nullopt);
    }
    // COPIA still holds the working name written by preparar, joined here to the REGANT folder.
    auto concluida = concluirRegistro(r.rowid(), QDir(m_pastaRegant).filePath(r.texto(QStringLiteral("COPIA"))),
                                      renomeado, r.inteiro(QStringLiteral("IMPORTADOS")),
                                      r.inteiro(QStringLiteral("IGNORADOS")));
    if (!concluida)
        return R::falha(concluida.erro());
    return R(concluida.valor());
}

Status PublicacaoImportacao::preparar(const QByteArray& copia, const QDateTime& inicio, const QDateTime& agora,
                                      int importados, int ignorados) {
    // Checked first, so nothing is written when the REGANT folder is missing.
    if (!QDir(m_pastaRegant).exists())
        return Status::falha(QStringLiteral("A pasta %1 não existe; nada foi importado.").arg(nativo(m_pastaRegant)));
    // The working name carries the file's digest: what a run of this file stopped before its commit
    // left behind is found and removed, and two runs of the same minute never write into one file.
    const QString sufixoParcial = QLatin1Char('.') + m_resumo.left(16) + QStringLiteral(".parcial");
    const QDir regant(m_pastaRegant);
    // Working files of this digest are removed whatever minute they were named for.
    for (const QString& abandonada : regant.entryList({QLatin1Char('*') + sufixoParcial}, QDir::Files))
        QFile::remove(regant.filePath(abandonada));
    QFile arquivo;
    // Tries the yyMMddHHmm.res name, then -1, -2 and so on. A name whose final file exists is
    // skipped, and NewOnly refuses a working file another run already created. A failure that left
    // no such file is not a name clash; it stops the search with the file closed.
    for (int n = 0; n < 10000; ++n) {
        const QString final = regant.filePath(nomeCopiaRegant(inicio, n));
        if (QFileInfo::exists(final))
            continue;
        arquivo.setFileName(final + sufixoParcial);
        if (arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (!QFileInfo::exists(arquivo.fileName()))
            break; // refused for another reason than a name already taken
    }
    if (!arquivo.isOpen())
        return Status::falha(QStringLiteral("Não foi possível criar a cópia em %1: %2; nada foi importado.")
                                 .arg(nativo(m_pastaRegant), erroDoArquivo(arquivo)));
    // Stored before writing so that desfazer can remove the file on the failures below.
    m_copiaParcial = arquivo.fileName();
    if (arquivo.write(copia) != copia.size() || !gravarNoDisco(arquivo)) {
        const QString erro = erroDoArquivo(arquivo);
        arquivo.close();
        desfazer();
        return Status::falha(QStringLiteral("Não foi possível gravar a cópia %1: %2; nada foi importado.")
                                 .arg(nativo(m_copiaParcial), erro));
    }
    arquivo.close();
    // The keep copy is written only after the REGANT copy is complete; its failure removes both
    // working files.
    if (!m_pastaGuarda.isEmpty()) {
        if (Status s = gravarGuarda(); !s) {
            desfazer();
            return s;
        }
    }
    pontoDeInterrupcao("copia-gravada");

    // The ZB_ name is fixed now from `agora` and stored in the record, so a resumed run renames to
    // the same base; with a keep folder there is no rename and it stays empty.
    m_renomeado = m_pastaGuarda.isEmpty() ? nomeRenomeado(agora) : QString();
    m_importados = importados;
    m_ignorados = ignorados;
    // The row starts with CONCLUIDA false, the open state concluirPendente looks for by RESUMO.
    const storage::Gravacao g =
        m_banco.inserir(tabela, {{QStringLiteral("RESUMO"), m_resumo},
                                 {QStringLiteral("ARQUIVO"), QFileInfo(m_caminho).fileName()},
                                 {QStringLiteral("COPIA"), QFileInfo(m_copiaParcial).fileName()},
                                 {QStringLiteral("RENOMEADO"), m_renomeado},
                                 {QStringLiteral("DATAHORA"), agora},
                                 {QStringLiteral("IMPORTADOS"), importados},
                                 {QStringLiteral("IGNORADOS"), ignorados},
                                 {QStringLiteral("CONCLUIDA"), false}});
    if (!g.ok()) {
        desfazer();
        return Status::falha(g.mensagem);
    }
    // concluir needs this rowid to close the record.
    m_registro = g.rowid;
    return {};
}

Resultado<ImportacaoPublicada> PublicacaoImportacao::concluir() {
    pontoDeInterrupcao("confirmado");
    // Finishes with the names and counts preparar stored on this object.
    return concluirRegistro(m_registro, m_copiaParcial, m_renomeado, m_importados, m_ignorados);
}

Resultado<ImportacaoPublicada> PublicacaoImportacao::concluirRegistro(qint64 rowid, const QString& copiaParcial,
                                                                      const QString& renomeado, int importados,
                                                                      int ignorados) {
    using R = Resultado<ImportacaoPublicada>;
    ImportacaoPublicada publicada{importados, ignorados, {}, {}, {}};
    // The reserved final name is derived from the working name by dropping the digest part.
    const QString copiaFinal = nomeFinalDaCopia(copiaParcial);
    if (QFileInfo::exists(copiaParcial)) {
        // The copy's final name was free when it was reserved; should another program have taken it
        // since, the next free one of the same minute is used.
        const QString base = QFileInfo(copiaFinal).completeBaseName();
        const auto nome = renomearParaNomeLivre(copiaParcial, m_pastaRegant, [&base](int n) {
            return (n == 0 ? base : base + QStringLiteral("-%1").arg(n)) + QStringLiteral(".res");
        });
        if (!nome)
            return R::falha(QStringLiteral("Os pontos foram gravados, mas a cópia %1 não pôde receber seu nome "
                                           "final; importe o arquivo novamente para concluir.")
                                .arg(nativo(copiaParcial)));
        publicada.copia = *nome;
        gravarPastaNoDisco(m_pastaRegant);
    } else {
        // With no working file left, the copy is taken as already renamed by an earlier run under
        // its reserved name.
        publicada.copia = copiaFinal;
    }
    pontoDeInterrupcao("copia-publicada");

    // With a keep folder the source stays in place; the kept copy is published and the record
    // closed with the copy's final name.
    if (!m_pastaGuarda.isEmpty()) {
        const auto guardado = publicarGuarda();
        if (!guardado)
            return R::falha(guardado.erro());
        publicada.guardado = guardado.valor();
        pontoDeInterrupcao("renomeado");
        const auto fechado = m_banco.editar(tabela, rowid,
                                            {{QStringLiteral("COPIA"), QFileInfo(publicada.copia).fileName()},
                                             {QStringLiteral("CONCLUIDA"), true}});
        if (!fechado.ok())
            return R::falha(fechado.mensagem);
        return publicada;
    }

    // Otherwise the source is renamed in its own folder to the recorded ZB_ base, then _1, _2 and
    // so on when taken.
    const QString pasta = QFileInfo(m_caminho).absolutePath();
    const QString base = QFileInfo(renomeado).completeBaseName();
    const auto novo = renomearParaNomeLivre(m_caminho, pasta, [&base](int n) {
        return (n == 0 ? base : base + QStringLiteral("_%1").arg(n)) + QStringLiteral(".TXT");
    });
    if (!novo)
        return R::falha(QStringLiteral("Os pontos foram gravados, mas não foi possível renomear %1; importe o "
                                       "arquivo novamente para concluir.")
                            .arg(nativo(m_caminho)));
    publicada.renomeado = *novo;
    gravarPastaNoDisco(pasta);
    pontoDeInterrupcao("renomeado");

    // The record is closed last, with the names actually used, so a stop before this line leaves
    // it open for concluirPendente.
    const auto fechado = m_banco.editar(tabela, rowid,
                                        {{QStringLiteral("COPIA"), QFileInfo(publicada.copia).fileName()},
                                         {QStringLiteral("RENOMEADO"), QFileInfo(publicada.renomeado).fileName()},
                                         {QStringLiteral("CONCLUIDA"), true}});
    if (!fechado.ok())
        return R::falha(fechado.mensagem);
    return publicada;
}

// Removes only the working files; no record is touched.
void PublicacaoImportacao::desfazer() {
    if (!m_copiaParcial.isEmpty())
        QFile::remove(m_copiaParcial);
    if (!m_pastaGuarda.isEmpty())
        QFile::remove(guardaParcial());
}

} // namespace cronvel::intake
