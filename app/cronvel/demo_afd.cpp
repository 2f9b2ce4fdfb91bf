/*
 * Prepares the data for importing punches from a certified clock. It gives each employee a CPF,
 * registers the gate clock once, and writes last month's AFD file for that clock in the program
 * folder. The file is written only if it does not exist yet, and its punches use the CPFs gathered
 * in the first pass.
 */
#include "demo.h"

#include "core/storage/banco.h"
#include "legal/afd.h"
#include "legal/digitos.h"

#include <QDir>
#include <QFile>

namespace cronvel::app {

namespace {

const QString identificacaoDemo = QStringLiteral("00004004330001234");
const QString cnpjDemo = QStringLiteral("12345678000195");

/// A CPF with valid check digits, different for each demonstration employee.
QString cpfDemo(int numero) {
    // The base is 9 digits, padded with zeros, and digitosCpf appends the check digits; matrícula
    // 1 gives the base 203041117.
    const QString base = QString::number(203040000 + numero * 1117).rightJustified(9, u'0');
    return base + digitosCpf(base);
}

} // namespace

QString arquivoAfdDemo(const QString& pastaPrograma) {
    return QDir(pastaPrograma)
        .filePath(QStringLiteral("AFD") + identificacaoDemo + cnpjDemo + QStringLiteral("REP_C.txt"));
}

Status demoAfd(Sessao& sessao) {
    storage::Banco& banco = *sessao.bancoEmpresa();
    const auto funcionarios = banco.consulta(
        QStringLiteral("ARQUIVO"), QStringLiteral("SELECT rowid, DES_DOCTO, PISCPF, ATIVO, FAIXAHORARIO FROM "
                                                  "ARQUIVO ORDER BY DES_DOCTO"));
    if (!funcionarios)
        return Status::falha(funcionarios.erro());
    // Every employee gets a CPF, so that the punches of the certified clock find them.
    QList<QPair<QString, QString>> ativos; // matrícula, CPF
    for (const storage::Registro& f : funcionarios.valor()) {
        QString cpf = f.texto(QStringLiteral("PISCPF"));
        if (cpf.isEmpty()) {
            cpf = cpfDemo(f.texto(QStringLiteral("DES_DOCTO")).toInt());
            if (const auto g =
                    banco.editar(QStringLiteral("ARQUIVO"), f.rowid(), {{QStringLiteral("PISCPF"), cpf}});
                !g.ok())
                return Status::falha(g.mensagem);
        }
        // Only active employees off the night schedule get punches in the file.
        if (f.flag(QStringLiteral("ATIVO")) && f.texto(QStringLiteral("FAIXAHORARIO")) != horarioNoturnoDemo)
            ativos.append({f.texto(QStringLiteral("DES_DOCTO")), cpf});
    }

    const auto relogios =
        banco.consulta(QStringLiteral("RELOGIOS"), QStringLiteral("SELECT CODIGO FROM RELOGIOS"));
    if (!relogios)
        return Status::falha(relogios.erro());
    // The clock is added only when the RELOGIOS table is empty, with ULTIMONSR at 0.
    if (relogios.valor().isEmpty()) {
        const auto g = banco.inserir(QStringLiteral("RELOGIOS"),
                                     {{QStringLiteral("CODIGO"), QStringLiteral("001")},
                                      {QStringLiteral("DESCRICAO"), QStringLiteral("PORTARIA")},
                                      {QStringLiteral("TIPO"), QStringLiteral("REP-C")},
                                      {QStringLiteral("IDENTIFICACAO"), identificacaoDemo},
                                      {QStringLiteral("CNPJCPF"), cnpjDemo},
                                      {QStringLiteral("FUSO"), QStringLiteral("-0300")},
                                      {QStringLiteral("ULTIMONSR"), 0}});
        if (!g.ok())
            return Status::falha(g.mensagem);
    }

    // Last month's AFD of the gate clock: the Sunday duty of the day staff on the last Sunday of the month,
    // a day the collected punches leave free, so that importing it adds without doubling.
    const QString arquivo = arquivoAfdDemo(sessao.pastaPrograma());
    // An existing file is left as it is, so a rerun never rewrites or duplicates it.
    if (QFile::exists(arquivo))
        return {};
    const QDate hoje = QDate::currentDate();
    const QDate inicio = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
    const QDate fim = QDate(hoje.year(), hoje.month(), 1).addDays(-1);
    // Steps back from the last day of last month to the nearest Sunday (dayOfWeek 7), which may be
    // that day itself.
    QDate domingo = fim;
    while (domingo.dayOfWeek() != 7)
        domingo = domingo.addDays(-1);
    EscritorAfd671 escritor(cnpjDemo, sessao.cabecalho().razao, identificacaoDemo, 1, true);
    int n = 0;
    for (const auto& [matricula, cpf] : ativos) {
        // Times are minutes after midnight and vary by employee: the first one (n 0) punches at
        // 477 (07:57) and 720 (12:00), and later ones go up to 483 and 724.
        escritor.marcacao(domingo, 8 * 60 - 3 + n % 7, QStringLiteral("-0300"), cpf);
        escritor.marcacao(domingo, 12 * 60 + n % 5, QStringLiteral("-0300"), cpf);
        ++n;
    }
    QFile afd(arquivo);
    // The text covers last month; if the file cannot be opened or written, the step is refused.
    if (!afd.open(QIODevice::WriteOnly) ||
        afd.write(escritor.texto(inicio, fim, QDateTime(fim.addDays(1), QTime(7, 0)))) < 0)
        return Status::falha(
            QStringLiteral("Não foi possível criar %1.").arg(QDir::toNativeSeparators(arquivo)));
    return {};
}

} // namespace cronvel::app
