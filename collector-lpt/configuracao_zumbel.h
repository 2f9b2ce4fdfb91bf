#pragma once

#include <QList>
#include <QSettings>
#include <QString>

#include <memory>

namespace cronvel::cartucho {

/// What the collect window keeps between runs.
struct ConfiguracaoZumbel {
    int porta = 0; ///< parallel port number (1 for LPT1 ...); 0 when none was chosen
    QString arquivoSaida;
    QString arquivoLayout;
};

/// The collector's settings store: per user, with the system-wide file as fallback.
std::unique_ptr<QSettings> abrirConfiguracaoDoSistema();

/// Restores the settings in order (port, output file, layout file), stopping silently at the first
/// value missing or at a port not in `portasPresentes`; what was restored (the rest empty).
ConfiguracaoZumbel restaurarConfiguracao(const QSettings& configuracao, const QList<int>& portasPresentes,
                                         QString* motivo = nullptr);

/// Writes the three values back.
void salvarConfiguracao(QSettings& configuracao, const ConfiguracaoZumbel& valores);

/// The parallel ports that exist, LPT1 to LPT8, found as the devices "parport0" to "parport7" of
/// `pastaDispositivos`: a device that opens, or fails for any reason but not existing, is present.
QList<int> portasParalelasPresentes(const QString& pastaDispositivos = QStringLiteral("/dev"));

/// "LPT" followed by the port number.
QString nomePorta(int porta);
/// The number of a port name ("LPT3" -> 3): its fourth character; 0 when it is not a digit.
int numeroDaPorta(const QString& nome);

} // namespace cronvel::cartucho
