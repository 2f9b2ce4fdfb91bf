#pragma once

#include <QDialog>
#include <QWidget>

class QLabel;

namespace cronvel {

/// Version text shown by the splash and the about box.
extern const QString versaoCronvel;

/// The about box ("Sobre").
class TfmSobre : public QDialog {
    Q_OBJECT
public:
    explicit TfmSobre(QWidget* parent = nullptr);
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
