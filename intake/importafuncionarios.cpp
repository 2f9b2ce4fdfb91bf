/*
 * Reads an employee file of fixed-width lines into the ARQUIVO register, cutting each field by a
 * position and a length that are kept as texts under the [CORDENADAS] keys. The field table of
 * camposImportados fixes the order of everything: field i owns text 2i (position) and text 2i+1
 * (length) in the lists that lerCoordenadas builds, gravarCoordenadas stores and
 * conferirCoordenadas turns into Coordenada values, which importarFuncionarios then cuts from each
 * line. An import writes each accepted row at once, so a stop in the middle keeps the rows already
 * written. textoInformativo turns the outcome into the operator's summary.
 */
#include "importafuncionarios.h"
#include "core/arquivos.h"

#include "importacao.h"
#include "manutencao.h"

#include "core/datas.h"
#include "core/funcionarios.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

namespace cronvel::intake {

using storage::Gravacao;
using storage::Registro;

namespace {

// Captions and descriptions carry accented text and are read as UTF-8, while the INI keys and
// ARQUIVO field names are plain ASCII and are read as Latin-1.
CampoImportado campo(const char* rotulo, const char* posicao, const char* tamanho, const char* destino,
                     const char* descricaoPosicao, const char* descricaoTamanho, bool opcional = false) {
    return {QString::fromUtf8(rotulo),
            QString::fromLatin1(posicao),
            QString::fromLatin1(tamanho),
            QString::fromLatin1(destino),
            QString::fromUtf8(descricaoPosicao),
            QString::fromUtf8(descricaoTamanho),
            opcional};
}

// PIS and CPF both fill this one ARQUIVO field, and importarFuncionarios compares field names
// against it to handle those two apart from the rest.
const QString PISCPF = QStringLiteral("PISCPF");
/// Where an optional field is when its coordinates are not given: nowhere.
const Coordenada ausente{1, 0};

/// The text of a file written by another system: UTF-8 when it is valid UTF-8, else Windows Latin-1.
QString decodificar(const QByteArray& bytes) {
    // An invalid UTF-8 sequence anywhere in the file makes the whole text be read as Latin-1, one
    // character per byte, never a mix of the two decodings.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : texto;
}

// Only trailing spaces are removed: leading spaces and trailing tabs stay part of the value that
// is stored and compared with the register.
QString semBrancosFinais(QString texto) {
    while (texto.endsWith(QLatin1Char(' ')))
        texto.chop(1);
    return texto;
}

} // namespace

const QList<CampoImportado>& camposImportados() {
    // Built once on first use. The list order is the index used by every coordinate list, so a
    // field inserted anywhere but the end would shift the stored texts of every field after it.
    static const QList<CampoImportado> campos{
        campo("Nome", "POSNOME", "TAMNOM", "NOM_USER", "Posição do nome", "Tamanho do nome"),
        campo("Matricula", "POSMAT", "TAMMAT", "DES_DOCTO", "Posição da matrícula", "Tamanho da matrícula"),
        campo("Carteira de Trabalho", "POSCART", "TAMCART", "CTPS", "Posição da carteira de trabalho",
              "Tamanho da carteir de trabalho"),
        campo("Cargo", "POSCARGO", "TAMCARGO", "CARGO", "Posição do cargo", "Tamanho do cargo"),
        campo("Setor", "POSSETOR", "TAMSETOR", "SETOR", "Posição do setor", "Tamanho do setor"),
        campo("Departamento", "POSDEP", "TAMDEP", "DEPTO", "Posição do departamento",
              "Tamanho do departamento"),
        campo("Centro de Custo", "POSCCUSTO", "TAMCCUST", "CCUSTO", "Posição do centro de custo",
              "Tamanho do centro de custo"),
        campo("Seção", "POSSECAO", "TAMSECAO", "SECAO", "Posição da seção", "Tamanho da seção"),
        campo("Data de Cadastro", "POSDATA", "TAMDATA", "DTA_CADASTRO", "Posição da data de cadastro",
              "Tamanho da data de cadastro"),
        campo("Endereço", "POSEND", "TAMEND", "ENDERECO", "Posição do endereço", "Tamanho do endereço"),
        campo("Cidade", "POSCID", "TAMCID", "CIDADE", "Posição da cidade", "Tamanho da cidade"),
        campo("CEP", "POSCEP", "TAMCEP", "CEP", "Posição do CEP", "Tamanho do CEP"),
        campo("Fone", "POSFONE", "TAMFONE", "FONE", "Posição do fone", "Tamanho do fone"),
        campo("Memória", "POSMEM", "TAMMEM", "MEMORIA", "Posição da Memória", "Tamanho da Memória"),
        campo("PIS", "POSPIS", "TAMPIS", "PISCPF", "Posição do PIS", "Tamanho do PIS", true),
        campo("CPF", "POSCPF", "TAMCPF", "PISCPF", "Posição do CPF", "Tamanho do CPF", true),
    };
    return campos;
}

QStringList lerCoordenadas(const Configuracao& config) {
    QStringList textos;
    // A missing key defaults to position 1 and length 1, except for the optional PIS and CPF,
    // which default to 1 and 0 so that they cut nothing; the result always holds two texts per
    // field, 32 in all.
    for (const CampoImportado& c : camposImportados())
        textos << config.coordenada(c.chavePosicao, QString::number(c.opcional ? ausente.posicao : 1))
               << config.coordenada(c.chaveTamanho, QString::number(c.opcional ? ausente.tamanho : 1));
    return textos;
}

void gravarCoordenadas(Configuracao& config, const QStringList& textos) {
    const auto& campos = camposImportados();
    // Stops at the last complete pair, so a list of 28 texts writes only the first fourteen fields
    // and leaves the PIS and CPF keys as they were.
    for (int i = 0; i < campos.size() && 2 * i + 1 < textos.size(); ++i) {
        config.gravarCoordenada(campos[i].chavePosicao, textos[2 * i]);
        config.gravarCoordenada(campos[i].chaveTamanho, textos[2 * i + 1]);
    }
}

Resultado<QList<Coordenada>> conferirCoordenadas(const QStringList& textos) {
    const auto& campos = camposImportados();
    QList<Coordenada> coordenadas;
    for (int i = 0; i < campos.size(); ++i) {
        // Only an optional field may lack its texts. A required field with a missing text reads an
        // empty string, which fails toInt and stops the check. With 30 texts the PIS is read and
        // the CPF is absent.
        if (campos[i].opcional && 2 * i + 1 >= textos.size()) {
            coordenadas << ausente;
            continue;
        }
        int valores[2] = {0, 0};
        for (int j = 0; j < 2; ++j) {
            bool ok = false;
            valores[j] = textos.value(2 * i + j).trimmed().toInt(&ok);
            // Each text is trimmed first, so " 12 " gives 12, while "-1", "256" or "12a" stop with
            // the description of whichever value failed first, the position before the length.
            if (!ok || valores[j] < 0 || valores[j] > 255)
                return Resultado<QList<Coordenada>>::falha(
                    (j == 0 ? campos[i].descricaoPosicao : campos[i].descricaoTamanho) +
                    QStringLiteral(" não é um valor inteiro válido!"));
        }
        coordenadas << Coordenada{valores[0], valores[1]};
    }
    return coordenadas;
}

ImportacaoFuncionarios importarFuncionarios(storage::Banco& banco, Dialogo& dialogo,
                                            const QList<Coordenada>& coordenadas, const QString& arquivo) {
    ImportacaoFuncionarios resultado;
    // Each stop shows its message and returns the counts and refusals gathered so far, with
    // interrompida set; rows inserted before it are not undone.
    auto parar = [&](const QString& mensagem) {
        dialogo.erro(mensagem);
        resultado.interrompida = true;
        return resultado;
    };
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return parar(QStringLiteral("Não foi possível ler %1: %2").arg(arquivo, erroDoArquivo(f)));
    // Split on newline only; the carriage return of CRLF lines is dropped per line below, and the
    // empty piece after a final newline is removed.
    QStringList linhas = decodificar(f.readAll()).split(QLatin1Char('\n'));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();

    QSet<QString> nomes;
    QHash<QString, QString> donos; // matrícula -> the employee holding it
    // Names and matrículas already registered are loaded once. A known name skips a line silently,
    // while a known matrícula refuses it. Both collections grow with each row written, so repeats
    // inside the file are caught the same way.
    const auto existentes =
        banco.consulta(QStringLiteral("ARQUIVO"), QStringLiteral("SELECT NOM_USER, DES_DOCTO FROM ARQUIVO"));
    if (!existentes)
        return parar(existentes.erro());
    for (const Registro& r : existentes.valor()) {
        nomes.insert(r.texto(QStringLiteral("NOM_USER")));
        donos.insert(r.texto(QStringLiteral("DES_DOCTO")), r.texto(QStringLiteral("NOM_USER")));
    }
    int numeroLinha = 0;

    const auto& campos = camposImportados();
    for (QString linha : std::as_const(linhas)) {
        // Counted before the blank-line test, so refusal messages carry the file's own line
        // numbers.
        ++numeroLinha;
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        // A blank line holds no employee.
        if (linha.trimmed().isEmpty())
            continue;
        Registro novo;
        QString pisCpf;
        for (int i = 0; i < campos.size(); ++i) {
            // When the coordinate list is shorter than the field table, the remaining fields are
            // cut with length 0 and so come out empty.
            const Coordenada c = i < coordenadas.size() ? coordenadas[i] : ausente;
            const QString valor = semBrancosFinais(cortar(linha, c.posicao, c.tamanho));
            // Every field other than PIS/CPF is stored even when empty, as the text cut from the
            // line.
            if (campos[i].campo != PISCPF) {
                novo.define(campos[i].campo, valor);
                continue;
            }
            // PIS comes before CPF: a line with both keeps the CPF, what current certified clocks write.
            if (const QString digitos = normalizarPisCpf(valor); !digitos.isEmpty())
                pisCpf = digitos;
        }
        // Left out when the line has none, so that the employee reads as one imported before.
        if (!pisCpf.isEmpty())
            novo.define(PISCPF, pisCpf);
        // A name already registered, or written from an earlier line, is skipped without being
        // counted or reported.
        const QString nome = novo.texto(QStringLiteral("NOM_USER"));
        if (nomes.contains(nome))
            continue;
        const QString matricula = novo.texto(QStringLiteral("DES_DOCTO"));
        auto recusar = [&](const QString& dono) {
            resultado.recusados << QStringLiteral("Linha %1: %2, matrícula \"%3\" já cadastrada para %4")
                                       .arg(numeroLinha)
                                       .arg(nome, matricula, dono);
        };
        // The refusal names the employee holding the matrícula; the line is not written and the
        // run goes on.
        if (donos.contains(matricula)) {
            recusar(donos.value(matricula));
            continue;
        }
        const QString textoCadastro = novo.texto(QStringLiteral("DTA_CADASTRO"));
        // An empty date is stored as a null date; a text that lerData cannot read stops the whole
        // run with mensagemNaoData.
        if (textoCadastro.isEmpty()) {
            novo.define(QStringLiteral("DTA_CADASTRO"), QDate());
        } else if (const auto data = lerData(textoCadastro)) {
            novo.define(QStringLiteral("DTA_CADASTRO"), *data);
        } else {
            return parar(mensagemNaoData(textoCadastro));
        }
        const QString memoria = novo.texto(QStringLiteral("MEMORIA"));
        // Characters 7 to 12 of the memory text: "ABCDEF123456" gives "123456", the seven
        // characters "ABCDEFG" give "G", and anything shorter gives an empty text.
        novo.define(QStringLiteral("MEMORIA6D"), memoria.size() < 7 ? QString() : memoria.mid(6, 6));
        // Each imported employee starts with schedule range and parameter "001", active and with
        // access.
        novo.define(QStringLiteral("FAIXAHORARIO"), QStringLiteral("001"));
        novo.define(QStringLiteral("PARAMETRO"), QStringLiteral("001"));
        novo.define(QStringLiteral("ATIVO"), true);
        novo.define(QStringLiteral("ACESSO"), true);
        const Gravacao g = banco.inserir(QStringLiteral("ARQUIVO"), novo);
        // The database can still reject the matrícula when a row that the preloaded map does not
        // hold owns it; that line is refused like the others, with a generic owner in its message.
        if (g.erro == storage::ErroGravacao::ChaveDuplicada && g.campo == QLatin1String("DES_DOCTO")) {
            recusar(QStringLiteral("outro funcionário"));
            continue;
        }
        // A required field left empty, such as the name, stops the run naming the field; any other
        // write error stops with the database message.
        if (g.erro == storage::ErroGravacao::CampoObrigatorio)
            return parar(QStringLiteral("Campo obrigatório não preenchido: %1.").arg(g.campo));
        if (!g.ok())
            return parar(g.mensagem);
        // Recorded only after a successful insert, so refused lines never block later lines with
        // the same name or matrícula.
        nomes.insert(nome);
        donos.insert(matricula, nome);
        ++resultado.cadastrados;
    }
    return resultado;
}

QString textoInformativo(int cadastrados) { return QStringLiteral("Funcionários cadastrados: %1").arg(cadastrados); }

QString textoInformativo(const ImportacaoFuncionarios& importacao) {
    QString texto = textoInformativo(importacao.cadastrados);
    if (!importacao.recusados.isEmpty())
        texto += QStringLiteral("\nRecusados por matrícula já cadastrada: %1\n").arg(importacao.recusados.size()) +
                 importacao.recusados.join(QLatin1Char('\n'));
    return texto;
}

} // namespace cronvel::intake
