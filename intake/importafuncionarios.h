#pragma once

#include "core/configuracao.h"
#include "core/dialogo.h"
#include "core/storage/banco.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace cronvel::intake {

/// One field of the employee import file: caption, its two [CORDENADAS] keys, the ARQUIVO field it
/// fills and how its position and length are named in messages.
struct CampoImportado {
    QString rotulo;
    QString chavePosicao;
    QString chaveTamanho;
    QString campo;
    QString descricaoPosicao;
    QString descricaoTamanho;
    /// Added after the first fourteen: absent from the file (length 0) until its coordinates are given,
    /// so that older INI files and lists of coordinates read as before.
    bool opcional = false;
};

/// The sixteen fields in window order: the fourteen of the register's import, then PIS and CPF (both
/// fill PISCPF; the CPF when the line has one). The address position is remembered under POSEND.
const QList<CampoImportado>& camposImportados();

/// Where one field starts (1-based) and how long it is.
struct Coordenada {
    int posicao = 1;
    int tamanho = 1;
};

/// The 32 texts of [CORDENADAS], position before length, in field order.
QStringList lerCoordenadas(const Configuracao& config);
void gravarCoordenadas(Configuracao& config, const QStringList& textos);

/// The texts read as whole numbers from 0 to 255; the first that is not one stops with its
/// description followed by " não é um valor inteiro válido!". The texts of optional fields may be missing
/// (a list of 28): those fields are then absent.
Resultado<QList<Coordenada>> conferirCoordenadas(const QStringList& textos);

/// Outcome of an employee import: how many were registered, the lines refused because their matrícula
/// is already registered (each described for the operator), and whether a bad line stopped it.
struct ImportacaoFuncionarios {
    int cadastrados = 0;
    QStringList recusados;
    bool interrompida = false;
};

/// Appends one employee per line of `arquivo` whose name is not registered yet, each written at once
/// (fields whose coordinates are missing from `coordenadas` are absent; the PIS/CPF keeps the register's
/// form);
/// a line whose matrícula another employee (registered or from an earlier line) holds is refused and
/// the run goes on; an empty name or a date that is not a date stops the run with its message (those
/// written stay).
ImportacaoFuncionarios importarFuncionarios(storage::Banco& banco, Dialogo& dialogo,
                                            const QList<Coordenada>& coordenadas, const QString& arquivo);

/// The text of the "Informativo" box after a run.
QString textoInformativo(int cadastrados);
/// The text of the "Informativo" box after a run, followed by the refused lines when there are any.
QString textoInformativo(const ImportacaoFuncionarios& importacao);

} // namespace cronvel::intake
