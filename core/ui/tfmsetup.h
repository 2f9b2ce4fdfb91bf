#pragma once

#include "core/configuracoesgerais.h"
#include "core/dialogo.h"

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QTreeView;

namespace cronvel {

/// "Configurações gerais": the database folder, and the volume and folder of the employee photos.
/// "&OK" writes [BASE] UNIDADE, DRIVEIMAGENS and IMAGENS; "&Cancelar" writes nothing.
class TfmSetup : public QDialog {
    Q_OBJECT
public:
    TfmSetup(Configuracao& config, const QString& pastaPrograma, Dialogo& dialogo, QWidget* parent = nullptr);

    /// The values as the window shows them now.
    ConfiguracoesGerais escolhas() const;
    QLineEdit* campoUnidade() const { return m_unidade; }
    QComboBox* seletorDrive() const { return m_drive; }
    void escolherPastaImagens(const QString& pasta);

public slots:
    void confirmar();

private:
    void mostrarVolume(const QString& raiz);
    void procurarUnidade();

    Configuracao& m_config;
    QLineEdit* m_unidade;
    QComboBox* m_drive;
    QTreeView* m_arvore;
    QFileSystemModel* m_modelo;
};

} // namespace cronvel
