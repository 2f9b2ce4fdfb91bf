#pragma once

#include "mostrar.h"

class QWidget;

namespace cronvel::coletor {

/// Shows the collector's notices in message boxes captioned with the program title.
class MostrarJanela : public Mostrar {
public:
    explicit MostrarJanela(QString titulo, QWidget* pai = nullptr);

    Resposta mostrar(const QString& texto, TipoAviso tipo) override;

private:
    QString titulo_;
    QWidget* pai_;
};

} // namespace cronvel::coletor
