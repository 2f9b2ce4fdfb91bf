#pragma once

#include "lancador.h"

#include "core/configuracao.h"
#include "core/dialogo.h"
#include "core/sessao.h"
#include "intake/importacao.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace cronvel::clocks {

/// How the Dalvex collector reaches the clock or cartridge ([config] TIPOCOMdx).
enum class LigacaoDalvex { Lpt1 = 0, Lpt2 = 1, Usb = 2, Serial = 3 };

/// What one run of the Dalvex collector does.
enum class AcaoDalvex { Coletar, Apagar, Desconectar };

/// Pause after starting a collector, for the operator to follow it.
inline constexpr int pausaAposColetor = 3000;

/// The serial port name of a [config] numcomdx index: "COM1" to "COM5" (other values give "COM1").
QString nomePortaSerial(int indice);

/// The collector line of the command file for an action and link, as the collector reads it.
QString linhaColetorDalvex(AcaoDalvex acao, LigacaoDalvex ligacao, const QString& numeroRelogio,
                           const QString& porta);

/// The arguments the Dalvex collector gets for an action and link (the collector line without the
/// program name; the serial clock number and port stay one argument each, even when empty).
QStringList argumentosDalvex(AcaoDalvex acao, LigacaoDalvex ligacao, const QString& numeroRelogio,
                             const QString& porta);

/// The command file "exec.sh" run with /bin/sh: clears the screen, shows the preparation text, changes
/// to `pastaPrograma` and runs `coletor` with the action's arguments, every value quoted for the shell.
QString roteiroDalvex(AcaoDalvex acao, LigacaoDalvex ligacao, const QString& numeroRelogio,
                      const QString& porta, const QString& pastaPrograma, const QString& coletor);

/// A text quoted for /bin/sh so that it is one word whatever it holds.
QString aspasShell(const QString& texto);

/// The collector `nome` ("mdalvex", "mzumbel") in `pasta`, with or without ".exe" and without regard
/// to case; empty when it is not there.
QString localizarColetor(const QString& pasta, const QString& nome);

/// Where a collector program was found, and every place it was looked for.
struct BuscaColetor {
    QString caminho;      ///< empty when not found
    QStringList lugares;  ///< the folders searched, in order, then "PATH"
};

/// The collector `nome` in the first of `pastas` that holds it (see `localizarColetor`), else on PATH.
BuscaColetor procurarColetor(const QString& nome, const QStringList& pastas);

/// Sets the folder of the running management program, where the collectors are looked for after the
/// program folder (the programs are built and installed side by side).
void definirPastaExecutavel(const QString& pasta);

/// The collector `nome` for the program folder `pastaPrograma`: there, then beside the management
/// program (see `definirPastaExecutavel`), then on PATH. A collector found outside the program folder
/// gets its language and layout files there (`prepararArquivosColetor`).
BuscaColetor procurarColetorDoPrograma(const QString& pastaPrograma, const QString& nome);

/// Copies into `pastaPrograma` the collector's language and layout files (".klg", ".ldx", ".lzb") that
/// lie beside `coletor` and are missing there: a collector found outside the program folder runs with
/// the program folder as its own and looks for them there.
void prepararArquivosColetor(const QString& coletor, const QString& pastaPrograma);

/// "Instale o MDALVEX antes de coletar os dados!" (or "de apagar") followed by where it was looked for.
QString mensagemColetorAusente(const QString& nome, bool coletar, const BuscaColetor& busca);

/// The ruler shown over the sample line of the positions window: character i is the last digit of i.
QString reguaPosicoes(int tamanho);

/// Imports the file the collector of `origem` left in the program folder (REGISTROSDX.TXT or
/// REGISTROSZB.TXT) through `ImportaRegistros`; a missing file changes nothing.
Resultado<intake::ContagemImportacao> importarColetado(Sessao& sessao, Dialogo& dialogo,
                                                       intake::OrigemColeta origem);

/// The collection window's list: lines added as the actions run, with a listener for the window.
class ListaColeta {
public:
    void definirOuvinte(std::function<void()> ouvinte) { m_ouvinte = std::move(ouvinte); }
    void acrescentar(const QString& linha);
    /// "Ação executada" and two empty lines.
    void acaoExecutada();
    const QStringList& linhas() const { return m_linhas; }

private:
    QStringList m_linhas;
    std::function<void()> m_ouvinte;
};

/// The Dalvex collection window's rules on the collector-program path: settings of the link, clock
/// number, port and badge code kept in CRONVEL.INI at once, the command file, the collector runs and
/// the imports of what they leave, the driver installers and the positions of the collected lines.
class ColetaDalvex {
public:
    ColetaDalvex(Sessao& sessao, Dialogo& dialogo, Lancador& lancador,
                 Espera esperar = esperarProcessandoEventos);

    /// Opening: takes in a file left by an earlier run and offers the driver installation.
    void abrir();

    LigacaoDalvex ligacao() const;
    QString numeroRelogio() const;
    int porta() const;
    int tipoCodigo() const;
    void definirLigacao(LigacaoDalvex ligacao);
    void definirNumeroRelogio(const QString& numero);
    void definirPorta(int indice);
    void definirTipoCodigo(int tipo);
    /// The disconnect button is shown only for USB; the clock number and port only for the serial link.
    bool mostraDesconectar() const { return ligacao() == LigacaoDalvex::Usb; }
    bool mostraSerial() const { return ligacao() == LigacaoDalvex::Serial; }

    /// The help document "CONFIGDX.DOC" of the current folder; empty when it is not there.
    static QString documentoAjuda();

    /// "Coletar dados do cartucho": runs the collector, then offers to erase what it collected.
    void coletar();
    /// "Apagar registros do cartucho": runs the collector's erase, without a question.
    void apagar();
    /// Removes the USB cartridge safely through the collector.
    void desconectar();

    /// "Configurar": copies REGISTROSDX.TXT to regbkp.TXT when it exists and gives the first line of
    /// regbkp.TXT (empty when there is none).
    QString prepararPosicoes();
    PosicoesDx posicoes() const;
    /// Writes all twelve positions back to [CONFIGDX] as text.
    void gravarPosicoes(const PosicoesDx& posicoes);

    QString caminhoRoteiro() const;
    ListaColeta& lista() { return m_lista; }

private:
    bool gravarRoteiro(AcaoDalvex acao);
    bool executarRoteiro();
    void instalarDrivers();
    bool executarInstalador(const QString& nome);

    Sessao& m_sessao;
    Dialogo& m_dialogo;
    Lancador& m_lancador;
    Espera m_esperar;
    ListaColeta m_lista;
};

/// The Zumbel collection window's rules on the collector-program path.
class ColetaZumbel {
public:
    ColetaZumbel(Sessao& sessao, Dialogo& dialogo, Lancador& lancador);

    /// Imports a file left by an earlier run and starts the collector for a collection.
    void coletar();
    /// Starts the collector for an erase.
    void apagar();

    ListaColeta& lista() { return m_lista; }

private:
    void executar(const QString& texto, const QStringList& argumentos, bool importar);

    Sessao& m_sessao;
    Dialogo& m_dialogo;
    Lancador& m_lancador;
    ListaColeta m_lista;
};

} // namespace cronvel::clocks
