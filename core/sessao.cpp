/*
 * Builds one run's state: the company header, the reseller note, and the Sessao that ties the
 * program, work and company databases to a configuration. abrirSessao opens the prepared program
 * folder, then a work database of this run's own, looks the company up, builds the Sessao, sets
 * the operator level and opens the company; the first step that fails returns its message and no
 * session. Until abrirEmpresa succeeds, bancoEmpresa is null, pastaEmpresa and the photos folder
 * are empty and the header is blank.
 */
#include "sessao.h"

#include "tratamentos.h"

#include "pastaprograma.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace cronvel {

CabecalhoEmpresa CabecalhoEmpresa::de(const Empresa& e) {
    // Each field is cut with left(), so longer text is truncated and shorter text kept as it is; a
    // 50-character name keeps its first 40.
    return {e.razao.left(40), e.cgc.left(20), e.endereco.left(40), e.cidade.left(40)};
}

Revendedor Revendedor::ler(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bruto = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return {};
    // Older installations wrote this note in the Windows code page; UTF-8 is tried first.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8(bruto);
    // hasError is read after the whole buffer is decoded, so one invalid UTF-8 sequence anywhere
    // sends the entire file through Latin-1.
    if (utf8.hasError())
        texto = QString::fromLatin1(bruto);
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    // A file with fewer lines gives empty strings for the missing ones, so a one-line file has a
    // blank address; trimmed() also drops the '\r' of Windows line ends.
    auto linha = [&linhas](int i) { return i < linhas.size() ? linhas[i].trimmed() : QString(); };
    return {linha(0), linha(1)};
}

Sessao::Sessao(QString pastaPrograma, std::unique_ptr<Configuracao> configuracao,
               std::shared_ptr<storage::Banco> bancoPrograma, std::shared_ptr<storage::Banco> bancoTemp)
    : m_pastaPrograma(std::move(pastaPrograma)), m_configuracao(std::move(configuracao)),
      m_bancoPrograma(std::move(bancoPrograma)), m_bancoTemp(std::move(bancoTemp)) {
    // Read once here; only lembrarPeriodo changes the period afterwards, and nothing changes this
    // flag.
    m_usarProgKovra = m_configuracao->usarProgKovra();
    m_periodo = m_configuracao->periodoLembrado();
}

QString Sessao::pastaTemp() const { return pasta::temp(m_pastaPrograma); }

QString Sessao::pastaEmpresa() const {
    return m_codigoEmpresa.isEmpty() ? QString() : pasta::empresa(m_pastaPrograma, m_codigoEmpresa);
}

Status Sessao::abrirEmpresa(const Empresa& empresa) {
    const QString destino = pasta::empresa(m_pastaPrograma, empresa.codigo);
    // Only the creation of a company makes its database: a missing one is a loss to report, not to hide.
    auto banco = storage::Banco::abrir(destino, storage::Lugar::Empresa, storage::Abertura::Existente);
    if (!banco)
        return Status::falha(
            storage::mensagemBancoInutilizavel(QStringLiteral("da empresa %1").arg(empresa.codigo), banco.erro()));
    // A company made by an older template gains the tables added since; the marks it kept before it
    // had originals become its first originals.
    const bool tinhaOriginais = banco.valor()->existeTabela(QStringLiteral("ORIGINAIS"));
    if (Status s = banco.valor()->completarCatalogo(); !s)
        return s;
    if (!tinhaOriginais)
        if (Status s = adotarPontosComoOriginais(*banco.valor()); !s)
            return s;
    // The members change only after every step has succeeded, so a failure leaves any company
    // opened before still in place.
    m_bancoEmpresa = banco.valor();
    m_codigoEmpresa = empresa.codigo;
    m_cabecalho = CabecalhoEmpresa::de(empresa);
    // Cleaned and given a trailing slash so a photo's file name can be appended directly.
    m_pastaFotos = QDir::cleanPath(m_configuracao->imagens()) + QLatin1Char('/');
    return {};
}

int Sessao::contarFuncionarios() const {
    if (!m_bancoEmpresa)
        return 0;
    const auto linhas = m_bancoEmpresa->consulta(QStringLiteral("ARQUIVO"), QStringLiteral("SELECT COUNT(*) AS N FROM ARQUIVO"));
    // A failed query or an empty result counts as zero, the same as having no company open.
    return linhas && !linhas.valor().isEmpty() ? linhas.valor().first().inteiro(QStringLiteral("N")) : 0;
}

Resultado<std::unique_ptr<Sessao>> abrirSessao(const Caminhos& caminhos, const QString& codigo, NivelOperador nivel) {
    using R = Resultado<std::unique_ptr<Sessao>>;
    auto programa = pasta::abrirPreparada(caminhos.pastaPrograma);
    if (!programa)
        return R::falha(programa.erro());
    auto temp = storage::Banco::abrirTrabalho(pasta::temp(caminhos.pastaPrograma));
    if (!temp)
        return R::falha(temp.erro());
    const auto empresa = Empresas(programa.valor(), caminhos.pastaPrograma).buscar(codigo);
    if (!empresa)
        return R::falha(QStringLiteral("Empresa %1 não cadastrada.").arg(codigo));
    auto sessao = std::make_unique<Sessao>(caminhos.pastaPrograma,
                                           std::make_unique<Configuracao>(caminhos.arquivoIni, caminhos.pastaPrograma),
                                           programa.valor(), temp.valor());
    // The level is set before the company is opened; if opening fails, the session is discarded
    // along with it.
    sessao->definirNivel(nivel);
    if (Status s = sessao->abrirEmpresa(*empresa); !s)
        return R::falha(s.erro());
    return R(std::move(sessao));
}

void Sessao::lembrarPeriodo(const Periodo& periodo) {
    m_periodo = periodo;
    m_configuracao->gravarPeriodoLembrado(periodo);
}

} // namespace cronvel
