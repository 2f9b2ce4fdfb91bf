#include "funcionarioimpresso.h"

#include "core/cadastros.h"

#include <QStringList>

namespace cronvel::relatorios {

using storage::Registro;

namespace {

QString horarioExibido(const storage::Banco& empresa, const QString& codigo) {
    const auto horario =
        empresa.consulta(QStringLiteral("HORATRAB"),
                         QStringLiteral("SELECT INI1, FIM1, INI2, FIM2 FROM HORATRAB WHERE CODIGO = :codigo"),
                         {{QStringLiteral("codigo"), codigo}});
    if (!horario || horario->isEmpty())
        return {};
    const Registro& h = horario->first();
    QStringList marcas;
    for (const char* campo : {"INI1", "FIM1", "INI2", "FIM2"})
        marcas << h.texto(QString::fromLatin1(campo));
    return marcas.join(QStringLiteral("  "));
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
    f.horario = horarioExibido(empresa, r.texto(QStringLiteral("FAIXAHORARIO")));
    return f;
}

} // namespace cronvel::relatorios
