/*
 * Gives typed access to the program's INI settings. Each getter reads one key of one section
 * through ArquivoIni with a fixed default, and each setter writes the key back, which saves the
 * file at once. Dates are kept as text in day/month/year order, and the default paths are built
 * under the program folder. The remembered period falls back to the last 30 days up to the date
 * given at construction.
 */
#include "configuracao.h"

#include <QDir>

namespace cronvel {

namespace {
// Section names; ArquivoIni ignores case in names, so spellings such as "tipozb" and "TIPOCOMdx"
// find the entry whatever case the file uses.
const QString CONFIG = QStringLiteral("CONFIG");
const QString BASE = QStringLiteral("BASE");
const QString DATAS = QStringLiteral("DATAS");
const QString KOVRANUVO = QStringLiteral("KOVRANUVO");
const QString BACKUP = QStringLiteral("BACKUP");
const QString CORDENADAS = QStringLiteral("CORDENADAS");
// Day, month and four-digit year separated by slashes; text in any other layout parses as an
// invalid date.
const QString formatoData = QStringLiteral("dd/MM/yyyy");
} // namespace

// The INI file is read once, when m_ini is built; later changes on disk are seen only after
// ArquivoIni::recarregar, which nothing here calls.
Configuracao::Configuracao(const QString& caminhoIni, QString pastaPrograma, QDate hoje)
    : m_ini(caminhoIni), m_pastaPrograma(std::move(pastaPrograma)), m_hoje(hoje) {}

QString Configuracao::formatarData(const QDate& data) { return data.toString(formatoData); }

bool Configuracao::instalador() const { return m_ini.lerFlag(CONFIG, QStringLiteral("INSTALADOR"), true); }
void Configuracao::definirInstalador(bool executar) {
    m_ini.escreverFlag(CONFIG, QStringLiteral("INSTALADOR"), executar);
}
bool Configuracao::limitaCasas() const { return m_ini.lerFlag(CONFIG, QStringLiteral("LIMITACASAS"), true); }
int Configuracao::tipoImporta() const { return m_ini.lerInteiro(CONFIG, QStringLiteral("TIPOIMPORTA"), 0); }
int Configuracao::tipoZb() const { return m_ini.lerInteiro(CONFIG, QStringLiteral("tipozb"), 2); }
QString Configuracao::numRdx() const { return m_ini.lerTexto(CONFIG, QStringLiteral("NUMRDX"), QStringLiteral("1")); }
int Configuracao::numComDx() const { return m_ini.lerInteiro(CONFIG, QStringLiteral("numcomdx"), 0); }
int Configuracao::tipoComDx() const { return m_ini.lerInteiro(CONFIG, QStringLiteral("TIPOCOMdx"), 2); }

QString Configuracao::unidade() const { return m_ini.lerTexto(BASE, QStringLiteral("UNIDADE"), QStringLiteral("C")); }
QString Configuracao::imagens() const {
    return m_ini.lerTexto(BASE, QStringLiteral("IMAGENS"), QDir(m_pastaPrograma).filePath(QStringLiteral("FOTOS")));
}
QString Configuracao::driveImagens() const {
    return m_ini.lerTexto(BASE, QStringLiteral("DRIVEIMAGENS"), QStringLiteral("C"));
}
// Each of the three writes rewrites the whole file on its own.
void Configuracao::gravarBase(const QString& unidade, const QString& driveImagens, const QString& imagens) {
    m_ini.escreverTexto(BASE, QStringLiteral("UNIDADE"), unidade);
    m_ini.escreverTexto(BASE, QStringLiteral("DRIVEIMAGENS"), driveImagens);
    m_ini.escreverTexto(BASE, QStringLiteral("IMAGENS"), imagens);
}

bool Configuracao::usarProgKovra() const {
    return m_ini.lerFlag(QStringLiteral("SERIAL"), QStringLiteral("USARPROGKOVRA"), true);
}
bool Configuracao::driverInstalado() const {
    return m_ini.lerFlag(QStringLiteral("DRIVER"), QStringLiteral("INSTALL"), false);
}

Periodo Configuracao::periodoLembrado() const {
    // A missing or unparsable date falls back to its own default, with the start and the end
    // checked independently.
    auto ler = [this](const QString& chave, const QDate& padrao) {
        const QDate data = QDate::fromString(m_ini.lerTexto(DATAS, chave), formatoData);
        return data.isValid() ? data : padrao;
    };
    // By default the start is 30 days before the construction date and the end is that date.
    return {ler(QStringLiteral("DATAINICIO"), m_hoje.addDays(-30)), ler(QStringLiteral("DATAFIM"), m_hoje)};
}

void Configuracao::gravarPeriodoLembrado(const Periodo& periodo) {
    m_ini.escreverTexto(DATAS, QStringLiteral("DATAINICIO"), formatarData(periodo.inicio));
    m_ini.escreverTexto(DATAS, QStringLiteral("DATAFIM"), formatarData(periodo.fim));
}

PosicoesDx Configuracao::posicoesDx() const {
    // Positions and sizes are kept as text; each default is given as a decimal string.
    auto ler = [this](const char* chave, const char* padrao) {
        return m_ini.lerTexto(QStringLiteral("CONFIGDX"), QString::fromLatin1(chave), QString::fromLatin1(padrao));
    };
    // Default start and length of each field: DIA 1/2, MES 4/2, ANO 7/4, HOR 12/2, MIN 15/2, MAT
    // 27/5.
    return {ler("POSMAT", "27"), ler("TAMMAT", "5"),  ler("POSDIA", "1"),  ler("TAMDIA", "2"),
            ler("POSMES", "4"),  ler("TAMMES", "2"),  ler("POSANO", "7"),  ler("TAMANO", "4"),
            ler("POSHOR", "12"), ler("TAMHOR", "2"),  ler("POSMIN", "15"), ler("TAMMIN", "2")};
}

ConfigRelogioCartao Configuracao::relogioCartao() const {
    ConfigRelogioCartao c;
    // PORTA holds the index of "COM n", or the device the operator typed.
    const QString porta = QStringLiteral("PORTA");
    // PORTA is read twice with different defaults: a numeric value gives the same number both
    // times, while a non-numeric value or a missing key gives 0 and -1. So "3" gives porta 3 and
    // no device, "/dev/ttyUSB0" gives porta 0 with that device, and a missing key gives porta 0
    // with an empty device.
    c.porta = m_ini.lerInteiro(KOVRANUVO, porta, 0);
    const bool numero = m_ini.lerInteiro(KOVRANUVO, porta, -1) == c.porta;
    if (!numero)
        c.dispositivo = m_ini.lerTexto(KOVRANUVO, porta).trimmed();
    c.mensagem = m_ini.lerTexto(KOVRANUVO, QStringLiteral("EMsg"), QStringLiteral("*    CRONVEL   *"));
    c.senha = m_ini.lerTexto(KOVRANUVO, QStringLiteral("ESenha"));
    // The summer-time limits stay as text and are not parsed here.
    c.veraoDe = m_ini.lerTexto(KOVRANUVO, QStringLiteral("eDe"), QStringLiteral("01/01/1980"));
    c.veraoAte = m_ini.lerTexto(KOVRANUVO, QStringLiteral("eAte"), QStringLiteral("01/01/1980"));
    c.teclado = m_ini.lerFlag(KOVRANUVO, QStringLiteral("chtec"), true);
    c.usaSenha = m_ini.lerFlag(KOVRANUVO, QStringLiteral("chSenha"), false);
    c.controlaVerao = m_ini.lerFlag(KOVRANUVO, QStringLiteral("chVerao"), false);
    return c;
}

void Configuracao::gravarRelogioCartao(const ConfigRelogioCartao& c) {
    // With no device the index is written, so a later read gives the same porta; a device name
    // that is not an integer reads back as a device.
    if (c.dispositivo.isEmpty())
        m_ini.escreverInteiro(KOVRANUVO, QStringLiteral("PORTA"), c.porta);
    else
        m_ini.escreverTexto(KOVRANUVO, QStringLiteral("PORTA"), c.dispositivo);
    m_ini.escreverTexto(KOVRANUVO, QStringLiteral("EMsg"), c.mensagem);
    m_ini.escreverTexto(KOVRANUVO, QStringLiteral("ESenha"), c.senha);
    m_ini.escreverTexto(KOVRANUVO, QStringLiteral("eDe"), c.veraoDe);
    m_ini.escreverTexto(KOVRANUVO, QStringLiteral("eAte"), c.veraoAte);
    m_ini.escreverFlag(KOVRANUVO, QStringLiteral("chtec"), c.teclado);
    m_ini.escreverFlag(KOVRANUVO, QStringLiteral("chSenha"), c.usaSenha);
    m_ini.escreverFlag(KOVRANUVO, QStringLiteral("chVerao"), c.controlaVerao);
}

bool Configuracao::backupAtivo() const { return m_ini.lerFlag(BACKUP, QStringLiteral("ATIVO"), true); }
QString Configuracao::backupDrive() const { return m_ini.lerTexto(BACKUP, QStringLiteral("DRIVE"), QStringLiteral("C")); }
QString Configuracao::backupCaminho() const {
    return m_ini.lerTexto(BACKUP, QStringLiteral("CAMINHO"), QDir(m_pastaPrograma).filePath(QStringLiteral("BACKUP")));
}

QString Configuracao::mensagemRelatorio() const {
    return m_ini.lerTexto(QStringLiteral("MENSAGEM"), QStringLiteral("RELATORIO"),
                          QStringLiteral("Reconheço para os devidos fins, como verdadeiros os meus horários de "
                                         "entrada e saída do serviço bem como os intervalos intrajornada"));
}
bool Configuracao::info1() const { return m_ini.lerFlag(QStringLiteral("MENSAGENS"), QStringLiteral("INFO1"), false); }

// Coordinates are free keys of the CORDENADAS section, read and written as text, with the default
// supplied by the caller.
QString Configuracao::coordenada(const QString& chave, const QString& padrao) const {
    return m_ini.lerTexto(CORDENADAS, chave, padrao);
}
void Configuracao::gravarCoordenada(const QString& chave, const QString& valor) {
    m_ini.escreverTexto(CORDENADAS, chave, valor);
}

} // namespace cronvel
