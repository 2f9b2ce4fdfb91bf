#pragma once

#include "arquivoini.h"

#include <QDate>
#include <QString>

namespace cronvel {

/// A report period: start and end dates, both included.
struct Periodo {
    QDate inicio;
    QDate fim;
};

/// Field positions of the Dalvex collected file ([CONFIGDX]), each a text holding a number.
struct PosicoesDx {
    QString posMat, tamMat, posDia, tamDia, posMes, tamMes, posAno, tamAno, posHor, tamHor, posMin, tamMin;
};

/// Card-clock settings ([KOVRANUVO]).
struct ConfigRelogioCartao {
    int porta = 0;       ///< 0 for "COM 1" .. 7
    QString dispositivo; ///< a device path typed instead of a numbered port; kept in PORTA in its place
    QString mensagem;
    QString senha;
    QString veraoDe;
    QString veraoAte;
    bool teclado = true;
    bool usaSenha = false;
    bool controlaVerao = false;
};

/// CRONVEL.INI: every key the program uses, with its default. The file stays open for the whole run
/// and each write goes to disk at once.
class Configuracao {
public:
    /// `pastaPrograma` gives the defaults that depend on it; `hoje` the default period.
    Configuracao(const QString& caminhoIni, QString pastaPrograma, QDate hoje = QDate::currentDate());

    ArquivoIni& ini() { return m_ini; }
    const ArquivoIni& ini() const { return m_ini; }

    bool instalador() const;
    void definirInstalador(bool executar);
    bool limitaCasas() const;
    int tipoImporta() const;
    int tipoZb() const;
    QString numRdx() const;
    int numComDx() const;
    int tipoComDx() const;

    QString unidade() const;
    QString imagens() const;
    QString driveImagens() const;
    void gravarBase(const QString& unidade, const QString& driveImagens, const QString& imagens);

    bool usarProgKovra() const;
    bool driverInstalado() const;

    /// The remembered report period ([DATAS]); a missing or unreadable date takes its default.
    Periodo periodoLembrado() const;
    /// Writes both dates back as "DD/MM/YYYY".
    void gravarPeriodoLembrado(const Periodo& periodo);

    PosicoesDx posicoesDx() const;
    ConfigRelogioCartao relogioCartao() const;
    void gravarRelogioCartao(const ConfigRelogioCartao& config);

    bool backupAtivo() const;
    QString backupDrive() const;
    /// Backup folder; the default is the program folder's BACKUP in both the settings window and the
    /// automatic backup, which on this platform are the same place.
    QString backupCaminho() const;

    QString mensagemRelatorio() const;
    bool info1() const;
    /// A coordinate of the employee import file ([CORDENADAS]), `padrao` when the key is absent.
    QString coordenada(const QString& chave, const QString& padrao = QStringLiteral("1")) const;
    void gravarCoordenada(const QString& chave, const QString& valor);

    static QString formatarData(const QDate& data);

private:
    ArquivoIni m_ini;
    QString m_pastaPrograma;
    QDate m_hoje;
};

} // namespace cronvel
