/*
 * Runs the Dalvex and Zumbel cartridge collectors as outside programs and takes in what they
 * leave. Free functions build the Dalvex argument list and a /bin/sh command file. They find a
 * collector in the program folder, then beside the running executable (a static folder set by
 * definirPastaExecutavel), then on PATH, and copy its language and layout files into the program
 * folder. ColetaDalvex and ColetaZumbel start the collector through Lancador, report progress in a
 * ListaColeta that notifies its listener, and import the collected file through ImportadorPontos.
 * ColetaDalvex reads and writes its link settings in the session's ini at once, with no separate
 * save step.
 */
#include "coleta.h"
#include "core/arquivos.h"
#include "core/instalacao.h"

#include <QDir>
#include <QStandardPaths>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace cronvel::clocks {

namespace {

const QString CONFIG = QStringLiteral("config");

// Gives the collector's first argument for an action. The return after the switch covers a value
// outside the three enumerators.
QString argumentoAcao(AcaoDalvex acao) {
    switch (acao) {
    case AcaoDalvex::Coletar:
        return QStringLiteral("1");
    case AcaoDalvex::Apagar:
        return QStringLiteral("2");
    case AcaoDalvex::Desconectar:
        return QStringLiteral("3");
    }
    return QStringLiteral("1");
}

QString textoPreparacao(AcaoDalvex acao) {
    return acao == AcaoDalvex::Desconectar ? QStringLiteral("  Preparando para desconectar")
                                           : QStringLiteral("  Preparando para coletar dados");
}

} // namespace

// Only indices 0 to 4 map to their own port: 2 gives "COM3", while -1 or 7 give "COM1".
QString nomePortaSerial(int indice) {
    return QStringLiteral("COM%1").arg(indice >= 0 && indice <= 4 ? indice + 1 : 1);
}

// Desconectar ignores the link and always gives "3 3". The link argument is the enum value plus
// one, so Usb (2) gives "3". Only Serial appends four more arguments, the first of which is "0"
// for a collection and "none" otherwise. For example, Coletar, Serial, "12", "COM2" gives 1 4 0 0
// 12 COM2.
QStringList argumentosDalvex(AcaoDalvex acao, LigacaoDalvex ligacao, const QString& numeroRelogio,
                             const QString& porta) {
    if (acao == AcaoDalvex::Desconectar)
        return {QStringLiteral("3"), QStringLiteral("3")};
    QStringList argumentos{argumentoAcao(acao), QString::number(int(ligacao) + 1)};
    if (ligacao == LigacaoDalvex::Serial)
        argumentos << (acao == AcaoDalvex::Coletar ? QStringLiteral("0") : QStringLiteral("none"))
                   << QStringLiteral("0") << numeroRelogio << porta;
    return argumentos;
}

// Joins the arguments with single spaces and no quoting, behind the fixed "@mdalvex.exe " prefix.
QString linhaColetorDalvex(AcaoDalvex acao, LigacaoDalvex ligacao, const QString& numeroRelogio,
                           const QString& porta) {
    const QStringList argumentos = argumentosDalvex(acao, ligacao, numeroRelogio, porta);
    return QStringLiteral("@mdalvex.exe ") + argumentos.join(u' ');
}

// Wraps the text in single quotes and turns each embedded quote into '\'' (close, escaped quote,
// reopen). For example, it's becomes 'it'\''s', so the shell always sees one word.
QString aspasShell(const QString& texto) {
    QString saida = texto;
    saida.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + saida + QLatin1Char('\'');
}

// "|| exit 1" stops the script before the collector runs when the folder cannot be entered. Each
// argument is quoted separately, so an empty clock number or port still reaches the collector as
// its own argument.
QString roteiroDalvex(AcaoDalvex acao, LigacaoDalvex ligacao, const QString& numeroRelogio,
                      const QString& porta, const QString& pastaPrograma, const QString& coletor) {
    QStringList linhas{QStringLiteral("#!/bin/sh"),
                       QStringLiteral("clear 2>/dev/null"),
                       QStringLiteral("echo"),
                       QStringLiteral("echo ") + aspasShell(textoPreparacao(acao)),
                       QStringLiteral("echo"),
                       QStringLiteral("echo"),
                       QStringLiteral("echo"),
                       QStringLiteral("cd ") + aspasShell(pastaPrograma) + QStringLiteral(" || exit 1")};
    QStringList comando{aspasShell(coletor)};
    for (const QString& argumento : argumentosDalvex(acao, ligacao, numeroRelogio, porta))
        comando << aspasShell(argumento);
    linhas << comando.join(u' ');
    return linhas.join(u'\n') + u'\n';
}

// Compares each file name in the folder with and without ".exe", ignoring case, and returns the
// first match in listing order. A missing folder or no match gives an empty string.
QString localizarColetor(const QString& pasta, const QString& nome) {
    const QDir dir(pasta);
    const QString comExe = nome + QStringLiteral(".exe");
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
        if (info.fileName().compare(nome, Qt::CaseInsensitive) == 0 ||
            info.fileName().compare(comExe, Qt::CaseInsensitive) == 0)
            return info.absoluteFilePath();
    }
    return {};
}

// Folders are compared by absolute path, so one listed twice is searched and recorded once. PATH
// is tried and recorded only when no folder held the collector, and caminho can still come back
// empty.
BuscaColetor procurarColetor(const QString& nome, const QStringList& pastas) {
    BuscaColetor busca;
    for (const QString& pasta : pastas) {
        const QString absoluta = QDir(pasta).absolutePath();
        if (busca.lugares.contains(absoluta))
            continue;
        busca.lugares << absoluta;
        busca.caminho = localizarColetor(absoluta, nome);
        if (!busca.caminho.isEmpty())
            return busca;
    }
    busca.lugares << QStringLiteral("PATH");
    busca.caminho = QStandardPaths::findExecutable(nome);
    return busca;
}

namespace {
// A function-local static shared by every search in the process; it stays empty until
// definirPastaExecutavel is called.
QString& pastaExecutavel() {
    static QString pasta;
    return pasta;
}
} // namespace

void definirPastaExecutavel(const QString& pasta) {
    pastaExecutavel() = pasta;
}

// The executable folder joins the search only when it has been set. The files are prepared
// whenever a collector is found; for one inside the program folder itself, prepararArquivosColetor
// returns at once.
BuscaColetor procurarColetorDoPrograma(const QString& pastaPrograma, const QString& nome) {
    QStringList pastas{pastaPrograma};
    if (!pastaExecutavel().isEmpty())
        pastas << pastaExecutavel();
    const BuscaColetor busca = procurarColetor(nome, pastas);
    if (!busca.caminho.isEmpty())
        prepararArquivosColetor(busca.caminho, pastaPrograma);
    return busca;
}

// The source folder comes from the collector's own folder through the installation layout, so the
// files sit apart from an installed collector.
void prepararArquivosColetor(const QString& coletor, const QString& pastaPrograma) {
    // Installed, the collector's files lie apart from it (<prefixo>/share/cronvel).
    const QDir origem(instalacao::pastaArquivosDoPrograma(QFileInfo(coletor).absolutePath()));
    const QDir destino(pastaPrograma);
    // When source and destination are the same folder there is nothing to copy.
    if (origem == destino)
        return;
    const QStringList filtros{QStringLiteral("*.klg"), QStringLiteral("*.ldx"), QStringLiteral("*.lzb")};
    for (const QFileInfo& arquivo : origem.entryInfoList(filtros, QDir::Files)) {
        // A file already there under another letter case is the collector's own: it stays.
        const QString alvo = destino.filePath(arquivo.fileName());
        // The copy happens only when the case-insensitive lookup resolves to the exact-case target
        // and no file is there, so an existing file is never overwritten.
        if (intake::arquivoSemCaixa(pastaPrograma, arquivo.fileName()) == alvo && !QFileInfo::exists(alvo))
            QFile::copy(arquivo.absoluteFilePath(), alvo);
    }
}

// Places are shown with native separators and the collector name upper-cased. The flag only picks
// "coletar" or "apagar" in the text.
QString mensagemColetorAusente(const QString& nome, bool coletar, const BuscaColetor& busca) {
    QStringList lugares = busca.lugares;
    for (QString& lugar : lugares)
        lugar = QDir::toNativeSeparators(lugar);
    return QStringLiteral("Instale o %1 antes de %2 os dados! Procurado em: %3.")
        .arg(nome.toUpper(), coletar ? QStringLiteral("coletar") : QStringLiteral("apagar"),
             lugares.join(QStringLiteral(", ")));
}

// Each position shows i mod 10, so a length of 12 gives "123456789012".
QString reguaPosicoes(int tamanho) {
    QString regua;
    for (int i = 1; i <= tamanho; ++i)
        regua += QChar(u'0' + i % 10);
    return regua;
}

// Picks REGISTROSDX or REGISTROSZB by origin in the program folder and hands back the importer's
// result unchanged.
Resultado<intake::ContagemImportacao> importarColetado(Sessao& sessao, Dialogo& dialogo,
                                                       intake::OrigemColeta origem) {
    const QString arquivo = origem == intake::OrigemColeta::Dalvex
                                ? intake::arquivoDalvex(sessao.pastaPrograma())
                                : intake::arquivoZumbel(sessao.pastaPrograma());
    intake::ImportadorPontos importador(sessao, dialogo);
    return importador.ImportaRegistros(arquivo, origem);
}

// The listener runs after every line is added, so the window sees each line as soon as it exists.
void ListaColeta::acrescentar(const QString& linha) {
    m_linhas << linha;
    if (m_ouvinte)
        m_ouvinte();
}

void ListaColeta::acaoExecutada() {
    acrescentar(QStringLiteral("Ação executada"));
    acrescentar(QString());
    acrescentar(QString());
}

// The wait is injected so a caller can replace the event-processing pause.
ColetaDalvex::ColetaDalvex(Sessao& sessao, Dialogo& dialogo, Lancador& lancador, Espera esperar)
    : m_sessao(sessao), m_dialogo(dialogo), m_lancador(lancador), m_esperar(std::move(esperar)) {}

// The leftover file is imported before the driver question, so records from an earlier run are
// taken in even when the installation is declined.
void ColetaDalvex::abrir() {
    importarColetado(m_sessao, m_dialogo, intake::OrigemColeta::Dalvex);
    if (!m_sessao.configuracao().driverInstalado())
        instalarDrivers();
}

// A stored link type outside 0 to 3 falls back to Usb, as the port index falls back to 0 and any
// nonzero import type to 1.
LigacaoDalvex ColetaDalvex::ligacao() const {
    const int tipo = m_sessao.configuracao().tipoComDx();
    return tipo >= 0 && tipo <= 3 ? LigacaoDalvex(tipo) : LigacaoDalvex::Usb;
}

QString ColetaDalvex::numeroRelogio() const {
    return m_sessao.configuracao().numRdx();
}

int ColetaDalvex::porta() const {
    const int indice = m_sessao.configuracao().numComDx();
    return indice >= 0 && indice <= 4 ? indice : 0;
}

int ColetaDalvex::tipoCodigo() const {
    return m_sessao.configuracao().tipoImporta() == 0 ? 0 : 1;
}

void ColetaDalvex::definirLigacao(LigacaoDalvex ligacao) {
    m_sessao.configuracao().ini().escreverInteiro(CONFIG, QStringLiteral("TIPOCOMdx"), int(ligacao));
}

void ColetaDalvex::definirNumeroRelogio(const QString& numero) {
    m_sessao.configuracao().ini().escreverTexto(CONFIG, QStringLiteral("NUMRDX"), numero);
}

void ColetaDalvex::definirPorta(int indice) {
    m_sessao.configuracao().ini().escreverInteiro(CONFIG, QStringLiteral("numcomdx"), indice);
}

void ColetaDalvex::definirTipoCodigo(int tipo) {
    m_sessao.configuracao().ini().escreverInteiro(QStringLiteral("CONFIG"), QStringLiteral("TIPOIMPORTA"),
                                                  tipo);
}

// Looks in the current folder, not the program folder, and resolves the name without regard to
// case.
QString ColetaDalvex::documentoAjuda() {
    const QString caminho = intake::arquivoSemCaixa(QDir::currentPath(), QStringLiteral("CONFIGDX.DOC"));
    return QFileInfo::exists(caminho) ? caminho : QString();
}

QString ColetaDalvex::caminhoRoteiro() const {
    return QDir(m_sessao.pastaPrograma()).filePath(QStringLiteral("exec.sh"));
}

// When no collector is found, the script still names "mdalvex" in the program folder. QSaveFile
// replaces exec.sh only on a complete commit; otherwise the error reports the file's own error
// text.
bool ColetaDalvex::gravarRoteiro(AcaoDalvex acao) {
    const QString pasta = m_sessao.pastaPrograma();
    QString coletor = procurarColetorDoPrograma(pasta, QStringLiteral("mdalvex")).caminho;
    if (coletor.isEmpty())
        coletor = QDir(pasta).filePath(QStringLiteral("mdalvex"));
    QSaveFile arquivo(caminhoRoteiro());
    if (arquivo.open(QIODevice::WriteOnly)) {
        arquivo.write(
            roteiroDalvex(acao, ligacao(), numeroRelogio(), nomePortaSerial(porta()), pasta, coletor)
                .toUtf8());
        if (arquivo.commit())
            return true;
    }
    m_dialogo.erro(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                       .arg(QDir::toNativeSeparators(caminhoRoteiro()), erroDoArquivo(arquivo)));
    return false;
}

// The variable is set in this process's environment just before the launch, so the started shell
// and collector run with it.
bool ColetaDalvex::executarRoteiro() {
    // The collector takes this program folder as its own, wherever it was found.
    qputenv("CRONVEL_HOME", m_sessao.pastaPrograma().toLocal8Bit());
    if (m_lancador.iniciar(QStringLiteral("/bin/sh"), {caminhoRoteiro()}, m_sessao.pastaPrograma()))
        return true;
    m_dialogo.erro(QStringLiteral("Não foi possível executar o coletor."));
    return false;
}

// The script is written before the collector is looked for, and a leftover collected file is
// imported before the collector can write a new one. After the run and the pause, erasing needs
// two things: the launcher must have stopped, and a later import must have found a file. Only then
// is the cartridge's only copy of the punches removed.
void ColetaDalvex::coletar() {
    if (!gravarRoteiro(AcaoDalvex::Coletar))
        return;
    if (const BuscaColetor busca =
            procurarColetorDoPrograma(m_sessao.pastaPrograma(), QStringLiteral("mdalvex"));
        busca.caminho.isEmpty()) {
        m_dialogo.erro(mensagemColetorAusente(QStringLiteral("mdalvex"), true, busca));
        return;
    }
    importarColetado(m_sessao, m_dialogo, intake::OrigemColeta::Dalvex);
    m_lista.acrescentar(QStringLiteral("Coletando dados..."));
    if (!executarRoteiro())
        return;
    m_lista.acaoExecutada();
    m_esperar(pausaAposColetor);
    if (!m_dialogo.pergunta(QStringLiteral("Deseja apagar os registros?")))
        return;
    // The cartridge is erased only once what the collector read is safely in PONTOS and REGANT.
    if (m_lancador.emExecucao()) {
        m_dialogo.avisa(
            QStringLiteral("A coleta ainda não terminou. Os registros do cartucho não foram apagados."));
        return;
    }
    const auto importado = importarColetado(m_sessao, m_dialogo, intake::OrigemColeta::Dalvex);
    if (!importado || !importado->arquivoEncontrado) {
        m_dialogo.avisa(QStringLiteral("Nenhum arquivo coletado foi importado. "
                                       "Os registros do cartucho não foram apagados."));
        return;
    }
    apagar();
}

// Unlike coletar, this imports nothing and asks nothing. The collector is checked before the
// script is written, so a missing collector leaves the old exec.sh in place.
void ColetaDalvex::apagar() {
    if (const BuscaColetor busca =
            procurarColetorDoPrograma(m_sessao.pastaPrograma(), QStringLiteral("mdalvex"));
        busca.caminho.isEmpty()) {
        m_dialogo.erro(mensagemColetorAusente(QStringLiteral("mdalvex"), false, busca));
        return;
    }
    m_lista.acrescentar(QStringLiteral("Apagando dados"));
    if (!gravarRoteiro(AcaoDalvex::Apagar) || !executarRoteiro())
        return;
    m_lista.acaoExecutada();
}

// A missing collector is reported with the "coletar" wording, since the flag is true here.
void ColetaDalvex::desconectar() {
    if (!gravarRoteiro(AcaoDalvex::Desconectar))
        return;
    if (const BuscaColetor busca =
            procurarColetorDoPrograma(m_sessao.pastaPrograma(), QStringLiteral("mdalvex"));
        busca.caminho.isEmpty()) {
        m_dialogo.erro(mensagemColetorAusente(QStringLiteral("mdalvex"), true, busca));
        return;
    }
    if (!executarRoteiro())
        return;
    m_lista.acaoExecutada();
    m_esperar(pausaAposColetor);
}

// The installer is looked up case-insensitively in the program folder and started there with no
// arguments.
bool ColetaDalvex::executarInstalador(const QString& nome) {
    const QString pasta = m_sessao.pastaPrograma();
    const QString caminho = intake::arquivoSemCaixa(pasta, nome);
    if (!QFileInfo::exists(caminho)) {
        m_dialogo.erro(QStringLiteral("Não foi encontrado o arquivo \"%1\" para a instalação dos drivers. "
                                      "Contate o revendedor")
                           .arg(QDir::toNativeSeparators(caminho)));
        return false;
    }
    if (m_lancador.iniciar(caminho, {}, pasta))
        return true;
    m_dialogo.erro(
        QStringLiteral("Não foi possível executar \"%1\".").arg(QDir::toNativeSeparators(caminho)));
    return false;
}

// The USB installer is tried whatever happened to the parallel-port one, and the pause follows
// only a successful start of the first. The DRIVER/INSTALL flag is set once the USB installer has
// started, not when it finishes.
void ColetaDalvex::instalarDrivers() {
    if (!m_dialogo.pergunta(
            QStringLiteral("Antes de comunicar, é necessário instalar os drivers. Deseja instalar agora?")))
        return;
    if (executarInstalador(QStringLiteral("KDVR_ParallelPort_4.01.exe")))
        m_esperar(pausaAposColetor);
    if (executarInstalador(QStringLiteral("KovraUSB1.0.exe")))
        m_sessao.configuracao().ini().escreverFlag(QStringLiteral("DRIVER"), QStringLiteral("INSTALL"),
                                                   true);
}

// A fresh collected file replaces the sample each time. Without one, an older regbkp.TXT is read
// instead. Only the first line is returned, with trailing CR and LF removed and read as Latin-1.
QString ColetaDalvex::prepararPosicoes() {
    const QDir pasta(m_sessao.pastaPrograma());
    const QString coletado = intake::arquivoDalvex(m_sessao.pastaPrograma());
    const QString amostra = pasta.filePath(QStringLiteral("regbkp.TXT"));
    if (QFileInfo::exists(coletado)) {
        QFile::remove(amostra);
        QFile::copy(coletado, amostra);
    }
    QFile arquivo(amostra);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    QByteArray linha = arquivo.readLine();
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    return QString::fromLatin1(linha);
}

PosicoesDx ColetaDalvex::posicoes() const {
    return m_sessao.configuracao().posicoesDx();
}

// Each key is paired with the address of its field, and all twelve are written in table order as
// text.
void ColetaDalvex::gravarPosicoes(const PosicoesDx& p) {
    ArquivoIni& ini = m_sessao.configuracao().ini();
    const QString secao = QStringLiteral("CONFIGDX");
    const std::pair<const char*, const QString*> valores[] = {
        {"POSDIA", &p.posDia}, {"TAMDIA", &p.tamDia}, {"POSMES", &p.posMes}, {"TAMMES", &p.tamMes},
        {"POSANO", &p.posAno}, {"TAMANO", &p.tamAno}, {"POSHOR", &p.posHor}, {"TAMHOR", &p.tamHor},
        {"POSMIN", &p.posMin}, {"TAMMIN", &p.tamMin}, {"POSMAT", &p.posMat}, {"TAMMAT", &p.tamMat},
    };
    for (const auto& [chave, valor] : valores)
        ini.escreverTexto(secao, QString::fromLatin1(chave), *valor);
}

ColetaZumbel::ColetaZumbel(Sessao& sessao, Dialogo& dialogo, Lancador& lancador)
    : m_sessao(sessao), m_dialogo(dialogo), m_lancador(lancador) {}

// The importar flag both chooses whether a leftover file is imported before the launch and picks
// the wording of the missing-collector message. Nothing is added to the list when no collector is
// found.
void ColetaZumbel::executar(const QString& texto, const QStringList& argumentos, bool importar) {
    const BuscaColetor busca = procurarColetorDoPrograma(m_sessao.pastaPrograma(), QStringLiteral("mzumbel"));
    const QString coletor = busca.caminho;
    if (coletor.isEmpty()) {
        m_dialogo.erro(mensagemColetorAusente(QStringLiteral("mzumbel"), importar, busca));
        return;
    }
    qputenv("CRONVEL_HOME", m_sessao.pastaPrograma().toLocal8Bit());
    if (importar)
        importarColetado(m_sessao, m_dialogo, intake::OrigemColeta::Zumbel);
    m_lista.acrescentar(texto);
    if (!m_lancador.iniciar(coletor, argumentos, m_sessao.pastaPrograma())) {
        m_dialogo.erro(QStringLiteral("Não foi possível executar o coletor."));
        return;
    }
    m_lista.acaoExecutada();
}

// The collector gets "1 1" for a collection and "2 1" for an erase; only a collection imports
// first.
void ColetaZumbel::coletar() {
    executar(QStringLiteral("Coletando dados em LPT1"), {QStringLiteral("1"), QStringLiteral("1")}, true);
}

void ColetaZumbel::apagar() {
    executar(QStringLiteral("Apagando dados em LPT1"), {QStringLiteral("2"), QStringLiteral("1")}, false);
}

} // namespace cronvel::clocks
