/*
 * Builds the binary records sent to a Vorlen card clock and parses what it sends back, over a
 * RelogioCartao connection. Every exchange goes through transferir, which makes one connection for
 * a handshake and checks the clock type in its answer. It then makes a second connection for the
 * command and checks that answer's status and echo. The montar functions turn database rows into
 * fixed-size records (settings, access list with its bands, siren list) and gather warnings about
 * what does not fit; the enviar functions ask the operator, show those warnings and send.
 * coletarDados fetches punches, appends them to a file under REGANT and stores those of known
 * employees in one transaction, and only after that may it tell the clock to erase them.
 */
#include "comunicacaovorlen.h"

#include "core/fechamento.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace cronvel::clocks {

using storage::Registro;

namespace {

// The longest window a band can hold, in minutes; duracaoJanela caps at this value, which also
// fits in one byte.
constexpr int duracaoMaximaJanela = 240;
// Size of the settings record: 3 date + 2 time + 3 + 3 daylight-saving dates + 1 keyboard + 2
// password + 16 display + 1 terminator = 31, checked by the assert in registroConfiguracoes.
constexpr int tamanhoConfiguracoes = 31;
// Size of a band record: one number byte plus 7 days × 6 windows × 3 bytes (hour, minute,
// duration) = 127.
constexpr int tamanhoFaixa = 127;
// Each access entry is a 16-bit employee number followed by one band byte.
constexpr int tamanhoEntradaAcesso = 3;
// Each siren entry holds hour, minute, flag and duration.
constexpr int tamanhoEntradaSirene = 4;
// Each collected punch takes 8 bytes after the 4-byte answer header; lerBatidasColetadas uses
// bytes 1 to 7 of it.
constexpr int tamanhoBatida = 8;
// The value the handshake answer must carry in byte 4; any other value is reported as an
// incompatible clock.
constexpr int tipoRelogioVorlen = 2;

/// A time field with no digits typed counts as empty.
bool horaVazia(const QString& texto) {
    // A masked field such as "__:__" counts as empty, while "1_:__" does not.
    return std::none_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
}

/// Minutes after midnight of "hh:mm"; nothing when it cannot be read.
std::optional<int> minutosDe(const QString& texto) {
    // "08:30" gives 8 × 60 + 30 = 510.
    const QTime t = QTime::fromString(texto.trimmed(), QStringLiteral("hh:mm"));
    if (!t.isValid())
        return std::nullopt;
    return t.hour() * 60 + t.minute();
}

void anexarData(QByteArray& saida, const QDate& data) {
    // The year goes as two digits: 2024 is sent as 24.
    saida.append(char(data.year() % 100));
    saida.append(char(data.month()));
    saida.append(char(data.day()));
}

void anexar16(QByteArray& saida, int valor) {
    // Little-endian: 1000 is sent as 0xE8 then 0x03.
    saida.append(char(valor & 0xFF));
    saida.append(char((valor >> 8) & 0xFF));
}

QDate lerData(const QString& texto) {
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

quint8 byteEm(const QByteArray& dados, int i) {
    // Read unsigned so that bytes above 127 compare as 128 to 255.
    return quint8(dados.at(i));
}

/// Checks the status and echo of an answer; shows the clock's error and returns false when it failed.
bool respostaAceita(const QByteArray& resposta, int codigo, Dialogo& dialogo) {
    // A status byte above 100 carries the clock's own error number: 103 is shown as error 3.
    if (!resposta.isEmpty() && byteEm(resposta, 0) > 100) {
        dialogo.erro(mensagemErroRelogio(byteEm(resposta, 0) - 100));
        return false;
    }
    // Byte 1 must echo the command code; a short or mismatched answer is reported as error 10.
    if (resposta.size() < 2 || byteEm(resposta, 1) != codigo) {
        dialogo.erro(mensagemErroRelogio(10));
        return false;
    }
    return true;
}

/// One connection: opens, runs one command, closes.
Resultado<QByteArray> umaConexao(RelogioCartao& relogio, const PortaRelogio& porta, int codigo,
                                 ModoComando modo, const QByteArray& dados, int registros, Dialogo& dialogo) {
    // Each call makes its own connection. A failure to connect is shown with the port and returned
    // without running the command.
    const Status aberta = relogio.conectar(porta);
    if (!aberta) {
        dialogo.erro(mensagemFalhaConexao(porta, aberta.erro()));
        return Resultado<QByteArray>::falha(aberta.erro());
    }
    auto resposta = relogio.executar(codigo, modo, dados, registros);
    // Disconnects whether or not the command succeeded; the result is returned unchanged after any
    // error is shown.
    relogio.desconectar();
    if (!resposta)
        dialogo.erro(mensagemFalhaConexao(porta, resposta.erro()));
    return resposta;
}

QString listaNumeros(const QStringList& itens) {
    return itens.join(QStringLiteral(", "));
}

} // namespace

QString mensagemErroRelogio(int erro) {
    return QStringLiteral("Comunicação Suspensa - Erro %1 no Relógio").arg(erro);
}

QString mensagemRelogioIncompativel() {
    return QStringLiteral("Erro. Programa incompatível com a versão do Relógio.");
}

QString mensagemFalhaConexao(const PortaRelogio& porta, const QString& motivo) {
    // A COM port is named as a port and a device path as a device.
    const QString onde = porta.dispositivo.isEmpty() ? QStringLiteral("na porta %1").arg(porta.nome())
                                                     : QStringLiteral("no dispositivo %1").arg(porta.nome());
    return QStringLiteral("Não foi possível comunicar com o relógio %1.\n\n%2").arg(onde, motivo);
}

Resultado<PortaRelogio> lerPortaRelogio(const QString& texto) {
    using R = Resultado<PortaRelogio>;
    const QString t = texto.trimmed();
    static const QRegularExpression com(QStringLiteral("^COM\\s*(\\d+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    // "com 3" and "COM3" both match. A COM number outside 1 to 8 does not try the other forms and
    // ends in the error below.
    if (const auto m = com.match(t); m.hasMatch()) {
        const int numero = m.captured(1).toInt();
        if (numero >= 1 && numero <= 8)
            return PortaRelogio(numero);
    } else if (t.startsWith(u'/')) {
        // An absolute path is normalised: "/dev//ttyS0" becomes "/dev/ttyS0".
        return PortaRelogio::doDispositivo(QDir::cleanPath(t));
    } else if (!t.isEmpty() && !t.contains(u'/') && !t.contains(u' ')) {
        // "ttyUSB0" is how the system lists its serial devices: the device under /dev.
        return PortaRelogio::doDispositivo(QStringLiteral("/dev/") + t);
    }
    return R::falha(QStringLiteral("Porta do relógio inválida: \"%1\".\n\nEscolha uma porta de COM 1 a COM 8 "
                                   "ou digite o caminho do dispositivo, por exemplo /dev/ttyUSB0.")
                        .arg(t));
}

QString textoPortaRelogio(const ConfigRelogioCartao& config) {
    // config.porta is zero-based and clamped: 2 gives "COM 3" and 12 gives "COM 8". A stored
    // device path takes precedence.
    return config.dispositivo.isEmpty() ? QStringLiteral("COM %1").arg(qBound(0, config.porta, 7) + 1)
                                        : config.dispositivo;
}

void guardarPortaRelogio(ConfigRelogioCartao& config, const QString& texto) {
    const auto porta = lerPortaRelogio(texto);
    // A COM port is stored zero-based and clears any device. A device path, or unreadable text,
    // goes to dispositivo, and an empty text leaves the config unchanged.
    if (porta && porta->dispositivo.isEmpty()) {
        config.porta = porta->numero - 1;
        config.dispositivo.clear();
    } else if (!texto.trimmed().isEmpty()) {
        // Kept as typed, even when it is not a port yet: the operator finds it again next time.
        config.dispositivo = texto.trimmed();
    }
}

QString perguntaEnvio(const QString& oQue) {
    return oQue + QStringLiteral("\n\nDeseja realizar esta operação?");
}

Resultado<QByteArray> transferir(RelogioCartao& relogio, const PortaRelogio& porta, int codigo,
                                 const QByteArray& dados, int registros, Dialogo& dialogo) {
    const auto falha = [](const QString& m) { return Resultado<QByteArray>::falha(m); };
    // The handshake sends its own code as the single data byte and expects one record back.
    const auto aperto = umaConexao(relogio, porta, comando::handshake, ModoComando::Handshake,
                                   QByteArray(1, char(comando::handshake)), 1, dialogo);
    if (!aperto)
        return aperto;
    const QByteArray& r = aperto.valor();
    if (!respostaAceita(r, comando::handshake, dialogo))
        return falha(QStringLiteral("handshake"));
    // The clock type sits in byte 4 of the handshake answer; an answer shorter than 5 bytes also
    // counts as incompatible.
    if (r.size() < 5 || byteEm(r, 4) != tipoRelogioVorlen) {
        dialogo.erro(mensagemRelogioIncompativel());
        return falha(mensagemRelogioIncompativel());
    }
    // The command runs on a second connection, opened only after the handshake was accepted.
    auto resposta = umaConexao(relogio, porta, codigo, ModoComando::Comando, dados, registros, dialogo);
    if (!resposta)
        return resposta;
    if (!respostaAceita(resposta.valor(), codigo, dialogo))
        return falha(QStringLiteral("comando"));
    return resposta;
}

QString mensagemVisor(const QString& texto) {
    // Cut or padded to exactly 16 characters: "Bom dia" gets nine trailing spaces.
    return texto.left(16).leftJustified(16, QLatin1Char(' '));
}

Resultado<ConfiguracoesRelogio> montarConfiguracoes(const ConfigRelogioCartao& config, const QString& data,
                                                    const QString& hora) {
    using R = Resultado<ConfiguracoesRelogio>;
    ConfiguracoesRelogio c;
    c.data = lerData(data);
    // Years before 1900 are refused even when the date parses.
    if (!c.data.isValid() || c.data.year() < 1900)
        return R::falha(QStringLiteral("Data inválida!"));
    c.hora = QTime::fromString(hora.trimmed(), QStringLiteral("hh:mm"));
    if (!c.hora.isValid())
        return R::falha(QStringLiteral("Hora inválida!"));
    // Placeholder daylight-saving dates sent whenever no usable period is set.
    const QDate padraoInicio(1980, 1, 1), padraoFim(1980, 1, 2);
    // With daylight saving on, both dates must be readable. With it off, an empty start field or
    // any unreadable date falls back to the placeholders.
    if (config.controlaVerao) {
        c.veraoInicio = lerData(config.veraoDe);
        c.veraoFim = lerData(config.veraoAte);
        if (!c.veraoInicio.isValid() || !c.veraoFim.isValid())
            return R::falha(QStringLiteral("Data inválida!"));
    } else if (horaVazia(config.veraoDe)) {
        c.veraoInicio = padraoInicio;
        c.veraoFim = padraoFim;
    } else {
        // The fields are disabled while daylight saving is off: an unreadable one cannot be fixed there.
        c.veraoInicio = lerData(config.veraoDe);
        c.veraoFim = lerData(config.veraoAte);
        if (!c.veraoInicio.isValid() || !c.veraoFim.isValid()) {
            c.veraoInicio = padraoInicio;
            c.veraoFim = padraoFim;
        }
    }
    c.teclado = config.teclado;
    // The password is checked only when usaSenha is set. Otherwise c.senha stays empty and
    // registroConfiguracoes sends 0.
    if (config.usaSenha) {
        bool ok = false;
        const uint senha = config.senha.trimmed().toUInt(&ok);
        // Must parse as an unsigned number that fits the record's 16-bit field: 70000 is refused.
        if (!ok || senha > 0xFFFF)
            return R::falha(QStringLiteral("A senha deve ser um número de 0 a 65535."));
        c.senha = quint16(senha);
    }
    c.mensagem = mensagemVisor(config.mensagem);
    return c;
}

QByteArray registroConfiguracoes(const ConfiguracoesRelogio& c) {
    QByteArray r;
    anexarData(r, c.data);
    r.append(char(c.hora.hour()));
    r.append(char(c.hora.minute()));
    anexarData(r, c.veraoInicio);
    anexarData(r, c.veraoFim);
    r.append(char(c.teclado ? 1 : 0));
    anexar16(r, c.senha.value_or(0));
    // Padded again so the display text is 16 bytes even when c.mensagem was not built by
    // montarConfiguracoes.
    r.append(mensagemVisor(c.mensagem).toLatin1());
    r.append(char(0));
    Q_ASSERT(r.size() == tamanhoConfiguracoes);
    return r;
}

QByteArray registroListaAcessos(const QList<AcessoEnviado>& funcionarios) {
    QByteArray r;
    for (const AcessoEnviado& f : funcionarios) {
        // Entries without a code take no slot.
        if (f.codigo <= 0)
            continue;
        // Stops once every slot is filled; later employees are left out here, and
        // montarEnvioAcessos lists them as warnings.
        if (r.size() >= capacidadeListaAcessos * tamanhoEntradaAcesso)
            break;
        // An empty employee number still takes its slot, as three zero bytes.
        if (f.matricula.trimmed().isEmpty()) {
            r.append(QByteArray(tamanhoEntradaAcesso, '\0'));
            continue;
        }
        anexar16(r, f.matricula.trimmed().toInt());
        // Band codes up to maiorFaixaRelogio go zero-based, so band 1 is sent as 0. Larger codes,
        // which montarEnvioAcessos lets through only for codigoListaBranca and codigoListaNegra,
        // go unchanged.
        r.append(char(f.codigo <= maiorFaixaRelogio ? f.codigo - 1 : f.codigo));
    }
    // Zero entries fill the list up to its full capacity, so the record size never depends on how
    // many employees there are.
    r.append(QByteArray(capacidadeListaAcessos * tamanhoEntradaAcesso - r.size(), '\0'));
    return r;
}

quint8 duracaoJanela(const QString& de, const QString& ate) {
    // An empty end gives byteVazio and an empty or unreadable start gives 0. A window that crosses
    // midnight wraps: "23:00" to "01:00" gives (1439 − 1380) + 60 + 1 = 120 minutes.
    if (horaVazia(ate))
        return byteVazio;
    if (horaVazia(de))
        return 0;
    const auto inicio = minutosDe(de);
    const auto fim = minutosDe(ate);
    if (!inicio || !fim)
        return 0;
    const int minutos = *inicio <= *fim ? *fim - *inicio : (23 * 60 + 59 - *inicio) + *fim + 1;
    // Longer windows are cut to 240 minutes so the duration fits one byte.
    return quint8(std::min(minutos, duracaoMaximaJanela));
}

QByteArray registroFaixa(int numero, const std::array<DiaFaixa, 7>& dias) {
    QByteArray r;
    // Bands are numbered from 0 on the clock.
    r.append(char(numero - 1));
    for (const DiaFaixa& dia : dias) {
        for (int janela = 0; janela < 6; ++janela) {
            const QString& de = dia.horas[2 * janela];
            const QString& ate = dia.horas[2 * janela + 1];
            const auto inicio = minutosDe(de);
            // When the start cannot be read, both its hour and minute bytes are byteVazio.
            r.append(char(inicio ? *inicio / 60 : byteVazio));
            r.append(char(inicio ? *inicio % 60 : byteVazio));
            r.append(char(duracaoJanela(de, ate)));
        }
    }
    Q_ASSERT(r.size() == tamanhoFaixa);
    return r;
}

QByteArray registroFaixaVazio() {
    // Every window byte is byteVazio, and the number byte is set to 0.
    QByteArray r(tamanhoFaixa, char(byteVazio));
    r[0] = 0;
    return r;
}

QByteArray registroListaSirene(const QList<ToqueSirene>& toques) {
    QByteArray r;
    for (const ToqueSirene& t : toques) {
        // Times outside the day, which include missing ones, take no slot.
        if (t.horario < 0 || t.horario >= 24 * 60)
            continue;
        if (r.size() >= capacidadeListaSirene * tamanhoEntradaSirene)
            break;
        r.append(char(t.horario / 60));
        r.append(char(t.horario % 60));
        r.append(char(t.flag));
        r.append(char(t.duracao));
    }
    // Unused slots are filled with this fixed four-byte entry up to capacity.
    while (r.size() < capacidadeListaSirene * tamanhoEntradaSirene)
        r.append(QByteArray("\x5f\x5f\x00\x00", 4));
    return r;
}

Resultado<EnvioAcessos> montarEnvioAcessos(const storage::Banco& banco) {
    using R = Resultado<EnvioAcessos>;
    // Only employees with a code are read, ordered by name, so those left over capacity are the
    // last names in order.
    const auto funcionarios = banco.consulta(
        QStringLiteral("ARQUIVO"), QStringLiteral("SELECT DES_DOCTO, CODIGOHORARIOACESSO FROM ARQUIVO "
                                                  "WHERE CODIGOHORARIOACESSO > 0 ORDER BY NOM_USER"));
    if (!funcionarios)
        return R::falha(funcionarios.erro());
    const auto faixas = banco.consulta(QStringLiteral("HORACESS"),
                                       QStringLiteral("SELECT NUMERO FROM HORACESS ORDER BY NUMERO"));
    if (!faixas)
        return R::falha(faixas.erro());

    EnvioAcessos envio;
    QList<AcessoEnviado> lista;
    QStringList foraDoRelogio;
    bool alguemTemFaixa = false;
    for (const Registro& f : funcionarios.valor()) {
        const QString matricula = f.texto(QStringLiteral("DES_DOCTO")).trimmed();
        const int codigo = f.inteiro(QStringLiteral("CODIGOHORARIOACESSO"));
        // Employees on the white or black list need no band; any other code means at least one
        // band is in use.
        const bool lista2 = codigo == codigoListaBranca || codigo == codigoListaNegra;
        alguemTemFaixa = alguemTemFaixa || !lista2;
        bool ok = true;
        const int numero = matricula.toInt(&ok);
        // The employee number may be empty or must fit the 16-bit field that anexar16 writes:
        // "70000" or "12A" is refused.
        const bool matriculaCabe = matricula.isEmpty() || (ok && numero >= 0 && numero <= 0xFFFF);
        if ((!lista2 && codigo > maiorFaixaRelogio) || !matriculaCabe) {
            foraDoRelogio << matricula;
            continue;
        }
        lista.append({matricula, codigo});
    }
    if (!foraDoRelogio.isEmpty())
        envio.avisos << QStringLiteral("Funcionários não enviados ao relógio (faixa acima de 250 ou "
                                       "matrícula acima de 65535): %1")
                            .arg(listaNumeros(foraDoRelogio));
    // Warns about the employees past capacity; registroListaAcessos drops them.
    if (lista.size() > capacidadeListaAcessos) {
        QStringList excedentes;
        for (int i = capacidadeListaAcessos; i < lista.size(); ++i)
            excedentes << lista[i].matricula;
        envio.avisos << QStringLiteral("A lista de acessos do relógio comporta 300 funcionários; "
                                       "não foram enviados: %1")
                            .arg(listaNumeros(excedentes));
    }
    envio.lista = registroListaAcessos(lista);

    QStringList faixasFora;
    for (const Registro& f : faixas.valor()) {
        const int numero = f.inteiro(QStringLiteral("NUMERO"));
        if (numero < 1 || numero > maiorFaixaRelogio) {
            faixasFora << QString::number(numero);
            continue;
        }
        // When no employee uses a band, each band number is sent as an empty record and its days
        // are not read.
        if (!alguemTemFaixa) {
            envio.faixas.append(registroFaixaVazio());
            continue;
        }
        // Reading a band's days can fail, and that failure ends the whole build.
        const auto dias = lerDiasFaixa(banco, numero);
        if (!dias)
            return R::falha(dias.erro());
        envio.faixas.append(registroFaixa(numero, dias.valor()));
    }
    if (!faixasFora.isEmpty())
        envio.avisos << QStringLiteral("Faixas acima de 250 não cabem no relógio e não foram enviadas: %1")
                            .arg(listaNumeros(faixasFora));
    return envio;
}

Resultado<QPair<QByteArray, QStringList>> montarEnvioSirene(const storage::Banco& banco) {
    using R = Resultado<QPair<QByteArray, QStringList>>;
    const auto linhas = lerToques(banco);
    if (!linhas)
        return R::falha(linhas.erro());
    QList<ToqueSirene> toques;
    int semHorario = 0;
    for (const Registro& r : linhas.valor()) {
        const ToqueSirene t{r.inteiro(QStringLiteral("HORARIO")), r.texto(QStringLiteral("DIAS")),
                            r.inteiro(QStringLiteral("FLAG")), r.inteiro(QStringLiteral("DURACAO"))};
        // Times outside 0 to 1439 count as toques without a time and are only counted for the
        // warning.
        if (t.horario < 0 || t.horario >= 24 * 60)
            ++semHorario;
        else
            toques.append(t);
    }
    QStringList avisos;
    if (semHorario > 0)
        avisos << QStringLiteral("Toques sem horário não foram enviados: %1").arg(semHorario);
    // registroListaSirene keeps the first ones up to capacity; this only reports how many are
    // dropped.
    if (toques.size() > capacidadeListaSirene)
        avisos << QStringLiteral("A lista de sirene do relógio comporta 250 toques; %1 não foram enviados.")
                      .arg(toques.size() - capacidadeListaSirene);
    return QPair<QByteArray, QStringList>{registroListaSirene(toques), avisos};
}

bool enviarConfiguracoes(RelogioCartao& relogio, const PortaRelogio& porta,
                         const ConfiguracoesRelogio& config, Dialogo& dialogo) {
    if (!dialogo.pergunta(perguntaEnvio(QStringLiteral("Enviar configurações para o relógio"))))
        return false;
    return transferir(relogio, porta, comando::configuracoes, registroConfiguracoes(config), 1, dialogo).ok();
}

bool enviarControleAcesso(RelogioCartao& relogio, const PortaRelogio& porta, const storage::Banco& banco,
                          Dialogo& dialogo) {
    if (!dialogo.pergunta(perguntaEnvio(QStringLiteral("Enviar lista de controle de acesso"))))
        return false;
    const auto envio = montarEnvioAcessos(banco);
    if (!envio) {
        dialogo.erro(envio.erro());
        return false;
    }
    for (const QString& aviso : envio->avisos)
        dialogo.avisa(aviso);
    // The list goes before the bands, and the first failed transfer stops the rest, so bands after
    // it are not sent.
    if (!transferir(relogio, porta, comando::listaAcessos, envio->lista, capacidadeListaAcessos, dialogo))
        return false;
    for (const QByteArray& faixa : envio->faixas)
        if (!transferir(relogio, porta, comando::faixaAcesso, faixa, 1, dialogo))
            return false;
    return true;
}

bool enviarListaSirene(RelogioCartao& relogio, const PortaRelogio& porta, const storage::Banco& banco,
                       Dialogo& dialogo) {
    if (!dialogo.pergunta(perguntaEnvio(QStringLiteral("Enviar lista de sirene"))))
        return false;
    const auto envio = montarEnvioSirene(banco);
    if (!envio) {
        dialogo.erro(envio.erro());
        return false;
    }
    for (const QString& aviso : envio->second)
        dialogo.avisa(aviso);
    return transferir(relogio, porta, comando::listaSirene, envio->first, capacidadeListaSirene, dialogo)
        .ok();
}

QList<BatidaColetada> lerBatidasColetadas(const QByteArray& resposta, int* armazenados) {
    // The count is little-endian in bytes 2 and 3: 0x05 0x01 gives 261. A shorter answer gives 0.
    const int total = resposta.size() >= 4 ? byteEm(resposta, 2) | (byteEm(resposta, 3) << 8) : 0;
    if (armazenados)
        *armazenados = total;
    QList<BatidaColetada> batidas;
    for (int i = 0; i < total; ++i) {
        BatidaColetada b;
        const int inicio = 4 + i * tamanhoBatida;
        // A punch slot beyond the bytes received stays incomplete and keeps its default values.
        if (inicio + tamanhoBatida <= resposta.size()) {
            b.completo = true;
            b.dia = byteEm(resposta, inicio + 1);
            b.mes = byteEm(resposta, inicio + 2);
            b.ano = byteEm(resposta, inicio + 3);
            b.hora = byteEm(resposta, inicio + 4);
            b.minuto = byteEm(resposta, inicio + 5);
            b.cracha = byteEm(resposta, inicio + 6) | (byteEm(resposta, inicio + 7) << 8);
            // A day of 0 counts as readable; linhaColeta then starts the line with "00", and
            // coletarDados skips it. Otherwise the year must be below 100 and date and time must
            // be valid.
            b.legivel = b.dia == 0 || (b.ano < 100 && QDate(2000 + b.ano, b.mes, b.dia).isValid() &&
                                       QTime(b.hora, b.minuto).isValid());
        }
        batidas.append(b);
    }
    return batidas;
}

QString linhaColeta(const BatidaColetada& b, const QDateTime& agora) {
    // An unreadable punch is given the current time and badge 00000.
    if (!b.legivel)
        return agora.toString(QStringLiteral("dd/MM/yyyy hh:mm")) + QStringLiteral(" 00000");
    const auto d2 = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // The year is printed with two digits, and the badge is zero-padded to five digits.
    return QStringLiteral("%1/%2/%3 %4:%5 %6")
        .arg(d2(b.dia), d2(b.mes), d2(b.ano), d2(b.hora), d2(b.minuto))
        .arg(b.cracha, 5, 10, QLatin1Char('0'));
}

QString nomeArquivoColeta(const QDateTime& agora) {
    // The name has minute precision, so collections in the same minute share one file.
    return agora.toString(QStringLiteral("yyMMddhhmm")) + QStringLiteral(".RES");
}

Resultado<ResultadoColeta> coletarDados(RelogioCartao& relogio, const PortaRelogio& porta,
                                        storage::Banco& banco, const QString& pastaPrograma,
                                        const QDateTime& agora, Dialogo& dialogo,
                                        const std::function<void(const QString&)>& mostrar, bool apagar) {
    using R = Resultado<ResultadoColeta>;
    mostrar(QStringLiteral("Iniciando coleta de dados"));
    mostrar(QString());
    const auto resposta = transferir(relogio, porta, comando::coletarBatidas, QByteArray(), 1, dialogo);
    if (!resposta)
        return R::falha(resposta.erro());

    ResultadoColeta res;
    const QList<BatidaColetada> batidas = lerBatidasColetadas(resposta.valor(), &res.armazenados);
    mostrar(QStringLiteral("Registros armazenados: %1").arg(res.armazenados));
    mostrar(QString());

    // A second collection in the same minute appends to that minute's file instead of replacing it.
    const QString pasta = QDir(pastaPrograma).filePath(QStringLiteral("REGANT"));
    res.arquivo = QDir(pasta).filePath(nomeArquivoColeta(agora));
    QFile arquivo(res.arquivo);
    // The file is opened for appending. A failure is shown but does not stop the collection; it
    // only turns off writing the file and, later, erasing the clock.
    const bool arquivoAberto = QDir().mkpath(pasta) && arquivo.open(QIODevice::Append | QIODevice::Text);
    if (!arquivoAberto)
        dialogo.erro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(res.arquivo));

    const auto funcionarios =
        banco.consulta(QStringLiteral("ARQUIVO"), QStringLiteral("SELECT DES_DOCTO FROM ARQUIVO"));
    if (!funcionarios) {
        dialogo.erro(funcionarios.erro());
        return R::falha(funcionarios.erro());
    }
    QSet<QString> matriculas;
    for (const Registro& f : funcionarios.valor())
        matriculas.insert(f.texto(QStringLiteral("DES_DOCTO")));

    const auto fechamento = dataFechamento(banco);
    if (!fechamento) {
        dialogo.erro(fechamento.erro());
        return R::falha(fechamento.erro());
    }
    storage::Transacao transacao(banco);
    storage::InsercaoLote pontos(banco, QStringLiteral("PONTOS"),
                                 {QStringLiteral("MATRICULA"), QStringLiteral("DIA"),
                                  QStringLiteral("HORABATIDA"), QStringLiteral("CONTROLE")});
    LoteOriginais originais(banco, {QStringLiteral("cartao"), QFileInfo(res.arquivo).fileName(), QString(), agora});
    // A batch that failed to prepare is recorded up front. Lines are still shown and written, but
    // nothing is inserted, and the transaction is undone below.
    QString falhaGravacao = !pontos.preparacao()     ? pontos.preparacao().erro()
                            : !originais.preparacao() ? originais.preparacao().erro()
                                                      : QString();
    int completos = 0;
    for (const BatidaColetada& b : batidas) {
        if (b.completo)
            ++completos;
        const QString linha = linhaColeta(b, agora);
        // Drops the lines of day-0 slots.
        if (linha.startsWith(QStringLiteral("00")))
            continue;
        mostrar(linha);
        if (arquivoAberto)
            arquivo.write((linha + QLatin1Char('\n')).toLatin1());
        ++res.recebidos;
        // The last five characters are the badge, which for an unreadable punch is "00000".
        const QString cracha = linha.right(5);
        if (!falhaGravacao.isEmpty() || !matriculas.contains(cracha))
            continue;
        const QDate dia = b.legivel ? QDate(2000 + b.ano, b.mes, b.dia) : agora.date();
        const QString hora = b.legivel ? QTime(b.hora, b.minuto).toString(QStringLiteral("hh:mm"))
                                       : agora.time().toString(QStringLiteral("hh:mm"));
        // The original is stored before the closed-period check, so closed-period punches are kept
        // as originals too.
        if (const storage::Gravacao g = originais.inserir(cracha, dia, hora); !g.ok()) {
            falhaGravacao = g.mensagem.isEmpty() ? g.campo : g.mensagem;
            continue;
        }
        if (diaFechado(fechamento.valor(), dia)) {
            ++res.emPeriodoFechado;
            continue;
        }
        // After a failure, later punches are still shown and counted but no longer inserted,
        // because of the check on falhaGravacao above.
        const storage::Gravacao g = pontos.inserir({cracha, dia, hora, QString()});
        if (g.ok())
            ++res.inseridos;
        else
            falhaGravacao = g.mensagem.isEmpty() ? g.campo : g.mensagem;
    }
    // Any failure, including a failed commit, undoes the transaction and clears the counts of
    // stored punches.
    if (falhaGravacao.isEmpty() && !transacao.confirmar())
        falhaGravacao = QStringLiteral("commit");
    if (!falhaGravacao.isEmpty()) {
        transacao.desfazer();
        res.inseridos = 0;
        res.emPeriodoFechado = 0;
    }
    mostrar(QString());
    mostrar(QStringLiteral("Registros recebidos: %1").arg(res.recebidos));
    if (res.emPeriodoFechado > 0)
        mostrar(mensagemMarcacoesEmPeriodoFechado(res.emPeriodoFechado, fechamento.valor()));
    if (arquivoAberto)
        arquivo.close();

    if (!falhaGravacao.isEmpty()) {
        const QString m = QStringLiteral("Os pontos coletados não foram gravados e continuam no relógio: %1")
                              .arg(falhaGravacao);
        dialogo.erro(m);
        return R::falha(m);
    }
    // The clock is told to erase only when apagar is set, the file was written without error and
    // at least one punch arrived complete; the number of complete punches goes as 16 bits.
    if (apagar && arquivoAberto && arquivo.error() == QFileDevice::NoError && completos > 0) {
        QByteArray quantos;
        anexar16(quantos, completos);
        res.apagadoNoRelogio = transferir(relogio, porta, comando::apagarBatidas, quantos, 1, dialogo).ok();
    }
    return res;
}

} // namespace cronvel::clocks
