#pragma once

#include "storage/banco.h"

#include <QList>
#include <QString>

#include <optional>

namespace cronvel {

/// One of the five simple lookup registers (code and description): its table and its name, which is
/// the caption of its window, pick list and printed list.
struct CadastroSimples {
    QString tabela;
    QString titulo;
    bool maiusculas = true; ///< the description is kept in upper case
};

/// CARGOS, DEPTOS, SETORES, SECOES and CCUSTOS, in menu order.
const QList<CadastroSimples>& cadastrosSimples();
/// The register of the standard reasons of treatments (MOTIVOS): code and description, kept as typed,
/// since the reason is copied into the trail and printed on the mirror.
CadastroSimples cadastroMotivos();
/// The simple register kept in `tabela` (compared without regard to case); nothing for another table.
std::optional<CadastroSimples> cadastroSimples(const QString& tabela);

/// A row chosen from a lookup table: its code and description.
struct ItemCadastro {
    QString codigo;
    QString descricao;
};

/// The code a new row of a simple register gets: the lowest free one from "001"; nothing when every
/// code up to "999" is taken (the insert is then cancelled without a message).
std::optional<QString> proximoCodigoCadastro(const storage::Banco& banco, const QString& tabela);

/// The rows of a lookup table in code order.
QList<ItemCadastro> itensCadastro(const storage::Banco& banco, const QString& tabela);
/// The description of `codigo` in a lookup table; empty when no row has that code.
QString descricaoCadastro(const storage::Banco& banco, const QString& tabela, const QString& codigo);

/// Defaults of a new occurrence: it forgives every absence (ABONA) and no hours yet (HORAS "00:00").
void prepararNovaOcorrencia(storage::Registro& ocorrencia);

/// An occurrence as the printed list shows it.
struct LinhaOcorrencia {
    QString codigo;
    QString descricao;
    QString horas;
    bool abona = false;
    QString faltas;
};
/// Every occurrence in code order.
QList<LinhaOcorrencia> ocorrencias(const storage::Banco& banco);

} // namespace cronvel
