#include "grade.h"

namespace cronvel::relatorios {

QString tituloImpressoGrade(calc::TipoGrade tipo) {
    return tipo == calc::TipoGrade::Revezamento ? QStringLiteral("Escala de Revezamento")
                                                : QStringLiteral("Presenças e faltas analítico");
}

Documento montarGrade(const CabecalhoEmpresa& empresa, const calc::Grade& grade, const QDateTime& emitidoEm,
                      Orientacao orientacao) {
    const bool revezamento = grade.tipo == calc::TipoGrade::Revezamento;
    const CabecalhoRelatorio cabecalho{tituloImpressoGrade(grade.tipo), empresa.razao, emitidoEm,
                                       revezamento ? linhaPortariaRevezamento() : QString()};
    // The heading always shows 30 days, whatever the number of dates the grid holds.
    const bool paisagem = orientacao == Orientacao::Paisagem;
    // Portrait leaves 190 mm for the 32 columns and their gaps: the name gets what the days leave.
    const double nome = paisagem ? 55 : 30;
    const double matricula = paisagem ? 20 : 14;
    const double dia = paisagem ? 4.6 : 2.75;
    QList<Coluna> colunas{{QStringLiteral("Nome"), nome}, {QStringLiteral("Matrícula"), matricula}};
    for (int k = 0; k < calc::maximoDiasGrade; ++k)
        colunas << Coluna{QString::number(grade.periodo.data(k).day()), dia, Alinhamento::Centro};

    QList<QStringList> linhas;
    for (const calc::LinhaGrade& l : grade.linhas) {
        QStringList texto{l.nome, l.matricula};
        for (int k = 0; k < calc::maximoDiasGrade; ++k)
            texto << l.celulas.value(k);
        linhas << texto;
    }
    return montarListagem(cabecalho, orientacao, colunas, linhas);
}

} // namespace cronvel::relatorios
