/*
 * Finds the REGANT copies (.res files) in a folder and puts their punches back into the database.
 * listarCopias turns each file name into a moment and a label and orders the copies.
 * recuperarCopia reads one copy line by line and keeps the lines of registered employees that have
 * a readable date and time. It restores any of those punches that ORIGINAIS lacks, and adds to
 * PONTOS the ones outside the closed period, all under one Transacao. Recuperacao holds the counts
 * for each line and linhas renders them as a report block, while apagarCopias and linhaApagados
 * report how many copies were deleted.
 */
#include "recuperacao.h"
#include "core/arquivos.h"

#include "core/datas.h"
#include "core/fechamento.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <tuple>

namespace cronvel::backup {

namespace {

const QString extensao = QStringLiteral(".res");
const QString formatoNome = QStringLiteral("yyMMddHHmm");

/// The moment a copy's name gives: characters 1-2 year, 3-4 month, 5-6 day, 7-8 hour, 9-10 minute.
std::optional<QDateTime> momentoDoNome(const QString& nome) {
    // Names shorter than ten characters have no moment, and this check keeps the mid calls below
    // inside the name.
    if (nome.size() < 10)
        return std::nullopt;
    int partes[5];
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        const QStringView dois = QStringView(nome).mid(i * 2, 2);
        // Both characters must be digits, so only two plain digits pass, whatever else toInt might
        // accept.
        if (!dois.at(0).isDigit() || !dois.at(1).isDigit())
            return std::nullopt;
        partes[i] = dois.toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Years are read as 2000 to 2099. An impossible month, day, hour or minute makes QDate or
    // QTime invalid and the file is skipped; for example "2402301200.res" asks for 30 February.
    const QDate data(2000 + partes[0], partes[1], partes[2]);
    const QTime hora(partes[3], partes[4]);
    if (!data.isValid() || !hora.isValid())
        return std::nullopt;
    return QDateTime(data, hora);
}

} // namespace

Resultado<QList<CopiaRegant>> listarCopias(const QString& pastaRegant) {
    const QDir pasta(pastaRegant);
    if (!pasta.exists() || !pasta.isReadable())
        return Resultado<QList<CopiaRegant>>::falha(
            QStringLiteral("Caminho não encontrado: ") + QDir::toNativeSeparators(pastaRegant) +
            QStringLiteral("\n\nVerifique se esse diretório realmente existe."));
    QList<CopiaRegant> copias;
    const QStringList nomes =
        pasta.entryList({QStringLiteral("*") + extensao}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& nome : nomes) {
        const auto momento = momentoDoNome(nome);
        if (!momento)
            continue;
        // Later copies of the same minute are named "yymmddhhnn-n.res".
        bool numerada = false;
        // For "2403151030-2.res" the size is 16, so mid(11, 16 - 11 - 4 = 1) gives "2", sufixo is
        // 2 and the label ends in " (3)". A suffix that is not a number leaves numerada false, so
        // the label shows no number.
        const int sufixo = nome.size() > 11 && nome.at(10) == QLatin1Char('-')
                               ? QStringView(nome).mid(11, nome.size() - 11 - extensao.size()).toInt(&numerada)
                               : 0;
        copias.append({*momento,
                       QStringLiteral("Registros coletados em ") +
                           momento->toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm")) +
                           (numerada ? QStringLiteral(" (%1)").arg(sufixo + 1) : QString()),
                       pasta.filePath(nome)});
    }
    // By moment, and within a minute by suffix: "x.res" before "x-1.res" before "x-10.res", which the
    // names' length orders where their text does not ("-" sorts before ".").
    std::stable_sort(copias.begin(), copias.end(), [](const CopiaRegant& a, const CopiaRegant& b) {
        // Comparing full path lengths works because every path shares the same folder prefix from
        // pasta.filePath.
        return std::tuple(a.momento, a.arquivo.size(), a.arquivo) < std::tuple(b.momento, b.arquivo.size(), b.arquivo);
    });
    return copias;
}

QStringList Recuperacao::linhas() const {
    QStringList texto{QStringLiteral("Arquivo \"%1\"").arg(QDir::toNativeSeparators(arquivo)),
                      QStringLiteral("Registros válidos: %1").arg(validos),
                      QStringLiteral("Registros inválidos: %1").arg(invalidos),
                      QStringLiteral("Registros ignorados: %1").arg(ignorados)};
    // The closed-period line appears only when some punch was refused for that reason.
    if (emPeriodoFechado > 0)
        texto << QStringLiteral("Registros recusados por período fechado: %1").arg(emPeriodoFechado);
    // A blank line, 67 asterisks and another blank line separate this report from the next.
    texto << QString() << QString(67, u'*') << QString();
    return texto;
}

namespace {

/// A punch read from a REGANT copy.
struct Marcacao {
    QString matricula;
    QDate dia;
    QString hora;
};

QString chaveMarcacao(const QString& matricula, const QDate& dia, const QString& hora) {
    return chaveDia(matricula, dia) + QLatin1Char('|') + hora;
}

/// The originals already kept over the days of `marcacoes`, by chaveMarcacao.
Resultado<QSet<QString>> originaisConhecidas(const storage::Banco& banco, const QList<Marcacao>& marcacoes) {
    QSet<QString> chaves;
    // With no marks there is nothing to look up, so an empty set is returned without querying.
    if (marcacoes.isEmpty())
        return chaves;
    // One query covers the whole span from the earliest to the latest day. Keys of other employees
    // in that span do no harm, because the set is only used for lookups.
    QDate primeiro = marcacoes.first().dia, ultimo = primeiro;
    for (const Marcacao& m : marcacoes) {
        primeiro = std::min(primeiro, m.dia);
        ultimo = std::max(ultimo, m.dia);
    }
    const auto linhas = banco.consulta(
        QStringLiteral("ORIGINAIS"),
        QStringLiteral("SELECT MATRICULA, DIA, HORABATIDA FROM ORIGINAIS WHERE DIA BETWEEN :primeiro AND :ultimo"),
        {{QStringLiteral("primeiro"), primeiro}, {QStringLiteral("ultimo"), ultimo}});
    if (!linhas)
        return Resultado<QSet<QString>>::falha(linhas.erro());
    for (const storage::Registro& r : linhas.valor())
        chaves.insert(chaveMarcacao(r.texto(QStringLiteral("MATRICULA")), r.data(QStringLiteral("DIA")),
                                    r.texto(QStringLiteral("HORABATIDA"))));
    return chaves;
}

} // namespace

Resultado<std::optional<Recuperacao>> recuperarCopia(storage::Banco& banco, const QString& arquivo) {
    using R = Resultado<std::optional<Recuperacao>>;
    QFile copia(arquivo);
    // A missing copy is not an error: it gives a success with no Recuperacao.
    if (!copia.exists())
        return R(std::nullopt);
    if (!copia.open(QIODevice::ReadOnly))
        return R::falha(QStringLiteral("Não foi possível ler %1: %2")
                            .arg(QDir::toNativeSeparators(arquivo), erroDoArquivo(copia)));
    const auto funcionarios =
        banco.consulta(QStringLiteral("ARQUIVO"), QStringLiteral("SELECT DES_DOCTO FROM ARQUIVO"));
    if (!funcionarios)
        return R::falha(funcionarios.erro());
    // The registered employee numbers; a line whose number is not among them is never parsed
    // further.
    QSet<QString> numeros;
    for (const storage::Registro& r : funcionarios.valor())
        numeros.insert(r.texto(QStringLiteral("DES_DOCTO")));

    const auto fechamento = dataFechamento(banco);
    if (!fechamento)
        return R::falha(fechamento.erro());

    Recuperacao feito;
    feito.arquivo = arquivo;
    QList<Marcacao> marcacoes;
    while (!copia.atEnd()) {
        QByteArray bruta = copia.readLine();
        // Line ends are stripped, including Windows "\r\n", so they never reach the column reads
        // below.
        while (bruta.endsWith('\n') || bruta.endsWith('\r'))
            bruta.chop(1);
        const QString linha = QString::fromLatin1(bruta);
        // The employee number sits in columns 15 to 19. An unregistered number counts as ignorado
        // before the date or time is checked.
        const QString numero = linha.mid(15, 5);
        if (!numeros.contains(numero)) {
            ++feito.ignorados;
            continue;
        }
        // The date is built from characters 0-5, then "20", then characters 6-7, so "15/03/24"
        // becomes "15/03/2024".
        const auto dia = lerData(linha.left(6) + QStringLiteral("20") + linha.mid(6, 2));
        const QString textoHora = linha.mid(9, 5);
        // A time that is not "hh:mm" is refused like a bad date: no calculation could read it.
        if (!dia || !lerHora(textoHora)) {
            ++feito.invalidos;
            continue;
        }
        marcacoes.append({numero, *dia, textoHora});
    }

    // The copy's marks were originals when first imported; those the originals lost (a database put
    // back from an older backup) become originals again, the rest are not repeated.
    const auto conhecidas = originaisConhecidas(banco, marcacoes);
    if (!conhecidas)
        return R::falha(conhecidas.erro());
    // The transaction opens only after the whole copy has been read and the known originals
    // fetched, so nothing is written while the file is still being parsed.
    storage::Transacao transacao(banco);
    storage::InsercaoLote pontos(
        banco, QStringLiteral("PONTOS"),
        {QStringLiteral("MATRICULA"), QStringLiteral("DIA"), QStringLiteral("HORABATIDA")});
    LoteOriginais originais(banco, {QStringLiteral("recuperacao"), QFileInfo(arquivo).fileName(), QString()});
    for (const Status* preparacao : {&pontos.preparacao(), &originais.preparacao()})
        if (!*preparacao)
            return R::falha(preparacao->erro());
    for (const Marcacao& m : marcacoes) {
        // The original is written before the closed-period check, so a punch on a closed day is
        // still restored as an original even though it stays out of PONTOS.
        if (!conhecidas.valor().contains(chaveMarcacao(m.matricula, m.dia, m.hora)))
            if (const storage::Gravacao g = originais.inserir(m.matricula, m.dia, m.hora); !g.ok())
                return R::falha(g.mensagem);
        if (diaFechado(fechamento.valor(), m.dia)) {
            ++feito.emPeriodoFechado;
            continue;
        }
        if (const storage::Gravacao g = pontos.inserir({m.matricula, m.dia, m.hora}); !g.ok())
            return R::falha(g.mensagem);
        ++feito.validos;
    }
    // Neither the PONTOS nor the ORIGINAIS inserts are reported as done unless the transaction
    // confirms.
    if (!transacao.confirmar())
        return R::falha(QStringLiteral("Não foi possível gravar os pontos recuperados de %1.")
                            .arg(QDir::toNativeSeparators(arquivo)));
    return R(feito);
}

int apagarCopias(const QStringList& arquivos) {
    int apagados = 0;
    // A file that cannot be removed is not counted and does not stop the remaining removals.
    for (const QString& arquivo : arquivos)
        if (QFile::remove(arquivo))
            ++apagados;
    return apagados;
}

QString linhaApagados(int quantidade) {
    return QStringLiteral("Arquivos apagados: %1").arg(quantidade);
}

} // namespace cronvel::backup
