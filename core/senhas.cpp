#include "senhas.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace cronvel {

const QString mensagemOperadorNaoAutorizado = QStringLiteral("Operador não autorizado a usar esta opção!");
const QString mensagemSenhaInvalida = QStringLiteral("Senha Inválida");

namespace {
const QString CONTROL = QStringLiteral("CONTROL");
const QString S_MASTER = QStringLiteral("S_MASTER");
const QString S_OPERADOR = QStringLiteral("S_OPERADOR");
const QString prefixoHash = QStringLiteral("$cv1$");
constexpr int tamanhoSenha = 8;

QString resumo(const QString& sal, const QString& senha) {
    return QString::fromLatin1(
        QCryptographicHash::hash((sal + QLatin1Char(':') + senha).toUtf8(), QCryptographicHash::Sha256).toHex());
}
} // namespace

QString textoNivel(NivelOperador nivel) {
    switch (nivel) {
    case NivelOperador::Supervisor:
        return QStringLiteral("Supervisor");
    case NivelOperador::Operador:
        return QStringLiteral("Operador");
    case NivelOperador::Cancelado:
        break;
    }
    return QStringLiteral("Master");
}

Senhas::Senhas(std::shared_ptr<storage::Banco> bancoPrograma) : m_banco(std::move(bancoPrograma)) {}

QString Senhas::normalizar(const QString& entrada) { return entrada.left(tamanhoSenha).toUpper(); }

QString Senhas::codificar(const QString& senha) {
    if (senha.isEmpty())
        return {};
    const quint64 n = QRandomGenerator::system()->generate64();
    const QString sal = QString::number(n, 16).rightJustified(16, QLatin1Char('0'));
    return prefixoHash + sal + QLatin1Char('$') + resumo(sal, senha);
}

bool Senhas::confere(const QString& armazenada, const QString& entrada) {
    if (!armazenada.startsWith(prefixoHash))
        return armazenada == entrada;
    const QString resto = armazenada.mid(prefixoHash.size());
    const QString sal = resto.section(QLatin1Char('$'), 0, 0);
    return resto.section(QLatin1Char('$'), 1) == resumo(sal, entrada);
}

storage::Registro Senhas::linha() const {
    const auto linhas = m_banco->consulta(CONTROL, QStringLiteral("SELECT rowid, * FROM CONTROL LIMIT 1"));
    return linhas && !linhas.valor().isEmpty() ? linhas.valor().first() : storage::Registro();
}

bool Senhas::ehSupervisor(const QString& entrada) const {
    return confere(linha().texto(S_MASTER), normalizar(entrada));
}

bool Senhas::ehOperador(const QString& entrada) const {
    return confere(linha().texto(S_OPERADOR), normalizar(entrada));
}

NivelOperador Senhas::conferir(const QString& entrada) const {
    if (ehSupervisor(entrada))
        return NivelOperador::Supervisor;
    if (ehOperador(entrada))
        return NivelOperador::Operador;
    return NivelOperador::Cancelado;
}

Status Senhas::garantirLinha() {
    if (!linha().vazio())
        return {};
    const auto g = m_banco->inserir(CONTROL, {{S_MASTER, QString()}, {S_OPERADOR, QString()}});
    return g.ok() ? Status() : Status::falha(g.mensagem);
}

Status Senhas::gravar(const QString& campo, const QString& nova) {
    if (Status s = garantirLinha(); !s)
        return s;
    const auto g = m_banco->editar(CONTROL, linha().rowid(), {{campo, codificar(normalizar(nova))}});
    return g.ok() ? Status() : Status::falha(g.mensagem);
}

Status Senhas::trocarSupervisor(const QString& nova) { return gravar(S_MASTER, nova); }
Status Senhas::trocarOperador(const QString& nova) { return gravar(S_OPERADOR, nova); }

ConferenciaSenha::Passo ConferenciaSenha::tentar(const QString& entrada) {
    switch (m_senhas.conferir(entrada)) {
    case NivelOperador::Supervisor:
        return Passo::Supervisor;
    case NivelOperador::Operador:
        return Passo::Operador;
    case NivelOperador::Cancelado:
        break;
    }
    if (m_erros >= errosPermitidos)
        return Passo::Cancelado;
    ++m_erros;
    m_dialogo.erro(mensagemSenhaInvalida);
    return Passo::TenteNovamente;
}

bool autorizarSupervisor(Dialogo& dialogo, const std::function<NivelOperador()>& pedirSenha) {
    switch (pedirSenha()) {
    case NivelOperador::Supervisor:
        return true;
    case NivelOperador::Operador:
        dialogo.erro(mensagemOperadorNaoAutorizado);
        return false;
    case NivelOperador::Cancelado:
        break;
    }
    return false;
}

} // namespace cronvel
