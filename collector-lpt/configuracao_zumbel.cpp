/*
 * Reads and writes the collect window's three settings under fixed keys, and converts between port
 * numbers and their LPT names. Restoring stops at the first missing key, so a later value is never
 * restored without the ones before it. Saving always writes all three and syncs.
 */
#include "configuracao_zumbel.h"
#include "mensagens_zumbel.h"

namespace cronvel::cartucho {

namespace {

// `main.cpp` reads the layout key by its literal text, so renaming it here breaks that lookup.
const QString valorPorta = QStringLiteral("Porta_Paralela");
const QString valorSaida = QStringLiteral("ArquivoSaida");
const QString valorLayout = QStringLiteral("ArqPersonal");

} // namespace

std::unique_ptr<QSettings> abrirConfiguracaoDoSistema() {
    return std::make_unique<QSettings>(QStringLiteral("Kovra"), QStringLiteral("Zumbel"));
}

ConfiguracaoZumbel restaurarConfiguracao(const QSettings& configuracao, const QList<int>& portasPresentes,
                                         QString* motivo) {
    ConfiguracaoZumbel valores;
    if (!configuracao.contains(valorPorta))
        return valores;
    bool numero = false;
    const int porta = configuracao.value(valorPorta).toInt(&numero);
    // A non-numeric value puts port 0 in the message. A saved port that is no longer present also
    // ends the restore, leaving the output and layout files empty.
    if (!numero || !portasPresentes.contains(porta)) {
        if (motivo)
            *motivo = texto::portaIndisponivel(porta);
        return valores;
    }
    valores.porta = porta;
    if (!configuracao.contains(valorSaida))
        return valores;
    valores.arquivoSaida = configuracao.value(valorSaida).toString();
    if (!configuracao.contains(valorLayout))
        return valores;
    valores.arquivoLayout = configuracao.value(valorLayout).toString();
    return valores;
}

void salvarConfiguracao(QSettings& configuracao, const ConfiguracaoZumbel& valores) {
    configuracao.setValue(valorPorta, valores.porta);
    configuracao.setValue(valorSaida, valores.arquivoSaida);
    configuracao.setValue(valorLayout, valores.arquivoLayout);
    configuracao.sync();
}

QString nomePorta(int porta) {
    return QStringLiteral("LPT%1").arg(porta);
}

int numeroDaPorta(const QString& nome) {
    // Only one digit is read: "LPT12" gives 1, and "LPT" or "LPTx" give 0.
    return nome.size() >= 4 && nome.at(3).isDigit() ? nome.at(3).digitValue() : 0;
}

} // namespace cronvel::cartucho
