#pragma once

#include "core/dialogo.h"

#include <QDateTime>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;

namespace cronvel {

class Configuracao;
class Sessao;

/// "Backup automático": counts down 10 seconds, then backs up the company folder to the automatic
/// archive and closes; "&Cancelar Backup" or Esc closes at once without a backup.
class TfmBackupAutomatico : public QDialog {
    Q_OBJECT
public:
    TfmBackupAutomatico(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);

    QLabel* rotuloContagem() const { return m_contagem; }
    int restantes() const { return m_restantes; }
    /// The moment that names the archive (its day, and its time when the day's name is taken); the
    /// moment the backup starts unless a test sets one.
    void definirAgora(const QDateTime& agora) { m_agora = agora; }

public slots:
    /// One second of the countdown; at 0 the backup starts.
    void tique();
    /// "&Iniciar backup agora", or the end of the countdown.
    void iniciar();

private:
    Sessao& m_sessao;
    Dialogo& m_dialogo;
    QLabel* m_contagem;
    QTimer* m_relogio;
    int m_restantes = 10;
    bool m_iniciado = false;
    QDateTime m_agora;
};

/// "Configurações do Backup Automático": ATIVO, DRIVE and CAMINHO of [BACKUP]; "&OK" writes them.
class TfmConfigBackup : public QDialog {
    Q_OBJECT
public:
    TfmConfigBackup(Configuracao& config, Dialogo& dialogo, QWidget* parent = nullptr);

    QCheckBox* caixaAtivo() const { return m_ativo; }
    QComboBox* seletorDrive() const { return m_drive; }
    QLineEdit* campoCaminho() const { return m_caminho; }

public slots:
    void confirmar();

private:
    Configuracao& m_config;
    Dialogo& m_dialogo;
    QCheckBox* m_ativo;
    QComboBox* m_drive;
    QLineEdit* m_caminho;
};

} // namespace cronvel
