/*
 * Holds the rules of the employee register kept in ARQUIVO, whose DES_DOCTO field is the
 * matrícula. It checks and zero-fills a typed matrícula, keeps only the digits of a PIS/CPF, fills
 * a new employee's defaults and decides whether a row may be written. It also words refused writes
 * and tests matrícula uniqueness. Deleting an employee can clear its movement tables in the same
 * transaction, after a check refuses it when movements fall in the closed period. It also lists
 * employees to review, builds photo paths and sets the report selection mark.
 */
#include "funcionarios.h"

#include "fechamento.h"

#include <QFileInfo>
#include <QDir>

namespace cronvel {

using storage::Banco;
using storage::ErroGravacao;
using storage::Gravacao;
using storage::Registro;

namespace {
constexpr int menorMatricula = 1;
// Both ends are inclusive, matching the range in `mensagemMatriculaInvalida`.
constexpr int maiorMatricula = 65279;
const QString ARQUIVO = QStringLiteral("ARQUIVO");

bool temLinhas(const Banco& banco, const QString& tabela) {
    // The table name goes into the SQL text. A failed query, such as a missing table, counts as
    // having no rows.
    const auto linhas = banco.consulta(tabela, QStringLiteral("SELECT 1 AS UM FROM %1 LIMIT 1").arg(tabela));
    return linhas && !linhas.valor().isEmpty();
}
} // namespace

ChecagemMatricula checarMatricula(const QString& texto, bool limitaCasas) {
    if (!limitaCasas)
        return ChecagemMatricula::Valida;
    bool numero = false;
    const qlonglong valor = texto.trimmed().toLongLong(&numero);
    // Surrounding spaces are refused even around a valid number: " 12" is NaoNumerica. An empty
    // text fails to parse and is NaoNumerica too, while "0" and "70000" parse and are ForaDaFaixa.
    if (!numero || texto.trimmed() != texto)
        return ChecagemMatricula::NaoNumerica;
    return valor >= menorMatricula && valor <= maiorMatricula ? ChecagemMatricula::Valida
                                                              : ChecagemMatricula::ForaDaFaixa;
}

QString mensagemMatriculaInvalida(const QString& texto) {
    return QStringLiteral("\"%1\" não é válido como matrícula! Deve estar entre 1 e 65279!").arg(texto);
}

// `rightJustified` pads but never cuts: "12" gives "00012" and "123456" stays as typed.
QString completarMatricula(const QString& texto) { return texto.rightJustified(5, QLatin1Char('0')); }

SaidaMatricula sairDaMatricula(const QString& texto, bool limitaCasas, bool emEdicao) {
    // The zero fill runs even after the message, so an empty field shows "00000".
    const QString valor = emEdicao ? completarMatricula(texto) : texto;
    // The check runs on the typed text, not on the zero-filled one: "" is refused with a message
    // even though `valor` becomes "00000".
    if (checarMatricula(texto, limitaCasas) != ChecagemMatricula::Valida)
        return {false, mensagemMatriculaInvalida(texto), valor};
    return {true, {}, valor};
}

QString normalizarPisCpf(const QString& texto) {
    // Certified clocks write the PIS or CPF as bare digits: the register keeps it the same way.
    QString digitos = texto;
    // For example, "123.456.789-09" becomes "12345678909".
    digitos.removeIf([](QChar c) { return c < u'0' || c > u'9'; });
    return digitos;
}

void prepararNovoFuncionario(Registro& novo, const Banco& banco, bool peloBotaoIncluir) {
    novo.define(QStringLiteral("ACESSO"), true);
    novo.define(QStringLiteral("ATIVO"), true);
    // A default of "001" is set only when the referenced table has at least one row.
    if (temLinhas(banco, QStringLiteral("PARAMETR")))
        novo.define(QStringLiteral("PARAMETRO"), QStringLiteral("001"));
    if (temLinhas(banco, QStringLiteral("HORATRAB")))
        novo.define(QStringLiteral("FAIXAHORARIO"), QStringLiteral("001"));
    if (peloBotaoIncluir)
        novo.define(QStringLiteral("STATUS"), statusRevisado());
}

DecisaoGravacao antesDeGravarFuncionario(Registro& funcionario, bool limitaCasas, bool abaFuncionarios,
                                         const QString& horarioAoIniciar) {
    const QString matricula = funcionario.texto(QStringLiteral("DES_DOCTO"));
    switch (checarMatricula(matricula, limitaCasas)) {
    // Out of range abandons without a message; only a non-numeric matrícula carries one.
    case ChecagemMatricula::ForaDaFaixa:
        return {DecisaoGravacao::Abandonar, {}};
    case ChecagemMatricula::NaoNumerica:
        return {DecisaoGravacao::Abandonar, mensagemMatriculaInvalida(matricula)};
    case ChecagemMatricula::Valida:
        break;
    }
    // Only a record that already holds PISCPF is rewritten, so none gains an empty one.
    if (funcionario.contem(QStringLiteral("PISCPF")))
        funcionario.define(QStringLiteral("PISCPF"),
                           normalizarPisCpf(funcionario.texto(QStringLiteral("PISCPF"))));
    // The schedule is compared with its value when the edit began; a changed schedule marks the
    // employee as reviewed.
    if (abaFuncionarios && funcionario.texto(QStringLiteral("FAIXAHORARIO")) != horarioAoIniciar)
        funcionario.define(QStringLiteral("STATUS"), statusRevisado());
    return {};
}

QString mensagemErroGravacaoFuncionario(const Gravacao& gravacao) {
    switch (gravacao.erro) {
    case ErroGravacao::Nenhum:
        return {};
    case ErroGravacao::ChaveDuplicada:
        // The field name is compared without case. A duplicate on any other field is reported as a
        // repeated name.
        return gravacao.campo.compare(QLatin1String("DES_DOCTO"), Qt::CaseInsensitive) == 0
                   ? mensagemMatriculaRepetida()
                   : QStringLiteral("Nome do funcionário já cadastrado!");
    case ErroGravacao::CampoObrigatorio:
        return QStringLiteral("Campo obrigatório não preenchido!");
    case ErroGravacao::Falha:
        break;
    }
    // Any other failure is told with its cause: a refused write must never pass in silence.
    return QStringLiteral("Erro no banco de dados:\n\n") + gravacao.mensagem;
}

QString mensagemMatriculaRepetida() {
    return QStringLiteral("Matrícula já cadastrada para outro funcionário!");
}

Gravacao conferirMatriculaUnica(const Banco& banco, const QString& matricula, qint64 rowidProprio) {
    // Keeping one's own matrícula is never refused, so that the other fields of an employee whose
    // matrícula is repeated in an older table can still be edited.
    if (rowidProprio != 0 && banco.ler(ARQUIVO, rowidProprio).texto(QStringLiteral("DES_DOCTO")) == matricula)
        return {};
    const auto outros = banco.consulta(
        ARQUIVO, QStringLiteral("SELECT rowid FROM ARQUIVO WHERE DES_DOCTO = :matricula AND rowid <> :proprio LIMIT 1"),
        {{QStringLiteral("matricula"), matricula}, {QStringLiteral("proprio"), rowidProprio}});
    if (!outros)
        return Gravacao::falha(outros.erro());
    if (outros.valor().isEmpty())
        return {};
    return {ErroGravacao::ChaveDuplicada, QStringLiteral("DES_DOCTO"), mensagemMatriculaRepetida(), 0, 0};
}

QString perguntaExclusaoLancamentos(const QString& matricula, const QString& nome) {
    return QStringLiteral("Deseja apagar os lancamentos para o funcionário\n\n%1 %2?").arg(matricula, nome);
}

const QList<QPair<QString, QString>>& tabelasDeLancamentos() {
    static const QList<QPair<QString, QString>> tabelas = {
        {QStringLiteral("PONTOS"), QStringLiteral("MATRICULA")},   {QStringLiteral("BHORAS"), QStringLiteral("MATRICULA")},
        {QStringLiteral("EXTRAUTO"), QStringLiteral("MATRICULA")}, {QStringLiteral("GRUPOF"), QStringLiteral("DES_DOCTO")},
        {QStringLiteral("MENS"), QStringLiteral("MATRICULA")},     {QStringLiteral("OBSS"), QStringLiteral("MATRICULA")},
        {QStringLiteral("PONTOTAL"), QStringLiteral("MATRICULA")}, {QStringLiteral("TURNOS"), QStringLiteral("MATRICULA")},
        // The hour bank's days go with its balances: left behind, they would be the bank of the next
        // employee given this matrícula.
        {QStringLiteral("DIABANCO"), QStringLiteral("MATRICULA")},
    };
    return tabelas;
}

namespace {

/// Refuses to delete the entries of an employee who has punches, notes or flexible schedules in the
/// closed period: those stay as they were paid.
Status conferirLancamentosAbertos(const Banco& banco, const QString& matricula) {
    const auto fechamento = dataFechamento(banco);
    if (!fechamento)
        return Status::falha(fechamento.erro());
    if (!fechamento.valor().isValid())
        return {};
    // PONTOS and OBSS compare DIA with the closing date. TURNOS compares its DATA text with the
    // date written as yyyy/MM/dd, where zero-padded text orders like the dates. Any row from any
    // branch refuses the deletion.
    const auto linhas = banco.consulta(
        QStringLiteral("PONTOS"),
        QStringLiteral("SELECT 1 AS N FROM PONTOS WHERE MATRICULA = :m AND DIA <= :f "
                       "UNION ALL SELECT 1 AS N FROM OBSS WHERE MATRICULA = :m AND DIA <= :f "
                       "UNION ALL SELECT 1 AS N FROM TURNOS WHERE MATRICULA = :m AND DATA <= :t"),
        {{QStringLiteral("m"), matricula},
         {QStringLiteral("f"), fechamento.valor()},
         {QStringLiteral("t"), fechamento.valor().toString(QStringLiteral("yyyy/MM/dd"))}});
    if (!linhas)
        return Status::falha(linhas.erro());
    if (!linhas.valor().isEmpty())
        return Status::falha(mensagemPeriodoFechado(fechamento.valor()));
    return {};
}

} // namespace

Gravacao excluirFuncionario(Banco& banco, qint64 rowid, bool comLancamentos) {
    const Registro funcionario = banco.ler(ARQUIVO, rowid);
    if (funcionario.vazio())
        return Gravacao::falha(QStringLiteral("Funcionário não encontrado."));
    const QString matricula = funcionario.texto(QStringLiteral("DES_DOCTO"));

    // The check runs before the transaction begins, so a refusal deletes nothing, not even the
    // employee row.
    if (comLancamentos)
        if (Status s = conferirLancamentosAbertos(banco, matricula); !s)
            return Gravacao::falha(s.erro());
    storage::Transacao transacao(banco);
    if (comLancamentos) {
        for (const auto& [tabela, campo] : tabelasDeLancamentos()) {
            // A table missing from the company's database is skipped, not treated as a failure.
            if (!banco.existeTabela(tabela))
                continue;
            // Table and field names come from the fixed list and go into the SQL text; only the
            // matrícula is bound.
            const Gravacao g = banco.executa(tabela, QStringLiteral("DELETE FROM %1 WHERE %2 = :matricula").arg(tabela, campo),
                                             {{QStringLiteral("matricula"), matricula}});
            if (!g.ok())
                return g;
        }
    }
    // The employee row is deleted last, inside the same transaction as its movements.
    Gravacao g = banco.excluir(ARQUIVO, rowid);
    if (!g.ok())
        return g;
    if (!transacao.confirmar())
        return Gravacao::falha(QStringLiteral("Não foi possível concluir a exclusão do funcionário."));
    return g;
}

QString mensagemContagemFuncionarios(int quantidade) {
    // Both 0 and 1 take the singular wording.
    return quantidade < 2 ? QStringLiteral("%1 funcionário cadastrado!").arg(quantidade)
                          : QStringLiteral("%1 funcionários cadastrados!").arg(quantidade);
}

QString perguntaFuncionarioEmEdicao() { return QStringLiteral("Funcionário em edição!\n\nSalvar alteração?"); }

QList<Registro> funcionariosAVerificar(const Banco& banco) {
    const auto linhas = banco.consulta(
        ARQUIVO,
        QStringLiteral("SELECT rowid, *, DES_DOCTO IN (%1) AS MATRICULA_REPETIDA FROM ARQUIVO "
                       "WHERE STATUS IS NULL OR STATUS <> :ok OR DES_DOCTO IN (%1) ORDER BY DES_DOCTO, NOM_USER")
            .arg(QStringLiteral("SELECT DES_DOCTO FROM ARQUIVO GROUP BY DES_DOCTO HAVING COUNT(*) > 1")),
        {{QStringLiteral("ok"), statusRevisado()}});
    // A failed query gives an empty list, the same as having nothing to review.
    return linhas ? linhas.valor() : QList<Registro>{};
}

QString statusAVerificar(const Registro& funcionario) {
    // A repeated matrícula is shown before any STATUS the row holds.
    return funcionario.valor(QStringLiteral("MATRICULA_REPETIDA")).toInt() != 0 ? QStringLiteral("Matrícula repetida")
                                                                               : funcionario.texto(QStringLiteral("STATUS"));
}

QString caminhoFoto(const QString& pastaFotos, const QString& imagem) {
    return imagem.isEmpty() ? QString() : QDir(pastaFotos).filePath(imagem);
}

// Only the file name is kept: "C:/fotos/ana.jpg" gives "ana.jpg", which `caminhoFoto` later joins
// to the photo folder.
QString imagemDoArquivo(const QString& arquivo) { return QFileInfo(arquivo).fileName(); }

Gravacao marcarTodosParaRelatorio(Banco& banco, bool selecionado) {
    storage::Transacao transacao(banco);
    // No WHERE clause: every employee row gets the same mark.
    Gravacao g = banco.executa(ARQUIVO, QStringLiteral("UPDATE ARQUIVO SET SELECIONADO = :marca"),
                               {{QStringLiteral("marca"), selecionado}});
    // The transaction is confirmed only after a successful update; a failed update returns its own
    // result unconfirmed.
    if (g.ok() && !transacao.confirmar())
        return Gravacao::falha(QStringLiteral("Não foi possível gravar a seleção."));
    return g;
}

Gravacao alternarMarcaRelatorio(Banco& banco, qint64 rowid) {
    const Registro atual = banco.ler(ARQUIVO, rowid);
    if (atual.vazio())
        return Gravacao::falha(QStringLiteral("Funcionário não encontrado."));
    // The mark is read and then written back inverted.
    return banco.editar(ARQUIVO, rowid, {{QStringLiteral("SELECIONADO"), !atual.flag(QStringLiteral("SELECIONADO"))}});
}

} // namespace cronvel
