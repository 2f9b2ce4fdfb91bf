/*
 * Imports collected punch files into the open company's PONTOS table, along two paths.
 * ImportaRegistros reads a Dalvex or Zumbel text file, cuts each line by the layout chosen in the
 * configuration (LeitorLayout), binds the matrícula to a registered employee, keeps each dated
 * punch as an original and inserts the rest into PONTOS inside one transaction, building a REGANT
 * copy that PublicacaoImportacao prepares before the commit and concludes after it. ImportaTMD
 * reads a TMD file, logs every punch line into LOG_USER, finds the employee by MEMORIA6D and
 * inserts the punch the same way, but without a publication. Both take the company's write lock
 * first, keep punches of a closed day only as originals, and warn about them after the commit.
 * JanelaStatus throttles the progress window both loops update.
 */
#include "importacao.h"

#include "publicacao.h"

#include "core/arquivos.h"
#include "core/datas.h"
#include "core/fechamento.h"
#include "core/pastaprograma.h"
#include "core/travaescrita.h"
#include "core/storage/banco.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

namespace cronvel::intake {

using storage::Banco;
using storage::ErroGravacao;
using storage::Gravacao;
using storage::InsercaoLote;
using storage::Transacao;

namespace {

const QString tituloStatus = QStringLiteral("Status");

// The message for text that does not read as an integer; used for the [CONFIGDX] positions, the
// Zumbel long year and the TMD record type.
QString naoInteiro(const QString& texto) {
    return QStringLiteral("\"%1\" não é um valor inteiro válido!").arg(texto);
}

/// Walks the lines of a text: each ends in CR LF, LF or CR alone (files of old machines), blank lines
/// included; a final line end adds no line.
class DivisorLinhas {
public:
    explicit DivisorLinhas(std::string_view texto) : m_texto(texto) {}

    // Takes the bytes up to the next CR or LF as the line. For example, "a\r\n\nb" gives "a", then
    // "" (the lone LF ends a blank line), then "b", and then false.
    bool proxima(std::string_view& linha) {
        if (m_inicio >= m_texto.size())
            return false;
        size_t fim = m_texto.find_first_of("\r\n", m_inicio);
        if (fim == std::string_view::npos)
            fim = m_texto.size();
        linha = m_texto.substr(m_inicio, fim - m_inicio);
        // Steps past the end character; when it was a CR and the next byte is an LF, the LF is
        // skipped too, so CR LF ends one line while CR CR gives a blank one. The fim < size test
        // covers a last line with no end, where fim was set to the size.
        m_inicio = fim + 1;
        if (fim < m_texto.size() && m_texto[fim] == '\r' && m_inicio < m_texto.size() && m_texto[m_inicio] == '\n')
            ++m_inicio;
        return true;
    }

    /// How many lines `texto` holds.
    static int contar(std::string_view texto) {
        DivisorLinhas divisor(texto);
        std::string_view linha;
        int n = 0;
        while (divisor.proxima(linha))
            ++n;
        return n;
    }

private:
    std::string_view m_texto;
    size_t m_inicio = 0;
};

// The view borrows the array's buffer without copying, so the array must outlive every view taken
// from it.
std::string_view vista(const QByteArray& bytes) { return {bytes.constData(), size_t(bytes.size())}; }

QString visivel(std::string_view bytes) { return textoVisivel(QByteArray(bytes.data(), qsizetype(bytes.size()))); }

/// The lines of a file as Latin-1 text, by the line ends of DivisorLinhas.
Resultado<QStringList> lerLinhas(const QString& caminho) {
    // A read failure is returned with lerArquivo's own message. Latin-1 maps every byte to one
    // character, so the decoding itself cannot fail.
    const auto conteudo = lerArquivo(caminho);
    if (!conteudo)
        return Resultado<QStringList>::falha(conteudo.erro());
    QStringList linhas;
    DivisorLinhas divisor(vista(conteudo.valor()));
    std::string_view linha;
    while (divisor.proxima(linha))
        linhas << QString::fromLatin1(linha.data(), qsizetype(linha.size()));
    return linhas;
}

/// The Dalvex positions of [CONFIGDX] as numbers, in the order of PosicoesDx.
Resultado<std::array<int, 12>> lerPosicoesDx(const PosicoesDx& p) {
    const std::array<std::pair<const char*, QString>, 12> valores{{{"POSMAT", p.posMat},
                                                                   {"TAMMAT", p.tamMat},
                                                                   {"POSDIA", p.posDia},
                                                                   {"TAMDIA", p.tamDia},
                                                                   {"POSMES", p.posMes},
                                                                   {"TAMMES", p.tamMes},
                                                                   {"POSANO", p.posAno},
                                                                   {"TAMANO", p.tamAno},
                                                                   {"POSHOR", p.posHor},
                                                                   {"TAMHOR", p.tamHor},
                                                                   {"POSMIN", p.posMin},
                                                                   {"TAMMIN", p.tamMin}}};
    std::array<int, 12> numeros{};
    for (size_t i = 0; i < valores.size(); ++i) {
        bool ok = false;
        numeros[i] = valores[i].second.trimmed().toInt(&ok);
        if (!ok)
            return Resultado<std::array<int, 12>>::falha(
                QStringLiteral("[CONFIGDX] %1: %2")
                    .arg(QString::fromLatin1(valores[i].first), naoInteiro(valores[i].second)));
    }
    return numeros;
}

/// The substring of `linha` at 1-based `posicao` with `tamanho` bytes, by the rule of `cortar`.
std::string_view cortarBytes(std::string_view linha, int posicao, int tamanho) {
    if (tamanho <= 0)
        return {};
    const size_t inicio = size_t(std::max(posicao, 1) - 1);
    if (inicio >= linha.size())
        return {};
    return linha.substr(inicio, size_t(tamanho));
}

/// A number of `minimo` to `maximo` ASCII digits.
std::optional<int> numeroColetado(std::string_view parte, size_t minimo, size_t maximo) {
    // Both the length and every byte are checked before any digit is added, so a non-digit
    // anywhere refuses the whole part; callers allow at most 4 digits, which keeps the value far
    // from int overflow.
    if (parte.size() < minimo || parte.size() > maximo)
        return std::nullopt;
    int valor = 0;
    for (const char c : parte) {
        if (c < '0' || c > '9')
            return std::nullopt;
        valor = valor * 10 + (c - '0');
    }
    return valor;
}

/// `lerDataColetada` over Latin-1 bytes.
std::optional<QDate> lerDataBytes(std::string_view texto) {
    // The text must hold exactly two slashes: with none, one or three, there is no date.
    const size_t a = texto.find('/');
    const size_t b = a == std::string_view::npos ? a : texto.find('/', a + 1);
    if (b == std::string_view::npos || texto.find('/', b + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view textoAno = texto.substr(b + 1);
    const auto dia = numeroColetado(texto.substr(0, a), 1, 2);
    const auto mes = numeroColetado(texto.substr(a + 1, b - a - 1), 1, 2);
    // Three digits are refused here because numeroColetado would otherwise accept them as a year.
    const auto ano = textoAno.size() == 3 ? std::nullopt : numeroColetado(textoAno, 2, 4);
    if (!dia || !mes || !ano)
        return std::nullopt;
    // A two-digit year means 2000 plus it: "5/3/24" gives 5 March 2024. QDate refuses impossible
    // days, so "31/02/2024" gives no date.
    const QDate data(textoAno.size() == 2 ? 2000 + *ano : *ano, *mes, *dia);
    return data.isValid() ? std::optional<QDate>(data) : std::nullopt;
}

/// The punch cut out of one collected line (Latin-1 bytes), before any check. The texts are kept
/// from line to line so that cutting a million lines allocates nothing.
struct LinhaColetada {
    std::string matricula;
    std::string data; ///< "dd/mm/yyyy" as cut (Zumbel short layout: with the year worked out)
    std::string hora; ///< "hh:mm" as cut, not checked
};

/// Cuts matrícula, date and time out of collected lines by the layout chosen in CRONVEL.INI.
class LeitorLayout {
public:
    // The layout number comes from tipoImporta for Dalvex and from tipoZb for Zumbel; m_hoje only
    // serves the Zumbel short layout, whose lines carry no year.
    LeitorLayout(Configuracao& config, OrigemColeta origem, QDate hoje)
        : m_config(config), m_origem(origem), m_hoje(hoje),
          m_tipo(origem == OrigemColeta::Dalvex ? config.tipoImporta() : config.tipoZb()) {}

    /// Cuts `linha` into `l`; the message that stops the run when it cannot.
    Status ler(std::string_view linha, LinhaColetada& l) {
        // Clearing keeps each string's capacity, so the appends below reuse the buffers of the
        // line before.
        l.matricula.clear();
        l.data.clear();
        l.hora.clear();
        // For Dalvex, layout 0 uses the configured positions and any other value the fixed one;
        // for Zumbel, layout 1 is the short line and any other value the long one.
        if (m_origem == OrigemColeta::Dalvex)
            return m_tipo == 0 ? lerDalvexNormal(linha, l) : lerDalvexPadrao(linha, l);
        return m_tipo == 1 ? lerZumbelCurto(linha, l) : lerZumbelLongo(linha, l);
    }

private:
    // Nothing cut here is checked; a part at a wrong position only makes the date fail later in
    // lerDataBytes. Blank lines are skipped before ler is called, so a bad configuration stops the
    // run at the first line that holds text.
    Status lerDalvexNormal(std::string_view linha, LinhaColetada& l) {
        // The positions are read once, at the first line, so that an empty file reads none of them.
        if (!m_posicoes) {
            auto lidas = lerPosicoesDx(m_config.posicoesDx());
            if (!lidas)
                return Status::falha(lidas.erro());
            m_posicoes = lidas.valor();
        }
        const auto& p = *m_posicoes;
        l.matricula.append(cortarBytes(linha, p[0], p[1]));
        l.data.append(cortarBytes(linha, p[2], p[3])).append(1, '/').append(cortarBytes(linha, p[4], p[5]));
        l.data.append(1, '/').append(cortarBytes(linha, p[6], p[7]));
        l.hora.append(cortarBytes(linha, p[8], p[9])).append(1, ':').append(cortarBytes(linha, p[10], p[11]));
        return {};
    }

    static Status lerDalvexPadrao(std::string_view linha, LinhaColetada& l) {
        // The matrícula puts the byte at position 31 before the four at 22: byte 'A' and "1234"
        // give "A1234".
        l.matricula.append(cortarBytes(linha, 31, 1)).append(cortarBytes(linha, 22, 4));
        l.data.append(cortarBytes(linha, 1, 10));
        l.hora.append(cortarBytes(linha, 12, 5));
        return {};
    }

    Status lerZumbelCurto(std::string_view linha, LinhaColetada& l) const {
        const std::string_view mes = cortarBytes(linha, 4, 2);
        bool ok = false;
        const int numeroMes = QLatin1StringView(mes.data(), qsizetype(mes.size())).toInt(&ok);
        // A month later than this month belongs to last year: with today in February 2024, month
        // "11" gives 2023 and month "02" gives 2024. A month that does not read as a number keeps
        // this year, and the date is then refused by lerDataBytes.
        const int ano = ok && m_hoje.month() < numeroMes ? m_hoje.year() - 1 : m_hoje.year();
        l.matricula.append(cortarBytes(linha, 22, 5));
        l.data.append(cortarBytes(linha, 1, 2))
            .append(1, '/')
            .append(mes)
            .append(1, '/')
            .append(std::to_string(ano));
        l.hora.append(cortarBytes(linha, 7, 5));
        return {};
    }

    static Status lerZumbelLongo(std::string_view linha, LinhaColetada& l) {
        const std::string_view ano = cortarBytes(linha, 7, 4);
        bool ok = false;
        // Only the integer check is wanted: a year that does not read stops the whole run, while a
        // bad day or month only makes the line's date fail later.
        static_cast<void>(QLatin1StringView(ano.data(), qsizetype(ano.size())).toInt(&ok));
        if (!ok)
            return Status::falha(naoInteiro(visivel(ano)));
        l.matricula.append(cortarBytes(linha, 27, 5));
        l.data.append(cortarBytes(linha, 1, 2)).append(1, '/').append(cortarBytes(linha, 4, 2));
        l.data.append(1, '/').append(ano);
        l.hora.append(cortarBytes(linha, 12, 5));
        return {};
    }

    Configuracao& m_config;
    OrigemColeta m_origem;
    QDate m_hoje;
    int m_tipo;
    // Empty until the first line of the Dalvex normal layout, which then fills it once.
    std::optional<std::array<int, 12>> m_posicoes;
};

// With is_transparent and std::equal_to<>, the map's find takes a string_view, so each line's
// matrícula is looked up without building a std::string.
struct HashTexto {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

/// The registered matrículas by their Latin-1 bytes, each with its text as stored, so that a punch
/// binds the employee's own string. A matrícula with a character outside Latin-1 can match no line.
using Matriculas = std::unordered_map<std::string, QString, HashTexto, std::equal_to<>>;

Matriculas matriculasCadastradas(const Banco& banco) {
    Matriculas matriculas;
    const auto linhas =
        banco.consulta(QStringLiteral("ARQUIVO"), QStringLiteral("SELECT DES_DOCTO FROM ARQUIVO"));
    if (linhas)
        for (const storage::Registro& r : linhas.valor()) {
            const QString matricula = r.texto(QStringLiteral("DES_DOCTO"));
            const QByteArray bytes = matricula.toLatin1();
            // toLatin1 replaces characters outside Latin-1, so the round trip differs for them and
            // such a matrícula is left out of the map.
            if (QString::fromLatin1(bytes) == matricula)
                matriculas.emplace(bytes.toStdString(), matricula);
        }
    return matriculas;
}

/// Shows the status counts at most every few hundredths of a second, looking at the clock once every
/// 256 lines: the status window then costs nothing measurable on a file of a million lines and still
/// moves visibly.
class JanelaStatus {
public:
    JanelaStatus(Dialogo& dialogo, int total) : m_progresso(dialogo.progresso(tituloStatus, total, false)) {
        m_relogio.start();
    }
    void mostrar(int linha, int importados, int ignorados, bool forcar = false) {
        // Between forced calls, only every 256th line reads the timer, and it shows only when at
        // least 40 ms have passed since the last show. forcar shows the final counts regardless.
        if (!forcar && ((linha & 255) != 0 || m_relogio.elapsed() < 40))
            return;
        m_relogio.restart();
        m_progresso->avancar(linha, textoStatusImportacao(importados, ignorados));
    }

private:
    std::unique_ptr<Progresso> m_progresso;
    QElapsedTimer m_relogio;
};

} // namespace

QString cortar(const QString& linha, int posicao, int tamanho) {
    // Same rule as cortarBytes over QString characters: a position below 1 counts as 1, a start
    // past the end gives empty, and mid truncates the size.
    if (tamanho <= 0)
        return {};
    const qsizetype inicio = std::max(posicao, 1) - 1;
    if (inicio >= linha.size())
        return {};
    return linha.mid(inicio, tamanho);
}

std::optional<QDate> lerDataColetada(const QString& texto) {
    // A character outside Latin-1 becomes '?', which is no digit: the date is refused as before.
    const QByteArray bytes = texto.toLatin1();
    return lerDataBytes(std::string_view(bytes.constData(), size_t(bytes.size())));
}

QString textoStatusImportacao(int importados, int ignorados) {
    return QStringLiteral("Registros importados: %1\nRegistros ignorados: %2").arg(importados).arg(ignorados);
}

// The first name in the folder's listing that matches ignoring case wins, so "REGISTROSDX.TXT"
// finds "registrosdx.txt". With no match, the path is built with the given name, and the caller's
// existence check then fails.
QString arquivoSemCaixa(const QString& pasta, const QString& nome) {
    const QDir dir(pasta);
    for (const QString& existente : dir.entryList(QDir::Files))
        if (existente.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(existente);
    return dir.filePath(nome);
}

QString arquivoDalvex(const QString& pastaPrograma) {
    return arquivoSemCaixa(pastaPrograma, QStringLiteral("REGISTROSDX.TXT"));
}

QString arquivoZumbel(const QString& pastaPrograma) {
    return arquivoSemCaixa(pastaPrograma, QStringLiteral("REGISTROSZB.TXT"));
}

QStringList notaImportacaoTmd(const ContagemTmd& contagem) {
    return {QStringLiteral("Pontos Válidos:    %1").arg(contagem.validos),
            QStringLiteral("Pontos Invalidos: %1").arg(contagem.invalidos)};
}

ImportadorPontos::ImportadorPontos(Sessao& sessao, Dialogo& dialogo) : m_sessao(sessao), m_dialogo(dialogo) {}

// Order: find the file, open the company, take the write lock, read the file, finish a pending
// publication, write inside a transaction, prepare the publication, commit, conclude it. Each
// failure is shown through m_dialogo.erro and returned.
Resultado<ContagemImportacao> ImportadorPontos::ImportaRegistros(const QString& caminhoDado,
                                                                 OrigemColeta origem) {
    using R = Resultado<ContagemImportacao>;
    auto falhar = [this](const QString& mensagem) {
        m_dialogo.erro(mensagem);
        return R::falha(mensagem);
    };
    const QDateTime inicio = agora();
    ContagemImportacao contagem;
    const QFileInfo dado(caminhoDado);
    const QString caminho =
        dado.exists() ? caminhoDado : arquivoSemCaixa(dado.absolutePath(), dado.fileName());
    if (!QFileInfo::exists(caminho)) {
        // A missing file is no error: a status window with a total of zero is opened and closed at
        // once, and the counts come back zero with arquivoEncontrado left false.
        JanelaStatus(m_dialogo, 0);
        return contagem;
    }
    std::shared_ptr<Banco> banco = m_sessao.bancoEmpresa();
    if (!banco)
        return falhar(QStringLiteral("Nenhuma empresa aberta."));
    const auto trava = TravaEscrita::daEmpresa(*banco);
    if (!trava)
        return falhar(trava.erro());
    const auto conteudo = lerArquivo(caminho);
    if (!conteudo)
        return falhar(conteudo.erro());
    contagem.arquivoEncontrado = true;

    PublicacaoImportacao publicacao(*banco, pasta::regant(m_sessao.pastaPrograma()), caminho, conteudo.valor());
    // A run of this same file that stopped after committing its punches is finished, not imported again.
    const auto pendente = publicacao.concluirPendente();
    if (!pendente)
        return falhar(pendente.erro());
    // A pending publication returns the counts it recorded, and no transaction is opened for the
    // file.
    if (pendente.valor()) {
        JanelaStatus status(m_dialogo, 0);
        return contagemPublicada(contagem, *pendente.valor());
    }

    // Everything gravarPontos writes, and whatever preparar writes, happens between here and
    // confirmar.
    Transacao transacao(*banco);
    QByteArray copia;
    if (Status s = gravarPontos(*banco, vista(conteudo.valor()), origem, QFileInfo(caminho).fileName(), inicio,
                                copia, contagem);
        !s)
        return falhar(s.erro());
    pontoDeInterrupcao("pontos-gravados");
    if (Status s = publicacao.preparar(copia, inicio, agora(), contagem.importados, contagem.ignorados); !s)
        return falhar(s.erro());
    // The publication was prepared before the commit, so a failed commit must undo it. It is
    // concluded only after the commit; a run stopped in between is the one concluirPendente
    // finishes on the next import of the file.
    if (!transacao.confirmar()) {
        publicacao.desfazer();
        return falhar(QStringLiteral("Não foi possível gravar os pontos; nada foi importado. %1").arg(transacao.erro()));
    }
    const auto publicada = publicacao.concluir();
    if (!publicada)
        return falhar(publicada.erro());
    // The warning comes only after the counts are committed and published.
    avisarMarcacoesRecusadas(contagem.emPeriodoFechado, contagem.fechamento);
    return contagemPublicada(contagem, publicada.valor());
}

ContagemImportacao ImportadorPontos::contagemPublicada(ContagemImportacao contagem,
                                                      const ImportacaoPublicada& publicada) {
    contagem.importados = publicada.importados;
    contagem.ignorados = publicada.ignorados;
    contagem.copiaRegant = publicada.copia;
    contagem.renomeado = publicada.renomeado;
    return contagem;
}

Status ImportadorPontos::gravarPontos(Banco& banco, std::string_view texto, OrigemColeta origem,
                                      const QString& arquivo, const QDateTime& inicio, QByteArray& copia,
                                      ContagemImportacao& contagem) {
    // The closing date is read before anything is written, so a failure here leaves the batch
    // untouched.
    const auto fechamento = dataFechamento(banco);
    if (!fechamento)
        return Status::falha(fechamento.erro());
    contagem.fechamento = fechamento.valor();
    LoteOriginais originais(banco, {origem == OrigemColeta::Dalvex ? QStringLiteral("dalvex") : QStringLiteral("zumbel"),
                                    arquivo, QString(), inicio});
    if (!originais.preparacao())
        return originais.preparacao();
    // The lines are counted first so the status window knows its total; blank lines are included
    // because the loop visits them too.
    JanelaStatus status(m_dialogo, DivisorLinhas::contar(texto));
    const Matriculas matriculas = matriculasCadastradas(banco);
    // The start of the run serves as "today" for the Zumbel short layout, so one run gives every
    // line the same year rule.
    LeitorLayout leitor(m_sessao.configuracao(), origem, inicio.date());
    copia.reserve(qsizetype(texto.size()));
    InsercaoLote pontos(banco, QStringLiteral("PONTOS"),
                        {QStringLiteral("MATRICULA"), QStringLiteral("DIA"), QStringLiteral("HORABATIDA"),
                         QStringLiteral("CONTROLE")});
    if (!pontos.preparacao())
        return pontos.preparacao();

    // One list of values serves every row: only its items change from line to line.
    QVariantList valores{QString(), QDate(), QString(), QString()};
    LinhaColetada lida;
    DivisorLinhas divisor(texto);
    std::string_view linha;
    int numero = 0;
    while (divisor.proxima(linha)) {
        // numero is raised before the line is handled, so error messages carry 1-based line
        // numbers: the third line reports "Linha 3".
        status.mostrar(numero++, contagem.importados, contagem.ignorados);
        // A blank line holds no punch; counted as ignored, it cannot stop the run.
        if (linha.empty()) {
            ++contagem.ignorados;
            continue;
        }
        // A cut that fails, such as a bad [CONFIGDX] position or an unreadable Zumbel long year,
        // stops the whole run rather than ignoring the line.
        if (const Status cortada = leitor.ler(linha, lida); !cortada)
            return Status::falha(QStringLiteral("Linha %1: %2").arg(numero).arg(cortada.erro()));
        const std::optional<QDate> data = lerDataBytes(lida.data);
        // Every line with a readable date goes into the REGANT copy, even when its matrícula is
        // unknown or its day is closed.
        if (data)
            acrescentarRegant(copia, *data, lida.hora, lida.matricula);
        const auto funcionario = matriculas.find(std::string_view(lida.matricula));
        // A Zumbel line without a valid date is ignored, while a Dalvex line without one goes on
        // with a null date and skips the originals; an unknown matrícula is ignored for both.
        if ((!data && origem == OrigemColeta::Zumbel) || funcionario == matriculas.end()) {
            ++contagem.ignorados;
            continue;
        }
        valores[0] = funcionario->second;
        // If PONTOS refuses the null date of such a Dalvex line as a missing required field, the
        // line counts as ignored below.
        valores[1] = data.value_or(QDate());
        valores[2] = QString::fromLatin1(lida.hora.data(), qsizetype(lida.hora.size()));
        if (data) {
            // The original is recorded before the closed-day check, so a punch of a closed period
            // is kept as an original but never reaches PONTOS. A missing required field only
            // ignores the line, and any other error stops the run.
            const Gravacao original = originais.inserir(valores[0].toString(), *data, valores[2].toString());
            if (original.erro == ErroGravacao::CampoObrigatorio) {
                ++contagem.ignorados;
                continue;
            }
            if (!original.ok())
                return Status::falha(QStringLiteral("Linha %1: %2").arg(numero).arg(original.mensagem));
            if (diaFechado(contagem.fechamento, *data)) {
                ++contagem.ignorados;
                ++contagem.emPeriodoFechado;
                continue;
            }
        }
        // Only CampoObrigatorio is counted as ignored; any other failed insert stops the run with
        // the line's number.
        const Gravacao g = pontos.inserir(valores);
        if (g.erro == ErroGravacao::CampoObrigatorio) {
            ++contagem.ignorados;
            continue;
        }
        if (!g.ok())
            return Status::falha(QStringLiteral("Linha %1: %2").arg(numero).arg(g.mensagem));
        ++contagem.importados;
    }
    // The final counts are forced out, since the throttle may have hidden the last lines.
    status.mostrar(numero, contagem.importados, contagem.ignorados, true);
    return {};
}

// Same order as ImportaRegistros up to the commit, but with no REGANT copy or publication. Unlike
// collected files, a bad date, a bad record type or a failed original stops the whole import.
Resultado<ContagemTmd> ImportadorPontos::ImportaTMD(const QString& caminho) {
    using R = Resultado<ContagemTmd>;
    auto falhar = [this](const QString& mensagem) {
        m_dialogo.erro(mensagem);
        return R::falha(mensagem);
    };
    std::shared_ptr<Banco> banco = m_sessao.bancoEmpresa();
    if (!banco)
        return falhar(QStringLiteral("Nenhuma empresa aberta."));
    const auto trava = TravaEscrita::daEmpresa(*banco);
    if (!trava)
        return falhar(trava.erro());
    const auto linhas = lerLinhas(caminho);
    if (!linhas)
        return falhar(linhas.erro());

    // The first employee in MEMORIA6D order answers for a memory shared by several.
    QHash<QString, QString> porMemoria;
    const auto funcionarios =
        banco->consulta(QStringLiteral("ARQUIVO"),
                        QStringLiteral("SELECT MEMORIA6D, DES_DOCTO FROM ARQUIVO ORDER BY MEMORIA6D, rowid"));
    if (!funcionarios)
        return falhar(funcionarios.erro());
    // With the rows ordered by MEMORIA6D and rowid, the first one inserted for a memory is kept
    // and later ones are skipped.
    for (const storage::Registro& f : funcionarios.valor())
        if (!porMemoria.contains(f.texto(QStringLiteral("MEMORIA6D"))))
            porMemoria.insert(f.texto(QStringLiteral("MEMORIA6D")), f.texto(QStringLiteral("DES_DOCTO")));

    const auto fechamento = dataFechamento(*banco);
    if (!fechamento)
        return falhar(fechamento.erro());
    Transacao transacao(*banco);
    LoteOriginais originais(*banco, {QStringLiteral("tmd"), QFileInfo(caminho).fileName(), QString(), agora()});
    int emPeriodoFechado = 0;
    InsercaoLote log(*banco, QStringLiteral("LOG_USER"),
                     {QStringLiteral("COD_USER"), QStringLiteral("NR_RELOGIO"), QStringLiteral("DTA_LOG"),
                      QStringLiteral("HOR_LOG"), QStringLiteral("MEMORIA"), QStringLiteral("NUM_TIPO_LOG")});
    InsercaoLote pontos(*banco, QStringLiteral("PONTOS"),
                        {QStringLiteral("MATRICULA"), QStringLiteral("DIA"), QStringLiteral("HORABATIDA"),
                         QStringLiteral("CONTROLE")});
    // Any batch that failed to prepare stops the import before a line is read.
    for (const Status* preparacao : {&log.preparacao(), &pontos.preparacao(), &originais.preparacao()})
        if (!*preparacao)
            return falhar(preparacao->erro());

    JanelaStatus status(m_dialogo, int(linhas.valor().size()));
    ContagemTmd contagem;
    QString relogio;
    int numero = 0;
    for (const QString& linha : linhas.valor()) {
        status.mostrar(numero++, contagem.validos, contagem.invalidos);
        // A blank line is skipped without being counted, though it still counts toward the status
        // total.
        if (linha.isEmpty())
            continue;
        const QChar tipoLinha = linha.at(0);
        if (tipoLinha == QLatin1Char('H')) {
            // Positions 27 to 30 of an 'H' line are the clock, used for the LOG_USER rows that
            // follow: untrimmed as NR_RELOGIO, trimmed for the originals. Lines before any 'H' log
            // an empty clock.
            relogio = cortar(linha, 27, 4);
            originais.definirRelogio(relogio.trimmed());
            continue;
        }
        if (tipoLinha == QLatin1Char('T') || tipoLinha == QLatin1Char('C'))
            continue;
        // Position 1 is the line type, so the year sits at 2 to 5, the month at 6 to 7 and the day
        // at 8 to 9: "D20240305" gives "05/03/2024" for lerData.
        const QString textoData = cortar(linha, 8, 2) + QLatin1Char('/') + cortar(linha, 6, 2) +
                                  QLatin1Char('/') + cortar(linha, 2, 4);
        const std::optional<QDate> data = lerData(textoData);
        if (!data)
            return falhar(QStringLiteral("Linha %1: %2 não é uma data válida!").arg(numero).arg(textoVisivel(textoData.toLatin1())));
        bool ok = false;
        const int tipoRegistro = cortar(linha, 17, 2).trimmed().toInt(&ok);
        if (!ok)
            return falhar(
                QStringLiteral("Linha %1: %2").arg(numero).arg(naoInteiro(textoVisivel(cortar(linha, 17, 2).toLatin1()))));
        const QString hora = cortar(linha, 10, 2) + QLatin1Char(':') + cortar(linha, 12, 2);
        // The inner cut takes positions 20 to 31 and the outer its 7th to 12th characters, so the
        // memory is positions 26 to 31 of the line, or fewer on a short line.
        const QString memoria = cortar(cortar(linha, 20, 12), 7, 6);
        // Every data line is logged in LOG_USER with COD_USER false, before the memory is looked
        // up, so punches of unknown memories are logged too.
        if (Gravacao g = log.inserir({false, relogio, *data, hora, memoria, tipoRegistro}); !g.ok())
            return falhar(QStringLiteral("Linha %1: %2").arg(numero).arg(g.mensagem));
        const auto funcionario = porMemoria.constFind(memoria);
        if (funcionario == porMemoria.constEnd()) {
            ++contagem.invalidos;
            continue;
        }
        // Unlike the collected files, any failed original stops the import; an empty message is
        // replaced by the name of the empty required field.
        if (Gravacao g = originais.inserir(funcionario.value(), *data, hora); !g.ok())
            return falhar(QStringLiteral("Linha %1: %2").arg(numero).arg(g.mensagem.isEmpty()
                                                                           ? QStringLiteral("campo obrigatório %1 vazio").arg(g.campo)
                                                                           : g.mensagem));
        // The original is already kept, so a closed day only keeps the punch out of PONTOS and
        // counts it as invalid.
        if (diaFechado(fechamento.valor(), *data)) {
            ++contagem.invalidos;
            ++emPeriodoFechado;
            continue;
        }
        if (Gravacao g = pontos.inserir({funcionario.value(), *data, hora, QString()}); !g.ok())
            return falhar(QStringLiteral("Linha %1: %2")
                              .arg(numero)
                              .arg(g.mensagem.isEmpty()
                                       ? QStringLiteral("campo obrigatório %1 vazio").arg(g.campo)
                                       : g.mensagem));
        ++contagem.validos;
    }
    // A failed commit reports that nothing was imported, with the transaction's error.
    if (!transacao.confirmar())
        return falhar(QStringLiteral("Não foi possível gravar os pontos; nada foi importado. %1").arg(transacao.erro()));
    avisarMarcacoesRecusadas(emPeriodoFechado, fechamento.valor());
    return contagem;
}

void ImportadorPontos::avisarMarcacoesRecusadas(int quantidade, const QDate& fechamento) {
    // Nothing is shown when no punch fell in the closed period.
    if (quantidade > 0)
        m_dialogo.avisa(mensagemMarcacoesEmPeriodoFechado(quantidade, fechamento));
}

} // namespace cronvel::intake
