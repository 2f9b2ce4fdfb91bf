#pragma once

#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QTime>

#include <optional>

namespace cronvel {

/// The three masks of typed dates and times.
enum class Mascara { Data, Hora, DataHora };

/// A field typed through the mask "dd/mm/yyyy", "hh:mm" or "dd/mm/yyyy hh:mm". The mask only shapes
/// the typing; whether the text is a date or a time is decided by the validators of core/datas.h, so
/// windows and logic accept exactly the same texts.
class CampoMascarado : public QLineEdit {
    Q_OBJECT
public:
    explicit CampoMascarado(Mascara mascara, QWidget* parent = nullptr);

    Mascara mascara() const { return m_mascara; }
    /// The typed text in its written form ("05/03/2024"); empty when nothing was typed.
    QString textoDigitado() const;
    /// True when nothing was typed (only the mask's separators are shown).
    bool vazio() const;

    /// The typed value through the validators; nothing when the text is not one.
    std::optional<QDate> data() const;
    std::optional<QTime> hora() const;
    std::optional<QDateTime> dataHora() const;
    /// True when the text is a value of this field's mask.
    bool valido() const;

    /// Shows a value; an invalid one clears the field.
    void definirData(const QDate& data);
    void definirHora(const QTime& hora);
    void definirDataHora(const QDateTime& dataHora);
    void limpar();

private:
    Mascara m_mascara;
};

} // namespace cronvel
