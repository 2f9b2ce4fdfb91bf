/*
 * Keeps a row as an ordered list of name/value pairs, and every lookup goes through `indice`, a
 * linear scan that ignores case. `define` therefore replaces a field's value in place, keeping its
 * first spelling and position, or appends a new field; the typed readers convert whatever `valor`
 * finds.
 */
#include "registro.h"

namespace cronvel::storage {

// A repeated name overrides the earlier one: {"A",1},{"a",2} leaves one field "A" holding 2.
Registro::Registro(std::initializer_list<QPair<QString, QVariant>> valores) {
    for (const auto& [campo, valor] : valores)
        define(campo, valor);
}

// Gives the first match, or -1 when the name is absent.
int Registro::indice(const QString& campo) const {
    for (int i = 0; i < m_valores.size(); ++i)
        if (m_valores[i].first.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void Registro::define(const QString& campo, const QVariant& valor) {
    const int i = indice(campo);
    if (i < 0)
        m_valores.append({campo, valor});
    else
        m_valores[i].second = valor;
}

bool Registro::contem(const QString& campo) const { return indice(campo) >= 0; }

QVariant Registro::valor(const QString& campo) const {
    const int i = indice(campo);
    return i < 0 ? QVariant() : m_valores[i].second;
}

QStringList Registro::campos() const {
    QStringList nomes;
    for (const auto& par : m_valores)
        nomes << par.first;
    return nomes;
}

// A missing field yields an invalid QVariant, so these return an empty text, an invalid date, 0 or
// false.
QString Registro::texto(const QString& campo) const { return valor(campo).toString(); }
QDate Registro::data(const QString& campo) const { return valor(campo).toDate(); }
QDateTime Registro::dataHora(const QString& campo) const { return valor(campo).toDateTime(); }
bool Registro::flag(const QString& campo) const { return valor(campo).toBool(); }
int Registro::inteiro(const QString& campo) const { return valor(campo).toInt(); }
double Registro::numero(const QString& campo) const { return valor(campo).toDouble(); }

} // namespace cronvel::storage
