#pragma once

#include "storage/banco.h"

#include <QList>
#include <QString>

#include <optional>

namespace cronvel {

/// One row of EMPRESA.
struct Empresa {
    QString codigo;
    QString razao;
    QString cgc;
    QString endereco;
    QString cidade;
    QString atividade;
    QString caepf; ///< CAEPF (14 digits), when the employer has one
    QString cno;   ///< CNO (12 digits), when the employer has one

    storage::Registro registro() const;
    static Empresa doRegistro(const storage::Registro& r);
};

/// The company list and register: code allocation, the template copy and the deletion of a company's
/// files. Works on the program folder's database.
class Empresas {
public:
    /// Most files walked when copying the template or deleting a company's files.
    static constexpr int limiteArquivos = 201;

    Empresas(std::shared_ptr<storage::Banco> bancoPrograma, QString pastaPrograma);

    /// Every company, ordered by name.
    QList<Empresa> listar() const;
    std::optional<Empresa> buscar(const QString& codigo) const;

    /// The lowest free code from "001"; nothing when "001" to "999" are all taken.
    std::optional<QString> proximoCodigoLivre() const;

    /// Copies every file of the template folder into the company's folder (created with its parents
    /// when missing), replacing files of the same name.
    Status copiarModelo(const QString& codigo) const;
    /// Deletes every file of the company's folder; the folder itself stays.
    Status excluirArquivos(const QString& codigo) const;

    /// Registers a company whose code was given by `proximoCodigoLivre`: copies the template first
    /// and writes the row after, undoing the copy when the row cannot be written.
    storage::Gravacao incluir(const Empresa& empresa);
    /// Allocates the lowest free code and registers the company; nothing when every code is taken.
    std::optional<storage::Gravacao> criar(Empresa empresa, QString* codigo = nullptr);
    /// Changes the row of `empresa.codigo`; its folder is not touched. With `lido` (the row as the person
    /// saw it when the edit began) a row another workstation changed meanwhile is refused, not overwritten.
    storage::Gravacao alterar(const Empresa& empresa, const storage::Registro& lido = {});
    /// Deletes the company's files, then its row.
    storage::Gravacao excluir(const QString& codigo);

private:
    std::shared_ptr<storage::Banco> m_banco;
    QString m_pastaPrograma;
};

} // namespace cronvel
