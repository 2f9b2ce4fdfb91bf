// The headless period closing, run as the real cronvel program: each exit status and what it leaves.
#include "linhadecomando.h"

#include "core/storage/banco.h"
#include "testsupport/programatemporario.h"

#include <QDate>

#include <gtest/gtest.h>

// These let googletest print QString and QStringList values as readable text in failed assertions;
// lists are joined with " ; ".
inline void PrintTo(const QString& texto, std::ostream* os) {
    *os << texto.toStdString();
}
inline void PrintTo(const QStringList& textos, std::ostream* os) {
    *os << textos.join(" ; ").toStdString();
}

namespace {

using namespace cronvel;
using cronvel::teste::Execucao;

QString data(const QDate& d) {
    return d.toString("dd/MM/yyyy");
}

/// A program folder with one company made by the product's own code.
class FechamentoPelaLinhaDeComando : public ::testing::Test {
protected:
    // Each test gets a fresh program folder and company, so closings made by one test never reach
    // another.
    void SetUp() override {
        ASSERT_TRUE(programa.valido());
        codigo = programa.criarEmpresa("Folha Ltda");
        ASSERT_FALSE(codigo.isEmpty());
    }

    // USER=rotina sets the system user name that the trail records, as the expected "rotina" field
    // shows.
    Execucao executar(QStringList args) const {
        return cronvel::teste::executarCronvel(programa.pasta(), programa.arquivoIni(), std::move(args),
                                               120000, {"USER=rotina"});
    }
    Execucao fechar(const QDate& ate) const {
        return executar({"fechamento", "--empresa", codigo, "--ate", data(ate)});
    }

    /// FECHAMENTOS and the closing rows of the trail, as "field|field" texts.
    QStringList registros() const {
        // On any failure the single error text is returned as the list, so comparisons with the
        // expected rows fail and show why.
        auto banco = storage::Banco::abrir(pasta::empresa(programa.pasta(), codigo), storage::Lugar::Empresa);
        if (!banco)
            return {banco.erro()};
        QStringList saida;
        const auto fechamentos =
            banco.valor()->consulta("FECHAMENTOS", "SELECT ATE, REABERTO FROM FECHAMENTOS ORDER BY rowid");
        const auto trilha = banco.valor()->consulta(
            "TRATAMENTOS", "SELECT TIPO, DIA, NIVEL, USUARIO, MOTIVO FROM TRATAMENTOS ORDER BY rowid");
        if (!fechamentos || !trilha)
            return {fechamentos.erro() + trilha.erro()};
        for (const storage::Registro& r : fechamentos.valor())
            saida << QString("FECHAMENTOS|%1|%2")
                         .arg(r.data("ATE").toString(Qt::ISODate),
                              r.flag("REABERTO") ? "reaberto" : "vigente");
        for (const storage::Registro& r : trilha.valor()) {
            QStringList campos{"TRATAMENTOS"};
            // The fields follow the SELECT order TIPO, DIA, NIVEL, USUARIO, MOTIVO. For example, a
            // closing gives "TRATAMENTOS|F|2026-01-31|Supervisor|rotina|" with an empty reason at
            // the end.
            for (const QString& c : r.campos())
                campos << r.texto(c);
            saida << campos.join('|');
        }
        return saida;
    }

    teste::ProgramaTemporario programa;
    QString codigo;
};

TEST_F(FechamentoPelaLinhaDeComando, UsoIncorretoNaoMudaNada) {
    const struct {
        const char* regra;
        QStringList args;
        const char* mensagem;
    } casos[] = {
        {"nem fechar nem reabrir",
         {},
         "Informe --ate DATA para fechar o período ou --reabrir --motivo TEXTO"},
        {"fechar e reabrir juntos",
         {"--ate", "31/01/2026", "--reabrir", "--motivo", "x"},
         "Informe --ate DATA"},
        {"data que não existe", {"--ate", "31/02/2026"}, "Data inválida em --ate: use dd/mm/aaaa."},
        {"reabrir sem motivo",
         {"--reabrir"},
         "Informe o motivo da reabertura do período com --motivo TEXTO."},
        {"motivo em branco", {"--reabrir", "--motivo", "  "}, "Informe o motivo da reabertura do período"},
        {"motivo sem reabrir",
         {"--ate", "31/01/2026", "--motivo", "x"},
         "A opção --motivo acompanha --reabrir."},
        {"opção desconhecida", {"--ate", "31/01/2026", "--ontem", "1"}, "Opção desconhecida: --ontem"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        // Every case is a usage error: exit 2, the usage line on stderr, nothing on stdout.
        const Execucao r = executar(QStringList{"fechamento", "--empresa", codigo} + c.args);
        EXPECT_EQ(r.saida, 2) << r.erros.toStdString();
        EXPECT_TRUE(r.erros.contains(QString::fromUtf8(c.mensagem))) << r.erros.toStdString();
        EXPECT_TRUE(r.erros.contains(
            "cronvel fechamento --empresa CÓDIGO (--ate DD/MM/AAAA | --reabrir --motivo TEXTO)"));
        EXPECT_TRUE(r.texto.isEmpty());
    }
    // No malformed call may write a closing or a trail row.
    EXPECT_EQ(registros(), QStringList());
}

TEST_F(FechamentoPelaLinhaDeComando, FechaRecusaOQueNaoPodeEReabreComMotivo) {
    const QDate hoje = QDate::currentDate();
    // The last day of last month. For example, on 15/03/2026 it is 01/03/2026 minus one day, which
    // is 28/02/2026.
    const QDate ate = QDate(hoje.year(), hoje.month(), 1).addDays(-1);
    const QString iso = ate.toString(Qt::ISODate);

    // Refused (1), with the reason on stderr and nothing written.
    const struct {
        const char* regra;
        QStringList args;
        QString mensagem;
    } recusas[] = {
        {"nada fechado para reabrir",
         {"--empresa", codigo, "--reabrir", "--motivo", "Erro"},
         "Nenhum período está fechado.\n"},
        {"período que não terminou",
         {"--empresa", codigo, "--ate", data(hoje.addDays(1))},
         QString("Não é possível fechar um período que ainda não terminou (%1).\n")
             .arg(data(hoje.addDays(1)))},
        {"empresa que não existe", {"--empresa", "999", "--ate", data(ate)}, "Empresa 999 não cadastrada.\n"},
        {"sem empresa", {"--ate", data(ate)}, "Informe a empresa com --empresa CÓDIGO.\n"},
    };
    for (const auto& c : recusas) {
        SCOPED_TRACE(c.regra);
        const Execucao r = executar(QStringList{"fechamento"} + c.args);
        EXPECT_EQ(r.saida, 1) << r.erros.toStdString();
        EXPECT_TRUE(r.erros.contains(c.mensagem)) << r.erros.toStdString();
        EXPECT_TRUE(r.texto.isEmpty());
    }
    // Refusals leave both tables empty.
    EXPECT_EQ(registros(), QStringList());

    // Closed (0), by the system user with the supervisor's level; a second closing up to it is refused.
    Execucao r = fechar(ate);
    ASSERT_EQ(r.saida, 0) << r.erros.toStdString();
    EXPECT_EQ(r.texto, QString("Período fechado até %1.\n").arg(data(ate)));
    // An earlier date is refused while a closing up to ate is still in force.
    r = fechar(ate.addDays(-1));
    EXPECT_EQ(r.saida, 1);
    EXPECT_TRUE(r.erros.contains(QString("O período já está fechado até %1.\n").arg(data(ate))))
        << r.erros.toStdString();
    EXPECT_EQ(registros(), QStringList({"FECHAMENTOS|" + iso + "|vigente",
                                        "TRATAMENTOS|F|" + iso + "|Supervisor|rotina|"}));

    // Reopened (0) with its reason; then the closing may be made again.
    r = executar({"fechamento", "--empresa", codigo, "--reabrir", "--motivo", "Atestado entregue depois"});
    ASSERT_EQ(r.saida, 0) << r.erros.toStdString();
    EXPECT_EQ(r.texto, QString("Fechamento até %1 desfeito. Nenhum período fechado.\n").arg(data(ate)));
    EXPECT_EQ(registros(),
              QStringList({"FECHAMENTOS|" + iso + "|reaberto", "TRATAMENTOS|F|" + iso + "|Supervisor|rotina|",
                           "TRATAMENTOS|R|" + iso + "|Supervisor|rotina|Atestado entregue depois"}));
    // After the reopening, the earlier date that was refused above is accepted.
    r = fechar(ate.addDays(-1));
    EXPECT_EQ(r.saida, 0) << r.erros.toStdString();
}

} // namespace
