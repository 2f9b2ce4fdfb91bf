#pragma once

#include "core/sessao.h"
#include "core/storage/banco.h"
#include "testsupport/programatemporario.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <array>

namespace cronvel::bench {

/// One PONTOS row as stored: matrícula, day "yyyy-MM-dd", time "hh:mm", mark.
using Linha = std::array<QString, 4>;

/// A company registered through the product's own code in a temporary program folder, with `quantos`
/// employees of matrícula "00001", "00002", ...; `erro` says why it could not be built.
struct EmpresaMedida {
    explicit EmpresaMedida(int quantos) {
        codigo = programa.criarEmpresa(QStringLiteral("EMPRESA DE MEDIDA"));
        auto aberta = abrirSessao(programa.caminhos(), codigo);
        if (!aberta) {
            erro = aberta.erro();
            return;
        }
        sessao = std::move(aberta.valor());
        storage::Transacao t(banco());
        for (int f = 1; f <= quantos; ++f) {
            const QString matricula = QString::asprintf("%05d", f);
            const storage::Gravacao g =
                banco().inserir(QStringLiteral("ARQUIVO"),
                                {{QStringLiteral("NOM_USER"), QStringLiteral("FUNCIONARIO ") + matricula},
                                 {QStringLiteral("DES_DOCTO"), matricula},
                                 {QStringLiteral("ATIVO"), true}});
            if (!g.ok()) {
                erro = g.mensagem;
                return;
            }
        }
        if (!t.confirmar())
            erro = QStringLiteral("cadastro dos funcionários não gravado");
    }

    bool pronta() const { return sessao && erro.isEmpty(); }
    storage::Banco& banco() { return *sessao->bancoEmpresa(); }

    /// Empties PONTOS and the originals, so that every repetition starts from the same company.
    bool esvaziarPontos() {
        QSqlQuery q(banco().conexao());
        return q.exec(QStringLiteral("DELETE FROM PONTOS")) && q.exec(QStringLiteral("DELETE FROM ORIGINAIS"));
    }

    teste::ProgramaTemporario programa;
    QString codigo;
    std::unique_ptr<Sessao> sessao;
    QString erro;
};

/// The bare insert into PONTOS: one prepared statement, positional values, one transaction.
inline bool insercaoNua(QSqlDatabase db, const QList<Linha>& linhas) {
    if (!db.transaction())
        return false;
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral(
            "INSERT INTO PONTOS (MATRICULA, DIA, HORABATIDA, CONTROLE) VALUES (?, ?, ?, ?)"))) {
        db.rollback();
        return false;
    }
    for (const Linha& l : linhas) {
        for (int i = 0; i < 4; ++i)
            q.bindValue(i, l[i]);
        if (!q.exec()) {
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

} // namespace cronvel::bench
