#pragma once

#include "core/storage/banco.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <string_view>

namespace cronvel::intake {

/// Ends the process at the named step of an import when the environment variable
/// CRONVEL_INTERROMPER_EM names it: the tests stop an import at each step boundary this way and prove
/// that a retry loses and doubles nothing. Does nothing otherwise.
void pontoDeInterrupcao(const char* etapa);

/// What an import run recorded when it committed its punches.
struct ImportacaoPublicada {
    int importados = 0;
    int ignorados = 0;
    QString copia;     ///< the REGANT copy, full path
    QString renomeado; ///< the collected file's new name, full path (empty when it is kept as it is)
    QString guardado;  ///< where the file's bytes were kept unchanged, full path (empty unless asked)
};

/// The REGANT copy, the record of the import and the rename of one collected file, ordered so that a
/// process stopped at any moment leaves either nothing done (the file under its own name, no punch
/// committed, no copy) or the punches committed with everything needed to finish: the copy written
/// and on disk under a working name, the record of the import (the file's SHA-256 and the names it
/// will get) in the punches' own transaction. The next run of the same file finishes such an import
/// (copy under its final name, file renamed) instead of importing it again.
class PublicacaoImportacao {
public:
    /// `caminho`: the collected file, whose bytes are `conteudo`.
    PublicacaoImportacao(storage::Banco& banco, QString pastaRegant, QString caminho, const QByteArray& conteudo);

    /// Instead of renaming the imported file, keeps its bytes unchanged in `pasta` (a legal record),
    /// under the file's own name or, when another file took it, the next free "name-n". The copy is
    /// written and on disk before the commit, like the REGANT copy, and gets its name after it.
    /// Call before `concluirPendente`.
    void guardarOriginalEm(const QString& pasta);

    /// A run of this same file that committed its punches and stopped before its rename: finishes it
    /// and gives what it had recorded. Nothing when no such run is pending (a file copied back after
    /// its rename is imported again, as any other file).
    Resultado<std::optional<ImportacaoPublicada>> concluirPendente();

    /// Inside the punches' transaction, before its commit: writes `copia` to disk under a name of its
    /// own in REGANT (never replacing a copy of another run) and records the import.
    Status preparar(const QByteArray& copia, const QDateTime& inicio, const QDateTime& agora, int importados,
                    int ignorados);

    /// After the commit: the copy under its final name, the collected file renamed, the record closed.
    Resultado<ImportacaoPublicada> concluir();

    /// When the commit failed: removes the copy written by `preparar`.
    void desfazer();

private:
    QString guardaParcial() const;
    Status gravarGuarda();
    Resultado<QString> publicarGuarda();
    Resultado<ImportacaoPublicada> concluirRegistro(qint64 rowid, const QString& copiaParcial,
                                                    const QString& renomeado, int importados, int ignorados);

    storage::Banco& m_banco;
    QString m_pastaRegant;
    QString m_caminho;
    QByteArray m_conteudo;
    QString m_pastaGuarda;
    QString m_resumo;
    qint64 m_registro = 0;
    QString m_copiaParcial;
    QString m_renomeado;
    int m_importados = 0;
    int m_ignorados = 0;
};

/// The whole of a file, or the message that says in Portuguese why it cannot be read.
Resultado<QByteArray> lerArquivo(const QString& caminho);

/// Appends the REGANT line of a punch: date "dd/mm/yy", blank, time as read, blank, matrícula as read,
/// CR LF; with a five-character matrícula the line is the 20 characters the recovery reads back.
void acrescentarRegant(QByteArray& copia, const QDate& data, std::string_view hora, std::string_view matricula);

/// The REGANT copy name of a run started at `inicio`, with the suffix "-n" from the second copy of
/// that minute on: "yymmddhhnn.res", "yymmddhhnn-1.res"...
QString nomeCopiaRegant(const QDateTime& inicio, int sufixo = 0);
/// The new name of an imported file renamed at `momento`: "ZB_ddmmyyhhnnss.TXT".
QString nomeRenomeado(const QDateTime& momento);

} // namespace cronvel::intake
