#include "grade.h"

namespace cronvel::relatorios {

QString tituloImpressoGrade(calc::TipoGrade tipo) {
    return tipo == calc::TipoGrade::Revezamento ? QStringLiteral("Escala de Revezamento")
                                                : QStringLiteral("Presenças e faltas analítico");
}

Documento montarGrade(const CabecalhoEmpresa& empresa, const calc::Grade& grade,
                      const QDateTime& emitidoEm) {
    const bool revezamento = grade.tipo == calc::TipoGrade::Revezamento;
    const CabecalhoRelatorio cabecalho{tituloImpressoGrade(grade.tipo), empresa.razao, emitidoEm,
                                       revezamento ? linhaPortariaRevezamento() : QString()};
    // The heading always shows 30 days, whatever the number of dates the grid holds.
    QList<Coluna> colunas{{QStringLiteral("Nome"), 55}, {QStringLiteral("Matrícula"), 20}};
    for (int k = 0; k < calc::maximoDiasGrade; ++k)
        colunas << Coluna{QString::number(grade.periodo.data(k).day()), 4.6, Alinhamento::Centro};

    QList<QStringList> linhas;
    for (const calc::LinhaGrade& l : grade.linhas) {
        QStringList texto{l.nome, l.matricula};
        for (int k = 0; k < calc::maximoDiasGrade; ++k)
            texto << l.celulas.value(k);
        linhas << texto;
    }
    return montarListagem(cabecalho, Orientacao::Paisagem, colunas, linhas);
}

} // namespace cronvel::relatorios
