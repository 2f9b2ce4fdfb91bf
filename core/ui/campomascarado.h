#pragma once

#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTime>

#include <optional>

class QCalendarWidget;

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

    /// A date or date-time field pops a calendar up under itself, on the shown date (today when none),
    /// from the calendar button at its end; a click on a day fills the date and closes it, keeping a
    /// typed time (00:00 when there is none). Nothing for a time field or a read-only one.
    QCalendarWidget* abrirCalendario();

protected:
    void changeEvent(QEvent* evento) override;

private:
    /// The date part of the text, for either mask that has one.
    std::optional<QDate> dataMostrada() const;

    Mascara m_mascara;
};

/// Grid cells holding a time edit through the "hh:mm" mask, so "1800" types as 18:00. Enter hands
/// over whatever was typed, a half-filled or emptied mask included: the logic's rules answer it, where
/// a plain masked field would keep the edit open without a word. The cell receives the typed text.
class DelegadoHora : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

} // namespace cronvel
