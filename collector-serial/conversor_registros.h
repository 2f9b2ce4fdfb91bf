#pragma once

#include "layout.h"
#include "mostrar.h"
#include "registros.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

namespace cronvel::coletor {

/// Where a conversion writes and what it uses, as the link chose them.
struct ConfiguracaoConversao {
    QString arquivoSaida;  ///< collected punch file, appended
    QString arquivoLayout; ///< layout file (nine items)
    QString pastaDump;     ///< folder of the raw dump files
    bool descriptografia = false;
    QString arquivoT; ///< key file of the badge descrambling
    bool textosEmEspanhol = false;
};

/// Turns raw clock memory into lines of the collected punch file, keeping a raw dump of it.
class ConversorRegistros {
public:
    ConversorRegistros(ConfiguracaoConversao configuracao, Mostrar& mostrar);

    /// Keeps in `listaRegistros` the complete 11-byte records of `imagem` that look like punches.
    int FiltrarRegistros(const QByteArray& imagem);
    const std::vector<RegistroNormalizado>& listaRegistros() const { return lista_; }

    /// Writes the first `quantidade` records of `imagem` and the clock number to a new dump file.
    bool GravarDump(const QByteArray& imagem, int quantidade, int numeroRelogio);

    /// Converts `listaRegistros` into lines of the output file; true when a record was processed.
    bool ConverterLista(int numeroRelogio);

    /// Formats `registro` with the layout file and appends it to the output file; false when the
    /// layout cannot be used, which ends the conversion.
    bool GravarLinha(const layout::TRegistros& registro);

    /// Converts a raw dump file again, as a collection with the clock number it holds.
    bool converterDump(const QString& arquivoDump);

    /// Lines written since this converter was made.
    int linhasGravadas() const { return linhasGravadas_; }

    /// Replaces the clock that names the dump files.
    void definirRelogio(std::function<QDateTime()> agora) { agora_ = std::move(agora); }

private:
    bool descriptografarLista();

    ConfiguracaoConversao configuracao_;
    Mostrar& mostrar_;
    std::vector<RegistroNormalizado> lista_;
    int linhasGravadas_ = 0;
    std::function<QDateTime()> agora_ = [] { return QDateTime::currentDateTime(); };
};

} // namespace cronvel::coletor
