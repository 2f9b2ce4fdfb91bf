#pragma once

#include "core/storage/resultado.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QTimeZone>

namespace cronvel {

/// The employer of an "Arquivo Eletrônico de Jornada": CNPJ (14 digits) or CPF (11), the optional CAEPF
/// and CNO, and the name.
struct EmpregadorAej {
    QString documento;
    QString caepf;
    QString cno;
    QString razao;
};

/// Kind of registering device as record 02 writes it.
enum class TipoRepAej { RepC = 1, RepA = 2, RepP = 3 };

/// Record 02: a clock whose marks the file lists, numbered inside the file.
struct RepAej {
    int id = 0;
    TipoRepAej tipo = TipoRepAej::RepC;
    QString numero; ///< 17 digits: make number (REP-C), agreement (REP-A), INPI record (REP-P)
};

/// Record 03 (and 06 when the same person has more than one link in the file).
struct VinculoAej {
    int id = 0;
    QString cpf;
    QString nome;
    QString matricula; ///< the link's number, written in record 06 only for a person with two links
};

/// Record 04: a contractual schedule, its daily duration in minutes and its entry/exit pairs "hhmm".
struct HorarioAej {
    QString codigo;
    int duracao = 0;
    QList<QPair<QString, QString>> pares;
};

/// Record 05: one mark of a link.
struct MarcacaoAej {
    enum class Tipo : char { Entrada = 'E', Saida = 'S', Desconsiderada = 'D' };
    enum class Fonte : char {
        Original = 'O',
        Incluida = 'I',
        Preassinalada = 'P',
        Excecao = 'X',
        Outra = 'T'
    };

    int vinculo = 0;
    QDate dia;
    int minuto = 0; ///< minutes of the day
    int rep = 0;    ///< record 02's id; 0 when no clock wrote it
    Tipo tipo = Tipo::Entrada;
    int sequencia = 0; ///< the entry/exit pair of the day, from 1
    Fonte fonte = Fonte::Original;
    QString horario; ///< record 04's code, on the day's first entry
    QString motivo;  ///< why it was inserted or disregarded
};

/// Record 07: an absence or compensation.
struct AusenciaAej {
    enum class Tipo { Dsr = 1, Falta = 2, BancoHoras = 3, FolgaCompensatoria = 4 };
    enum class Movimento { Nenhum = 0, Inclusao = 1, Compensacao = 2 };

    int vinculo = 0;
    Tipo tipo = Tipo::Falta;
    QDate data;
    int minutos = -1; ///< -1 when not given (required for hour-bank movements)
    Movimento movimento = Movimento::Nenhum;
};

/// Record 08: the time-keeping program and its developer.
struct ProgramaAej {
    QString nome;
    QString versao;
    QString documento; ///< developer's CNPJ (14 digits) or CPF (11)
    QString razao;
    QString email;
};

/// Everything one file holds, in the order it is written.
struct ArquivoAej {
    EmpregadorAej empregador;
    QDate inicio;
    QDate fim;
    QDateTime geracao;
    QTimeZone fuso = QTimeZone::systemTimeZone(); ///< the zone of the marks' wall-clock times
    QList<RepAej> reps;
    QList<VinculoAej> vinculos;
    QList<HorarioAej> horarios;
    QList<MarcacaoAej> marcacoes; ///< by link, then in time order
    QList<AusenciaAej> ausencias;
    ProgramaAej programa;
};

/// Counts of each record kind written, as record 99 gives them.
struct ContagemAej {
    int registros[8] = {}; ///< kinds 01 to 08
};

/// The text that fills the signature line of a file whose detached signature (".p7s") lies beside it.
QString linhaAssinaturaDestacada();

/// Writes the file: ISO-8859-1, lines ended by CR LF, fields separated by "|", sizes as maximums. Texts
/// lose the separator and line breaks and are cut to their field's size. Refuses (with the reason) a
/// file the layout cannot hold: an invalid employer or developer CNPJ/CPF, a link without a valid CPF,
/// a mark of an unknown link, clock or schedule, an inserted or disregarded mark without its reason, a
/// first entry without its schedule, a bank movement without minutes or kind. `assinatura`, when not
/// empty, is written as the last line after record 99.
Resultado<QByteArray> escreverAej(const ArquivoAej& arquivo, const QString& assinatura = {},
                                  ContagemAej* contagem = nullptr);

/// "AAAA-MM-ddThh:mm:00-0300" of a wall-clock time in `fuso`.
QString dataHoraAej(const QDate& dia, int minuto, const QTimeZone& fuso);

} // namespace cronvel
