/*
 * Reads punches straight from a cartridge through a BibliotecaModelo, decodes each raw record,
 * stores those of known employees and can erase the cartridge afterwards. coletar opens the
 * company database and builds the set of registered employee numbers. It then opens a text file in
 * the session's temp folder and the port, and walks blocks and record slots. Every decoded line
 * goes to the list and the file, and each punch of a known employee goes first to the originals
 * batch and then, unless its day is closed, to PONTOS, all inside one transaction. Only after
 * confirmar succeeds are the blocks that held stored punches zeroed byte by byte with
 * escreverVerificando; apagar zeroes every present block without reading it.
 */
#include "coletadireta.h"
#include "core/arquivos.h"
#include "core/fechamento.h"

#include "core/storage/banco.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>

namespace cronvel::clocks {

namespace {

// Zero-pads to two digits: 5 gives "05", 12 stays "12".
QString doisDigitos(int valor) {
    return QStringLiteral("%1").arg(valor, 2, 10, QLatin1Char('0'));
}

/// What the old system showed for a collection that failed while reading (its error 13).
const QString dadosInvalidos = QStringLiteral("Os dados são inválidos.");

// Turns zero-based block indexes into the 1-based numbers shown to the person, joined by commas:
// {0, 2} gives "1,3".
QString listaDeBlocos(const QList<int>& blocos) {
    QStringList numeros;
    for (int bloco : blocos)
        numeros << QString::number(bloco + 1);
    return QStringLiteral("Erro ao escrever dados do(s) bloco(s): %1.").arg(numeros.join(u','));
}

// The block is shown 1-based and the address as four uppercase hex digits: block 1 at address 26
// gives "bloco 2, endereço 0x001A".
QString descreverFalha(const FalhaModelo& falha) {
    return QStringLiteral("Falha na comunicação com o cartucho no bloco %1, endereço 0x%2.")
        .arg(falha.bloco + 1)
        .arg(QString::number(falha.endereco, 16).toUpper().rightJustified(4, u'0'));
}

} // namespace

QString mensagemBibliotecaAusente(const QString& nome) {
    return QStringLiteral("A biblioteca %1 não está disponível neste computador. "
                          "Use os programas coletores para comunicar com o cartucho.")
        .arg(nome);
}

QString RegistroDireto::linha() const {
    return dia + u'/' + mes + u'/' + ano + u' ' + hora + u':' + minuto + u' ' + cracha;
}

std::optional<RegistroDireto> decodificarRegistro(const RegistroCartucho& r) {
    const int ano = r[2];
    const int mes = r[3] & 0x0F;
    // The hour is the high nibble of byte 4, plus 16 when bit 0x80 of byte 5 is set. The day is
    // the low nibble of byte 4, plus 16 for bit 0x40, and the minute is the low six bits of byte
    // 5. With r[4] = 0x35 and r[5] = 0xDE this gives hour 3 + 16 = 19, day 5 + 16 = 21 and minute
    // 0x1E = 30.
    const int hora = (r[4] >> 4) + ((r[5] & 0x80) ? 16 : 0);
    const int minuto = r[5] & 0x3F;
    // A damaged record would otherwise give a year of five digits, a badge of non-digits, or a
    // punch at 31:63 stored in PONTOS; the collectors refuse such records by the same limits.
    if (ano > 99 || mes < 1 || mes > 12 || hora > 24 || minuto > 60)
        return std::nullopt;
    // Bytes 6 to 12 hold two decimal digits each, high nibble first, giving the 14 badge digits.
    for (int i = 6; i <= 12; ++i)
        if ((r[i] >> 4) > 9 || (r[i] & 0x0F) > 9)
            return std::nullopt;
    RegistroDireto d;
    // Two-digit year: 7 becomes "2007" and 24 becomes "2024".
    d.ano = (ano < 10 ? QStringLiteral("200") : QStringLiteral("20")) + QString::number(ano);
    d.mes = doisDigitos(mes);
    d.dia = doisDigitos((r[4] & 0x0F) + ((r[5] & 0x40) ? 16 : 0));
    d.hora = doisDigitos(hora);
    d.minuto = doisDigitos(minuto);
    for (int i = 6; i <= 12; ++i) {
        d.cracha += QChar(u'0' + (r[i] >> 4));
        d.cracha += QChar(u'0' + (r[i] & 0x0F));
    }
    // A badge of fourteen zeros or a day of "00" marks an empty slot and yields nothing.
    const bool soZeros = d.cracha.count(u'0') == d.cracha.size();
    if (d.cracha.trimmed().isEmpty() || d.dia == u"00" || soZeros)
        return std::nullopt;
    return d;
}

QString matriculaDoCracha(const QString& cracha, int tipoCodigo) {
    // With badge "12345678901234", type 0 gives "01234" and any other type gives "4" + "5678" =
    // "45678".
    return tipoCodigo == 0 ? cracha.mid(9, 5) : cracha.mid(13, 1) + cracha.mid(4, 4);
}

bool escreverVerificando(BibliotecaModelo& biblioteca, int bloco, int indice, quint8 valor) {
    int ocupado = 0;
    // The write loop and the read-back loop share one busy budget of limiteOcupado. A write answer
    // other than 1 ends the first loop, and the read-back decides the result.
    while (biblioteca.escreverByte(bloco, indice, valor) == 1 && ocupado < limiteOcupado)
        ++ocupado;
    quint8 lido = 0;
    while (biblioteca.lerByte(bloco, indice, lido) == 1 && ocupado < limiteOcupado)
        ++ocupado;
    // True only when a last read answers 0 within the budget and returns the value written.
    return biblioteca.lerByte(bloco, indice, lido) == 0 && ocupado < limiteOcupado && lido == valor;
}

ColetaDireta::ColetaDireta(Sessao& sessao, Dialogo& dialogo, BibliotecaModelo& biblioteca,
                           std::function<QDateTime()> relogio)
    : m_sessao(sessao), m_dialogo(dialogo), m_biblioteca(biblioteca), m_relogio(std::move(relogio)) {}

bool ColetaDireta::abrirPorta() {
    if (m_biblioteca.abrirPorta(enderecoPortaModelo) == 0)
        return true;
    // When the library gives a reason, it goes on its own line under the port message; otherwise
    // only the port message is shown.
    const QString motivo = m_biblioteca.motivoPorta();
    const QString detalhe = motivo.isEmpty() ? QString() : u'\n' + motivo;
    m_dialogo.informa(QStringLiteral("Erro ao usar a porta LPT.") + detalhe);
    return false;
}

std::optional<ContagemDireta> ColetaDireta::coletar(bool apagar) {
    const std::shared_ptr<storage::Banco> banco = m_sessao.bancoEmpresa();
    if (!banco) {
        m_dialogo.erro(QStringLiteral("Nenhuma empresa aberta."));
        return std::nullopt;
    }
    const auto funcionarios =
        banco->consulta(QStringLiteral("ARQUIVO"), QStringLiteral("SELECT DES_DOCTO FROM ARQUIVO"));
    if (!funcionarios) {
        m_dialogo.erro(funcionarios.erro());
        return std::nullopt;
    }
    // Keyed by DES_DOCTO so that the employee number taken from each decoded badge can be looked
    // up; key and value are the same text.
    QHash<QString, QString> matriculas;
    for (const storage::Registro& f : funcionarios.valor())
        matriculas.insert(f.texto(QStringLiteral("DES_DOCTO")), f.texto(QStringLiteral("DES_DOCTO")));

    m_lista.acrescentar(QStringLiteral("Coleta de dados do cartucho"));
    m_lista.acrescentar(QString());
    ContagemDireta contagem;
    // The name is built from month, day, hour and minute, so a collection in the same minute
    // truncates the earlier file.
    const QString nomeTexto = m_relogio().toString(QStringLiteral("MMddHHmm")) + QStringLiteral(".txt");
    m_arquivoTexto = QDir(m_sessao.pastaTemp()).filePath(nomeTexto);
    QFile texto(m_arquivoTexto);
    if (!texto.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_dialogo.erro(dadosInvalidos + u'\n' + erroDoArquivo(texto));
        return std::nullopt;
    }
    if (!abrirPorta())
        return std::nullopt;

    // tipoImporta 0 selects the "Normal" badge layout of matriculaDoCracha; any other value
    // selects the other layout.
    const int tipoCodigo = m_sessao.configuracao().tipoImporta() == 0 ? 0 : 1;
    const auto fechamento = dataFechamento(*banco);
    if (!fechamento) {
        m_dialogo.erro(fechamento.erro());
        return std::nullopt;
    }
    storage::Transacao transacao(*banco);
    LoteOriginais originais(*banco, {QStringLiteral("direta"), QString(), QString(), m_relogio()});
    // Per block, the records read (decodable or not) and the punches stored; the erase step needs
    // both.
    std::array<int, blocosCartucho> lidos{};
    std::array<int, blocosCartucho> validosNoBloco{};
    {
        const auto progresso =
            m_dialogo.progresso(QStringLiteral("Número de Registros Processados:"), 0, false);
        int processados = 0;
        for (int bloco = 0; bloco < blocosCartucho; ++bloco) {
            // A missing block 0 means there is no cartridge and ends the read with semCartucho
            // set; a missing later block is only skipped.
            if (m_biblioteca.blocoPresente(bloco) != 0) {
                if (bloco == 0) {
                    m_dialogo.informa(QStringLiteral("Conecte o cartucho ao computador e tente novamente."));
                    contagem.semCartucho = true;
                    break;
                }
                continue;
            }
            for (int indice = 0; indice < registrosPorBloco; ++indice) {
                RegistroCartucho registro{};
                if (m_biblioteca.lerRegistro(bloco, indice, registro) != 0) {
                    // A bus failure is not the end of the records: nothing read is kept, nothing erased.
                    if (const std::optional<FalhaModelo> falha = m_biblioteca.falhaLeitura()) {
                        m_dialogo.erro(dadosInvalidos + u'\n' + descreverFalha(*falha));
                        return std::nullopt;
                    }
                    // lerRegistro failing without a bus failure means the block has no more
                    // records.
                    break;
                }
                m_biblioteca.converterRegistro(registro);
                // Counted before decoding, because undecodable records also take cartridge space
                // and must be erased.
                ++lidos[bloco];
                progresso->avancar(++processados);
                const auto decodificado = decodificarRegistro(registro);
                if (!decodificado)
                    continue;
                const QString linha = decodificado->linha();
                m_lista.acrescentar(linha);
                // Flushed after each line so the file holds everything read before any later
                // failure.
                if (texto.write(linha.toLatin1() + "\r\n") < 0 || !texto.flush()) {
                    m_dialogo.erro(dadosInvalidos + u'\n' + erroDoArquivo(texto));
                    return std::nullopt;
                }
                // total counts decoded lines. invalidos counts those whose employee is unknown or
                // whose date is impossible, such as 31/02.
                ++contagem.total;
                const auto funcionario =
                    matriculas.constFind(matriculaDoCracha(decodificado->cracha, tipoCodigo));
                const QString data = decodificado->dia + decodificado->mes + decodificado->ano;
                const QDate dia = QDate::fromString(data, QStringLiteral("ddMMyyyy"));
                if (funcionario == matriculas.constEnd() || !dia.isValid()) {
                    ++contagem.invalidos;
                    continue;
                }
                const QString hora = decodificado->hora + u':' + decodificado->minuto;
                // Every punch of a known employee is kept among the originals, including those
                // later refused for a closed period.
                if (const storage::Gravacao g = originais.inserir(funcionario.value(), dia, hora); !g.ok()) {
                    m_dialogo.erro(dadosInvalidos + u'\n' + g.mensagem);
                    return std::nullopt;
                }
                // Kept among the originals, a punch of a closed period is safe to erase from the cartridge.
                if (diaFechado(fechamento.valor(), dia)) {
                    ++contagem.emPeriodoFechado;
                    ++validosNoBloco[bloco];
                    continue;
                }
                const storage::Gravacao g = banco->inserir(
                    QStringLiteral("PONTOS"),
                    {{QStringLiteral("MATRICULA"), funcionario.value()},
                     {QStringLiteral("DIA"), dia},
                     {QStringLiteral("HORABATIDA"), hora},
                     {QStringLiteral("CONTROLE"), QString()}});
                if (!g.ok()) {
                    m_dialogo.erro(dadosInvalidos + u'\n' + g.mensagem);
                    return std::nullopt;
                }
                ++contagem.validos;
                ++validosNoBloco[bloco];
            }
        }
    }
    // The cartridge is erased only once its punches are committed.
    if (!transacao.confirmar()) {
        m_dialogo.erro(dadosInvalidos + u'\n' + transacao.erro());
        return std::nullopt;
    }
    // Both stored and closed-period punches make a block erasable. With none, the cartridge is
    // left as it is even when apagar is set.
    const int guardados = contagem.validos + contagem.emPeriodoFechado;
    if (guardados > 0 && apagar) {
        const auto progresso = m_dialogo.progresso(QStringLiteral("Limpando o Cartucho.."), 0, false);
        QList<int> falhas;
        for (int bloco = 0; bloco < blocosCartucho; ++bloco) {
            // Every record read from the block is erased, not only the valid ones: the slots are read in
            // order, and an erase shorter than what was read would bring records back a second time.
            if (validosNoBloco[bloco] == 0)
                continue;
            // Erases byte by byte up to bytesPorRegistro times the records read, so 3 records
            // clear bytes 0 to 32. The first failing byte marks the block and stops its erase.
            for (int indice = 0; indice < bytesPorRegistro * lidos[bloco]; ++indice) {
                if (!escreverVerificando(m_biblioteca, bloco, indice, 0)) {
                    falhas << bloco;
                    break;
                }
                progresso->avancar(indice + 1);
            }
        }
        if (!falhas.isEmpty())
            m_dialogo.avisa(listaDeBlocos(falhas));
        // apagado is true only when every block with stored punches was erased.
        contagem.apagado = falhas.isEmpty();
    } else if (guardados == 0) {
        m_dialogo.informa(QStringLiteral("Não há registros no cartucho."));
    }
    if (contagem.emPeriodoFechado > 0)
        m_dialogo.avisa(mensagemMarcacoesEmPeriodoFechado(contagem.emPeriodoFechado, fechamento.valor()));
    m_lista.acrescentar(QStringLiteral("Registros válidos: %1").arg(contagem.validos));
    m_lista.acrescentar(QStringLiteral("Registros inválidos: %1").arg(contagem.invalidos));
    if (contagem.emPeriodoFechado > 0)
        m_lista.acrescentar(QStringLiteral("Registros recusados por período fechado: %1").arg(contagem.emPeriodoFechado));
    m_lista.acrescentar(QStringLiteral("Total de registros coletados: %1").arg(contagem.total));
    return contagem;
}

void ColetaDireta::apagar() {
    if (!m_dialogo.pergunta(QStringLiteral("Deseja apagar todos os registros do cartucho?")))
        return;
    m_lista.acrescentar(QStringLiteral("Apagar dados do cartucho"));
    if (!abrirPorta())
        return;
    const auto progresso = m_dialogo.progresso(QStringLiteral("Limpando o Cartucho.."), 0, false);
    QList<int> falhas;
    for (int bloco = 0; bloco < blocosCartucho; ++bloco) {
        // Absent blocks, block 0 included, are skipped here without the no-cartridge message.
        if (m_biblioteca.blocoPresente(bloco) != 0)
            continue;
        // Writes zero at indexes 0 to registrosPorBloco - 1 of each present block, stopping that
        // block at its first failed verified write.
        for (int indice = 0; indice < registrosPorBloco; ++indice) {
            if (!escreverVerificando(m_biblioteca, bloco, indice, 0)) {
                falhas << bloco;
                break;
            }
            progresso->avancar(indice + 1);
        }
    }
    if (!falhas.isEmpty())
        m_dialogo.avisa(listaDeBlocos(falhas));
}

} // namespace cronvel::clocks
