#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace cronvel::storage {

/// One row of a table as named values; field names compare without regard to case.
/// Texts come back as QString (a stored NULL reads as empty), dates as QDate, date-times as QDateTime,
/// flags as bool, integers as int and numbers as double.
class Registro {
public:
    Registro() = default;
    Registro(std::initializer_list<QPair<QString, QVariant>> valores);

    void define(const QString& campo, const QVariant& valor);
    bool contem(const QString& campo) const;
    QVariant valor(const QString& campo) const;
    QStringList campos() const;
    bool vazio() const { return m_valores.isEmpty(); }

    QString texto(const QString& campo) const;
    QDate data(const QString& campo) const;
    QDateTime dataHora(const QString& campo) const;
    bool flag(const QString& campo) const;
    int inteiro(const QString& campo) const;
    double numero(const QString& campo) const;

    /// Identity of the stored row this record was read from; 0 when it was not read from a table.
    qint64 rowid() const { return m_rowid; }
    void definirRowid(qint64 rowid) { m_rowid = rowid; }

private:
    int indice(const QString& campo) const;
    QList<QPair<QString, QVariant>> m_valores;
    qint64 m_rowid = 0;
};

} // namespace cronvel::storage
