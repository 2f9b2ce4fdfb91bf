#pragma once

#include "core/dialogo.h"
#include "core/sessao.h"

#include <QDialog>
#include <QList>

#include <functional>

class QLineEdit;
class QPlainTextEdit;

namespace cronvel::intake::ui {

/// "Importação de Funcionários": the coordinates remembered in [CORDENADAS] and the import.
class TfmImportaf : public QDialog {
    Q_OBJECT
public:
    TfmImportaf(Sessao& sessao, Dialogo& dialogo, QWidget* pai = nullptr);
    ~TfmImportaf() override;

    /// Position and length fields, in field order, position first.
    const QList<QLineEdit*>& campos() const { return m_campos; }
    QPlainTextEdit* informativo() const { return m_informativo; }
    /// Replaces the file dialog (tests); returns the chosen file or an empty text.
    void definirEscolhaArquivo(std::function<QString()> escolha) { m_escolha = std::move(escolha); }

public slots:
    void importar();

protected:
    void done(int resultado) override;

private:
    void lembrarCoordenadas();

    Sessao& m_sessao;
    Dialogo& m_dialogo;
    QList<QLineEdit*> m_campos;
    QPlainTextEdit* m_informativo;
    std::function<QString()> m_escolha;
    bool m_lembrado = false;
};

} // namespace cronvel::intake::ui
