/*
 * Reads the collector's command line by the first character of each argument and either converts a
 * dump file or runs one cartridge operation over a parallel, USB or serial link. LinhaDeComando
 * only parses. ShellDalvex holds the folders, settings, language, interface, notices and devices.
 * executarComando checks the line, activates the language and shows labels, then executarOperacao
 * picks the link. Results reach both the notices and InterfaceShell::relatarEstado, through
 * relatar or executarNoSerial.
 */
#include "comando_dalvex.h"

#include "troca_configuracoes.h"

#include <QDir>
#include <QFileInfo>

namespace cronvel::coletor {

// A missing or empty argument yields a null QChar, so every digit comparison made by the callers
// fails for it.
QChar LinhaDeComando::primeiro(int indice) const {
    return indice < args_.size() && !args_[indice].isEmpty() ? args_[indice].front() : QChar();
}

bool LinhaDeComando::ehConversaoDump() const {
    return args_.size() == 3 && args_[0] == QLatin1String("BRX") && QFileInfo(args_[1]).isFile() &&
           QFileInfo(args_[2]).isFile();
}

Operacao LinhaDeComando::operacao() const {
    const QChar c = primeiro(0);
    // Only the first character counts, so '1' to '9' map straight onto Coletar=1 through
    // ReceberSirene=9. For example, "3" and "37" both give RemoverCartucho, and "0" or an empty
    // argument gives Invalida.
    return c >= u'1' && c <= u'9' ? static_cast<Operacao>(c.unicode() - u'0') : Operacao::Invalida;
}

Enlace LinhaDeComando::enlace() const {
    const QChar c = primeiro(1);
    // '1' to '4' give Paralela888, Paralela632, Usb and Serial in that order; anything else gives
    // Invalido.
    return c >= u'1' && c <= u'4' ? static_cast<Enlace>(c.unicode() - u'0') : Enlace::Invalido;
}

bool LinhaDeComando::espanhol() const {
    // Reads argument 4 (index 3). Argument 3 (index 2) is not read by any accessor here.
    return primeiro(3) == u'1';
}

int LinhaDeComando::numeroRelogio() const {
    bool ok = false;
    // A missing argument leaves ok false, and so does text such as "abc". Either way the result
    // falls back to clock 1, while a parsed "0" is returned as 0.
    const int numero = args_.size() > 4 ? args_[4].toInt(&ok) : 0;
    return ok ? numero : 1;
}

QString LinhaDeComando::nomePorta() const {
    return args_.size() > 5 ? args_[5] : QString();
}

ShellDalvex::ShellDalvex(PastasDalvex pastas, ConfiguracaoDalvex configuracao, Idioma& idioma,
                         InterfaceShell& interface, Mostrar& mostrar)
    : pastas_(std::move(pastas)), configuracao_(std::move(configuracao)), idioma_(idioma),
      interface_(interface), mostrar_(mostrar) {}

void ShellDalvex::converterDump(const LinhaDeComando& linha) {
    const QDir trabalho(pastas_.pastaTrabalho);
    ConfiguracaoConversao conversao;
    conversao.arquivoSaida = trabalho.filePath(QStringLiteral("registrosDX.txt"));
    // The layout is looked up by its text inside the work folder, even when the text is a path.
    conversao.arquivoLayout = pastas_.pastaTrabalho + u'/' + linha.argumentos()[2];
    conversao.pastaDump = pastas_.pastaTrabalho;
    conversao.descriptografia = configuracao_.descriptografia;
    conversao.arquivoT = configuracao_.arquivoT;
    // Spanish output here follows the settings' language file name, not the command line.
    conversao.textosEmEspanhol = QFileInfo(configuracao_.arquivoIdioma).fileName() == QLatin1String(arquivoEspanhol);
    ConversorRegistros conversor(conversao, mostrar_);
    // Argument 2 (index 1) is the dump file that ehConversaoDump found to exist.
    conversor.converterDump(linha.argumentos()[1]);
}

bool ShellDalvex::prepararIdioma() {
    const QString nome = QFileInfo(configuracao_.arquivoIdioma).fileName();
    // Only a failure to copy the settings' language file aborts. The Spanish copy below is best
    // effort.
    if (!copiarSeFaltar(pastas_.pastaPrograma, pastas_.pastaTrabalho, nome))
        return false;
    copiarSeFaltar(pastas_.pastaPrograma, pastas_.pastaTrabalho, QString::fromLatin1(arquivoEspanhol));
    return idioma_.LanguageActive(QDir(pastas_.pastaTrabalho).filePath(nome));
}

void ShellDalvex::ativarIdioma(bool espanhol) {
    const QDir troca(pastas_.pastaTroca());
    // Portuguese is always loaded first; the Spanish file is loaded after it only when requested.
    idioma_.LanguageActive(troca.filePath(QString::fromLatin1(arquivoPortugues)));
    if (espanhol)
        idioma_.LanguageActive(troca.filePath(QString::fromLatin1(arquivoEspanhol)));
}

void ShellDalvex::executarComando(const LinhaDeComando& linha) {
    // Privilege is recomputed on each command, replacing the value given to the constructor. When
    // the program folder is not writable, MDalvex gets its own copies of both language files.
    pastas_.privilegiado = calcularPrivilegiado(pastas_.pastaPrograma);
    if (!pastas_.privilegiado) {
        QDir().mkpath(pastas_.pastaMDalvex);
        for (const char* nome : {arquivoPortugues, arquivoEspanhol})
            copiarSeFaltar(pastas_.pastaPrograma, pastas_.pastaMDalvex, QString::fromLatin1(nome));
    }
    const auto texto = [this](const char* chave) { return idioma_.ReturnString(QString::fromUtf8(chave)); };
    interface_.mostrarLegenda(texto("VERIFICANDO PARAMETROS"));
    // From 2 to 6 arguments are accepted. The labels shown up to this point use whatever language
    // was active before this call.
    if (!linha.quantidadeValida()) {
        interface_.mostrarLegenda(texto("QUANTIDADE DE PARAMETROS INVALIDA"));
        return;
    }
    ativarIdioma(linha.espanhol());
    interface_.mostrarLegenda(texto("INDICANDO PORTA LPT"));
    // A bad link only shows a label and does not stop the run. Coletar and Apagar then take the
    // parallel path at the configured port, and the other operations still go over serial.
    if (linha.enlace() == Enlace::Invalido)
        interface_.mostrarLegenda(texto("PORTA LPT INVALIDA"));
    const Operacao operacao = linha.operacao();
    if (operacao == Operacao::Invalida) {
        interface_.mostrarLegenda(texto("OPERACAO INVALIDA"));
        return;
    }
    // Without privilege the label is cleared instead of naming the operation.
    interface_.mostrarLegenda(pastas_.privilegiado ? legendaDaOperacao(operacao) : QString());
    executarOperacao(operacao, linha);
}

QString ShellDalvex::legendaDaOperacao(Operacao operacao) const {
    static const char* const chaves[] = {
        "COLETANDO",
        "APAGANDO MEMORIA",
        "REMOVENDO CARTUCHO",
        "ENVIANDO DATA/HORA",
        "RECEBENDO DATA/HORA",
        "ENVIANDO HORARIO DE OPERACAO",
        "RECEBENDO HORARIOS DE OPERACAO",
        "ENVIANDO HORARIOS DE SIRENE",
        "RECEBENDO HORARIOS DE SIRENE...",
    };
    // Invalida never reaches here, because executarComando returns first. For example,
    // RemoverCartucho (3) gives index 2, "REMOVENDO CARTUCHO".
    const int indice = static_cast<int>(operacao) - 1;
    const QString texto = idioma_.ReturnString(QString::fromUtf8(chaves[indice]));
    // Operations 3 to 8 get "..." appended; the key for ReceberSirene already ends with it, and
    // Coletar and Apagar get none.
    const bool comReticencias = operacao >= Operacao::RemoverCartucho && operacao <= Operacao::EnviarSirene;
    return comReticencias ? texto + QStringLiteral("...") : texto;
}

void ShellDalvex::executarNoSerial(const LinhaDeComando& linha, const std::function<void(EnlaceSerial&)>& operacao) {
    // The lambda runs inside the serial window. Its outcome is reported only after the operation
    // has finished on the link.
    interface_.executarSerial(linha.nomePorta(), linha.numeroRelogio(), [&](EnlaceSerial& enlace) {
        operacao(enlace);
        // The outcome goes to the notices, which stay silent in command operation.
        mostrar_.mostrar(enlace.estadoOperacao(), TipoAviso::Informacao);
        interface_.relatarEstado(enlace.estadoOperacao());
    });
}

void ShellDalvex::executarOperacao(Operacao operacao, const LinhaDeComando& linha) {
    const bool serial = linha.enlace() == Enlace::Serial;
    PastasTroca troca;
    // With privilege, date and time are read from the program folder and files go to the current
    // directory; without it, both use MDalvex.
    troca.leituraDataHora = pastas_.privilegiado ? pastas_.pastaPrograma : pastas_.pastaMDalvex;
    troca.arquivos = pastas_.privilegiado ? QDir::currentPath() : pastas_.pastaMDalvex;
    switch (operacao) {
    case Operacao::Coletar:
        if (serial) {
            // The conversion settings are built before the window opens; the converter itself is
            // created inside it.
            const ConfiguracaoConversao conversao =
                configuracaoColetaSerial(pastas_, configuracao_, idioma_.espanhol());
            executarNoSerial(linha, [&](EnlaceSerial& enlace) {
                ConversorRegistros conversor(conversao, mostrar_);
                enlace.coletar(conversor);
            });
        } else if (linha.enlace() == Enlace::Usb) {
            // The USB link names its files by the serial link's rule.
            const ConfiguracaoConversao conversao =
                configuracaoColetaSerial(pastas_, configuracao_, idioma_.espanhol());
            // The output file is what the window's "Visualizar" opens.
            executarNoUsb(conversao.arquivoSaida, [&](EnlaceUsb& enlace) {
                ConversorRegistros conversor(conversao, mostrar_);
                enlace.coletar(conversor);
            });
        } else {
            // Links 1 and 2, and an invalid link, reach the parallel path.
            executarNoParalelo(linha, true);
        }
        return;
    case Operacao::Apagar:
        if (serial)
            executarNoSerial(linha, [](EnlaceSerial& enlace) { enlace.apagar(); });
        else if (linha.enlace() == Enlace::Usb)
            executarNoUsb(QString(), [](EnlaceUsb& enlace) { enlace.apagar(); });
        else
            executarNoParalelo(linha, false);
        return;
    case Operacao::EnviarDataHora:
        // The date, schedule and siren operations always use serial, whatever the link argument.
        // The interface returns only after its window closes, so `troca` is still alive while the
        // lambda uses it.
        executarNoSerial(linha, [&](EnlaceSerial& e) { enviarDataHora(e, troca); });
        return;
    case Operacao::ReceberDataHora:
        executarNoSerial(linha, [&](EnlaceSerial& e) { receberDataHora(e, troca); });
        return;
    case Operacao::EnviarOperacao:
        executarNoSerial(linha, [&](EnlaceSerial& e) { enviarHorariosOperacao(e, troca); });
        return;
    case Operacao::ReceberOperacao:
        executarNoSerial(linha, [&](EnlaceSerial& e) { receberHorariosOperacao(e, troca); });
        return;
    case Operacao::EnviarSirene:
        executarNoSerial(linha, [&](EnlaceSerial& e) { enviarHorariosSirene(e, troca); });
        return;
    case Operacao::ReceberSirene:
        executarNoSerial(linha, [&](EnlaceSerial& e) { receberHorariosSirene(e, troca); });
        return;
    case Operacao::RemoverCartucho:
        // Cartridge removal ignores the link argument.
        removerCartucho();
        return;
    case Operacao::Invalida:
        break;
    }
}

void ShellDalvex::relatar(const QString& estado, TipoAviso tipo) {
    // The outcome goes to the notices, which stay silent in command operation.
    mostrar_.mostrar(estado, tipo);
    interface_.relatarEstado(estado);
}

void ShellDalvex::executarNoUsb(const QString& arquivoSaida,
                                const std::function<void(EnlaceUsb&)>& operacao) {
    const auto texto = [this](const QString& chave) { return idioma_.ReturnString(chave); };
    // The port is owned here and outlives `enlace`, which is declared after it and holds a
    // reference to it.
    const std::unique_ptr<PortaSerial> porta = dispositivos_.portaUsb();
    EnlaceUsb enlace(*porta, dispositivos_.nomePortaUsb(), texto, dispositivos_.temposUsb);
    QString ultimoStatus;
    bool executado = false;
    interface_.executarUsb(enlace, arquivoSaida, [&](const std::function<void(const QString&)>& barra) {
        // Each window tick runs one step. The last status text is kept so that a window closed
        // before the operation ran reports that text rather than the link's state.
        executado = passoUsb(enlace, operacao, texto, [&](const QString& t) {
            ultimoStatus = t;
            barra(t);
        });
        return executado;
    });
    relatar(executado ? enlace.estadoOperacao() : ultimoStatus);
}

int ShellDalvex::enderecoParalelo(const LinhaDeComando& linha) const {
    switch (linha.enlace()) {
    // Only Paralela888 and Paralela632 have fixed addresses. The invalid link, the other case
    // reaching the parallel path, uses the configured port.
    case Enlace::Paralela888: return 888;
    case Enlace::Paralela632: return 632;
    default: return configuracao_.portaParalela;
    }
}

void ShellDalvex::executarNoParalelo(const LinhaDeComando& linha, bool coletar) {
    const std::unique_ptr<BibliotecaCartuchoParalelo> biblioteca = dispositivos_.bibliotecaParalela();
    EnlaceParalelo enlace(*biblioteca, enderecoParalelo(linha),
                          [this](const QString& chave) { return idioma_.ReturnString(chave); });
    if (!coletar) {
        // An erase needs no conversion settings, so it reports and returns at once.
        enlace.apagar();
        relatar(enlace.estadoOperacao());
        return;
    }
    ConfiguracaoConversao conversao = configuracaoColetaSerial(pastas_, configuracao_, idioma_.espanhol());
    const QDir troca(pastas_.pastaTroca());
    // This starts from the serial settings but always sends the output and layout to the exchange
    // folder, naming the output "RegistrosDX.txt" with a capital R.
    conversao.arquivoSaida = troca.filePath(QStringLiteral("RegistrosDX.txt"));
    conversao.arquivoLayout = troca.filePath(QStringLiteral("LayOut Dalvex.ldx"));
    if (!pastas_.privilegiado) {
        // Without privilege, dumps go to MDalvex/BRX, which is created if absent. With privilege
        // the dump folder stays the program folder.
        conversao.pastaDump = QDir(pastas_.pastaMDalvex).filePath(QStringLiteral("BRX"));
        QDir().mkpath(conversao.pastaDump);
    }
    ConversorRegistros conversor(conversao, mostrar_);
    enlace.coletar(conversor);
    relatar(enlace.estadoOperacao());
}

void ShellDalvex::removerCartucho() {
    bool removido = false;
    const int status = dispositivos_.remocao()->RemoverCartuchoKovra(removido);
    // A nonzero status is an error and shows its code, for example 5 gives "<text> (5)". Status 0
    // with nothing removed reports that no USB chip was found.
    if (status != 0) {
        const QString erro = idioma_.ReturnString(QStringLiteral("ERRO_REMOVER_CARTUCHO"));
        relatar(erro + QStringLiteral(" (%1)").arg(status), TipoAviso::Erro);
        return;
    }
    relatar(removido ? estadoOk : idioma_.ReturnString(QStringLiteral("ERRO_NO_CHIP_USB_FOUND")));
}

} // namespace cronvel::coletor
