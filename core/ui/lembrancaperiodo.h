#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace cronvel {

class CampoMascarado;
class Sessao;

/// Gives the start field of a period a quick choice, "Mês passado" or "Este mês", that fills both
/// fields (a menu opened from the arrow at the field's end).
void oferecerPeriodosRapidos(CampoMascarado* inicio, CampoMascarado* fim);

/// Keeps the remembered period of a period window: fills its start and end fields from
/// Sessao::periodoLembrado() when made, and writes both fields back with Sessao::lembrarPeriodo()
/// each time the window closes (accepted, rejected, closed, hidden or destroyed), whatever the person
/// did. A field whose text is not a date keeps the date remembered before. The fields get the quick
/// choices of oferecerPeriodosRapidos.
class LembrancaPeriodo : public QObject {
    Q_OBJECT
public:
    /// Lives as a child of `janela`; `inicio` and `fim` are fields of that window.
    LembrancaPeriodo(QWidget* janela, CampoMascarado* inicio, CampoMascarado* fim, Sessao& sessao);
    ~LembrancaPeriodo() override;

    /// Writes the shown period back now.
    void gravar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QPointer<QWidget> m_janela;
    Sessao& m_sessao;
    // The shown texts, kept as they change, because the fields may be gone when the window is.
    QString m_textoInicio;
    QString m_textoFim;
    bool m_pendente = false;
};

} // namespace cronvel
