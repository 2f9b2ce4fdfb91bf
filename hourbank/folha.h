#pragma once

#include "apuracao.h"
#include "razao.h"

#include "intake/exportacao.h"

namespace cronvel::hourbank {

/// What the bank makes of one employee's payroll over a period, in minutes: the overtime of each band it
/// credited (not to be paid as well), what it pays by the band the credit came from (credit expired, and
/// credit paid at a closing) and the debit it discounts at a closing.
struct FolhaBanco {
    PorTipoEFaixa<int> aoBanco{};
    PorTipoEFaixa<int> aoBancoNoturno{};
    Composicao pago;  ///< by band (somarPorFaixa); `extra` is what is paid
    int debitado = 0; ///< absence and delay the bank debited (not to be discounted as well)
    int descontado = 0;
};

/// The bank's share of the dates `de` to `ate` of a ledger already reproduced (reproduzir) up to `ate`.
/// A date's credit is taken out of the bands it came from; an expiry or a closing payout of that date pays
/// the credit in overtime minutes of its band (bank minutes back through the band's factor), credit from
/// no band (a manual adjustment) minute for minute.
FolhaBanco folhaDoPeriodo(const QList<MovimentoDia>& reproduzidos, const QDate& de, const QDate& ate);

/// `totais` as the payroll receives them: the bank's overtime out of "Extras", "Extras noturna" and the
/// bands, what it debited out of "Faltas" (never below zero), the payout and the debit discounted in the
/// bank's events. Night work stays in "Adicional noturno": the bank compensates the hours, not the night
/// premium.
void aplicarNaFolha(const FolhaBanco& folha, intake::TotaisExportacao& totais);

/// The hour bank of a payroll export: it brings the bank up to date with the export's run (as every report
/// run does) and then settles each employee whose parameter set has the bank. An export is refused when
/// the bank could not follow the run, since the file would pay what the bank holds.
class BancoDaFolha : public intake::BancoNaFolha {
public:
    BancoDaFolha(storage::Banco& empresa, Dialogo& dialogo);

    calc::OuvinteExecucao& ouvinte() override { return m_apuracao; }
    Status ajustar(const Periodo& periodo, QList<intake::TotaisExportacao>& totais) override;

private:
    storage::Banco& m_banco;
    ApuracaoBanco m_apuracao;
};

/// The refusal of an export the bank could not follow.
inline QString mensagemBancoNaoAtualizado() {
    return QStringLiteral("Arquivo não gerado: o banco de horas não pôde ser atualizado por esta exportação, "
                          "e a folha pagaria horas que estão no banco.");
}

} // namespace cronvel::hourbank
