#pragma once

#include "storage/banco.h"

#include <QList>
#include <QString>

namespace cronvel {

/// STATUS of an employee whose record was reviewed in the register.
inline QString statusRevisado() { return QStringLiteral("Ok"); }

/// How a typed matrícula stands against the range 1 to 65279 of LIMITACASAS.
enum class ChecagemMatricula { Valida, ForaDaFaixa, NaoNumerica };

/// Checks a typed matrícula; with `limitaCasas` off every text is valid.
ChecagemMatricula checarMatricula(const QString& texto, bool limitaCasas);
/// The error shown for a matrícula refused by the range check.
QString mensagemMatriculaInvalida(const QString& texto);
/// The matrícula with "0" prepended until it has at least five characters ("" gives "00000").
QString completarMatricula(const QString& texto);

/// Outcome of leaving the matrícula field.
struct SaidaMatricula {
    bool valida = true;
    QString mensagem; ///< the error to show when not valid
    QString valor;    ///< the zero-filled text to store when in edition; else the text as is
};
/// The check on leaving the matrícula field, then the zero fill when the row is in edition.
SaidaMatricula sairDaMatricula(const QString& texto, bool limitaCasas, bool emEdicao);

/// Defaults of a new employee: ACESSO and ATIVO on; PARAMETRO "001" when PARAMETR has rows and
/// FAIXAHORARIO "001" when HORATRAB has rows; STATUS "Ok" when started from the insert button.
void prepararNovoFuncionario(storage::Registro& novo, const storage::Banco& banco, bool peloBotaoIncluir);

/// What happens to an employee about to be written.
struct DecisaoGravacao {
    enum Acao { Gravar, Abandonar };
    Acao acao = Gravar;
    QString mensagem; ///< shown before abandoning (a matrícula that is not a number)
};
/// The PIS/CPF as the register keeps it: its digits only, whatever punctuation was typed.
QString normalizarPisCpf(const QString& texto);

/// The rules applied before an employee is written: an invalid matrícula abandons the change; while
/// the register tab is current, a changed schedule marks the employee as reviewed (STATUS "Ok"); the
/// PIS/CPF keeps only its digits.
DecisaoGravacao antesDeGravarFuncionario(storage::Registro& funcionario, bool limitaCasas, bool abaFuncionarios,
                                         const QString& horarioAoIniciar);

/// The message of a refused employee write: name or matrícula already registered, empty name, or
/// "Erro no banco de dados:" with the cause of any other failure.
QString mensagemErroGravacaoFuncionario(const storage::Gravacao& gravacao);
/// The refusal of a second employee with the same matrícula.
QString mensagemMatriculaRepetida();
/// Refuses (as a key violation of DES_DOCTO) a matrícula that an employee other than `rowidProprio`
/// already holds. The unique index refuses it too; this check also covers a company whose table still
/// holds repeated matrículas and so has no unique index yet. An employee keeping its own matrícula passes.
storage::Gravacao conferirMatriculaUnica(const storage::Banco& banco, const QString& matricula, qint64 rowidProprio);

/// The second question of an employee deletion, about the employee's movements.
QString perguntaExclusaoLancamentos(const QString& matricula, const QString& nome);
/// The movement tables cleared with an employee, each with the field that holds the matrícula.
const QList<QPair<QString, QString>>& tabelasDeLancamentos();
/// Deletes the employee row `rowid` and, when `comLancamentos`, every movement of its matrícula, in
/// one transaction: a failure leaves every table as it was. Tables missing from the folder are skipped.
storage::Gravacao excluirFuncionario(storage::Banco& banco, qint64 rowid, bool comLancamentos);

/// "N funcionário cadastrado!" or "N funcionários cadastrados!".
QString mensagemContagemFuncionarios(int quantidade);
/// The question asked when leaving the register with an employee in edition.
QString perguntaFuncionarioEmEdicao();

/// The employees to review, by matrícula: every one whose STATUS is not "Ok" (an empty STATUS
/// included) and every one whose matrícula another employee also holds.
QList<storage::Registro> funcionariosAVerificar(const storage::Banco& banco);
/// What the "Verificar" list shows as status: the mark of a repeated matrícula, else STATUS.
QString statusAVerificar(const storage::Registro& funcionario);

/// Where the photo `imagem` of an employee is looked for; empty when `imagem` is empty.
QString caminhoFoto(const QString& pastaFotos, const QString& imagem);
/// What IMAGEM keeps of a chosen photo file: its name without the folder.
QString imagemDoArquivo(const QString& arquivo);

/// Marks (or unmarks) every employee for the reports, in one transaction.
storage::Gravacao marcarTodosParaRelatorio(storage::Banco& banco, bool selecionado);
/// Turns the report mark of the employee `rowid`.
storage::Gravacao alternarMarcaRelatorio(storage::Banco& banco, qint64 rowid);

} // namespace cronvel
