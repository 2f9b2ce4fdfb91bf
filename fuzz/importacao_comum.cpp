/*
 * Imports fuzz inputs through ImportadorPontos into one temporary company per process, then checks
 * that each import happened entirely or not at all. A function-local static Empresa creates the
 * company on first use and adds three employees. Each call writes the input to a file in the
 * program folder and counts PONTOS (and LOG_USER for TMD) before and after. It then compares the
 * growth with the counts the importer returns. A successful collected import must rename the file
 * and leave a REGANT copy; a refused one writes nothing and reports one error. Tables and files
 * are cleared after every call, so each input starts from the same state.
 */
#include "importacao_comum.h"

#include "apoio.h"

#include "core/dialogoroteiro.h"
#include "core/pastaprograma.h"
#include "core/storage/banco.h"
#include "testsupport/empresatemporaria.h"

#include <QDir>
#include <QFile>

namespace cronvel::fuzz {

using intake::ImportadorPontos;
using intake::OrigemColeta;

namespace {

/// The company every input of the process is imported into, with employees whose matrículas the
/// collectors' default lines and the TMD memories name.
class Empresa {
public:
    // The company must be valid before any insert. Each employee becomes one ARQUIVO row, with the
    // matrícula in DES_DOCTO and the memory in MEMORIA6D; any failed insert stops the run through
    // exigir.
    Empresa() {
        exigir(m_empresa.valido(), "empresa temporária");
        const struct {
            const char* nome;
            const char* matricula;
            const char* memoria;
        } funcionarios[] = {{"ANA", "00123", "654321"}, {"BRUNO", "12345", "000123"}, {"CAIO", "1", "1"}};
        for (const auto& f : funcionarios)
            exigir(banco()
                       .inserir(QStringLiteral("ARQUIVO"),
                                {{QStringLiteral("NOM_USER"), QString::fromLatin1(f.nome)},
                                 {QStringLiteral("DES_DOCTO"), QString::fromLatin1(f.matricula)},
                                 {QStringLiteral("MEMORIA6D"), QString::fromLatin1(f.memoria)},
                                 {QStringLiteral("ATIVO"), true}})
                       .ok(),
                   "funcionário de teste");
    }

    storage::Banco& banco() { return *m_empresa.banco(); }
    Sessao& sessao() { return m_empresa.sessao(); }
    QString pasta() { return m_empresa.programa().pasta(); }

    // Runs count(*) under the alias N and requires exactly one row back. The table name is pasted
    // in through %1, so callers pass only fixed table names.
    int contar(const QString& tabela) {
        const auto r = banco().consulta(tabela, QStringLiteral("SELECT count(*) AS N FROM %1").arg(tabela));
        exigir(r.ok() && r.valor().size() == 1, "contar as linhas de uma tabela");
        return r.valor().first().valor(QStringLiteral("N")).toInt();
    }

    /// Empties the tables an import writes, so that the company stays small over millions of runs.
    void limpar() {
        // Only the tables an import writes are emptied. The ARQUIVO employees stay, so the company
        // built once keeps serving every later input.
        for (const char* tabela : {"PONTOS", "LOG_USER"})
            exigir(banco().executa(QString::fromLatin1(tabela), QStringLiteral("DELETE FROM %1").arg(tabela)).ok(),
                   "esvaziar PONTOS e LOG_USER");
    }

private:
    teste::EmpresaTemporaria m_empresa;
};

// Built on the first call and shared by every input of the process. Its database and folder
// persist between inputs, which is why both import functions clean up at their end.
Empresa& empresa() {
    static Empresa e;
    return e;
}

// Returned by the clock handed to the importer in importarColetado, so the outcome never depends
// on the real date; importarTmd sets no clock.
const QDateTime momentoFixo(QDate(2024, 3, 5), QTime(14, 30, 15));

} // namespace

void importarColetado(const QByteArray& bytes, OrigemColeta origem, int tipo) {
    Empresa& e = empresa();
    // One process fuzzes one layout: CRONVEL.INI is written once.
    static const bool configurado = [&e, origem, tipo] {
        ArquivoIni& ini = e.sessao().configuracao().ini();
        return ini.escreverInteiro(QStringLiteral("CONFIG"),
                                   origem == OrigemColeta::Dalvex ? QStringLiteral("TIPOIMPORTA")
                                                                  : QStringLiteral("tipozb"),
                                   tipo);
    }();
    // The result of that single write is checked on every call, so a failed INI write stops each
    // run.
    exigir(configurado, "o layout das linhas gravado no CRONVEL.INI");

    // The file name follows the origin: REGISTROSDX.TXT for OrigemColeta::Dalvex, REGISTROSZB.TXT
    // otherwise.
    const QString arquivo = QDir(e.pasta()).filePath(origem == OrigemColeta::Dalvex ? QStringLiteral("REGISTROSDX.TXT")
                                                                                    : QStringLiteral("REGISTROSZB.TXT"));
    gravar(arquivo, bytes);
    // Computed before the import so the copy folder can be emptied at the end whatever the result.
    const QString pastaRegant = pasta::regant(e.pasta());
    // The before count turns the check into a delta. For example, 0 rows before and a result of
    // importados == 2 require exactly 2 rows after.
    const int pontosAntes = e.contar(QStringLiteral("PONTOS"));

    DialogoRoteiro dialogo;
    ImportadorPontos importador(e.sessao(), dialogo);
    // Replaces the importer's clock with momentoFixo.
    importador.definirRelogio([] { return momentoFixo; });
    const auto r = importador.ImportaRegistros(arquivo, origem);
    const int pontosDepois = e.contar(QStringLiteral("PONTOS"));

    if (r.ok()) {
        exigir(r->arquivoEncontrado, "o arquivo gravado foi encontrado");
        exigir(r->importados >= 0 && r->ignorados >= 0, "contagens não negativas");
        exigir(pontosDepois - pontosAntes == r->importados, "cada ponto importado é uma linha nova de PONTOS");
        // The input path must be gone and the path in r->renomeado must exist, so the import moved
        // the file rather than copying it.
        exigir(!QFile::exists(arquivo) && QFile::exists(r->renomeado), "o arquivo importado foi renomeado");
        exigir(ler(r->renomeado) == bytes, "o arquivo renomeado guarda o que foi coletado");
        exigir(QFile::exists(r->copiaRegant), "a cópia REGANT existe");
    } else {
        // A refusal leaves PONTOS unchanged and the input file byte for byte as written, and
        // DialogoRoteiro must hold exactly one error.
        exigir(pontosDepois == pontosAntes, "uma importação recusada não grava pontos");
        exigir(ler(arquivo) == bytes, "uma importação recusada deixa o arquivo como estava");
        exigir(dialogo.erros().size() == 1, "uma importação recusada diz por quê, uma vez");
    }

    // Every run starts from the same folder: no earlier copy, no renamed file, no punches.
    esvaziar(pastaRegant);
    // Every file matching *.TXT in the program folder is removed, so no earlier input or result
    // that matches the pattern is seen by the next run.
    for (const QString& nome : QDir(e.pasta()).entryList({QStringLiteral("*.TXT")}, QDir::Files))
        QFile::remove(QDir(e.pasta()).filePath(nome));
    e.limpar();
}

// Needs no INI layout, unlike importarColetado; the input is written as PONTOS.TMD in the program
// folder.
void importarTmd(const QByteArray& bytes) {
    Empresa& e = empresa();
    const QString arquivo = QDir(e.pasta()).filePath(QStringLiteral("PONTOS.TMD"));
    gravar(arquivo, bytes);
    const int pontosAntes = e.contar(QStringLiteral("PONTOS"));
    const int logAntes = e.contar(QStringLiteral("LOG_USER"));

    DialogoRoteiro dialogo;
    // The importer is a temporary and keeps its default clock.
    const auto r = ImportadorPontos(e.sessao(), dialogo).ImportaTMD(arquivo);
    const int pontos = e.contar(QStringLiteral("PONTOS")) - pontosAntes;
    const int log = e.contar(QStringLiteral("LOG_USER")) - logAntes;

    if (r.ok()) {
        // For example, 3 valid and 1 invalid points must add 3 PONTOS rows and 4 LOG_USER rows.
        exigir(pontos == r->validos, "cada ponto válido é uma linha nova de PONTOS");
        exigir(log == r->validos + r->invalidos, "cada ponto lido é uma linha nova de LOG_USER");
    } else {
        exigir(pontos == 0 && log == 0, "uma importação recusada não grava nada");
        exigir(dialogo.erros().size() == 1, "uma importação recusada diz por quê, uma vez");
    }
    // Checked in both branches: unlike the collected file, a TMD file is neither renamed nor
    // changed by the import.
    exigir(ler(arquivo) == bytes, "o arquivo TMD fica como estava");
    QFile::remove(arquivo);
    e.limpar();
}

} // namespace cronvel::fuzz
