#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace cronvel::storage {

/// Kind of value a field holds; decides the SQLite column type and the conversion of values.
enum class TipoCampo {
    Texto,        ///< TEXT, cut to the field width
    Data,         ///< TEXT "YYYY-MM-DD"
    DataHora,     ///< TEXT "YYYY-MM-DD hh:mm:ss"
    Flag,         ///< INTEGER 0/1
    InteiroCurto, ///< INTEGER (16 bits)
    Inteiro,      ///< INTEGER (32 bits)
    Numero,       ///< REAL
    Memo,         ///< TEXT of any length
};

/// One field of a table: name as written in the catalogue, type, width (text only) and required mark.
struct Campo {
    QString nome;
    TipoCampo tipo = TipoCampo::Texto;
    int largura = 0;
    bool obrigatorio = false;
    /// A person's name: ordered the Brazilian way (JOÃO before JOSÉ), see colacaoDeNomes().
    bool nomeDePessoa = false;
};

/// The SQL collation that orders names the Brazilian way, for "ORDER BY NOM_USER COLLATE ...".
QString colacaoDeNomes();
/// `campo` in an ORDER BY that sorts it as a person's name.
QString ordenadoComoNome(const QString& campo);

/// An order of a table: the fields it sorts by, whether text compares without regard to case and
/// whether two rows may share a value (a unique order refuses the second one like the key does).
struct Ordem {
    QString nome;
    QStringList campos;
    bool semCaixa = false;
    bool unica = false;
};

/// Where a table lives: program folder, company data folder or the TEMP work folder.
enum class Lugar { Programa, Empresa, Temp };

/// One table of the catalogue: its place, role, key (unique), secondary orders and fields.
struct Tabela {
    QString nome;
    Lugar lugar = Lugar::Empresa;
    QString papel;
    QStringList chave;   ///< empty: no key, duplicates allowed
    QList<Ordem> ordens; ///< secondary orders (non-unique indexes)
    QList<Campo> campos;

    /// The field named `nome` (compared without regard to case), or nullptr.
    const Campo* campo(const QString& nome) const;
    /// The order named `nome` (compared without regard to case); the key order for an empty name.
    Ordem ordem(const QString& nome) const;
    /// Whether an order of that name exists (the empty name is the key).
    bool temOrdem(const QString& nome) const;
};

/// Every table of the system, each with its place.
const QList<Tabela>& catalogo();

/// The table `nome` of place `lugar` (names compared without regard to case), or nullptr.
const Tabela* tabela(const QString& nome, Lugar lugar);

/// The work table `nome` of the TEMP folder as one report run builds it: the catalogue's definition
/// cut to `campos`, in that order (names compared without regard to case; unknown names are skipped).
Tabela tabelaDeTrabalho(const QString& nome, const QStringList& campos);

/// The tables of one place, in catalogue order.
QList<Tabela> tabelasDe(Lugar lugar);

} // namespace cronvel::storage
