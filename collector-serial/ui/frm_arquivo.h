#pragma once

#include "comando_dalvex.h"

#include <QWidget>

class QLabel;

namespace cronvel::coletor {

/// Caption of the collector's windows: program title, " - " and the version.
QString legendaPrograma();

/// Main status window of the collector: the step under way and the language in use. On its first
/// activation its 500 ms timer runs the command once; the program then ends.
class TFrmArquivo : public QWidget, public InterfaceShell {
    Q_OBJECT
public:
    explicit TFrmArquivo(QWidget* pai = nullptr);

    /// Shows the description of the active language file.
    void mostrarIdioma(const QString& descricao);
    /// Runs `comando` 500 ms after the window is first shown, then closes the window.
    void executarAoAtivar(std::function<void()> comando);

    QString legenda() const;

    void mostrarLegenda(const QString& texto) override;
    void executarSerial(const QString& porta, int relogio,
                        const std::function<void(EnlaceSerial&)>& operacao) override;
    void relatarEstado(const QString& estado) override;
    void executarUsb(EnlaceUsb& enlace, const QString& arquivoSaida, const PassoUsb& passo) override;

    /// How the serial status window gets its texts (the active language).
    void definirTextos(EnlaceSerial::TextoDaChave texto) { texto_ = std::move(texto); }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QLabel* legenda_;
    QLabel* idioma_;
    std::function<void()> comando_;
    EnlaceSerial::TextoDaChave texto_;
    bool executado_ = false;
};

} // namespace cronvel::coletor
