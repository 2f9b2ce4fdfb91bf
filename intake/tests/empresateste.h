/*
 * A gtest fixture base that creates a company named EMPRESA TESTE in a temporary program folder
 * and opens a session on it, so each test starts from an empty company database. Helpers insert
 * employees into ARQUIVO and punches into PONTOS, count rows, write Latin-1 CRLF input files, and
 * read PONTOS back as text lines in rowid order. Every helper goes through `sessao`, so none may
 * run before a successful SetUp. The scripted DialogoRoteiro is a member so tests can hand it to
 * the code under test and then check what it was asked and shown.
 */
#pragma once

#include "core/dialogoroteiro.h"
#include "core/sessao.h"
#include "core/storage/banco.h"
#include "testsupport/programatemporario.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

// These printers sit in Qt's namespace, next to QString and QStringList, so gtest's lookup finds
// them and prints failing values as quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& texto, std::ostream* saida) { *saida << '"' << texto.toStdString() << '"'; }
inline void PrintTo(const QStringList& lista, std::ostream* saida) {
    *saida << '{';
    for (const QString& t : lista)
        *saida << " \"" << t.toStdString() << '"';
    *saida << " }";
}
QT_END_NAMESPACE

namespace cronvel::teste {

/// A company opened in a temporary program folder, with a scripted Dialogo and helpers to add
/// employees and punches and to read PONTOS back in a stable order.
class EmpresaTeste : public ::testing::Test {
protected:
    // A failed ASSERT here returns early and leaves `sessao` null; gtest then skips the test body,
    // so no helper dereferences it.
    void SetUp() override {
        ASSERT_TRUE(programa.valido());
        const QString codigo = programa.criarEmpresa(QStringLiteral("EMPRESA TESTE"));
        ASSERT_FALSE(codigo.isEmpty());
        auto aberta = abrirSessao(programa.caminhos(), codigo);
        // The streamed text is the session's own error message, so a failed open says why.
        ASSERT_TRUE(aberta.ok()) << aberta.erro().toStdString();
        sessao = std::move(aberta.valor());
    }

    // These accessors dereference the session without checking, so they rely on SetUp having
    // succeeded.
    storage::Banco& banco() { return *sessao->bancoEmpresa(); }
    Configuracao& config() { return sessao->configuracao(); }

    // The matrícula is stored in DES_DOCTO, and every employee added here is active.
    void funcionario(const QString& nome, const QString& matricula, const QString& memoria6d = {}) {
        ASSERT_TRUE(banco()
                        .inserir(QStringLiteral("ARQUIVO"), {{QStringLiteral("NOM_USER"), nome},
                                                             {QStringLiteral("DES_DOCTO"), matricula},
                                                             {QStringLiteral("MEMORIA6D"), memoria6d},
                                                             {QStringLiteral("ATIVO"), true}})
                        .ok());
    }

    // CONTROLE defaults to empty; the editor tests show a punch changed in the grid saved with "*"
    // there.
    void ponto(const QString& matricula, const QDate& dia, const QString& hora, const QString& controle = {}) {
        ASSERT_TRUE(banco()
                        .inserir(QStringLiteral("PONTOS"), {{QStringLiteral("MATRICULA"), matricula},
                                                            {QStringLiteral("DIA"), dia},
                                                            {QStringLiteral("HORABATIDA"), hora},
                                                            {QStringLiteral("CONTROLE"), controle}})
                        .ok());
    }

    /// Every row of `tabela` as "MATRICULA DIA HORA CONTROLE", in storage order.
    QStringList linhas(const QString& tabela = QStringLiteral("PONTOS")) {
        QStringList r;
        // The table name goes into the SQL text as `%1` as well as being passed to `consulta`.
        const auto lidas = banco().consulta(
            tabela, QStringLiteral("SELECT MATRICULA, DIA, HORABATIDA, CONTROLE FROM %1 ORDER BY rowid").arg(tabela));
        // EXPECT rather than ASSERT, because this helper returns a value; a failed query gives an
        // empty list.
        EXPECT_TRUE(lidas.ok()) << lidas.erro().toStdString();
        if (lidas)
            for (const storage::Registro& l : lidas.valor())
                r << QStringLiteral("%1 %2 %3 %4")
                         .arg(l.texto(QStringLiteral("MATRICULA")), l.data(QStringLiteral("DIA")).toString(Qt::ISODate),
                              l.texto(QStringLiteral("HORABATIDA")), l.texto(QStringLiteral("CONTROLE")))
                         .trimmed();
        return r;
    }

    int contar(const QString& tabela) {
        const auto r = banco().consulta(tabela, QStringLiteral("SELECT count(*) AS N FROM %1").arg(tabela));
        // Returns -1 when the query fails or yields no row, so a broken table cannot pass for an
        // empty one.
        return r && !r.valor().isEmpty() ? r.valor().first().valor(QStringLiteral("N")).toInt() : -1;
    }

    QString escrever(const QString& nome, const QStringList& conteudo, const QString& pasta = {}) {
        // An empty `pasta` writes into the program folder.
        const QString caminho = QDir(pasta.isEmpty() ? programa.pasta() : pasta).filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString& l : conteudo)
            f.write(l.toLatin1() + "\r\n");
        return caminho;
    }

    ProgramaTemporario programa;
    std::unique_ptr<Sessao> sessao;
    DialogoRoteiro dialogo;
};

} // namespace cronvel::teste
