/*
 * Converts a clock's date and time, operation schedule and siren schedule between fixed-column
 * text exchange files and byte payloads, and runs the six serial exchanges that move them. Each
 * send reads and parses its file first; when parsing fails, it sets a status naming the path and
 * never contacts the clock. Each receive exchanges first and writes its file only after success,
 * replacing it whole through a save file. Schedules travel as blocks of five entries, one exchange
 * per block, and the loops stop as soon as the link reports it cannot go on. Every exchange path
 * ends by emptying the link's reply.
 */
#include "troca_configuracoes.h"

#include "texto_arquivo.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace cronvel::coletor {

namespace {

// The 50 entries form 10 blocks of 5; the integer division drops any remainder, so
// quantidadeHorarios must stay a multiple of this.
constexpr int entradasPorBloco = 5;
constexpr int blocos = quantidadeHorarios / entradasPorBloco;
// Passed as the last argument of every block exchange in the schedule loops.
constexpr int esperaEntreBlocosMs = 200;

// A field of digits only, at the 1-based column `coluna`.
std::optional<int> campo(const QString& linha, int coluna, int largura) {
    // The field needs the whole width inside the line: column 4, width 2 needs at least 5
    // characters, the indexes 3 and 4.
    if (linha.size() < coluna - 1 + largura)
        return std::nullopt;
    int valor = 0;
    for (QChar c : QStringView(linha).mid(coluna - 1, largura)) {
        // Signs, spaces and other non-digits reject the field, so a negative value cannot be read.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Decimal accumulation: "07" gives 0, then 0*10+7 = 7.
        valor = valor * 10 + (c.unicode() - u'0');
    }
    return valor;
}

// Reads the fields at `colunas` (column, width) into `destinos`; false when one is not a number.
bool lerCampos(const QString& linha, std::initializer_list<std::pair<int, int>> colunas,
               std::initializer_list<int*> destinos) {
    // Destinations are walked in step with the columns, so both lists must have the same length
    // and order; a bad field stops the walk, leaving earlier destinations already written.
    auto destino = destinos.begin();
    for (const auto& [coluna, largura] : colunas) {
        const auto valor = campo(linha, coluna, largura);
        if (!valor)
            return false;
        **destino++ = *valor;
    }
    return true;
}

// The width is a minimum: 5 becomes "05", but 123 stays "123" and pushes every later column one
// place right.
QString dois(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString tres(int n) {
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// Years are years of the century: ano 24 gives 2024. Day or month 0 gives an invalid QDate.
QDate data(int dia, int mes, int ano) {
    return QDate(2000 + ano, mes, dia);
}

// Day-set codes above 26 are sent as 0, the "NENHUM DIA" entry of chavesConjuntosDias.
int limitarDias(int dias) {
    return dias > maiorConjuntoDias ? 0 : dias;
}

quint8 byteEm(const QByteArray& bytes, qsizetype i) {
    // Indexes past the end read as 0, so a short reply decodes to zeros instead of failing.
    return i < bytes.size() ? static_cast<quint8>(bytes[i]) : 0;
}

void appendBytes(QByteArray& destino, std::initializer_list<int> valores) {
    // The char cast keeps only the low byte of each value.
    for (int v : valores)
        destino.append(static_cast<char>(v));
}

std::optional<QStringList> linhasDoArquivo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Gives nothing only when the file cannot be opened; an empty file still yields a list.
    return layout::linhasDoTexto(layout::decodificarTexto(f.readAll()));
}

// Replaces the file whole or not at all, so that a failed write keeps the earlier file.
void gravarArquivo(EnlaceSerial& enlace, const QString& caminho, const QString& texto) {
    // The folder is created first, since QSaveFile cannot place its temporary file in a missing
    // directory.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QSaveFile f(caminho);
    // Until commit succeeds the target is untouched; a failure in open, write or commit only sets
    // the link's status, and the caller is not told.
    if (!f.open(QIODevice::WriteOnly) || f.write(texto.toUtf8()) < 0 || !f.commit())
        enlace.definirEstado(layout::mensagemArquivoIndisponivel(caminho));
}

QString numeroRelogio3(int numeroRelogio) {
    // Clock 7 gives "007"; numbers above 999 keep all their digits.
    return QStringLiteral("%1").arg(numeroRelogio, 3, 10, QLatin1Char('0'));
}

// A file refused before the clock is contacted: the status names it and nothing is sent.
void recusarArquivo(EnlaceSerial& enlace, const QString& caminho) {
    // The translated text of the key is followed directly by the path.
    enlace.definirEstado(enlace.texto(QStringLiteral("ERRO_ARQUIVO_INVALIDO")) + caminho);
}

} // namespace

// Indexed by day-set code: entries 0 to 26, so 27 keys.
const std::array<QString, maiorConjuntoDias + 1>& chavesConjuntosDias() {
    static const std::array<QString, maiorConjuntoDias + 1> chaves = {
        QStringLiteral("NENHUM DIA"), QStringLiteral("TODO DIA"),  QStringLiteral("SEG A SAB"),
        QStringLiteral("SEG A SEX"),  QStringLiteral("SEG A QUI"), QStringLiteral("TER A SEX"),
        QStringLiteral("TER A QUI"),  QStringLiteral("DOMINGO"),   QStringLiteral("SEGUNDA"),
        QStringLiteral("TERÇA"),      QStringLiteral("QUARTA"),    QStringLiteral("QUINTA"),
        QStringLiteral("SEXTA"),      QStringLiteral("SÁBADO"),    QStringLiteral("SEGQUASEX"),
        QStringLiteral("TER E QUI"),  QStringLiteral("DOM A SEX"), QStringLiteral("DOM A QUI"),
        QStringLiteral("DOM A QUA"),  QStringLiteral("SEG A QUA"), QStringLiteral("DOMTERQUI"),
        QStringLiteral("SEG E QUA"),  QStringLiteral("TER A DOM"), QStringLiteral("TER A SAB"),
        QStringLiteral("QUA A SAB"),  QStringLiteral("QUA A SEX"), QStringLiteral("TERQUISAB"),
    };
    return chaves;
}

QString nomeArquivoDataHora(int numeroRelogio) {
    // Clock 12 gives "012DataHora.txt".
    return numeroRelogio3(numeroRelogio) + QStringLiteral("DataHora.txt");
}

QString nomeArquivoOperacao(int numeroRelogio) {
    return numeroRelogio3(numeroRelogio) + QStringLiteral("Operacao.txt");
}

QString nomeArquivoSirene(int numeroRelogio) {
    return numeroRelogio3(numeroRelogio) + QStringLiteral("Sirene.txt");
}

// Only the first line counts: 13 two-digit fields at columns 1, 4, ..., 37, for example "05/03/24
// 14:30 15/10/23 00 18/02/24 00"; separator characters are not checked.
std::optional<DataHoraRelogio> lerTextoDataHora(const QString& texto) {
    const QStringList linhas = layout::linhasDoTexto(texto);
    if (linhas.isEmpty())
        return std::nullopt;
    DataHoraRelogio d;
    if (!lerCampos(linhas.first(),
                   {{1, 2}, {4, 2}, {7, 2}, {10, 2}, {13, 2}, {16, 2}, {19, 2}, {22, 2}, {25, 2}, {28, 2},
                    {31, 2}, {34, 2}, {37, 2}},
                   {&d.dia, &d.mes, &d.ano, &d.hora, &d.minuto, &d.veraoInicioDia, &d.veraoInicioMes,
                    &d.veraoInicioAno, &d.veraoInicioHora, &d.veraoFimDia, &d.veraoFimMes, &d.veraoFimAno,
                    &d.veraoFimHora}))
        return std::nullopt;
    // Only the date itself is validated; the time and the daylight-saving fields may hold any two
    // digits.
    if (!data(d.dia, d.mes, d.ano).isValid())
        return std::nullopt;
    return d;
}

// Lines past the fiftieth are ignored. Columns 1 to 3 hold the entry number, which is skipped: "01
// 08:00 17:30 03" gives start 08:00, end 17:30, day set 3.
std::optional<HorariosOperacao> lerTextoOperacao(const QString& texto) {
    const QStringList linhas = layout::linhasDoTexto(texto);
    if (linhas.size() < quantidadeHorarios)
        return std::nullopt;
    HorariosOperacao horarios;
    for (int i = 0; i < quantidadeHorarios; ++i) {
        HorarioOperacao& h = horarios[i];
        if (!lerCampos(linhas[i], {{4, 2}, {7, 2}, {10, 2}, {13, 2}, {16, 2}},
                       {&h.horaInicio, &h.minutoInicio, &h.horaFim, &h.minutoFim, &h.dias}))
            return std::nullopt;
    }
    return horarios;
}

// Same layout with a three-digit ring time: "01 07:30 010 01" gives 07:30, 10 seconds, day set 1.
std::optional<HorariosSirene> lerTextoSirene(const QString& texto) {
    const QStringList linhas = layout::linhasDoTexto(texto);
    if (linhas.size() < quantidadeHorarios)
        return std::nullopt;
    HorariosSirene horarios;
    for (int i = 0; i < quantidadeHorarios; ++i) {
        HorarioSirene& h = horarios[i];
        if (!lerCampos(linhas[i], {{4, 2}, {7, 2}, {10, 3}, {14, 2}}, {&h.hora, &h.minuto, &h.tempo, &h.dias}))
            return std::nullopt;
    }
    return horarios;
}

QString textoDataHora(const DataHoraRelogio& d) {
    // The first arg call fills %1 to %9; the second fills the lowest placeholders left, %10 to
    // %13, so the output lines up with the columns lerTextoDataHora reads.
    return QStringLiteral("%1/%2/%3 %4:%5 %6/%7/%8 %9 %10/%11/%12 %13\r\n")
        .arg(dois(d.dia), dois(d.mes), dois(d.ano), dois(d.hora), dois(d.minuto), dois(d.veraoInicioDia),
             dois(d.veraoInicioMes), dois(d.veraoInicioAno), dois(d.veraoInicioHora))
        .arg(dois(d.veraoFimDia), dois(d.veraoFimMes), dois(d.veraoFimAno), dois(d.veraoFimHora));
}

QString textoOperacao(const HorariosOperacao& horarios) {
    QString texto;
    for (int i = 0; i < quantidadeHorarios; ++i) {
        const HorarioOperacao& h = horarios[i];
        // Each line starts with its 1-based entry number, which the readers skip, and ends with
        // CRLF.
        texto += QStringLiteral("%1 %2:%3 %4:%5 %6\r\n")
                     .arg(dois(i + 1), dois(h.horaInicio), dois(h.minutoInicio), dois(h.horaFim),
                          dois(h.minutoFim), dois(h.dias));
    }
    return texto;
}

QString textoSirene(const HorariosSirene& horarios) {
    QString texto;
    for (int i = 0; i < quantidadeHorarios; ++i) {
        const HorarioSirene& h = horarios[i];
        texto += QStringLiteral("%1 %2:%3 %4 %5\r\n")
                     .arg(dois(i + 1), dois(h.hora), dois(h.minuto), tres(h.tempo), dois(h.dias));
    }
    return texto;
}

// Off unless both dates are valid, so all-zero fields mean off.
bool horarioVeraoLigado(const DataHoraRelogio& d) {
    const QDate inicio = data(d.veraoInicioDia, d.veraoInicioMes, d.veraoInicioAno);
    const QDate fim = data(d.veraoFimDia, d.veraoFimMes, d.veraoFimAno);
    if (!inicio.isValid() || !fim.isValid())
        return false;
    // On when start is before end, or on the same day when the start hour is earlier; hours are
    // capped at 23 for the comparison. Start 15/10/23 and end 18/02/24 gives on.
    return inicio < fim || (inicio == fim && std::min(d.veraoInicioHora, 23) < std::min(d.veraoFimHora, 23));
}

// Taken by value, so the clamps below do not touch the caller's data.
QByteArray payloadDataHora(DataHoraRelogio d) {
    d.hora = std::min(d.hora, 23);
    d.minuto = std::min(d.minuto, 59);
    const bool verao = horarioVeraoLigado(d);
    // QDate numbers Monday 1 to Sunday 7; the modulo turns Sunday into 0 and leaves Monday as 1.
    const int diaSemana = data(d.dia, d.mes, d.ano).dayOfWeek() % 7; // 0 Sunday
    QByteArray p;
    // 14 bytes in all: six of date, time and weekday, then eight of daylight saving, or eight
    // zeros when it is off.
    appendBytes(p, {d.dia, d.mes, d.ano, d.hora, d.minuto, diaSemana});
    if (verao)
        appendBytes(p, {d.veraoInicioDia, d.veraoInicioMes, d.veraoInicioAno, std::min(d.veraoInicioHora, 23),
                        d.veraoFimDia, d.veraoFimMes, d.veraoFimAno, std::min(d.veraoFimHora, 23)});
    else
        p.append(QByteArray(8, '\0'));
    return p;
}

// Reply layout read here: date and time at bytes 4 to 8, byte 9 skipped, daylight saving at 10 to
// 17.
DataHoraRelogio dataHoraDaResposta(const QByteArray& r) {
    DataHoraRelogio d;
    d.dia = byteEm(r, 4);
    d.mes = byteEm(r, 5);
    d.ano = byteEm(r, 6);
    d.hora = byteEm(r, 7);
    d.minuto = byteEm(r, 8);
    bool verao = false;
    for (int i = 10; i <= 17; ++i)
        verao = verao || byteEm(r, i) != 0;
    // Daylight-saving fields are copied only when one of the eight bytes is non-zero; otherwise
    // they keep their 0 defaults.
    if (verao) {
        d.veraoInicioDia = byteEm(r, 10);
        d.veraoInicioMes = byteEm(r, 11);
        d.veraoInicioAno = byteEm(r, 12);
        d.veraoInicioHora = byteEm(r, 13);
        d.veraoFimDia = byteEm(r, 14);
        d.veraoFimMes = byteEm(r, 15);
        d.veraoFimAno = byteEm(r, 16);
        d.veraoFimHora = byteEm(r, 17);
    }
    return d;
}

QByteArray payloadBlocoOperacao(const HorariosOperacao& horarios, int bloco) {
    // 26 bytes: the block number, then five entries of days, start hour, start minute, end hour
    // and end minute. Block 3 carries entries 15 to 19, so bloco must be 0 to 9.
    QByteArray p(1, static_cast<char>(bloco));
    for (int e = 0; e < entradasPorBloco; ++e) {
        const HorarioOperacao& h = horarios[bloco * entradasPorBloco + e];
        appendBytes(p, {limitarDias(h.dias), std::min(h.horaInicio, 23), std::min(h.minutoInicio, 59),
                        std::min(h.horaFim, 23), std::min(h.minutoFim, 59)});
    }
    return p;
}

QByteArray payloadBlocoSirene(const HorariosSirene& horarios, int bloco) {
    // 21 bytes: the block number, then five entries of days, hour, minute and ring time, capped at
    // 60.
    QByteArray p(1, static_cast<char>(bloco));
    for (int e = 0; e < entradasPorBloco; ++e) {
        const HorarioSirene& h = horarios[bloco * entradasPorBloco + e];
        appendBytes(p, {limitarDias(h.dias), std::min(h.hora, 23), std::min(h.minuto, 59), std::min(h.tempo, 60)});
    }
    return p;
}

void lerBlocoOperacao(const QByteArray& r, HorariosOperacao& horarios) {
    // The reply's byte 4 names the block, and block numbers of 10 or more are ignored; entry e
    // starts at byte 5+5e and its bytes follow the struct's field order.
    const int bloco = byteEm(r, 4);
    if (bloco >= blocos)
        return;
    for (int e = 0; e < entradasPorBloco; ++e) {
        const qsizetype p = 5 + e * 5;
        horarios[bloco * entradasPorBloco + e] = {byteEm(r, p), byteEm(r, p + 1), byteEm(r, p + 2),
                                                  byteEm(r, p + 3), byteEm(r, p + 4)};
    }
}

void lerBlocoSirene(const QByteArray& r, HorariosSirene& horarios) {
    const int bloco = byteEm(r, 4);
    if (bloco >= blocos)
        return;
    for (int e = 0; e < entradasPorBloco; ++e) {
        // Four bytes per entry: entry 2 of the block occupies bytes 13 to 16.
        const qsizetype p = 5 + e * 4;
        horarios[bloco * entradasPorBloco + e] = {byteEm(r, p), byteEm(r, p + 1), byteEm(r, p + 2),
                                                  byteEm(r, p + 3)};
    }
}

void enviarDataHora(EnlaceSerial& enlace, const PastasTroca& pastas) {
    enlace.definirEstado(marcaExecutando);
    // This file alone comes from leituraDataHora; every other exchange file lives in arquivos.
    const QString caminho = QDir(pastas.leituraDataHora).filePath(nomeArquivoDataHora(enlace.numeroRelogio()));
    const auto linhas = linhasDoArquivo(caminho);
    const auto dataHora = linhas ? lerTextoDataHora(linhas->join(u'\n')) : std::nullopt;
    // A missing or unparsable file is refused before any exchange, leaving the clock untouched.
    if (!dataHora) {
        recusarArquivo(enlace, caminho);
        return;
    }
    enlace.troca(comando::gravarDataHora, payloadDataHora(*dataHora), 6);
    enlace.esvaziarResposta();
}

void receberDataHora(EnlaceSerial& enlace, const PastasTroca& pastas) {
    enlace.definirEstado(marcaExecutando);
    // The file is written only when the exchange reports success.
    if (enlace.troca(comando::lerDataHora, {}, 20)) {
        const QString caminho = QDir(pastas.arquivos).filePath(nomeArquivoDataHora(enlace.numeroRelogio()));
        gravarArquivo(enlace, caminho, textoDataHora(dataHoraDaResposta(enlace.resposta())));
    }
    enlace.esvaziarResposta();
}

void enviarHorariosOperacao(EnlaceSerial& enlace, const PastasTroca& pastas) {
    enlace.definirEstado(marcaExecutando);
    const QString caminho = QDir(pastas.arquivos).filePath(nomeArquivoOperacao(enlace.numeroRelogio()));
    const auto linhas = linhasDoArquivo(caminho);
    const auto horarios = linhas ? lerTextoOperacao(linhas->join(u'\n')) : std::nullopt;
    if (!horarios) {
        recusarArquivo(enlace, caminho);
        return;
    }
    // Blocks go out in order 0 to 9; a failed block does not stop the loop, only podeExecutar
    // does.
    for (int bloco = 0; bloco < blocos && enlace.podeExecutar(); ++bloco)
        enlace.troca(comando::gravarBlocoOperacao, payloadBlocoOperacao(*horarios, bloco), 6,
                     EnlaceSerial::limiteOciosoMs, esperaEntreBlocosMs);
    enlace.esvaziarResposta();
}

void receberHorariosOperacao(EnlaceSerial& enlace, const PastasTroca& pastas) {
    enlace.definirEstado(marcaExecutando);
    HorariosOperacao horarios{};
    for (int bloco = 0; bloco < blocos && enlace.podeExecutar(); ++bloco) {
        // The request pads to the same 26 bytes as a write payload, with only the block number
        // set.
        QByteArray pedido(26, '\0');
        pedido[0] = static_cast<char>(bloco);
        if (enlace.troca(comando::lerBlocoOperacao, pedido, 32, EnlaceSerial::limiteOciosoMs, esperaEntreBlocosMs))
            lerBlocoOperacao(enlace.resposta(), horarios);
    }
    // The file is written only if the link's status is still estadoOk after the loop.
    if (enlace.estadoOperacao() == estadoOk)
        gravarArquivo(enlace, QDir(pastas.arquivos).filePath(nomeArquivoOperacao(enlace.numeroRelogio())),
                      textoOperacao(horarios));
    enlace.esvaziarResposta();
}

void enviarHorariosSirene(EnlaceSerial& enlace, const PastasTroca& pastas) {
    enlace.definirEstado(marcaExecutando);
    const QString caminho = QDir(pastas.arquivos).filePath(nomeArquivoSirene(enlace.numeroRelogio()));
    const auto linhas = linhasDoArquivo(caminho);
    const auto horarios = linhas ? lerTextoSirene(linhas->join(u'\n')) : std::nullopt;
    if (!horarios) {
        recusarArquivo(enlace, caminho);
        return;
    }
    for (int bloco = 0; bloco < blocos && enlace.podeExecutar(); ++bloco)
        enlace.troca(comando::gravarBlocoSirene, payloadBlocoSirene(*horarios, bloco), 6,
                     EnlaceSerial::limiteOciosoMs, esperaEntreBlocosMs);
    enlace.esvaziarResposta();
}

void receberHorariosSirene(EnlaceSerial& enlace, const PastasTroca& pastas) {
    enlace.definirEstado(marcaExecutando);
    HorariosSirene horarios{};
    for (int bloco = 0; bloco < blocos && enlace.podeExecutar(); ++bloco) {
        // 21 bytes, the size of a siren write payload, with only the block number set.
        QByteArray pedido(21, '\0');
        pedido[0] = static_cast<char>(bloco);
        if (enlace.troca(comando::lerBlocoSirene, pedido, 27, EnlaceSerial::limiteOciosoMs, esperaEntreBlocosMs))
            lerBlocoSirene(enlace.resposta(), horarios);
    }
    if (enlace.estadoOperacao() == estadoOk)
        gravarArquivo(enlace, QDir(pastas.arquivos).filePath(nomeArquivoSirene(enlace.numeroRelogio())),
                      textoSirene(horarios));
    enlace.esvaziarResposta();
}

} // namespace cronvel::coletor
