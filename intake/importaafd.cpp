/*
 * Imports an AFD punch file into the open company's database and returns the counts shown to the
 * user. `ImportadorAfd::importar` reads and parses the file and requires its employer document to
 * match the company's. It lets `PublicacaoImportacao` finish an earlier run of the same file, then
 * finds or registers the clock by its identification and walks the punches in NSR order inside one
 * transaction. Known persons go to PONTOS and the originals batch. Unknown persons wait in
 * PENDAFD. The clock's last NSR is then saved, and the copy and stored original are published only
 * after the commit. `Pessoas`, `Desconhecidas` and the text helpers feed the matching and the
 * report.
 */
#include "importaafd.h"

#include "publicacao.h"

#include "core/codigos.h"
#include "core/fechamento.h"
#include "core/pastaprograma.h"
#include "core/storage/banco.h"
#include "core/travaescrita.h"
#include "legal/afd.h"
#include "legal/digitos.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace cronvel::intake {

using storage::Banco;
using storage::Gravacao;
using storage::InsercaoLote;
using storage::Transacao;

namespace {

const QString tabelaRelogios = QStringLiteral("RELOGIOS");
// Holds punches whose person matched no employee, keyed by clock code and NSR, so a later import
// of the same clock can place them once the PIS/CPF is registered.
const QString tabelaPendentes = QStringLiteral("PENDAFD");

// Used so that documents padded differently compare equal, e.g. "00012345678901" and "12345678901"
// both give "12345678901"; an all-zero input gives an empty string.
QString semZerosAEsquerda(const QString& digitos) {
    qsizetype i = 0;
    while (i < digitos.size() && digitos.at(i) == u'0')
        ++i;
    return digitos.mid(i);
}

/// The employees by the digits of their PIS/CPF: the 11 digits, and the first 10 of a CPF for the
/// field form that carries only those.
struct Pessoas {
    // Keyed by the 11-digit form of PISCPF, valued by the employee's DES_DOCTO.
    QHash<QString, QString> porDigitos;
    // Keyed by the first 10 of those 11 digits, filled only for digits that pass `cpfValido`.
    QHash<QString, QString> porCpf10;

    // Rows come in rowid order and a key is inserted only when absent, so when two employees share
    // digits the earlier row wins.
    static Resultado<Pessoas> carregar(const Banco& banco) {
        const auto linhas = banco.consulta(
            QStringLiteral("ARQUIVO"),
            QStringLiteral("SELECT DES_DOCTO, PISCPF FROM ARQUIVO WHERE PISCPF IS NOT NULL AND PISCPF <> '' "
                           "ORDER BY rowid"));
        if (!linhas)
            return Resultado<Pessoas>::falha(linhas.erro());
        Pessoas p;
        for (const storage::Registro& r : linhas.valor()) {
            const QString d = somenteDigitos(r.texto(QStringLiteral("PISCPF")));
            // Up to 11 digits are left-padded, e.g. "1234567890" becomes "01234567890"; longer
            // ones lose their leading zeros first, so "012345678901" becomes "12345678901", while
            // anything still over 11 digits is skipped below.
            const QString onze =
                d.size() <= 11 ? d.rightJustified(11, u'0') : semZerosAEsquerda(d).rightJustified(11, u'0');
            if (onze.size() != 11)
                continue;
            const QString matricula = r.texto(QStringLiteral("DES_DOCTO"));
            if (!p.porDigitos.contains(onze))
                p.porDigitos.insert(onze, matricula);
            if (cpfValido(onze) && !p.porCpf10.contains(onze.left(10)))
                p.porCpf10.insert(onze.left(10), matricula);
        }
        return p;
    }

    // Returns a pointer into the hash, valid only while this `Pessoas` is unchanged; empty digits
    // give null, and the Cpf10 form searches `porCpf10` while every other form searches
    // `porDigitos`.
    const QString* encontrar(const PessoaAfd& pessoa) const {
        if (pessoa.digitos.isEmpty())
            return nullptr;
        const auto& mapa = pessoa.forma == PessoaAfd::Forma::Cpf10 ? porCpf10 : porDigitos;
        const auto it = mapa.constFind(pessoa.digitos);
        return it == mapa.constEnd() ? nullptr : &it.value();
    }
};

// The text also serves as the grouping key in `Desconhecidas`; a form outside the four cases falls
// back to the masked raw field.
QString descreverPessoa(const PessoaAfd& p) {
    switch (p.forma) {
    case PessoaAfd::Forma::Pis:
        return QStringLiteral("PIS %1").arg(mascararDocumento(p.digitos));
    case PessoaAfd::Forma::Cpf:
        return QStringLiteral("CPF %1").arg(mascararDocumento(p.digitos));
    case PessoaAfd::Forma::PisOuCpf:
        return QStringLiteral("PIS/CPF %1").arg(mascararDocumento(p.digitos));
    case PessoaAfd::Forma::Cpf10:
        return QStringLiteral("CPF de 10 dígitos %1").arg(mascararDocumento(p.digitos));
    default:
        return QStringLiteral("campo de pessoa ilegível \"%1\"").arg(mascararDocumento(p.campo.trimmed()));
    }
}

/// Collects the unknown persons once each, with how many punches each has in the file.
class Desconhecidas {
public:
    // Groups by the description, so two punches whose fields describe the same way count as one
    // person; `m_indice` points into `m_ordem`, keeping first-seen order for the report.
    void acrescentar(const PessoaAfd& p) {
        const QString chave = descreverPessoa(p);
        auto it = m_indice.constFind(chave);
        if (it == m_indice.constEnd()) {
            m_indice.insert(chave, int(m_ordem.size()));
            m_ordem.append({chave, 1});
        } else {
            ++m_ordem[it.value()].second;
        }
    }
    // Each line is the description with its count, in singular for one punch and plural otherwise.
    QStringList linhas() const {
        QStringList l;
        for (const auto& [descricao, n] : m_ordem)
            l << (n == 1 ? QStringLiteral("%1 (1 marcação)").arg(descricao)
                         : QStringLiteral("%1 (%2 marcações)").arg(descricao).arg(n));
        return l;
    }

private:
    QHash<QString, int> m_indice;
    QList<QPair<QString, int>> m_ordem;
};

QString nativo(const QString& caminho) {
    return QDir::toNativeSeparators(caminho);
}

} // namespace

// Folder "AFD/E" followed by the company code, under the program folder.
QString pastaAfd(const QString& pastaPrograma, const QString& codigo) {
    return QDir(pastaPrograma).filePath(QStringLiteral("AFD/E") + codigo);
}

// The closed-period line is added only when some punch was refused, so the usual report keeps its
// five lines.
QStringList textoStatusAfd(const ContagemAfd& c) {
    QStringList linhas{QStringLiteral("Pontos importados: %1").arg(c.importados),
                       QStringLiteral("Já importados: %1").arg(c.jaImportados),
                       QStringLiteral("Pessoa desconhecida: %1").arg(c.pessoaDesconhecida),
                       QStringLiteral("Registros danificados: %1").arg(c.danificados),
                       QStringLiteral("Outros tipos de registro: %1").arg(c.outrosTipos)};
    if (c.emPeriodoFechado > 0)
        linhas << QStringLiteral("Recusados por período fechado: %1").arg(c.emPeriodoFechado);
    return linhas;
}

// The file path, then the indented status lines, the unknown persons under a heading (only when
// there are any) and the warnings.
QStringList relatorioImportacaoAfd(const QString& arquivo, const ContagemAfd& contagem) {
    QStringList linhas{QDir::toNativeSeparators(arquivo)};
    for (const QString& linha : textoStatusAfd(contagem))
        linhas << QStringLiteral("  ") + linha;
    if (!contagem.desconhecidas.isEmpty()) {
        linhas << QStringLiteral(
            "  Pessoas não cadastradas (informe o PIS/CPF no cadastro e importe de novo):");
        for (const QString& pessoa : contagem.desconhecidas)
            linhas << QStringLiteral("    ") + pessoa;
    }
    for (const QString& aviso : contagem.avisos)
        linhas << QStringLiteral("  ") + aviso;
    return linhas;
}

ImportadorAfd::ImportadorAfd(Sessao& sessao, Dialogo& dialogo) : m_sessao(sessao), m_dialogo(dialogo) {}

// Every failure goes through `falhar`, which shows the message and returns it as the result, so
// the caller needs no second dialog.
Resultado<ContagemAfd> ImportadorAfd::importar(const QString& caminho) {
    using R = Resultado<ContagemAfd>;
    auto falhar = [this](const QString& mensagem) {
        m_dialogo.erro(mensagem);
        return R::falha(mensagem);
    };
    // Taken before any work; it is the batch start given to the originals and to
    // `publicacao.preparar`.
    const QDateTime inicio = agora();
    std::shared_ptr<Banco> banco = m_sessao.bancoEmpresa();
    if (!banco)
        return falhar(QStringLiteral("Nenhuma empresa aberta."));
    // The company write lock is kept for the whole method.
    const auto trava = TravaEscrita::daEmpresa(*banco);
    if (!trava)
        return falhar(trava.erro());
    const auto conteudo = lerArquivo(caminho);
    if (!conteudo)
        return falhar(conteudo.erro());

    const LeituraAfd leitura = lerAfd(conteudo.valor());
    if (!leitura.temCabecalho)
        return falhar(QStringLiteral("O arquivo %1 não tem um registro de cabeçalho de AFD legível; nada foi "
                                     "importado.")
                          .arg(nativo(caminho)));
    const CabecalhoAfd& cabecalho = leitura.cabecalho;
    ContagemAfd contagem;
    contagem.danificados = leitura.danificados;
    contagem.outrosTipos = leitura.outrosTipos;
    contagem.avisos = leitura.avisos;
    // The parser keeps only some warnings; the rest are summed into one line.
    if (leitura.avisosOmitidos > 0)
        contagem.avisos << QStringLiteral("... e mais %1 avisos.").arg(leitura.avisosOmitidos);
    if (leitura.cadeiaQuebrada > 0)
        contagem.avisos << QStringLiteral(
                               "A cadeia de códigos hash das marcações não confere em %1 registro(s); "
                               "as marcações foram lidas assim mesmo.")
                               .arg(leitura.cadeiaQuebrada);

    // The file must be of this company's employer.
    const bool empregadorCpf = cabecalho.tipoEmpregador == 2;
    const QString doArquivo = somenteDigitos(cabecalho.documentoEmpregador);
    const QString daEmpresa = somenteDigitos(m_sessao.cabecalho().cgc);
    // With no company document the file is taken with a warning; otherwise documents compare
    // without leading zeros, and a mismatch refuses the whole file.
    if (daEmpresa.isEmpty()) {
        contagem.avisos << QStringLiteral(
                               "A empresa não tem CNPJ/CPF cadastrado; o empregador do arquivo (%1) não "
                               "foi conferido.")
                               .arg(formatarCnpjCpf(doArquivo, empregadorCpf));
    } else if (semZerosAEsquerda(doArquivo) != semZerosAEsquerda(daEmpresa)) {
        return falhar(
            QStringLiteral("O arquivo %1 é do empregador de CNPJ/CPF %2, mas a empresa %3 tem o CNPJ/CPF "
                           "%4; nada foi importado.")
                .arg(nativo(caminho), formatarCnpjCpf(doArquivo, empregadorCpf), m_sessao.codigoEmpresa(),
                     formatarCnpjCpf(daEmpresa, daEmpresa.size() == 11)));
    }

    PublicacaoImportacao publicacao(*banco, pasta::regant(m_sessao.pastaPrograma()), caminho,
                                    conteudo.valor());
    publicacao.guardarOriginalEm(pastaAfd(m_sessao.pastaPrograma(), m_sessao.codigoEmpresa()));
    // A run of this same file that stopped after committing its punches is finished, not imported again.
    const auto pendente = publicacao.concluirPendente();
    if (!pendente)
        return falhar(pendente.erro());
    if (pendente.valor()) {
        contagem.importados = pendente.valor()->importados;
        contagem.copiaRegant = pendente.valor()->copia;
        contagem.guardado = pendente.valor()->guardado;
        return contagem;
    }

    const auto pessoas = Pessoas::carregar(*banco);
    if (!pessoas)
        return falhar(pessoas.erro());

    const auto fechamento = dataFechamento(*banco);
    if (!fechamento)
        return falhar(fechamento.erro());
    // One transaction covers the clock row, the pending rows, the punches and the clock update; it
    // is confirmed only at the end.
    Transacao transacao(*banco);
    // With several clocks of the same identification, the lowest code is used.
    const auto relogios = banco->consulta(
        tabelaRelogios,
        QStringLiteral("SELECT rowid, * FROM RELOGIOS WHERE IDENTIFICACAO = :i ORDER BY CODIGO"),
        {{QStringLiteral("i"), cabecalho.identificacao}});
    if (!relogios)
        return falhar(relogios.erro());
    qint64 rowidRelogio = 0;
    std::uint32_t ultimoNsr = 0;
    QDateTime ultimaImportacao;
    if (relogios.valor().isEmpty()) {
        // A code counts as taken when the lookup fails as well as when it finds a row, so a
        // failing query never hands out a code in use.
        const auto codigo = primeiroCodigoLivre([&banco](const QString& c) {
            const auto r = banco->consulta(tabelaRelogios,
                                           QStringLiteral("SELECT CODIGO FROM RELOGIOS WHERE CODIGO = :c"),
                                           {{QStringLiteral("c"), c}});
            return !r || !r.valor().isEmpty();
        });
        if (!codigo)
            return falhar(
                QStringLiteral("Não há código livre para cadastrar o relógio %1; nada foi importado.")
                    .arg(cabecalho.identificacao));
        // The type named in the file name wins; the type read from the records is the fallback.
        TipoRep tipo = tipoRepPeloNome(QFileInfo(caminho).fileName());
        if (tipo == TipoRep::Desconhecido)
            tipo = leitura.tipoRep();
        const Gravacao g = banco->inserir(
            tabelaRelogios, {{QStringLiteral("CODIGO"), *codigo},
                             {QStringLiteral("DESCRICAO"),
                              QStringLiteral("%1 %2").arg(nomeTipoRep(tipo), cabecalho.identificacao)},
                             {QStringLiteral("TIPO"), nomeTipoRep(tipo)},
                             {QStringLiteral("IDENTIFICACAO"), cabecalho.identificacao},
                             {QStringLiteral("CNPJCPF"), doArquivo},
                             {QStringLiteral("ULTIMONSR"), 0}});
        if (!g.ok())
            return falhar(g.mensagem);
        rowidRelogio = g.rowid;
        contagem.relogio = *codigo;
        contagem.relogioNovo = true;
    } else {
        const storage::Registro& r = relogios.valor().first();
        rowidRelogio = r.rowid();
        contagem.relogio = r.texto(QStringLiteral("CODIGO"));
        // Earlier state of the clock: the highest NSR and the moment of the last import, used to
        // tell seen records from a restarted numbering.
        ultimoNsr = std::uint32_t(r.valor(QStringLiteral("ULTIMONSR")).toLongLong());
        ultimaImportacao = r.dataHora(QStringLiteral("ULTIMAIMPORTACAO"));
    }

    // Punches of unknown persons kept from earlier imports of this clock, by NSR.
    QHash<std::uint32_t, qint64> pendentes;
    {
        // Pending NSRs of this clock, mapped to their row so the row can be deleted once the punch
        // is placed.
        const auto linhas = banco->consulta(
            tabelaPendentes, QStringLiteral("SELECT rowid, NSR FROM PENDAFD WHERE RELOGIO = :r"),
            {{QStringLiteral("r"), contagem.relogio}});
        if (!linhas)
            return falhar(linhas.erro());
        for (const storage::Registro& r : linhas.valor())
            pendentes.insert(std::uint32_t(r.valor(QStringLiteral("NSR")).toLongLong()), r.rowid());
    }

    InsercaoLote pontos(*banco, QStringLiteral("PONTOS"),
                        {QStringLiteral("MATRICULA"), QStringLiteral("DIA"), QStringLiteral("HORABATIDA"),
                         QStringLiteral("CONTROLE")});
    InsercaoLote aguardando(*banco, tabelaPendentes,
                            {QStringLiteral("RELOGIO"), QStringLiteral("NSR"), QStringLiteral("DIA"),
                             QStringLiteral("HORABATIDA"), QStringLiteral("PESSOA")});
    LoteOriginais originais(*banco, {QStringLiteral("afd"), QFileInfo(caminho).fileName(), cabecalho.identificacao, inicio});
    // Any batch whose statement failed to prepare stops the import before a single row is written.
    for (const Status* preparacao : {&pontos.preparacao(), &aguardando.preparacao(), &originais.preparacao()})
        if (!*preparacao)
            return falhar(preparacao->erro());

    auto progresso = m_dialogo.progresso(QStringLiteral("Status"), int(leitura.marcacoes.size()), false);
    QByteArray copia;
    copia.reserve(qsizetype(leitura.marcacoes.size()) * 22);
    Desconhecidas desconhecidas;
    // Reused for every row; the fourth value (CONTROLE) stays an empty string.
    QVariantList valores{QString(), QDate(), QString(), QString()};
    // Every record at or below this NSR counts as already seen; it starts at the clock's saved NSR
    // and grows as records are taken.
    std::uint32_t maiorNsr = ultimoNsr;
    QString fuso;
    // Records come in NSR order; a file that mixes them is taken in that order all the same, so that a
    // new record is never mistaken for one already seen.
    std::vector<const MarcacaoAfd*> emOrdem;
    emOrdem.reserve(leitura.marcacoes.size());
    for (const MarcacaoAfd& m : leitura.marcacoes)
        emOrdem.push_back(&m);
    const auto porNsr = [](const MarcacaoAfd* a, const MarcacaoAfd* b) { return a->nsr < b->nsr; };
    // Sorting only when needed; a stable sort keeps duplicate NSRs in file order.
    if (!std::is_sorted(emOrdem.begin(), emOrdem.end(), porNsr))
        std::stable_sort(emOrdem.begin(), emOrdem.end(), porNsr);
    int n = 0;
    for (const MarcacaoAfd* registro : emOrdem) {
        const MarcacaoAfd& m = *registro;
        // Refreshes the progress once every 4096 records, since `n & 4095` is zero only at
        // multiples of 4096.
        if ((++n & 4095) == 0)
            progresso->avancar(n, textoStatusAfd(contagem).join(QLatin1Char('\n')));
        const bool jaVisto = m.nsr <= maiorNsr;
        qint64 rowidPendente = 0;
        if (jaVisto) {
            const auto p = pendentes.constFind(m.nsr);
            // A seen record with no pending row has been imported before, unless the numbering
            // restarted.
            if (p == pendentes.constEnd()) {
                // A record above what the clock had when it was last imported cannot have been imported:
                // the numbering started again (another clock with the same identification).
                const QDateTime quando(m.data, QTime(m.minutoDoDia / 60, m.minutoDoDia % 60));
                // Only records at or below the saved NSR are tested, against a time after the last
                // import. Example: saved NSR 500, last import 10/01 08:00; a record with NSR 20
                // dated 11/01 refuses the whole file, while a repeat within this file counts as
                // already imported.
                if (m.nsr <= ultimoNsr && ultimaImportacao.isValid() && quando > ultimaImportacao)
                    return falhar(
                        QStringLiteral(
                            "O relógio %1 (%2) recomeçou a numeração: o registro NSR %3 de %4 é "
                            "posterior à última importação (%5), que já chegou ao NSR %6. Se o relógio "
                            "foi substituído, cadastre o relógio substituto em Cadastro > Relógios "
                            "(altere a identificação do antigo) e importe o arquivo novamente; nada foi "
                            "importado.")
                            .arg(contagem.relogio, cabecalho.identificacao)
                            .arg(m.nsr)
                            .arg(quando.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                                 ultimaImportacao.toString(QStringLiteral("dd/MM/yyyy HH:mm")))
                            .arg(ultimoNsr));
                ++contagem.jaImportados;
                continue;
            }
            rowidPendente = p.value();
        }
        const QString* matricula = pessoas.valor().encontrar(m.pessoa);
        // Unknown persons are counted each time; a new record is stored as pending and advances
        // `maiorNsr`, which is safe because records come in ascending NSR order.
        if (!matricula) {
            ++contagem.pessoaDesconhecida;
            desconhecidas.acrescentar(m.pessoa);
            if (!jaVisto) {
                const Gravacao g =
                    aguardando.inserir({contagem.relogio, qint64(m.nsr), m.data, m.hora(), m.pessoa.campo});
                if (!g.ok())
                    return falhar(QStringLiteral("Linha %1: %2").arg(m.linha).arg(g.mensagem));
                pendentes.insert(m.nsr, g.rowid);
                maiorNsr = m.nsr;
            }
            continue;
        }
        valores[0] = *matricula;
        valores[1] = m.data;
        valores[2] = m.hora();
        // The original is recorded before the closed-day test, so refused punches still keep their
        // original.
        if (const Gravacao g = originais.inserir(*matricula, m.data, m.hora(), qint64(m.nsr)); !g.ok())
            return falhar(QStringLiteral("Linha %1: %2").arg(m.linha).arg(g.mensagem));
        // The pending row goes away once the person is known, even when the day turns out to be
        // closed.
        if (rowidPendente) {
            if (const Gravacao g = banco->excluir(tabelaPendentes, rowidPendente); !g.ok())
                return falhar(g.mensagem);
            pendentes.remove(m.nsr);
        }
        // A closed day keeps the punch out of PONTOS and out of the copy but still advances the
        // NSR, so it is not offered again.
        if (diaFechado(fechamento.valor(), m.data)) {
            ++contagem.emPeriodoFechado;
            if (m.nsr > maiorNsr)
                maiorNsr = m.nsr;
            continue;
        }
        if (const Gravacao g = pontos.inserir(valores); !g.ok())
            return falhar(QStringLiteral("Linha %1: %2").arg(m.linha).arg(g.mensagem));
        // Latin-1 bytes for the copy, appended one punch at a time in the order the punches are
        // written.
        const QByteArray hora = m.hora().toLatin1();
        const QByteArray mat = matricula->toLatin1();
        acrescentarRegant(copia, m.data, std::string_view(hora.constData(), size_t(hora.size())),
                          std::string_view(mat.constData(), size_t(mat.size())));
        ++contagem.importados;
        if (m.nsr > maiorNsr)
            maiorNsr = m.nsr;
        // The last non-empty time zone read wins and is saved on the clock.
        if (!m.fuso.isEmpty())
            fuso = m.fuso;
    }
    progresso->avancar(n, textoStatusAfd(contagem).join(QLatin1Char('\n')));
    contagem.desconhecidas = desconhecidas.linhas();
    if (contagem.emPeriodoFechado > 0)
        contagem.avisos << mensagemMarcacoesEmPeriodoFechado(contagem.emPeriodoFechado, fechamento.valor());

    // The clock keeps the highest NSR reached and the moment of this import, which the next run
    // compares against.
    storage::Registro relogio{{QStringLiteral("ULTIMONSR"), qint64(maiorNsr)},
                              {QStringLiteral("ULTIMAIMPORTACAO"), agora()}};
    if (!fuso.isEmpty())
        relogio.define(QStringLiteral("FUSO"), fuso);
    if (const Gravacao g = banco->editar(tabelaRelogios, rowidRelogio, relogio); !g.ok())
        return falhar(g.mensagem);

    // Everything read but not imported, plus damaged records. Example: 100 punches with 90
    // imported and 3 damaged gives 13.
    const int ignorados = int(leitura.marcacoes.size()) - contagem.importados + contagem.danificados;
    // The publication is prepared before the commit; a failed commit undoes it, and it is
    // concluded only after the punches are saved, which is the state `concluirPendente` recovers
    // from.
    if (Status s = publicacao.preparar(copia, inicio, agora(), contagem.importados, ignorados); !s)
        return falhar(s.erro());
    if (!transacao.confirmar()) {
        publicacao.desfazer();
        return falhar(QStringLiteral("Não foi possível gravar os pontos; nada foi importado. %1")
                          .arg(transacao.erro()));
    }
    const auto publicada = publicacao.concluir();
    if (!publicada)
        return falhar(publicada.erro());
    contagem.copiaRegant = publicada.valor().copia;
    contagem.guardado = publicada.valor().guardado;
    return contagem;
}

} // namespace cronvel::intake
