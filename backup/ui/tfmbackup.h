#pragma once

#include "core/dialogo.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace cronvel {

class Sessao;

/// "Backup do sistema": tab "&Backup" writes the company folder into an archive, tab "&Restaurar"
/// puts the files of an archive back where they were backed up.
class TfmBackup : public QDialog {
    Q_OBJECT
public:
    TfmBackup(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);

    QLineEdit* campoConjunto() const { return m_conjunto; }
    QLineEdit* campoPasta() const { return m_pasta; }
    QLabel* rotuloArquivo() const { return m_arquivo; }
    QLineEdit* campoRestaurar() const { return m_restaurar; }
    QTabWidget* abas() const { return m_abas; }
    /// The archive name as the window forms it now.
    QString arquivoBackup() const;
    /// True once a restore rewrote the open company's database, which must then be opened again.
    bool empresaRestaurada() const { return m_empresaRestaurada; }

public slots:
    /// "&Inicia" of the backup tab.
    void iniciarBackup();
    /// "Inicia" of the restore tab.
    void iniciarRestauracao();

private:
    void atualizarArquivo();
    void escolherPasta();
    void abrirArquivo();

    Sessao& m_sessao;
    Dialogo& m_dialogo;
    QTabWidget* m_abas;
    QComboBox* m_drive;
    QLineEdit* m_conjunto;
    QLineEdit* m_pasta;
    QLabel* m_arquivo;
    QLineEdit* m_restaurar;
    QLabel* m_situacao;
    bool m_empresaRestaurada = false;
};

} // namespace cronvel
