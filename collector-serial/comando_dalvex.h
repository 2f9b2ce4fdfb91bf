#pragma once

#include "enlace_paralelo.h"
#include "configuracao_dalvex.h"
#include "enlace_serial.h"
#include "enlace_usb.h"
#include "idioma.h"
#include "mostrar.h"
#include "remocao_cartucho.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace cronvel::coletor {

/// Operation of argument 1.
enum class Operacao {
    Coletar = 1,
    Apagar,
    RemoverCartucho,
    EnviarDataHora,
    ReceberDataHora,
    EnviarOperacao,
    ReceberOperacao,
    EnviarSirene,
    ReceberSirene,
    Invalida,
};

/// Link of argument 2.
enum class Enlace { Paralela888 = 1, Paralela632, Usb, Serial, Invalido };

/// The command line of the collector, read by the first character of each argument.
class LinhaDeComando {
public:
    explicit LinhaDeComando(QStringList argumentos) : args_(std::move(argumentos)) {}

    /// Three arguments, "BRX", an existing dump file and an existing layout file name.
    bool ehConversaoDump() const;
    bool quantidadeValida() const { return args_.size() >= 2 && args_.size() <= 6; }
    Operacao operacao() const;
    Enlace enlace() const;
    bool espanhol() const;
    /// Argument 5; 1 when missing or not a number.
    int numeroRelogio() const;
    /// Argument 6; empty when missing.
    QString nomePorta() const;
    const QStringList& argumentos() const { return args_; }

private:
    QChar primeiro(int indice) const;
    QStringList args_;
};

/// The windows the shell drives: the program gives its status windows, tests give recorders.
class InterfaceShell {
public:
    virtual ~InterfaceShell() = default;
    /// Shows the label of the step under way.
    virtual void mostrarLegenda(const QString& texto) = 0;
    /// Runs `operacao` on the serial link to `relogio` at `porta` inside the serial status window
    /// and returns when that window has closed.
    virtual void executarSerial(const QString& porta, int relogio,
                                const std::function<void(EnlaceSerial&)>& operacao) = 0;
    /// The outcome of the operation (the status text of its link).
    virtual void relatarEstado(const QString& estado) = 0;
    /// One tick of the USB window's timer: shows its status texts through the function it is
    /// given and returns true when the requested operation ran.
    using PassoUsb = std::function<bool(const std::function<void(const QString&)>& barraStatus)>;
    /// Runs the USB status window over `enlace`, whose timer calls `passo` until it returns true or
    /// the operator closes the window; `arquivoSaida` is the file "Visualizar" opens. Without a
    /// window `passo` runs once, its texts shown as labels.
    virtual void executarUsb(EnlaceUsb& enlace, const QString& arquivoSaida, const PassoUsb& passo) {
        (void)enlace;
        (void)arquivoSaida;
        passo([this](const QString& texto) { mostrarLegenda(texto); });
    }
};

/// The cartridge devices the shell reaches: the system's by default, simulators in tests.
struct DispositivosCartucho {
    std::function<std::unique_ptr<PortaSerial>()> portaUsb = criarPortaSerialDoSistema;
    std::function<QString()> nomePortaUsb = localizarPortaUsb;
    TemposUsb temposUsb;
    std::function<std::unique_ptr<BibliotecaCartuchoParalelo>()> bibliotecaParalela =
        criarBibliotecaCartuchoDoSistema;
    std::function<std::unique_ptr<RemocaoCartucho>()> remocao = [] {
        return criarRemocaoCartuchoDoSistema();
    };
};

/// The collector's one run: the dump conversion or the command of the command line.
class ShellDalvex {
public:
    ShellDalvex(PastasDalvex pastas, ConfiguracaoDalvex configuracao, Idioma& idioma, InterfaceShell& interface,
                Mostrar& mostrar);

    /// Converts the dump named on the command line into "registrosDX.txt" of `pastaTrabalho`.
    void converterDump(const LinhaDeComando& linha);

    /// Makes the language file of the settings ready in `pastaTrabalho` and active; false when
    /// the default language file is missing and cannot be copied.
    bool prepararIdioma();

    /// Runs the command of `linha`: checks it, picks the language, dispatches the operation.
    void executarComando(const LinhaDeComando& linha);

    /// Replaces the cartridge devices (simulators in tests).
    void definirDispositivos(DispositivosCartucho dispositivos) { dispositivos_ = std::move(dispositivos); }

private:
    void ativarIdioma(bool espanhol);
    void executarOperacao(Operacao operacao, const LinhaDeComando& linha);
    void executarNoSerial(const LinhaDeComando& linha, const std::function<void(EnlaceSerial&)>& operacao);
    QString legendaDaOperacao(Operacao operacao) const;
    void executarNoUsb(const QString& arquivoSaida, const std::function<void(EnlaceUsb&)>& operacao);
    void executarNoParalelo(const LinhaDeComando& linha, bool coletar);
    int enderecoParalelo(const LinhaDeComando& linha) const;
    void removerCartucho();
    void relatar(const QString& estado, TipoAviso tipo = TipoAviso::Informacao);

    PastasDalvex pastas_;
    ConfiguracaoDalvex configuracao_;
    Idioma& idioma_;
    InterfaceShell& interface_;
    Mostrar& mostrar_;
    DispositivosCartucho dispositivos_;
};

} // namespace cronvel::coletor
