#pragma once

#include "faixasacesso.h"
#include "relogiocartao.h"
#include "sirene.h"

#include "core/configuracao.h"
#include "core/dialogo.h"
#include "core/storage/banco.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <array>
#include <functional>
#include <optional>

namespace cronvel::clocks {

/// Capacity of the clock's access list, in employees.
inline constexpr int capacidadeListaAcessos = 300;
/// Capacity of the clock's siren list, in rings.
inline constexpr int capacidadeListaSirene = 250;
/// Highest band number the clock can hold (its access codes are single bytes; 253 and 254 are lists).
inline constexpr int maiorFaixaRelogio = 250;
/// Byte the clock reads as "not used" in times and lengths.
inline constexpr quint8 byteVazio = 95;

/// "Comunicação Suspensa - Erro " + `erro` + " no Relógio".
QString mensagemErroRelogio(int erro);
/// Message of a clock of another kind than this program drives.
QString mensagemRelogioIncompativel();
/// Message shown when a connection cannot be opened on port `porta` for `motivo`.
QString mensagemFalhaConexao(const PortaRelogio& porta, const QString& motivo);

/// Reads the window's port field: "COM 1".."COM 8" (case and the blank free), a device path
/// ("/dev/ttyUSB0", "/dev/pts/5") or a device name under /dev ("ttyUSB0"); fails with the message to show.
Resultado<PortaRelogio> lerPortaRelogio(const QString& texto);
/// The port kept in [KOVRANUVO] PORTA as the window's field shows it: "COM n" or the device.
QString textoPortaRelogio(const ConfigRelogioCartao& config);
/// Keeps the port field's text in `config`: a numbered port as its index (as always), anything else
/// as typed; an empty field keeps what `config` had.
void guardarPortaRelogio(ConfigRelogioCartao& config, const QString& texto);
/// The question asked before sending `oQue` ("Enviar configurações para o relógio", ...).
QString perguntaEnvio(const QString& oQue);

/// Runs one transfer: a handshake connection, then a connection for `codigo` with its data. Clock
/// errors are shown through `dialogo`; on success returns the command's whole answer.
Resultado<QByteArray> transferir(RelogioCartao& relogio, const PortaRelogio& porta, int codigo,
                                 const QByteArray& dados, int registros, Dialogo& dialogo);

/// What the general settings record carries, already checked.
struct ConfiguracoesRelogio {
    QDate data;
    QTime hora;
    QDate veraoInicio;
    QDate veraoFim;
    bool teclado = true;
    std::optional<quint16> senha; ///< nothing when the password is off
    QString mensagem;             ///< display text, 16 characters
};

/// The display text padded with blanks (or cut) to 16 characters.
QString mensagemVisor(const QString& texto);
/// Checks the window's fields ("Data" "dd/mm/yyyy", "Hora" "hh:mm", the [KOVRANUVO] values) and
/// builds what command 121 sends; fails with the message to show.
Resultado<ConfiguracoesRelogio> montarConfiguracoes(const ConfigRelogioCartao& config, const QString& data,
                                                    const QString& hora);
/// The 31-byte general settings record.
QByteArray registroConfiguracoes(const ConfiguracoesRelogio& config);

/// One employee of the access list: employee number (text) and CODIGOHORARIOACESSO.
struct AcessoEnviado {
    QString matricula;
    int codigo = 0;
};
/// The 900-byte access list: one 3-byte entry per employee with a code above 0, the rest zero.
QByteArray registroListaAcessos(const QList<AcessoEnviado>& funcionarios);
/// Length byte of a band window from `de` to `ate` ("hh:mm" texts, empty when not used).
quint8 duracaoJanela(const QString& de, const QString& ate);
/// The 127-byte record of band `numero` from its seven days, Monday first.
QByteArray registroFaixa(int numero, const std::array<DiaFaixa, 7>& dias);
/// The 127-byte empty band record, sent for every band when no employee has a band.
QByteArray registroFaixaVazio();
/// The 1000-byte siren list; rings with a blank time are left out (they cannot ring).
QByteArray registroListaSirene(const QList<ToqueSirene>& toques);

/// What "Lista de acessos" sends: the access list and then one record per band.
struct EnvioAcessos {
    QByteArray lista;
    QList<QByteArray> faixas;
    QStringList avisos; ///< what could not be sent, told to the operator before sending
};
/// Reads ARQUIVO, HORACESS and HORACION of the company and builds what is sent.
Resultado<EnvioAcessos> montarEnvioAcessos(const storage::Banco& banco);
/// Reads SIRENE and builds the siren list, with warnings for rows that cannot be sent.
Resultado<QPair<QByteArray, QStringList>> montarEnvioSirene(const storage::Banco& banco);

/// "Configurações": asks, then sends the general settings; true when the clock accepted them.
bool enviarConfiguracoes(RelogioCartao& relogio, const PortaRelogio& porta,
                         const ConfiguracoesRelogio& config, Dialogo& dialogo);
/// "Lista de acessos": asks, re-reads the bands, sends the access list and then every band.
bool enviarControleAcesso(RelogioCartao& relogio, const PortaRelogio& porta, const storage::Banco& banco,
                          Dialogo& dialogo);
/// "Listas de Sirene": asks, then sends the siren list.
bool enviarListaSirene(RelogioCartao& relogio, const PortaRelogio& porta, const storage::Banco& banco,
                       Dialogo& dialogo);

/// One record of the punches answer, as read.
struct BatidaColetada {
    bool completo = false; ///< all 8 bytes of the record arrived
    bool legivel = false;  ///< complete, and its date and time exist (or its day is 0)
    int dia = 0, mes = 0, ano = 0, hora = 0, minuto = 0; ///< `ano` is the year of the century
    int cracha = 0;
};
/// Records of an answer to command 224 (status, echo, count, records); a record cut short or
/// holding an impossible date or time is unreadable. The count given by the clock comes in `armazenados`.
QList<BatidaColetada> lerBatidasColetadas(const QByteArray& resposta, int* armazenados = nullptr);
/// The shown and written line of a record; an unreadable one gives `agora` and badge 00000.
QString linhaColeta(const BatidaColetada& batida, const QDateTime& agora);
/// Name of the collected file made at `agora`: "YYMMDDHHMM.RES".
QString nomeArquivoColeta(const QDateTime& agora);

/// Outcome of "Coletar Dados".
struct ResultadoColeta {
    int armazenados = 0;           ///< records the clock said it held
    int recebidos = 0;             ///< lines shown and written
    int inseridos = 0;             ///< punches appended to PONTOS
    int emPeriodoFechado = 0;      ///< punches kept as originals only: their day is in the closed period
    QString arquivo;               ///< the ".RES" file written in REGANT
    bool apagadoNoRelogio = false; ///< the collected records were erased on the clock
};
/// "Coletar Dados": collects the punches, writes them to REGANT, appends the punches of known
/// employees to PONTOS in one transaction, and only then, when `apagar`, erases the collected records
/// on the clock. Lines for the window's list go to `mostrar`; errors to `dialogo`.
Resultado<ResultadoColeta> coletarDados(RelogioCartao& relogio, const PortaRelogio& porta,
                                        storage::Banco& banco, const QString& pastaPrograma,
                                        const QDateTime& agora, Dialogo& dialogo,
                                        const std::function<void(const QString&)>& mostrar,
                                        bool apagar = true);

} // namespace cronvel::clocks
