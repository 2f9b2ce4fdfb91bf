#pragma once

#include <QDialog>
#include <QWidget>

class QLabel;
class QPushButton;

namespace cronvel {

/// Version text shown by the splash and the about box.
extern const QString versaoCronvel;

/// The about box ("Sobre"), with the way to the credits.
class TfmSobre : public QDialog {
    Q_OBJECT
public:
    explicit TfmSobre(QWidget* parent = nullptr);
    /// "&Créditos": opens the credits window.
    QPushButton* botaoCreditos() const { return m_creditos; }

private:
    QPushButton* m_creditos;
};

/// The splash window shown while the program starts, with its status line.
class TfmSplash : public QWidget {
    Q_OBJECT
public:
    TfmSplash();
    void mostrarStatus(const QString& texto);
    QString status() const;

private:
    QLabel* m_status;
};

} // namespace cronvel
