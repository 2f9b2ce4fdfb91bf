#pragma once

#include "core/dialogo.h"
#include "core/sessao.h"
#include "publicacao.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string_view>

namespace cronvel::intake {

/// The collector whose file is imported: it selects the line layouts.
enum class OrigemColeta { Dalvex, Zumbel };

/// Counts shown by the status window of an import.
struct ContagemImportacao {
    int importados = 0;
    int ignorados = 0;
    bool arquivoEncontrado = false;
    QString copiaRegant; ///< the REGANT copy written, empty when the file was missing
    QString renomeado;   ///< the new name of the imported file
    int emPeriodoFechado = 0; ///< marks of a closed period: kept as originals, counted as ignored
    QDate fechamento;         ///< the closing date in force during the import
};

/// Counts of a TMD import.
struct ContagemTmd {
    int validos = 0;
    int invalidos = 0;
};

/// The substring of `linha` at 1-based `posicao` with `tamanho` characters, cut short at the end of
/// the line and empty when it starts past it; a position below 1 counts from the first character.
QString cortar(const QString& linha, int posicao, int tamanho);

/// A date of a collected file: day and month of one or two digits and a year of four digits (or two,
/// read as 20yy), separated by "/"; nothing when it names no calendar day.
std::optional<QDate> lerDataColetada(const QString& texto);

/// The two counts of an import's status window: "Registros importados: n" and "Registros ignorados: n".
QString textoStatusImportacao(int importados, int ignorados);

/// The file names of the program folder that the collectors leave.
QString arquivoDalvex(const QString& pastaPrograma);
QString arquivoZumbel(const QString& pastaPrograma);
/// `nome` in `pasta`, matched without regard to case; `pasta`/`nome` when no such file exists.
QString arquivoSemCaixa(const QString& pasta, const QString& nome);


inline QString mensagemImportacaoTmdConcluida() {
    return QStringLiteral("Operação de importação concluída!");
}

/// The two lines of the first tab's import note after a TMD import.
QStringList notaImportacaoTmd(const ContagemTmd& contagem);

/// The importers of punch files into the open company's PONTOS. Each run is all or nothing: a
/// failure (an unreadable setting, a bad TMD line, a write error) shows its message and leaves PONTOS,
/// LOG_USER, REGANT and the input file as they were, so that importing again doubles nothing; a
/// process stopped in the middle of a collected file's import loses nothing either (PublicacaoImportacao).
class ImportadorPontos {
public:
    ImportadorPontos(Sessao& sessao, Dialogo& dialogo);

    /// Replaces the clock (tests: a fixed "now").
    void definirRelogio(std::function<QDateTime()> relogio) { m_relogio = std::move(relogio); }

    /// Imports a Dalvex or Zumbel collected file: one PONTOS row per line of a registered matrícula, each
    /// also kept as an original mark (a mark of the closed period is kept there only, counted as ignored
    /// and warned about), the REGANT copy and the rename of the file. A missing file changes nothing.
    Resultado<ContagemImportacao> ImportaRegistros(const QString& caminho, OrigemColeta origem);

    /// Imports a TMD file into LOG_USER and PONTOS; the caller writes the import note from the counts
    /// and then shows `mensagemImportacaoTmdConcluida()`.
    Resultado<ContagemTmd> ImportaTMD(const QString& caminho);

private:
    Status gravarPontos(storage::Banco& banco, std::string_view texto, OrigemColeta origem, const QString& arquivo,
                        const QDateTime& inicio, QByteArray& copia, ContagemImportacao& contagem);
    void avisarMarcacoesRecusadas(int quantidade, const QDate& fechamento);
    static ContagemImportacao contagemPublicada(ContagemImportacao contagem, const ImportacaoPublicada& publicada);
    QDateTime agora() const { return m_relogio ? m_relogio() : QDateTime::currentDateTime(); }

    Sessao& m_sessao;
    Dialogo& m_dialogo;
    std::function<QDateTime()> m_relogio;
};

} // namespace cronvel::intake
