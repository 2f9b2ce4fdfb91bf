#include "campomascarado.h"

#include "core/datas.h"

namespace cronvel {

namespace {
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
} // namespace

CampoMascarado::CampoMascarado(Mascara mascara, QWidget* parent) : QLineEdit(parent), m_mascara(mascara) {
    setInputMask(mascaraDe(mascara));
}

QString CampoMascarado::textoDigitado() const { return vazio() ? QString() : displayText().replace(u'_', u' '); }

bool CampoMascarado::vazio() const {
    for (const QChar c : displayText())
        if (c.isDigit())
            return false;
    return true;
}

std::optional<QDate> CampoMascarado::data() const {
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

} // namespace cronvel
