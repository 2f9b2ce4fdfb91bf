/*
 * Builds the employee heading that reports print. lerFuncionarioImpresso reads the employee's
 * ARQUIVO row by matrícula and turns the job and department codes into their descriptions. It then
 * reads the HORATRAB schedule named by FAIXAHORARIO. semanaContratual resolves each weekday of one
 * fixed week through the computation's resolver. It prints runs of equal adjacent days as one
 * group.
 */
#include "funcionarioimpresso.h"

#include "calc/parametros.h"
#include "core/cadastros.h"

#include <QStringList>

namespace cronvel::relatorios {

using storage::Registro;

namespace {

/// The display marks of the employee's schedule, its description and its contractual week.
void lerHorario(const storage::Banco& empresa, FuncionarioImpresso& f) {
    const auto horario =
        empresa.consulta(QStringLiteral("HORATRAB"), QStringLiteral("SELECT * FROM HORATRAB WHERE CODIGO = :codigo"),
                         {{QStringLiteral("codigo"), f.codigoHorario}});
    // A failed query or a missing schedule leaves horario, descricaoHorario and semana empty.
    if (!horario || horario->isEmpty())
        return;
    const Registro& h = horario->first();
    QStringList marcas;
    for (const char* campo : {"INI1", "FIM1", "INI2", "FIM2"})
        marcas << h.texto(QString::fromLatin1(campo));
    f.horario = marcas.join(QStringLiteral("  "));
    f.descricaoHorario = h.texto(QStringLiteral("DESCRICAO"));
    f.semana = semanaContratual(calc::HorarioTrabalho::de(h));
}

/// One weekday of the contractual week: "folga", or its periods and planned hours.
QString diaContratual(const Resultado<calc::DaySchedule>& dia) {
    // A weekday the resolver rejects still becomes text, so it groups with equal neighbours like
    // any other day.
    if (!dia)
        return QStringLiteral("horário inválido");
    if (!dia->trabalho)
        return QStringLiteral("folga");
    const calc::Marcas& m = dia->marcas;
    QString texto = m[0] + QLatin1Char('-') + m[1];
    // The second period is printed only for two-period days; previsto is in minutes, so 480 prints
    // "(08:00)".
    if (dia->periodos.doisPeriodos)
        texto += QLatin1Char(' ') + m[2] + QLatin1Char('-') + m[3];
    return texto + QStringLiteral(" (%1:%2)")
                       .arg(dia->previsto / 60, 2, 10, QLatin1Char('0'))
                       .arg(dia->previsto % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString semanaContratual(const calc::HorarioTrabalho& horario) {
    static const char* const nomes[] = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sab", "Dom"};
    // Any week without holidays or flexible entries gives each weekday its own schedule; this one starts
    // on a Monday.
    const QDate segunda(2007, 3, 5);
    const calc::ResolvedorHorario resolvedor(horario, calc::Parametros{}, calc::todosOsDias());
    QStringList dias;
    for (int i = 0; i < 7; ++i)
        dias << diaContratual(resolvedor.resolver(segunda.addDays(i)));
    QStringList grupos;
    // Only adjacent equal days merge: with Seg–Sex equal and Sab, Dom off, this gives "Seg a Sex
    // …; Sab e Dom folga". An equal day that is not adjacent starts a new group.
    for (int inicio = 0; inicio < 7;) {
        int fim = inicio;
        while (fim + 1 < 7 && dias[fim + 1] == dias[inicio])
            ++fim;
        QString nome = QString::fromLatin1(nomes[inicio]);
        // A run of two days joins them with " e ", and a longer run with " a ".
        if (fim == inicio + 1)
            nome += QStringLiteral(" e ") + QString::fromLatin1(nomes[fim]);
        else if (fim > inicio + 1)
            nome += QStringLiteral(" a ") + QString::fromLatin1(nomes[fim]);
        grupos << nome + QLatin1Char(' ') + dias[inicio];
        inicio = fim + 1;
    }
    return grupos.join(QStringLiteral("; "));
}

FuncionarioImpresso lerFuncionarioImpresso(const storage::Banco& empresa, const QString& matricula) {
    FuncionarioImpresso f;
    f.matricula = matricula;
    const auto linhas = empresa.consulta(QStringLiteral("ARQUIVO"),
                                         QStringLiteral("SELECT * FROM ARQUIVO WHERE DES_DOCTO = :matricula"),
                                         {{QStringLiteral("matricula"), matricula}});
    // With no such employee, only matricula is filled; the other texts stay empty and admissao is
    // a null date.
    if (!linhas || linhas->isEmpty())
        return f;
    const Registro& r = linhas->first();
    f.nome = r.texto(QStringLiteral("NOM_USER"));
    f.ctps = r.texto(QStringLiteral("CTPS"));
    f.cargo = descricaoCadastro(empresa, QStringLiteral("CARGOS"), r.texto(QStringLiteral("CARGO")));
    f.depto = descricaoCadastro(empresa, QStringLiteral("DEPTOS"), r.texto(QStringLiteral("DEPTO")));
    f.setor = descricaoCadastro(empresa, QStringLiteral("SETORES"), r.texto(QStringLiteral("SETOR")));
    f.secao = descricaoCadastro(empresa, QStringLiteral("SECOES"), r.texto(QStringLiteral("SECAO")));
    f.ccusto = descricaoCadastro(empresa, QStringLiteral("CCUSTOS"), r.texto(QStringLiteral("CCUSTO")));
    f.pisCpf = r.texto(QStringLiteral("PISCPF"));
    f.admissao = r.data(QStringLiteral("DTA_CADASTRO"));
    f.codigoHorario = r.texto(QStringLiteral("FAIXAHORARIO"));
    // Must come after codigoHorario is set, since lerHorario looks up the schedule by that code.
    lerHorario(empresa, f);
    return f;
}

} // namespace cronvel::relatorios
