/*
 * Fills an empty company database with two months of made-up punches so the demo has something to
 * calculate. demoPontos reads the employees and their schedules, and pontosDoFuncionario builds
 * each one's lines in the collectors' text format. All lines go to one file in the session's temp
 * folder, which ImportadorPontos then imports as a Dalvex collection. Two justifications are added
 * after the import. Nothing happens when PONTOS already has a row or ARQUIVO has none, so running
 * the demo again leaves the data as it was.
 */
#include "demo.h"

#include "calc/carregador.h"
#include "intake/importacao.h"
#include "intake/manutencao.h"

#include "core/datas.h"
#include "core/dialogoconsole.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>

namespace cronvel::app {

namespace {

// Only the last five characters of the matrícula are kept, padded with zeros to 14; for example
// "00001" becomes "00000000000001", and each line ends in CRLF.
QString linhaColetada(const QDateTime& momento, const QString& matricula) {
    // The collectors' default line: date, time, the 14 badge digits, clock number and direction.
    return momento.toString(QStringLiteral("dd/MM/yyyy HH:mm ")) + matricula.right(5).rightJustified(14, QLatin1Char('0')) +
           QStringLiteral(" 01 0\r\n");
}

/// Two months of one employee's punches as the schedule asks: a regular day shift with late arrivals,
/// missing punches, overtime and double passes, Saturday mornings on the schedule that has them, or nights
/// across midnight on the night schedule. Nobody works on the holidays.
QByteArray pontosDoFuncionario(const QString& matricula, int indice, const QString& horario, const QDate& inicio,
                               const QDate& fim, const QSet<QDate>& feriados) {
    const bool noturno = horario == horarioNoturnoDemo;
    const bool sabado = horario == horarioComSabadoDemo;
    // Seeding with 1000 plus the employee's position gives the same punches on every run with the
    // same employee order, and different punches for each employee.
    QRandomGenerator sorte(quint32(1000 + indice));
    QByteArray linhas;
    // Minutes count from midnight of `dia`, and addSecs carries any value past 1440 into the next
    // day.
    auto bater = [&](const QDate& dia, int minutos) {
        linhas += linhaColetada(QDateTime(dia, QTime(0, 0)).addSecs(qint64(minutos) * 60), matricula).toLatin1();
    };
    for (QDate dia = inicio; dia <= fim; dia = dia.addDays(1)) {
        // Sundays, holidays and Saturdays get no lines; the night schedule is not the Saturday
        // one, so it also skips Saturdays.
        if (dia.dayOfWeek() == 7 || (dia.dayOfWeek() == 6 && !sabado) || feriados.contains(dia))
            continue;
        // One draw per working day picks the day's scenario before any time draws are made; night
        // and Saturday days also consume it.
        const int sorteio = sorte.bounded(100);
        if (noturno) {
            // Entry falls between 21:55 and 22:04, and the exit on the next date between 06:00 and
            // 06:09, so each night's pair crosses midnight.
            bater(dia, 22 * 60 - 5 + sorte.bounded(10));
            bater(dia.addDays(1), 6 * 60 + sorte.bounded(10));
            continue;
        }
        if (dia.dayOfWeek() == 6) {
            bater(dia, 7 * 60 + 55 + sorte.bounded(10));
            bater(dia, 12 * 60 + sorte.bounded(5));
            continue;
        }
        // Draws 0–9 arrive late (08:10 to 08:39), the rest arrive from 07:52 to 08:01; draws 85–99
        // leave with overtime (18:30 to 19:29), the rest from 17:00 to 17:07.
        const int entrada = sorteio < 10 ? 8 * 60 + 10 + sorte.bounded(30) : 7 * 60 + 52 + sorte.bounded(10);
        const int saida = sorteio >= 85 ? 18 * 60 + 30 + sorte.bounded(60) : 17 * 60 + sorte.bounded(8);
        bater(dia, entrada);
        if (sorteio >= 10 && sorteio < 15)
            bater(dia, entrada + 1); // the card passed twice
        if (sorteio < 20 || sorteio >= 25)
            bater(dia, 12 * 60 + sorte.bounded(5)); // 20-24: the lunch exit is missing
        bater(dia, 13 * 60 + sorte.bounded(5));
        bater(dia, saida);
    }
    return linhas;
}

} // namespace

Status demoPontos(Sessao& sessao) {
    auto banco = sessao.bancoEmpresa();
    // A single existing punch is enough to skip the whole demo, so a second run never duplicates
    // punches.
    const auto existentes = banco->consulta(QStringLiteral("PONTOS"), QStringLiteral("SELECT 1 FROM PONTOS LIMIT 1"));
    if (!existentes)
        return Status::falha(existentes.erro());
    if (!existentes.valor().isEmpty())
        return {};
    const auto funcionarios = banco->consulta(QStringLiteral("ARQUIVO"),
                                              QStringLiteral("SELECT DES_DOCTO, FAIXAHORARIO FROM ARQUIVO ORDER BY DES_DOCTO"));
    if (!funcionarios)
        return Status::falha(funcionarios.erro());
    // Without employees there is nothing to generate.
    if (funcionarios.valor().isEmpty())
        return {};

    const QDate hoje = QDate::currentDate();
    // On any day of May, inicio is 1 March and fim is 30 April: the two whole months before the
    // current one.
    const QDate inicio = QDate(hoje.year(), hoje.month(), 1).addMonths(-2);
    const QDate fim = QDate(hoje.year(), hoje.month(), 1).addDays(-1);
    const QString arquivo = QDir(sessao.pastaTemp()).filePath(QStringLiteral("REGISTROSDX.TXT"));
    {
        // The QFile lives in this inner block, so the file is closed and flushed before the
        // importer reads it.
        QFile coletado(arquivo);
        if (!coletado.open(QIODevice::WriteOnly))
            return Status::falha(QStringLiteral("Não foi possível criar %1.").arg(arquivo));
        const auto feriados = calc::CarregadorCalculo(*banco).feriados(inicio, fim);
        if (!feriados)
            return Status::falha(feriados.erro());
        // indice follows the DES_DOCTO order of the query and seeds each employee's generator.
        int indice = 0;
        for (const storage::Registro& f : funcionarios.valor())
            coletado.write(pontosDoFuncionario(f.texto(QStringLiteral("DES_DOCTO")), indice++,
                                               f.texto(QStringLiteral("FAIXAHORARIO")), inicio, fim, feriados.valor()));
    }
    DialogoConsole dialogo;
    intake::ImportadorPontos importador(sessao, dialogo);
    if (const auto r = importador.ImportaRegistros(arquivo, intake::OrigemColeta::Dalvex); !r)
        return Status::falha(r.erro());

    // A week of vacation for the first employee and a medical leave day for the second.
    const QString primeiro = funcionarios.valor().first().texto(QStringLiteral("DES_DOCTO"));
    // Five calendar days, from inicio+14 to inicio+18, all inside the first month.
    intake::Justificativa ferias{primeiro, textoData(inicio.addDays(14)), textoData(inicio.addDays(18)),
                                 QStringLiteral("FÉRIAS"), true, QStringLiteral("08:00"), QString()};
    if (Status s = intake::lancarJustificativas(*banco, dialogo, ferias); !s)
        return s;
    // inicio+35 always falls in the second month, since the first has at most 31 days and the
    // second at least 28.
    if (funcionarios.valor().size() > 1) {
        intake::Justificativa atestado{funcionarios.valor().at(1).texto(QStringLiteral("DES_DOCTO")),
                                       textoData(inicio.addDays(35)), textoData(inicio.addDays(35)),
                                       QStringLiteral("ATESTADO MÉDICO"), true, QStringLiteral("08:00"), QString()};
        if (Status s = intake::lancarJustificativas(*banco, dialogo, atestado); !s)
            return s;
    }
    return {};
}

} // namespace cronvel::app
