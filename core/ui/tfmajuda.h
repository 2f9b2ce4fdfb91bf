#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace cronvel {

/// Where the operator's guide lies: "docs/guia-do-operador.md" beside the programs, or installed.
QString caminhoGuiaDoOperador();

/// "Ajuda": the operator's guide, with its pictures, in a window of its own (menu Ajuda and F1).
class TfmAjuda : public QDialog {
    Q_OBJECT
public:
    explicit TfmAjuda(QWidget* parent = nullptr, const QString& guia = caminhoGuiaDoOperador());

    QTextBrowser* texto() const { return m_texto; }

private:
    QTextBrowser* m_texto;
};

} // namespace cronvel
