#pragma once

#include "calc/execucao.h"

#include "core/dialogo.h"
#include "core/storage/banco.h"
#include "core/storage/registro.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace cronvel::intake {

/// Number of pay events of the payroll export: the 23 of the hours and bands, then the three of the
/// labour-law options (DSR lost, rest interval and rest between days), then the 20 of the hour bank.
inline constexpr int quantidadeEventos = 46;

/// The hour bank's events: its payout (expired credit and credit paid at a closing) in overtime minutes
/// of the band it came from, day bands then night bands, then the payout of credit that came from no band,
/// then the debit discounted at a closing. They have no TBTEMP column: the bank fills them.
inline constexpr int primeiroEventoBanco = 26;
/// Event of the bank's payout of band `faixa` (1..3) of type `tipo` (1..3), night overtime or not.
inline constexpr int eventoBancoPago(bool noturna, int tipo, int faixa) {
    return primeiroEventoBanco + (noturna ? 9 : 0) + (tipo - 1) * 3 + (faixa - 1);
}
inline constexpr int eventoBancoPagoSemFaixa = primeiroEventoBanco + 18;
inline constexpr int eventoBancoDescontado = primeiroEventoBanco + 19;
/// Events fed from TBTEMP that the bank takes its overtime and its debits from.
inline constexpr int eventoExtras = 2;
inline constexpr int eventoExtrasNoturnas = 3;
inline constexpr int eventoFaltas = 4;
/// Event of overtime band `faixa` of type `tipo`, night or not (the TBTEMP bands).
inline constexpr int eventoFaixa(bool noturna, int tipo, int faixa) {
    return 5 + (noturna ? 9 : 0) + (tipo - 1) * 3 + (faixa - 1);
}

/// One pay event: its caption and its LAYOUTAR fields (flag, code, line text) and TBTEMP totals column.
struct EventoFolha {
    QString legenda;
    QString campoFlag;
    QString campoCodigo;
    QString campoLinha;
    QString colunaTotais;
};

/// The events in the order in which an employee's lines are written.
const std::array<EventoFolha, quantidadeEventos>& eventosFolha();

/// The payroll export layout: the first row of LAYOUTAR.
struct LayoutExportacao {
    int matriTam = 0;
    QString matriBrancos;
    QString matriAlign;
    int nomeTam = 0;
    QString empresa;
    QString conteudo4;
    QString conteudo5;
    QString conteudo6;
    QString decimalHora;
    int casasInteiro = 0;
    QString separador;
    int casasDecimal = 0;
    QString preenchimento;
    QString cabecalho;
    QString mascara;
    QString dataIni;
    QString dataFim;
    struct Evento {
        bool ativo = false;
        QString codigo;
        QString linha;
    };
    std::array<Evento, quantidadeEventos> eventos{};
};

/// The layout of a LAYOUTAR row and back (only the fields the layout holds).
LayoutExportacao layoutDoRegistro(const storage::Registro& linha);
storage::Registro registroDoLayout(const LayoutExportacao& layout);

/// The first LAYOUTAR row with its rowid (0 when the table has none; the layout is then empty).
struct LayoutGravado {
    qint64 rowid = 0;
    LayoutExportacao layout;
};
Resultado<LayoutGravado> lerLayoutExportacao(const storage::Banco& programa);
/// Writes `layout` into the first LAYOUTAR row, inserting it when the table has none.
Status gravarLayoutExportacao(storage::Banco& programa, const LayoutExportacao& layout);

/// `momento` written with a date pattern of day (D), month (M), year (Y), hour (H), minute (N, or M
/// right after an hour), second (S) letters, any case; other characters are copied.
QString formatarDataHora(const QDateTime& momento, const QString& padrao);

/// The matrícula fitted to Matri_tam (placeholder 1).
QString ajustarMatricula(const LayoutExportacao& layout, const QString& matricula);
/// The name fitted to Nome_tam (placeholder 2).
QString ajustarNome(const LayoutExportacao& layout, const QString& nome);
/// A duration in days written as hours (placeholder 8). `limiteInteiro` bounds the whole-hours part
/// (the preview's 20 characters); negative for none.
QString formatarHoras(const LayoutExportacao& layout, double dias, int limiteInteiro = -1);

/// What one line of the export is made of.
struct DadosLinha {
    QString matricula;
    QString nome;
    QString linha;   ///< the event's line text
    QString codigo;  ///< the event's code
    double dias = 0; ///< the event's total
};

/// The dates an export writes. A payroll file belongs to its period, not to the day it is written:
/// the header and placeholder 9 take the period's start, placeholder 0 its end, each at the time of
/// day of the export. Built from one moment (the layout preview), all three are that moment.
struct DatasExportacao {
    QDateTime inicio;
    QDateTime fim;
    DatasExportacao(const QDateTime& agora) : inicio(agora), fim(agora) {}
    DatasExportacao(const QDate& inicioPeriodo, const QDate& fimPeriodo, const QDateTime& agora)
        : inicio(inicioPeriodo, agora.time()), fim(fimPeriodo, agora.time()) {}
};

/// One line built from the mask, character by character.
QString montarLinha(const LayoutExportacao& layout, const DadosLinha& dados, const DatasExportacao& datas);
/// The header line of `cabecalho` at `agora`; empty when there is no header.
QString montarCabecalho(const QString& cabecalho, const QDateTime& agora);

/// The sample line of "Aplicar" in the layout window, with the preview's 20-character limits.
QString previaLayout(const LayoutExportacao& layout, const QDateTime& agora);

/// The totals of one computed employee as the export reads them.
struct TotaisExportacao {
    QString matricula;
    QString nome;
    std::array<double, quantidadeEventos> dias{};
};

/// The lines of the file: the header (if any), then per employee the lines of its enabled events with a
/// code and a total above zero.
QStringList linhasExportacao(const LayoutExportacao& layout, const QList<TotaisExportacao>& totais,
                             const DatasExportacao& datas);

/// Text in Windows-1252 with every line ended by CR LF; a character the code page lacks becomes "?".
QByteArray textoWindows1252(const QStringList& linhas);

/// The TOTAIS rows of TBTEMP in order, each with its employee's name from ARQUIVO.
Resultado<QList<TotaisExportacao>> lerTotaisExportacao(const storage::Banco& temp,
                                                       const storage::Banco& empresa);

/// Messages of the export.
inline QString mensagemSemArquivo() {
    return QStringLiteral("Nome do arquivo não definido!");
}
inline QString mensagemSemMascara() {
    return QStringLiteral(
        "Arquivo não gerado.\nDefinir formato do arquivo na Opção:\nCadastro / Formato p/ Exportação");
}
inline QString mensagemExportado() {
    return QStringLiteral("Arquivo gerado com Sucesso!");
}
inline QString tituloExportado() {
    return QStringLiteral("Exportação!");
}

/// How an export ended.
enum class DesfechoExportacao { Gerado, Recusado, Cancelado };

/// What the hour bank does to a payroll file: it follows the export's run like any report run, then takes
/// out of the computed totals the overtime it credited and adds its own events (payout, debit discounted).
class BancoNaFolha {
public:
    virtual ~BancoNaFolha() = default;
    /// Told of the run, to bring the bank up to date before the totals are read.
    virtual calc::OuvinteExecucao& ouvinte() = 0;
    /// The totals of the run's employees (period `periodo`) as the payroll is to receive them.
    virtual Status ajustar(const Periodo& periodo, QList<TotaisExportacao>& totais) = 0;
};

/// The export run: checks the file name and the layout, runs the report computation into TBTEMP and
/// writes the file (replacing it). With `banco`, the hour bank follows the run and settles the totals
/// before they are written. Every message is told through `dialogo`.
DesfechoExportacao exportarParaFolha(storage::Banco& empresa, storage::Banco& temp,
                                     const storage::Banco& programa, const calc::OpcoesExecucao& opcoes,
                                     const QString& arquivo, Dialogo& dialogo,
                                     const QDateTime& agora = QDateTime::currentDateTime(),
                                     BancoNaFolha* banco = nullptr);

/// The name chosen in the save dialog as the file field holds it: ".TXT" added when it has no
/// extension; the name is otherwise kept as typed.
QString nomeArquivoExportacao(const QString& escolhido);

} // namespace cronvel::intake
