#include "demo.h"

#include "intake/exportacao.h"

namespace cronvel::app {

Status demoExportacao(Sessao& sessao) {
    storage::Banco& programa = *sessao.bancoPrograma();
    const auto atual = intake::lerLayoutExportacao(programa);
    if (!atual)
        return Status::falha(atual.erro());
    if (atual->rowid != 0)
        return {}; // the installation's own layout is never replaced

    // A layout as a payroll system commonly reads it: matrícula 10 wide with zeros on the left, event
    // code, hours as hhh:mm, the name for the reader's eye, and a header with the month.
    intake::LayoutExportacao l;
    l.matriTam = 10;
    l.matriBrancos = QStringLiteral("0");
    l.matriAlign = QStringLiteral("D");
    l.nomeTam = 30;
    l.empresa = QStringLiteral("001");
    l.decimalHora = QStringLiteral("H");
    l.casasInteiro = 3;
    l.separador = QStringLiteral(":");
    l.casasDecimal = 2;
    l.preenchimento = QStringLiteral("0");
    l.cabecalho = QStringLiteral("FOLHA DE PAGAMENTO - HORAS DE {MM/YYYY}");
    l.mascara = QStringLiteral("3;1;7;8;2");
    l.dataIni = QStringLiteral("DDMMYYYY");
    l.dataFim = QStringLiteral("DDMMYYYY");
    struct Codigo {
        int evento;
        const char* codigo;
    };
    // worked hours, night hours, overtime and night overtime in total, absences, then the overtime
    // bands of type 1 (weekdays) and their night counterparts, then the weekly rest lost, the missing
    // rest interval and the missing rest between days (written only when the parameters compute them)
    const Codigo codigos[] = {{0, "001"},  {1, "025"},  {2, "150"},  {3, "155"},  {4, "040"},
                              {5, "151"},  {6, "152"},  {7, "153"},  {14, "156"}, {15, "157"},
                              {16, "158"}, {23, "041"}, {24, "160"}, {25, "161"}};
    for (const Codigo& c : codigos)
        l.eventos[c.evento] = {c.evento != 2 && c.evento != 3, QString::fromLatin1(c.codigo),
                               QStringLiteral("%1").arg(c.evento + 1, 2, 10, QLatin1Char('0'))};
    return intake::gravarLayoutExportacao(programa, l);
}

} // namespace cronvel::app
