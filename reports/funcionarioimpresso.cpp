#include "funcionarioimpresso.h"

#include "core/cadastros.h"

#include <QStringList>

namespace cronvel::relatorios {

using storage::Registro;

namespace {

/// The display marks of the schedule `codigo` and its description.
void lerHorario(const storage::Banco& empresa, FuncionarioImpresso& f) {
    const auto horario = empresa.consulta(
        QStringLiteral("HORATRAB"),
        QStringLiteral("SELECT INI1, FIM1, INI2, FIM2, DESCRICAO FROM HORATRAB WHERE CODIGO = :codigo"),
        {{QStringLiteral("codigo"), f.codigoHorario}});
    if (!horario || horario->isEmpty())
        return;
    const Registro& h = horario->first();
    QStringList marcas;
    for (const char* campo : {"INI1", "FIM1", "INI2", "FIM2"})
        marcas << h.texto(QString::fromLatin1(campo));
    f.horario = marcas.join(QStringLiteral("  "));
    f.descricaoHorario = h.texto(QStringLiteral("DESCRICAO"));
}

} // namespace

FuncionarioImpresso lerFuncionarioImpresso(const storage::Banco& empresa, const QString& matricula) {
    FuncionarioImpresso f;
    f.matricula = matricula;
    const auto linhas = empresa.consulta(QStringLiteral("ARQUIVO"),
                                         QStringLiteral("SELECT * FROM ARQUIVO WHERE DES_DOCTO = :matricula"),
                                         {{QStringLiteral("matricula"), matricula}});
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
    lerHorario(empresa, f);
    return f;
}

} // namespace cronvel::relatorios
