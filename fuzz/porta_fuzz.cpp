#include "porta_fuzz.h"

#include <QRegularExpression>

namespace cronvel::fuzz {

bool linhasDoLayoutPadrao(const QByteArray& texto) {
    // Date, time, the 14 badge digits, clock number and direction.
    static const QRegularExpression forma(QStringLiteral(R"(^\d\d/\d\d/20\d\d [0-2]\d:[0-6]\d \d{14} \d\d[ES]\r$)"));
    for (const QByteArray& linha : texto.split('\n'))
        if (!linha.isEmpty() && !forma.match(QString::fromUtf8(linha)).hasMatch())
            return false;
    return true;
}

} // namespace cronvel::fuzz
