/*
 * Provides a masked line edit for dates, times or dates with times, with a calendar action on the
 * date kinds, and an item delegate that edits table cells with the time kind. The mask is fixed at
 * construction. Values are read from displayText through the date helpers, so each typed getter
 * answers only for the field's own kind. The calendar popup writes back through the same setters
 * that code uses.
 */
#include "campomascarado.h"

#include "core/datas.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

namespace cronvel {

namespace {
// In a Qt input mask, 9 requires a digit and the character after ';' is the blank, which
// textoDigitado turns into spaces. DataHora falls through to the combined mask.
QString mascaraDe(Mascara m) {
    switch (m) {
    case Mascara::Data:
        return QStringLiteral("99/99/9999;_");
    case Mascara::Hora:
        return QStringLiteral("99:99;_");
    case Mascara::DataHora:
        break;
    }
    return QStringLiteral("99/99/9999 99:99;_");
}

/// A small leaf of a calendar, drawn so that it needs no image file.
QIcon iconeCalendario() {
    // The pixmap is cleared to transparent so that only the drawn page shows.
    QPixmap folha(16, 16);
    folha.fill(Qt::transparent);
    QPainter p(&folha);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, QColor(180, 40, 40));
    // Three rows of four short dashes are drawn inside the page, below the coloured band.
    for (int linha = 0; linha < 3; ++linha)
        for (int coluna = 0; coluna < 4; ++coluna)
            p.fillRect(3 + coluna * 3, 7 + linha * 2, 2, 1, QColor(60, 60, 60));
    return QIcon(folha);
}
} // namespace

CampoMascarado::CampoMascarado(Mascara mascara, QWidget* parent) : QLineEdit(parent), m_mascara(mascara) {
    setInputMask(mascaraDe(mascara));
    // Time fields get no calendar action.
    if (mascara != Mascara::Hora) {
        QAction* calendario = addAction(iconeCalendario(), QLineEdit::TrailingPosition);
        calendario->setObjectName(QStringLiteral("acaoCalendario"));
        calendario->setToolTip(QStringLiteral("Calendário"));
        connect(calendario, &QAction::triggered, this, &CampoMascarado::abrirCalendario);
    }
}

std::optional<QDate> CampoMascarado::dataMostrada() const {
    // The first ten characters are the date part, so a DataHora field also yields its date here.
    return lerData(QStringView(displayText()).left(10));
}

void CampoMascarado::changeEvent(QEvent* evento) {
    QLineEdit::changeEvent(evento);
    // A field shown only for reading offers no calendar to change it.
    if (evento->type() == QEvent::ReadOnlyChange)
        if (auto* calendario = findChild<QAction*>(QStringLiteral("acaoCalendario")))
            calendario->setVisible(!isReadOnly());
}

QCalendarWidget* CampoMascarado::abrirCalendario() {
    // Returns null when no calendar applies, so callers must check the result.
    if (m_mascara == Mascara::Hora || isReadOnly())
        return nullptr;
    auto* calendario = new QCalendarWidget(this);
    calendario->setObjectName(QStringLiteral("calendario"));
    calendario->setWindowFlags(Qt::Popup);
    calendario->setAttribute(Qt::WA_DeleteOnClose);
    calendario->setGridVisible(true);
    // The calendar starts on the typed date, or on today when the field has no readable date.
    calendario->setSelectedDate(dataMostrada().value_or(QDate::currentDate()));
    connect(calendario, &QCalendarWidget::clicked, this, [this, calendario](const QDate& dia) {
        if (m_mascara == Mascara::Data) {
            definirData(dia);
        } else {
            // The day changes; a time already typed stays, else the day starts at 00:00.
            const QString digitada = displayText().mid(11);
            definirDataHora(QDateTime(dia, lerHora(digitada).value_or(QTime(0, 0))));
        }
        calendario->close();
    });
    // The popup is a top-level window, so it is placed in screen coordinates just under the
    // field's bottom-left corner.
    calendario->move(mapToGlobal(rect().bottomLeft()));
    calendario->show();
    return calendario;
}

// A field with no digits gives an empty string rather than separators and spaces.
QString CampoMascarado::textoDigitado() const { return vazio() ? QString() : displayText().replace(u'_', u' '); }

// Only digits count. For example, "__/__/____" is empty.
bool CampoMascarado::vazio() const {
    for (const QChar c : displayText())
        if (c.isDigit())
            return false;
    return true;
}

std::optional<QDate> CampoMascarado::data() const {
    // Asking for the wrong kind gives nullopt even when the text would parse.
    return m_mascara == Mascara::Data ? lerData(displayText()) : std::nullopt;
}

std::optional<QTime> CampoMascarado::hora() const {
    return m_mascara == Mascara::Hora ? lerHora(displayText()) : std::nullopt;
}

std::optional<QDateTime> CampoMascarado::dataHora() const {
    return m_mascara == Mascara::DataHora ? lerDataHora(displayText()) : std::nullopt;
}

bool CampoMascarado::valido() const {
    switch (m_mascara) {
    case Mascara::Data:
        return data().has_value();
    case Mascara::Hora:
        return hora().has_value();
    case Mascara::DataHora:
        break;
    }
    return dataHora().has_value();
}

void CampoMascarado::definirData(const QDate& data) { setText(textoData(data)); }

void CampoMascarado::definirHora(const QTime& hora) { setText(textoHora(hora)); }

void CampoMascarado::definirDataHora(const QDateTime& dataHora) { setText(textoDataHora(dataHora)); }

void CampoMascarado::limpar() { clear(); }

QWidget* DelegadoHora::createEditor(QWidget* pai, const QStyleOptionViewItem&, const QModelIndex&) const {
    return new CampoMascarado(Mascara::Hora, pai);
}

void DelegadoHora::setEditorData(QWidget* editor, const QModelIndex& indice) const {
    // The static_cast relies on the editor having come from createEditor.
    static_cast<CampoMascarado*>(editor)->setText(indice.data().toString());
}

void DelegadoHora::setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const {
    // Stores textoDigitado, so an untouched editor writes an empty string rather than the mask.
    modelo->setData(indice, static_cast<CampoMascarado*>(editor)->textoDigitado());
}

bool DelegadoHora::eventFilter(QObject* objeto, QEvent* evento) {
    auto* campo = qobject_cast<CampoMascarado*>(objeto);
    if (campo && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Enter commits the value and closes the editor here, and returning true keeps the key
        // from reaching the view.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            emit commitData(campo);
            emit closeEditor(campo, QAbstractItemDelegate::NoHint);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(objeto, evento);
}

} // namespace cronvel
