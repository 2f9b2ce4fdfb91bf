#pragma once

#include "core/configuracoesgerais.h"
#include "core/dialogo.h"
#include "core/storage/base.h"

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeView;

namespace cronvel {

/// "Configurações gerais": the database folder, the volume and folder of the employee photos, and the
/// database engine of this workstation (embedded files or a PostgreSQL server, with "Testar conexão").
/// "&OK" writes [BASE] UNIDADE, DRIVEIMAGENS, IMAGENS and the engine's MOTOR, SERVIDOR, PORTA, BANCO,
/// USUARIO (never a password); "&Cancelar" writes nothing.
class TfmSetup : public QDialog {
    Q_OBJECT
public:
    TfmSetup(Configuracao& config, const QString& pastaPrograma, Dialogo& dialogo, QWidget* parent = nullptr);

    /// The values as the window shows them now.
    ConfiguracoesGerais escolhas() const;
    QLineEdit* campoUnidade() const { return m_unidade; }
    QComboBox* seletorDrive() const { return m_drive; }
    void escolherPastaImagens(const QString& pasta);
    /// The engine as the window's fields give it now.
    storage::ConfiguracaoBase base() const;
    QComboBox* seletorMotor() const { return m_motor; }
    QLineEdit* campoServidor() const { return m_servidor; }
    QLineEdit* campoBanco() const { return m_banco; }
    QLineEdit* campoUsuario() const { return m_usuario; }
    QSpinBox* campoPorta() const { return m_porta; }
    QPushButton* botaoTestar() const { return m_testar; }

public slots:
    void confirmar();
    void testarConexao();

private:
    void mostrarVolume(const QString& raiz);
    void procurarUnidade();
    QGroupBox* criarGrupoBase(const storage::ConfiguracaoBase& atual);
    void mostrarMotor();

    Configuracao& m_config;
    Dialogo& m_dialogo;
    storage::ConfiguracaoBase m_baseAoAbrir;
    QComboBox* m_motor = nullptr;
    QLineEdit* m_servidor = nullptr;
    QSpinBox* m_porta = nullptr;
    QLineEdit* m_banco = nullptr;
    QLineEdit* m_usuario = nullptr;
    QPushButton* m_testar = nullptr;
    QLineEdit* m_unidade;
    QComboBox* m_drive;
    QTreeView* m_arvore;
    QFileSystemModel* m_modelo;
};

} // namespace cronvel
